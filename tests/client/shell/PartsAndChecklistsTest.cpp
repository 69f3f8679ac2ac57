// The premises card's pages of flags, parts of premises (with their purposes and characteristics) and
// purposes over a real ormhost on the demo database, the encumbrances of a lease contract and the card's
// fragments: what a clerk ticks or adds is saved with the card, and what the rules refuse leaves the
// database as it was.
#include "AppartCardFixture.h"
#include "MainWindowFixture.h"
#include "client/details/attributes/AttributeForms.h"
#include "client/details/attributes/ChecklistForms.h"
#include "client/details/attributes/FragmentForms.h"
#include "client/details/attributes/PartsForm.h"
#include "client/details/costs/KoefForm.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/payments/krObjForm.h"
#include "client/refbooks/SpDataModule.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "ui/Children.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::objects::TAppartCardFrm;

namespace {

// A successful call also leaves the list standing on the entry found, and callers read its fields
// or click its tick next. The result is false both for an unticked entry and for an ID that is not
// in the list, so a test that must tell the two apart has to check Locate itself.
bool Ticked(db::TDataSet& AList, int AID)
{
    return AList.Locate(QStringLiteral("ID"), Variant(int32_t(AID))) && AList.FieldByName(QStringLiteral("Nal")).AsBoolean();
}

} // namespace

// The tests share one card at a time, the main window behind it and a log of refused rules. The
// log is fed through the global message procedure, which is replaced while a test runs and put
// back afterwards.
class PartsAndChecklistsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is asked for
        // here before FDM is dereferenced below.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        // The procedure in force is kept for TearDown. Its replacement captures this fixture, so
        // it must not stay installed once the fixture is gone. It stores the text alone and drops
        // the kind of message.
        FShown = client::DSMessageProc;
        client::DSMessageProc = [this](client::TDSMessageKind, const QString& AText) { Rules << AText; };
    }
    void TearDown() override
    {
        // The global procedure is restored before anything is closed, so messages raised while the
        // card goes down no longer land in Rules. The card, its list and the main window are then
        // released in the reverse order of their making.
        client::DSMessageProc = FShown;
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Opens the card of object AID, shows the given page and returns the first TForm found
    // anywhere in the card, or null, which callers check. The form belongs to the card, so a
    // pointer from one call is dead after the next. In the tests below mode 2 edits, 1 only views
    // and 4 opens a copy under a new ID.
    template <typename TForm> TForm* OpenPage(int AID, QWidget* TAppartCardFrm::*APage, int AMode = 2)
    {
        FCard.reset(); // the card before is closed first, as the user closes it
        FCard = OpenAppartCard(AID, AMode, FList);
        FCard->PageControl->setCurrentWidget((*FCard).*APage);
        // Events queued by the change of page are handled before the form is looked for, so a form
        // that appears through them is found as well.
        QApplication::processEvents();
        return ui::ChildOf<TForm>(*FCard);
    }
    std::string RulesSaid() const { return Rules.join(QStringLiteral(" / ")).toStdString(); }
    // Texts pile up over the whole test. A check by position, such as value(0), needs the list
    // cleared just before the action it looks at.
    QStringList Rules;
    client::TDSMessageProc FShown;
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

TEST_F(PartsAndChecklistsTest, FlagsTickedOnTheCardsPageAreSavedAndTheAccrualFlagsExcludeEachOther)
{
    MessageLog messages;
    auto* f = OpenPage<client::details::T_ChecksFrm>(121, &TAppartCardFrm::ChecksTab);
    ASSERT_NE(f, nullptr) << "the card's page embeds the flags";
    // This is the list of the book's flags with a tick for each, while CDS_ holds the object's own
    // rows. Ticking in the list adds or removes a row there.
    db::TDataSet& list = *f->SpCheckNameCDS();
    EXPECT_EQ(list.RecordCount(), 6) << "every flag of the book, emergency systems apart";
    EXPECT_TRUE(Ticked(list, 900003)) << "the demo's row ticks its flag";
    f->CanEdit(false);
    EXPECT_EQ(f->InfoBox->title(), QStringLiteral("Признак: Отдельный вход"));
    EXPECT_EQ(f->CDS_->FieldByName(QStringLiteral("Prim")).AsString(), QStringLiteral("Вход со двора"));

    ASSERT_TRUE(list.Locate(QStringLiteral("ID"), Variant(int32_t(900001))));
    f->GridNalPropertiesChange();
    // an accrual asked for, then done: the first is cleared with its row
    ASSERT_TRUE(list.Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    // The handler flips the tick of the list's current row, so each call depends on the Locate
    // before it. Flags 1 and 2 exclude each other: ticking 2 unticks 1 and takes its row out of
    // CDS_, without a click on 1.
    f->GridNalPropertiesChange();
    ASSERT_TRUE(list.Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    f->GridNalPropertiesChange();
    EXPECT_FALSE(Ticked(list, 1));
    EXPECT_TRUE(Ticked(list, 2));
    EXPECT_FALSE(f->CDS_->Locate(QStringLiteral("SpCheckName_ID"), Variant(int32_t(1))));
    // a flag cleared and ticked again is a new row without the old note
    ASSERT_TRUE(list.Locate(QStringLiteral("ID"), Variant(int32_t(900003))));
    // The list stays on 900003 between the two calls, so the first clears the flag and the second
    // ticks it again.
    f->GridNalPropertiesChange();
    f->GridNalPropertiesChange();
    EXPECT_TRUE(Ticked(list, 900003));

    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // Flag 900003 was there at the start, 900001 was added, and 2 pushed out 1, which leaves three
    // rows in numeric order.
    EXPECT_EQ(Sql("select string_agg(SpCheckName_ID::text, ',' order by SpCheckName_ID) from Checks where Key_ID = 121"),
        "2,900001,900003");
    // Two facts are packed into one text: a null note reads as "-", and ID <> 900001 reads as
    // "true" when the row is not the demo's old one. A note that survived would replace the dash,
    // and a reused row would end in "false".
    EXPECT_EQ(
        Sql("select coalesce(Prim, '-') || (ID <> 900001)::text from Checks where Key_ID = 121 and SpCheckName_ID = 900003"),
        "-true");
}

// A flag renamed or added in its book while a card shows its flags, and a characteristic added to its
// book while the card shows its characteristics, show on the card at once, ticked as the card's rows say.
TEST_F(PartsAndChecklistsTest, EntriesPostedInTheirBooksShowAtOnceOnTheOpenCardsLists)
{
    MessageLog messages;
    client::refbooks::TSPDM module(Svc()); // the books as the program's module holds them, with its rules
    auto* f = OpenPage<client::details::T_ChecksFrm>(121, &TAppartCardFrm::ChecksTab);
    ASSERT_NE(f, nullptr);
    // A refused Post becomes a recorded failure with the rules' texts, and the false result lets
    // the caller's ASSERT_TRUE end the test. ASSERT macros cannot be used inside, since they
    // return nothing and this lambda returns a bool.
    auto post = [&](db::TDataSet& ADataSet) {
        try {
            ADataSet.Post();
            return true;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << ": " << messages.Texts.join(QStringLiteral(" / ")).toStdString() << RulesSaid();
            return false;
        }
    };
    db::TDataSet& flags = module.DataSet(QStringLiteral("SpCheckNameCDS"));
    // The service must hand out the module's very own data set. The posts below are made on that
    // object, and the open card is expected to hear of them.
    ASSERT_EQ(&client::services::RefBookDataSet(QStringLiteral("SpCheckNameCDS")), &flags);
    db::TDataSet& list = *f->SpCheckNameCDS();
    const int before = list.RecordCount();
    ASSERT_TRUE(flags.Locate(QStringLiteral("ID"), Variant(int32_t(900003))));
    flags.Edit();
    flags.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Отдельный вход со двора"));
    ASSERT_TRUE(post(flags));
    // Ticked moves the list to 900003, and the next check reads the new name from that row.
    // Swapping the two lines would read whichever row the list stood on.
    ASSERT_TRUE(Ticked(list, 900003)) << "the ticked flag stays ticked";
    EXPECT_EQ(list.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Отдельный вход со двора"));
    flags.Append();
    flags.FieldByName(QStringLiteral("ID")).SetAsInteger(900099);
    flags.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Пробный признак"));
    flags.FieldByName(QStringLiteral("FullName")).SetAsString(QStringLiteral("Пробный признак"));
    ASSERT_TRUE(post(flags));
    EXPECT_EQ(list.RecordCount(), before + 1);
    // The entry is looked up on its own first, because the check for no tick that follows would
    // also pass if the new flag had not reached the list at all.
    EXPECT_TRUE(list.Locate(QStringLiteral("ID"), Variant(int32_t(900099))));
    EXPECT_FALSE(Ticked(list, 900099));
    EXPECT_EQ(f->CDS_->FieldByName(QStringLiteral("Prim")).AsString().isEmpty(), false) << "the row's note stays";
    // The renamed and the added flag were only posted in the client data set and never applied, so
    // cancelling the pending changes leaves the book in the database untouched.
    dynamic_cast<db::TClientDataSet&>(flags).CancelUpdates();

    FCard->PageControl->setCurrentWidget(FCard->BlagoTab);
    QApplication::processEvents();
    auto* blago = ui::ChildOf<client::details::T_BlagoFrm>(*FCard->BlagoTab);
    ASSERT_NE(blago, nullptr);
    // The list of characteristics belongs to the type the cursor stands on, so type 21 is located
    // before its entries are counted. The new characteristic is given the same type, which is why
    // the count is expected to grow by exactly one.
    ASSERT_TRUE(blago->SpPartsTypeHarCDS->Locate(QStringLiteral("ID"), Variant(int32_t(21))));
    const int hars = blago->Har.List->RecordCount();
    db::TDataSet& types = module.DataSet(QStringLiteral("SpPartsTypeHarCDS"));
    client::services::OpenDataSetIfClosed(&types);
    ASSERT_TRUE(types.Locate(QStringLiteral("ID"), Variant(int32_t(21))));
    db::TDataSet& har = module.DataSet(QStringLiteral("_SpPartsHarCDS"));
    client::services::OpenDataSetIfClosed(&har);
    har.Append();
    har.FieldByName(QStringLiteral("ID")).SetAsInteger(990001);
    har.FieldByName(QStringLiteral("SpPartsTypeHar_ID")).SetAsInteger(21);
    har.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Пробная характеристика"));
    ASSERT_TRUE(post(har));
    EXPECT_EQ(blago->Har.List->RecordCount(), hars + 1);
    EXPECT_TRUE(blago->Har.List->Locate(QStringLiteral("ID"), Variant(int32_t(990001))));
    EXPECT_FALSE(Ticked(*blago->Har.List, 990001));
    EXPECT_TRUE(Ticked(*blago->Har.List, 4)) << "the card's characteristic stays ticked";
    dynamic_cast<db::TClientDataSet&>(har).CancelUpdates();
}

TEST_F(PartsAndChecklistsTest, APartWithItsPurposeAndCharacteristicIsSavedAndAPartWithoutANameIsRefused)
{
    MessageLog messages;
    auto* f = OpenPage<client::details::T_PartsFrm>(121, &TAppartCardFrm::PartsTab);
    ASSERT_NE(f, nullptr) << "the card's page embeds the parts";
    EXPECT_EQ(f->CDS_->RecordCount(), 2) << "the object's own parts, not the lease objects'";
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_TRUE(f->PartsPageControl->isTabVisible(tab)) << tab;
    // the part's coefficients offer the kinds of a part's level while their editor has the focus
    f->_PartsKFrm->KoefDBLEditEnter();
    // The restriction to Ur=3 lives only between entering and leaving the editor: it is present
    // after KoefDBLEditEnter and the filter text is empty again after KoefDBLEditExit.
    EXPECT_TRUE(f->_PartsKFrm->KoefDBLEdit->OriginalFilterText.contains(QStringLiteral("Ur=3")))
        << f->_PartsKFrm->KoefDBLEdit->OriginalFilterText.toStdString();
    f->_PartsKFrm->KoefDBLEditExit();
    EXPECT_TRUE(f->_PartsKFrm->KoefDBLEdit->OriginalFilterText.isEmpty());
    // Moving CDS_ to a part also moves the sets of its purposes, characteristics and coefficients.
    // The checks and edits that follow apply to part 140 for as long as the cursor stays on it.
    ASSERT_TRUE(f->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(140))));
    EXPECT_EQ(f->_NaznCDS->RecordCount(), 1) << "the part's purposes follow it";
    // part 140 is let as a sub-lease object: it stays, and the warning names it with its area
    Rules.clear();
    try {
        // Whether the refusal arrives as an exception is left open here. What counts is checked
        // afterwards: part 140 can still be found, and the first text logged since the clearing is
        // the warning.
        f->DelBtnClick();
    } catch (const std::exception&) {
        // the refusal aborts the delete
    }
    ASSERT_TRUE(f->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(140))));
    ASSERT_FALSE(Rules.isEmpty());
    EXPECT_TRUE(Rules.value(0).startsWith(QStringLiteral("Часть помещения "))) << RulesSaid();
    EXPECT_TRUE(Rules.value(0).contains(QStringLiteral("указана в качестве объекта субаренды в одном из"))) << RulesSaid();
    // The expected name is read from the current row, which the Locate a few lines above has put
    // back on part 140.
    EXPECT_TRUE(Rules.value(0).contains(f->CDS_->FieldByName(QStringLiteral("PartName")).AsString())) << RulesSaid();
    f->_BlagoFrm->SetCheckHar();
    EXPECT_TRUE(Ticked(*f->_BlagoFrm->Har.List, 1)) << "part 140 is in good condition";
    // a type of one choice: another characteristic replaces the first
    ASSERT_TRUE(f->_BlagoFrm->Har.List->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    // Ticking 2 within a type of one choice removes 1, so the part still has a single row, now for
    // characteristic 2. The query at the end of the test finds the same "2" saved for part 140.
    f->_BlagoFrm->PartsHarGridNalPropertiesChange();
    EXPECT_EQ(f->_DescCDS->RecordCount(), 1);
    EXPECT_EQ(f->_DescCDS->FieldByName(QStringLiteral("SpPartsHar_ID")).AsInteger(), 2);

    f->AddBtnClick();
    // The refused Post leaves the new row open for editing, so the name can be filled in on the
    // next step and the same row posted again without a second AddBtnClick.
    EXPECT_ANY_THROW(f->CDS_->Post());
    EXPECT_TRUE(Rules.contains(QStringLiteral("Наименование части помещения обязательно должно быть указано!"))) << RulesSaid();
    f->CDS_->FieldByName(QStringLiteral("SpPartsName_ID")).SetAsInteger(3);
    f->CDS_->Post();
    // The new part has its ID before the card is saved. It is remembered here because the queries
    // after the save look up the part and its purpose by it.
    const int part = f->CDS_->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_EQ(f->_NaznCDS->RecordCount(), 0) << "a new part has no purposes yet";
    // the clerk goes to the purposes tab and into its form
    f->PartsPageControl->setCurrentWidget(f->PartsNaznTab);
    f->_NaznFrm->BecomeCurrent();
    f->_NaznFrm->AddBtnClick();
    f->_NaznCDS->FieldByName(QStringLiteral("SpNazn_ID")).SetAsInteger(3);
    // Nought is the edge of the rule: the factor must be positive, so 0 is refused just as a
    // negative number would be.
    f->_NaznCDS->FieldByName(QStringLiteral("Val")).SetAsFloat(0);
    EXPECT_ANY_THROW(f->_NaznCDS->Post());
    EXPECT_TRUE(
        Rules.contains(QStringLiteral("Величина коэффициента назначения (типа использования) должна быть положительным числом!")))
        << RulesSaid();
    // Choosing the purpose replaces the refused 0 with the value the book gives for purpose 3,
    // namely 0.8, and the row that was refused before can then be posted.
    f->_NaznFrm->NaznChosen();
    EXPECT_DOUBLE_EQ(f->_NaznCDS->FieldByName(QStringLiteral("Val")).AsFloat(), 0.8) << "the book's value of today";
    f->_NaznCDS->Post();

    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The object's two parts and the new one make three. The condition on ArObj_ID keeps the parts
    // of lease objects out, as the page does.
    EXPECT_EQ(Sql("select count(*) from Parts where Key_ID = 121 and ArObj_ID is null"), "3");
    EXPECT_EQ(Sql("select SpPartsName_ID from Parts where ID = " + std::to_string(part)), "3");
    EXPECT_EQ(Sql("select SpNazn_ID || '/' || Val from PartsNazn where Parts_ID = " + std::to_string(part)), "3/0.80");
    EXPECT_EQ(Sql("select string_agg(SpPartsHar_ID::text, ',') from PartsDesc where Parts_ID = 140"), "2");
}

// The coefficients of a part belong to the record of the open parts form, and a form's rows to the record it shows
// them for: the rights of those rows are asked on that record.
TEST_F(PartsAndChecklistsTest, APartsCoefficientsBelongToTheRecordOfTheOpenPartsForm)
{
    MessageLog messages;
    auto* f = OpenPage<client::details::T_PartsFrm>(121, &TAppartCardFrm::PartsTab);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->_PartsKCDS, nullptr);
    ASSERT_EQ(client::services::GetMasterDataSet(f->_PartsKCDS), f->CDS_) << "the coefficients follow the part shown";
    // A data set that no form shows serves as a stranger. Even when it is passed first, the owner
    // found for the coefficients is the record of the open parts form, which is the card's own
    // CDS.
    client::TOrmelClientDataSet other;
    EXPECT_EQ(client::services::GetKoefOwnerDataSet(&other, f->_PartsKCDS), f->CDS);
    EXPECT_EQ(f->CDS, FCard->CDS);
    // FormCDSOf is a slot to be filled by other code, so it is checked to be set before it is
    // called. It maps a form's rows to the record they are shown for, and gives null for rows that
    // belong to no form.
    ASSERT_TRUE(client::services::OpenCards().FormCDSOf);
    EXPECT_EQ(client::services::OpenCards().FormCDSOf(f->CDS_), FCard->CDS);
    EXPECT_EQ(client::services::OpenCards().FormCDSOf(&other), nullptr) << "rows no form shows";
    // Pending changes are dropped before the card is destroyed. From the reset on, f is dangling
    // too, and only the register of open cards may be asked, which must have forgotten the parts
    // form.
    FCard->CancelUpdatesCDS();
    FCard.reset();
    EXPECT_EQ(client::services::OpenCards().PartsFormCDS(), nullptr) << "the form is gone";
}

TEST_F(PartsAndChecklistsTest, ACopiedObjectsPartsComeWithTheirPurposesCharacteristicsAndCoefficients)
{
    MessageLog messages;
    auto* f = OpenPage<client::details::T_PartsFrm>(121, &TAppartCardFrm::PartsTab, 4);
    ASSERT_NE(f, nullptr);
    // Mode 4 gives the card a record of its own at once, so its ID already differs from 121 before
    // the save and serves as the key in the checks and queries below.
    const int copy = FCard->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_NE(copy, 121);
    ASSERT_EQ(f->CDS_->RecordCount(), 2) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // Each step of the loop moves the dependent sets along, so the counts inside are per part.
    // They prove that the copied rows hang on the new part's ID and not on the source's.
    for (f->CDS_->First(); !f->CDS_->Eof(); f->CDS_->Next()) {
        const int part = f->CDS_->FieldByName(QStringLiteral("ID")).AsInteger();
        SCOPED_TRACE(part);
        // The source's parts are 140 and 141, so an ID above 141 can belong to neither of them.
        EXPECT_GT(part, 141) << "a new part";
        EXPECT_EQ(f->CDS_->FieldByName(QStringLiteral("Key_ID")).AsInteger(), copy);
        ASSERT_EQ(f->_NaznCDS->RecordCount(), 1);
        EXPECT_EQ(f->_NaznCDS->FieldByName(QStringLiteral("Parts_ID")).AsInteger(), part);
        ASSERT_EQ(f->_PartsKCDS->RecordCount(), 1);
        EXPECT_EQ(f->_PartsKCDS->FieldByName(QStringLiteral("Key_ID")).AsInteger(), part);
        // Just the part with name 1 has a characteristic in the source, so one copy is expected to
        // have one row and the other none. This agrees with the single PartsDesc row counted after
        // the save.
        EXPECT_EQ(f->_DescCDS->RecordCount(), f->CDS_->FieldByName(QStringLiteral("SpPartsName_ID")).AsInteger() == 1 ? 1 : 0);
    }
    ASSERT_TRUE(f->CDS_->Locate(QStringLiteral("SpPartsName_ID"), Variant(int32_t(1))));
    const int doc = f->_PartsKCDS->FieldByName(QStringLiteral("Docs_ID")).AsInteger();
    // The source's coefficient refers to document 23. The copy must refer to the card's new
    // document instead, whose Old_ID holds 23 and so shows where it was copied from.
    EXPECT_NE(doc, 23) << "the area's document is the copy of the source's";
    db::TDataSet* docs = FCard->DetailDataSet(QStringLiteral("Docs"));
    ASSERT_NE(docs, nullptr);
    ASSERT_TRUE(docs->Locate(QStringLiteral("ID"), Variant(int32_t(doc))));
    EXPECT_EQ(docs->FieldByName(QStringLiteral("Old_ID")).AsInteger(), 23);

    // a copy is another object: a number of its own
    FCard->CDS->FieldByName(QStringLiteral("KNum")).SetAsString(QStringLiteral("61:44:0050101:9901"));
    ASSERT_TRUE(FCard->Save()) << (messages.Texts + Errors + Warnings + TitledBoxes).join(QStringLiteral(" / ")).toStdString()
                               << RulesSaid();
    // Rows are counted through the join with Parts, so those of both copied parts are added up:
    // one purpose each gives 2. The key column is an argument because Koef keeps the part's ID in
    // Key_ID and the other tables keep it in Parts_ID.
    const auto count = [&](const char* ATable, const char* AKey) {
        return Sql(std::string("select count(*) from ") + ATable + " d join Parts p on p.ID = d." + AKey
            + " where p.Key_ID = " + std::to_string(copy));
    };
    EXPECT_EQ(count("PartsNazn", "Parts_ID"), "2");
    EXPECT_EQ(count("Koef", "Key_ID"), "2");
    EXPECT_EQ(count("PartsDesc", "Parts_ID"), "1");
    EXPECT_EQ(Sql("select count(*) from PartsNazn where Parts_ID in (140, 141)"), "2") << "the source keeps its rows";
}

TEST_F(PartsAndChecklistsTest, TheObjectsPurposesAndCharacteristicsAreEditedOnTheirPages)
{
    MessageLog messages;
    auto* nazn = OpenPage<client::details::T_NaznFrm>(121, &TAppartCardFrm::NaznTab);
    ASSERT_NE(nazn, nullptr);
    ASSERT_EQ(nazn->CDS_->RecordCount(), 1);
    EXPECT_EQ(nazn->CDS_->FieldByName(QStringLiteral("Nazn")).AsString(), QStringLiteral("Офис"));
    // a second purpose from the day the first would go on: refused while the first is open
    nazn->AddBtnClick();
    nazn->CDS_->FieldByName(QStringLiteral("SpNazn_ID")).SetAsInteger(2);
    nazn->CDS_->FieldByName(QStringLiteral("Val")).SetAsFloat(1.5);
    // The beginning, 1 January 2024, lies a year after the end, 1 January 2023, and the refusal
    // checked below is the one about this order of dates.
    nazn->CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2024, 1, 1));
    nazn->CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime::EncodeDate(2023, 1, 1));
    EXPECT_ANY_THROW(nazn->CDS_->Post());
    EXPECT_TRUE(Rules.contains(QStringLiteral("Дата начала действия не может быть позже даты окончания действия!")))
        << RulesSaid();
    // The refused row is still open for input. Cancelling it keeps it out of the save at the end,
    // where the object must still have just one purpose.
    nazn->CDS_->Cancel();

    FCard->PageControl->setCurrentWidget(FCard->BlagoTab);
    QApplication::processEvents();
    // The search is limited to this tab, since the form for parts has a list of characteristics of
    // its own and a search over the whole card could meet another form first.
    auto* blago = ui::ChildOf<client::details::T_BlagoFrm>(*FCard->BlagoTab);
    ASSERT_NE(blago, nullptr);
    EXPECT_EQ(blago->SpPartsTypeHarCDS->RecordCount(), 2) << "the object's types of characteristics";
    ASSERT_TRUE(blago->SpPartsTypeHarCDS->Locate(QStringLiteral("ID"), Variant(int32_t(21))));
    EXPECT_TRUE(Ticked(*blago->Har.List, 4));
    // a type of several choices keeps the first one ticked
    ASSERT_TRUE(blago->Har.List->Locate(QStringLiteral("ID"), Variant(int32_t(5))));
    blago->PartsHarGridNalPropertiesChange();
    EXPECT_TRUE(Ticked(*blago->Har.List, 4));
    EXPECT_TRUE(Ticked(*blago->Har.List, 5));
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // Characteristic 4 was ticked before, 5 is added here, and 6 is a row this test never touches.
    // For the object's own characteristics Parts_ID holds the object's ID, 121, where for a part
    // it holds the part's.
    EXPECT_EQ(
        Sql("select string_agg(SpPartsHar_ID::text, ',' order by SpPartsHar_ID) from PartsDesc where Parts_ID = 121"), "4,5,6");
    EXPECT_EQ(Sql("select count(*) from PartsNazn where Parts_ID = 121"), "1");
}

TEST_F(PartsAndChecklistsTest, AContractsEncumbranceNeedsItsHolderAndAnAreaNotBelowNought)
{
    MessageLog messages;
    // A one-row set in memory with just an ID stands for the contract, so no contract card is
    // needed. It and the rows are declared before the form, which is handed plain pointers to both
    // and is therefore destroyed first.
    db::TMemDataSet contract;
    contract.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    contract.CreateDataSet();
    contract.Append();
    contract.FieldByName(QStringLiteral("ID")).SetAsInteger(1);
    contract.Post();
    auto rows = std::make_unique<client::TOrmelClientDataSet>();
    ASSERT_TRUE(client::services::CloneClientDataSet(
        2, &client::services::Services().DataSets().ClientDataSet(QStringLiteral("ArServitudeCDS")), rows.get(), true, false));
    client::details::T_ServitudeFrm form;
    form.Init(&contract, rows.get(), false, 2, 1, nullptr);
    // The form has to be shown before the check of BottomPanel, because a Qt widget does not count
    // as visible until its window is.
    form.show();
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ServitudeReason")).AsString(), QStringLiteral("Инженерные сети"));
    EXPECT_TRUE(form.BottomPanel->isVisible()) << "a window of its own closes with its buttons";

    form.AddBtnClick();
    rows->FieldByName(QStringLiteral("SpServitudeReason_ID")).SetAsInteger(1);
    // The reason is given but the holder is not, and the post is refused. The row stays open, and
    // the steps below go on filling in the same one.
    EXPECT_ANY_THROW(rows->Post());
    EXPECT_TRUE(Rules.contains(QStringLiteral("Субъект обременения обязательно должен быть указан!"))) << RulesSaid();
    // a code typed into the subject's line is looked up as the line is left
    auto* line = qobject_cast<QLineEdit*>(form.SubjIDEdit->InnerWidget());
    ASSERT_NE(line, nullptr);
    // The log is emptied so that the comparison with a list of exactly one text proves that the
    // unknown code brings up this prompt and nothing else.
    messages.Texts.clear();
    TypeAndLeave(*line, QStringLiteral("999999"));
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("Subj_ID")).IsNull());
    EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Для отмены нажмите ESC!")});
    TypeAndLeave(*line, QStringLiteral("301"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 301);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SubjName")).AsString().left(8), QStringLiteral("Комитет "));
    rows->FieldByName(QStringLiteral("Subj_ID")).Clear();
    // The same two codes are now given straight to the validation handler, without the editor. Its
    // result says whether the code is accepted: false for 999999, true for 301.
    EXPECT_FALSE(form.SubjIDEditPropertiesValidate(QStringLiteral("999999"))) << "an unknown subject code";
    ASSERT_TRUE(form.SubjIDEditPropertiesValidate(QStringLiteral("301")));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SubjName")).AsString().left(8), QStringLiteral("Комитет "));
    rows->FieldByName(QStringLiteral("S")).SetAsFloat(-3);
    EXPECT_ANY_THROW(rows->Post());
    EXPECT_TRUE(Rules.contains(QStringLiteral("Площадь не может быть отрицительна!"))) << RulesSaid();
    rows->FieldByName(QStringLiteral("S")).SetAsFloat(40);
    rows->FieldByName(QStringLiteral("Descript")).SetAsString(QStringLiteral("Проход к соседнему участку"));
    form.SaveExitBtnClick();
    // There is no card here whose save would take the rows along, so the posted row is written to
    // the database by this call.
    ASSERT_TRUE(client::services::ApplyCDS(rows.get(), 1)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The demo's row 900001 is left out, so one row remains: subject 301, area 40 as a whole
    // number, and a dash for the Owners_ID that was never set.
    EXPECT_EQ(Sql("select Subj_ID || '/' || S::int || '/' || coalesce(Owners_ID::text, '-') from Servitude where Key_ID = 1 and "
                  "ID <> 900001"),
        "301/40/-");
}

namespace {

// The operator's editor set to the list's row (0: empty) as the user picks it, then left.
void PickOperator(client::details::T_krSpSubjFragmentFrm& AFragment, int ARow)
{
    // The choices are loaded first, because the row is picked by its position and the count is
    // checked against it. The ASSERTs end only this helper, not the test that calls it.
    AFragment.krSpSubjDBLEdit->ApplyListSource();
    auto* combo = qobject_cast<QComboBox*>(AFragment.krSpSubjDBLEdit->InnerWidget());
    ASSERT_NE(combo, nullptr);
    ASSERT_GT(combo->count(), ARow);
    combo->setCurrentIndex(ARow);
    // Qt sends activated only when a user makes the choice, not on setCurrentIndex, so the signal
    // is sent by hand to make the editor react as it would to a click.
    emit combo->activated(ARow);
    try {
        AFragment.krSpSubjDBLEdit->FinishEditing();
    } catch (const EAbort&) {
        // refused: the editor shows the field's value again
    }
}

// The card's operators window, shown modally by its button: AInWindow runs in it, then it is closed.
void InOperatorsWindow(
    client::details::T_krSpSubjFragmentFrm& AFragment, std::function<void(client::payments::T_krObjFrm&)> AInWindow)
{
    bool seen = false;
    // The click further down does not return until the modal window closes, so the work inside it
    // has to be scheduled beforehand. The timer fires in the window's own event loop, and
    // capturing by reference works because this function is still waiting there.
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<client::payments::T_krObjFrm*>(QApplication::activeModalWidget());
        if (!w)
            return;
        seen = true;
        AInWindow(*w);
        // A window that AInWindow has closed with its own button is left alone. Otherwise it is
        // rejected, which discards its changes and lets the waiting click return, also when an
        // ASSERT has cut AInWindow short.
        if (w->isVisible())
            w->reject();
    });
    AFragment.krObjBtn->click();
    EXPECT_TRUE(seen) << "the button shows the card's operators";
}

} // namespace

TEST_F(PartsAndChecklistsTest, AnObjectWithSeveralOperatorRowsKeepsThemUntilTheyAreChangedInTheOperatorsWindow)
{
    MessageLog messages;
    // the office 125 paid to its operator on two accounts, one after the other
    auto* f = OpenPage<client::details::T_krSpSubjFragmentFrm>(125, &TAppartCardFrm::krTab);
    ASSERT_NE(f, nullptr) << "the capital-repair page shows the operator";
    ASSERT_TRUE(f->Editable());
    ASSERT_NE(f->krObjCDS, nullptr);
    EXPECT_EQ(f->krObjCDS->RecordCount(), 2);
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("krSpSubj_ID")).AsInteger(), 1);

    // clearing the operator of two rows is refused and names the button
    const QString refusal = QStringLiteral("Для управления информацией об операторе нажмите на кнопку \"ОПЕРАТОР\"\r\n"
                                           "Операция не выполнена");
    Errors.clear();
    // Row 0 is the empty choice. With two rows behind the operator it is refused without a
    // question, and both the card's field and the rows stay as they were.
    PickOperator(*f, 0);
    EXPECT_EQ(Errors, QStringList {refusal});
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("krSpSubj_ID")).AsInteger(), 1);
    EXPECT_EQ(f->krObjCDS->RecordCount(), 2);
    // so is another operator while rows exist
    Errors.clear();
    EXPECT_FALSE(f->krSpSubjChanged(1));
    EXPECT_EQ(Errors, QStringList {refusal});

    // what the window changed goes when it is not kept
    InOperatorsWindow(*f, [](client::payments::T_krObjFrm& w) {
        // The deletion is seen inside the window, but the window is then rejected, so the fragment
        // has two rows again and the save that follows leaves both 11300 and 11301 in place.
        w.CDS->Last();
        w.DelClick();
        EXPECT_EQ(w.CDS->RecordCount(), 1);
    });
    EXPECT_EQ(f->krObjCDS->RecordCount(), 2);
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select string_agg(ID::text, ',' order by ID) from krObj where Obj_ID = 125"), "11300,11301");

    // kept with "Выполнить", the later row's removal is saved with the card
    InOperatorsWindow(*f, [](client::payments::T_krObjFrm& w) {
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(11301))));
        // This time the window is left with its OK button, so the removal passes to the fragment
        // at once and to the database only when the card is saved.
        w.DelClick();
        w.OkBtn->click();
    });
    EXPECT_EQ(f->krObjCDS->RecordCount(), 1);
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select string_agg(ID::text, ',' order by ID) from krObj where Obj_ID = 125"), "11300");
}

TEST_F(PartsAndChecklistsTest, TheFirstOperatorChosenAddsTheObjectsRowAndTheOnlyRowIsClearedAfterTheQuestion)
{
    MessageLog messages;
    // The test depends on object 124 starting without operator rows, since the first choice is
    // what creates the row.
    ASSERT_EQ(Sql("select count(*) from krObj where Obj_ID = 124"), "0");
    auto* f = OpenPage<client::details::T_krSpSubjFragmentFrm>(124, &TAppartCardFrm::krTab);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->Editable());
    // Row 0 is the empty one, so row 1 is the first real operator. With no rows yet the choice is
    // not refused: a row is added and the card's krSpSubj_ID follows it.
    PickOperator(*f, 1);
    ASSERT_EQ(f->krObjCDS->RecordCount(), 1);
    EXPECT_EQ(f->krObjCDS->FieldByName(QStringLiteral("krSpReestr_ID")).AsInteger(), 102) << "the register's own";
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("krSpSubj_ID")).AsInteger(), 1);
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select krSpReestr_ID || '|' || krSpSubj_ID from krObj where Obj_ID = 124"), "102|1");

    // reopened, the card shows its operator; a viewing card changes nothing
    auto* view = OpenPage<client::details::T_krSpSubjFragmentFrm>(124, &TAppartCardFrm::krTab, 1);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->Editable());
    EXPECT_TRUE(view->krSpSubjDBLEdit->ReadOnly());
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("krSpSubj_ID")).AsInteger(), 1);

    // the only row goes once the user agrees
    auto* edit = OpenPage<client::details::T_krSpSubjFragmentFrm>(124, &TAppartCardFrm::krTab);
    ASSERT_NE(edit, nullptr);
    messages.Texts.clear();
    // Emptying the operator is refused when two rows exist, but with a single row the user is
    // asked instead. The log holds the question, and the row and the card's field are both gone
    // afterwards.
    PickOperator(*edit, 0);
    EXPECT_TRUE(messages.Texts.contains(
        QStringLiteral("Вы действительно хотите очистить информацию об операторе взносов на капитальный ремонт?")))
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(edit->krObjCDS->RecordCount(), 0);
    EXPECT_TRUE(FCard->CDS->FieldByName(QStringLiteral("krSpSubj_ID")).IsNull());
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select count(*) from krObj where Obj_ID = 124"), "0");
}

// The function is tried on small sets in memory, so this test needs neither the fixture nor a
// database.
TEST(CapitalRepairOperator, TheLatestBeginningRowNamesTheOperator)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<int, int>> Rows; // (begin day since 2000-01-01 or -1 for none, operator)
        int Operator;
    };
    // Day 3000 beats day 100 although its row comes first, so order alone does not decide. With
    // equal days, 50 and 50, the second row wins and gives 8. An empty set gives 0.
    const Case cases[] = {
        {"no rows", {}, 0},
        {"one row", {{0, 7}}, 7},
        {"the later beginning", {{3000, 7}, {100, 8}}, 7},
        {"a row without a beginning counts as 1900", {{-1, 7}, {10, 8}}, 8},
        {"a tie goes to the later row", {{50, 7}, {50, 8}}, 8},
    };
    for (const Case& c : cases) {
        db::TMemDataSet rows;
        rows.AddField(QStringLiteral("BegDat"), TFieldType::ftDateTime);
        rows.AddField(QStringLiteral("krSpSubj_ID"), TFieldType::ftInteger);
        rows.CreateDataSet();
        for (auto [day, oper] : c.Rows) {
            rows.Append();
            // A day of -1 leaves BegDat null, which must lose to any real beginning: against day
            // 10, that is 11 January 2000, the operator is 8.
            if (day >= 0)
                rows.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::FromQDate(QDate(2000, 1, 1).addDays(day)));
            rows.FieldByName(QStringLiteral("krSpSubj_ID")).SetAsInteger(oper);
            rows.Post();
        }
        EXPECT_EQ(client::services::GetLastKrSpSubjID(&rows), c.Operator) << c.Name;
    }
}

TEST(DateFragment, ADateIsRefusedOnlyAgainstTheOtherDateWhenThatIsSet)
{
    // Dates are numbers of days, and 0 in Other means that the other date is not set. Begin tells
    // which of the two dates is being checked.
    struct Case {
        bool Begin;
        double Date, Other;
        const char* Refusal;
    };
    // Equal dates are accepted, and one day too far is refused: a beginning of 45001 against an
    // end of 45000, or an end of 44999 against a beginning of 45000. The same 44999 passes once
    // the other date is 0. An empty text means no refusal.
    const Case cases[] = {
        {true, 45000, 0, ""},
        {true, 45000, 45000, ""},
        {true, 45001, 45000, "Дата начала не может быть больше даты окончания"},
        {false, 44999, 45000, "Дата окончания не может быть меньше даты начала"},
        {false, 45001, 45000, ""},
        {false, 44999, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client::details::T_DBDateEditFragmentFrm::DateRefusal(c.Begin, c.Date, c.Other), QString::fromUtf8(c.Refusal))
            << c.Begin << ' ' << c.Date << ' ' << c.Other;
}
