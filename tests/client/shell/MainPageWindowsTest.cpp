// The windows the main page places into its own panels (the payment journal, the map window) reached
// through the window registry, the map opener of the service layer with its return, and the keys and
// clicks of a register list that open a card.
#include "MainWindowFixture.h"
#include "client/payments/UppJournalForm.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainGridColumns.h"
#include "client/shell/MainReestrPage.h"
#include "ui/DataSetProxy.h"
#include "ui/Hooks.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace ormel::test {
namespace {

using namespace ormel::client;

// A window for a panel: a widget, and its Init calls as they came.
struct PanelCalls {
    int Made = 0;
    std::vector<VariantArray> Inits;
    int Printed = 0;
    int Refreshed = 0;
};

class StandInPanelWindow : public services::IServiceWindow {
public:
    explicit StandInPanelWindow(PanelCalls& ACalls)
        : FCalls(ACalls)
        , FWidget(new QLabel(QStringLiteral("окно")))
    {
        ++FCalls.Made;
        auto* print = new QAction(FWidget);
        print->setObjectName(QStringLiteral("ChromiumPrint"));
        QObject::connect(print, &QAction::triggered, [this] { ++FCalls.Printed; });
        auto* refresh = new QAction(FWidget);
        refresh->setObjectName(QStringLiteral("ChromiumRefresh"));
        QObject::connect(refresh, &QAction::triggered, [this] { ++FCalls.Refreshed; });
    }
    ~StandInPanelWindow() override { delete FWidget.data(); }
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>&) override
    {
        FCalls.Inits.push_back(AArgs);
        return true;
    }
    int ShowModal() override { return 1; }
    QWidget* Widget() override { return FWidget; }

private:
    PanelCalls& FCalls;
    QPointer<QLabel> FWidget;
};

class MainPageWindowsTest : public MainWindowTest {
protected:
    TReestrMenuItem Item(int AID, int AKind, std::vector<int> AReestrs, const char* AName)
    {
        TReestrMenuItem r;
        r.ID = AID;
        r.SpQueryName_ID = AKind;
        r.ReestrIDList = std::move(AReestrs);
        r.MenuName = QString::fromUtf8(AName);
        return r;
    }
};

TEST_F(MainPageWindowsTest, TheJournalFillsItsPanelWithItsWindowMadeOnceAndInitialisedOnEveryOpening)
{
    const TReestrMenuItem journal = Item(9001, 10, {240}, "Журнал поступлений");
    {
        // the program's own journal, borderless in the panel, on the demo documents
        TMain main(*FDM);
        TMainReestrPage* page = main.Reestrs;
        ASSERT_NE(page, nullptr);
        page->Init(&journal);
        EXPECT_EQ(page->ReestrPanel->currentWidget(), page->OtherReestrPanel);
        EXPECT_TRUE(page->BtnPanel->isHidden());
        ASSERT_TRUE(page->UppJournalFrm);
        auto* w = dynamic_cast<payments::TUppJournalFrm*>(page->UppJournalFrm->Widget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), page->OtherReestrPanel);
        EXPECT_TRUE(page->OtherReestrText->isHidden());
        EXPECT_EQ(w->FormLocation, payments::flInMainForm);
        EXPECT_TRUE(w->LowerPanel->isHidden() && w->OkBtn->isHidden());
        ASSERT_TRUE(w->CDS && w->CDS->Active());
        PgConn c = Db();
        EXPECT_EQ(std::to_string(w->CDS->RecordCount()), PgValue(c.get(), "select count(*) from UppJournal"));
    }
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);

    PanelCalls calls;
    services::RegisterServiceWindow(
        QStringLiteral("TUppJournalFrm.InMainForm"), [&calls] { return std::make_unique<StandInPanelWindow>(calls); });
    const TReestrMenuItem other = Item(9004, 10, {245}, "Журнал пеней");
    page->Init(&other);
    page->Init(&journal);
    page->Init(&journal);
    // made once, borderless in the panel, initialised on every opening
    ASSERT_EQ(calls.Made, 1);
    ASSERT_EQ(calls.Inits.size(), 3u);
    EXPECT_EQ(page->UppJournalFrm->Widget()->parentWidget(), page->OtherReestrPanel);
    EXPECT_TRUE(page->OtherReestrText->isHidden());
    // payment register, in the main window, no filter outside the tree's rebuild, whether the item changed
    EXPECT_EQ(calls.Inits[0][0].AsInteger(), 245);
    EXPECT_EQ(calls.Inits[1][0].AsInteger(), 240);
    EXPECT_TRUE(calls.Inits[1][1].AsBoolean());
    EXPECT_EQ(calls.Inits[1][2].AsString(), QString());
    EXPECT_TRUE(calls.Inits[0][3].AsBoolean());
    EXPECT_TRUE(calls.Inits[1][3].AsBoolean());
    EXPECT_FALSE(calls.Inits[2][3].AsBoolean());

    const TReestrMenuItem composite = Item(9002, 10, {240, 245}, "Два журнала");
    EXPECT_THROW(page->Init(&composite), std::exception);
}

TEST_F(MainPageWindowsTest, TheMapOpenerShowsTheObjectsOnTheMapPageAndBackReturnsToTheList)
{
    PanelCalls calls;
    // the map window there from the start: the tree gets its maps branch
    services::RegisterServiceWindow(
        QStringLiteral("TMapFrm.InMainForm"), [&calls] { return std::make_unique<StandInPanelWindow>(calls); });
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* land = page->FindNode(5);
    ASSERT_NE(land, nullptr);
    page->InitReestrMenuNode(land);
    const int rows = page->CDS->RecordCount();
    ASSERT_GT(rows, 0);
    const TReestrMenuItem* landItem = page->ReestrMenuItem;

    // the service layer's opener, as the grid's map commands call it: map kind 1 (the Yandex map)
    services::ShowReestrForMapObjects(1, QStringLiteral("5,2,9"), landItem, 3);
    ASSERT_NE(page->ReestrMenuItem, nullptr);
    EXPECT_EQ(page->ReestrMenuItem->SpQueryName_ID, kMapPageKind);
    EXPECT_EQ(page->ReestrPanel->currentWidget(), page->MapPanel);
    ASSERT_EQ(calls.Made, 1);
    ASSERT_EQ(calls.Inits.size(), 1u);
    const VariantArray& args = calls.Inits[0];
    EXPECT_EQ(args[0].AsInteger(), 1);
    EXPECT_EQ(args[3].AsInteger(), 3);
    EXPECT_EQ(args[4].AsInteger(), landItem->ID);
    EXPECT_EQ(args[5].AsString(), QStringLiteral("5,2,9"));
    EXPECT_FALSE(page->ReturnInReestrBtnPanel->isHidden());

    // print and refresh reach the map window's page, also through the list's own commands
    ASSERT_TRUE(page->MapPrintBtn->isEnabled());
    page->MapPrintBtn->click();
    page->ActionRefresh->trigger();
    EXPECT_EQ(calls.Printed, 1);
    EXPECT_EQ(calls.Refreshed, 1);
    EXPECT_FALSE(page->ActionClearFilter->isEnabled());

    // "Назад": the land register as it was, rows kept
    page->ReturnInReestrBtn->click();
    EXPECT_EQ(page->ReestrMenuItem, landItem);
    EXPECT_EQ(page->CDS->RecordCount(), rows);
    EXPECT_TRUE(page->ReturnInReestrBtnPanel->isHidden());
}

TEST_F(MainPageWindowsTest, WithoutTheMapWindowTheMapButtonsNameItAndThereIsNoMapBranch)
{
    services::UnregisterServiceWindows(); // the program's map window among them
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < page->ReestrMenu->topLevelItemCount(); ++i)
        EXPECT_NE(page->ReestrMenu->topLevelItem(i)->text(0), QStringLiteral("Карты"));
    const TReestrMenuItem map = Item(9003, kMapPageKind, {2}, "Google Карты");
    page->Init(&map);
    EXPECT_EQ(page->ReestrPanel->currentWidget(), page->MapPanel);
    EXPECT_NE(page->MapText->text().indexOf(QStringLiteral("TMapFrm")), -1);
    EXPECT_FALSE(page->MapPrintBtn->isEnabled());
    EXPECT_FALSE(page->MapRefreshBtn->isEnabled());
    EXPECT_NE(page->MapPrintBtn->toolTip().indexOf(QStringLiteral("TMapFrm")), -1);
    EXPECT_FALSE(page->ActionPrint->isEnabled());
}

TEST_F(MainPageWindowsTest, EnterOpensTheCardAndACardClearsTheChoiceItsBooksMade)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    page->InitReestrMenuNode(page->FindNode(2));
    ASSERT_TRUE(page->CDS && page->CDS->RecordCount() > 0);
    page->cxDBGrid->setCurrentIndex(page->cxDBGrid->model()->index(0, page->cxDBGrid->currentIndex().column()));
    Cards.OnCall = [] { services::SprChoice().Choose = true; };
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(page->cxDBGrid, &enter);
    ASSERT_EQ(Cards.Calls.size(), 1u);
    EXPECT_EQ(Cards.Calls[0].ClassName, QStringLiteral("TCardFrm"));
    EXPECT_FALSE(services::SprChoice().Choose);
    // with two rows selected the card button is off, and Enter opens nothing
    page->cxDBGrid->selectAll();
    ASSERT_FALSE(page->CardBtn->isEnabled());
    QApplication::sendEvent(page->cxDBGrid, &enter);
    EXPECT_EQ(Cards.Calls.size(), 1u);
}

// Column moves mark a view for a reload only for a shown column outside the fixed fields, and only when
// the number of shown columns changed since it was recorded (or the mark was set already).
TEST_F(MainPageWindowsTest, AMovedColumnMarksTheViewChangedOnlyOutsideTheFixedFields)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    page->InitReestrMenuNode(page->FindNode(2));
    ui::TOrmelGridDBTableView& view = *page->cxDBGrid;
    const QString name = view.objectName();
    const int id = ui::FindColumnIndexByFieldName(view, QStringLiteral("ID"));
    // "NReestr" is not in the fixed-field list's text ("Name" is, inside "BalName")
    const int caption = ui::FindColumnIndexByFieldName(view, QStringLiteral("NReestr"));
    ASSERT_GE(id, 0);
    ASSERT_GE(caption, 0);
    ASSERT_FALSE(view.header()->isSectionHidden(id));
    ASSERT_FALSE(view.header()->isSectionHidden(caption));
    const int visible = view.header()->count() - view.header()->hiddenSectionCount();
    struct TCase {
        const char* What;
        int Column;
        bool WasChanged;
        int Recorded;
        bool Optimizing;
        bool Changed;
        int RecordedAfter;
    };
    const TCase cases[] = {
        {"a fixed field, another count", id, false, visible - 1, true, false, visible},
        {"the same count", caption, false, visible, true, false, visible},
        {"another count", caption, false, visible - 1, true, true, visible},
        {"a mark once set stays", caption, true, visible, true, true, visible},
        {"no optimisation: nothing", caption, false, visible - 1, false, false, visible - 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        SetTableChanged(name, c.WasChanged);
        SetTableVisibleColumns(name, c.Recorded);
        OnColumnPosChanged(view, c.Column, c.Optimizing);
        EXPECT_EQ(TableChanged(name), c.Changed);
        EXPECT_EQ(TableVisibleColumns(name), c.RecordedAfter);
    }
    // a real move of the name column through the header, with a column shown since the load
    SetTableChanged(name, false);
    SetTableVisibleColumns(name, visible - 1);
    view.header()->moveSection(view.header()->visualIndex(caption), 0);
    EXPECT_TRUE(TableChanged(name));
    EXPECT_EQ(TableVisibleColumns(name), visible);
}

TEST_F(MainPageWindowsTest, AGroupingFitsTheShownViewAndReachesThePlugIns)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    page->InitReestrMenuNode(page->FindNode(2));
    ui::TOrmelGridDBTableView& view = *page->cxDBGrid;
    int heard = 0;
    auto global = ui::Hooks().GlobalGroupingChangedProc;
    ui::Hooks().GlobalGroupingChangedProc = [&heard](ui::TDataSetProxy&) { ++heard; };
    view.ColumnFiltering = false;
    const int state = ui::FindColumnIndexByFieldName(view, QStringLiteral("SpState_ID"));
    ASSERT_GE(state, 0);
    view.DataController().SetGroupColumns({state});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(view.ColumnFiltering, !view.GridMode);
    // a double click on a group row opens no card
    QModelIndex group;
    for (int r = 0; r < view.model()->rowCount() && !group.isValid(); ++r)
        if (view.model()->index(r, 0).data(ui::TDataSetProxy::GroupRowRole).toBool())
            group = view.model()->index(r, 0);
    ASSERT_TRUE(group.isValid());
    emit view.doubleClicked(group);
    EXPECT_TRUE(Cards.Calls.empty());
    view.DataController().SetGroupColumns({});
    ui::Hooks().GlobalGroupingChangedProc = global;
}

} // namespace
} // namespace ormel::test
