// The record dialogs of the premises card over a real ormhost on the demo database: the exclusion with the
// archiving of the included flats (one kept by a contract in force), the date a basis document proposes,
// the inclusion, the database section, and the register menu book of the main window.
#include "client/details/records/RecordDialogs.h"
#include "MainWindowFixture.h"
#include "client/details/documents/DocForm.h"
#include "client/details/owners/KaznaOwnersMasterForm.h"
#include "client/details/owners/OwnerForm.h"
#include "client/details/records/SpReestrMenuForm.h"
#include "client/foundation/DSUnit.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "ui/DataSetModel.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::TArhFrm;
using client::details::TBaseFrm;
using client::details::TCreateFrm;
using client::details::TSpReestrMenuFrm;
using client::objects::TAppartCardFrm;

namespace {

// Gives dates in the Variant form that the dialogs' methods and the dataset fields in these tests
// take.
Variant Date(int y, int m, int d)
{
    return Variant(TDateTime::EncodeDate(y, m, d));
}

} // namespace

// Keeps one card open over a register list filtered to a single object, with the main window alive
// around both. The card works on the list through a raw pointer, so the list has to outlive it.
// Messages of the dataset rules are collected in Rules, and the tests print them when an
// expectation fails.
class RecordDialogsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone, so it is tested here
        // before FDM is dereferenced.
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        // Taken after the hooks are installed and the main window is built, so what TearDown puts
        // back is the handler in place at this point.
        FShown = client::DSMessageProc;
        // The lambda holds the fixture's this pointer, so it must not stay installed after the
        // fixture is gone.
        client::DSMessageProc = [this](client::TDSMessageKind, const QString& AText) { Rules << AText; };
    }
    void TearDown() override
    {
        // The handler goes back first, while the fixture it captured still exists. Then the card
        // goes before the list it was opened on, and the main window after both.
        client::DSMessageProc = FShown;
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Opens the card the way a register does: a list dataset is filtered down to the one object,
    // then handed to the card. The reference returned holds until the next OpenCard or until FCard
    // is reset, so a test that loops must take it anew on each pass.
    TAppartCardFrm& OpenCard(int AID, int AMode)
    {
        // A card left from an earlier call has a pointer to the old list, so it is destroyed
        // before FList is replaced on the next line.
        FCard.reset();
        FList = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        // Narrows the register to one row: for object 111 the condition reads "M.ID = 111".
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        EXPECT_TRUE(client::services::ApplyReestrMenuFilter(item, FList.get(), text, options));
        MessageLog skipDocument; // the change document is asked for at opening
        FCard = std::make_unique<TAppartCardFrm>();
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
        // this function returns a reference.
        EXPECT_TRUE(FCard->Init(FList.get(), nullptr, AMode, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        FCard->show();
        // Lets the events queued by show() run, so the tests meet a card that has already handled
        // them.
        QApplication::processEvents();
        return *FCard;
    }
    QStringList Rules; // what the dataset rules said
    client::TDSMessageProc FShown;
    // Declared in the order of dependence. Members are destroyed in reverse, so card, list and
    // window would go in the same order as in TearDown.
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

TEST(RecordDialogRules, ADocumentProposesItsDateOrTheDayBeforeForANotMunicipalShare)
{
    // Day is the day of November 2026 expected for a document dated the 15th: 15 keeps the date,
    // 14 is the day before. The third row has other letter case and a trailing space and must
    // still match; an empty direction keeps the date.
    const struct {
        const char* Direction;
        int Day;
    } cases[] = {{"Exclusion", 15}, {"LegalRegOwnerNotMunShare", 14}, {"LEGALREGOWNERNOTMUNSHARE ", 14}, {"", 15}};
    for (const auto& c : cases)
        EXPECT_EQ(TArhFrm::ProposedEndDat(Date(2026, 11, 15), QString::fromLatin1(c.Direction)).AsDateTime().DayNumber(),
            Date(2026, 11, c.Day).AsDateTime().DayNumber())
            << c.Direction;
    // Without a document date there is nothing to propose, and the result stays null instead of
    // becoming some default day.
    EXPECT_TRUE(TArhFrm::ProposedEndDat(Variant::Null(), QString()).IsNull());
}

// Building 111, archived on 1 November, with its flats 118, 119 and 120 still active; 119 is leased by a
// contract in force.
TEST_F(RecordDialogsTest, ExcludingTheBuildingsFlatsLeavesTheOneWithAContractInForce)
{
    // Contract 9950 is tied to flat 119 through ArObj and has no end date, which is what must hold
    // that flat back. Document 9951 belongs to building 111 and is linked as its exclusion
    // document; its direction comes from SpDocNapr_ID 22.
    Sql("insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, DogNum, DogDat, BegDat)"
        " values (9950, 9950, 9950, 0, 2, 130, 'А-9950', '2020-01-01', '2020-01-01');"
        " insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat) values (9950, 9950, 9950, 119, 'Y', '2020-01-01');"
        " insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, Name) values"
        " (9951, 111, 'Р-9951', '2026-11-15', 22, 'Выписка о регистрации права собственности');"
        " insert into ArhDocsOutLink (ID, Key_ID, Docs_ID, IsOsn) values (9951, 111, 9951, 'Y');"
        " update Appart set SpState_ID = 3, EndDat = '2026-11-01', SpArhReason_ID = 1 where ID = 111;"
        " update Appart set SpState_ID = 2, EndDat = null where ID in (118, 119, 120); select 1");
    MessageLog messages;
    TAppartCardFrm& card = OpenCard(111, 2);
    ASSERT_NE(card.ArhBtn, nullptr);

    // cancelled: the end date typed goes again
    bool seen = false;
    // The step is set up before the click, because click() does not return until the modal dialog
    // has closed. The seen flag then proves that the dialog really opened; without it, the
    // expectations inside could be skipped unnoticed.
    StepInModal<TArhFrm>([&](TArhFrm& d) {
        seen = true;
        // The three are flats 118, 119 and 120. The leased one is counted too: the contract
        // matters when the exclusion is carried out, not when the button is labelled.
        EXPECT_EQ(d.IncludedCount(), 3);
        EXPECT_EQ(d.ArhIncludedObjBtn->text(), QStringLiteral("Исключить объекты (3)"));
        EXPECT_FALSE(d.ArhIncludedObjBtn->isHidden());
        d.DS->DataSet()->Edit();
        d.DS->DataSet()->FieldByName(QStringLiteral("EndDat")).SetValue(Date(2026, 1, 1));
        d.CancelBtn->click();
    });
    card.ArhBtn->click();
    ASSERT_TRUE(seen);
    // 1 January was typed in the dialog; after the cancel the card must again show the 1 November
    // it was opened with.
    EXPECT_EQ(
        card.CDS->FieldByName(QStringLiteral("EndDat")).AsDateTime().DayNumber(), Date(2026, 11, 1).AsDateTime().DayNumber());

    // the document of a not municipal share proposes the day before its date; the included flats go
    Questions.clear();
    // The messages of the cancelled round are dropped, so that the checks by index and by size
    // below see this round alone.
    Infos.clear();
    // Answers are button numbers counted from one and are used up in the order in which the
    // questions come.
    Answers = {1, 1}; // the proposed date taken; the card saved first
    seen = false;
    StepInModal<TArhFrm>([&](TArhFrm& d) {
        seen = true;
        db::TDataSet* r = d.DS->DataSet();
        r->Edit();
        // The document is set in the field and announced through AfterDocChosen directly, so the
        // date proposal is exercised without opening the chooser.
        r->FieldByName(QStringLiteral("DocsOUT_ID")).SetAsInteger(9951);
        d.AfterDocChosen(9951, Date(2026, 11, 15));
        EXPECT_EQ(r->FieldByName(QStringLiteral("EndDat")).AsDateTime().DayNumber(), Date(2026, 11, 14).AsDateTime().DayNumber());
        // without a reason the objects are not excluded
        r->FieldByName(QStringLiteral("SpArhReason_ID")).Clear();
        // Emptied so that the comparison with a one-element list proves the missing reason was the
        // sole complaint.
        Errors.clear();
        // This click must be refused and leave the dialog open: the same step then fills in the
        // reason and clicks again.
        d.ArhIncludedObjBtn->click();
        EXPECT_EQ(Errors, QStringList {QStringLiteral("Причина исключения обязательно должна быть указана!")});
        r->FieldByName(QStringLiteral("SpArhReason_ID")).SetAsInteger(1);
        d.ArhIncludedObjBtn->click();
    });
    card.ArhBtn->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(
        Questions.value(0), QStringLiteral("Изменить дату исключения на 14.11.2026 (предыдущий день даты документа-основания)?"));
    // Fatal, since Infos[0] is read next. The errors, message texts and rule messages are printed
    // because any of them may tell why the operation did not finish.
    ASSERT_EQ(Infos.size(), 1) << Errors.join(QStringLiteral(" / ")).toStdString()
                               << messages.Texts.join(QStringLiteral(" / ")).toStdString()
                               << Rules.join(QStringLiteral(" / ")).toStdString();
    // 118 and 120 make the two of three; 119 is named as the one kept by contract 9950.
    EXPECT_EQ(Infos[0].toStdString(),
        QStringLiteral("Операция выполнена!\r\n\r\nИсключено 2 объектов из 3.\r\nНа следующие объекты (либо их подобъекты) на "
                       "дату исключения имеются действующие договоры: 119")
            .toStdString());
    // The building's own end date moves from 1 to 14 November along with its flats, while 119
    // keeps state 2 and no date. Coalesce is needed because in PostgreSQL joining text with a null
    // gives null, and string_agg would then drop 119 without a trace.
    EXPECT_EQ(Sql("select string_agg(ID || ':' || SpState_ID || ':' || coalesce(EndDat::date::text, '-'), ' ' order by ID)"
                  " from Appart where ID in (111, 118, 119, 120)"),
        "111:3:2026-11-14 118:3:2026-11-14 119:2:- 120:3:2026-11-14");
    // The document was entered under building 111 alone, so a row under flat 118 can come only
    // from the exclusion.
    EXPECT_EQ(Sql("select count(*) from Docs where Key_ID = 118 and NDoc = 'Р-9951'"), "1") << "the document copied";
    // Puts the building and its flats back into state 2 with no exclusion data and removes the
    // contract, so the flats are not left archived or leased for other tests.
    Sql("update Appart set SpState_ID = 2, EndDat = null, SpArhReason_ID = null, DocsOut_ID = null where ID in (111, 118, 119, "
        "120); delete from ArObj where ID = 9950; delete from Arenda where ID = 9950; select 1");
}

TEST_F(RecordDialogsTest, TheInclusionDateFollowsTheBasisDocumentWhenTheUserAgrees)
{
    TAppartCardFrm& card = OpenCard(125, 2);
    // Serves twice: as the value that must survive the first answer, and as the date written back
    // at the end. Hence the fatal check that it is not empty.
    const Variant before = card.CDS->FieldByName(QStringLiteral("BegDat")).Value();
    ASSERT_FALSE(before.IsEmptyOrNull());
    Answers = {2, 1}; // "Нет" keeps the date, then "Да" takes the document's
    bool seen = false;
    StepInModal<TCreateFrm>([&](TCreateFrm& d) {
        seen = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Сведения о включении"));
        d.AfterDocChosen(1, Date(2012, 4, 2));
        EXPECT_EQ(d.DS->DataSet()->FieldByName(QStringLiteral("BegDat")).Value(), before);
        // The same document is announced a second time, so the answer is the one thing that
        // differs between the two calls.
        d.AfterDocChosen(1, Date(2012, 4, 2));
        d.OkBtn->click();
    });
    card.CreateBtn->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(Questions.value(0), QStringLiteral("Изменить дату включения на 02.04.2012 (дата документа-основания)?"));
    // The dialog's OK leaves the new date in the card; the database is read only after the card
    // itself has been saved.
    EXPECT_TRUE(card.Save());
    EXPECT_EQ(Sql("select BegDat::date from Appart where ID = 125"), "2012-04-02");
    Sql("update Appart set BegDat = '" + before.AsDateTime().ToQDate().toString(Qt::ISODate).toStdString()
        + "' where ID = 125; select 1");
}

TEST_F(RecordDialogsTest, TheDatabaseSectionIsGivenBackOnCancelAndSavedOnExecute)
{
    // Adds a second section, so that there is something other than the object's present section 1
    // to choose.
    Sql("insert into SpBase (ID, Name, FullName, IsShow, UseBase, StartSpID) values (2, 'Районная', 'Районная база', 'Y', 'Y',"
        " 0); select 1");
    TAppartCardFrm& card = OpenCard(126, 2);
    // Only prepares the step; the dialog opens later, at G1->trigger(). By then choose() has
    // returned, so the inner lambda has to capture AOk by value.
    auto choose = [](bool AOk) {
        StepInModal<TBaseFrm>([AOk](TBaseFrm& d) {
            EXPECT_FALSE(d.BaseDBLEdit->ReadOnly());
            d.DS->DataSet()->Edit();
            d.DS->DataSet()->FieldByName(QStringLiteral("SpBase_ID")).SetAsInteger(2);
            (AOk ? d.OkBtn : d.CancelBtn)->click();
        });
    };
    choose(false);
    card.G1->trigger();
    // Section 2 was put into the dataset before the cancel, so reading 1 here shows that the edit
    // was undone and not merely left unsaved.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpBase_ID")).AsInteger(), 1);
    choose(true);
    card.G1->trigger();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpBase_ID")).AsInteger(), 2);
    EXPECT_TRUE(card.Save());
    EXPECT_EQ(Sql("select SpBase_ID from Appart where ID = 126"), "2");
    // The object is moved back to section 1 before section 2 is deleted, so it never refers to a
    // missing row.
    Sql("update Appart set SpBase_ID = 1 where ID = 126; delete from SpBase where ID = 2; select 1");
}

TEST_F(RecordDialogsTest, TheRegisterMenuNamesAreSavedAndUnsavedOnesDiscardedOnNo)
{
    TSpReestrMenuFrm form;
    ASSERT_TRUE(form.Init());
    db::TDataSet* rows = form.GridDBTableView->DataSet();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->RecordCount(), 4) << "the groups";
    // The checkbox switches the same grid from the groups to the registers. The rows pointer stays
    // in use, and the count on it goes from 4 to 6.
    form.CBReestr->setChecked(true);
    EXPECT_EQ(rows->RecordCount(), 6) << "the registers";
    ASSERT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(5))));
    // Called by hand after Locate, so that the model's current row and the checkbox beside the
    // grid are those of register 5 when they are read.
    form.GridDBTableView->Model().OnCursorMoved();
    EXPECT_TRUE(form.IsDelCB->isChecked()) << "a logically deleted register";
    {
        // the grid shows the mark as a ticked box, "Да" where its text is read
        ui::TDataSetModel& m = form.GridDBTableView->Model();
        const int isDel = m.ColumnOfField(QStringLiteral("IsDel"));
        // Fatal, because the column number is used for a model index right after; a negative
        // number would mean that the grid has no such column.
        ASSERT_GE(isDel, 0);
        const int row = m.CurrentRow();
        EXPECT_EQ(m.index(row, isDel).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_EQ(m.DisplayText(row, isDel), QStringLiteral("Да"));
    }

    ASSERT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    rows->Edit();
    rows->FieldByName(QStringLiteral("MenuName")).SetAsString(QStringLiteral("Нежилой фонд"));
    // The row is still being edited, with no Post before it, so saving has to complete the edit
    // itself as well as write it to the database.
    form.SaveBtnClick();
    EXPECT_FALSE(form.HasChanges());
    EXPECT_EQ(Sql("select MenuName from SpReestrMenu where ID = 2"), "Нежилой фонд");

    ASSERT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    rows->Edit();
    rows->FieldByName(QStringLiteral("MenuName")).SetAsString(QStringLiteral("Не сохранится"));
    // Post ends the edit in the dataset but writes nothing to the database. That makes this an
    // unsaved change, about which closing has to ask.
    rows->Post();
    Answers = {2}; // "Нет"
    QCloseEvent close;
    // The close event is sent straight to the form and handled before the call returns. Its
    // accepted flag tells whether the form agreed to close, and the form stays alive for the
    // checks on its rows.
    QApplication::sendEvent(&form, &close);
    EXPECT_EQ(Questions.value(0), QStringLiteral("Изменения не сохранены!\r\nСохранить сделанные изменения?"));
    EXPECT_TRUE(close.isAccepted());
    EXPECT_FALSE(form.HasChanges());
    // The dataset must have dropped the refused name and returned to the one saved earlier in this
    // test, not to the name it had at the start.
    EXPECT_EQ(rows->Lookup(QStringLiteral("ID"), Variant(int32_t(2)), QStringLiteral("MenuName")).AsString(),
        QStringLiteral("Нежилой фонд"));
    EXPECT_EQ(Sql("select MenuName from SpReestrMenu where ID = 2"), "Нежилой фонд");
    Sql("update SpReestrMenu set MenuName = 'Нежилые помещения' where ID = 2; select 1");
}

// Object 116 owned by subject 302 since 2015; with the automated inclusion the owner given at the inclusion
// holds it from that day with the object's basis document, and 302 ends the day before.
TEST_F(RecordDialogsTest, TheAutomatedInclusionKeepsTheOwnersInStep)
{
    Sql("insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) values (9980, 116, 302, 3, '2015-01-01');"
        " insert into Docs (ID, Key_ID, NDoc, DDoc, Name) values (9982, 116, 'Р-9982', '2026-03-01', 'Распоряжение');"
        " insert into CreateDocsInLink (ID, Key_ID, Docs_ID, IsOsn) values (9983, 116, 9982, 'Y');"
        " insert into ArhDocsOutLink (ID, Key_ID, Docs_ID, IsOsn) values (9984, 116, 9982, 'Y');"
        " update Appart set BegDat = '2026-03-01', DocsIn_ID = 9982 where ID = 116; select 1");
    // A reference to the shared settings, not a copy: the flags inserted here are seen by the
    // dialogs and must be removed again at the end of the test.
    auto& flags = client::services::SystemConsts().Flags;
    flags.insert(QStringLiteral("AUTOMATIONINCLUSION"), true);
    flags.insert(QStringLiteral("AUTOMATIONEXCLUSION"), true);
    TAppartCardFrm& card = OpenCard(116, 2);
    bool seen = false;
    StepInModal<TCreateFrm>([&](TCreateFrm& d) {
        seen = true;
        EXPECT_FALSE(d.OwnerPanel->isHidden());
        EXPECT_EQ(d.OwnerID(), 302) << "the owner holding the object on the inclusion date";
        d.OwnerIDEdit->setText(QStringLiteral("304"));
        // The validation is called directly after the text is set. A filled name shows that
        // subject 304 was looked up before OK is clicked.
        d.OwnerIDEditValidate();
        EXPECT_EQ(d.OwnerNameEdit->text().isEmpty(), false);
        d.OkBtn->click();
    });
    card.CreateBtn->click();
    ASSERT_TRUE(seen);
    ASSERT_TRUE(card.Save()) << Errors.join(QStringLiteral(" / ")).toStdString();
    // The inclusion starts on 1 March 2026, so 302 ends on 28 February and 304 begins on 1 March
    // with document 9982. Each "-" marks a null: no document for 302, no end date for 304.
    EXPECT_EQ(Sql("select string_agg(SpOwner_ID || ':' || BegDat::date || ':' || coalesce(EndDat::date::text, '-') || ':' ||"
                  " coalesce(Docs_ID::text, '-'), ' | ' order by BegDat) from Owners where Key_ID = 116 and SpOwnerType_ID = 3"),
        "302:2015-01-01:2026-02-28:- | 304:2026-03-01:-:9982");
    flags.remove(QStringLiteral("AUTOMATIONINCLUSION"));
    flags.remove(QStringLiteral("AUTOMATIONEXCLUSION"));
    // The link rows go before the owners, because they are found through the Owners rows; once
    // those were deleted the subqueries would match nothing.
    Sql("delete from OwnersDocsLink where Owners_ID in (select ID from Owners where Key_ID = 116 and SpOwnerType_ID = 3);"
        " delete from OwnersDocsOutLink where Owners_ID in (select ID from Owners where Key_ID = 116 and SpOwnerType_ID = 3);"
        " delete from Owners where Key_ID = 116 and SpOwnerType_ID = 3; delete from CreateDocsInLink where ID = 9983;"
        " delete from ArhDocsOutLink where ID = 9984; update Appart set EndDat = null, DocsOut_ID = null, SpArhReason_ID = null,"
        " DocsIn_ID = 13, BegDat = '2010-03-01' where ID = 116; delete from Docs where ID = 9982; select 1");
}

// An inclusion whose owner meets another subject's ownership inside its period asks to show the right holders:
// "Отмена" stops there; the holders' window closed without "Выполнить" gives the rows back as they were and says
// the operation stopped; mended there (the other ownership taken away), the inclusion goes on and is saved.
TEST_F(RecordDialogsTest, AnOwnershipInsideTheInclusionPeriodIsMendedInTheRightHoldersWindowFirst)
{
    auto& flags = client::services::SystemConsts().Flags;
    flags.insert(QStringLiteral("AUTOMATIONINCLUSION"), true);
    // The first two cases expect the rows exactly as they were inserted, the last one the mended
    // and divided ownership. Confirm has no effect in the first case, where the window is not
    // opened.
    const struct {
        int Answer; // to the question: 0 "Да", 1 "Отмена"
        bool Confirm; // the holders' window
        const char* Owners;
        const char* Links; // the documents linked to the first holder's row, as saved
    } cases[] = {
        {1, false, "302:2015-01-01:- | 303:2026-06-01:-", "-"},
        {0, false, "302:2015-01-01:- | 303:2026-06-01:-", "-"},
        {0, true, "302:2015-01-01:2026-02-28 | 304:2026-03-01:-", "9982"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Answer << c.Confirm);
        // The inclusion begins on 1 March 2026 and has no end, so the ownership of 303 from 1 June
        // falls inside it. The rows are inserted anew on every pass under the same IDs, which is
        // why the pass ends by deleting them.
        Sql("insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) values (9980, 116, 302, 3, '2015-01-01'),"
            " (9981, 116, 303, 3, '2026-06-01');"
            " insert into Docs (ID, Key_ID, NDoc, DDoc, Name) values (9982, 116, 'Р-9982', '2026-03-01', 'Распоряжение');"
            " insert into CreateDocsInLink (ID, Key_ID, Docs_ID, IsOsn) values (9983, 116, 9982, 'Y');"
            " update Appart set BegDat = '2026-03-01', DocsIn_ID = 9982 where ID = 116; select 1");
        TAppartCardFrm& card = OpenCard(116, 2);
        MessageLog boxes;
        auto& ask = client::services::Services().UI.Ask;
        // Must be a copy. The next assignment replaces the function behind the reference, and a
        // second reference would make the new one call itself.
        const auto recorded = ask;
        QStringList asked;
        ask = [&](const QString& AText, int AIcon, const QStringList& AButtons, int ADefault) {
            // Intercepts the one question this test is about, recognised by its ending; any other
            // goes on to the previous handler. The full text is compared after the dialog has
            // closed.
            if (!AText.endsWith(QStringLiteral("\r\nПоказать субъектов права объекта для правки информации?")))
                return recorded(AText, AIcon, AButtons, ADefault);
            asked << AText;
            EXPECT_EQ(AButtons, QStringList({QStringLiteral("Да"), QStringLiteral("Отмена")}));
            // Buttons are counted from one, while the table counts from zero: 0 becomes 1 for
            // "Да", 1 becomes 2 for "Отмена".
            return c.Answer + 1;
        };
        bool window = false;
        // The holders' window opens while the inclusion dialog's OK click is still running, so it
        // cannot be reached by code placed after that click. The timer keeps firing inside the
        // nested modal loop and looks every 20 ms for the window on top.
        QTimer holders;
        holders.setInterval(20);
        QObject::connect(&holders, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<client::details::T_OwnerFrm*>(QApplication::activeModalWidget());
            if (!w || window)
                return;
            // Set before anything is clicked, so that later ticks leave the window alone and the
            // edits are made once.
            window = true;
            EXPECT_TRUE(w->SaveExitBtn->isVisible());
            // the other subject's ownership taken away, and a document linked to the first one
            if (w->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(9981))))
                w->CDS_->Delete();
            // The edits are the same whether the window is confirmed or not. In the second case
            // both the deletion of 9981 and this new link must therefore be given back.
            if (w->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(9980))) && w->OwnersDocsLinkCDS) {
                w->OwnersDocsLinkCDS->Append();
                w->OwnersDocsLinkCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(9990);
                w->OwnersDocsLinkCDS->FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(9982);
                w->OwnersDocsLinkCDS->Post();
            }
            (c.Confirm ? w->SaveExitBtn : w->ExitBtn)->click();
        });
        holders.start();
        StepInModal<TCreateFrm>([](TCreateFrm& d) {
            d.OwnerIDEdit->setText(QStringLiteral("304"));
            d.OwnerIDEditValidate();
            // Returns only after the question, and the holders' window if it was opened, have been
            // dealt with. Whether the dialog is still visible then tells if the inclusion was
            // refused.
            d.OkBtn->click();
            if (d.isVisible())
                d.reject(); // refused: the user leaves it
        });
        card.CreateBtn->click();
        holders.stop();
        // Put back before the end of the pass, since the replacement refers to local variables of
        // this pass.
        ask = recorded;
        EXPECT_EQ(asked,
            QStringList({QStringLiteral("В периоде включения объекта в собственность объект находится в собственности другого "
                                        "субъекта!\r\nПоказать субъектов права объекта для правки информации?")}));
        EXPECT_EQ(window, c.Answer == 0);
        // The notice is expected in the second case alone: with "Отмена" the window never opens,
        // and with "Выполнить" the operation goes through.
        EXPECT_EQ(Infos.contains(QStringLiteral("Операция прервана")), c.Answer == 0 && !c.Confirm)
            << Infos.join(QStringLiteral(" / ")).toStdString();
        Infos.clear();
        // Saved after a refusal too: a change wrongly left behind in the card's owner rows would
        // now reach the database and show in the next check.
        ASSERT_TRUE(card.Save()) << Errors.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(Sql("select string_agg(SpOwner_ID || ':' || BegDat::date || ':' || coalesce(EndDat::date::text, '-'), ' | '"
                      " order by BegDat) from Owners where Key_ID = 116 and SpOwnerType_ID = 3"),
            c.Owners);
        EXPECT_EQ(
            Sql("select coalesce(string_agg(Docs_ID::text, ' | '), '-') from OwnersDocsLink where Owners_ID = 9980"), c.Links);
        // The card is closed before the rows it was opened on are deleted from the database.
        FCard.reset();
        Sql("delete from OwnersDocsLink where Owners_ID in (select ID from Owners where Key_ID = 116 and SpOwnerType_ID = 3);"
            " delete from OwnersDocsOutLink where Owners_ID in (select ID from Owners where Key_ID = 116 and SpOwnerType_ID = 3);"
            " delete from Owners where Key_ID = 116 and SpOwnerType_ID = 3; delete from CreateDocsInLink where ID = 9983;"
            " update Appart set EndDat = null, DocsOut_ID = null, SpArhReason_ID = null, DocsIn_ID = 13, BegDat = '2010-03-01'"
            " where ID = 116; delete from Docs where ID = 9982; select 1");
    }
    flags.remove(QStringLiteral("AUTOMATIONINCLUSION"));
}

// The object's documents copied to a second holder row in one card session: a document the first row took is
// linked to the second as well, and one the second row has stored is not linked again.
TEST_F(RecordDialogsTest, DocumentsCopiedToASecondHolderRowAreNeitherLostNorDoubled)
{
    // Holder 9981 already has document 9985 stored, while 9980 has no link of its own. These are
    // the two starting points the copying has to tell apart.
    Sql("insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) values"
        " (9980, 116, 302, 3, '2015-01-01'), (9981, 116, 304, 3, '2016-01-01');"
        " insert into Docs (ID, Key_ID, NDoc, DDoc, Name) values (9982, 116, 'Р-9982', '2026-03-01', 'Распоряжение'),"
        " (9985, 116, 'Р-9985', '2026-03-02', 'Распоряжение');"
        " insert into OwnersDocsLink (ID, Owners_ID, Docs_ID, IsOsn) values (9986, 9981, 9985, 'N'); select 1");
    TAppartCardFrm& card = OpenCard(116, 2);
    db::TDataSet *links = nullptr, *outLinks = nullptr;
    // Fills both pointers with the link datasets that belong to the card's owner rows, so
    // card.Save() writes what is copied into them.
    client::details::OwnerDocLinks(card.GetOwnersCDS(), links, outLinks);
    ASSERT_NE(links, nullptr);
    db::TMemDataSet objLinks;
    objLinks.AddField(QStringLiteral("Docs_ID"), TFieldType::ftInteger);
    objLinks.AddField(QStringLiteral("IsOsn"), TFieldType::ftString, 1);
    objLinks.Open();
    objLinks.AppendRecord({9982, "Y"});
    // At this point the list holds 9982 alone, and holder 9980 gets it.
    ASSERT_TRUE(client::details::CopyLinksToOwner(&objLinks, links, "OwnersDocsLink", 9980));
    objLinks.AppendRecord({9985, "N"});
    // The list now holds 9982 and 9985. For holder 9981 the first must be added although 9980 took
    // it already, and the second skipped because it is stored, which leaves three links in all.
    ASSERT_TRUE(client::details::CopyLinksToOwner(&objLinks, links, "OwnersDocsLink", 9981));
    ASSERT_TRUE(card.Save()) << Errors.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select string_agg(Owners_ID || ':' || Docs_ID, ' ' order by Owners_ID, Docs_ID) from OwnersDocsLink"
                  " where Owners_ID in (9980, 9981)"),
        "9980:9982 9981:9982 9981:9985");
}

// The inclusion and the exclusion dialog choose their basis documents alike: several linked documents when the
// department keeps several a record ("UseMultiDocs" 'Y'), one otherwise. Only the inclusion's chooser keeps an
// inclusion document from offering the new state, which the dialog asks itself when it closes.
TEST_F(RecordDialogsTest, BothDialogsChooseSeveralDocumentsOnlyWhenTheDepartmentKeepsSeveral)
{
    for (const char* use : {"N", "Y"}) {
        // Deleting by name first also clears the row of the previous pass, so ID 9590 can be
        // inserted again with the other value.
        Sql(std::string("delete from Const where WorkName = 'UseMultiDocs'; insert into Const (ID, SpConstType_ID, WorkName,"
                        " Name, Val, CanModify) values (9590, 1, 'UseMultiDocs', 'UseMultiDocs', '")
            + use + "', 'Y'); select 1");
        // Constants are cached, so without this the dialogs could still go by the value read
        // before the change.
        client::services::ClearConstCache();
        TAppartCardFrm& card = OpenCard(125, 2);
        QStringList seen;
        // Prepares a look at the chooser and notes what it finds, for example "in=several quiet".
        // ADialog is captured by value because the chooser opens after this lambda has returned.
        auto lookAtChooser = [&seen](const char* ADialog) {
            StepInModal<client::details::T_DocFrm>([&seen, ADialog](client::details::T_DocFrm& d) {
                seen << QString::fromLatin1(ADialog) + QLatin1Char('=')
                        + QLatin1String(d.SelfUseMultiDocs && d.IsMultiDocsMode ? "several" : "one")
                        + QLatin1String(d.Flag(QStringLiteral("DisableActualizationObj")) ? " quiet" : "");
                d.reject();
            });
        };
        StepInModal<TCreateFrm>([&](TCreateFrm& d) {
            // A modal step inside a modal step: the chooser is prepared for first, the button
            // opens it and returns once it is rejected, and then the dialog itself is left without
            // changes.
            lookAtChooser("in");
            d.DocChooseBtn->click();
            d.reject();
        });
        card.CreateBtn->click();
        StepInModal<TArhFrm>([&](TArhFrm& d) {
            lookAtChooser("out");
            d.DocChooseBtn->click();
            d.reject();
        });
        card.ArhBtn->click();
        const QString want = QLatin1String(*use == 'Y' ? "several" : "one");
        // The order matters as well: inclusion first, then exclusion. For "N" the list is "in=one
        // quiet", "out=one".
        EXPECT_EQ(seen, (QStringList {QStringLiteral("in=") + want + QStringLiteral(" quiet"), QStringLiteral("out=") + want}))
            << use;
    }
    Sql("delete from Const where ID = 9590; select 1");
    // The cache still holds the value of the deleted row and would pass it on to later tests.
    client::services::ClearConstCache();
}
