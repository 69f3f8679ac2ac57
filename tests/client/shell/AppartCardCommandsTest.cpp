// The premises card's commands over a real ormhost on the demo database: the number parts pasted into the editor
// the menu was opened on, the whole number copied, and the operations and history menus by register and user; the
// tenant shown by its name and the yes/no fields as check boxes.
#include "AppartCardFixture.h"
#include "MainWindowFixture.h"
#include "client/details/attributes/ObjLandForm.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/RefBookRows.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::objects::TAppartCardFrm;

namespace {

// Each test runs against a main window built on the demo database, with one card and the list it
// was opened on kept in the fixture. A test opens the card, calls its menu and button handlers
// directly or works its editors, then compares the card's data set, its detail rows and the stored
// rows. Questions are answered from replies prepared beforehand, so no dialog waits for a person.
class AppartCardCommandsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base only leaves the base's own function. Without this check
        // the main window would be built from a data module that may not exist.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // The card was given a raw pointer to the list, so it goes before the list, and both go
        // before the main window.
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

TEST_F(AppartCardCommandsTest, NumberPartsArePastedIntoTheirEditorAndTheWholeNumberCopied)
{
    MessageLog messages;
    FCard = OpenAppartCard(125, 1, FList);
    EXPECT_FALSE(FCard->KNumPMPopup()) << "nothing is pasted into a card that is only viewed";
    FCard = OpenAppartCard(125, 2, FList);
    ASSERT_TRUE(FCard->KNumPMPopup());
    // Each editor is paired with the field it must write, so a paste that lands in a neighbouring
    // part shows up as a wrong field.
    const std::pair<ui::TOrmelDataEditor*, const char*> parts[]
        = {{FCard->KNumDBEdit, "KNum"}, {FCard->KNum2DBEdit, "KNum2"}, {FCard->KNum3DBEdit, "KNum3"}};
    // The empty middle text checks that an empty clipboard leaves the part empty, and gives the
    // copy below a part to leave out.
    const char* const texts[] = {"0012", "", "07"};
    for (size_t i = 0; i < 3; ++i) {
        QApplication::clipboard()->setText(QString::fromLatin1(texts[i]));
        // The editor is passed in because the popup menu is shared: the argument says which part
        // the menu was opened on.
        FCard->KNumPM_PasteClick(parts[i].first);
        EXPECT_EQ(FCard->CDS->FieldByName(QString::fromLatin1(parts[i].second)).AsString(), QString::fromLatin1(texts[i]));
    }
    // The clipboard still holds "07" from the last pass of the loop, so the expected text can only
    // come from this copy.
    FCard->KNumPM_CopyClick();
    // no area or quarter on this object: the leading zeros go, the empty part is left out
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12:7"));
}

TEST_F(AppartCardCommandsTest, TheMenusOfferWhatTheRegisterAndTheUserMayHave)
{
    MessageLog messages;
    FCard = OpenAppartCard(125, 1, FList);
    FCard->OperationPopupMenuPopup();
    EXPECT_TRUE(FCard->AuditItem->isVisible()) << "the administrator reads the audit";
    EXPECT_TRUE(FCard->ChangesItem->isEnabled());
    QStringList items;
    // Separators are skipped, so the positions compared below are those of real items.
    for (QAction* a : FCard->AutoBtn->menu()->actions())
        if (!a->isSeparator())
            items << a->objectName();
    EXPECT_LT(items.indexOf(QStringLiteral("NChangeReestrMaster")), items.indexOf(QStringLiteral("NSyncAdrSubObj")));
    EXPECT_LT(items.indexOf(QStringLiteral("NAddAsLand")), items.indexOf(QStringLiteral("FilesItem")));
    EXPECT_EQ(items.mid(items.size() - 3),
        QStringList({QStringLiteral("ChangesItem"), QStringLiteral("ProtocolItem"), QStringLiteral("AuditItem")}));

    auto& svc = client::services::Services();
    // The services object is shared with the rest of the program, so the flag is kept here and put
    // back after the clerk's turn.
    const bool grand = svc.UserGrandAdmin;
    svc.UserID = 2;
    svc.UserGrandAdmin = false;
    // The handler runs again because it decides what is visible for the user of that moment.
    FCard->OperationPopupMenuPopup();
    // An EXPECT lets the test go on after a failure, so the lines that restore the user still run.
    EXPECT_FALSE(FCard->AuditItem->isVisible()) << "a clerk does not";
    svc.UserID = 1;
    svc.UserGrandAdmin = grand;

    // "История" drops down its three views; the previous objects follow the button
    ASSERT_EQ(FCard->HistBtn->menu(), FCard->HistMenu);
    FCard->HistMenuPopup();
    EXPECT_EQ(FCard->HistN->isEnabled(), FCard->HistBtn->isEnabled());
    EXPECT_EQ(FCard->NHistName->text(), QStringLiteral("История наименований"));
}

namespace {

// Walks the whole set and adds one for each row of the kind; an empty set gives 0. The cursor is
// left at the end, so a caller that needs a particular row must locate it again.
int KoefRows(db::TDataSet* ARows, int AKind)
{
    int n = 0;
    for (ARows->First(); !ARows->Eof(); ARows->Next())
        n += ARows->FieldByName(QStringLiteral("SpKoef_ID")).AsInteger() == AKind;
    return n;
}

// Fills the shared choice record as a pick in the buildings' directory would; SetBuildFromChoice
// then takes its values from there. The record is cleared first so that nothing of an earlier
// choice lingers. An empty variant means the building has no such value.
void ChooseBuilding(int AID, const Variant& ATotalS, const Variant& AKTerr)
{
    auto& c = client::services::SprChoice();
    client::services::ClearSprCommonRecord(c);
    c.Choose = true;
    c.ID = AID;
    c.BuildYear = Variant(int32_t(1958));
    c.TotalS = ATotalS;
    c.KTerr = AKTerr;
}

} // namespace

TEST_F(AppartCardCommandsTest, AChosenBuildingBringsItsAreaAndTerritoryCoefficientOnlyWhereTheObjectHasNone)
{
    MessageLog messages;
    // Kind 1 is the area and kind 6 the territory coefficient; both are removed so that the object
    // starts with neither. The delete sits in a CTE so that the statement ends in a select with a
    // row to return.
    Sql("with d as (delete from Koef where Key_ID = 125 and SpKoef_ID in (1, 6) returning 1) select count(*) from d");
    FCard = OpenAppartCard(125, 2, FList);
    ChooseBuilding(100, Variant(120.0), Variant());
    ASSERT_TRUE(FCard->SetBuildFromChoice(true)) << Errors.join(QLatin1Char('\n')).toStdString();
    db::TDataSet* koef = FCard->DetailDataSet(QStringLiteral("Koef"));
    ASSERT_TRUE(koef);
    EXPECT_EQ(KoefRows(koef, 1), 1);
    EXPECT_EQ(KoefRows(koef, 6), 0) << "no territory coefficient was given";
    // The card's own area field follows the coefficient row just added.
    EXPECT_DOUBLE_EQ(FCard->CDS->FieldByName(QStringLiteral("S")).AsFloat(), 120.0);
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("Build_ID")).AsInteger(), 100);
    // A picture is saved only when the environment variable names a folder; otherwise the step is
    // skipped.
    if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
        FCard->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/AppartCardFrm-building.png"));

    // the area is there now: only the territory coefficient comes; then nothing more
    ChooseBuilding(100, Variant(130.0), Variant(QStringLiteral("1,5")));
    ASSERT_TRUE(FCard->SetBuildFromChoice(true));
    // The building now offers 130, but a row of kind 1 exists, so it is neither doubled nor
    // overwritten: the save below still finds 120.
    EXPECT_EQ(KoefRows(koef, 1), 1);
    EXPECT_EQ(KoefRows(koef, 6), 1);
    ASSERT_TRUE(FCard->SetBuildFromChoice(true));
    EXPECT_EQ(KoefRows(koef, 1) + KoefRows(koef, 6), 2) << "both kinds there: nothing is added";

    ASSERT_TRUE(FCard->Save()) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Sql("select Build_ID from Appart where ID = 125"), "100");
    // trim_scale drops trailing zeros, so the text does not depend on the stored scale, and the
    // ordering fixes the sequence of the two kinds. The coefficient given as the text "1,5" is
    // stored as the number 1.5.
    EXPECT_EQ(Sql("select string_agg(SpKoef_ID || '=' || trim_scale(Val::numeric)::text, ';' order by SpKoef_ID) from Koef where "
                  "Key_ID = 125 "
                  "and SpKoef_ID in (1, 6)"),
        "1=120;6=1.5");
    // A new list and card show that the area comes from the database and not from the edited
    // card's memory.
    FCard = OpenAppartCard(125, 1, FList);
    EXPECT_DOUBLE_EQ(FCard->CDS->FieldByName(QStringLiteral("S")).AsFloat(), 120.0);
}

TEST_F(AppartCardCommandsTest, ACoefficientRowThatCannotBeMadeIsToldAndTheBuildingStays)
{
    MessageLog messages;
    Sql("with d as (delete from Koef where Key_ID = 125 and SpKoef_ID in (1, 6) returning 1) select count(*) from d");
    FCard = OpenAppartCard(125, 2, FList);
    // the coefficients' generator is gone: no key for the new row
    Sql("alter sequence gen.koef rename to koef_away; select 1");
    // Gives the sequence its name back in the destructor, so this happens even when an ASSERT
    // leaves the test early. As a local it is destroyed before TearDown, while the fixture can
    // still run SQL.
    struct TBack {
        std::function<void()> Undo;
        ~TBack() { Undo(); }
    } back {[this] { Sql("alter sequence gen.koef_away rename to koef; select 1"); }};
    // Both an area and a coefficient are given, so either row could have been added if a key were
    // to be had.
    ChooseBuilding(101, Variant(1480.0), Variant(1.0));
    EXPECT_FALSE(FCard->SetBuildFromChoice(true));
    // Must be fatal: the next check takes the first error, which an empty list does not have.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.front().startsWith(QStringLiteral("Не удалось перенести площадь здания в карточку:")))
        << Errors.front().toStdString();
    db::TDataSet* koef = FCard->DetailDataSet(QStringLiteral("Koef"));
    ASSERT_TRUE(koef);
    EXPECT_EQ(KoefRows(koef, 1) + KoefRows(koef, 6), 0) << "no row without a key";
    // The building's code is written before the coefficient rows are tried, and the failure does
    // not take it back.
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("Build_ID")).AsInteger(), 101) << "what was written before stays";
}

TEST_F(AppartCardCommandsTest, LinkingARoomToAnotherFlatAsksAboutItsDataAndCopiesTheYearOnlyOnYes)
{
    MessageLog messages;
    // the room as the rooms' list opens it
    FList = client::services::GetNewReestrDataSet(2);
    // This list needs a parameter that OpenAppartCard does not set, and its menu item is found by
    // register 21 instead of by work name, so the card is opened by hand.
    client::services::SetDataSetParam(FList.get(), QStringLiteral("Parent"), Variant(int32_t(1)));
    client::services::TReestrMenuItem rooms;
    client::services::GetReestrItemByReestrID(21, QString(), rooms);
    QString text;
    client::services::TReestrFilterOptions options;
    options.WhereSQL = QStringLiteral("M.ID = 165");
    ASSERT_TRUE(client::services::ApplyReestrMenuFilter(&rooms, FList.get(), text, options));
    FCard = std::make_unique<TAppartCardFrm>();
    ASSERT_TRUE(FCard->Init(FList.get(), nullptr, 2, 21, rooms.ID, true, true, 0, 0, 0, false, nullptr, nullptr));
    ASSERT_EQ(FCard->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 165);
    ASSERT_EQ(FCard->ObjectReestr(), 21) << Sql("select SpReestr_ID from Appart where ID = 165");
    EXPECT_EQ(TAppartCardFrm::MainObjectWord(1), QStringLiteral("здания"));
    EXPECT_EQ(TAppartCardFrm::MainObjectWord(8), QStringLiteral("основного объекта"));
    // Any flat but 162 will do, since 162 serves below as a second, different main object; the
    // minimum makes the choice repeatable.
    const int other = std::stoi(Sql("select min(ID) from Appart where SpReestr_ID = 1 and ID <> 162"));
    // A missing year is read as 0, the form in which it is compared with the card's field at the
    // end.
    const std::string year = Sql("select coalesce(Build_Year, 0) from Appart where ID = " + std::to_string(other));
    FCard->CDS->Edit();
    // The year 2001 is a marker: it must survive "Нет" and give way once the data is copied.
    FCard->CDS->FieldByName(QStringLiteral("Build_Year")).SetValue(Variant(int32_t(2001)));

    Answers = {2}; // "Нет"
    // The second argument says whether to ask. With true the reply decides about copying; with
    // false the data is copied at once, as the link to 162 below shows.
    FCard->SetObjLink(other, true);
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions.front().toStdString(), "Перенести данные (адреса, год постройки) из карточки помещения?");
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), other) << "the link stays";
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("Build_Year")).AsInteger(), 2001) << "nothing copied";

    FCard->SetObjLink(other, true);
    // Questions is not cleared between steps, so an unchanged count means that nothing new was
    // asked.
    EXPECT_EQ(Questions.size(), 1) << "the same main object again: nothing to do";
    FCard->SetObjLink(162, false);
    EXPECT_EQ(Questions.size(), 1) << "not asked";
    EXPECT_EQ(std::to_string(FCard->CDS->FieldByName(QStringLiteral("Build_Year")).AsInteger()),
        Sql("select coalesce(Build_Year, 0) from Appart where ID = 162"));
    Answers = {1}; // "Да"
    // The link stands at 162 by now, so going back to the first flat is a real change and the
    // question comes again.
    FCard->SetObjLink(other, true);
    EXPECT_EQ(std::to_string(FCard->CDS->FieldByName(QStringLiteral("Build_Year")).AsInteger()), year);
}

TEST_F(AppartCardCommandsTest, TheObjectsMainPlotFollowsItsLandLinksAndIsSavedWithThem)
{
    MessageLog messages;
    // The object gets main plot 201 and a second link, to 203, beside the one to 201 that it
    // already has. That makes the two rows expected in the form.
    Sql("update Appart set Land_ID = 201 where ID = 123; insert into ObjLand (ID, Key_ID, Land_ID) values (7401, 123, 203); "
        "select 1");
    FCard = OpenAppartCard(123, 2, FList);
    ASSERT_TRUE(FCard->PageControl->isTabVisible(FCard->PageControl->indexOf(FCard->ObjLandTab)));
    // The tab is made current and the events are processed before the land form is looked for
    // inside its dock panel.
    FCard->PageControl->setCurrentWidget(FCard->ObjLandTab);
    QApplication::processEvents();
    auto* panel = dynamic_cast<ui::TOrmelDockPanel*>(FCard->ObjLandTab->findChild<QWidget*>(QStringLiteral("ObjLand_DockPanel")));
    ASSERT_TRUE(panel);
    auto* form = dynamic_cast<client::details::TObjLandFrm*>(panel->EmbeddedForm());
    ASSERT_TRUE(form) << (messages.Texts + Errors + ClientFixture::Errors).join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(form->CDS_->RecordCount(), 2);
    if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
        FCard->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/AppartCardFrm-land.png"));
    // Reads the field anew at each call and gives 0 for null, so 0 stands for no main plot.
    const auto mainLand = [&] {
        const db::TField& f = FCard->CDS->FieldByName(QStringLiteral("Land_ID"));
        return f.IsNull() ? 0 : f.AsInteger();
    };
    EXPECT_EQ(mainLand(), 201);

    // the main plot's link goes: the first remaining link is the main plot; the last goes: none
    ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("Land_ID"), Variant(int32_t(201))));
    // Deletes the row the cursor was just put on, 201; the link to 203 remains and moves up.
    form->DelBtnClick();
    EXPECT_EQ(mainLand(), 203);
    form->DelBtnClick();
    EXPECT_EQ(form->CDS_->RecordCount(), 0);
    EXPECT_EQ(mainLand(), 0);

    // a plot typed by its code: none or an unknown one refused, a found one linked and the main plot
    form->AddBtnClick();
    QString error;
    EXPECT_FALSE(form->SetLand(QString(), error));
    EXPECT_EQ(error, QStringLiteral("Объект обязательно должен быть указан!!!"));
    // A refusal leaves the added row open for another try: three codes are given after a single
    // click on Add.
    EXPECT_FALSE(form->SetLand(QStringLiteral("999999"), error));
    EXPECT_EQ(error, QStringLiteral("Объект с кодом 999999 в Базе не найден!\r\n\r\nДля отмены нажмите ESC!"));
    ASSERT_TRUE(form->SetLand(QStringLiteral("204"), error)) << error.toStdString();
    // The object had no main plot left, so the newly linked one takes the place.
    EXPECT_EQ(mainLand(), 204);

    ASSERT_TRUE(FCard->Save()) << Errors.join(QLatin1Char('\n')).toStdString();
    // One save of the card writes the links together with the main plot: 201 and 203 are gone and
    // 204 alone is stored.
    EXPECT_EQ(Sql("select string_agg(Land_ID::text, ',' order by Land_ID) from ObjLand where Key_ID = 123"), "204");
    EXPECT_EQ(Sql("select Land_ID from Appart where ID = 123"), "204");
}

} // namespace

TEST_F(AppartCardCommandsTest, TheTenantIsShownByItsNameAndTheFlagsAsCheckBoxes)
{
    MessageLog messages;
    FCard = OpenAppartCard(125, 1, FList);
    ASSERT_TRUE(FCard);
    // the demo's premises 125 is let to subject 301: the clerk reads its name, not its code
    const QString tenant = FCard->CDS->FieldByName(QStringLiteral("ArName")).AsString();
    ASSERT_EQ(FCard->CDS->FieldByName(QStringLiteral("ArID")).AsInteger(), 301);
    // A blank name would let the comparison below succeed with two empty texts.
    ASSERT_FALSE(tenant.trimmed().isEmpty());
    auto* line = qobject_cast<QLineEdit*>(FCard->ArIDDBEdit->InnerWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), tenant);
    // every editor of a one-letter yes/no field of the card is a check box
    int flags = 0;
    for (ui::TOrmelDataEditor* e : ui::ChildrenOf<ui::TOrmelDataEditor>(*FCard)) {
        const db::TField* f = e->Field();
        // Only stored one-character text fields count as flags; editors with no field and fields
        // of another type, size or kind are passed over.
        if (!f || f->DataType() != TFieldType::ftString || f->Size() != 1 || f->FieldKind() != db::TFieldKind::fkData)
            continue;
        SCOPED_TRACE(f->FieldName().toStdString());
        EXPECT_EQ(e->Kind(), ui::TValueKind::vkFlag);
        EXPECT_NE(qobject_cast<QCheckBox*>(e->InnerWidget()), nullptr);
        ++flags;
    }
    // Keeps the test from passing when the loop found no flag at all.
    EXPECT_GT(flags, 0);
}

// An object leaving the archive: "Да" to the question clears its exclusion date, reason and document and deletes the
// exclusion's document links, read for it though the exclusion window was never opened; the save writes it all.
TEST_F(AppartCardCommandsTest, AnObjectLeavingTheArchiveLosesItsExclusionDocumentLinks)
{
    // Pins the starting point: state 3 with one exclusion link. The left join would still give a
    // row, with a count of 0, if the link were missing.
    ASSERT_EQ(Sql("select SpState_ID || '|' || count(l.ID) from Appart a left join ArhDocsOutLink l on l.Key_ID = a.ID"
                  " where a.ID = 128 group by a.SpState_ID"),
        "3|1");
    MessageLog messages;
    // The reply is a button's index: 1 for the question that starts with these words, 0 for the
    // others, the one about clearing the archive data among them.
    messages.Button = [](const QString& AText) { return AText.startsWith(QStringLiteral("Произвести автоматическое")) ? 1 : 0; };
    FCard = OpenAppartCard(128, 2, FList);
    ASSERT_TRUE(FCard);
    ASSERT_EQ(FCard->DetailDataSet(QStringLiteral("ArhDocsOutLink")), nullptr) << "not read before it is needed";
    ui::TOrmelDBLookupComboBox* state = FCard->StateDBLEdit;
    auto* combo = static_cast<QComboBox*>(state->InnerWidget());
    // The list is filled first, or state 2 could not be found in it.
    state->ApplyListSource();
    const int index = combo->findData(2);
    combo->setCurrentIndex(index);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is sent by hand.
    emit combo->activated(index);
    // An exception here does not end the test; the check of the state below decides whether the
    // choice went through.
    try {
        state->FinishEditing();
    } catch (const std::exception&) {
    }
    QApplication::processEvents();
    ASSERT_EQ(FCard->CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 2)
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Очистить информацию о сдаче объекта в архив?")));
    db::TDataSet* links = FCard->DetailDataSet(QStringLiteral("ArhDocsOutLink"));
    ASSERT_NE(links, nullptr);
    // The links were read when they were needed and then deleted: the set is open and empty.
    EXPECT_TRUE(links->Active() && links->IsEmpty());
    FCard->Press(FCard->SaveBtn);
    // In SQL, joining text with a null gives null, so each emptied column is turned into "-" to
    // keep the whole line readable.
    EXPECT_EQ(Sql("select SpState_ID || '|' || coalesce(EndDat::text, '-') || '|' || coalesce(SpArhReason_ID::text, '-') || '|'"
                  " || coalesce(DocsOut_ID::text, '-') from Appart where ID = 128"),
        "2|-|-|-")
        << (messages.Texts + Errors + Warnings).join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select count(*) from ArhDocsOutLink where Key_ID = 128"), "0");
}
