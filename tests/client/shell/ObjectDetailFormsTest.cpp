// The classification, codes and costs pages of the premises card over a real ormhost on the demo database:
// the free period a new value is proposed, the element and its category, the emergency-housing stages kept
// apart from the ordinary categories, the registration number asked about when another subject has it, the
// card's floors following the indicator valid today, and the rows saved with the card.
#include "MainWindowFixture.h"
#include "client/details/costs/ClassificationForm.h"
#include "client/details/costs/CodeForm.h"
#include "client/details/costs/CostForm.h"
#include "client/details/documents/DocForm.h"
#include "client/details/owners/KaznaKinds.h"
#include "client/forms/CardForm.h"
#include "client/foundation/DSUnit.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/LandCardForm.h"
#include "client/objects/NReestrForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/leases/NumberKindChooser.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::T_ClassificationFrm;
using client::details::T_CodeFrm;
using client::details::T_CostFrm;
using client::details::TCostByOrderFrm;
using client::objects::TAppartCardFrm;

namespace {

// Gives the date's serial number as a double, so the tests can do year arithmetic and still build
// a TDateTime from it. Day(y + 1, 6, 1), for instance, is 1 June of next year.
double Day(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d).Value();
}

// The current year as the client's clock sees it. The proposals and default cost dates depend on
// today, so the seeded rows and the expected texts are built from this year and not from a fixed
// one.
int ThisYear()
{
    int y = 0, m = 0, d = 0;
    TDateTime::Today().DecodeDate(y, m, d);
    return y;
}

// Renders a date field for comparison. A null date comes out as "-", so an open end of a period
// can be told from a real date in one string check.
QString DateText(const db::TDataSet* ARows, const char* AField)
{
    const db::TField& f = ARows->FieldByName(QString::fromLatin1(AField));
    return f.IsNull() ? QStringLiteral("-") : f.AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// What the editor's line shows.
QString EditorText(const ui::TOrmelDataEditor& AEditor)
{
    // findChild searches the editor's whole widget tree. If there is no line in it, the returned
    // marker matches no expected amount, so the check fails with a readable text and not with a
    // null pointer.
    const auto* line = AEditor.findChild<QLineEdit*>();
    return line ? line->text() : QStringLiteral("<no line>");
}

} // namespace

// Builds the main window and opens an object's card on demand, so each test drives the same forms
// a user would. OpenPage recreates the card on every call: form, dataset and button pointers taken
// from an earlier OpenPage are dead afterwards and have to be fetched again. Edits sit in the
// card's datasets until FCard->Save(), which is why the tests query the database after it.
// Messages of the dataset rules are collected in Rules and not shown.
class ObjectDetailPagesTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp returns from that function alone, so the check that
        // follows is what stops this one from building a main window on a half-prepared fixture.
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        // The handler in force is kept before it is replaced, because TearDown has to put the same
        // one back; the variable is shared by the whole process.
        FShown = client::DSMessageProc;
        client::DSMessageProc = [this](client::TDSMessageKind, const QString& AText) { Rules << AText; };
    }
    void TearDown() override
    {
        // The handler goes back first: the lambda holds this fixture's address and must not
        // outlive it. The card is then destroyed before the list, since Init was given the list as
        // a raw pointer, and the main window goes after both.
        client::DSMessageProc = FShown;
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The premises card on the object in the mode, the page shown; the page's form.
    template <typename TForm> TForm* OpenPage(int AID, int AMode, QWidget* TAppartCardFrm::*APage)
    {
        // The card is opened afresh, so the page reads what the database holds now. After an
        // earlier Save this is how a test sees the saved rows.
        OpenCard(AID, AMode);
        FCard->PageControl->setCurrentWidget((*FCard).*APage);
        // Pending events are run before the form is looked up, as the page gets its form when it
        // is shown. The result is null if the page holds no form of the asked type, so callers
        // assert on it.
        QApplication::processEvents();
        return ui::ChildOf<TForm>(*((*FCard).*APage));
    }
    // The object's card from the list of all property objects, shown.
    void OpenCard(int AID, int AMode)
    {
        // The old card must go before the next line assigns FList: that assignment destroys the
        // list the old card was initialised with.
        FCard.reset();
        FList = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        // The list is narrowed to the one object, so the card opens on it without a search. With
        // AID 125 the condition reads "M.ID = 125".
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        EXPECT_TRUE(client::services::ApplyReestrMenuFilter(item, FList.get(), text, options));
        FCard = std::make_unique<TAppartCardFrm>();
        // Failures here are EXPECT, not ASSERT, so the helper runs on to show(); a card that did
        // not initialise is reported at this line and the calling test still continues.
        EXPECT_TRUE(FCard->Init(FList.get(), nullptr, AMode, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        FCard->show();
    }
    // Texts in the order they arrived. Tests clear the list right before the action they check, so
    // that index 0 belongs to that action.
    QStringList Rules; // what the dataset rules said
    client::TDSMessageProc FShown;
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

TEST_F(ObjectDetailPagesTest, ANewClassificationValueTakesTheFreePeriodOfItsCategory)
{
    MessageLog messages;
    const int y = ThisYear();
    // The object is left with a single value in category 3, from 1 January to 31 March of this
    // year. Everything the test expects of the free period follows from that one closed range.
    Sql("delete from Classification where Key_ID = 125; insert into Classification (ID, Key_ID, SpClassificationCategory_ID,"
        " SpClassification_ID, BegDat, EndDat) values (9001, 125, 3, 4, '"
        + std::to_string(y) + "-01-01', '" + std::to_string(y) + "-03-31'); select 1");
    auto* form = OpenPage<T_ClassificationFrm>(125, 2, &TAppartCardFrm::ClassificationTab);
    ASSERT_NE(form, nullptr) << "the page embeds the classification form";
    ASSERT_EQ(form->Mode(), 2);
    db::TDataSet* rows = form->CDS_;
    // One row proves that the page loaded the seeded value and nothing else; the counts further
    // down build on it.
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ClassificationCategory")).AsString(),
        QStringLiteral("Предоставление многодетным семьям"));

    // the value ended on 31 March: the next one from 1 April, open
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpClassificationCategory_ID")).SetAsInteger(3);
    // The two handlers are called by hand, since setting the field in code does not go through the
    // editor. The first reacts to the new category and fills in its element, the second proposes
    // the period.
    form->ApplyCategoryChange();
    form->ApplyCategoryPeriod(3);
    EXPECT_EQ(DateText(rows, "BegDat"), QStringLiteral("01.04.%1").arg(y));
    EXPECT_EQ(DateText(rows, "EndDat"), QStringLiteral("-"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpClassification_ID")).AsInteger(), 4) << "the category's only element";
    // a value beginning on 1 June next year ends the proposal the day before
    rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(y + 1, 6, 1)));
    rows->Post();
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpClassificationCategory_ID")).SetAsInteger(3);
    // ApplyCategoryChange is not called this time, so the element is set by hand below before the
    // row is posted.
    form->ApplyCategoryPeriod(3);
    EXPECT_EQ(DateText(rows, "BegDat"), QStringLiteral("01.04.%1").arg(y));
    EXPECT_EQ(DateText(rows, "EndDat"), QStringLiteral("31.05.%1").arg(y + 1));
    rows->FieldByName(QStringLiteral("SpClassification_ID")).SetAsInteger(4);
    rows->Post();

    // a period overlapping its category's value is refused and the row stays in edit
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpClassificationCategory_ID")).SetAsInteger(3);
    rows->FieldByName(QStringLiteral("SpClassification_ID")).SetAsInteger(4);
    // 1 to 15 March lies wholly inside the seeded January to March value of the same category, so
    // the two periods overlap whichever end is compared.
    rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(y, 3, 1)));
    rows->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(Day(y, 3, 15)));
    Rules.clear();
    // The rule reports its text through the message handler and then aborts the Post, so both the
    // exception and the text in Rules are checked.
    EXPECT_THROW(rows->Post(), EAbort);
    EXPECT_EQ(
        Rules.value(0), QStringLiteral("Обнаружено пересечение периодов действия элементов классификации одинаковой категории!"));
    EXPECT_EQ(rows->State(), db::dsEdit);
    // The row is in edit state, not insert, so Cancel takes back the edits and leaves the row in
    // the dataset; Delete then removes it. Without the Delete the saved set below would not be the
    // three periods alone.
    rows->Cancel();
    rows->Delete();

    // Earlier messages are dropped so that a failing Save prints its own reasons.
    messages.Texts.clear();
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // An open end is turned into an empty text, because joining a null in SQL makes the whole
    // piece null and string_agg would leave that period out.
    EXPECT_EQ(Sql("select string_agg(to_char(BegDat, 'DD.MM.YYYY') || '-' || coalesce(to_char(EndDat, 'DD.MM.YYYY'), ''), ';'"
                  " order by BegDat) from Classification where Key_ID = 125"),
        "01.01." + std::to_string(y) + "-31.03." + std::to_string(y) + ";01.04." + std::to_string(y) + "-31.05."
            + std::to_string(y + 1) + ";01.06." + std::to_string(y + 1) + "-");
    // Mode 1 views the object. The new card also proves that the three periods come back from the
    // database and not from the datasets of the card just saved.
    auto* again = OpenPage<T_ClassificationFrm>(125, 1, &TAppartCardFrm::ClassificationTab);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CDS_->RecordCount(), 3);
    EXPECT_FALSE(again->AddBtn->isVisible()) << "a viewing card adds nothing";
}

TEST_F(ObjectDetailPagesTest, TheEmergencyStagesAreApartAndAnElementBringsItsCategory)
{
    MessageLog messages;
    // object 111 has the stage "Аварийный, подлежит сносу" and no ordinary classification
    auto* plain = OpenPage<T_ClassificationFrm>(111, 2, &TAppartCardFrm::ClassificationTab);
    ASSERT_NE(plain, nullptr);
    // Object 111 does have a classification row, so an empty page here shows that the form filters
    // by group and does not merely find nothing.
    EXPECT_TRUE(plain->CDS_->IsEmpty()) << "the stages are not ordinary categories";
    EXPECT_FALSE(plain->IsEmergencySystem);
    // This call replaces the card, so plain must not be used from here on.
    auto* stages = OpenPage<T_ClassificationFrm>(111, 2, &TAppartCardFrm::EClassificationTab);
    ASSERT_NE(stages, nullptr) << "the premises register keeps emergency stages";
    EXPECT_TRUE(stages->IsEmergencySystem);
    db::TDataSet* rows = stages->CDS_;
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Classification")).AsString(), QStringLiteral("Аварийный, подлежит сносу"));
    EXPECT_EQ(stages->AddBtn->text(), QStringLiteral("Добавить стадию"));
    // Looks the column up by its field name, so the check of the captions does not depend on the
    // order of the grid's columns.
    auto caption = [](T_ClassificationFrm* AForm, const char* AField) {
        ui::TDataSetModel& m = AForm->Grid->Model();
        return m.headerData(m.ColumnOfField(QString::fromLatin1(AField)), Qt::Horizontal).toString();
    };
    EXPECT_EQ(caption(stages, "ClassificationCategory"), QStringLiteral("Категория"));
    EXPECT_EQ(caption(stages, "Classification"), QStringLiteral("Стадия"));
    TDateTime b, e;
    // A value that has begun and has no end occupies all the time after it. The function then
    // returns false and the two dates are not to be used.
    EXPECT_FALSE(stages->CalcDatesForClassification(1, b, e)) << "a begun open stage leaves no period";

    // an element chosen first sets its category; a stage without its element is refused
    stages->AddBtnClick();
    // Element 3 belongs to category 2, and the row has no category yet. The handler works from the
    // element back to its category, the reverse of the path in the period test.
    rows->FieldByName(QStringLiteral("SpClassification_ID")).SetAsInteger(3);
    stages->ApplyClassificationElement();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpClassificationCategory_ID")).AsInteger(), 2);
    // The element is emptied again while the category it brought stays, and a begin date is given,
    // so the missing element is what the rule has to object to. The text speaks of a stage because
    // the form is in its emergency mode.
    rows->FieldByName(QStringLiteral("SpClassification_ID")).Clear();
    rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2024, 1, 1)));
    Rules.clear();
    EXPECT_THROW(rows->Post(), EAbort);
    EXPECT_EQ(Rules.value(0), QStringLiteral("Стадия обязательно должна быть указана!"));
    rows->Cancel();
    // The Save after the refused row has to succeed and leave the count at 1, the stage the object
    // had at the start.
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select count(*) from Classification where Key_ID = 111"), "1");
}

// The lists the editors drop down: the categories of the form's own group only, the elements of the row's category;
// an element chosen brings its category once the editor is left.
TEST_F(ObjectDetailPagesTest, TheListsKeepToTheFormsGroupAndTheRowsCategory)
{
    MessageLog messages;
    auto* plain = OpenPage<T_ClassificationFrm>(125, 2, &TAppartCardFrm::ClassificationTab);
    ASSERT_NE(plain, nullptr);
    // The popup handlers are called directly: opening narrows the editor's filter and closing
    // takes the condition out again. The narrowed text can therefore be read only between the two
    // calls.
    plain->ClassificationCategoryDBLEditPropertiesInitPopup();
    // Null is accepted next to "not Y" since in SQL a comparison with null is not true; without
    // the first half, categories whose flag was never set would drop out of the ordinary list.
    EXPECT_TRUE(plain->ClassificationCategoryDBLEdit->OriginalFilterText.contains(
        QStringLiteral("((IsEmergencySystem is Null) Or (IsEmergencySystem<>'Y'))")))
        << plain->ClassificationCategoryDBLEdit->OriginalFilterText.toStdString();
    plain->ClassificationCategoryDBLEditPropertiesCloseUp();
    EXPECT_FALSE(plain->ClassificationCategoryDBLEdit->OriginalFilterText.contains(QStringLiteral("IsEmergencySystem")));

    plain->AddBtnClick();
    db::TDataSet* rows = plain->CDS_;
    // The element list is narrowed by the category of the current row, so a new row with category
    // 3 has to exist before the popup is opened.
    rows->FieldByName(QStringLiteral("SpClassificationCategory_ID")).SetAsInteger(3);
    plain->ClassificationDBLEditPropertiesInitPopup();
    EXPECT_TRUE(plain->ClassificationDBLEdit->OriginalFilterText.contains(QStringLiteral("SpClassificationCategory_ID=3")))
        << plain->ClassificationDBLEdit->OriginalFilterText.toStdString();
    plain->ClassificationDBLEditPropertiesCloseUp();
    rows->Cancel();

    auto* stages = OpenPage<T_ClassificationFrm>(111, 2, &TAppartCardFrm::EClassificationTab);
    ASSERT_NE(stages, nullptr);
    stages->ClassificationCategoryDBLEditPropertiesInitPopup();
    EXPECT_TRUE(stages->ClassificationCategoryDBLEdit->OriginalFilterText.contains(QStringLiteral("(IsEmergencySystem='Y')")));
    stages->ClassificationCategoryDBLEditPropertiesCloseUp();
    // an ordinary category is refused on the stages page; an element is applied when its editor is left
    QString error;
    // Category 3 was a valid choice on the ordinary page above. Here the same identifier is turned
    // down, with the reason in the out parameter, so the check covers a value set by other means
    // than the narrowed list.
    EXPECT_FALSE(stages->ClassificationCategoryDBLEditPropertiesValidate(Variant(int32_t(3)), error));
    EXPECT_EQ(error, QStringLiteral("Категория не относится к стадиям аварийности"));
    stages->AddBtnClick();
    rows = stages->CDS_;
    // The steps follow an editor's order: validate the value, write it to the field, leave the
    // editor. The category is filled in by the last step, and element 3 brings category 2 as on
    // the direct call in the stages test.
    ASSERT_TRUE(stages->ClassificationDBLEditPropertiesValidate(Variant(int32_t(3)), error));
    rows->FieldByName(QStringLiteral("SpClassification_ID")).SetAsInteger(3);
    stages->ClassificationDBLEditExit();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("SpClassificationCategory_ID")).AsInteger(), 2);
    // isVisibleTo asks about visibility relative to the form, so the comparison holds whether or
    // not the form itself is on the screen.
    EXPECT_EQ(stages->ClassificationBtn->isVisibleTo(stages), stages->ClassificationDBLEdit->isVisibleTo(stages))
        << "the element's book button goes with its editor";
    rows->Cancel();
    // The card's pending changes are dropped, as this test is about the lists and saves nothing.
    FCard->CancelUpdatesCDS();
}

TEST_F(ObjectDetailPagesTest, TheFloorsValidTodayReachTheCardAndATakenRegistrationNumberIsAsked)
{
    MessageLog messages;
    // With no codes left on the object, the floors the card shows later can come only from the row
    // added here.
    Sql("delete from Code where Key_ID = 125; select 1");
    auto* form = OpenPage<T_CodeFrm>(125, 2, &TAppartCardFrm::CodeTab);
    ASSERT_NE(form, nullptr) << "the page embeds the codes form";
    db::TDataSet* rows = form->CDS_;
    EXPECT_TRUE(rows->IsEmpty());
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpCode_ID")).SetAsInteger(9); // floors
    rows->FieldByName(QStringLiteral("Val")).SetAsString(QStringLiteral("5"));
    rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2020, 1, 1)));
    // The value began in 2020 and has no end, so it is in force today. Posting the row is enough
    // to carry it to the card's own Floors field, without a Save.
    rows->Post();
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("Floors")).AsString(), QStringLiteral("5"));
    // Editing the same row has to carry over as well, replacing 5 with 9 on the card.
    rows->Edit();
    rows->FieldByName(QStringLiteral("Val")).SetAsString(QStringLiteral("9"));
    rows->Post();
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("Floors")).AsString(), QStringLiteral("9"));

    // the registration number of subject 300 is asked about; "Отмена" refuses it
    Answers = {2};
    EXPECT_FALSE(form->CheckCodeValue(1, Variant(QStringLiteral("1610100003006"))));
    ASSERT_EQ(Questions.size(), 1);
    // Only the beginning of the question is compared: the warning and the number of the subject
    // that already holds the value. What follows describes that subject and is not pinned down.
    EXPECT_TRUE(
        Questions[0].startsWith(QStringLiteral("Данный ОГРН (ОГРНИП) в базе уже зарегистрирован.\r\nКОД Объекта:      300")))
        << Questions[0].toStdString();
    Answers = {1};
    EXPECT_TRUE(form->CheckCodeValue(1, Variant(QStringLiteral("1610100003006")))) << "the user may go on";
    // The answer list was filled for one question. This number is not in the database and the next
    // call uses another indicator, so both are expected to pass without a refusal.
    EXPECT_TRUE(form->CheckCodeValue(1, Variant(QStringLiteral("1999999999999")))) << "a number nobody has";
    EXPECT_TRUE(form->CheckCodeValue(9, Variant(QStringLiteral("1610100003006")))) << "other indicators are not compared";

    // an end before the begin is refused and nothing reaches the database
    form->AddBtnClick();
    rows->FieldByName(QStringLiteral("SpCode_ID")).SetAsInteger(10);
    rows->FieldByName(QStringLiteral("Val")).SetAsString(QStringLiteral("2"));
    // The begin of 1 May 2025 lies after the end of 1 April 2025. Indicator and value are filled
    // in, so the order of the dates is the one thing wrong with the row.
    rows->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2025, 5, 1)));
    rows->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(Day(2025, 4, 1)));
    Rules.clear();
    EXPECT_THROW(rows->Post(), EAbort);
    EXPECT_EQ(Rules.value(0), QStringLiteral("Дата начала периода действия не может быть позже даты окончания!"));
    rows->Cancel();
    messages.Texts.clear();
    EXPECT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // "9:9" reads as indicator 9 with value 9. There is one entry, so the change from 5 to 9
    // updated the row, and the refused indicator 10 was not written.
    EXPECT_EQ(Sql("select string_agg(SpCode_ID || ':' || Val, ';') from Code where Key_ID = 125"), "9:9");
    auto* again = OpenPage<T_CodeFrm>(125, 1, &TAppartCardFrm::CodeTab);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->CDS_->RecordCount(), 1);
}

// A user of the accounting staff's group without the administrative right 100, once the right is
// defined: the payments participant code is refused to him.
class ObjectDetailPagesAsCoderTest : public ObjectDetailPagesTest {
protected:
    void SetUp() override
    {
        // The base fixture is built first, under the administrator's session; the rows and the
        // change of user come on top of it.
        ObjectDetailPagesTest::SetUp();
        if (HasFatalFailure())
            return;
        // The user is no grand administrator and gets group 2 alone. The second part defines a
        // right under 100 without granting it to anyone here, so the check has something to
        // refuse.
        Sql("insert into AdmUsers (ID, Name, FullName, AdmSpUserOtdel_ID, Dolg, IsUser, SpBase_ID, IsActive, IsGrandAdmin,"
            " cfgSpMenuGroup_ID, AddUser_ID, AddDat) values (990, 'koder', 'Кодов Кирилл', 2, 'Специалист', 'Y', 1, 'Y', 'N',"
            " 101, 1, now()); insert into AdmUserGroups (ID, AdmUser_ID, AdmGroup_ID, AddUser_ID, AddDat) values"
            " (990, 990, 2, 1, now()); insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID,"
            " AdmSpMainOper_ID, AdmSpOper_ID, Icon_ID, WithBase) values (99100, 100, 100, 'Администрирование кодов',"
            " 'AdmCodes', 254, 5, 100, 1, 0); select 1");
        // The order matters: the user must exist before the login, and the rights cache is rebuilt
        // after the login and the cleared flag, or it would still answer for the previous user.
        LogInAs(990, QStringLiteral("koder"));
        // what the administrator's session knew goes
        Svc().UserGrandAdmin = false;
        client::services::InitRightsCache();
    }
    void TearDown() override
    {
        // The card and the main window are closed before the user's rows go. The membership row is
        // deleted before the user it refers to. If SetUp stopped early, these deletes simply match
        // nothing.
        ObjectDetailPagesTest::TearDown();
        Sql("delete from AdmSpUserRights where ID = 99100; delete from AdmUserGroups where ID = 990;"
            " delete from AdmUsers where ID = 990; select 1");
    }
};

TEST_F(ObjectDetailPagesAsCoderTest, APaymentsParticipantCodeIsRefusedWithoutTheAdministrativeRight)
{
    MessageLog messages;
    // Checked up front, because with the right present the refusal below could not happen and the
    // test would prove nothing.
    ASSERT_FALSE(client::services::CheckAdmOperRight(100, false));
    auto* form = OpenPage<T_CodeFrm>(125, 2, &TAppartCardFrm::CodeTab);
    ASSERT_NE(form, nullptr);
    // The value, the error and the verdict are passed as variables, since the handler reports
    // through them. Here 11 is the payments participant code.
    Variant code {int32_t(11)};
    QString error;
    bool valid = true;
    // The editor's own callback is invoked, so the test also covers that the form has attached its
    // check to this editor.
    form->CodeDBLEdit->OnValidate(form->CodeDBLEdit, code, error, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(error, QStringLiteral("У Вас нет прав на выполненение операции."));
    // another indicator passes
    Variant floors {int32_t(9)};
    // The first call left the flag false, and the handler is expected to change it on refusal, so
    // it has to start as true again.
    valid = true;
    form->CodeDBLEdit->OnValidate(form->CodeDBLEdit, floors, error, valid);
    EXPECT_TRUE(valid);
    FCard->CancelUpdatesCDS();
}

// The first two spellings differ in case alone and both need the right, so the work name is
// compared without regard to case. A similar name that merely contains the same abbreviation does
// not match.
TEST(CodeFormRules, OnlyTheStatePaymentsParticipantCodeNeedsTheAdministrativeRight)
{
    EXPECT_TRUE(client::details::CodeNeedsAdmRight(QStringLiteral("CODEUCHASGISGMP")));
    EXPECT_TRUE(client::details::CodeNeedsAdmRight(QStringLiteral("CodeUchasGISGMP")));
    EXPECT_FALSE(client::details::CodeNeedsAdmRight(QStringLiteral("GISGMP_LSvUFK")));
    EXPECT_FALSE(client::details::CodeNeedsAdmRight(QString()));
}

namespace {

// The sums of the object's costs by kind and date, as the database keeps them.
const char* kCostRows = "select string_agg(SpCost_ID || '@' || to_char(Dat_In, 'DD.MM') || '=' || trim_scale(Summa)::text, ';'"
                        " order by Dat_In, SpCost_ID) from Cost where Key_ID = 125";

} // namespace

TEST_F(ObjectDetailPagesTest, AnOrderShiftsTheLaterBalanceCostsAndItsDeletionShiftsThemBack)
{
    MessageLog messages;
    const std::string y = std::to_string(ThisYear());
    // Two balance values are seeded, 1000 from 1 January and 1200 from 1 July, so that an order in
    // March has one value before it and one after it.
    Sql("delete from Cost where Key_ID = 125; insert into Cost (ID, Key_ID, SpCost_ID, Summa, Dat_In, Docs_ID) values"
        " (9201, 125, 1, 1000, '"
        + y + "-01-01', 2), (9202, 125, 1, 1200, '" + y + "-07-01', 2); select 1");
    auto* form = OpenPage<T_CostFrm>(125, 2, &TAppartCardFrm::CostTab);
    ASSERT_NE(form, nullptr) << "the page embeds the costs form";
    // a treasury value is taken as the balance or the residual cost, nothing else
    std::vector<int> asKinds;
    // The kinds are gathered in the dataset's own order and compared as a sequence, so both the
    // content and the order of the list are fixed.
    for (form->ForCostDataSet->First(); !form->ForCostDataSet->Eof(); form->ForCostDataSet->Next())
        asKinds.push_back(form->ForCostDataSet->FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_EQ(asKinds, (std::vector<int> {1, 2}));
    ASSERT_EQ(form->CDS_->RecordCount(), 2);
    EXPECT_TRUE(form->ByOrderBtn->isVisibleTo(form)) << "the database has the orders' kinds";
    {
        // money in the list, not the rows' five decimals
        ui::TDataSetModel& m = form->Grid->Model();
        // Row 0 may be either seeded value, hence "[02]" in the pattern. "\D?" allows for any
        // grouping sign or none, and "[.,]" for either decimal sign, so the check does not hang on
        // the locale.
        const QString shown = m.DisplayText(0, m.ColumnOfField(QStringLiteral("Summa")));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^1\\D?[02]00[.,]00$")).match(shown).hasMatch()) << shown.toStdString();
        // and in the editor of the current row, grouped as in the list while it is not being edited
        const QString edited = EditorText(*form->SummaDBEdit);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^1\\D?[02]00[.,]00$")).match(edited).hasMatch()) << edited.toStdString();
    }

    // an order of 100 on 1 March: its own row, and the value of 1 July becomes 1300
    {
        // The block ends the order window's life before the page's form it was built on is
        // replaced by the next OpenPage.
        TCostByOrderFrm order(form);
        // The order's mode is its own: 1 adds, 2 changes and 3 deletes, as used below, whereas
        // mode 1 of the card is viewing.
        ASSERT_TRUE(order.Init(*form, 1));
        EXPECT_EQ(order.windowTitle(), QStringLiteral("Стоимость по распоряжению [добавление]"));
        order.CDS->Edit();
        order.CDS->FieldByName(QStringLiteral("Dat_In")).SetAsDateTime(TDateTime::EncodeDate(ThisYear(), 3, 1));
        order.CDS->FieldByName(QStringLiteral("BalSum")).SetAsBCD(Decimal(100, 0));
        order.CDS->Post();
        // The total starts from the latest balance value, not from the one in force on the order's
        // date: 1200 + 100 = 1300, where 1 March alone would give 1100. Normalized() removes
        // trailing zeros, so the text does not depend on the scale.
        order.RecalcTotals();
        EXPECT_EQ(order.ItogBal.Normalized().ToString(), QStringLiteral("1300"));
        // the amounts are money: two decimals, not the rows' five
        for (auto [editor, money] : {std::pair {order.BalSumEdit, "^100[.,]00$"}, {order.ItogBalSumEdit, "^1\\D?300[.,]00$"}})
            EXPECT_TRUE(QRegularExpression(QString::fromLatin1(money)).match(EditorText(*editor)).hasMatch())
                << EditorText(*editor).toStdString();
        Questions.clear();
        // An order without a base document is asked about but not refused: the call returns true
        // and exactly one question was put.
        ASSERT_TRUE(order.SaveExitBtnClick());
        EXPECT_EQ(Questions, QStringList {QStringLiteral("Не указан документ-основание!")});
    }
    messages.Texts.clear();
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The value of 1 January precedes the order and stays at 1000, while the one of 1 July is
    // raised by the order's amount.
    EXPECT_EQ(Sql(kCostRows), "1@01.01=1000;4@01.03=100;1@01.07=1300");

    // the order's row is changed only through the order
    form = OpenPage<T_CostFrm>(125, 2, &TAppartCardFrm::CostTab);
    ASSERT_NE(form, nullptr);
    // The rights of the buttons and editors depend on the current row, so the order's row is made
    // current before CanEdit is asked. The same positioning tells the order window below which
    // order to open.
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("SpCost_ID"), Variant(int32_t(4))));
    form->CanEdit(false);
    EXPECT_FALSE(form->DelBtn->isEnabled());
    EXPECT_TRUE(form->SummaDBEdit->ReadOnly());
    {
        TCostByOrderFrm order(form);
        ASSERT_TRUE(order.Init(*form, 2));
        EXPECT_TRUE(order.DatEdit->ReadOnly()) << "the date the later values were shifted from stays";
        order.CDS->Edit();
        // Decimal takes the digits and the scale, so 15025 with scale 2 is 150.25. The later value
        // moves by the difference from the old amount: 1300 + (150.25 - 100) = 1350.25.
        order.CDS->FieldByName(QStringLiteral("BalSum")).SetAsBCD(Decimal(15025, 2)); // 150.25
        order.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("уточнено"));
        order.CDS->Post();
        ASSERT_TRUE(order.SaveExitBtnClick());
    }
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql(kCostRows), "1@01.01=1000;4@01.03=150.25;1@01.07=1350.25");
    EXPECT_EQ(Sql("select Prim from Cost where Key_ID = 125 and SpCost_ID = 4"), "уточнено") << "the note is written too";
    // the amount unchanged: nothing shifts, and the order's new note is not lost
    form = OpenPage<T_CostFrm>(125, 2, &TAppartCardFrm::CostTab);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("SpCost_ID"), Variant(int32_t(4))));
    {
        TCostByOrderFrm order(form);
        ASSERT_TRUE(order.Init(*form, 2));
        order.CDS->Edit();
        // Only the note is touched, so the difference between old and new amount is zero. The
        // later value must stay at 1350.25 and the note must still be saved.
        order.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("по письму"));
        order.CDS->Post();
        ASSERT_TRUE(order.SaveExitBtnClick());
    }
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql(kCostRows), "1@01.01=1000;4@01.03=150.25;1@01.07=1350.25");
    EXPECT_EQ(Sql("select Prim from Cost where Key_ID = 125 and SpCost_ID = 4"), "по письму");

    // deleting the order: its row goes and 1 July is 1200 again
    form = OpenPage<T_CostFrm>(125, 2, &TAppartCardFrm::CostTab);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("SpCost_ID"), Variant(int32_t(4))));
    {
        TCostByOrderFrm order(form);
        // Mode 3 needs no input: saving takes the order's row out and subtracts its amount from
        // the later value, 1350.25 - 150.25 = 1200.
        ASSERT_TRUE(order.Init(*form, 3));
        ASSERT_TRUE(order.SaveExitBtnClick());
    }
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql(kCostRows), "1@01.01=1000;1@01.07=1200");

    // an order after the last value adds a value on its date with the total; the residual one likewise
    form = OpenPage<T_CostFrm>(125, 2, &TAppartCardFrm::CostTab);
    ASSERT_NE(form, nullptr);
    {
        TCostByOrderFrm order(form);
        ASSERT_TRUE(order.Init(*form, 1));
        order.CDS->Edit();
        // No value lies after 1 September, so there is nothing to shift. The order then creates a
        // value on its own date for each kind it has an amount for.
        order.CDS->FieldByName(QStringLiteral("Dat_In")).SetAsDateTime(TDateTime::EncodeDate(ThisYear(), 9, 1));
        // The digits -20000001 with scale 5 check that small fractions survive: 1200 - 200.00001 =
        // 999.99999, with no rounding to cents. The residual cost has no earlier value, so its
        // total is the amount itself, 50.
        order.CDS->FieldByName(QStringLiteral("BalSum")).SetAsBCD(Decimal(-20000001, 5)); // -200.00001
        order.CDS->FieldByName(QStringLiteral("OstSum")).SetAsBCD(Decimal(50, 0));
        order.CDS->Post();
        ASSERT_TRUE(order.SaveExitBtnClick());
    }
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql(kCostRows), "1@01.01=1000;1@01.07=1200;1@01.09=999.99999;2@01.09=50;4@01.09=-200.00001;5@01.09=50");

    // an order without amounts is refused and writes nothing
    form = OpenPage<T_CostFrm>(125, 2, &TAppartCardFrm::CostTab);
    ASSERT_NE(form, nullptr);
    TCostByOrderFrm empty(form);
    ASSERT_TRUE(empty.Init(*form, 1));
    // A date is given and both amounts are left empty, so the missing amount is the reason for the
    // refusal.
    empty.CDS->Edit();
    empty.CDS->FieldByName(QStringLiteral("Dat_In")).SetAsDateTime(TDateTime::EncodeDate(ThisYear(), 10, 1));
    empty.CDS->Post();
    Errors.clear();
    EXPECT_FALSE(empty.SaveExitBtnClick());
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Стоимость по распоряжению обязательно должна быть указана!")});
    // The six rows saved by the previous order are still all there is: the refusal comes before
    // any row is added to the page's dataset.
    EXPECT_EQ(form->CDS_->RecordCount(), 6);
}

TEST(KaznaKindRules, OnlyTheMunicipalOwnersBalanceRowIsTheTreasuryAndTheDefaultNamesNobody)
{
    // An in-memory dataset with just the two fields the rules read, so the test needs neither a
    // card nor a database.
    db::TMemDataSet owners;
    owners.AddField(QStringLiteral("SpOwner_ID"), TFieldType::ftInteger);
    owners.AddField(QStringLiteral("SpOwnerType_ID"), TFieldType::ftInteger);
    owners.Open();
    struct Case {
        int Kazna, Owner, Type;
        bool Municipal, OffBalance;
    };
    // Each case gives the configured owner, the row's owner, the row's subject type, and then the
    // two expected answers. A municipal row needs the owner to match, the type to be 1 and the
    // setting to name a real subject.
    const Case cases[] = {
        {304, 304, 1, true, false}, // the municipal owner as balance holder
        {304, 305, 1, false, false}, // an ordinary balance holder
        {304, 304, 2, false, false}, // the municipal owner as another kind of subject
        {-1, -1, 1, false, false}, // the default names nobody, even a row of subject -1
        {304, -2, -2, false, true}, // the off-balance row
    };
    // A reference into the constants shared by the whole process. The old value is kept so that
    // later tests find the setting they expect.
    int& kazna = client::services::SystemConsts().Kazna_ID;
    const int was = kazna;
    for (const Case& c : cases) {
        kazna = c.Kazna;
        // Emptied on each pass so that the row just appended is the only one and therefore the
        // current one the rules look at.
        owners.EmptyDataSet();
        owners.Append();
        owners.FieldByName(QStringLiteral("SpOwner_ID")).SetAsInteger(c.Owner);
        owners.FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(c.Type);
        owners.Post();
        EXPECT_EQ(client::details::IsMunicipalOwnerRow(&owners), c.Municipal) << c.Owner << "/" << c.Type;
        EXPECT_EQ(client::details::IsKaznaOwnerRow(&owners), c.OffBalance) << c.Owner << "/" << c.Type;
    }
    kazna = was;
    // No dataset counts as no municipal owner, so callers may pass null here.
    EXPECT_FALSE(client::details::IsMunicipalOwnerRow(nullptr));
    EXPECT_EQ(client::details::KaznaFlagFieldName(client::details::kzZabalans), QStringLiteral("InZabalans"));
}

TEST_F(ObjectDetailPagesTest, TheMunicipalOwnerIsAskedOfTheDatabase)
{
    // object 110's balance holder since 2010 is subject 304
    db::TMemDataSet object;
    // The object is described by its ID alone; who holds it on balance is looked up in the
    // database from that number.
    object.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    object.Open();
    object.Append();
    object.FieldByName(QStringLiteral("ID")).SetAsInteger(110);
    object.Post();
    int& kazna = client::services::SystemConsts().Kazna_ID;
    const int was = kazna;
    kazna = 304;
    // The same object is asked three times while the setting changes: its holder 304 matches, -1
    // names nobody, and 305 is a different subject.
    EXPECT_TRUE(client::details::HasCurrentMunicipalOwner(&object));
    kazna = -1;
    EXPECT_FALSE(client::details::HasCurrentMunicipalOwner(&object));
    kazna = 305;
    EXPECT_FALSE(client::details::HasCurrentMunicipalOwner(&object));
    kazna = was;
}

TEST_F(ObjectDetailPagesTest, ABalanceTypedIntoTheCardBecomesACostRowOfTheFirstOfJanuary)
{
    MessageLog messages;
    Sql("delete from Cost where Key_ID = 125; select 1");
    FCard.reset();
    auto* form = OpenPage<T_CostFrm>(125, 2, &TAppartCardFrm::MainTab);
    // The card opens on its main page, so the balance is typed while no costs form exists. The
    // value has to reach the Cost rows through the card itself.
    EXPECT_EQ(form, nullptr) << "the costs page is not filled while it is not shown";
    ui::TOrmelDBTextEdit* edit = FCard->BalCostDBEdit;
    // Decides afresh whether the field can take a value; its read-only state is meaningful after
    // this call.
    FCard->RefreshFastEdit(edit);
    ASSERT_FALSE(edit->ReadOnly()) << "an object without a balance value takes one";
    // The amount is typed as text with a decimal comma. It has to end up as the number 1500.25 in
    // the database.
    Variant value(QStringLiteral("1500,25"));
    QString error;
    bool valid = true;
    edit->OnValidate(edit, value, error, valid);
    EXPECT_TRUE(valid) << error.toStdString();
    // The editor now remembers the ID of the cost row it wrote; zero would mean that it stands for
    // no row.
    EXPECT_NE(edit->OrmelFastAccessID, 0);
    db::TDataSet* costs = FCard->DetailDataSet(QStringLiteral("Cost"));
    ASSERT_NE(costs, nullptr);
    ASSERT_EQ(costs->RecordCount(), 1);
    EXPECT_EQ(DateText(costs, "Dat_In"), QStringLiteral("01.01.%1").arg(ThisYear()));
    messages.Texts.clear();
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql(kCostRows), "1@01.01=1500.25");

    // the page shown afterwards shares the rows the editor wrote; a second value of the kind is dated today
    auto* page = OpenPage<T_CostFrm>(125, 2, &TAppartCardFrm::CostTab);
    ASSERT_NE(page, nullptr);
    TDateTime dat;
    // There is already a balance value on 1 January, so the proposal for kind 1 moves on to
    // today's date.
    ASSERT_TRUE(page->GetDefaultCostDate(1, dat));
    EXPECT_EQ(dat.Value(), TDateTime::Today().Value());
    // in a viewing card nothing is written whatever is typed
    OpenPage<T_CostFrm>(125, 1, &TAppartCardFrm::MainTab);
    Variant typed(QStringLiteral("7"));
    valid = true;
    // The handler accepts the text without complaint, since refusing it would trap the user in the
    // field; the proof that nothing was written is the unchanged count.
    FCard->BalCostDBEdit->OnValidate(FCard->BalCostDBEdit, typed, error, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(Sql("select count(*) from Cost where Key_ID = 125"), "1");
}

TEST_F(ObjectDetailPagesTest, APlotsDescriptionTypedIsItsClassificationValueAndClearingItAsks)
{
    MessageLog messages;
    // plot 204 has the description "Для эксплуатации многоквартирного жилого дома" since 2015
    client::TMain main(*FDM);
    client::TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* land = page ? page->FindNode(5) : nullptr;
    ASSERT_NE(land, nullptr);
    // Opens the register behind the menu node, which gives the page its dataset. Until then
    // page->CDS cannot be relied on, hence the null check ahead of Locate.
    page->InitReestrMenuNode(land);
    ASSERT_TRUE(page->CDS && page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(204))));
    client::objects::TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    card.show();
    QApplication::processEvents();
    // The check relies on a changing card: in a viewing one the typed text would not be written at
    // all.
    ASSERT_EQ(card.Mode(), 2);
    ui::TOrmelDBMemo* memo = card.DescriptDBEdit;
    // An empty std::function throws when called, so the presence of the handler is asserted first.
    ASSERT_TRUE(static_cast<bool>(memo->OnValidate));
    // a changed text changes the value shown, it does not add a second one
    Variant text(QStringLiteral("Для эксплуатации многоквартирного жилого дома и детской площадки"));
    QString error;
    bool valid = true;
    memo->OnValidate(memo, text, error, valid);
    EXPECT_TRUE(valid) << error.toStdString();
    // ID 2 is the row the plot already had. The unchanged ID shows that the text went into that
    // row and no second one was begun.
    EXPECT_EQ(memo->OrmelFastAccessID, 2);
    db::TDataSet* rows = card.DetailDataSet(QStringLiteral("Classification"));
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Prim")).AsString(), text.AsString());
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Descript")).AsString(), text.AsString()) << "the card shows the value";
    // clearing it asks; "Отмена" keeps the value and puts the text back
    Answers = {2};
    Questions.clear();
    Variant cleared {QString()};
    valid = true;
    memo->OnValidate(memo, cleared, error, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(Questions, QStringList {QStringLiteral("Вы хотите удалить текущее значение для \"Описание участка\"?")});
    // The handler takes the value by reference and writes the old text back into it, so the memo
    // shows what is still stored.
    EXPECT_EQ(cleared.AsString(), text.AsString());
    EXPECT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    // "Да" deletes it
    Answers = {1};
    // The refusal above restored the text in this variable, so it has to be emptied again before
    // the second attempt.
    cleared = Variant(QString());
    memo->OnValidate(memo, cleared, error, valid);
    EXPECT_TRUE(valid);
    // Zero again, as the memo no longer stands for a row.
    EXPECT_EQ(memo->OrmelFastAccessID, 0);
    EXPECT_FALSE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    card.CancelUpdatesCDS();
}

// With the numbers formed by the program, movable property is numbered in a category whose template holds the kind
// of the number: from the main window's list of movable property, the minibus's card, "№ в реестре", "Добавить"
// asks for it. Cancelled, no number is
// added; a temporary one is drawn with "В", saved with the card and turned into the permanent one in the window.
TEST_F(ObjectDetailPagesTest, TheNumberKindIsAskedForMovablePropertyAndATemporaryNumberBecomesPermanent)
{
    MessageLog messages;
    Sql("update Const set Val = 'Y' where WorkName = 'AutoCreateNReestr'; select 1"); // the demo types its numbers
    // The constants are cached in the client, so a value changed by SQL takes effect only after
    // the cache is dropped.
    client::services::ClearConstCache();
    client::TMainReestrPage* page = FMain->Reestrs;
    QTreeWidgetItem* movable = page ? page->FindNode(16) : nullptr; // "Сводные реестры" / "Движимое имущество"
    ASSERT_NE(movable, nullptr);
    page->InitReestrMenuNode(movable);
    ASSERT_TRUE(page->CDS && page->CDS->Active());
    std::vector<int> listed;
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
        listed.push_back(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
    // The register's own order is of no interest here, so the identifiers are sorted before they
    // are compared with the expected pair.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<int> {11000, 11001})) << "the school's bus and the minibus";
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(11001))));

    int afterCancel = -1;
    bool enabled = false, saved = false, seen = false;
    QString drawn, title;
    // ShowCard blocks in a modal loop until the card is closed, so the work inside the card is
    // done from a timer that polls every 20 ms for it to appear.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        QWidget* w = QApplication::activeModalWidget();
        // The active modal window may be the card itself or a window that hosts it, so both are
        // tried; until one fits, the timer keeps polling.
        auto* card = w ? (dynamic_cast<TAppartCardFrm*>(w) ? dynamic_cast<TAppartCardFrm*>(w) : w->findChild<TAppartCardFrm*>())
                       : nullptr;
        if (!card)
            return;
        // Stopped before anything else, as the nested dialogs below run event loops in which the
        // timer would fire again. It is freed with deleteLater because it is still inside its own
        // signal.
        timer->stop();
        timer->deleteLater();
        seen = true;
        QApplication::processEvents();
        // Results are copied to variables and asserted after ShowCard returns. A fatal assertion
        // here would leave the lambda alone and the modal card would stay open.
        enabled = card->NReestrBtn->isEnabled();
        // Each step is registered before the click that opens its dialog, because that click does
        // not return until the dialog is closed. The nesting mirrors the windows: card, numbers,
        // choice of kind.
        StepInModal<client::objects::T_NReestrFrm>([&](client::objects::T_NReestrFrm& f) {
            StepInModal<client::services::TChooseKindNReestrFrm>([&](client::services::TChooseKindNReestrFrm& k) {
                title = k.windowTitle();
                k.CancelBtn->click();
            });
            f.AddBtn->click();
            afterCancel = f.CDS_->RecordCount();
            // The first step has been used up by the cancelled choice, so the second click on the
            // add button needs one of its own.
            StepInModal<client::services::TChooseKindNReestrFrm>([](client::services::TChooseKindNReestrFrm& k) {
                k.TempCB->setChecked(true);
                k.OkBtn->click();
            });
            f.AddBtn->click();
            drawn = f.CDS_->FieldByName(QStringLiteral("NReestr")).AsString();
            f.SaveExitBtn->click();
        });
        card->NReestrBtn->click();
        // The number typed in the window is part of the card's changes and is written here;
        // closing the host afterwards lets ShowCard return.
        saved = card->Save();
        w->close();
    });
    timer->start();
    // The timer must already be running at this point, since nothing after this call is executed
    // until the card closes.
    page->ShowCard(2);
    ASSERT_TRUE(seen) << "the card opened";
    EXPECT_TRUE(enabled);
    EXPECT_EQ(title, QStringLiteral("Формирование реестрового номера"));
    EXPECT_EQ(afterCancel, 0) << "a cancelled choice adds no number";
    EXPECT_EQ(drawn, QStringLiteral("ВД-00002")) << "the category's letter and the next number of its counter";
    EXPECT_TRUE(saved) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The stored row keeps the drawn text, the bare counter value 2 and the category whose
    // template produced it, 11000.
    EXPECT_EQ(Sql("select string_agg(NReestr || '|' || SimpleNumber || '|' || SpReestrCategoryNum_ID, ',') from NReestr"
                  " where Key_ID = 11001"),
        "ВД-00002|2|11000");

    // the registration papers in: the temporary number becomes the permanent one; a numbered object's change asks
    // for its document at opening
    messages.CloseDocumentChoosers = false;
    // Registered ahead of OpenCard, as the document window comes up while the card is still being
    // opened and blocks until a document is chosen.
    StepInModal<client::details::T_DocFrm>([](client::details::T_DocFrm& d) {
        ASSERT_TRUE(d.CDS_->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("11001-р"))));
        d.ChooseBtn->click();
    });
    OpenCard(11001, 2);
    StepInModal<client::objects::T_NReestrFrm>([&](client::objects::T_NReestrFrm& f) {
        ASSERT_TRUE(f.CDS_->Locate(QStringLiteral("NReestr"), Variant(QStringLiteral("ВД-00002"))));
        // The button adds the permanent number and leaves it as the current row, which is why the
        // date set next belongs to it and not to the temporary one.
        f.OperBtn->click();
        // the permanent number's date is typed, as for every number
        f.CDS_->FieldByName(QStringLiteral("DReestr")).SetValue(Variant(TDateTime::Today()));
        f.SaveExitBtn->click();
    });
    FCard->NReestrBtn->click();
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The temporary number is closed with yesterday's date and the permanent one, with the same
    // counter value 2, stays open, so the two do not overlap. Yesterday is computed by the
    // database itself, so the expectation uses the server's date.
    EXPECT_EQ(Sql("select string_agg(NReestr || '|' || coalesce(EndDat::date::text, '-'), ',' order by ID) from NReestr"
                  " where Key_ID = 11001"),
        "ВД-00002|" + Sql("select (current_date - 1)::text") + ",ПД-00002|-")
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}
