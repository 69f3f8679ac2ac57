// The pages an organisation's card adds through its dock choice, over a real ormhost on the demo database.
// The financial results list the demo values; their wizard lists every indicator of a period, sums the
// ordinary ones into their totals, asks before saving totals that do not match, refuses a new period while
// values are typed, and writes its values into the card, which saves them. The estate transference acts
// list the objects each handed over; an object is taken by code, an archived one without a question.
#include "MainWindowFixture.h"
#include "client/details/costs/ClassificationForm.h"
#include "client/details/owners/TransferenceEstateForm.h"
#include "client/details/subjects/BalansForms.h"
#include "client/details/subjects/BankrotForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/objects/AppartSpisForm.h"
#include "client/objects/CardForm.h"
#include "client/refbooks/SpDataModule.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/shell/Docking.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/UrFizCardForm.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelDockSite.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::details::T_BalansFrm;
using client::details::TBalansMasterFrm;
using client::subjects::TUrFizCardFrm;

namespace {

// A total row's line in the question and its painting: a difference below the tolerance is painted
// but not asked about.
TEST(BalansTotals, OnlyDifferencesAboveTheToleranceAreAskedAbout)
{
    // Painted is the expected result of BalansTotalDiffers, Asked whether BalansMismatchLines
    // returns a line. A Summa of 0 stands for an empty value and is stored as null below. 100.00
    // against 99.99 differs by 0.01 and is both painted and asked about; 100.000001 against 100.0
    // differs by 0.000001 and is just painted.
    struct {
        const char* Flag;
        double Summa, AutoSum;
        bool Painted, Asked;
    } const cases[] = {
        {"IsRazdelTotal", 100.00, 99.99, true, true}, {"IsCategoryTotal", 0, 99.99, true, true},
        {"IsRazdelTotal", 100.000001, 100.0, true, false}, {"IsRazdelTotal", 250.5, 250.5, false, false},
        {nullptr, 100.00, 99.99, false, false}, // an ordinary indicator has no total
    };
    for (const auto& c : cases) {
        // A fresh data set for each case keeps the rows of earlier cases out of the result.
        // AppendRecord takes its values by position, so they have to stay in the order of the
        // AddField calls.
        client::TOrmelClientDataSet ds;
        ds.AddField(QStringLiteral("Balans"), TFieldType::ftString, 64);
        ds.AddField(QStringLiteral("IsRazdelTotal"), TFieldType::ftString, 1);
        ds.AddField(QStringLiteral("IsCategoryTotal"), TFieldType::ftString, 1);
        ds.AddField(QStringLiteral("Summa"), TFieldType::ftFloat);
        ds.AddField(QStringLiteral("AutoSum"), TFieldType::ftFloat);
        ds.CreateDataSet();
        // The flag is wrapped in QByteArray because comparing two char pointers would compare
        // addresses, not text. The null flag of the last case makes both values false, which gives
        // a row with "N" in both total fields.
        const bool razdel = c.Flag && QByteArray(c.Flag) == "IsRazdelTotal";
        const bool category = c.Flag && QByteArray(c.Flag) == "IsCategoryTotal";
        ds.AppendRecord({Variant(QStringLiteral("Итого")), Variant(razdel ? "Y" : "N"), Variant(category ? "Y" : "N"),
            c.Summa == 0 ? Variant::Null() : Variant(c.Summa), Variant(c.AutoSum)});
        // The functions below get the data set without a row key, so the cursor is put on the one
        // row first.
        ds.First();
        EXPECT_EQ(client::details::BalansTotalDiffers(ds), c.Painted) << c.Summa << " " << c.AutoSum;
        const QString lines = client::details::BalansMismatchLines(ds);
        EXPECT_EQ(!lines.isEmpty(), c.Asked) << c.Summa << " " << c.AutoSum;
        if (c.Asked) {
            EXPECT_TRUE(lines.startsWith(QStringLiteral("  - показатель \"Итого\" "))) << lines.toStdString();
            EXPECT_TRUE(lines.endsWith(QStringLiteral("\r\n")));
            // The hint names the kind of total that is off, so its wording has to change with the
            // flag: a section total and a category total give different texts.
            EXPECT_TRUE(client::details::BalansMismatchHint(ds).contains(
                razdel ? QStringLiteral("итоговой сумме раздела: ") : QStringLiteral("итоговой сумме категории: ")));
        }
    }
}

// Base for the tests of an organisation's card. SetUp makes the main window, List puts the
// register on the wanted organisation, and the card is then initialised from that page's data set.
// Pages are reached by AddPage or through the stored layout's tabs.
class SubjectPagesTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal failure in the base SetUp returns from that method alone. Without this check the
        // next lines would go on to use FDM although its preparation had failed.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
    }
    void TearDown() override
    {
        // The main window was built over *FDM, so it goes before the base class takes its own
        // state down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Loads the list of the tree node ANode and leaves its cursor on the row AID. Cards are
    // initialised from this data set, so the cursor decides which organisation opens. A missing
    // page, node, data set or row gives nullptr, and one check in the test covers them all.
    TMainReestrPage* List(int ANode, int AID)
    {
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(ANode) : nullptr;
        if (!node)
            return nullptr;
        page->InitReestrMenuNode(node);
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        return page;
    }
    // The page the card's dock choice adds, as a user adds it.
    template <typename TForm> TForm* AddPage(TUrFizCardFrm& ACard, const char* AAlias)
    {
        // The choice window is never shown: its list is filled, the item whose stored alias
        // matches is ticked, and the save handler is called directly. If no item has the alias,
        // nothing more is ticked and the search below normally ends in nullptr, which is how a
        // test learns that the page was not offered.
        client::TDockChoicerFrm choice(ACard);
        choice.InitAvialableDocks();
        for (int i = 0; i < choice.DocksCheckList->count(); ++i)
            if (choice.DocksCheckList->item(i)->data(Qt::UserRole).toString() == QLatin1String(AAlias))
                choice.DocksCheckList->item(i)->setCheckState(Qt::Checked);
        choice.SaveExitBtnClick();
        if (auto* f = ui::ChildOf<TForm>(ACard))
            return f;
        // The page may also stand in a window outside the card, so the other top-level windows are
        // searched too. The first form of the type is taken whatever card it belongs to, so a test
        // should have just one such page open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = ui::ChildOf<TForm>(*w))
                return f;
        return nullptr;
    }
    // The wizard the form's button opens; the test drives it while it is shown.
    void WithMaster(T_BalansFrm& AForm, const std::function<void(TBalansMasterFrm&)>& AWork)
    {
        bool ran = false;
        // The timer is queued before the click because the click stays in the wizard's own event
        // loop until the wizard closes. The loop runs the timer, and the timer drives the wizard.
        // The captures by reference rest on this order: this call is still active while the work
        // runs.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TBalansMasterFrm*>(w); f && f->isVisible()) {
                    ran = true;
                    // Qt does not support exceptions passing through its event loop, so one raised
                    // by the work becomes a test failure here.
                    try {
                        AWork(*f);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << "the wizard raised: " << e.what();
                    }
                    // A failed ASSERT inside the work leaves the wizard open. It is closed here,
                    // otherwise the click would not return and the test would hang.
                    if (f->isVisible())
                        f->reject();
                    return;
                }
        });
        AForm.MasterBtn->click();
        EXPECT_TRUE(ran) << "the button shows the wizard";
    }
    // Enters a value as an edit and a post of the indicator's row. A null ASumma would empty the
    // value. The cursor stays on the row typed last.
    static void Type(TBalansMasterFrm& AMaster, int ABalans, const Variant& ASumma)
    {
        db::TDataSet& r = *AMaster.SpMasterCDS();
        ASSERT_TRUE(r.Locate(QStringLiteral("SpBalans_ID"), Variant(int32_t(ABalans))));
        r.Edit();
        r.FieldByName(QStringLiteral("Summa")).SetValue(ASumma);
        r.Post();
    }
    // Besides returning the computed sum, this leaves the cursor on the row ABalans, and checks
    // that read the current row may follow it directly. The lookup is an EXPECT because the method
    // returns a value.
    static double AutoSum(TBalansMasterFrm& AMaster, int ABalans)
    {
        db::TDataSet& r = *AMaster.SpMasterCDS();
        EXPECT_TRUE(r.Locate(QStringLiteral("SpBalans_ID"), Variant(int32_t(ABalans))));
        return r.FieldByName(QStringLiteral("AutoSum")).AsFloat();
    }
    // Joins the error and warning texts of both sets of lists with the titled boxes. Questions and
    // Infos are left out: they belong to the expected dialogue, and the tests compare them on
    // their own.
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + TitledBoxes; }
    // Called before a step whose messages matter, so that Said() then speaks of that step.
    // TitledBoxes is not cleared, so an empty Said() afterwards also means that no titled box had
    // come up earlier.
    void Hush()
    {
        ClientFixture::Errors.clear();
        ClientFixture::Warnings.clear();
        Errors.clear();
        Warnings.clear();
    }
    // Held by pointer so that it can be made after the base SetUp and dropped before the base
    // TearDown.
    std::unique_ptr<TMain> FMain;
};

TEST_F(SubjectPagesTest, PersonsAndEntrepreneursHaveNoFinancialResults)
{
    TUrFizCardFrm card;
    // The first element names std::pair and the others take their type from it. One card serves
    // all four cases, since the answer is asked anew after each SetReestr, and the card need not
    // be initialised for it.
    for (const auto& [reestr, shown] : {std::pair {16, true}, {11, true}, {17, false}, {18, false}}) {
        card.OrmelProperties().SetReestr(reestr);
        EXPECT_EQ(client::forms::DetailFormAvailable(QStringLiteral("T_BalansFrm"), card, QStringLiteral("Balans")), shown)
            << reestr;
    }
}

TEST_F(SubjectPagesTest, TheWizardWritesAPeriodsValuesIntoTheCardAfterTheTotalsQuestionAndTheCardSavesThem)
{
    // the reference module the program makes at start: its books give the numbered names the rows look up
    client::refbooks::TSPDM module(Svc());
    TMainReestrPage* page = List(7, 305); // "Юридические лица"
    ASSERT_NE(page, nullptr);
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    card.show();
    T_BalansFrm* form = AddPage<T_BalansFrm>(card, "Balans");
    ASSERT_NE(form, nullptr) << "the dock choice offers the financial results on an organisation's card";
    ASSERT_NE(form->CDS_, nullptr);
    EXPECT_EQ(form->CDS_->RecordCount(), 4) << "the demo values of the organisation";
    EXPECT_FALSE(form->AddBtn->isVisible());
    EXPECT_TRUE(form->MasterBtn->isEnabled());

    // Kept to measure growth: the count has to stay at 4 while the save is called off and reach 7
    // after the three typed values are written.
    const double before = form->CDS_->RecordCount();
    WithMaster(*form, [&](TBalansMasterFrm& m) {
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Мастер добавления финансовых результатов"));
        // the demo year: the stored values with the other indicators empty
        m.MasterCDS()->Edit();
        m.MasterCDS()->FieldByName(QStringLiteral("God")).SetAsInteger(2024);
        m.MasterCDS()->FieldByName(QStringLiteral("SpBalansPeriod_ID")).SetAsInteger(4);
        // LoadPeriod takes the year and the period from MasterCDS, so both are set first. It fills
        // SpMasterCDS with one row per indicator, nine here, though just four of them have stored
        // values.
        ASSERT_TRUE(m.LoadPeriod());
        EXPECT_EQ(m.SpMasterCDS()->RecordCount(), 9);
        EXPECT_DOUBLE_EQ(AutoSum(m, 2), 1250000.00) << "section I sums its fixed assets";
        // 1250000.00 + 412000.00 gives 1662000.00. If the section totals were added as well, the
        // same assets would be counted twice.
        EXPECT_DOUBLE_EQ(AutoSum(m, 6), 1250000.00 + 412000.00) << "the balance sums the ordinary rows of its category";

        // a period without values lists every indicator empty, and saving it writes nothing
        m.MasterCDS()->Edit();
        m.MasterCDS()->FieldByName(QStringLiteral("God")).SetAsInteger(2025);
        m.MasterCDS()->FieldByName(QStringLiteral("SpBalansPeriod_ID")).SetAsInteger(1);
        ASSERT_TRUE(m.LoadPeriod());
        ASSERT_EQ(m.SpMasterCDS()->RecordCount(), 9);
        for (m.SpMasterCDS()->First(); !m.SpMasterCDS()->Eof(); m.SpMasterCDS()->Next())
            EXPECT_TRUE(m.SpMasterCDS()->FieldByName(QStringLiteral("ID")).IsNull()
                && m.SpMasterCDS()->FieldByName(QStringLiteral("Summa")).IsNull());

        // section II: 60.00 + 39.99 typed, its total typed as 100.00
        Type(m, 3, Variant(60.0));
        Type(m, 4, Variant(39.99));
        Type(m, 5, Variant(100.0));
        // 60.0 + 39.99 is summed in binary floating point, hence the comparison with a margin. The
        // call also leaves the cursor on indicator 5, and the two checks after it read that row:
        // 100.00 typed against 99.99 computed.
        EXPECT_NEAR(AutoSum(m, 5), 99.99, 1e-9);
        EXPECT_TRUE(client::details::BalansTotalDiffers(*m.SpMasterCDS()));
        EXPECT_TRUE(m.TakeAutoSumCaption().startsWith(QStringLiteral("Ввести итоговое значение раздела (")));

        // another year while values are typed: refused, the year stays
        Infos.clear();
        Variant year(int32_t(2023));
        QString error;
        bool valid = true;
        // The editor's validation is called directly with 2023, as if the year had been typed. The
        // refusal comes back through valid, which starts as true, and its reason goes to the user
        // as an information box.
        m.GodEdit->OnValidate(m.GodEdit, year, error, valid);
        EXPECT_FALSE(valid);
        EXPECT_EQ(Infos, QStringList {QStringLiteral("Имеются изменения показателей.\r\n\r\nСмена периода запрещена!")});
        EXPECT_EQ(m.MasterCDS()->FieldByName(QStringLiteral("God")).AsInteger(), 2025);

        // the mismatch question: "Да" keeps the wizard open with nothing written
        Questions.clear();
        // Answers queues the button numbers for the coming questions. This question asks whether
        // to cancel the saving, so "Да", button 1, is the answer that stops it.
        Answers = {1};
        m.OkBtn->click();
        // Fatal, because the lines below index Questions[0], which must not happen on an empty
        // list.
        ASSERT_EQ(Questions.size(), 1);
        EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("Обнаружено несоответствие итоговых сумм:\r\n")));
        EXPECT_TRUE(Questions[0].contains(QStringLiteral("  - показатель \"Итого по разделу II\" ")));
        // Nothing was typed for the balance, while its ordinary rows already add up to 99.99. An
        // empty total against a sum that is not zero counts as a mismatch, as in the second case
        // of the table test.
        EXPECT_TRUE(Questions[0].contains(QStringLiteral("  - показатель \"Баланс\" "))) << "the category total is empty";
        EXPECT_TRUE(Questions[0].endsWith(QStringLiteral("\r\nОтменить сохранение?")));
        EXPECT_TRUE(m.isVisible());
        EXPECT_EQ(form->CDS_->RecordCount(), before);

        // "Нет", then going on without a document writes the three typed values
        Questions.clear();
        // Two questions follow one another, so two answers are queued: 2 refuses to cancel the
        // saving, and 1 goes on without a document.
        Answers = {2, 1};
        m.OkBtn->click();
        ASSERT_EQ(Questions.size(), 2);
        EXPECT_EQ(Questions[1], QStringLiteral("Документ не указан!\r\rПродолжить?"));
        // Accepted means that the wizard closed itself, so WithMaster finds it hidden and does not
        // reject it.
        EXPECT_EQ(m.result(), QDialog::Accepted);
    });
    // Of the nine indicators listed for the period, just the three with a typed value become rows,
    // which takes the count from 4 to 7. The empty ones are not written.
    EXPECT_EQ(form->CDS_->RecordCount(), before + 3);

    // a second value of an indicator for the same year and period typed in the form is refused
    ASSERT_TRUE(form->CDS_->Locate(
        QStringLiteral("SpBalans_ID;God"), Variant(VariantArray {Variant(int32_t(3)), Variant(int32_t(2025))})));
    Errors.clear();
    form->CDS_->Edit();
    // Turns the 2025 row of indicator 3 into indicator 4, which already has its own row with 39.99
    // for that year and period. The post has to refuse the pair.
    form->CDS_->FieldByName(QStringLiteral("SpBalans_ID")).SetAsInteger(4);
    EXPECT_ANY_THROW(form->CDS_->Post());
    EXPECT_TRUE(Said()
                    .join(QStringLiteral("\n"))
                    .contains(QStringLiteral("Для данного периода указанный показатель уже присутствует в списке!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    // the refused row stays as typed, in the form's hands: the user puts the indicator back
    form->CDS_->Cancel();
    // Cancel ends the edit, but the row keeps the 4. The 3 is therefore set by another edit and
    // post; without it the card would go on to its save with two rows of indicator 4.
    ASSERT_EQ(form->CDS_->FieldByName(QStringLiteral("SpBalans_ID")).AsInteger(), 4);
    form->CDS_->Edit();
    form->CDS_->FieldByName(QStringLiteral("SpBalans_ID")).SetAsInteger(3);
    form->CDS_->Post();
    // Clears the expected refusal, so that the check after the save reports what the save itself
    // said.
    Errors.clear();

    card.Press(card.SaveBtn);
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    // The section total is stored as typed, 100.00, not as the computed 99.99: answering "Нет"
    // accepts the difference and corrects nothing.
    EXPECT_EQ(Sql("select string_agg(SpBalans_ID || '=' || Summa, ',' order by SpBalans_ID) from Balans"
                  " where Key_ID = 305 and God = 2025 and SpBalansPeriod_ID = 1"),
        "3=60.00,4=39.99,5=100.00");
    // The wizard also loaded the 2024 values before the period was changed. Their number shows
    // that this neither added nor removed rows of that year.
    EXPECT_EQ(Sql("select count(*) from Balans where Key_ID = 305 and God = 2024"), "4");
}

TEST_F(SubjectPagesTest, AnActTakesTheObjectsItHandedOverAndIsSavedWithTheCard)
{
    const std::string archived
        = Sql("select min(ID) from AllReestrTableView where SpState_ID = 3 and ID in (select ID from Appart)");
    const std::string current
        = Sql("select min(ID) from AllReestrTableView where SpState_ID = 2 and ID in (select ID from Appart)");
    // Both codes are typed later, so the test stops here if the database has no object in one of
    // the two states.
    ASSERT_FALSE(archived.empty() || current.empty());
    TMainReestrPage* page = List(7, 302); // "Юридические лица"
    ASSERT_NE(page, nullptr);
    {
        TUrFizCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
        card.show();
        auto* form = AddPage<client::details::TTransferenceEstateFrm>(card, "TransferenceEstate");
        ASSERT_NE(form, nullptr) << "the dock choice offers the estate transference on an organisation's card";
        ASSERT_EQ(form->CDS_->RecordCount(), 1) << "the demo act of the water company";
        ASSERT_NE(form->_CDS, nullptr);
        EXPECT_EQ(form->_CDS->RecordCount(), 2) << "the two objects it handed over";

        QString error;
        // Passes a code to the editor's validation and returns its verdict. valid starts as true,
        // so a refusal must come from the handler. error is cleared on each call and read by the
        // test afterwards, so it cannot hold the text of an earlier code.
        auto typeCode = [&](const QString& ACode) {
            Variant v(ACode);
            error.clear();
            bool valid = true;
            form->ObjIDEdit->OnValidate(form->ObjIDEdit, v, error, valid);
            return valid;
        };
        // an act without a name is refused
        Hush();
        // Starts a new act that has no name yet. The refused post leaves the row open for editing,
        // so the name can be set below and the same row posted again.
        form->AddBtnClick();
        EXPECT_ANY_THROW(form->CDS_->Post());
        EXPECT_TRUE(Said().join(QStringLiteral("\n")).contains(QStringLiteral("Наименование обязательно должно быть указано!")))
            << Said().join(QStringLiteral("\n")).toStdString();
        form->CDS_->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Передача на баланс школы"));
        form->CDS_->Post();
        // Objects belong to the current act, so the act is posted before a row is inserted for its
        // object.
        form->AddObjBtn->click();
        ASSERT_EQ(form->_CDS->State(), db::dsInsert);
        Hush();
        EXPECT_FALSE(typeCode(QStringLiteral("999999")));
        EXPECT_EQ(error, QStringLiteral("Объект с кодом 999999 в Базе не найден!\r\n\r\nДля отмены нажмите ESC!"));
        // a current object asks; "Отмена" refuses it
        Questions.clear();
        Answers = {2};
        // The object exists, but its state is not the archived one, so the handler asks first.
        // Answer 2 is the second button, "Отмена". The object row stays in insert state, and the
        // next code goes into the same row.
        EXPECT_FALSE(typeCode(QString::fromStdString(current)));
        EXPECT_EQ(Questions, QStringList {QStringLiteral("Объект не в состоянии \"Архивный\"!\r\nПродолжить?")});
        // an archived one is taken without a question, with its name
        Questions.clear();
        EXPECT_TRUE(typeCode(QString::fromStdString(archived)));
        EXPECT_TRUE(Questions.isEmpty());
        // The test sets neither Key_ID nor Name, so both were written to the row by the validation
        // when it accepted the code.
        EXPECT_EQ(form->_CDS->FieldByName(QStringLiteral("Key_ID")).AsString().toStdString(), archived);
        EXPECT_FALSE(form->_CDS->FieldByName(QStringLiteral("Name")).AsString().isEmpty());
        form->_CDS->Post();
        Hush();
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    }
    // The demo act and the one added here make two.
    EXPECT_EQ(Sql("select count(*) from TransferenceEstate where Key_ID = 302"), "2");
    // The new act is found by its name because the test does not fix its ID. A single object in
    // the list shows that the unknown code and the refused current object left no rows behind.
    EXPECT_EQ(Sql("select string_agg(o.Key_ID::text, ',') from TransferedEstate o join TransferenceEstate a"
                  " on a.ID = o.TransferenceEstate_ID where a.Name = 'Передача на баланс школы'"),
        archived);
}

// An organisation's card opened from its register list in the object-tree card, as the program opens it:
// the register's stored layout places its pages under the card's fields, each filled when first shown.
TEST_F(SubjectPagesTest, AnOrganisationsCardFromItsListShowsTheStoredLayoutsPagesWithTheDemoRows)
{
    client::refbooks::TSPDM module(Svc());
    // The two organisations complement each other: 305 has financial results and no acts, 302 has
    // an act and objects but no results. The results and acts pages are thus seen both with rows
    // and empty.
    for (const int id : {305, 302}) {
        TMainReestrPage* page = List(7, id); // "Юридические лица"
        ASSERT_NE(page, nullptr);
        client::objects::TCardFrm tree;
        ASSERT_TRUE(tree.FirstInit(page->CDS, 7, 1, true, 0, nullptr, nullptr, 0));
        // The tree card holds the organisation's card as its embedded form. The cast gives nullptr
        // if a form of another type was embedded, and the check below stops the test then.
        auto* card = dynamic_cast<TUrFizCardFrm*>(tree.EmbeddedForm);
        ASSERT_NE(card, nullptr);
        tree.show();
        auto* tabs = ui::ChildOf<ui::TOrmelDockTabContainer>(*card->MainTabDockSite);
        ASSERT_NE(tabs, nullptr) << "the layout's tabs are on the main page";
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        // the demo's department keeps no land control: its page is not there
        EXPECT_EQ(captions,
            (QStringList {QStringLiteral("Фин. результаты"), QStringLiteral("Передача имущества"), QStringLiteral("Банкротство"),
                QStringLiteral("Имущество на балансе")}));
        // The indexes 0 to 3 used from here on follow the caption order checked above. A page's
        // form is looked up after its tab has become current, since it is filled when first shown.
        tabs->setCurrentIndex(0);
        auto* balans = ui::ChildOf<T_BalansFrm>(*card);
        ASSERT_NE(balans, nullptr) << "the first page is filled at once";
        ASSERT_NE(balans->CDS_, nullptr);
        EXPECT_EQ(balans->CDS_->RecordCount(), id == 305 ? 4 : 0);
        tabs->setCurrentIndex(1);
        auto* acts = ui::ChildOf<client::details::TTransferenceEstateFrm>(*card);
        ASSERT_NE(acts, nullptr) << "the second page is filled when shown";
        ASSERT_NE(acts->CDS_, nullptr);
        EXPECT_EQ(acts->CDS_->RecordCount(), id == 302 ? 1 : 0);
        if (id == 302) {
            ASSERT_NE(acts->_CDS, nullptr);
            EXPECT_EQ(acts->_CDS->RecordCount(), 2) << "the objects of the demo act";
        }
        tabs->setCurrentIndex(2);
        auto* bankrot = ui::ChildOf<client::details::T_BankrotFrm>(*card);
        ASSERT_NE(bankrot, nullptr) << "the third page is filled when shown";
        ASSERT_NE(bankrot->CDS_, nullptr);
        EXPECT_EQ(bankrot->CDS_->RecordCount(), 0) << "neither organisation is in bankruptcy";
        tabs->setCurrentIndex(3);
        auto* held = ui::ChildOf<client::objects::TAppartSpisFrm>(*card);
        ASSERT_NE(held, nullptr) << "the fourth page is filled when shown";
        ASSERT_NE(held->CDS, nullptr);
        // the rows the list delivers are the organisation's objects on its balance by the database; a part of an
        // object (302's part 129 of the premises 121) is a row under its object, which shows it has parts
        const std::string held_sql = "select coalesce(string_agg(m.ID::text, ',' order by m.ID), '') from Appart m where "
                                     "exists(select 1 from Owners o join Appart a on a.ID = o.Key_ID where a.Main_ID = "
                                     "m.Main_ID and o.SpOwnerType_ID = 1 and o.SpOwner_ID = "
            + std::to_string(id) + ")";
        // The added condition keeps the objects without a parent, which are the rows the list
        // shows at its top level. It can be appended because held_sql ends inside its where
        // clause.
        const QString want = QString::fromStdString(Sql(held_sql + " and m.Parent_ID is null"));
        // Collects the parents of the parts instead. The inner query returns its IDs as one text,
        // which is split back into numbers. For 305 that text is empty, the split gives no
        // elements and the result is an empty string.
        const QString parents = QString::fromStdString(
            Sql("select coalesce(string_agg(distinct m.Parent_ID::text, ','), '') from Appart m where m.ID in (select unnest("
                "string_to_array(("
                + held_sql + "), ',')::int[])) and m.Parent_ID is not null"));
        EXPECT_EQ(held->CDS->RecordCount() > 0, id == 302) << "only the water company holds objects";
        // The map orders the rows by ID, which matches the "order by m.ID" of the query, so the
        // order in which the list delivers them does not matter.
        std::map<int, QString> shown;
        for (held->CDS->First(); !held->CDS->Eof(); held->CDS->Next())
            shown[held->CDS->FieldByName(QStringLiteral("ID")).AsInteger()]
                = held->CDS->FieldByName(QStringLiteral("HasChild")).AsString();
        QStringList ids;
        for (const auto& [row, hasChild] : shown)
            ids << QString::number(row);
        EXPECT_EQ(ids.join(QLatin1Char(',')), want) << "every object on its balance, the one of state 21 among them";
        EXPECT_EQ(parents, id == 302 ? QStringLiteral("121") : QString());
        // SkipEmptyParts makes the loop do nothing for 305, where parents is empty. For 302 it
        // checks that object 121 carries the "+" for its part.
        for (const QString& p : parents.split(QLatin1Char(','), Qt::SkipEmptyParts))
            EXPECT_EQ(shown[p.toInt()], QStringLiteral("+")) << "the object " << p.toStdString() << " shows its parts";
        // Pictures are written just when the environment variable names a folder. The
        // organisation's ID in the file name keeps the two passes apart.
        if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
            tree.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/UrFizCard-pages-%1.png").arg(id));
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    }
}

// A document saved elsewhere: the subject's card shows its new number and date in the classification page's
// rows (the number and date shown are the rows' own), and has nothing to save for it; another document leaves
// them as they were.
TEST_F(SubjectPagesTest, TheCardsPagesFollowADocumentSavedElsewhereWithNothingToSave)
{
    TMainReestrPage* page = List(7, 302); // "Юридические лица"
    ASSERT_NE(page, nullptr);
    TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2));
    card.show();
    auto* classes = AddPage<client::details::T_ClassificationFrm>(card, "Classification");
    ASSERT_NE(classes, nullptr) << "the page the card's page choice adds";
    // Brings the page to the front wherever it was docked. Tab widgets may be nested, so each one
    // that has the page somewhere below a tab is switched to that tab.
    for (auto* tabs : ui::ChildrenOf<QTabWidget>(card))
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(classes))
                tabs->setCurrentIndex(i);
    // Lets the events queued by the tab changes run before the page's rows are read.
    QApplication::processEvents();
    db::TDataSet* rows = classes->DataSet(QStringLiteral("CDS_"));
    ASSERT_TRUE(rows && rows->Active() && rows->Locate(QStringLiteral("ID"), Variant(int32_t(13400))))
        << "the company's row of the register of small and medium businesses";
    // Finds a row by the given key field and returns its number and ISO date as one text, or "-"
    // if there is no such row. It leaves the cursor on the row it found.
    auto shown = [](db::TDataSet* ARows, const char* AKey, int AID) {
        if (!ARows->Locate(QString::fromLatin1(AKey), Variant(int32_t(AID))))
            return QStringLiteral("-");
        return ARows->FieldByName(QStringLiteral("NDoc")).AsString() + QLatin1Char('|')
            + ARows->FieldByName(QStringLiteral("DDoc")).AsDateTime().ToQDate().toString(Qt::ISODate);
    };
    ASSERT_EQ(shown(rows, "ID", 13400), QStringLiteral("ЮЭ9965-24-1874520|2024-02-10"));
    // Checked before the refresh as well, so that the same check at the end speaks of the refresh
    // and not of an earlier change.
    ASSERT_FALSE(card.IsChangeCard());
    auto* window = dynamic_cast<client::datasets::IDocLinksWindow*>(
        client::services::Services().Windows().Find(QStringLiteral("Tek_") + card.objectName()));
    // The window found by name has to be this very card. The card is cast to the interface first
    // so that both sides are pointers of the same type.
    ASSERT_EQ(window, static_cast<client::datasets::IDocLinksWindow*>(&card));
    const TDateTime day = TDateTime::EncodeDate(2024, 6, 3);
    window->RefreshDocsLinkDisplayStr(13400, QStringLiteral("ЮЭ9965-24-2011007"), Variant(int32_t(2)), Variant(day));
    EXPECT_EQ(shown(rows, "ID", 13400), QStringLiteral("ЮЭ9965-24-2011007|2024-06-03"));
    window->RefreshDocsLinkDisplayStr(13401, QStringLiteral("118-р/1"), Variant(int32_t(2)), Variant(day));
    EXPECT_EQ(shown(rows, "ID", 13400), QStringLiteral("ЮЭ9965-24-2011007|2024-06-03")) << "another document";
    EXPECT_FALSE(card.IsChangeCard()) << "the rows show what the server keeps: nothing of the card's to save";
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
}

// The bankruptcy page of an organisation's card in edit mode over the demo: its procedure with stages,
// hearings and the creditors' meeting; the period dialogs answered as a user answers them.
class BankrotPageTest : public SubjectPagesTest {
protected:
    // Opens the card and its bankruptcy page, which is found by its caption, so its place among
    // the tabs does not matter. The caller owns the card and must keep it alive while using the
    // returned form. Each step that fails gives nullptr.
    client::details::T_BankrotFrm* Open(TUrFizCardFrm& ACard, int AID)
    {
        TMainReestrPage* page = List(7, AID);
        if (!page || !ACard.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 2))
            return nullptr;
        ACard.show();
        auto* tabs = ui::ChildOf<ui::TOrmelDockTabContainer>(*ACard.MainTabDockSite);
        if (!tabs)
            return nullptr;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Банкротство"))
                tabs->setCurrentIndex(i);
        return ui::ChildOf<client::details::T_BankrotFrm>(ACard);
    }
    // Runs AWork on the period dialog the next step shows; a dialog left open is cancelled.
    bool Answer(std::function<void(client::details::TBankrotPeriodDlg&)> AWork)
    {
        // Unlike WithMaster, this method returns before the dialog is shown, so the flag is shared
        // and AWork is copied into the timer's handler. What AWork itself captures by reference
        // has to live until the dialog has closed. Call this right before the step that opens the
        // dialog.
        auto seen = std::make_shared<bool>(false);
        QTimer::singleShot(0, [seen, AWork] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<client::details::TBankrotPeriodDlg*>(w); d && d->isVisible()) {
                    *seen = true;
                    AWork(*d);
                    // Closes a dialog that the work left open, for instance after a failed ASSERT,
                    // so that the step that opened it can return.
                    if (d->isVisible())
                        d->reject();
                    return;
                }
        });
        // Each call replaces the flag, so Seen() speaks of the latest Answer.
        FSeen = seen;
        return true;
    }
    bool Seen() const { return FSeen && *FSeen; }
    // Gives the day as an ISO date, the form in which the queries below return a date as text.
    static std::string Day(int64_t ADays) { return TDateTime(double(ADays)).ToQDate().toString(Qt::ISODate).toStdString(); }
    std::shared_ptr<bool> FSeen;
};

TEST_F(BankrotPageTest, ANewProcedureClosesTheOpenOneTheDayBeforeAndTheSubjectTakesTheStateInForce)
{
    client::refbooks::TSPDM module(Svc());
    // Taken once as a whole day number, so that dates are shifted by plain addition and the
    // expected values share one base.
    const int64_t today = TDateTime::Today().DayNumber();
    {
        TUrFizCardFrm card;
        client::details::T_BankrotFrm* form = Open(card, 306);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->CDS_->RecordCount(), 1) << "the demo case of the management company";
        ASSERT_NE(form->_BankrotStepCDS, nullptr);
        EXPECT_EQ(form->_BankrotStepCDS->RecordCount(), 2);
        EXPECT_EQ(form->_BankrotSKCDS->RecordCount(), 1);
        // The hearings follow the current stage, so the stage is located before they are counted.
        ASSERT_TRUE(form->_BankrotStepCDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
        EXPECT_EQ(form->_BankrotStepConvCDS->RecordCount(), 1) << "the hearing of the first stage";
        EXPECT_TRUE(form->AddStepBtn->isEnabled());
        EXPECT_TRUE(form->AddConvBtn->isEnabled());

        // the next state is proposed; OK without a begin asks, "Отмена" keeps the dialog
        int proposed = 0;
        Questions.clear();
        Answer([&](client::details::TBankrotPeriodDlg& d) {
            proposed = d.Values().FieldByName(QStringLiteral("Kind")).AsInteger();
            EXPECT_TRUE(d.Values().FieldByName(QStringLiteral("BegDat")).IsNull()) << "the last procedure is open";
            // The first OK is pressed with the begin empty. Answer 2 to the resulting question has
            // to leave the dialog open, and the same dialog is then completed and confirmed by the
            // second OK.
            Answers = {2};
            d.OkBtn->click();
            EXPECT_TRUE(d.isVisible());
            d.Values().Edit();
            d.Values().FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(double(today)));
            d.OkBtn->click();
        });
        form->AddBtnClick();
        ASSERT_TRUE(Seen());
        EXPECT_EQ(proposed, 3);
        EXPECT_EQ(Questions, QStringList {QStringLiteral("Дата начала банкротства не указана")})
            << "no question about the previous procedure: it was closed the day before";
        // Confirming the dialog starts a new row but does not post it. The state, the subject and
        // the responsible user are already filled in, and the case number is added before the
        // post.
        ASSERT_EQ(form->CDS_->State(), db::dsInsert);
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("SpBankrotState_ID")).AsInteger(), 3);
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 306);
        EXPECT_EQ(
            form->CDS_->FieldByName(QStringLiteral("AdmUser_ID_Responsible")).AsInteger(), client::services::GetCurrentUserID());
        form->CDS_->FieldByName(QStringLiteral("DeloNum")).SetAsString(QStringLiteral("А53-777/2026"));
        form->CDS_->Post();
        // The card's own field changes at the post, before anything is saved: the new procedure
        // begins today and so is the one in force.
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpBankrotState_ID")).AsInteger(), 3) << "the state in force today";
        Hush();
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    }
    // An open end is written as '-', so the expected text is "2:", yesterday's date and ",3:-".
    // The new procedure beginning today closed the old one yesterday.
    EXPECT_EQ(Sql("select string_agg(SpBankrotState_ID || ':' || coalesce(EndDat::date::text, '-'), ',' order by ID)"
                  " from BankrotMain where Key_ID = 306"),
        "2:" + Day(today - 1) + ",3:-");
    // the register's list reads the state of the procedure in force
    EXPECT_EQ(Sql("select SpBankrotState_ID from BankrotMain where Key_ID = 306 and EndDat is null"), "3");
}

TEST_F(BankrotPageTest, AProcedureThatEndedYesterdayLeavesTheSubjectWithoutAStateAndAGapIsAskedAbout)
{
    client::refbooks::TSPDM module(Svc());
    const int64_t today = TDateTime::Today().DayNumber();
    {
        // a subject without procedures is offered the first state and no begin; a cancelled dialog adds nothing
        TUrFizCardFrm card;
        client::details::T_BankrotFrm* form = Open(card, 305);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->CDS_->RecordCount(), 0);
        EXPECT_FALSE(form->AddStepBtn->isEnabled()) << "no procedure, no stage";
        // The starting values are the opposite of what is expected, 1 and false, so a dialog that
        // never ran cannot pass the checks.
        int proposed = 0;
        bool begin = true;
        Answer([&](client::details::TBankrotPeriodDlg& d) {
            proposed = d.Values().FieldByName(QStringLiteral("Kind")).AsInteger();
            begin = !d.Values().FieldByName(QStringLiteral("BegDat")).IsNull();
            d.reject();
        });
        form->AddBtnClick();
        EXPECT_TRUE(Seen());
        EXPECT_EQ(proposed, 1);
        EXPECT_FALSE(begin);
        EXPECT_EQ(form->CDS_->RecordCount(), 0);
        MessageLog closing;
        card.CancelUpdatesCDS();
    }
    {
        TUrFizCardFrm card;
        client::details::T_BankrotFrm* form = Open(card, 306);
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(card.CDS->FieldByName(QStringLiteral("SpBankrotState_ID")).AsInteger(), 2) << "the demo case is in force";
        // its only procedure ends yesterday: nothing is in force today
        form->CDS_->Edit();
        // The post alone updates the card's field. With an end of yesterday no procedure covers
        // today, so the state becomes null.
        form->CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(double(today - 1)));
        form->CDS_->Post();
        EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("SpBankrotState_ID")).IsNull());

        // a new begin that leaves a gap after the last end asks; "Отмена" adds nothing
        Questions.clear();
        Answers = {2};
        Answer([&](client::details::TBankrotPeriodDlg& d) {
            EXPECT_EQ(d.Values().FieldByName(QStringLiteral("BegDat")).AsDateTime().DayNumber(), today)
                << "the day after the last end is proposed";
            EXPECT_EQ(d.Values().FieldByName(QStringLiteral("Kind")).AsInteger(), 3);
            // The last procedure ended yesterday, so a begin at today + 5 leaves five days
            // uncovered, today up to today + 4. The proposed begin, today, would leave none.
            d.Values().FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(double(today + 5)));
            d.OkBtn->click();
        });
        form->AddBtnClick();
        ASSERT_TRUE(Seen());
        EXPECT_EQ(Questions,
            QStringList {QStringLiteral("Дата окончания предыдущей стадии не закрыта или закрыта не "
                                        "предыдущей датой начала новой стадии.")});
        EXPECT_EQ(form->CDS_->RecordCount(), 1);
        Hush();
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    }
    // The count and the end in one text show that the changed end was saved and that the dialog
    // answered with "Отмена" added no procedure.
    EXPECT_EQ(Sql("select count(*) || ':' || max(EndDat)::date from BankrotMain where Key_ID = 306"), "1:" + Day(today - 1));
}

TEST_F(BankrotPageTest, ANewStageFollowsTheGreatestKindKeepsTheSROAndOverlappingStagesAreRefused)
{
    client::refbooks::TSPDM module(Svc());
    const int64_t today = TDateTime::Today().DayNumber();
    TUrFizCardFrm card;
    client::details::T_BankrotFrm* form = Open(card, 306);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FindLastStageID(), 2) << "the open stage of the greatest kind";
    int proposed = 0;
    MessageLog boxes; // the document choice the new stage opens is closed without a choice
    Answer([&](client::details::TBankrotPeriodDlg& d) {
        proposed = d.Values().FieldByName(QStringLiteral("Kind")).AsInteger();
        d.Values().FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(double(today)));
        d.OkBtn->click();
    });
    Questions.clear();
    form->AddStepBtn->click();
    ASSERT_TRUE(Seen());
    EXPECT_EQ(proposed, 5) << "the kind after the last one";
    db::TDataSet& s = *form->_BankrotStepCDS;
    ASSERT_EQ(s.State(), db::dsInsert);
    EXPECT_EQ(s.FieldByName(QStringLiteral("SpBankrot_ID")).AsInteger(), 5);
    EXPECT_EQ(s.FieldByName(QStringLiteral("Org_ID")).AsInteger(), 301) << "the SRO goes on";
    EXPECT_TRUE(s.FieldByName(QStringLiteral("Kreditor_Id")).IsNull()) << "the main creditor does not";
    EXPECT_EQ(s.FieldByName(QStringLiteral("NoPenja")).AsString(), QStringLiteral("N"));
    // Read before the post because the cursor moves to another stage below, and the new row has to
    // be found again by its ID.
    const int added = s.FieldByName(QStringLiteral("ID")).AsInteger();

    // without a document the post asks; going on posts it
    Answers = {1};
    s.Post();
    // Looks for the question among all those asked since the list was cleared, because the new
    // stage may bring up others before the post.
    EXPECT_TRUE(Questions.contains(QStringLiteral("При изменении данных должен быть указан документ-основание!!!")));
    ASSERT_TRUE(s.Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    // The new stage begins today, so the stage open until now gets yesterday as its end. Both
    // sides go through Day so that a failure prints dates instead of day numbers.
    EXPECT_EQ(Day(s.FieldByName(QStringLiteral("EndDat")).AsDateTime().DayNumber()), Day(today - 1))
        << "the open stage ends the day before";

    // a stage that reaches into the previous one is refused
    ASSERT_TRUE(s.Locate(QStringLiteral("ID"), Variant(int32_t(added))));
    Hush();
    // The answer that goes on without a document is queued again, so that the question about the
    // document is not what stops the post.
    Answers = {1};
    s.Edit();
    // Moves the begin of the new stage from today back to 2024-10-01, so that it covers days of
    // the previous stage, which runs until yesterday.
    s.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2024, 10, 1));
    EXPECT_ANY_THROW(s.Post());
    EXPECT_TRUE(Said()
                    .join(QStringLiteral("\n"))
                    .contains(QStringLiteral("Обнаружено пересечение периодов действия стадий банкротства!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    MessageLog closing;
    // Nothing here was saved through the card, and dropping its changes keeps the database as it
    // was.
    card.CancelUpdatesCDS();
}

} // namespace
