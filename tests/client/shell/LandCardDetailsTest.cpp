// The land plot card's detail windows over the real server and demo database: the history links, the
// change records, the share's object and periods, the tax office's data, and the cadastral number's copy.
#include "MainWindowFixture.h"
#include "client/details/addresses/AdrTextForm.h"
#include "client/foundation/DSUnit.h"
#include "client/leases/ArSpisForm.h"
#include "client/leases/_LandArForm.h"
#include "client/objects/AppartSpisForm.h"
#include "client/objects/ChangesForm.h"
#include "client/objects/HistForm.h"
#include "client/objects/IoLogObjForm.h"
#include "client/objects/LandCardCommands.h"
#include "client/objects/LandCardForm.h"
#include "client/objects/LandIFNSForm.h"
#include "client/objects/ObjDoljaForm.h"
#include "client/objects/UserOperForm.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Docking.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/DataSetProxy.h"
#include "ui/Hooks.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::details::T_AdrTextFrm;
using client::objects::T_ChangesFrm;
using client::objects::T_HistFrm;
using client::objects::T_LandIFNSFrm;
using client::objects::T_ObjDoljaFrm;
using client::objects::T_UserOperFrm;
using client::objects::TLandCardFrm;

namespace {

// Runs AWith on the next modal window of class T.
template <typename T> void WhenModal(std::function<void(T&)> AWith)
{
    // The poll has to be armed before the modal window is opened, because a modal exec blocks the
    // caller until the window closes. The timer has no parent and deletes itself when it is done.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // The counter is shared with the lambda, since this function returns long before the first
    // tick. With a 20 ms interval and a limit of 500 fruitless ticks, the wait gives up after
    // about ten seconds.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, AWith] {
        T* w = dynamic_cast<T*>(QApplication::activeModalWidget());
        // A tick that finds the window does not count as a try. When the limit is passed without a
        // window, AWith is never called, so callers start their result variables at values that
        // cannot pass, such as -1 or an empty string.
        if (w || ++*tries > 500) {
            // The timer stops before AWith runs, because AWith may open menus or process events,
            // and a live timer would then call it a second time on the same window. Deletion is
            // deferred because this code runs inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            if (w)
                AWith(*w);
        }
    });
    timer->start();
}

} // namespace

// The result joins the area, the quarter and the plot's number, with the separating colons coming
// from the first two parts. For " 0100 " the spaces go first, then the leading zero, which leaves
// 100. A lone "0" stays "0", so a number made of zeros does not become empty.
TEST(LandCardCommands, TheCopiedCadastralNumberDropsOnlyTheLeadingZerosOfThePlotsNumber)
{
    // The texts are kept as plain UTF-8 literals and converted at the call. The failing case is
    // named by its KNum, the one value that differs in each row.
    struct Case {
        const char *Area, *Kvartal, *KNum, *Expected;
    } cases[] = {
        {"61:44:", "0012345:", "0000123", "61:44:0012345:123"},
        {"61:44:", "0000001:", "12", "61:44:0000001:12"}, // zeros inside the quarter stay
        {"61 :44:", "00 12345:", " 0100 ", "61:44:0012345:100"}, // no space survives, inner zeros stay
        {"", "", "0", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            client::objects::CopyKNumText(QString::fromUtf8(c.Area), QString::fromUtf8(c.Kvartal), QString::fromUtf8(c.KNum)),
            QString::fromUtf8(c.Expected))
            << c.KNum;
}

// The fixture adds two things to the main window tests: the window hooks, installed before a test
// creates a TMain, and List, which puts a register page on a given plot so that its CDS can be
// handed to a card's Init.
class LandCardDetailsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function only, so the failure
        // has to be asked for here before going on.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
    }
    // The list of the register-tree node on the plot AID.
    TMainReestrPage* List(TMain& AMain, int ANode, int AID)
    {
        // A null result stands for a main window without a register page, a node that is not in
        // the tree, a page without a data set, or a plot that the node's list does not hold.
        // Callers therefore assert on the result before they open a card.
        TMainReestrPage* page = AMain.Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(ANode) : nullptr;
        if (!node)
            return nullptr;
        // The node's list has to be opened before the search, since CDS belongs to the node that
        // was opened last. The page returned is always the main window's own one, so a second call
        // of List moves the same page to another list and record.
        page->InitReestrMenuNode(node);
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        return page;
    }
};

// Three cards are opened in turn: one that adds a link and saves it, one that shows the saved link
// in view mode, and two unsaved copies at the end that differ in whether the source plot is
// archived. The copies are cancelled, so the rows of plots 211 and 207 stay as they are.
TEST_F(LandCardDetailsTest, AHistoryLinkIsSavedWithTheCardAndACopyOfAnArchivedPlotLinksOnlyToIt)
{
    // State 3 with an end date makes plot 211 an archived one, and this has to be written before
    // the main window reads its lists. The closing select 1 ends the batch with a query that has a
    // value, since Sql hands back a string.
    Sql("update Land set SpState_ID = 3, EndDat = '2020-06-30' where ID = 211; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 206);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TLandCardFrm card;
        // The last argument of Init is the mode the card opens in: 2 for editing here, 1 for
        // viewing and 4 for a copy in the later calls. The source record is the current one of
        // page->CDS, which List has just located.
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        auto* hist = dynamic_cast<T_HistFrm*>(card.CreateSubForm(QStringLiteral("Hist"), false));
        ASSERT_NE(hist, nullptr);
        // The window has not been shown yet, so isVisible would be false for any child.
        // isVisibleTo asks whether the panel would appear once its window does.
        EXPECT_FALSE(hist->NamePanel->isVisibleTo(hist)) << "a land card shows no names";
        EXPECT_EQ(hist->CDS_->RecordCount(), 0);
        hist->show();
        // A link is made in two steps: a new row first, then the object it points to. TakeObject
        // fills Hist_ID as well as the summary fields NKar and KNum, which are compared below with
        // the plot's own number and the server function's result.
        ASSERT_TRUE(hist->AddNewRecord());
        ASSERT_TRUE(hist->TakeObject(202));
        hist->CDS_->FieldByName(QStringLiteral("Hist_Name")).SetAsString(QStringLiteral("Объединен с участком гаражей"));
        EXPECT_EQ(hist->CDS_->FieldByName(QStringLiteral("NKar")).AsString(), QStringLiteral("З-202"));
        EXPECT_EQ(hist->CDS_->FieldByName(QStringLiteral("KNum")).AsString().toStdString(), Sql("select LGetFullKNum(202)"));
        // Saving happens in two stages. The history window's button posts the row into the card's
        // data and the card's own save writes it to the database, which is why the table is
        // queried only after the card has been saved and has closed.
        hist->SaveExitBtnClick();
        hist->hide();
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible());
    }
    EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select Hist_ID || '|' || Hist_Name from Hist where Key_ID = 206"), "202|Объединен с участком гаражей");
    {
        TLandCardFrm card; // opened again the link is there with its object's summary
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
        auto* hist = dynamic_cast<T_HistFrm*>(card.CreateSubForm(QStringLiteral("Hist"), false));
        ASSERT_NE(hist, nullptr);
        ASSERT_EQ(hist->CDS_->RecordCount(), 1);
        EXPECT_EQ(hist->CDS_->FieldByName(QStringLiteral("NKar")).AsString(), QStringLiteral("З-202"));
        // the linked plot's address in the read-only address panel, its looked-up names as names
        auto* address = hist->_AdrTextFrm ? dynamic_cast<T_AdrTextFrm*>(hist->_AdrTextFrm->Widget()) : nullptr;
        ASSERT_NE(address, nullptr);
        // The address panel has no data set of its own: it reads the address fields of the current
        // history row. Moving in the history list therefore changes the address shown.
        EXPECT_EQ(address->CDS, hist->CDS_);
        EXPECT_EQ(address->DomEdit->EditValue().AsString(), QStringLiteral("102"));
        EXPECT_EQ(address->StreetEdit->EditValue().AsString().toStdString(),
            Sql("select st.Name from Adr a join SpStreet st on st.ID = a.SpStreet_ID where a.Key_ID = 202 and a.SpAdrType_ID = "
                "0"));
        EXPECT_EQ(address->GorodEdit->EditValue().AsString().toStdString(),
            Sql("select g.Name from Adr a join SpGorod g on g.ID = a.SpGorod_ID where a.Key_ID = 202 and a.SpAdrType_ID = 0"));
        EXPECT_FALSE(hist->AddBtn->isEnabled()) << "view mode";
        EXPECT_TRUE(hist->KodDBEdit->ReadOnly());
    }

    // a copy of an archived plot with links of its own: one link, to the source
    ASSERT_EQ(Sql("select count(*) from Hist where Key_ID = 211"), "1");
    // Plot 211 has exactly one link of its own, so a record count of 1 in the copy would not tell
    // the two rules apart. The check that Hist_ID is 211 does: the link leads to the source plot
    // and is not the source's old link.
    page = List(main, 5, 211);
    ASSERT_NE(page, nullptr);
    TLandCardFrm copy;
    ASSERT_TRUE(copy.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 4));
    auto* hist = dynamic_cast<T_HistFrm*>(copy.CreateSubForm(QStringLiteral("Hist"), false));
    ASSERT_NE(hist, nullptr);
    ASSERT_EQ(hist->CDS_->RecordCount(), 1);
    EXPECT_EQ(hist->CDS_->FieldByName(QStringLiteral("Hist_ID")).AsInteger(), 211);
    // The link belongs to the copy's new key, not to the key of the plot it was copied from.
    // Otherwise saving the copy would add a link to the archived plot.
    EXPECT_EQ(
        hist->CDS_->FieldByName(QStringLiteral("Key_ID")).AsInteger(), copy.CDS->FieldByName(QStringLiteral("ID")).AsInteger());
    // The card was opened with mode 4, and its detail window works in mode 3. The two numbers are
    // not interchangeable.
    EXPECT_EQ(hist->Mode(), 3);
    // The copy and its link exist just in the card's pending data. Cancelling them drops both
    // before the card goes out of scope.
    copy.CancelUpdatesCDS();

    // a copy of a plot in force copies its links
    page = List(main, 5, 207);
    ASSERT_NE(page, nullptr);
    TLandCardFrm copy2;
    // Plot 207 was not archived above, so the other rule applies: its link to plot 201 is carried
    // over as it is, and no link to plot 207 itself appears.
    ASSERT_TRUE(copy2.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 4));
    hist = dynamic_cast<T_HistFrm*>(copy2.CreateSubForm(QStringLiteral("Hist"), false));
    ASSERT_NE(hist, nullptr);
    ASSERT_EQ(hist->CDS_->RecordCount(), 1) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(hist->CDS_->FieldByName(QStringLiteral("Hist_ID")).AsInteger(), 201);
    // The copied row keeps its target but not its key. With the source row's ID of 2 it would
    // stand for the existing link instead of a new one.
    EXPECT_NE(hist->CDS_->FieldByName(QStringLiteral("ID")).AsInteger(), 2) << "a key of its own";
    copy2.CancelUpdatesCDS();
}

// The same record is entered twice, first without its date and then with it. The first card is
// left unsaved and must write nothing; the second one writes its row with the card, and a copy
// made afterwards must ignore both rows of the source.
TEST_F(LandCardDetailsTest, AChangeRecordNeedsItsDateAndIsSavedWithTheCard)
{
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 201);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // The count is taken before the first card opens, so that the refusal can be checked against
    // the table as it was and not against a fixed number alone.
    const std::string before = Sql("select count(*) from Changes where Key_ID = 201");
    ASSERT_EQ(before, "1");
    {
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        auto* changes = dynamic_cast<T_ChangesFrm*>(card.CreateSubForm(QStringLiteral("Changes"), false));
        ASSERT_NE(changes, nullptr);
        EXPECT_EQ(changes->CDS_->RecordCount(), 1);
        changes->show();
        changes->AddBtnClick();
        ASSERT_EQ(changes->CDS_->State(), db::dsInsert);
        changes->CDS_->FieldByName(QStringLiteral("Content"))
            .SetAsString(QStringLiteral("Исправлена техническая ошибка в площади"));
        QStringList refused;
        // The message procedure is a global, so it is swapped for a recorder around one click and
        // put back right after it. The refusal reaches this procedure, which is why it is looked
        // for in the recorded list and not among the message boxes.
        const client::TDSMessageProc shown = client::DSMessageProc;
        client::DSMessageProc = [&](client::TDSMessageKind, const QString& AText) { refused << AText; };
        changes->SaveExitBtnClick(); // no date: refused, the record stays in edit
        client::DSMessageProc = shown;
        ASSERT_EQ(refused, QStringList {QStringLiteral("Дата изменений обязательно должна быть заполнена!")});
        // A refusal must not lose what the user typed: the row is still being inserted and the
        // window is still open, so the date can be filled in and the save repeated.
        EXPECT_EQ(changes->CDS_->State(), db::dsInsert);
        EXPECT_TRUE(changes->isVisible());
    }
    EXPECT_EQ(Sql("select count(*) from Changes where Key_ID = 201"), before) << "a refused record writes nothing";
    // Whatever boxes the first card raised while it closed with its unfinished record do not
    // belong to the second part, so the log starts empty for the check after the save.
    messages.Texts.clear();
    {
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        auto* changes = dynamic_cast<T_ChangesFrm*>(card.CreateSubForm(QStringLiteral("Changes"), false));
        ASSERT_NE(changes, nullptr);
        changes->show();
        changes->AddBtnClick();
        // The date is the one thing that differs from the refused record above. With it filled,
        // the same button accepts the row and the card's save goes through without a message.
        changes->CDS_->FieldByName(QStringLiteral("Dat")).SetValue(Variant(TDateTime::EncodeDate(2025, 3, 14)));
        changes->CDS_->FieldByName(QStringLiteral("Content"))
            .SetAsString(QStringLiteral("Исправлена техническая ошибка в площади"));
        changes->SaveExitBtnClick();
        changes->hide();
        card.Press(card.SaveBtn);
    }
    EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The row is picked by its new date, because plot 201 had another change record before and now
    // has two.
    EXPECT_EQ(Sql("select to_char(Dat, 'YYYY-MM-DD') || '|' || Content from Changes where Key_ID = 201 and Dat = '2025-03-14'"),
        "2025-03-14|Исправлена техническая ошибка в площади");
    // a copied card starts without change records
    TLandCardFrm copy;
    // page->CDS still stands on plot 201, which has two change records by now, so an empty list
    // here shows that copying leaves them out and not that there was nothing to copy.
    ASSERT_TRUE(copy.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 4));
    auto* changes = dynamic_cast<T_ChangesFrm*>(copy.CreateSubForm(QStringLiteral("Changes"), false));
    ASSERT_NE(changes, nullptr);
    EXPECT_EQ(changes->CDS_->RecordCount(), 0);
    EXPECT_EQ(changes->Mode(), 3);
    copy.CancelUpdatesCDS();
}

// The share card embeds a form with two data sets: ObjCDS_ holds the plot the share belongs to and
// CDS_ holds the periods of the share. The test reads the first, closes one period and adds
// another in the second, and leaves the writing to the card's save.
TEST_F(LandCardDetailsTest, AShareCardShowsItsPlotAndSavesANewPeriodStartingAsAWhole)
{
    TMain main(*FDM);
    // The share may be listed under either of two register nodes, so the second is tried when the
    // first does not hold it. The card is opened with the same arguments in both cases.
    TMainReestrPage* page = List(main, 24, 261);
    if (!page)
        page = List(main, 19, 261);
    ASSERT_NE(page, nullptr) << "the share 261 is in a list of land shares";
    MessageLog messages;
    {
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 24, 15, 2));
        card.show();
        // The card's pages are completed by events that follow its showing, so these are handled
        // before the embedded form is looked up.
        QApplication::processEvents();
        auto* panel = ui::ChildOf<ui::TOrmelDockPanel>(card, QStringLiteral("ObjDolja_DockPanel"));
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisibleTo(&card));
        auto* shares = dynamic_cast<T_ObjDoljaFrm*>(panel->EmbeddedForm());
        ASSERT_NE(shares, nullptr) << "the share's form is embedded in the card";
        ASSERT_NE(shares->ObjCDS_, nullptr);
        EXPECT_EQ(shares->ObjCDS_->FieldByName(QStringLiteral("NKar")).AsString(), QStringLiteral("З-200"));
        // the plot's main address in the read-only address panel
        auto* address = shares->_AdrTextFrm ? dynamic_cast<T_AdrTextFrm*>(shares->_AdrTextFrm->Widget()) : nullptr;
        ASSERT_NE(address, nullptr);
        // This address is the plot's, taken from ObjCDS_, and not one of the share's own. The
        // expected street is therefore read for key 200, while the card is open on record 261.
        EXPECT_EQ(address->CDS, shares->ObjCDS_.get());
        EXPECT_TRUE(address->isVisibleTo(shares));
        EXPECT_EQ(address->StreetEdit->EditValue().AsString().toStdString(),
            Sql("select st.Name from Adr a join SpStreet st on st.ID = a.SpStreet_ID where a.Key_ID = 200 and a.SpAdrType_ID = "
                "0"));
        EXPECT_EQ(address->DomEdit->EditValue().AsString(), QStringLiteral("100"));
        ASSERT_EQ(shares->CDS_->RecordCount(), 1); // 61/1000 since 2016
        shares->CDS_->Edit();
        // The old period is closed on 31 December 2024 and the new one starts on 1 January 2025,
        // so the two follow each other without a gap or an overlap.
        shares->CDS_->FieldByName(QStringLiteral("EndDat")).SetValue(Variant(TDateTime::EncodeDate(2024, 12, 31)));
        shares->CDS_->Post();
        shares->AddBtnClick();
        // A new period starts as 1/1, a whole. The two parts are then set separately, to 73 and
        // 1000, before the row is posted.
        EXPECT_EQ(shares->CDS_->FieldByName(QStringLiteral("Dolja_Up")).AsInteger(), 1);
        EXPECT_EQ(shares->CDS_->FieldByName(QStringLiteral("Dolja_Down")).AsInteger(), 1);
        shares->CDS_->FieldByName(QStringLiteral("Dolja_Up")).SetAsInteger(73);
        shares->CDS_->FieldByName(QStringLiteral("Dolja_Down")).SetAsInteger(1000);
        shares->CDS_->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2025, 1, 1)));
        shares->CDS_->Post();
        // The embedded form has no save of its own in this test. Both the changed period and the
        // added one are posted in its data set and reach the table with the card's save.
        card.Press(card.SaveBtn);
    }
    EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The order by BegDat makes the joined text predictable, and the casts to int keep decimals
    // out of it. The closed period comes first as 61/1000, then the new one as 73/1000.
    EXPECT_EQ(
        Sql("select string_agg(Dolja_Up::int || '/' || Dolja_Down::int, ',' order by BegDat) from ObjDolja where Key_ID = 261"),
        "61/1000,73/1000");

    // a plot that is not a share has no such panel
    page = List(main, 5, 200);
    ASSERT_NE(page, nullptr);
    TLandCardFrm plot;
    ASSERT_TRUE(plot.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
    plot.show();
    // (the demo's plot cards have a designed layout of their pages, which leaves the panel out)
    auto* panel = ui::ChildOf<ui::TOrmelDockPanel>(plot, QStringLiteral("ObjDolja_DockPanel"));
    // Both outcomes mean that the user sees no share panel: either the card's layout did not
    // create it, or it exists and is hidden.
    EXPECT_TRUE(panel == nullptr || !panel->isVisibleTo(&plot));
}

// The dialog works directly on the card's data set, so a value is in the card's record as soon as
// it is entered. The test checks that cancelling takes it back, that accepting keeps it in the
// card, and that the database changes with the card's save.
TEST_F(LandCardDetailsTest, TheTaxOfficeDialogEditsTheCardsRecordAndItsCancelLeavesItAsItWas)
{
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 205);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
        T_LandIFNSFrm dlg(&card);
        // The dialog gets the card's own data set and the mode, 1 for viewing. It is not executed
        // here, since the state of its buttons and editors is set by Init already.
        dlg.Init(card.CDS, 1);
        EXPECT_FALSE(dlg.SaveExitBtn->isEnabled()) << "view mode: only cancel";
        EXPECT_TRUE(dlg.PositionDKKEdit->ReadOnly());
        EXPECT_FALSE(dlg.ForIFNSEdit->isEnabled());
    }
    // The helper arms the wait and then opens the dialog, in that order, because ShowLandIFNS
    // returns when the dialog is closed. Its result tells whether the dialog was accepted.
    auto change = [](TLandCardFrm& ACard, const char* AValue, bool AOk) {
        WhenModal<T_LandIFNSFrm>([&ACard, AValue, AOk](T_LandIFNSFrm& d) {
            EXPECT_FALSE(d.PositionDKKEdit->ReadOnly());
            EXPECT_TRUE(d.IFNSUnloadDatEdit->ReadOnly());
            // The value is set through the card's data set, not through the dialog's editor. That
            // is the same record the dialog edits, and it is the change a cancel has to undo.
            ACard.CDS->Edit();
            ACard.CDS->FieldByName(QStringLiteral("PositionDKK")).SetAsString(QString::fromLatin1(AValue));
            AOk ? d.SaveExitBtn->click() : d.ExitBtn->click();
        });
        return client::objects::ShowLandIFNS(ACard);
    };
    {
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        // Field 05 is entered and cancelled, so the record must be back at 02. The second call
        // enters 07 and accepts it, which shows that the cancelled round left the record editable.
        EXPECT_FALSE(change(card, "05", false));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("PositionDKK")).AsString(), QStringLiteral("02")) << "cancelled";
        EXPECT_TRUE(change(card, "07", true));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("PositionDKK")).AsString(), QStringLiteral("07"));
        // Accepting the dialog changed just the card's record. The row in Land is written by this
        // save, and the table is queried after it.
        card.Press(card.SaveBtn);
    }
    EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select PositionDKK from Land where ID = 205"), "07");
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("PositionDKK")).AsString(), QStringLiteral("07"));
}

// The log window is tested on rows built in memory, so its counters can be checked against known
// numbers. The prefix function is tested first because it names the stored layout of the window.
TEST_F(LandCardDetailsTest, TheChangeLogCountsItsRowsTheFilteredOnesAndAPluginsTotal)
{
    // The results agree with cutting the name at its last underscore: "__ioLog_Copy" gives
    // "__ioLog", with the leading underscores kept. A name without an underscore comes back whole,
    // and an empty one stays empty.
    EXPECT_EQ(T_UserOperFrm::GetFilePrefix(QStringLiteral("UserOperCDS_")), QStringLiteral("UserOperCDS"));
    EXPECT_EQ(T_UserOperFrm::GetFilePrefix(QStringLiteral("__ioLog_Copy")), QStringLiteral("__ioLog"));
    EXPECT_EQ(T_UserOperFrm::GetFilePrefix(QStringLiteral("Plain")), QStringLiteral("Plain"));
    EXPECT_EQ(T_UserOperFrm::GetFilePrefix(QString()), QString());

    db::TMemDataSet rows;
    rows.AddField(QStringLiteral("Tables"), TFieldType::ftString, 64);
    // The second field exists to be hidden: its column is in the grid and can be found by name,
    // but its leading underscore keeps it from being available to the user.
    rows.AddField(QStringLiteral("_Hidden"), TFieldType::ftInteger);
    rows.CreateDataSet();
    for (int i = 0; i < 10; ++i) {
        rows.Append();
        rows.FieldByName(QStringLiteral("Tables")).SetAsString(QStringLiteral("Операция %1").arg(i));
        rows.FieldByName(QStringLiteral("_Hidden")).SetAsInteger(i);
        rows.Post();
    }
    {
        T_UserOperFrm log;
        log.InitForDataSet(&rows);
        EXPECT_EQ(log.StatusPanel0->text(), QStringLiteral("Записей: 10"));
        EXPECT_EQ(log.StatusPanel1->text(), QString());
        const int hidden = ui::FindColumnIndexByFieldName(*log.cxUserOperDBGrid, QStringLiteral("_Hidden"));
        ASSERT_GE(hidden, 0);
        EXPECT_FALSE(log.cxUserOperDBGrid->ColumnAvailable(hidden));
        // Of the row numbers 0 to 9 the filter passes 0, 4 and 8. The first panel goes on counting
        // the rows of the data set, 10, and the second panel shows the 3 that passed; without a
        // filter the second one is empty.
        log.cxUserOperDBGrid->DataController().SetRowFilter([](int ARow) { return ARow % 4 == 0; }); // 0, 4, 8
        EXPECT_EQ(log.StatusPanel0->text(), QStringLiteral("Записей: 10"));
        EXPECT_EQ(log.StatusPanel1->text(), QStringLiteral("Отфильтровано: 3"));
        // The total is given from outside and may exceed what was loaded. It is shown behind the
        // loaded count, as 10/250, and does not replace it.
        log.SetTotalRecordCount(250);
        EXPECT_EQ(log.StatusPanel0->text(), QStringLiteral("Записей: 10/250"));
    }
    // The emptied data set keeps its fields, so a new window can open on it. Its count reads 0 and
    // its export action is disabled.
    rows.EmptyDataSet();
    T_UserOperFrm empty;
    empty.InitForDataSet(&rows);
    EXPECT_EQ(empty.StatusPanel0->text(), QStringLiteral("Записей: 0"));
    EXPECT_FALSE(empty.actExport->isEnabled());
}

// The log's row count in the window is compared with the table's own count for the plot. The first
// card exists to make sure that there is at least one operation to show.
TEST_F(LandCardDetailsTest, TheLandCardsOperationsMenuShowsThePlotsChangeLog)
{
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    {
        TLandCardFrm card; // a save writes an operation of the plot
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Проверено при инвентаризации"));
        card.Press(card.SaveBtn);
    }
    // The count is read after the save that adds an operation and before the log is opened, so
    // both sides of the final comparison speak of the same rows.
    const std::string count = Sql("select count(*) from UserOper where Key_ID = 203");
    ASSERT_NE(count, "0");
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
    card.show();
    QMenu* menu = card.AutoBtn->menu();
    ASSERT_NE(menu, nullptr);
    // The items are looked up after the menu's aboutToShow signal, which is what a click on the
    // button would raise. Emitting it by hand brings the menu up to date without opening it on the
    // screen.
    emit menu->aboutToShow();
    QStringList items;
    QAction* log = nullptr;
    for (QAction* a : menu->actions()) {
        items << a->text();
        if (a->text() == QStringLiteral("Показать протокол операций"))
            log = a;
    }
    EXPECT_FALSE(items.contains(QStringLiteral("Включить в казну"))) << "no treasury item without an action";
    EXPECT_TRUE(items.contains(QStringLiteral("Записи об изменениях")));
    EXPECT_TRUE(items.contains(QStringLiteral("Выгрузить в ИФНС")));
    ASSERT_NE(log, nullptr);
    // The text stays empty unless the log window really opened, so the comparison below also fails
    // when the menu item does nothing.
    QString shown;
    WhenModal<T_UserOperFrm>([&shown](T_UserOperFrm& w) {
        shown = w.StatusPanel0->text();
        w.close();
    });
    // The trigger returns when the window has been closed by the waiting lambda. The text is
    // therefore filled before the next line compares it.
    log->trigger();
    EXPECT_EQ(shown, QStringLiteral("Записей: ") + QString::fromStdString(count));
}

// The plot's change log from its card: exported from its button's formats, its menu bar and its rows'
// popup; its window's size and its columns come back when the log of a record is opened again.
TEST_F(LandCardDetailsTest, TheChangeLogExportsItsRowsAndKeepsItsLayoutForTheNextLog)
{
    // The insert guarantees a row for the export whatever the other operations are, and on
    // conflict do nothing lets it run when the key is there already. The count has to be taken
    // after it.
    Sql("insert into UserOper (ID, Key_ID, User_ID, Oper_ID, Dat, Tables) values (990101, 203, 1, 1, now(), 'Выгрузка')"
        " on conflict do nothing; select 1");
    const int count = std::stoi(Sql("select count(*) from UserOper where Key_ID = 203"));
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // The map stands in for the layout storage: what one log window stores under a name is what
    // the next one gets back. A name that was not stored yet gives an empty array.
    QHash<QString, QByteArray> kept;
    const auto oldStore = ui::Hooks().GlobalStoreToStorageProc;
    const auto oldRestore = ui::Hooks().GlobalRestoreFromStorageProc;
    ui::Hooks().GlobalStoreToStorageProc = [&kept](const QString& AName, QByteArray& AStream, uint8_t) { kept[AName] = AStream; };
    ui::Hooks().GlobalRestoreFromStorageProc
        = [&kept](const QString& AName, QByteArray& AStream, uint8_t) { AStream = kept.value(AName); };
    // The hooks are global and capture the local map, so they must be put back on each way out,
    // including the early return of a failed ASSERT. The card is declared after this object and is
    // destroyed before it, which leaves the map in place while the card closes.
    struct TBack {
        std::function<void()> Do;
        ~TBack() { Do(); }
    } back {[&] {
        ui::Hooks().GlobalStoreToStorageProc = oldStore;
        ui::Hooks().GlobalRestoreFromStorageProc = oldRestore;
    }};
    QTemporaryDir dir;
    QStringList written;
    // The save dialog is replaced by a function that hands out file names in a row: oper0.txt,
    // oper1.txt and so on. The list doubles as a count of the exports that got as far as asking
    // for a file.
    client::services::MoneyWindows().SaveFileName = [&](const QString&, const QString&, const QString&, const QString&) {
        written << dir.filePath(QStringLiteral("oper%1.txt").arg(written.size()));
        return written.back();
    };
    client::services::MoneyWindows().OpenDocument = [](const QString&) { return true; };
    // The item is found by the format number stored in its data, not by its caption, so a changed
    // caption or order of the menu does not matter.
    auto textItem = [](QMenu* AMenu) -> QAction* {
        for (QAction* a : AMenu->actions())
            if (a->data().toInt() == client::services::efText)
                return a;
        return nullptr;
    };

    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
    card.show();
    QMenu* menu = card.AutoBtn->menu();
    ASSERT_NE(menu, nullptr);
    // The menu is refreshed and searched again at each call, so no action from an earlier opening
    // is reused. AWith can be captured by reference because trigger does not return before the
    // window is closed.
    const auto openLog = [&](const std::function<void(T_UserOperFrm&)>& AWith) {
        emit menu->aboutToShow();
        QAction* log = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Показать протокол операций"))
                log = a;
        ASSERT_NE(log, nullptr);
        WhenModal<T_UserOperFrm>([&AWith](T_UserOperFrm& w) {
            AWith(w);
            w.close();
        });
        log->trigger();
    };
    int formats = -1, barFormats = -1;
    bool popupAll = false;
    QVariant buttonFormat;
    int tables = -1;
    // The text format is exported once from each of three places: the button's menu, the menu bar
    // and the popup over the rows. The results are gathered in outer variables and checked after
    // the window has closed.
    openLog([&](T_UserOperFrm& w) {
        formats = int(w.ExportBtnMenu->actions().size());
        barFormats = int(w.TopMenu->actions().size());
        buttonFormat = w.actExport->data();
        EXPECT_TRUE(w.actExport->isEnabled());
        EXPECT_TRUE(w.ActionToolBar1->actions().contains(w.actExport));
        if (QAction* a = textItem(w.ExportBtnMenu))
            a->trigger();
        if (QAction* a = textItem(w.TopMenu))
            a->trigger();
        w.GPM_cxDBGridContainer->Popup(client::services::TGridPopupMenu::htCell, QPoint(0, 0));
        ui::TOrmelDynMenu& entries = w.OrmelProperties().DynamicMenuItems;
        // The popup's export entry exists just for this one grid, so exactly one dynamic entry is
        // expected. Should it be absent, popupAll stays false and the number of files falls short
        // of three, and both are checked below.
        if (entries.Count() == 1 && entries[0].ExportAll) {
            popupAll = entries[0].ExportAll->isEnabled();
            if (QAction* a = textItem(entries[0].ExportAll->menu()))
                a->trigger();
        }
        w.GridPopupMenu->hide();
        // the user narrows the window and hides a column
        w.resize(700, 380);
        tables = ui::FindColumnIndexByFieldName(*w.cxUserOperDBGrid, QStringLiteral("Tables"));
        ASSERT_GE(tables, 0);
        w.cxUserOperDBGrid->header()->setSectionHidden(tables, true);
    });
    QMenu* global = client::services::GlobalExportMenu();
    EXPECT_EQ(formats, int(global->actions().size()));
    EXPECT_EQ(barFormats, int(global->actions().size()));
    QAction* def = client::services::GetDefaultMenuItem(global);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(buttonFormat, def->data()) << "the button's own click exports in the default format";
    EXPECT_TRUE(popupAll);
    // One file per place of export. A smaller number means that one of the three menus had no text
    // item or that its item wrote nothing.
    ASSERT_EQ(written.size(), 3) << messages.Texts.join(QLatin1Char('|')).toStdString();
    for (const QString& file : written) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Each file holds a header line and one line per operation. Empty parts are skipped so
        // that a final line break does not count as a row.
        ASSERT_EQ(lines.size(), count + 1) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("Пользователь")) && lines[0].contains(QStringLiteral("Операция")))
            << lines[0].toStdString();
        EXPECT_FALSE(lines[0].contains(QStringLiteral("Key_ID"))) << "hidden keys are not exported";
    }
    // the card's working copy of the log: its name's prefix names the stored window and columns
    EXPECT_TRUE(kept.contains(QStringLiteral("Протокол_операций (_UserOperCDS)")))
        << QStringList(kept.keys()).join(QLatin1Char('|')).toStdString();
    // The log opened from the card is stored under two names that differ in an underscore and a
    // space. The part in brackets is the prefix taken from the data set's name, so the logs of
    // different records share one layout.
    EXPECT_TRUE(kept.contains(QStringLiteral("Протокол операций (_UserOperCDS)")));

    QSize size;
    bool tablesHidden = false;
    // The second window is a new object, so its size and the hidden column can come from the
    // stored layout alone. The column index found in the first window is used again, which relies
    // on the same order of columns.
    openLog([&](T_UserOperFrm& w) {
        size = w.size();
        tablesHidden = w.cxUserOperDBGrid->header()->isSectionHidden(tables);
    });
    EXPECT_EQ(size, QSize(700, 380));
    EXPECT_TRUE(tablesHidden);
}

// The window asks the server's synchronisation procedure for the plot and reads the log again
// whether or not the call succeeds. Both outcomes are produced in one window: first with no such
// function in the database, then with a small one created on the spot.
TEST_F(LandCardDetailsTest, TheExchangeLogAsksTheSynchronisationOfThePlotItselfAndShowsWhatCameBack)
{
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 200);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
    card.show();
    QMenu* menu = card.AutoBtn->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    QAction* exchange = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Информационный обмен"))
            exchange = a;
    ASSERT_NE(exchange, nullptr) << "the database has the exchange log";

    // The counts go 3, 4, 5. Row 90 is inserted past the window, so it can be seen after the
    // failed call just because the log was read again; row 91 is written by the function itself.
    int before = -1, afterFailure = -1, after = -1;
    QString table;
    WhenModal<client::objects::T_ioLogObjFrm>([&](client::objects::T_ioLogObjFrm& w) {
        before = w.CDS_->RecordCount();
        w.CDS_->First();
        table = w.CDS_->FieldByName(QStringLiteral("RuDesc")).AsString();
        // the exchange's procedure is not there: the error, the log read again all the same
        Sql("insert into ioLogObj (ID, Key_ID, Dat, TableDesc, ioOper, ioFlag) values (90, 200, now(), 'Land', 2, 1); select 1");
        w.ioFullSyncBtnClick();
        afterFailure = w.CDS_->RecordCount();
        // The function records its arguments in a table of its own, which shows afterwards what
        // key and table name the window passed. It also adds a log row, as a real exchange would.
        Sql("create table ioCalls (Obj_ID integer, ObjName varchar);"
            " create function ioFullSync(v_obj_id integer, v_objname varchar) returns void language sql as $f$"
            " insert into ioCalls values (v_obj_id, v_objname);"
            " insert into ioLogObj (ID, Key_ID, Dat, TableDesc, ioOper, ioFlag, Prim)"
            " values (91, v_obj_id, now(), v_objname, 2, 1, 'Полная синхронизация') $f$; select 1");
        w.ioFullSyncBtnClick();
        after = w.CDS_->RecordCount();
        w.close();
    });
    exchange->trigger();
    EXPECT_EQ(before, 3);
    EXPECT_EQ(table, QStringLiteral("Земельные участки")) << "the newest row first";
    EXPECT_EQ(afterFailure, 4);
    EXPECT_EQ(after, 5);
    EXPECT_EQ(Sql("select string_agg(Obj_ID || '|' || ObjName, ',') from ioCalls"), "200|Land")
        << "the plot's own key and table, not a lease's";
    // Two clicks give two messages: the server's error for the first and the notice about
    // reopening the card for the second. The notice does not follow a failed call.
    ASSERT_EQ(messages.Texts.size(), 2) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // PostgreSQL folds unquoted names to lower case in its error text, so the name is compared
    // without regard to case.
    EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("iofullsync"), Qt::CaseInsensitive)) << messages.Texts[0].toStdString();
    EXPECT_EQ(messages.Texts[1], QStringLiteral("Изменения в карточке будут отражены при ее повторном открытии"));
}

// The exchange log's rows go out as the grid shows them: from the button's menu of formats, from the
// rows' popup, and by Ctrl+E as Excel 97-2003; an emptied log offers no export and writes nothing.
TEST_F(LandCardDetailsTest, TheExchangeLogExportsItsRowsFromTheButtonsMenuThePopupAndTheShortcut)
{
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 200);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
    card.show();
    QMenu* menu = card.AutoBtn->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    QAction* exchange = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Информационный обмен"))
            exchange = a;
    ASSERT_NE(exchange, nullptr);

    QTemporaryDir dir;
    QStringList written, opened;
    // Only exports that ask for a file name pass through here. The Ctrl+E export does not add to
    // this list, which is why two names are expected below although three exports are started on a
    // filled log.
    client::services::MoneyWindows().SaveFileName = [&](const QString&, const QString&, const QString&, const QString&) {
        written << dir.filePath(QStringLiteral("log%1.txt").arg(written.size()));
        return written.back();
    };
    client::services::MoneyWindows().OpenDocument = [&](const QString& AFile) {
        opened << AFile;
        return true;
    };
    auto textItem = [](QMenu* AMenu) -> QAction* {
        for (QAction* a : AMenu->actions())
            if (a->data().toInt() == client::services::efText)
                return a;
        return nullptr;
    };
    int rows = -1, formats = -1;
    // The two flags start at the opposite of what is expected, so a popup entry that cannot be
    // found fails the checks and does not pass by accident.
    bool allWithRows = false, allWhenEmpty = true;
    QWidget* popupShown = nullptr;
    WhenModal<client::objects::T_ioLogObjFrm>([&](client::objects::T_ioLogObjFrm& w) {
        rows = w.CDS_->RecordCount();
        formats = int(w.ExportBtnMenu->actions().size());
        EXPECT_EQ(w.ExportBtn->menu(), w.ExportBtnMenu);
        if (QAction* a = textItem(w.ExportBtnMenu))
            a->trigger();
        // the rows' popup, as a right click opens it
        w.GPM_cxDBGridContainer->Popup(client::services::TGridPopupMenu::htCell, QPoint(0, 0));
        // The popup is read while it is open. It is hidden again further down, before the
        // shortcut's action runs.
        popupShown = QApplication::activePopupWidget();
        ui::TOrmelDynMenu& entries = w.OrmelProperties().DynamicMenuItems;
        if (entries.Count() == 1 && entries[0].ExportAll) {
            allWithRows = entries[0].ExportAll->isEnabled();
            if (QAction* a = textItem(entries[0].ExportAll->menu()))
                a->trigger();
        }
        w.GridPopupMenu->hide();
        EXPECT_EQ(w.ActionExport->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
        // The action is triggered directly, and its key is checked separately in the line above.
        // This spares the test from depending on which widget has the keyboard focus.
        w.ActionExport->trigger();
        // an emptied log: nothing to export
        Sql("delete from ioLogObj where Key_ID = 200; select 1");
        // The rows were deleted past the window, so its data set has to be read again first. The
        // popup's handler then sets the entry's state anew from the empty list.
        w.RefreshBtnClick();
        w.GridPopupMenuPopup();
        if (entries.Count() == 1 && entries[0].ExportAll)
            allWhenEmpty = entries[0].ExportAll->isEnabled();
        // The export is tried once more on the empty log. It must end in the notice that the data
        // set is empty, before a file name is asked for, so the number of written files stays at
        // two.
        if (QAction* a = textItem(w.ExportBtnMenu))
            a->trigger();
        w.close();
    });
    exchange->trigger();
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(formats, int(client::services::GlobalExportMenu()->actions().size()));
    EXPECT_NE(popupShown, nullptr);
    EXPECT_TRUE(allWithRows);
    EXPECT_FALSE(allWhenEmpty);
    ASSERT_EQ(written.size(), 2) << messages.Texts.join(QLatin1Char('|')).toStdString()
                                 << Infos.join(QLatin1Char('|')).toStdString() << Warnings.join(QLatin1Char('|')).toStdString();
    for (const QString& file : written) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Three log rows and the header give four lines in both files, so the button's menu and
        // the popup write the same set of rows.
        ASSERT_EQ(lines.size(), 4) << "the header and the three rows:\n" << lines.join(QLatin1Char('\n')).toStdString();
        // the shown columns only, the newest row first
        EXPECT_TRUE(lines[0].contains(QStringLiteral("Операция")) && lines[0].contains(QStringLiteral("Таблица")))
            << lines[0].toStdString();
        EXPECT_FALSE(lines[0].contains(QStringLiteral("Код записи")));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("Земельные участки"))) << lines[1].toStdString();
    }
    // Ctrl+E: Excel 97-2003, handed to the desktop where the office suite converts it, else its refusal
    const bool xls = opened.size() == 3 && opened[2].endsWith(QStringLiteral(".xls")) && QFileInfo(opened[2]).size() > 0;
    const bool refused
        = opened.size() == 2 && Warnings.size() == 1 && Warnings[0].contains(QStringLiteral("Microsoft Excel 97-2003"));
    EXPECT_TRUE(xls || refused) << opened.join(QLatin1Char('|')).toStdString() << Warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Набор данных пуст")});
}

// The plot card's contracts: the land-lease contracts holding the plot; a new contract for a pledged plot
// is asked about, and refused outright in the registers that never take a pledged plot.
TEST_F(LandCardDetailsTest, ThePlotsContractsListItsLeasesAndAPledgedPlotStopsANewOneWhereTheRegisterSays)
{
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 200);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // Opens a view-mode card on the located plot and docks the contract list into it. The panel is
    // created here and its name carries the alias, and it is a child of the card, which destroys
    // it. A null result means that the card did not open or that another kind of form was
    // embedded.
    auto open = [&](TLandCardFrm& ACard) -> client::leases::T_LandArFrm* {
        if (!ACard.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1))
            return nullptr;
        ACard.show();
        // the plot card's dock "Договоры (ЗУ)"
        auto* panel = new ui::TOrmelDockPanel(&ACard);
        panel->SetName(QStringLiteral("LArenda_DockPanel"));
        client::EmbedDockForm(ACard, *panel, QStringLiteral("LArenda"));
        return dynamic_cast<client::leases::T_LandArFrm*>(panel->EmbeddedForm());
    };
    // The list of dockable forms is global. It is emptied and filled again, so the alias LArenda
    // finds its form whatever ran before and no form is registered twice.
    client::ClearDockForms();
    client::RegisterDockForms();
    // a sub-plot of plot 200 leased on its own
    Sql("insert into Land (ID, Main_ID, Parent_ID, NKar, SpState_ID, SpReestr_ID) values (990611, 200, 200, 'З-990611', 2, 20);"
        "insert into LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, SpLArType_ID, DogNum, DogDat, "
        "BegDat) values (700000096, 700000096, 700000096, 0, 2, 157, 1, '157/2024-096', '2024-03-01', '2024-03-01');"
        "insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, FromTo) values "
        "(990611, 700000096, 700000096, 990611, 'Y', '2024-03-01', false); select 1");
    {
        TLandCardFrm card;
        client::leases::T_LandArFrm* list = open(card);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->CDS, nullptr);
        EXPECT_TRUE(list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000001)))) << "157/2020-012 leases plot 200";
        // The panel under the list follows the list's current record through events, so these are
        // handled before its contract number is compared.
        QApplication::processEvents();
        // the current contract in short below the list: a land contract's, not a land-tax record's
        EXPECT_EQ(list->ContractPanel->DogNumDBEdit->EditValue().AsString(), QStringLiteral("157/2020-012"));
        EXPECT_TRUE(list->ContractPanel->DogRegNumDBEdit->isVisibleTo(list->ContractPanel));
        EXPECT_FALSE(list->ContractPanel->NalogPanel->isVisibleTo(list->ContractPanel));
        EXPECT_FALSE(list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000003)))) << "a lease of another plot";
        // MayOpen is asked with mode 4 for a new contract. For a plot without a pledge it agrees
        // and shows no box.
        EXPECT_TRUE(list->MayOpen(4)) << "a plot that is not pledged";
        EXPECT_EQ(messages.Texts, QStringList());
        // a main plot offers its sub-plots' contracts as well
        ASSERT_NE(list->SubObjCB, nullptr);
        EXPECT_TRUE(list->SubObjCB->isVisibleTo(list));
        // The sub-plot's contract is held by plot 990611 and not by plot 200, so it is absent at
        // first. Ticking the box adds it to the plot's own contracts, and clearing the box takes
        // it out again.
        EXPECT_FALSE(list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000096))));
        list->SubObjCB->setChecked(true);
        EXPECT_TRUE(list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000096)))) << "the sub-plot's lease";
        EXPECT_TRUE(list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000001))));
        list->SubObjCB->setChecked(false);
        EXPECT_FALSE(list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000096))));
    }
    // the plot pledged since 2024, and a contract of register 169 on it
    Sql("insert into LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, SpLArType_ID, DogNum, DogDat, "
        "BegDat) values (700000094, 700000094, 700000094, 0, 2, 126, 1, '126/2024-094', '2024-01-10', '2024-01-10'),"
        "(700000095, 700000095, 700000095, 0, 2, 169, 1, '169/2024-095', '2024-02-01', '2024-02-01');"
        "insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, FromTo) values "
        "(990591, 700000094, 700000094, 200, 'Y', '2024-01-10', false), "
        "(990592, 700000095, 700000095, 200, 'Y', '2024-02-01', false); select 1");
    {
        TLandCardFrm card;
        client::leases::T_LandArFrm* list = open(card);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000001))));
        // The answer depends on the register of the list's current contract, so the row is located
        // before each question. Contract 700000001 belongs to register 157, where the pledge is a
        // question that the test's message log answers with consent.
        EXPECT_TRUE(list->MayOpen(4)) << "register 157 asks, and the user goes on";
        EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Объект передан в залог!\r\n\r\nПродолжить?")});
        messages.Texts.clear();
        ASSERT_TRUE(list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000095))));
        // The current row is now the contract of register 169. The same pledge leads to a plain
        // statement without the question, and the call returns false.
        EXPECT_FALSE(list->MayOpen(4));
        EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Объект передан в залог!")}) << "register 169 only says so";
        messages.Texts.clear();
        // Mode 1 is viewing. It returns true with the same row of register 169 still current, and
        // shows no box.
        EXPECT_TRUE(list->MayOpen(1)) << "viewing is never stopped";
        EXPECT_EQ(messages.Texts, QStringList());
    }
    // The links in ArObj go first, then the contracts and the sub-plot they refer to, so no row is
    // left pointing at a deleted one.
    Sql("delete from ArObj where ID in (990591, 990592, 990611); delete from LArenda where ID in (700000094, 700000095, "
        "700000096);"
        "delete from Land where ID = 990611; select 1");
}

// The reports get the plot's current lease and tax-potential records from the lists docked into the card,
// and a report's preparatory procedure that changed the plot is seen in the card afterwards.
TEST_F(LandCardDetailsTest, TheReportsGetThePlotsCurrentContractsAndTheCardReadsWhatAProcedureChanged)
{
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 200);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    client::ClearDockForms();
    client::RegisterDockForms();
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
    card.show();
    // Docks a list under the given alias and returns its data set, or null when the embedded form
    // is of another type. Leases and tax records are shown by the same form class, so one helper
    // serves both.
    auto dock = [&card](const char* AAlias) {
        auto* panel = new ui::TOrmelDockPanel(&card);
        panel->SetName(QString::fromLatin1(AAlias) + QStringLiteral("_DockPanel"));
        client::EmbedDockForm(card, *panel, QString::fromLatin1(AAlias));
        auto* list = dynamic_cast<client::leases::T_LandArFrm*>(panel->EmbeddedForm());
        return list ? list->CDS : nullptr;
    };
    db::TDataSet* leases = dock("LArenda");
    db::TDataSet* taxes = dock("LNalog");
    ASSERT_NE(leases, nullptr);
    ASSERT_NE(taxes, nullptr);
    // The report variables take the current record of each docked list, so both lists are put on
    // known rows before the variables are filled.
    ASSERT_TRUE(leases->Locate(QStringLiteral("ID"), Variant(int32_t(700000001))));
    ASSERT_TRUE(taxes->Locate(QStringLiteral("ID"), Variant(int32_t(700007700)))) << "the plot's tax potential НП-2025-001";
    card.FillCardReportVariables();
    const auto& vars = client::services::CardReportVariables();
    auto var = [&vars](const char* AName) { return client::services::GetReportVariable(vars, QString::fromLatin1(AName)); };
    EXPECT_EQ(var("CR_LARENDA_ID").AsInteger(), 700000001);
    EXPECT_EQ(var("CR_LNALOG_ID").AsInteger(), 700007700);
    // No list for these aliases is docked into the card, so their variables have to read as 0. A
    // key left over from another card would be passed to the report otherwise.
    for (const char* none : {"CR_AUCTION_ID", "CR_AUCTIONBIDDER_ID", "CR_ISK_ID"})
        EXPECT_EQ(var(none).AsInteger(), 0) << none;

    // the reports window whose report ran a procedure that wrote into the plot
    auto& windows = client::services::MoneyWindows();
    const auto reports = windows.ReportsWindow;
    int shownFor = 0;
    // Stands in for the reports window: it notes the object it was opened for, changes the plot in
    // the database as a report's procedure would, and raises the flag that tells the card about
    // it.
    windows.ReportsWindow = [this, &shownFor](const client::services::TReportsWindowArgs& AArgs) {
        shownFor = AArgs.ObjID;
        Sql("update Land set Prim = 'Уточнено отчетом' where ID = 200; select 1");
        client::services::ReportProcBeforeExecuted() = true;
        return true;
    };
    // The original text is kept so that the row can be put back after the call. A NULL is read as
    // an empty string, and nullif turns that into NULL again on the way back.
    const std::string prim = Sql("select coalesce(Prim, '') from Land where ID = 200");
    card.PrintBtnClick();
    windows.ReportsWindow = reports;
    Sql("update Land set Prim = nullif('" + prim + "', '') where ID = 200; select 1");
    EXPECT_EQ(shownFor, 200);
    EXPECT_FALSE(client::services::ReportProcBeforeExecuted()) << "the card clears the flag";
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 200);
    // The database row has already been restored at this point, so the report's text can be in the
    // card just because PrintBtnClick read the record again while the change was there.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Prim")).AsString(), QStringLiteral("Уточнено отчетом"));
    EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}

// The quarter list while down and the inclusion-reason list while its editor has the focus are narrowed for
// the plot's register item, and whole again afterwards.
TEST_F(LandCardDetailsTest, TheQuarterAndInclusionReasonListsAreNarrowedForThePlotsRegisterItem)
{
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // A copy of the program's hooks is kept by value. The recorders below call it, so the lists
    // are really narrowed and widened, and it is assigned back at the end.
    const auto program = client::services::LookupListHooks();
    QStringList calls;
    auto& hooks = client::services::LookupListHooks();
    hooks.SetLookupFilter
        = [&](ui::TOrmelDBLookupComboBox* AEditor, db::TDataSet* ARecord, int AReestr, int AUr, const QString& ABase) {
              // The call is noted with the editor's name and the register item, then passed on.
              // The 20 in the expected lines is the value given to the card's Init.
              calls << QStringLiteral("set %1 %2").arg(AEditor->objectName()).arg(AReestr);
              program.SetLookupFilter(AEditor, ARecord, AReestr, AUr, ABase);
          };
    hooks.ClearLookupFilter = [&](ui::TOrmelDBLookupComboBox* AEditor) {
        calls << QStringLiteral("clear ") + AEditor->objectName();
        program.ClearLookupFilter(AEditor);
    };
    {
        TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
        card.show();
        auto* inner = static_cast<ui::TLookupCombo*>(card.KvartalDBLEdit->InnerWidget());
        // Opening the list must narrow it and closing it must make it whole again. The events are
        // handled before the next editor is touched, which keeps the order of the noted calls
        // fixed.
        inner->showPopup();
        inner->hidePopup();
        QApplication::processEvents();
        // the focus entering and leaving the editor, as the application reports it
        QWidget* reason = card.CreateReasonDbLEdit->InnerWidget();
        // The application's own signal is emitted, so the test does not need an active window with
        // real keyboard focus. The card is told that the reason editor got the focus and then lost
        // it.
        emit qApp->focusChanged(card.PrimDBEdit, reason);
        emit qApp->focusChanged(reason, card.PrimDBEdit);
    }
    hooks = program;
    // The order matters as well as the content: each set is followed by the clear of the same
    // editor, so no list stays narrowed while the next one is used.
    EXPECT_EQ(calls,
        (QStringList {QStringLiteral("set KvartalDBLEdit 20"), QStringLiteral("clear KvartalDBLEdit"),
            QStringLiteral("set CreateReasonDbLEdit 20"), QStringLiteral("clear CreateReasonDbLEdit")}));
}

// A document saved elsewhere shows its new number, type and date in the plot card's inclusion link, found
// through the card's registration as the document rules find it.
TEST_F(LandCardDetailsTest, TheInclusionLinkFollowsADocumentSavedElsewhere)
{
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    card.show();
    // The creation page and its link data set are made before the document arrives from outside,
    // so there is a row for the refresh to reach.
    card.CreateCreateFrm(false);
    db::TDataSet* links = card.DetailDataSet(QStringLiteral("CreateDocsInLink"));
    ASSERT_NE(links, nullptr);
    ASSERT_TRUE(links->Locate(QStringLiteral("Docs_ID"), Variant(int32_t(50)))) << "the plot's inclusion document";
    // The card is looked up under the name it registered itself with, its object name after a
    // fixed prefix. The comparison below makes sure that this is the very card and not another
    // open one.
    auto* window = dynamic_cast<client::datasets::IDocLinksWindow*>(
        client::services::Services().Windows().Find(QStringLiteral("Tek_") + card.objectName()));
    ASSERT_EQ(window, static_cast<client::datasets::IDocLinksWindow*>(&card));
    // The flag is checked before the refresh too. Without this, a card that was already changed
    // would make the later check say nothing about the refresh.
    ASSERT_FALSE(card.IsChangeCard());
    const TDateTime day = TDateTime::EncodeDate(2024, 5, 17);
    // The arguments are the document's key and its new number, type and date. The row of the link
    // with Docs_ID 50 must take all three.
    window->RefreshDocsLinkDisplayStr(50, QStringLiteral("17-п/2024"), Variant(int32_t(2)), Variant(day));
    ASSERT_TRUE(links->Locate(QStringLiteral("Docs_ID"), Variant(int32_t(50))));
    EXPECT_EQ(links->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("17-п/2024"));
    EXPECT_EQ(links->FieldByName(QStringLiteral("DDoc")).AsDateTime(), day);
    EXPECT_EQ(links->FieldByName(QStringLiteral("SpDocType_ID")).AsInteger(), 2);
    EXPECT_FALSE(card.IsChangeCard()) << "the link shows what the server keeps: nothing of the card's to save";
    // The card has no link to this key, so the call must change no row. The link of document 50
    // keeps the number it got a moment ago.
    window->RefreshDocsLinkDisplayStr(99999, QStringLiteral("чужой"), Variant(int32_t(1)), Variant(day));
    EXPECT_EQ(links->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("17-п/2024")) << "another document";
    card.CancelUpdatesCDS();
}

// The right holders' and the classification pages of the plot 203 show their rows, and their document links
// take a document's new number and date when it is saved elsewhere; the other rows stay as they were.
TEST_F(LandCardDetailsTest, TheRightHoldersAndClassificationLinksFollowADocumentSavedElsewhere)
{
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    card.show();
    QApplication::processEvents();
    // the page of that alias made current, as a click on its tab does
    auto pageForm = [&card](const QString& AAlias) -> client::datasets::IOwningWindow* {
        auto* panel = ui::ChildOf<ui::TOrmelDockPanel>(card, AAlias + QStringLiteral("_DockPanel"));
        if (!panel)
            return nullptr;
        for (QWidget* w = panel->parentWidget(); w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i) == panel || tabs->widget(i)->isAncestorOf(panel))
                        tabs->setCurrentIndex(i);
                break;
            }
        QApplication::processEvents();
        return dynamic_cast<client::datasets::IOwningWindow*>(panel->EmbeddedForm());
    };
    client::datasets::IOwningWindow* owners = pageForm(QStringLiteral("Owners"));
    client::datasets::IOwningWindow* classes = pageForm(QStringLiteral("Classification"));
    ASSERT_NE(owners, nullptr) << "the plot's right holders page";
    ASSERT_NE(classes, nullptr) << "the plot's classification page";
    db::TDataSet* holders = owners->DataSet(QStringLiteral("CDS_"));
    db::TDataSet* classRows = classes->DataSet(QStringLiteral("CDS_"));
    ASSERT_TRUE(holders && holders->Locate(QStringLiteral("ID"), Variant(int32_t(8400)))) << "Брагин's share";
    ASSERT_TRUE(classRows && classRows->Locate(QStringLiteral("ID"), Variant(int32_t(12700))))
        << "the water main's protection zone";
    // Gives a row as number|date, or a dash when the row is not there. It leaves the data set
    // standing on the row it was asked for, so a field read right after it belongs to that row.
    auto shown = [](db::TDataSet* ARows, int ARow, const char* ANum = "NDoc", const char* ADat = "DDoc") {
        if (!ARows->Locate(QStringLiteral("ID"), Variant(int32_t(ARow))))
            return QStringLiteral("-");
        return ARows->FieldByName(QString::fromLatin1(ANum)).AsString() + QLatin1Char('|')
            + ARows->FieldByName(QString::fromLatin1(ADat)).AsDateTime().ToQDate().toString(Qt::ISODate);
    };
    // both halves rest on the one extract; the protection zone on the administration's order
    const QString extract = QStringLiteral("61:44:0000003:25-61/001/2019-1|2019-04-15");
    // Rows 8400 and 8401 show the same document. Both are checked before the refresh, so that the
    // change can be told from a value that was there all along.
    ASSERT_EQ(shown(holders, 8400), extract);
    ASSERT_EQ(shown(holders, 8401), extract);
    ASSERT_EQ(shown(classRows, 12700), QStringLiteral("412-р|2021-03-01"));
    ASSERT_FALSE(card.IsChangeCard());
    auto* window = dynamic_cast<client::datasets::IDocLinksWindow*>(
        client::services::Services().Windows().Find(QStringLiteral("Tek_") + card.objectName()));
    ASSERT_NE(window, nullptr);
    const TDateTime day = TDateTime::EncodeDate(2024, 5, 17);
    // The first argument is the document's key, although it looks like the row keys used above.
    // Document 8400 stands behind both right holder rows, so one call has to renew both; document
    // 12700 belongs to the classification row.
    window->RefreshDocsLinkDisplayStr(8400, QStringLiteral("61:44:0000003:25-61/001/2024-7"), Variant(int32_t(2)), Variant(day));
    window->RefreshDocsLinkDisplayStr(12700, QStringLiteral("412-р/изм"), Variant(int32_t(2)), Variant(day));
    const QString renewed = QStringLiteral("61:44:0000003:25-61/001/2024-7|2024-05-17");
    EXPECT_EQ(shown(holders, 8400), renewed);
    EXPECT_EQ(shown(holders, 8401), renewed);
    EXPECT_EQ(shown(classRows, 12700), QStringLiteral("412-р/изм|2024-05-17"));
    // The classification row is still current after the check above. The refreshed document is the
    // basis for inclusion, so the separate exclusion number must stay empty.
    EXPECT_TRUE(classRows->FieldByName(QStringLiteral("NDocOut")).IsNull()) << "no exclusion document";
    EXPECT_FALSE(card.IsChangeCard()) << "the rows show what the server keeps: nothing of the card's to save";
    // The links of the right holders are checked just when that data set exists, is open and holds
    // the document. The rows themselves have been checked already.
    if (db::TDataSet* links = owners->DataSet(QStringLiteral("OwnersDocsLinkCDS"));
        links && links->Active() && links->Locate(QStringLiteral("Docs_ID"), Variant(int32_t(8400)))) {
        EXPECT_EQ(links->FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("61:44:0000003:25-61/001/2024-7"));
    }
    // another document leaves the row as it was
    window->RefreshDocsLinkDisplayStr(8400, QStringLiteral("не этот"), Variant(int32_t(2)), Variant(day));
    EXPECT_EQ(shown(classRows, 12700), QStringLiteral("412-р/изм|2024-05-17")) << "another document";
    card.CancelUpdatesCDS();
    EXPECT_EQ(messages.Texts, QStringList()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}

// The plot's list of objects chooses the object to place on it among the objects without a plot at the plot's
// street and house, also when the house number holds a quote; one already on the plot is refused.
TEST_F(LandCardDetailsTest, AnObjectIsChosenForThePlotByItsHouseAndOneAlreadyOnItIsRefused)
{
    // plot 203 and object 127 (on no plot) at the same street and house "7'А"; object 125 on the plot already
    const std::string street = Sql("select SpStreet_ID from Adr where Key_ID = 203 and SpAdrType_ID = 0 order by ID limit 1");
    ASSERT_FALSE(street.empty()) << "plot 203 has its main address";
    // Each address is kept as key:street:house, with the house already quoted for SQL and a
    // missing value written as the word null. The parts can then be put into an update without
    // further work.
    const std::string saved = Sql("select string_agg(ID || ':' || coalesce(SpStreet_ID::text, 'null') || ':' || "
                                  "coalesce(quote_literal(Dom), 'null'), ',') from Adr where Key_ID in (203, 127) and "
                                  "SpAdrType_ID = 0");
    // The doubled quote in the SQL text stands for one, so both addresses get the house 7'А.
    // Object 125 is on the plot and 127 is on none, which makes them the one to leave out and the
    // one to offer.
    Sql("update Adr set SpStreet_ID = " + street
        + ", Dom = '7''А' where Key_ID in (203, 127) and SpAdrType_ID = 0; "
          "update Appart set Land_ID = 203 where ID = 125; update Appart set Land_ID = null where ID = 127; select 1");
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    db::TDataSet* plot = page->CDS;
    // Confirms that the list read the plot after the change and that the quote arrived as a single
    // character. The chooser's condition is built from this record.
    ASSERT_EQ(plot->FieldByName(QStringLiteral("Dom")).AsString(), QStringLiteral("7'А"));
    auto objects = client::services::GetNewReestrDataSet(2);
    client::objects::TAppartSpisFrm list;
    const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
    ASSERT_NE(item, nullptr);
    // The list is limited to the objects on plot 203 and also gets the plot's record, from which
    // the choice of a new object takes its street and house.
    ASSERT_TRUE(list.Init(objects.get(), item, 0, false, true, QStringLiteral("m.Land_ID = 203"), QString(), true, plot, false,
        nullptr, false, nullptr, false));
    list.show();
    EXPECT_TRUE(list.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(125))));
    bool offered = false, onPlotOffered = true;
    // The chooser is of the same class as the list itself. The wait cannot mistake one for the
    // other, because the list is shown without being modal.
    WhenModal<client::objects::TAppartSpisFrm>([&](client::objects::TAppartSpisFrm& AChooser) {
        // An exception must not leave the timer's slot and pass through the event loop, so it is
        // turned into a test failure here.
        try {
            onPlotOffered = AChooser.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(125)));
            offered = AChooser.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(127)));
            if (offered) {
                // meanwhile another user placed it on this plot
                db::TField& plotOf = AChooser.CDS->FieldByName(QStringLiteral("Land_ID"));
                // The field cannot be edited in the chooser, so the restriction is lifted to put
                // the plot's key into the chosen row. The object then looks placed on the plot at
                // the moment OK is pressed.
                plotOf.SetReadOnly(false);
                AChooser.CDS->Edit();
                plotOf.SetAsInteger(203);
                AChooser.CDS->Post();
                AChooser.OkBtnClick();
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // A refused choice may leave the chooser open. It has to be closed, or AddBtnClick below
        // would not return.
        if (AChooser.isVisible())
            AChooser.close();
    });
    QStringList warned;
    auto& ui = client::services::Services().UI;
    const auto warning = ui.Warning;
    // The warning goes through a replaceable function of the user interface. It is recorded for
    // this one click and put back afterwards.
    ui.Warning = [&warned](const QString& AText) { warned << AText; };
    list.AddBtnClick();
    ui.Warning = warning;
    std::string restore = "update Appart set Land_ID = null where ID = 125;";
    // Builds one update per kept address. An empty result of the earlier query gives a single
    // entry without three parts, which is passed over.
    for (const QString& a : QString::fromStdString(saved).split(QLatin1Char(','))) {
        const QStringList p = a.split(QLatin1Char(':'));
        if (p.size() == 3)
            restore += "update Adr set SpStreet_ID = " + p[1].toStdString() + ", Dom = " + p[2].toStdString()
                + " where ID = " + p[0].toStdString() + ";";
    }
    Sql(restore + "select 1");
    EXPECT_TRUE(offered) << "the object at the plot's street and quoted house number is offered";
    EXPECT_FALSE(onPlotOffered) << "only objects without a plot are offered";
    EXPECT_EQ(warned, QStringList {QStringLiteral("Данный объект уже размещен на этом земельном участке!")});
    EXPECT_EQ(messages.Texts, QStringList());
    // The restoring statements do not touch the Land_ID of object 127, so this still shows what
    // the refused choice left in the table.
    EXPECT_EQ(Sql("select coalesce(Land_ID::text, '-') from Appart where ID = 127"), "-") << "nothing linked";
}

namespace {

// A document row deleted as the card's documents list deletes it: empty when refused (the row stays).
QString DeleteRefused(db::TDataSet& ADocs, int32_t ADocID)
{
    // There are three results: an empty string when the deletion was refused, "deleted" when the
    // row went, and a text with the key when there is no such document. The last one keeps a wrong
    // key from passing for a refusal.
    if (!ADocs.Locate(QStringLiteral("ID"), Variant(ADocID)))
        return QStringLiteral("no document %1").arg(ADocID);
    try {
        ADocs.Delete();
    } catch (const EAbort&) {
        return {};
    }
    return QStringLiteral("deleted");
}

} // namespace

// A document the open plot card's rows still rest on is not deleted, whether the card holds the rows
// (a creation link added and not yet saved comes first) or has not read them (its land category, its
// right holders, read for the question); a document nothing names goes.
TEST_F(LandCardDetailsTest, ADocumentTheCardsRowsStillNameIsNotDeleted)
{
    // Document 9944 is named by no row yet, and the test adds and removes a creation link to it.
    // Document 9945 is named by a land category row in the database, which the card has not read
    // when the deletion is asked for.
    Sql("insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, IsDel) "
        "values (9944, 200, '200-спр', timestamp '2012-02-01', 6, 2, 1, 1, 'Справка', 'N'), "
        "(9945, 200, '200-кат', timestamp '2012-03-01', 6, 2, 1, 1, 'Справка о категории', 'N'); "
        "insert into KatZem (ID, Key_ID, SpKatZem_ID, Docs_ID, BegDat) values (9944, 200, 1, 9945, timestamp '2012-03-01'); "
        "select 1");
    TMain main(*FDM);
    TMainReestrPage* page = List(main, 5, 200);
    ASSERT_NE(page, nullptr);
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    card.show();
    db::TDataSet* docs = card.Documents();
    ASSERT_NE(docs, nullptr);
    ASSERT_TRUE(docs->Active());
    // Returns what has been said since the last call and empties the lists it read, so each
    // refusal is compared with its own text. An empty string means that nothing was said.
    auto said = [this] {
        const QStringList all = ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings;
        ClientFixture::Errors.clear();
        ClientFixture::Warnings.clear();
        Errors.clear();
        Warnings.clear();
        return all.join(QStringLiteral(" | ")).toStdString();
    };
    MessageLog messages; // a box nobody expects is answered, and shows below
    // Drops whatever was shown while the main window and the card were opening, so the first
    // comparison starts from nothing.
    said();
    const QString head = QStringLiteral("Удаление документа невозможно, так как ");

    db::TDataSet* links = card.DetailDataSetOrNew("CreateDocsInLinkCDS_", QStringLiteral("CreateDocsInLink"));
    ASSERT_NE(links, nullptr);
    // read as the creation window reads them
    ASSERT_TRUE(client::services::OpenDataSetWithParam(links, Variant(int32_t(200)), QStringLiteral("Key_ID")));
    // The link is posted but not saved, so it exists in the card's data alone. The refusal that
    // follows therefore has to look at the open card and not just at the database.
    links->Append();
    links->FieldByName(QStringLiteral("Key_ID")).SetValue(Variant(int32_t(200)));
    links->FieldByName(QStringLiteral("Docs_ID")).SetValue(Variant(int32_t(9944)));
    links->Post();
    EXPECT_EQ(DeleteRefused(*docs, 9944), QString());
    EXPECT_EQ(said(),
        (head + QStringLiteral("он является основанием для создания объекта!\r\n\r\n Удаление не выполнено!")).toStdString());

    // The posted link is still the current row, and deleting it frees document 9944. The same
    // document can then be deleted at the end of the test.
    links->Delete();
    EXPECT_EQ(DeleteRefused(*docs, 9945), QString());
    EXPECT_EQ(said(),
        (head + QStringLiteral("на него есть ссылка в таблице категорий земель!\r\n\r\nУдаление не выполнено!")).toStdString());

    EXPECT_EQ(DeleteRefused(*docs, 45), QString());
    const std::string owners = said();
    const QString basis = QStringLiteral("на него есть ссылка в таблице субъектов права!\r\n\r\n Удаление не выполнено!");
    const QString rows = QStringLiteral("на него есть ссылка в таблице субъектов права объектов!\r\n\r\nУдаление не выполнено!");
    // Document 45 is named by the right holders in more than one way, and either of the two
    // reasons is a correct refusal. The text is kept first, because a second call of said would
    // find the lists empty.
    EXPECT_TRUE(owners == (head + basis).toStdString() || owners == (head + rows).toStdString()) << owners;
    // the record's own creation basis is asked before any rows
    EXPECT_EQ(DeleteRefused(*docs, 44), QString());
    EXPECT_EQ(said(),
        (head + QStringLiteral("он является основанием для создания объекта\r\n\r\n Удаление не выполнено!")).toStdString());

    // The same call on the same document was refused while the link stood. Now it succeeds without
    // a word, which shows that the refusal came from the link.
    EXPECT_EQ(DeleteRefused(*docs, 9944), QStringLiteral("deleted"));
    EXPECT_EQ(said(), "");
    EXPECT_EQ(messages.Texts.join(QStringLiteral(" | ")).toStdString(), "");
    // The deleted document is still a pending change of the card, and it is given up here together
    // with the rest.
    card.CancelUpdatesCDS();
}
