// The pages an organisation's card adds through its dock choice, over a real ormhost on the demo database.
// The financial results list the demo values; their wizard lists every indicator of a period, sums the
// ordinary ones into their totals, asks before saving totals that do not match, refuses a new period while
// values are typed, and writes its values into the card, which saves them. The estate transference acts
// list the objects each handed over; an object is taken by code, an archived one without a question.
#include "MainWindowFixture.h"
#include "client/details/BalansForms.h"
#include "client/details/TransferenceEstateForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/refbooks/SpDataModule.h"
#include "client/shell/Docking.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/UrFizCardForm.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/OrmelCardForm.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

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
        client::TOrmelClientDataSet ds;
        ds.AddField(QStringLiteral("Balans"), TFieldType::ftString, 64);
        ds.AddField(QStringLiteral("IsRazdelTotal"), TFieldType::ftString, 1);
        ds.AddField(QStringLiteral("IsCategoryTotal"), TFieldType::ftString, 1);
        ds.AddField(QStringLiteral("Summa"), TFieldType::ftFloat);
        ds.AddField(QStringLiteral("AutoSum"), TFieldType::ftFloat);
        ds.CreateDataSet();
        const bool razdel = c.Flag && QByteArray(c.Flag) == "IsRazdelTotal";
        const bool category = c.Flag && QByteArray(c.Flag) == "IsCategoryTotal";
        ds.AppendRecord({Variant(QStringLiteral("Итого")), Variant(razdel ? "Y" : "N"), Variant(category ? "Y" : "N"),
            c.Summa == 0 ? Variant::Null() : Variant(c.Summa), Variant(c.AutoSum)});
        ds.First();
        EXPECT_EQ(client::details::BalansTotalDiffers(ds), c.Painted) << c.Summa << " " << c.AutoSum;
        const QString lines = client::details::BalansMismatchLines(ds);
        EXPECT_EQ(!lines.isEmpty(), c.Asked) << c.Summa << " " << c.AutoSum;
        if (c.Asked) {
            EXPECT_TRUE(lines.startsWith(QStringLiteral("  - показатель \"Итого\" "))) << lines.toStdString();
            EXPECT_TRUE(lines.endsWith(QStringLiteral("\r\n")));
            EXPECT_TRUE(client::details::BalansMismatchHint(ds).contains(
                razdel ? QStringLiteral("итоговой сумме раздела: ") : QStringLiteral("итоговой сумме категории: ")));
        }
    }
}

class SubjectPagesTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
    }
    void TearDown() override
    {
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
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
        client::TDockChoicerFrm choice(ACard);
        choice.InitAvialableDocks();
        for (int i = 0; i < choice.DocksCheckList->count(); ++i)
            if (choice.DocksCheckList->item(i)->data(Qt::UserRole).toString() == QLatin1String(AAlias))
                choice.DocksCheckList->item(i)->setCheckState(Qt::Checked);
        choice.SaveExitBtnClick();
        if (auto* f = ui::ChildOf<TForm>(ACard))
            return f;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = ui::ChildOf<TForm>(*w))
                return f;
        return nullptr;
    }
    // The wizard the form's button opens; the test drives it while it is shown.
    void WithMaster(T_BalansFrm& AForm, const std::function<void(TBalansMasterFrm&)>& AWork)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TBalansMasterFrm*>(w); f && f->isVisible()) {
                    ran = true;
                    try {
                        AWork(*f);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << "the wizard raised: " << e.what();
                    }
                    if (f->isVisible())
                        f->reject();
                    return;
                }
        });
        AForm.MasterBtn->click();
        EXPECT_TRUE(ran) << "the button shows the wizard";
    }
    static void Type(TBalansMasterFrm& AMaster, int ABalans, const Variant& ASumma)
    {
        db::TDataSet& r = *AMaster.SpMasterCDS();
        ASSERT_TRUE(r.Locate(QStringLiteral("SpBalans_ID"), Variant(int32_t(ABalans))));
        r.Edit();
        r.FieldByName(QStringLiteral("Summa")).SetValue(ASumma);
        r.Post();
    }
    static double AutoSum(TBalansMasterFrm& AMaster, int ABalans)
    {
        db::TDataSet& r = *AMaster.SpMasterCDS();
        EXPECT_TRUE(r.Locate(QStringLiteral("SpBalans_ID"), Variant(int32_t(ABalans))));
        return r.FieldByName(QStringLiteral("AutoSum")).AsFloat();
    }
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + TitledBoxes; }
    void Hush()
    {
        ClientFixture::Errors.clear();
        ClientFixture::Warnings.clear();
        Errors.clear();
        Warnings.clear();
    }
    std::unique_ptr<TMain> FMain;
};

TEST_F(SubjectPagesTest, PersonsAndEntrepreneursHaveNoFinancialResults)
{
    TUrFizCardFrm card;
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

    const double before = form->CDS_->RecordCount();
    WithMaster(*form, [&](TBalansMasterFrm& m) {
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Мастер добавления финансовых результатов"));
        // the demo year: the stored values with the other indicators empty
        m.MasterCDS()->Edit();
        m.MasterCDS()->FieldByName(QStringLiteral("God")).SetAsInteger(2024);
        m.MasterCDS()->FieldByName(QStringLiteral("SpBalansPeriod_ID")).SetAsInteger(4);
        ASSERT_TRUE(m.LoadPeriod());
        EXPECT_EQ(m.SpMasterCDS()->RecordCount(), 9);
        EXPECT_DOUBLE_EQ(AutoSum(m, 2), 1250000.00) << "section I sums its fixed assets";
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
        EXPECT_NEAR(AutoSum(m, 5), 99.99, 1e-9);
        EXPECT_TRUE(client::details::BalansTotalDiffers(*m.SpMasterCDS()));
        EXPECT_TRUE(m.TakeAutoSumCaption().startsWith(QStringLiteral("Ввести итоговое значение раздела (")));

        // another year while values are typed: refused, the year stays
        Infos.clear();
        Variant year(int32_t(2023));
        QString error;
        bool valid = true;
        m.GodEdit->OnValidate(m.GodEdit, year, error, valid);
        EXPECT_FALSE(valid);
        EXPECT_EQ(Infos, QStringList {QStringLiteral("Имеются изменения показателей.\r\n\r\nСмена периода запрещена!")});
        EXPECT_EQ(m.MasterCDS()->FieldByName(QStringLiteral("God")).AsInteger(), 2025);

        // the mismatch question: "Да" keeps the wizard open with nothing written
        Questions.clear();
        Answers = {1};
        m.OkBtn->click();
        ASSERT_EQ(Questions.size(), 1);
        EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("Обнаружено несоответствие итоговых сумм:\r\n")));
        EXPECT_TRUE(Questions[0].contains(QStringLiteral("  - показатель \"Итого по разделу II\" ")));
        EXPECT_TRUE(Questions[0].contains(QStringLiteral("  - показатель \"Баланс\" "))) << "the category total is empty";
        EXPECT_TRUE(Questions[0].endsWith(QStringLiteral("\r\nОтменить сохранение?")));
        EXPECT_TRUE(m.isVisible());
        EXPECT_EQ(form->CDS_->RecordCount(), before);

        // "Нет", then going on without a document writes the three typed values
        Questions.clear();
        Answers = {2, 1};
        m.OkBtn->click();
        ASSERT_EQ(Questions.size(), 2);
        EXPECT_EQ(Questions[1], QStringLiteral("Документ не указан!\r\rПродолжить?"));
        EXPECT_EQ(m.result(), QDialog::Accepted);
    });
    EXPECT_EQ(form->CDS_->RecordCount(), before + 3);

    // a second value of an indicator for the same year and period typed in the form is refused
    ASSERT_TRUE(form->CDS_->Locate(
        QStringLiteral("SpBalans_ID;God"), Variant(VariantArray {Variant(int32_t(3)), Variant(int32_t(2025))})));
    Errors.clear();
    form->CDS_->Edit();
    form->CDS_->FieldByName(QStringLiteral("SpBalans_ID")).SetAsInteger(4);
    EXPECT_ANY_THROW(form->CDS_->Post());
    EXPECT_TRUE(Said()
                    .join(QStringLiteral("\n"))
                    .contains(QStringLiteral("Для данного периода указанный показатель уже присутствует в списке!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    // the refused row stays as typed, in the form's hands: the user puts the indicator back
    form->CDS_->Cancel();
    ASSERT_EQ(form->CDS_->FieldByName(QStringLiteral("SpBalans_ID")).AsInteger(), 4);
    form->CDS_->Edit();
    form->CDS_->FieldByName(QStringLiteral("SpBalans_ID")).SetAsInteger(3);
    form->CDS_->Post();
    Errors.clear();

    card.Press(card.SaveBtn);
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select string_agg(SpBalans_ID || '=' || Summa, ',' order by SpBalans_ID) from Balans"
                  " where Key_ID = 305 and God = 2025 and SpBalansPeriod_ID = 1"),
        "3=60.00,4=39.99,5=100.00");
    EXPECT_EQ(Sql("select count(*) from Balans where Key_ID = 305 and God = 2024"), "4");
}

TEST_F(SubjectPagesTest, AnActTakesTheObjectsItHandedOverAndIsSavedWithTheCard)
{
    const std::string archived
        = Sql("select min(ID) from AllReestrTableView where SpState_ID = 3 and ID in (select ID from Appart)");
    const std::string current
        = Sql("select min(ID) from AllReestrTableView where SpState_ID = 2 and ID in (select ID from Appart)");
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
        auto typeCode = [&](const QString& ACode) {
            Variant v(ACode);
            error.clear();
            bool valid = true;
            form->ObjIDEdit->OnValidate(form->ObjIDEdit, v, error, valid);
            return valid;
        };
        // an act without a name is refused
        Hush();
        form->AddBtn->click();
        EXPECT_ANY_THROW(form->CDS_->Post());
        EXPECT_TRUE(Said().join(QStringLiteral("\n")).contains(QStringLiteral("Наименование обязательно должно быть указано!")))
            << Said().join(QStringLiteral("\n")).toStdString();
        form->CDS_->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Передача на баланс школы"));
        form->CDS_->Post();
        form->AddObjBtn->click();
        ASSERT_EQ(form->_CDS->State(), db::dsInsert);
        Hush();
        EXPECT_FALSE(typeCode(QStringLiteral("999999")));
        EXPECT_EQ(error, QStringLiteral("Объект с кодом 999999 в Базе не найден!\r\n\r\nДля отмены нажмите ESC!"));
        // a current object asks; "Отмена" refuses it
        Questions.clear();
        Answers = {2};
        EXPECT_FALSE(typeCode(QString::fromStdString(current)));
        EXPECT_EQ(Questions, QStringList {QStringLiteral("Объект не в состоянии \"Архивный\"!\r\nПродолжить?")});
        // an archived one is taken without a question, with its name
        Questions.clear();
        EXPECT_TRUE(typeCode(QString::fromStdString(archived)));
        EXPECT_TRUE(Questions.isEmpty());
        EXPECT_EQ(form->_CDS->FieldByName(QStringLiteral("Key_ID")).AsString().toStdString(), archived);
        EXPECT_FALSE(form->_CDS->FieldByName(QStringLiteral("Name")).AsString().isEmpty());
        form->_CDS->Post();
        Hush();
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_EQ(Sql("select count(*) from TransferenceEstate where Key_ID = 302"), "2");
    EXPECT_EQ(Sql("select string_agg(o.Key_ID::text, ',') from TransferedEstate o join TransferenceEstate a"
                  " on a.ID = o.TransferenceEstate_ID where a.Name = 'Передача на баланс школы'"),
        archived);
}

} // namespace
