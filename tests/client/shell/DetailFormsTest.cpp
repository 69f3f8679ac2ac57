// The detail forms of the premises card's pages over a real ormhost on the demo database. Coefficients: the
// period a new value is proposed, the periods of one kind kept apart (an enclosing row overlaps too) or the
// previous open value closed, the alias, the cost per square metre from the cadastral cost, a coefficient
// saved with the card. Addresses: the main one and the others, the postal index, the packet of the rows and
// the address text composed from the rows as they are, saved with the card.
#include "MainWindowFixture.h"
#include "client/details/addresses/AdrExForm.h"
#include "client/details/addresses/AdrForm.h"
#include "client/details/addresses/AdrTextForm.h"
#include "client/details/costs/KoefForm.h"
#include "client/details/documents/DocForm.h"
#include "client/forms/CardForm.h"
#include "client/foundation/DSUnit.h"
#include "client/leases/ArSpisForm.h"
#include "client/leases/_ApArForm.h"
#include "client/leases/_AuctionForm.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Docking.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include "client/services/core/MoneyWindows.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

using namespace ormel;
using namespace ormel::test;
using client::details::T_KFrm;
using client::details::TTimeSlicedForm;
using client::objects::TAppartCardFrm;

namespace {

// A calendar day as the number behind TDateTime. The tests below use 0 in its place for a date
// that is not set.
double Day(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d).Value();
}

} // namespace

// The proposed begin is the day after the latest begun row ends, the proposed end the day before
// the next future row begins, and 0 leaves a side open. With today 15 May 2025, a row ending 31
// March and another starting 1 July give 1 April to 30 June.
TEST(KoefPeriodRules, TheProposalFillsTheGapBeforeTheNextValue)
{
    using P = TTimeSlicedForm::TPeriod;
    struct Case {
        const char* Name;
        std::vector<P> Rows;
        double Beg, End;
    };
    const double today = Day(2025, 5, 15);
    // A begun row with no end leaves no gap, so nothing is proposed. A row without dates counts
    // the same way: it gives 0 and 0 even beside the 1 July row, which alone would give an end of
    // 30 June.
    const Case cases[] = {
        {"a begun row and a future open one", {{Day(2025, 1, 1), Day(2025, 3, 31)}, {Day(2025, 7, 1), 0}}, Day(2025, 4, 1),
            Day(2025, 6, 30)},
        {"only the begun row", {{Day(2025, 1, 1), Day(2025, 3, 31)}}, Day(2025, 4, 1), 0},
        {"a begun open row", {{Day(2025, 1, 1), 0}}, 0, 0},
        {"a row without dates", {{0, 0}, {Day(2025, 7, 1), 0}}, 0, 0},
        {"only a future row", {{Day(2025, 7, 1), 0}}, 0, Day(2025, 6, 30)},
        {"the latest begun row counts", {{Day(2024, 1, 1), Day(2024, 12, 31)}, {Day(2025, 1, 1), Day(2025, 2, 28)}},
            Day(2025, 3, 1), 0},
        {"no rows", {}, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at 0, the value the cases expect where there is nothing to propose.
        double b = 0, e = 0;
        TTimeSlicedForm::ProposePeriod(c.Rows, today, b, e);
        // Exact comparison of doubles is sound here because dates without a time are whole numbers
        // of days.
        EXPECT_EQ(b, c.Beg) << c.Name;
        EXPECT_EQ(e, c.End) << c.Name;
    }
}

// Base of the tests that open a premises card. It owns the main window, the one-object list and
// the card opened on that list; forms and datasets the tests obtain belong to the card and are
// gone once FCard is reset or another card is opened.
class KoefPeriodTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion leaves just the function it stands in, so a failed base SetUp still
        // returns here. Without this check the next lines would dereference an FDM that may not
        // have been made.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        // The current handler is kept for TearDown, since the replacement captures this fixture.
        // With it in place a rule's message lands in Rules, where a test can compare its text, and
        // does not go to the handler installed before.
        FShown = client::DSMessageProc;
        client::DSMessageProc = [this](client::TDSMessageKind, const QString& AText) { Rules << AText; };
    }
    void TearDown() override
    {
        // Tests switch this setting off and it belongs to the process, so it is put back to true
        // for the tests that follow.
        client::services::CheckSettings().AutoCorrectCrossPeriods = true;
        client::DSMessageProc = FShown;
        // Taken down in the reverse order of use: the card works on the list, and both were opened
        // under the main window.
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The premises card on the object in the mode, its coefficients page shown.
    T_KFrm* Open(int AID, int AMode) { return OpenPage<T_KFrm>(AID, AMode, nullptr); }
    // Opens a card in three steps: a list of register 2 is filtered to the one ID, the card is
    // initialised on that list in the given mode (1 views, 2 edits), and the page of the wanted
    // form is shown. The returned form is a child of the card, or null if the page holds no such
    // form.
    template <typename TForm> TForm* OpenPage(int AID, int AMode, QWidget*)
    {
        // The old card goes before the assignment below destroys the list it was opened on.
        FCard.reset();
        FList = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function returns a pointer. A failure is recorded and the run goes on.
        EXPECT_TRUE(client::services::ApplyReestrMenuFilter(item, FList.get(), text, options));
        FCard = std::make_unique<TAppartCardFrm>();
        EXPECT_TRUE(FCard->Init(FList.get(), nullptr, AMode, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        FCard->show();
        // T_KFrm selects the coefficients page; whatever other form is asked for selects the
        // addresses page. The auction tests therefore open the coefficients page first and switch
        // to their own tab afterwards.
        FCard->PageControl->setCurrentWidget(std::is_same_v<TForm, T_KFrm> ? FCard->KoefTab : FCard->AdrTab);
        // Pending events are run before the lookup, so that work queued by showing the page is
        // done when its form is searched for.
        QApplication::processEvents();
        return ui::ChildOf<TForm>(*FCard);
    }
    // A new row of the kind with its value and period, posted.
    void AddRow(T_KFrm& AForm, int AKind, double AVal, double ABeg, double AEnd)
    {
        // The button's handler appends the row, and the fields are then set directly on the form's
        // dataset, past the editors.
        AForm.AddBtnClick();
        db::TDataSet* rows = AForm.CDS_;
        rows->FieldByName(QStringLiteral("SpKoef_ID")).SetAsInteger(AKind);
        rows->FieldByName(QStringLiteral("Val")).SetAsFloat(AVal);
        // A zero date is skipped, not written as empty, so a date the form has proposed for the
        // new row would remain.
        if (ABeg != 0)
            rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(ABeg));
        if (AEnd != 0)
            rows->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(AEnd));
        // The period rules run on this post. When they refuse, EAbort leaves this helper and the
        // row stays in edit, so the caller has to cancel and remove it before going on.
        rows->Post();
    }
    QStringList Rules; // what the dataset rules said
    client::TDSMessageProc FShown;
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

TEST_F(KoefPeriodTest, TheCardsPageShowsTheObjectsCoefficientsAndRefusesAForeignAlias)
{
    MessageLog messages; // the change without a basis document: "Пропустить"
    // Mode 1 views the card, so the form shows the stored area of 64.2 and hides its add button.
    // The same form object is later switched to editing.
    T_KFrm* form = Open(125, 1);
    ASSERT_NE(form, nullptr) << "the page embeds the coefficients form";
    ASSERT_NE(form->CDS_, nullptr);
    ASSERT_EQ(form->CDS_->RecordCount(), 1);
    EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Koef")).AsString(), QStringLiteral("Площадь"));
    EXPECT_DOUBLE_EQ(form->CDS_->FieldByName(QStringLiteral("Val")).AsFloat(), 64.2);
    EXPECT_FALSE(form->AddBtn->isVisible()) << "a viewing card adds nothing";
    // A try block is used where EXPECT_THROW would do for the type alone, because the text is
    // compared as well. ADD_FAILURE is reached when Init() accepts the alias.
    try {
        form->Init(*FCard, QStringLiteral("koef"));
        ADD_FAILURE() << "another case of the alias is another alias";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Недопустимый псевдоним формы"));
    }
    // the card switched to editing takes its page's form along
    FCard->SwitchMode(2);
    // No new form is looked up after the switch: the pointer obtained in viewing mode must now
    // report mode 2, which shows that the card changed the embedded form in place.
    EXPECT_EQ(form->Mode(), 2);
    EXPECT_TRUE(form->AddBtn->isEnabled());
}

TEST_F(KoefPeriodTest, APeriodThatOverlapsIsRefusedOrClosesThePreviousOpenValue)
{
    MessageLog messages;
    T_KFrm* form = Open(125, 2);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->Mode(), 2);
    db::TDataSet* rows = form->CDS_;
    // the count of pieces: open from 1 January, then a new value from 1 March
    client::services::CheckSettings().AutoCorrectCrossPeriods = true;
    AddRow(*form, 9, 3, Day(2025, 1, 1), 0);
    // Read straight after the post, while the new row is still the current one; the next AddRow
    // moves the cursor away.
    const int first = rows->FieldByName(QStringLiteral("ID")).AsInteger();
    AddRow(*form, 9, 4, Day(2025, 3, 1), 0);
    ASSERT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(first))));
    // The new value starts on 1 March 2025, so the earlier open row is closed on the day before,
    // 28 February.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("EndDat")).AsDateTime().Value(), Day(2025, 2, 28));

    // with the setting off the same rows are refused and the new one stays in edit
    client::services::CheckSettings().AutoCorrectCrossPeriods = false;
    Rules.clear();
    // A begin of 10 March falls into the row that has been open since 1 March. With the correction
    // off, that row is left as it is and the post throws.
    EXPECT_THROW(AddRow(*form, 9, 5, Day(2025, 3, 10), 0), EAbort);
    EXPECT_EQ(Rules.value(0), QStringLiteral("Обнаружено пересечение периодов действия коэффициентов!"));
    // The refused row is in edit and not in insert, so it already stands among the rows. Cancel
    // alone drops the pending change; the Delete after it removes the row, which would otherwise
    // take part in the next comparison.
    EXPECT_EQ(rows->State(), db::dsEdit);
    rows->Cancel();
    rows->Delete();

    // a row that encloses the new one overlaps it, though neither of its ends lies within the new period
    AddRow(*form, 10, 2, Day(2024, 1, 1), Day(2024, 12, 31));
    Rules.clear();
    EXPECT_THROW(AddRow(*form, 10, 3, Day(2024, 3, 1), Day(2024, 3, 31)), EAbort);
    EXPECT_EQ(Rules.value(0), QStringLiteral("Обнаружено пересечение периодов действия коэффициентов!"));
    rows->Cancel();
    rows->Delete();
    // other kinds are not compared
    Rules.clear();
    // The same March period that kind 10 has just refused is accepted for kind 11, so periods are
    // compared within one kind.
    AddRow(*form, 11, 5, Day(2024, 3, 1), Day(2024, 3, 31));
    EXPECT_EQ(Rules, QStringList());
}

TEST_F(KoefPeriodTest, TheCostPerSquareMetreComesFromTheCadastralCostAndTheArea)
{
    MessageLog messages;
    T_KFrm* form = Open(125, 2);
    ASSERT_NE(form, nullptr);
    db::TDataSet* rows = form->CDS_;
    // Kind 1 is the area. It is changed from 64.2 to 50 so that the division below comes out
    // whole.
    ASSERT_TRUE(rows->Locate(QStringLiteral("SpKoef_ID"), Variant(int32_t(1))));
    rows->Edit();
    rows->FieldByName(QStringLiteral("Val")).SetAsFloat(50);
    rows->Post();
    AddRow(*form, 15, 1000000, Day(2024, 1, 1), 0); // the cadastral cost
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpKoef_ID")).SetAsInteger(17); // the cost per square metre, no value
    // Called by hand once the kind is in the row. It takes the value from two other rows of the
    // same card, neither of them saved yet: the cadastral cost of 1000000 over the area of 50
    // gives 20000.
    form->KoefChosen();
    EXPECT_DOUBLE_EQ(rows->FieldByName(QStringLiteral("Val")).AsFloat(), 20000);
    // The period comes with the value: the begin is that of the cadastral cost, and the end stays
    // empty because that row is open.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("BegDat")).AsDateTime().Value(), Day(2024, 1, 1));
    EXPECT_TRUE(rows->FieldByName(QStringLiteral("EndDat")).IsNull());
}

TEST_F(KoefPeriodTest, ACoefficientAddedOnTheCardIsSavedWithItAndARefusedOneLeavesTheDatabase)
{
    MessageLog messages;
    T_KFrm* form = Open(125, 2);
    ASSERT_NE(form, nullptr);
    TDateTime b, e;
    // Kind 1 already has a row with no end, so there is no free period to offer and the begin
    // comes back as 0.
    form->CalcDatesForNewValue(1, b, e);
    EXPECT_EQ(b.Value(), 0) << "the open total area leaves no period to propose";
    // an end before the begin is refused on post: nothing reaches the database
    form->AddBtnClick();
    EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("SpKoef_ID")).IsNull(), true) << "the object has its area already";
    form->CDS_->FieldByName(QStringLiteral("SpKoef_ID")).SetAsInteger(12);
    form->CDS_->FieldByName(QStringLiteral("Val")).SetAsFloat(3);
    form->CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2025, 5, 1)));
    form->CDS_->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(Day(2025, 4, 1)));
    // The begin of 1 May lies after the end of 1 April. The rule is checked on post in the client,
    // long before the card is saved.
    EXPECT_THROW(form->CDS_->Post(), EAbort);
    EXPECT_EQ(Rules.value(0), QStringLiteral("Дата начала действия коэффициента не может быть позже даты окончания действия!"));
    form->CDS_->Cancel();
    // The database is asked directly: it still holds the one stored area, as neither the refused
    // post nor the cancel wrote to it.
    EXPECT_EQ(Sql("select count(*) from Koef where Key_ID = 125"), "1");

    AddRow(*form, 12, 3, Day(2025, 1, 1), 0); // three rooms
    // Emptied so that the text printed on a failed save holds the messages of that save and no
    // earlier ones.
    messages.Texts.clear();
    // Posting a row changes the form's dataset; it is the card's Save() that writes the row to the
    // database.
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select Val::int || '|' || to_char(BegDat, 'DD.MM.YYYY') from Koef where Key_ID = 125 and SpKoef_ID = 12"),
        "3|01.01.2025");

    // A new card on the same object reads its rows afresh, so the two rows counted here, the area
    // and the rooms, come from the database.
    T_KFrm* again = Open(125, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CDS_->RecordCount(), 2);
    EXPECT_TRUE(again->CDS_->Locate(QStringLiteral("SpKoef_ID"), Variant(int32_t(12))));
}

// An empty index is accepted, so the field may be left blank; anything else must be six digits.
// "34401a" has the right length and fails for its letter, "3440100" for its seventh digit.
TEST(AdrFormRules, TheIndexIsSixDigitsAndThePacketIsWellFormed)
{
    for (const auto& [text, valid] : std::vector<std::pair<const char*, bool>> {
             {"", true}, {"344010", true}, {"12345", false}, {"34401a", false}, {"3440100", false}})
        EXPECT_EQ(client::details::PostIndexValid(QString::fromUtf8(text)), valid) << text;

    // A dataset in memory is enough here, as the packet is built from the fields alone. Dom is
    // declared but not given a value, so it is Null in the one row.
    db::TMemDataSet rows;
    rows.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    rows.AddField(QStringLiteral("AdrOther"), TFieldType::ftString, 200);
    rows.AddField(QStringLiteral("Dom"), TFieldType::ftString, 20);
    rows.Open();
    rows.Append();
    rows.FieldByName(QStringLiteral("ID")).SetAsInteger(7);
    // Quotes, an ampersand and angle brackets have a meaning in XML. They must be escaped in the
    // packet and come back unchanged from the reader.
    rows.FieldByName(QStringLiteral("AdrOther")).SetAsString(QStringLiteral("у \"реки\" & <моста>"));
    rows.Post();
    const QByteArray packet = client::details::AddressPacket(rows);
    QXmlStreamReader reader(packet);
    // The dash marks "attribute not met". Reading the value alone could not tell a missing
    // attribute from an empty one, hence the hasAttribute() test below.
    QString other, dom = QStringLiteral("-");
    // atEnd() also turns true on a parse error, so a malformed packet ends the loop and does not
    // hang it; hasError() afterwards tells the two endings apart.
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("ROW")) {
            other = reader.attributes().value(QStringLiteral("AdrOther")).toString();
            if (reader.attributes().hasAttribute(QStringLiteral("Dom")))
                dom = QStringLiteral("given");
        }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(other, QStringLiteral("у \"реки\" & <моста>"));
    EXPECT_EQ(dom, QStringLiteral("-")) << "a Null field is left out";
}

// The rows give way to copies of another record's addresses: without a record only a warning, with rows
// the question first ("Отмена" keeps them); the copied main address becomes the card's.
TEST_F(KoefPeriodTest, AddressesAreReplacedByCopiesOfTheChosenBuildingsAfterTheQuestion)
{
    MessageLog messages;
    // Starts the object from one known address, house 5, whatever earlier tests have left. The
    // select at the end gives the batch a value to return.
    Sql("delete from Adr where Key_ID = 127;"
        "insert into Adr (ID, Key_ID, SpAdrType_ID, SpGorod_ID, SpStreet_ID, Dom) values (9127, 127, 0, 1, 2, '5'); select 1");
    auto* form = OpenPage<client::details::T_AdrFrm>(127, 2, nullptr);
    ASSERT_NE(form, nullptr);
    db::TDataSet* rows = form->CDS_;
    ASSERT_EQ(rows->RecordCount(), 1);

    // A building of 0 means none was given: the call warns and leaves the rows alone.
    form->ReplaceWithBuildAdr(0, true);
    EXPECT_EQ(Warnings.value(0), QStringLiteral("Импорт адресов здания невозможен, так как здание не указано!"));
    // Answers are given to the questions to come; for this question 2 stands for "Отмена".
    Answers = {2};
    form->ReplaceWithBuildAdr(131, true);
    EXPECT_EQ(Questions.value(0),
        QStringLiteral("Текущие адреса помещения будут заменены на адреса здания. \rВыполнить замену адресов?"));
    ASSERT_EQ(rows->RecordCount(), 1) << "\"Отмена\" keeps the rows";
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Dom")).AsString(), QStringLiteral("5"));

    // Called with false in place of true, and with no new answer set, the replacement goes
    // through: house 5 gives way to the building's house 3.
    form->ReplaceWithBuildAdr(131, false);
    ASSERT_EQ(rows->RecordCount(), 1);
    // The copy belongs to the premises, not to the building it was taken from. Keeping the
    // source's Key_ID or ID would make the save touch the building's own address.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 127);
    EXPECT_NE(rows->FieldByName(QStringLiteral("ID")).AsInteger(), 51) << "a copy with its own key";
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Dom")).AsString(), QStringLiteral("3"));
    ASSERT_NE(form->OsnAdr, nullptr);
    // OsnAdr describes the main address. It has to move to the copy, since the row it was taken
    // from no longer exists.
    EXPECT_EQ(form->OsnAdr->ID, rows->FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // string_agg joins the addresses of the object, so one "0|3" shows both that the copy was
    // written and that the old row was deleted.
    EXPECT_EQ(Sql("select string_agg(SpAdrType_ID || '|' || Dom, ';') from Adr where Key_ID = 127"), "0|3");
    EXPECT_EQ(Sql("select count(*) from Adr where Key_ID = 131"), "1") << "the building keeps its own";
}

TEST_F(KoefPeriodTest, AddressesTheMainOneAndTheTextComposedFromTheRowsAsTheyAre)
{
    MessageLog messages;
    // The object begins with no addresses at all, as the type given to a new row depends on
    // whether a main one exists.
    Sql("delete from Adr where Key_ID = 127; select 1");
    auto* form = OpenPage<client::details::T_AdrFrm>(127, 2, nullptr);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->Mode(), 2);
    db::TDataSet* rows = form->CDS_;
    EXPECT_TRUE(rows->IsEmpty());
    // the first address is the main one, the next an additional one
    form->AddBtnClick();
    // Type 0 is the main address and type 1 an additional one. The form sets it when the row is
    // added; the test has not touched the field yet.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpAdrType_ID")).AsInteger(), 0);
    rows->FieldByName(QStringLiteral("SpGorod_ID")).SetAsInteger(1);
    rows->FieldByName(QStringLiteral("SpStreet_ID")).SetAsInteger(2);
    rows->FieldByName(QStringLiteral("Dom")).SetAsString(QStringLiteral("17"));
    rows->Post();
    // Kept for later comparisons: adding the next row moves the cursor off the main address.
    const int mainID = rows->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_NE(form->OsnAdr, nullptr);
    EXPECT_EQ(form->OsnAdr->ID, mainID);
    form->AddBtnClick();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpAdrType_ID")).AsInteger(), 1);
    // a second main address is refused
    rows->FieldByName(QStringLiteral("SpAdrType_ID")).SetAsInteger(0);
    rows->FieldByName(QStringLiteral("Dom")).SetAsString(QStringLiteral("19"));
    Rules.clear();
    // The second row was proposed as additional and is turned into a main one by hand, which the
    // rule refuses on post.
    EXPECT_THROW(rows->Post(), EAbort);
    EXPECT_EQ(Rules.value(0), QStringLiteral("Можно указывать только один ОСНОВНОЙ адрес!"));
    // A refused row must not become the main address: OsnAdr still describes the first one.
    EXPECT_EQ(form->OsnAdr->ID, mainID);
    rows->Cancel();

    // "Выполнить" composes the card's text from the rows not yet saved
    form->SaveExitBtnClick();
    const QString text = FCard->CDS->FieldByName(QStringLiteral("AdrStr")).AsString();
    EXPECT_TRUE(text.contains(QStringLiteral("д. 17"))) << text.toStdString();
    // No row is stored at this point, so the "д. 17" in the card's text can have come from the
    // rows in memory alone.
    EXPECT_EQ(Sql("select count(*) from Adr where Key_ID = 127"), "0");
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select SpAdrType_ID || '|' || Dom from Adr where Key_ID = 127"), "0|17");

    auto* again = OpenPage<client::details::T_AdrFrm>(127, 1, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CDS_->RecordCount(), 1);
    // The key given to the row when it was added is the key it is stored under, so a reference
    // taken before the save stays valid.
    EXPECT_EQ(again->OsnAdr->ID, mainID);
}

namespace {

// A street chosen in the address form's street list: the row takes it, then the editor's check runs as it
// does once the user leaves the list.
void PickStreet(client::details::T_AdrFrm& AForm, int AStreet)
{
    // Written to the row first: the district is compared with the street that stands in the row,
    // not with the value passed to the check.
    AForm.CDS_->FieldByName(QStringLiteral("SpStreet_ID")).SetAsInteger(AStreet);
    Variant value {int32_t(AStreet)};
    QString error;
    bool valid = true;
    // The handler is called directly below, and calling an empty one would throw. The assertion
    // ends this helper alone; the calling test carries on.
    ASSERT_TRUE(AForm.StreetDBLEdit->OnValidate);
    AForm.StreetDBLEdit->OnValidate(AForm.StreetDBLEdit, value, error, valid);
    // Several rounds, because an event handled in one round can post another for the next.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(); // the district is matched once the street is in the row
}

} // namespace

// A street chosen in the address list has its district matched: a row without one takes the street's,
// another one is replaced only when the user agrees.
TEST_F(KoefPeriodTest, AChosenStreetBringsItsDistrictOrAsksBeforeReplacingOne)
{
    MessageLog messages;
    Sql("delete from Adr where Key_ID = 127; select 1");
    auto* form = OpenPage<client::details::T_AdrFrm>(127, 2, nullptr);
    ASSERT_NE(form, nullptr);
    db::TDataSet* rows = form->CDS_;
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpGorod_ID")).SetAsInteger(1);
    // Emptied here so that the later count of exactly one question covers the picks made in this
    // test.
    Questions.clear();
    PickStreet(*form, 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpRai_ID")).AsInteger(), 1) << "the street's district, unasked";
    EXPECT_TRUE(Questions.isEmpty());
    // District 3 does not belong to street 2, which forces the question. The earlier pick needed
    // none, as the row had no district to lose.
    rows->FieldByName(QStringLiteral("SpRai_ID")).SetAsInteger(3);
    Answers = {2};
    PickStreet(*form, 2);
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("Указанный район \"Заводской\" не соответствует выбранной улице!")))
        << Questions[0].toStdString();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpRai_ID")).AsInteger(), 3) << "\"Нет\" keeps it";
    // The row still holds district 3 after the refusal, so picking street 1 asks again. This time
    // the answer is yes and the district becomes 1.
    Answers = {1};
    PickStreet(*form, 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpRai_ID")).AsInteger(), 1) << "\"Да\" takes the street's";
    rows->Cancel();
}

// The address form with the area and the settlement, where the department keeps addresses so.
class AdrExFormTest : public KoefPeriodTest {
protected:
    void SetUp() override
    {
        KoefPeriodTest::SetUp();
        // The base fixture may have returned early after a fatal failure; its state is then not
        // ready for the steps below.
        if (HasFatalFailure())
            return;
        // The flag has to be set before the forms are registered again, because the registration
        // settles which address form a card's page gets.
        client::services::SystemConsts().Flags[QStringLiteral("WITHADREX")] = true;
        client::ClearDockForms();
        client::RegisterDockForms();
    }
    // The flag, the stored setting and the registered forms outlive the fixture, so each is put
    // back for the tests that follow. The cache is cleared after the update, or the old caption
    // would still be served, and the forms are registered again once the flag is off.
    void TearDown() override
    {
        client::services::SystemConsts().Flags[QStringLiteral("WITHADREX")] = false;
        Sql("update Const set Val = '' where WorkName = 'AdrDopField1Show'; select 1");
        client::services::ClearConstCache();
        client::ClearDockForms();
        client::RegisterDockForms();
        KoefPeriodTest::TearDown();
    }
    // Opens the card through the plain form's type, which leads to the addresses page, and ignores
    // what that returns. Gives null when the page holds a form of another class; the result lives
    // as long as the card.
    client::details::T_AdrExFrm* OpenEx(int AID, int AMode)
    {
        OpenPage<client::details::T_AdrFrm>(AID, AMode, nullptr);
        // the detail forms declare no meta-object of their own: found by their C++ class
        for (QWidget* w : FCard->findChildren<QWidget*>())
            if (auto* page = dynamic_cast<client::details::T_AdrExFrm*>(w))
                return page;
        return nullptr;
    }
    // The five levels from the area down to the street in one string, with nothing between the
    // bars for an empty level: "2|2||2|9401" is an address without a district.
    std::string Levels(db::TDataSet* ARows)
    {
        QStringList r;
        for (const char* f : {"SpArea_ID", "SpGorod_ID", "SpRai_ID", "SpNP_ID", "SpStreet_ID"})
            r << ARows->FieldByName(QString::fromLatin1(f)).AsString();
        return r.join(QLatin1Char('|')).toStdString();
    }
};

TEST_F(AdrExFormTest, ALowerLevelFillsTheLevelsAboveAndAHigherOneClearsWhatIsNotItsOwn)
{
    MessageLog messages;
    Sql("delete from Adr where Key_ID = 127; select 1");
    auto* form = OpenEx(127, 2);
    ASSERT_NE(form, nullptr) << "the premises card's address page is the form with the area and the settlement";
    db::TDataSet* rows = form->CDS_;
    form->AddBtnClick();
    ASSERT_EQ(rows->State(), db::dsInsert);
    // the demo: area 2 lies in area 1; town 1 in area 1 with district 1; town 2 in area 2 with the settlement 2
    // and its street 9401
    auto set = [&](std::initializer_list<std::pair<const char*, int>> AValues) {
        // Fields are written in the order listed and 0 clears one. This alone sets the starting
        // state; the step called afterwards is what is being tested.
        for (const auto& [field, value] : AValues)
            if (value == 0)
                rows->FieldByName(QString::fromLatin1(field)).Clear();
            else
                rows->FieldByName(QString::fromLatin1(field)).SetAsInteger(value);
    };
    set({{"SpArea_ID", 0}, {"SpGorod_ID", 0}, {"SpRai_ID", 0}, {"SpNP_ID", 0}, {"SpStreet_ID", 9401}});
    // The street is the one level given. Settlement 2, town 2 and area 2 are filled in upwards
    // from it, and the district stays empty.
    form->StreetStep();
    EXPECT_EQ(Levels(rows), "2|2||2|9401") << "a settlement's street brings the settlement, its town and the town's area";
    EXPECT_EQ(rows->FieldByName(QStringLiteral("StreetPrefix")).AsString(), QStringLiteral("ул."));

    set({{"SpArea_ID", 0}, {"SpGorod_ID", 0}, {"SpNP_ID", 0}, {"SpStreet_ID", 0}, {"SpRai_ID", 1}});
    form->RaiStep();
    EXPECT_EQ(Levels(rows), "1|1|1||") << "a district without a town brings its town and area";

    // a town keeps the area it lies in or the area that one lies in; another area gives way to the town's
    set({{"SpArea_ID", 1}, {"SpRai_ID", 0}, {"SpGorod_ID", 2}});
    // Town 2 lies in area 2, and area 2 lies in area 1, so the wider area 1 is accepted and left
    // as chosen.
    form->TownStep();
    EXPECT_EQ(Levels(rows), "1|2|||");
    set({{"SpArea_ID", 2}, {"SpGorod_ID", 1}, {"SpRai_ID", 0}, {"SpNP_ID", 2}, {"SpStreet_ID", 9401}});
    // Town 1 does not lie in area 2, so the area becomes 1. Settlement 2 and street 9401 belong to
    // town 2 and would contradict the new town, so they are cleared.
    form->TownStep();
    EXPECT_EQ(Levels(rows), "1|1|||") << "the other town's settlement and street go";

    // an emptied town takes the district, settlement and street along; an emptied area the town too
    set({{"SpArea_ID", 2}, {"SpGorod_ID", 2}, {"SpNP_ID", 2}, {"SpStreet_ID", 9401}});
    set({{"SpGorod_ID", 0}});
    // Clearing goes downwards: the levels below the town are emptied, while area 2 above it stays.
    form->TownStep();
    EXPECT_EQ(Levels(rows), "2||||");
    set({{"SpGorod_ID", 1}, {"SpRai_ID", 1}, {"SpStreet_ID", 1}, {"SpArea_ID", 0}});
    // The area is the top level, so nothing may remain once it is emptied.
    form->AreaStep();
    EXPECT_EQ(Levels(rows), "||||");

    // a main address needs its street or landmark here, a house is not enough
    set({{"SpGorod_ID", 2}});
    rows->FieldByName(QStringLiteral("Dom")).SetAsString(QStringLiteral("4"));
    Rules.clear();
    // The row has a town and a house but no street. The post throws and, as the query below shows,
    // nothing has reached the database.
    EXPECT_THROW(rows->Post(), EAbort);
    EXPECT_EQ(Rules.value(0), QStringLiteral("УЛИЦА или АДРЕСНЫЙ ОРИЕНТИР обязательно должны быть указаны!"));
    EXPECT_EQ(Sql("select count(*) from Adr where Key_ID = 127"), "0");
    set({{"SpStreet_ID", 9402}});
    // Area and settlement are empty before this step. It fills both in from street 9402, which is
    // why the saved row reads 2|2|2|9402|4 though the test set just the town, the street and the
    // house.
    form->StreetStep();
    rows->Post();
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select SpArea_ID || '|' || SpGorod_ID || '|' || SpNP_ID || '|' || SpStreet_ID || '|' || Dom from Adr where "
                  "Key_ID = 127"),
        "2|2|2|9402|4");
    auto* again = OpenEx(127, 1);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->CDS_->RecordCount(), 1);
    EXPECT_EQ(Levels(again->CDS_), "2|2||2|9402");
}

// In the form with the area and the settlement the street's district is matched after the street's step.
TEST_F(AdrExFormTest, AChosenStreetBringsItsTownAndDistrict)
{
    MessageLog messages;
    Sql("delete from Adr where Key_ID = 127; select 1");
    auto* form = OpenEx(127, 2);
    ASSERT_NE(form, nullptr);
    db::TDataSet* rows = form->CDS_;
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpGorod_ID")).SetAsInteger(1);
    // Brings the town's area, 1, into the row before the street is picked; the expected string
    // below includes it.
    form->TownStep();
    PickStreet(*form, 6);
    EXPECT_EQ(Levels(rows), "1|1|1||6") << "the town's area, the street's district by its code";
    // A question about replacing a district would contain this word. The row had no district, so
    // the street's one is taken without asking.
    EXPECT_FALSE(messages.Texts.join(QLatin1Char('|')).contains(QStringLiteral("район"))) << "nothing to replace";
    rows->Cancel();
}

TEST_F(AdrExFormTest, TheExtraFieldsShowForTheRegistersTheirSettingNames)
{
    MessageLog messages;
    struct Case {
        const char* Setting;
        int Reestr;
        bool Shown;
    };
    // The setting reads as a caption, a bar and a list of register numbers. A space after the
    // comma does no harm, so 5 is found in "12, 5". Numbers are compared whole: registers 1 and 2
    // do not match 12. Without a list the field shows nowhere.
    for (const Case& c : {Case {"Участок|12, 5", 12, true}, Case {"Участок|12, 5", 5, true}, Case {"Участок|12, 5", 2, false},
             Case {"Участок|12, 5", 1, false}, Case {"Участок", 12, false}}) {
        Sql(std::string("update Const set Val = '") + c.Setting + "' where WorkName = 'AdrDopField1Show'; select 1");
        // The constants are cached. Without clearing them the layout would still follow the
        // setting of the case before.
        client::services::ClearConstCache();
        const client::details::TAdrTextLayout layout = client::details::AdrTextLayoutOf(c.Reestr);
        EXPECT_EQ(layout.DopField1, c.Shown) << c.Setting << " " << c.Reestr;
        if (c.Shown) {
            EXPECT_EQ(layout.DopField1Caption, QStringLiteral("Участок"));
        }
    }
    // on the card: the premises register listed shows the field under its caption
    auto* form = OpenEx(127, 1);
    ASSERT_NE(form, nullptr);
    // The card is opened once just to learn its register's number, which then goes into the
    // setting. The page takes its layout when it opens, so it is opened again after the change.
    const int reestr = form->OrmelProperties().Reestr();
    Sql("update Const set Val = '№ участка|" + std::to_string(reestr) + "' where WorkName = 'AdrDopField1Show'; select 1");
    client::services::ClearConstCache();
    form = OpenEx(127, 1);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->DopField1DBEdit->isHidden());
    EXPECT_EQ(form->DopField1Label->text(), QStringLiteral("№ участка"));
    EXPECT_TRUE(form->DopField2DBEdit->isHidden());
    Sql("update Const set Val = '' where WorkName = 'AdrDopField1Show'; select 1");
    client::services::ClearConstCache();
    form = OpenEx(127, 1);
    ASSERT_NE(form, nullptr);
    // With neither extra field shown the whole panel is hidden, so no empty strip remains on the
    // page.
    EXPECT_TRUE(form->DopFieldsPanel->isHidden());
}

// The premises card's contracts: the lease contracts holding the object; a pledged object gets no new
// contract of register 131 and is asked about in register 113.
TEST_F(KoefPeriodTest, ThePremisesContractsListItsLeasesAndAPledgedObjectStopsANewOneInRegister131)
{
    // Two contracts on premises 121, one of register 127 and one of register 131, beside the one
    // the demo database already has. They are written before the card is opened so that its list
    // finds them.
    Sql("insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpArType_ID, DogNum, DogDat, BegDat) "
        "values (990601, 990601, 990601, 0, 2, 127, 1, '127/2024-601', '2024-01-10', '2024-01-10'),"
        "(990602, 990602, 990602, 0, 2, 131, 1, '131/2024-602', '2024-02-01', '2024-02-01');"
        "insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, FromTo) values "
        "(990601, 990601, 990601, 121, 'Y', '2024-01-10', false), (990602, 990602, 990602, 121, 'Y', '2024-02-01', false);"
        "select 1");
    client::ClearDockForms();
    client::RegisterDockForms();
    MessageLog messages;
    Open(121, 1);
    ASSERT_NE(FCard, nullptr);
    // The panel is made by hand and filled through the same call that embeds a form by its alias.
    // The card is its parent, so it is destroyed with the card.
    auto* panel = new ui::TOrmelDockPanel(FCard.get());
    panel->SetName(QStringLiteral("Arenda_DockPanel"));
    client::EmbedDockForm(*FCard, *panel, QStringLiteral("Arenda"));
    // The embedded form is reached through its base type; the cast gives null if the alias led to
    // another form.
    auto* list = dynamic_cast<client::leases::T_ApArFrm*>(panel->EmbeddedForm());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->CDS, nullptr);
    ASSERT_TRUE(list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1)))) << "130/2022-001 leases premises 121";
    // the current contract in short below the list, and the status says whose contracts these are
    QApplication::processEvents();
    ASSERT_NE(list->ContractPanel, nullptr);
    EXPECT_EQ(list->ContractPanel->DogNumDBEdit->EditValue().AsString(), QStringLiteral("130/2022-001"));
    EXPECT_TRUE(list->ContractPanel->DogNumDBEdit->ReadOnly());
    EXPECT_TRUE(list->ContractPanel->ArDogTypeDBEdit->isVisibleTo(list->ContractPanel));
    EXPECT_TRUE(list->StatusFilterPanel->text().contains(QStringLiteral("Код объекта договора = 121")))
        << list->StatusFilterPanel->text().toStdString();
    // The answer depends on the current contract. On the demo contract the pledge only raises a
    // question, and the message log's answer lets the opening go on.
    EXPECT_TRUE(list->MayOpen(4)) << "register 113 asks, and the user goes on";
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_EQ(messages.Texts.front(), QStringLiteral("Объект передан в залог!\r\rПродолжить?"));
    messages.Texts.clear();
    ASSERT_TRUE(list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(990602))));
    // On the register 131 contract the same call refuses outright: one plain message without
    // "Продолжить?" and false as the result.
    EXPECT_FALSE(list->MayOpen(4));
    EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Объект передан в залог!")}) << "register 131 only says so";
    // "Печать": the list as it shows, and the print forms of the current contract
    QString page;
    // Takes the finished HTML in place of a print window, so the page can be searched for the
    // contract numbers.
    list->Print.PrintList = [&](const QString& AHtml) { page = AHtml; };
    list->Print.ListItem->trigger();
    for (const char* number : {"130/2022-001", "131/2024-602"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(number))) << number;
    EXPECT_TRUE(page.contains(QStringLiteral("<th>"))) << "with the grid's column captions";
    auto& windows = client::services::MoneyWindows();
    // The hook belongs to the process and the replacement below captures local variables, so the
    // old one is put back as soon as the menu item has run.
    const auto kept = windows.ReportsWindow;
    db::TDataSet* printed = nullptr;
    windows.ReportsWindow = [&](const client::services::TReportsWindowArgs& AArgs) {
        printed = AArgs.ObjCDS;
        return true;
    };
    list->Print.FormsItem->trigger();
    windows.ReportsWindow = kept;
    // Pointers are compared: the reports receive the list's own dataset, standing on the current
    // contract, and not a copy.
    EXPECT_EQ(printed, list->CDS) << "the reports of the current contract";
    // The card is closed before its rows are deleted behind it. The object rows go first because
    // they refer to the contracts.
    FCard.reset();
    Sql("delete from ArObj where ID in (990601, 990602); delete from Arenda where ID in (990601, 990602); select 1");
}

// The premises card's auctions page: the object's own auction is
// edited and saved with the card, a new one is the object's; the auction of the contract letting it is
// only shown, and even a change made to it behind the editors never reaches the database.
TEST_F(KoefPeriodTest, ThePremisesAuctionsPageEditsItsOwnAuctionAndOnlyShowsItsContractsOne)
{
    client::ClearDockForms();
    client::RegisterDockForms();
    MessageLog messages;
    // Reopens premises 125 and shows the auctions page. The previous card is destroyed by this, so
    // the panel, the form and the datasets obtained from it must be fetched again after each call.
    const auto openAuctions = [&](int AMode) {
        Open(125, AMode);
        EXPECT_NE(FCard, nullptr);
        // A lambda that returns a value cannot use ASSERT. The cast gives this return the same
        // type as the last one, without which the return type could not be deduced.
        if (!FCard)
            return static_cast<ui::TOrmelDockPanel*>(nullptr);
        FCard->PageControl->setCurrentWidget(FCard->AuctionTab);
        QApplication::processEvents();
        return FCard->findChild<ui::TOrmelDockPanel*>(QStringLiteral("Auction_DockPanel"));
    };
    auto* panel = openAuctions(2);
    ASSERT_NE(panel, nullptr) << "the premises card has the auctions page";
    auto* form = dynamic_cast<client::leases::T_AuctionFrm*>(panel->EmbeddedForm());
    ASSERT_NE(form, nullptr);
    db::TDataSet* rows = form->CDS_;
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->RecordCount(), 2);
    // Reads the current record at the moment of the call, so the same lambda serves after each
    // move of the cursor.
    const auto id = [&] { return rows->FieldByName(QStringLiteral("ID")).AsInteger(); };
    const auto linked = [&] { return rows->FieldByName(QStringLiteral("Linked")).AsInteger(); };
    rows->First();
    EXPECT_EQ(id(), 13100) << "its own first";
    EXPECT_EQ(linked(), 0);
    EXPECT_FALSE(form->StartSumDBEdit->ReadOnly());
    EXPECT_TRUE(form->DelBtn->isEnabled());
    EXPECT_TRUE(form->AddBidderBtn->isEnabled());
    rows->Next();
    EXPECT_EQ(id(), 1) << "then the auction of 130/2023-014, which lets it";
    EXPECT_EQ(linked(), 1);
    EXPECT_TRUE(form->StartSumDBEdit->ReadOnly());
    EXPECT_TRUE(form->AuctionNumDBEdit->ReadOnly());
    EXPECT_FALSE(form->DelBtn->isEnabled());
    EXPECT_FALSE(form->AddBidderBtn->isEnabled());
    // The disabled button is not the sole guard: the method behind it also refuses when called
    // directly.
    EXPECT_FALSE(form->AddBidder());
    ASSERT_NE(form->BidderCDS, nullptr);
    EXPECT_EQ(form->BidderCDS->RecordCount(), 2) << "its bidders are shown";
    // The row is changed through the dataset, where the editors' read-only state does not apply.
    // The save further down has to leave it out.
    rows->Edit();
    rows->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("не отсюда"));
    rows->Post();
    rows->First();
    rows->Edit();
    rows->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Повторный аукцион"));
    rows->Post();
    ASSERT_TRUE(form->AddRow());
    // The key is taken while the new row is current; the checks and the clean-up in the database
    // need it later.
    const int added = id();
    rows->FieldByName(QStringLiteral("SpAuctionPravo_ID")).SetAsInteger(1);
    rows->FieldByName(QStringLiteral("Dat")).SetAsDateTime(TDateTime(Day(2026, 6, 1)));
    rows->Post();
    messages.Texts.clear();
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select Prim from Auction where ID = 13100"), "Повторный аукцион");
    EXPECT_EQ(Sql("select Prim from Auction where ID = 1"), "Право аренды помещения") << "the contract's auction is kept";
    // The test did not set the owner: the new auction was tied to premises 125 by the form.
    EXPECT_EQ(Sql("select Key_ID from Auction where ID = " + std::to_string(added)), "125");

    panel = openAuctions(1);
    ASSERT_NE(panel, nullptr);
    form = dynamic_cast<client::leases::T_AuctionFrm*>(panel->EmbeddedForm());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(13100))));
    EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Prim")).AsString(), QStringLiteral("Повторный аукцион"));
    // Three rows: the object's own auction, the one just added and the one of the contract.
    EXPECT_EQ(form->CDS_->RecordCount(), 3);
    EXPECT_TRUE(form->StartSumDBEdit->ReadOnly()) << "viewing";
    EXPECT_FALSE(form->AddBtn->isEnabled());
    FCard.reset();
    // Puts back the demo data that the tests below count on: the old note, and no added auction.
    Sql("update Auction set Prim = 'Право аренды помещения на новый срок' where ID = 13100; delete from Auction where ID = "
        + std::to_string(added) + "; select 1");
}

// The auctions page of premises 125 through the main window: the documents tab works on the current
// auction's own documents (one added there is saved with the card as the auction's, its base-document link
// follows its number), the rows' rules reach the form, the link wants its address; the auction of the
// contract letting the premises is grey and its choosers, document buttons and documents stay shut.
TEST_F(KoefPeriodTest, TheAuctionsDocumentsTabSavesTheAuctionsOwnDocumentAndAContractsAuctionOnlyShowsIt)
{
    client::ClearDockForms();
    client::RegisterDockForms();
    MessageLog messages;
    Open(125, 2);
    ASSERT_NE(FCard, nullptr);
    FCard->PageControl->setCurrentWidget(FCard->AuctionTab);
    QApplication::processEvents();
    auto* panel = FCard->findChild<ui::TOrmelDockPanel*>(QStringLiteral("Auction_DockPanel"));
    ASSERT_NE(panel, nullptr);
    auto* form = dynamic_cast<client::leases::T_AuctionFrm*>(panel->EmbeddedForm());
    ASSERT_NE(form, nullptr);
    db::TDataSet* auctions = form->CDS_;
    ASSERT_TRUE(auctions->Locate(QStringLiteral("ID"), Variant(int32_t(13100))));
    // The object count is shown without being entered.
    EXPECT_EQ(form->ObjCountEdit->text(), QStringLiteral("1")) << "a premises card is one object";
    EXPECT_TRUE(form->OrganizerBtn->isEnabled());
    EXPECT_TRUE(form->PravoSprBtn->isEnabled());
    EXPECT_TRUE(form->DocOsnBtn->isEnabled());

    // an auction without its purpose is refused by the rows' rules
    ASSERT_TRUE(form->AddRow());
    Rules.clear();
    // The purpose is still empty in the new row, so the post fails. Cancel then drops the row, and
    // the stored auction is located again before the documents are tried.
    EXPECT_ANY_THROW(auctions->Post());
    EXPECT_TRUE(Rules.join(QLatin1Char('|')).contains(QStringLiteral("Цель аукциона обязательно должна быть указана!")))
        << Rules.join(QLatin1Char('|')).toStdString();
    auctions->Cancel();
    ASSERT_TRUE(auctions->Locate(QStringLiteral("ID"), Variant(int32_t(13100))));

    form->PageControl->setCurrentWidget(form->DocTab);
    QApplication::processEvents();
    auto* docs = ui::ChildOf<client::details::T_DocFrm>(*form->DocTab);
    ASSERT_NE(docs, nullptr) << "the documents sub-form is made with the tab";
    ASSERT_TRUE(docs->AddBtn->isEnabled());
    // The dataset holds the documents of the current auction, so which rows it shows depends on
    // where the auctions' cursor stands.
    db::TDataSet* own = form->_DocsCDS;
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->IsEmpty()) << "the auction has no documents yet";
    docs->AddBtn->click();
    ASSERT_EQ(own->State(), db::dsInsert);
    own->FieldByName(QStringLiteral("SpDocNapr_ID")).SetAsInteger(3);
    own->FieldByName(QStringLiteral("NDoc")).SetAsString(QStringLiteral("А-13100/1"));
    own->FieldByName(QStringLiteral("DDoc")).SetAsDateTime(TDateTime(Day(2026, 3, 2)));
    own->Post();
    const int doc = own->FieldByName(QStringLiteral("ID")).AsInteger();
    // Key_ID was filled in by the form with the auction's key, 13100; that is what stores the
    // document as the auction's and not the premises'.
    EXPECT_EQ(own->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 13100);
    db::TDataSet* links = form->_DocsLinkCDS;
    ASSERT_NE(links, nullptr);
    // The link row keeps its own copy of the document's number. It is added by hand here so that
    // the next edit has a copy to bring up to date.
    links->Append();
    links->FieldByName(QStringLiteral("ID")).SetAsInteger(13550);
    links->FieldByName(QStringLiteral("Auction_ID")).SetAsInteger(13100);
    links->FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(doc);
    links->FieldByName(QStringLiteral("NDoc")).SetAsString(QStringLiteral("А-13100/1"));
    links->Post();
    // Changing the number from /1 to /2 must reach two more places: the copy in the link row and
    // the text shown for the base document.
    own->Edit();
    own->FieldByName(QStringLiteral("NDoc")).SetAsString(QStringLiteral("А-13100/2"));
    own->Post();
    EXPECT_EQ(links->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("А-13100/2")) << "the link follows";
    EXPECT_TRUE(form->DocOsnEdit->text().contains(QStringLiteral("А-13100/2"))) << form->DocOsnEdit->text().toStdString();

    // the link of the lot: an empty one is asked for, a given one opened
    QStringList opened;
    // Records the address and reports success, so no browser is started during the test.
    form->OpenUrl = [&](const QString& AUrl) {
        opened << AUrl;
        return true;
    };
    form->PageControl->setCurrentWidget(form->GeneralTab);
    messages.Texts.clear();
    // With no address in the row the call returns false after its message and OpenUrl is not
    // reached, which is why opened later holds a single entry.
    EXPECT_FALSE(form->URLBtnClick());
    EXPECT_TRUE(
        messages.Texts.join(QLatin1Char('|')).contains(QStringLiteral("Необходимо указать ссылку на портал torgi.gov.ru!")))
        << messages.Texts.join(QLatin1Char('|')).toStdString();
    auctions->Edit();
    // The blanks around the address are deliberate: it has to be trimmed before it is opened.
    auctions->FieldByName(QStringLiteral("URL")).SetAsString(QStringLiteral(" https://torgi.gov.ru/lot/13100 "));
    auctions->Post();
    EXPECT_TRUE(form->URLBtnClick());
    EXPECT_EQ(opened, QStringList {QStringLiteral("https://torgi.gov.ru/lot/13100")});

    messages.Texts.clear();
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // One save stores the document and its link together, each under the key it was given in
    // memory.
    EXPECT_EQ(
        Sql("select NDoc || ':' || SpDocNapr_ID from Docs where Key_ID = 13100 and ID = " + std::to_string(doc)), "А-13100/2:3");
    EXPECT_EQ(Sql("select Docs_ID from AuctionDocsLink where Auction_ID = 13100"), std::to_string(doc));

    // the contract's auction
    Open(125, 2);
    FCard->PageControl->setCurrentWidget(FCard->AuctionTab);
    QApplication::processEvents();
    panel = FCard->findChild<ui::TOrmelDockPanel*>(QStringLiteral("Auction_DockPanel"));
    ASSERT_NE(panel, nullptr);
    form = dynamic_cast<client::leases::T_AuctionFrm*>(panel->EmbeddedForm());
    ASSERT_NE(form, nullptr);
    auctions = form->CDS_;
    // Tells whether the grid draws the row of the given auction in grey. The view's row is mapped
    // to a source row and on to a record, since the grid may show another order than the dataset;
    // the ID is then read from that record without moving the cursor.
    const auto grey = [&](int AID) {
        QAbstractItemModel* m = form->Grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, 0);
            const db::TRecordId record = form->Grid->Model().RecordId(form->Grid->DataController().SourceRow(i));
            if (auctions->RecordValue(record, auctions->FieldByName(QStringLiteral("ID"))).AsInteger() != AID)
                continue;
            QStyleOptionViewItem o;
            // The colour starts as black, so grey can only have been set by the drawing handler.
            o.palette.setColor(QPalette::Text, QColor(Qt::black));
            form->GridCustomDrawCell(i, o);
            return o.palette.color(QPalette::Text) == QColor(Qt::gray);
        }
        // Without a row for the auction the answer would be a plain false, which one of the two
        // callers expects. The recorded failure keeps that from passing unnoticed.
        ADD_FAILURE() << "no row " << AID;
        return false;
    };
    EXPECT_FALSE(grey(13100));
    EXPECT_TRUE(grey(1)) << "the contract's auction";
    ASSERT_TRUE(auctions->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    form->PageControl->setCurrentWidget(form->DocTab);
    QApplication::processEvents();
    // Looked up anew: the documents form found earlier was destroyed together with the first card.
    docs = ui::ChildOf<client::details::T_DocFrm>(*form->DocTab);
    ASSERT_NE(docs, nullptr);
    EXPECT_FALSE(docs->AddBtn->isEnabled()) << "its documents are only shown";
    for (QPushButton* b : {form->OrganizerBtn, form->StartSumCompBtn, form->StartSumDocBtn, form->StartSumDocDelBtn,
             form->DocOsnBtn, form->DocOsnDelBtn, form->PravoSprBtn, form->SellerSprBtn, form->ComSprBtn, form->BidderBtn,
             form->EnvoyBtn, form->EnvoyDocDelBtn, form->PlatDocTypeSprBtn, form->DiscReasonSprBtn})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(form->StartSumCompIDDBEdit->ReadOnly());
    EXPECT_TRUE(form->BidderIDDBEdit->ReadOnly());
    EXPECT_TRUE(form->IsWinnerDBCheckBox->ReadOnly());
    EXPECT_TRUE(form->ComDBLEdit->ReadOnly());
    // and back on the own auction its saved document is there
    ASSERT_TRUE(auctions->Locate(QStringLiteral("ID"), Variant(int32_t(13100))));
    // The documents form follows the current auction once the events have run; the button and the
    // rows are checked after that.
    QApplication::processEvents();
    EXPECT_TRUE(docs->AddBtn->isEnabled());
    ASSERT_TRUE(form->_DocsCDS->Locate(QStringLiteral("ID"), Variant(int32_t(doc))));
    FCard.reset();
    // The link is deleted before the document it refers to, and the auction gets its empty address
    // back.
    Sql("delete from AuctionDocsLink where Auction_ID = 13100; delete from Docs where Key_ID = 13100;"
        " update Auction set URL = null where ID = 13100; select 1");
}

// A bidder of premises 125's own auction through its editors: not admitted until its advance is paid, a
// payment after the advance deadline refused, the win then taken and lost again with the withdrawal.
TEST_F(KoefPeriodTest, ABiddersPaymentAdmitsItAndItsFlagsFollowOneAnotherInTheEditors)
{
    client::ClearDockForms();
    client::RegisterDockForms();
    MessageLog messages;
    Open(125, 2);
    ASSERT_NE(FCard, nullptr);
    FCard->PageControl->setCurrentWidget(FCard->AuctionTab);
    QApplication::processEvents();
    auto* panel = FCard->findChild<ui::TOrmelDockPanel*>(QStringLiteral("Auction_DockPanel"));
    ASSERT_NE(panel, nullptr);
    auto* form = dynamic_cast<client::leases::T_AuctionFrm*>(panel->EmbeddedForm());
    ASSERT_NE(form, nullptr);
    db::TDataSet* auctions = form->CDS_;
    ASSERT_TRUE(auctions->Locate(QStringLiteral("ID"), Variant(int32_t(13100))));
    // The deadline for the advance becomes 10 March 2026. The payment dates typed below lie one
    // day after it and five days before it.
    auctions->Edit();
    auctions->FieldByName(QStringLiteral("AdvanceDat")).SetAsDateTime(TDateTime(Day(2026, 3, 10)));
    auctions->Post();
    form->PageControl->setCurrentWidget(form->BidderTab);
    QApplication::processEvents();
    ASSERT_TRUE(form->AddBidder());
    db::TDataSet* bidder = form->BidderCDS;
    // Three letters in the order winner, not admitted, withdrawn. "NYN" is a bidder who is simply
    // not admitted, "NYY" one who has withdrawn.
    const auto flags = [&] {
        std::string out; // a flag never set reads as not set
        for (const char* f : {"IsWinner", "IsDeny", "IsRecallRequest"})
            out += bidder->FieldByName(QString::fromLatin1(f)).AsString() == QLatin1String("Y") ? 'Y' : 'N';
        return out;
    };
    EXPECT_EQ(bidder->FieldByName(QStringLiteral("IsDeny")).AsString(), QStringLiteral("Y")) << "a new bidder is not admitted";
    for (ui::TOrmelDataEditor* e : {form->PlatDatDBEdit, form->FinalSumDBEdit, form->IsWinnerDBCheckBox, form->RequestNumDBEdit})
        EXPECT_FALSE(e->ReadOnly()) << e->objectName().toStdString();
    EXPECT_TRUE(form->DiscReasonSprBtn->isEnabled());
    QStringList asked;
    // Takes the place of the question dialog: it notes the text and agrees. The list staying empty
    // shows that marking a paid bidder as the winner needs no confirmation.
    form->AskBidderFlag = [&](const QString& AText, const QStringList&) {
        asked << AText;
        return true;
    };
    // Types a value as a user would and returns the refusal's text, or an empty string when the
    // value was accepted.
    const auto type = [&](ui::TOrmelDataEditor* AEditor, const QString& AText) {
        auto* line = qobject_cast<QLineEdit*>(AEditor->InnerWidget());
        EXPECT_NE(line, nullptr);
        line->setText(AText);
        // setText() does not emit textEdited, which Qt reserves for input by the user. The signal
        // is sent by hand so that the editor takes the text for typing.
        emit line->textEdited(AText);
        try {
            AEditor->FinishEditing();
        } catch (const EOrmelError& e) {
            return e.Message();
        }
        return QString();
    };
    // click() toggles the box and sends its signals as a mouse click does; FinishEditing() then
    // hands the new state over to the row.
    const auto tick = [&](ui::TOrmelDataEditor* AEditor) {
        qobject_cast<QCheckBox*>(AEditor->InnerWidget())->click();
        AEditor->FinishEditing();
    };
    // 11 March is past the deadline of 10 March, so the editor refuses the date and the flags stay
    // as they were.
    EXPECT_EQ(
        type(form->PlatDatDBEdit, QStringLiteral("11.03.2026")), QStringLiteral("Дата оплаты позже срока внесения задатка!"));
    EXPECT_EQ(flags(), "NYN") << "still out";
    EXPECT_EQ(type(form->PlatDatDBEdit, QStringLiteral("05.03.2026")), QString());
    EXPECT_EQ(flags(), "NNN") << "paid in time: admitted";
    tick(form->IsWinnerDBCheckBox);
    EXPECT_EQ(flags(), "YNN");
    EXPECT_TRUE(asked.isEmpty()) << asked.join(QLatin1Char('|')).toStdString();
    // One tick changes three flags: the withdrawal is set, the win is taken away and the bidder is
    // no longer admitted.
    tick(form->IsRecallRequestDBCheckBox);
    EXPECT_EQ(flags(), "NYY") << "withdrawn: neither winner nor admitted";
    // The way back is not symmetric. Just the withdrawal is cleared; admission has to be given
    // again through its own box and the win is not restored.
    tick(form->IsRecallRequestDBCheckBox);
    EXPECT_EQ(flags(), "NYN") << "taking the withdrawal back leaves it out";
    tick(form->IsDenyDBCheckBox);
    EXPECT_EQ(flags(), "NNN") << "admitted again, paid and without a reason";
    // Closed without a save, so neither the bidder nor the changed deadline reaches the database.
    FCard.reset();
}

// The auctions page of a premises card in editing, its form found.
client::leases::T_AuctionFrm* AuctionsPage(TAppartCardFrm* ACard)
{
    // A missing card, panel or form comes back as null, so a caller needs a single check of the
    // result.
    if (!ACard)
        return nullptr;
    // The tab is shown and the events are run before the panel is looked up, so the form is not
    // searched for while work for the page is still pending.
    ACard->PageControl->setCurrentWidget(ACard->AuctionTab);
    QApplication::processEvents();
    auto* panel = ACard->findChild<ui::TOrmelDockPanel*>(QStringLiteral("Auction_DockPanel"));
    return panel ? dynamic_cast<client::leases::T_AuctionFrm*>(panel->EmbeddedForm()) : nullptr;
}

// A purpose picked in the auction's purpose list as the user picks it.
void PickPurpose(client::leases::T_AuctionFrm& AForm, int APurpose)
{
    auto* combo = static_cast<ui::TLookupCombo*>(AForm.PravoDBLEdit->InnerWidget());
    // The list is loaded first, since findData() finds nothing in an empty one.
    combo->LoadList();
    const int index = combo->findData(QVariant(APurpose));
    // Leaves this helper alone when the purpose is not in the list; the test that called it
    // continues and fails on its own checks.
    ASSERT_GE(index, 0) << APurpose;
    combo->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated, the signal Qt sends when the user chooses an
    // entry, so it is emitted here.
    emit combo->activated(index);
}

// Ivanova's group may handle the premises' auctions of a sale only: premises 125's auction of a lease right
// is only shown to her and a new auction may not take that purpose, whether picked or chosen from the book,
// while the sale of the store room 126 is hers to change.
TEST_F(KoefPeriodTest, AnAuctionOfAPurposeTheUserHasNoRightToIsOnlyShownAndThatPurposeIsRefused)
{
    client::ClearDockForms();
    client::RegisterDockForms();
    // The user is changed before the card is opened, because the form works out the rights for the
    // user then logged in.
    LogInAs(3, QStringLiteral("ivanova"));
    // LogInAs may fail on an assertion of its own, which ends just that function; going on would
    // test the rights of the wrong user.
    ASSERT_FALSE(HasFatalFailure());
    MessageLog messages;
    Open(125, 2);
    ASSERT_EQ(FCard->Mode(), 2) << "she may edit the premises";
    client::leases::T_AuctionFrm* form = AuctionsPage(FCard.get());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->AdmWithSP) << "her auction rights are given per purpose";
    db::TDataSet* auctions = form->CDS_;
    ASSERT_TRUE(auctions->Locate(QStringLiteral("ID"), Variant(int32_t(13100))));
    // The purpose list has a class of its own. The cast gives the entries one common type, which a
    // braced list in a range loop needs.
    for (ui::TOrmelDataEditor* e :
        {form->StartSumDBEdit, form->AuctionNumDBEdit, static_cast<ui::TOrmelDataEditor*>(form->PravoDBLEdit), form->URLDBEdit})
        EXPECT_TRUE(e->ReadOnly()) << e->objectName().toStdString();
    for (QPushButton* b : {form->DelBtn, form->PravoSprBtn, form->SellerSprBtn, form->ComSprBtn, form->OrganizerBtn})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(form->AddBtn->isEnabled()) << "she may hold an auction of her own";

    // a new auction: a lease right refused with the rights message, whether picked or chosen from the book
    ASSERT_TRUE(form->AddRow());
    EXPECT_FALSE(form->PravoDBLEdit->ReadOnly()) << "a new auction's purpose is to be chosen";
    Warnings.clear();
    // Purpose 1 is a lease right and purpose 2 a sale. Picking the entry is not yet the refusal:
    // that comes when the editor is left, here through the change of tab.
    PickPurpose(*form, 1);
    form->PageControl->setCurrentWidget(form->BidderTab);
    QApplication::processEvents();
    EXPECT_EQ(form->PageControl->currentWidget(), form->GeneralTab) << "a refused value keeps the tab";
    // The refused purpose is not kept in the row, so it cannot slip through with a later post.
    EXPECT_TRUE(auctions->FieldByName(QStringLiteral("SpAuctionPravo_ID")).IsNull());
    ASSERT_EQ(Warnings.size(), 1) << Warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("У Вас нет прав на выполненение операции."))) << Warnings[0].toStdString();
    Warnings.clear();
    // The same check without the list: it must refuse and warn just once more. The warnings were
    // emptied above so that the count is this call's own.
    EXPECT_FALSE(form->PurposeAllowed(1, true));
    EXPECT_EQ(Warnings.size(), 1) << "the book's choice is asked the same way";
    EXPECT_TRUE(form->PurposeAllowed(2, false));

    // The row is still the one being inserted. An allowed purpose and a date are enough for it to
    // be posted when the tab changes.
    PickPurpose(*form, 2);
    auctions->FieldByName(QStringLiteral("Dat")).SetAsDateTime(TDateTime(Day(2026, 7, 1)));
    form->PageControl->setCurrentWidget(form->BidderTab);
    QApplication::processEvents();
    EXPECT_EQ(form->PageControl->currentWidget(), form->BidderTab);
    EXPECT_EQ(auctions->State(), db::dsBrowse) << "posted on leaving the tab";
    const int added = auctions->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_EQ(auctions->FieldByName(QStringLiteral("SpAuctionPravo_ID")).AsInteger(), 2);
    EXPECT_FALSE(form->StartSumDBEdit->ReadOnly()) << "a sale is hers";
    messages.Texts.clear();
    ASSERT_TRUE(FCard->Save()) << (messages.Texts + Errors + Warnings).join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select Key_ID || ':' || SpAuctionPravo_ID from Auction where ID = " + std::to_string(added)), "125:2");
    Sql("delete from Auction where ID = " + std::to_string(added) + "; select 1");

    // the store room's sale
    Open(126, 2);
    form = AuctionsPage(FCard.get());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(13880))));
    EXPECT_FALSE(form->StartSumDBEdit->ReadOnly());
    EXPECT_TRUE(form->PravoSprBtn->isEnabled());
    EXPECT_TRUE(form->DelBtn->isEnabled());
    // "Удалить аукцион" asks first: "Нет" keeps the auction, "Да" takes it away
    messages.Texts.clear();
    // Overrides the answer of the message log. For this question 1 is "Нет"; once the override is
    // removed, the log's own answer confirms the deletion.
    messages.Button = [](const QString&) { return 1; };
    form->DelBtn->click();
    EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Вы действительно хотите УДАЛИТЬ аукцион?")});
    EXPECT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(13880)))) << "\"Нет\" keeps it";
    messages.Button = nullptr;
    form->DelBtn->click();
    EXPECT_EQ(messages.Texts.size(), 2);
    EXPECT_FALSE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(13880))));
    // CancelUpdates() belongs to TClientDataSet, hence the cast. It takes back the deletion, which
    // so far exists in memory only, and the card is then closed without a save.
    if (auto* rows = dynamic_cast<db::TClientDataSet*>(form->CDS_))
        rows->CancelUpdates(); // the sale stays for the tests after this one
    FCard.reset();
}

// Leaving a tab posts what was typed on it, the bidders before their auction; a refused post keeps the tab.
TEST_F(KoefPeriodTest, ATabChangePostsThePendingEditsAndARefusedPostKeepsTheTab)
{
    client::ClearDockForms();
    client::RegisterDockForms();
    MessageLog messages;
    Open(125, 2);
    client::leases::T_AuctionFrm* form = AuctionsPage(FCard.get());
    ASSERT_NE(form, nullptr);
    db::TDataSet* auctions = form->CDS_;
    // an auction without its purpose: the rows' rule refuses it and the tab stays
    ASSERT_TRUE(form->AddRow());
    Rules.clear();
    // Leaving the tab posts the new row. The post is refused, so the form returns to the tab where
    // the mistake can be mended.
    form->PageControl->setCurrentWidget(form->DocTab);
    QApplication::processEvents();
    EXPECT_EQ(form->PageControl->currentWidget(), form->GeneralTab);
    // The refusal keeps the row in insert with what was entered, so the test has to cancel it
    // before it can move to another auction.
    EXPECT_EQ(auctions->State(), db::dsInsert);
    EXPECT_TRUE(Rules.join(QLatin1Char('|')).contains(QStringLiteral("Цель аукциона обязательно должна быть указана!")))
        << Rules.join(QLatin1Char('|')).toStdString();
    auctions->Cancel();

    // a changed auction goes with the tab change
    ASSERT_TRUE(auctions->Locate(QStringLiteral("ID"), Variant(int32_t(13100))));
    auctions->Edit();
    auctions->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Повторный аукцион"));
    form->PageControl->setCurrentWidget(form->BidderTab);
    QApplication::processEvents();
    EXPECT_EQ(form->PageControl->currentWidget(), form->BidderTab);
    // The dataset is back in browse although the test did not call Post(): the change of tab did
    // it.
    EXPECT_EQ(auctions->State(), db::dsBrowse);

    // a bidder dated after its auction is refused: back on its tab; a bidder in order goes
    ASSERT_TRUE(form->AddBidder());
    db::TDataSet* bidder = form->BidderCDS;
    bidder->FieldByName(QStringLiteral("Bidder_ID")).SetAsInteger(300);
    bidder->FieldByName(QStringLiteral("BidderName")).SetAsString(QStringLiteral("Участник"));
    // The request of 1 April 2026 is later than the auction's day, while 10 February, set further
    // down, is not.
    bidder->FieldByName(QStringLiteral("RequestDat")).SetAsDateTime(TDateTime(Day(2026, 4, 1)));
    Rules.clear();
    form->PageControl->setCurrentWidget(form->GeneralTab);
    QApplication::processEvents();
    EXPECT_EQ(form->PageControl->currentWidget(), form->BidderTab);
    EXPECT_EQ(bidder->State(), db::dsInsert);
    EXPECT_TRUE(Rules.join(QLatin1Char('|')).contains(QStringLiteral("позже даты проведения аукциона")))
        << Rules.join(QLatin1Char('|')).toStdString();
    // Corrected in the same pending row: after the refusal the bidder is still in insert and need
    // not be entered again.
    bidder->FieldByName(QStringLiteral("RequestDat")).SetAsDateTime(TDateTime(Day(2026, 2, 10)));
    form->PageControl->setCurrentWidget(form->GeneralTab);
    QApplication::processEvents();
    EXPECT_EQ(form->PageControl->currentWidget(), form->GeneralTab);
    EXPECT_EQ(bidder->State(), db::dsBrowse);
    // No save was made, so the note and the bidder posted above are dropped with the card.
    FCard.reset();
}

// The garage's auction (premises 124) in its editors and grids: what was only stored is shown and edited
// (the auctioneer, the steps, the consideration date, the inspection, the organiser's document, the note),
// the excess over the start price read-only, the procedure of an inspection writable only where one is
// possible; the bidders coloured by their outcome; the grids show the way of sale and the payment type
// by their names.
TEST_F(KoefPeriodTest, AnAuctionShowsItsWholeRowAndItsBiddersAreColouredByTheirOutcome)
{
    client::ClearDockForms();
    client::RegisterDockForms();
    MessageLog messages;
    Open(124, 2);
    client::leases::T_AuctionFrm* form = AuctionsPage(FCard.get());
    ASSERT_NE(form, nullptr);
    db::TDataSet* auctions = form->CDS_;
    ASSERT_TRUE(auctions->Locate(QStringLiteral("ID"), Variant(int32_t(15080))));
    // Reads what the editor displays and not what the field holds. An editor without a line edit
    // inside gives an empty text, so the comparison fails and nothing crashes.
    const auto text = [](ui::TOrmelDataEditor* AEditor) {
        auto* line = qobject_cast<QLineEdit*>(AEditor->InnerWidget());
        return line ? line->text() : QString();
    };
    EXPECT_EQ(text(form->AuctioneerDBEdit), QStringLiteral("Кравцова Л. А."));
    EXPECT_EQ(text(form->AmountStepsDBEdit), QStringLiteral("3"));
    EXPECT_TRUE(text(form->ExcessPercentDBEdit).startsWith(QStringLiteral("15")))
        << text(form->ExcessPercentDBEdit).toStdString();
    for (ui::TOrmelDataEditor* e : {form->AuctioneerDBEdit, form->AmountStepsDBEdit, form->RequestConsiderDatDBEdit,
             form->PrimDBEdit, form->PossibilityInspectionDBCheckBox, form->InspectionProcedureDBEdit})
        EXPECT_FALSE(e->ReadOnly()) << e->objectName().toStdString();
    // The excess and the two fields of the organiser's document stay read-only although the card
    // is in editing and the auction is the object's own.
    for (ui::TOrmelDataEditor* e : {form->ExcessPercentDBEdit, form->OrganizerNDocDBEdit, form->OrganizerDDocDBEdit})
        EXPECT_TRUE(e->ReadOnly()) << e->objectName().toStdString();
    EXPECT_TRUE(form->OrganizerDocBtn->isEnabled());
    EXPECT_FALSE(form->OrganizerDocDelBtn->isEnabled()) << "no organiser's document yet";

    // no inspection, no procedure to write; possible again, it is
    const auto tick = [&](ui::TOrmelDataEditor* AEditor) {
        qobject_cast<QCheckBox*>(AEditor->InnerWidget())->click();
        AEditor->FinishEditing();
    };
    // The first tick turns the stored Y into N, which shuts the procedure's editor; the second
    // tick opens it again.
    tick(form->PossibilityInspectionDBCheckBox);
    EXPECT_EQ(auctions->FieldByName(QStringLiteral("PossibilityInspection")).AsString(), QStringLiteral("N"));
    EXPECT_TRUE(form->InspectionProcedureDBEdit->ReadOnly());
    tick(form->PossibilityInspectionDBCheckBox);
    EXPECT_FALSE(form->InspectionProcedureDBEdit->ReadOnly());

    // the grids by their captions
    const auto cell = [](QAbstractItemView* AView, int ARow, const QString& ACaption) {
        QAbstractItemModel* m = AView->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == ACaption)
                return m->index(ARow, c).data().toString();
        return QStringLiteral("<no column %1>").arg(ACaption);
    };
    // the number leads the auction grid as the user sees it, the date after it
    const auto shown = [](QTreeView* AView, int AVisual) {
        return AView->model()->headerData(AView->header()->logicalIndex(AVisual), Qt::Horizontal).toString();
    };
    EXPECT_EQ(shown(form->Grid, 0), QStringLiteral("Номер"));
    EXPECT_EQ(shown(form->Grid, 1), QStringLiteral("Дата"));
    int row = -1;
    // The row is searched for by its number, as the position of an auction in the grid is not
    // fixed; -1 remains if it is not found.
    for (int r = 0; r < form->Grid->model()->rowCount(); ++r)
        if (cell(form->Grid, r, QStringLiteral("Номер")) == QStringLiteral("А-2025/09"))
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(cell(form->Grid, row, QStringLiteral("Способ продажи")), QStringLiteral("Аукцион"));
    EXPECT_EQ(cell(form->Grid, row, QStringLiteral("Аукционист")), QStringLiteral("Кравцова Л. А."));

    form->PageControl->setCurrentWidget(form->BidderTab);
    QApplication::processEvents();
    ui::TOrmelGridDBTableView* bidders = form->BidderGrid->ActiveView();
    ASSERT_EQ(form->BidderCDS->RecordCount(), 3);
    // Colours are kept by the bidder's number, so the order of the rows does not matter. Each cell
    // starts out black and is then passed to the drawing handler.
    std::map<QString, QColor> colours;
    for (int r = 0; r < bidders->model()->rowCount(); ++r) {
        QStyleOptionViewItem o;
        o.palette.setColor(QPalette::Text, QColor(Qt::black));
        form->BidderGridCustomDrawCell(bidders->model()->index(r, 0), o);
        colours[cell(bidders, r, QStringLiteral("№ участника"))] = o.palette.color(QPalette::Text);
    }
    EXPECT_EQ(colours[QStringLiteral("1")], QColor(Qt::darkGreen)) << "the winner";
    // Bidder 2 fits two rules at once, withdrawn and not admitted. The colour of the withdrawal
    // wins over the red that bidder 3 gets.
    EXPECT_EQ(colours[QStringLiteral("2")], QColor(0x80, 0, 0)) << "withdrawn, and so not admitted either";
    EXPECT_EQ(colours[QStringLiteral("3")], QColor(Qt::red)) << "not admitted";
    int first = -1;
    for (int r = 0; r < bidders->model()->rowCount(); ++r)
        if (cell(bidders, r, QStringLiteral("№ участника")) == QLatin1String("1"))
            first = r;
    ASSERT_GE(first, 0);
    EXPECT_EQ(cell(bidders, first, QStringLiteral("Тип платежного документа задатка")), QStringLiteral("Платежное поручение"));

    // a new auctioneer and note are saved with the card; viewing, nothing is writable
    form->PageControl->setCurrentWidget(form->GeneralTab);
    QApplication::processEvents();
    ASSERT_TRUE(auctions->Locate(QStringLiteral("ID"), Variant(int32_t(15080))));
    auctions->Edit();
    // Set through the dataset, then checked twice: by a query in the database and in the editors
    // of a card opened afresh.
    auctions->FieldByName(QStringLiteral("Auctioneer")).SetAsString(QStringLiteral("Ершов П. С."));
    auctions->FieldByName(QStringLiteral("RequestConsiderDat")).SetAsDateTime(TDateTime(Day(2025, 9, 9)));
    auctions->Post();
    messages.Texts.clear();
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select Auctioneer || ' ' || to_char(RequestConsiderDat, 'DD.MM.YYYY') from Auction where ID = 15080"),
        "Ершов П. С. 09.09.2025");
    Open(124, 1);
    form = AuctionsPage(FCard.get());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(15080))));
    EXPECT_EQ(text(form->AuctioneerDBEdit), QStringLiteral("Ершов П. С."));
    // These editors were writable in editing mode on the same auction; here the card's mode alone
    // shuts them.
    for (ui::TOrmelDataEditor* e :
        {form->AuctioneerDBEdit, form->PossibilityInspectionDBCheckBox, form->InspectionProcedureDBEdit})
        EXPECT_TRUE(e->ReadOnly()) << e->objectName().toStdString();
    EXPECT_FALSE(form->OrganizerDocBtn->isEnabled()) << "nothing to look at";
    FCard.reset();
    // Puts back the stored values this test has overwritten, so that a later run meets the same
    // auction.
    Sql("update Auction set Auctioneer = 'Кравцова Л. А.', RequestConsiderDat = '2025-09-08' where ID = 15080; select 1");
}
