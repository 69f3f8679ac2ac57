/*
 * Tests the helpers that the list windows share: loading a paged list in full before analytics,
 * popup and export menus, colours and sizes, the icon cell, stored layouts, extra columns and
 * small editor functions. Much of this works through process-wide state such as MainGridLook(),
 * ui::Hooks(), MoneyWindows() and GlobalExportHandler, which a test fills before it calls the
 * helper. Replies to questions are set beforehand in Answers, 1 for yes and 2 for no, and the
 * texts asked gather in Questions. Most tests use small lists in memory; one reads a table from
 * the database.
 */
#include "client/services/openers/GridHelpers.h"
#include "MoneyFixture.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/ExtraFieldColumns.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/openers/PlusCellDelegate.h"
#include "core/FormatSettings.h"
#include "shared/OrmelDBCore.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/DataSetProxy.h"
#include "ui/Hooks.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyleOptionViewItem>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class GridHelpersTest : public LocalMoneyFixture {
protected:
    void TearDown() override
    {
        // The look outlives the test but may hold a pointer to this fixture's Images and handlers
        // that refer to a test's local variables, so it is emptied before the fixture goes away.
        MainGridLook() = TMainGridLook();
        ui::ResetHooks();
        LocalMoneyFixture::TearDown();
    }
    // The tests rely on these positions: columns 0, 1 and 2 are ID, Name and Plus, row 0 holds "+"
    // and row 1 holds "-".
    TOrmelMemDataSet& List()
    {
        return RefSet(
            QStringLiteral("list"), {"ID:i", "Name:s", "Plus:s"}, {{I(1), S("один"), S("+")}, {I(2), S("два"), S("-")}});
    }
    // Button image 48 red, the others blue, as the main window's images.
    void UsePlusIcon()
    {
        for (int i = 0; i < 60; ++i) {
            QPixmap p(16, 16);
            p.fill(i == 48 ? Qt::red : Qt::blue);
            Images << QIcon(p);
        }
        // Only a pointer is stored, so the list has to stay a member that lives as long as the
        // look uses it.
        MainGridLook().ButtonImages16 = &Images;
    }
    // A 40 x 20 cell on a green base.
    static QStyleOptionViewItem CellOption()
    {
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 40, 20);
        option.palette.setColor(QPalette::Base, Qt::green);
        return option;
    }
    QList<QIcon> Images;
};

TEST_F(GridHelpersTest, AnalyticsOnAListAskOnlyWhenRowsAreMissing)
{
    TOrmelMemDataSet& list = List();
    ui::TOrmelGrid grid;
    ui::TOrmelGridDBTableView& view = *grid.ActiveView();
    view.SetDataSet(&list);
    // The status text is an input too: the helper also looks at it, and this wording carries no
    // sign of a limited list.
    QString status = QStringLiteral("Записей: 2");
    EXPECT_TRUE(PrepareListForAnalytics(view, status)); // all there
    EXPECT_TRUE(PrepareGridPopup(view, 205, status));
    EXPECT_TRUE(Questions.isEmpty());

    // counted: all rows are there, but the view pages them
    const auto savedCount = shared::GlobalGetRecordCountFunc;
    // The count function now reports just what the dataset holds, so no row counts as missing and
    // the paging of the view is the one remaining reason to ask.
    shared::GlobalGetRecordCountFunc = [](db::TDataSet& ADataSet) { return int32_t(ADataSet.RecordCount()); };
    // Puts the old function back in a destructor, because a failed ASSERT leaves the test early.
    struct TRestore {
        shared::TGetRecordCountFunc F;
        ~TRestore() { shared::GlobalGetRecordCountFunc = F; }
    } restore {savedCount};
    view.GridMode = true;
    EXPECT_TRUE(PrepareGridPopup(view, TGridPopupMenu::htColumnHeader, status)); // the headers need no rows
    Answers = {2}; // "Нет"
    EXPECT_FALSE(PrepareGridPopup(view, 206, status));
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(
        Questions[0].startsWith(QStringLiteral("Выполнение аналитической операции требует загрузки списка в полном объеме.")));
    // A refusal leaves the view paging as before.
    EXPECT_TRUE(view.GridMode);
    Answers = {1}; // "Да"
    // Even after a yes the call returns false, so the operation does not go on within the same
    // call. The agreement shows in GridMode, which is now off.
    EXPECT_FALSE(PrepareListForAnalytics(view, status));
    EXPECT_FALSE(view.GridMode);
    EXPECT_EQ(status, QStringLiteral("Записей: 2"));

    // grouping a paged list: the whole list first, then the plug-ins of the form
    view.GridMode = true;
    QWidget* heard = nullptr;
    MainGridLook().SendGroupingEvent = [&](QWidget* AForm) { heard = AForm; };
    // Grouping reaches the helper through this hook: changing the group columns calls
    // GridGroupingProc, which asks, switches paging off and then tells the form.
    ui::Hooks().GlobalGroupingChangedProc = GridGroupingProc;
    Answers = {1};
    view.DataController().SetGroupColumns({1});
    EXPECT_FALSE(view.GridMode);
    EXPECT_EQ(heard, grid.window());
    // One refusal, one agreement and the question about grouping make three.
    EXPECT_EQ(Questions.size(), 3);
}

TEST_F(GridHelpersTest, PopupMenusAndColumnItems)
{
    TOrmelMemDataSet& list = List();
    ui::TOrmelGrid grid;
    grid.ActiveView()->SetDataSet(&list);
    QObject form;
    auto* popup = new TGridPopupMenu(&grid, &form);
    int clicked = 0;
    // 3 names no built-in menu, so the call returns false and the column header's menu, number 0,
    // gains no item.
    EXPECT_FALSE(AddGridPopupMenuItem(popup, 5, QStringLiteral("Пункт"), 3, [&] { ++clicked; }));
    EXPECT_TRUE(popup->BuiltInMenu(0)->isEmpty());
    ASSERT_TRUE(AddGridPopupMenuItem(popup, 5, QStringLiteral("Пункт"), 2, [&] { ++clicked; }));
    QAction* item = popup->BuiltInMenu(2)->actions().front();
    // The first number passed, 5, travels with the action as its data.
    EXPECT_EQ(item->data().toInt(), 5);
    item->trigger();
    EXPECT_EQ(clicked, 1);

    int restored = 0, changed = 0;
    // The two callbacks are easy to swap: the change callback comes first, the restore callback
    // second. The items appear as restore, show all, hide all, and the number 7 is stored on the
    // restore item.
    ASSERT_TRUE(AddGridColumnMenuItems(
        popup, 7, [&] { ++changed; }, [&] { ++restored; }, &form));
    const QList<QAction*> columns = popup->BuiltInMenu(0)->actions();
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0]->text(), QStringLiteral("Восстановить настройки полей по умолчанию"));
    EXPECT_EQ(columns[0]->data().toInt(), 7);
    columns[0]->trigger();
    EXPECT_EQ(restored, 1);
    QHeaderView* h = grid.ActiveView()->header();
    // Takes the third column away from the user, so that showing all columns can be seen to
    // respect it.
    ui::SetColumnAvailable(*grid.ActiveView(), 2, false, false);
    columns[2]->trigger(); // hide all
    EXPECT_TRUE(h->isSectionHidden(0) && h->isSectionHidden(1) && h->isSectionHidden(2));
    columns[1]->trigger(); // show all the user may see
    EXPECT_FALSE(h->isSectionHidden(0) || h->isSectionHidden(1));
    EXPECT_TRUE(h->isSectionHidden(2));
    // Hiding and showing all columns has by now reported a single change in total.
    EXPECT_EQ(changed, 1);
    columns[1]->trigger(); // nothing more to show: no change reported
    EXPECT_EQ(changed, 1);

    // the rows' popup opens only when allowed
    QMenu rows;
    rows.addAction(QStringLiteral("Строка"));
    popup->RowsMenu = &rows;
    // This handler can veto a popup. For a cell it says no, so MenuFor gives null although
    // RowsMenu is set, while the header still gets its built-in menu.
    popup->OnPopup = [](int AHitTest) { return AHitTest != TGridPopupMenu::htCell; };
    EXPECT_EQ(popup->MenuFor(TGridPopupMenu::htCell), nullptr);
    EXPECT_EQ(popup->MenuFor(TGridPopupMenu::htColumnHeader), popup->BuiltInMenu(0));
}

TEST_F(GridHelpersTest, LooksSizesAndThePlusCell)
{
    TOrmelMemDataSet& list = List();
    ui::TOrmelGridDBTableView view;
    view.SetDataSet(&list);
    // Three different colours, so each check shows which style the helper took: content, header
    // text or disabled content.
    MainGridLook().GridContentStyle.Color = QColor(1, 2, 3);
    MainGridLook().GridHeaderStyle.TextColor = QColor(4, 5, 6);
    MainGridLook().GridContentDisabledStyle.Color = QColor(7, 8, 9);
    SetupGridView(view);
    EXPECT_EQ(view.palette().color(QPalette::Base), QColor(1, 2, 3));
    EXPECT_EQ(view.header()->palette().color(QPalette::ButtonText), QColor(4, 5, 6));
    EXPECT_TRUE(view.ColumnFiltering); // a fully loaded view filters its columns
    SetGridViewEditStyle(view, false);
    EXPECT_EQ(view.palette().color(QPalette::Base), QColor(7, 8, 9));
    SetGridViewEditStyle(view, true);
    EXPECT_EQ(view.palette().color(QPalette::Base), QColor(1, 2, 3));

    ui::Hooks().FormsScalePrc = 125;
    // Fractions are cut off both ways: 150 * 125 / 100 = 187.5 gives 187, and 187 * 100 / 125 =
    // 149.6 gives 149. Scaling there and back can therefore lose a pixel.
    EXPECT_EQ(ScaledSize(150), 187);
    EXPECT_EQ(UnscaledSize(187), 149);
    QLineEdit edit;
    SetEditReadOnly(&edit, true);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.palette().color(QPalette::Base), GetEditColor(true));

    UsePlusIcon();
    QImage canvas(40, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    const QStyleOptionViewItem option = CellOption();
    // False means that the cell was not handled and the caller has to draw it in the usual way.
    EXPECT_FALSE(DrawPlusCellAsIcon(&painter, option, view.model()->index(1, 2))); // "-" is the grid's own
    EXPECT_TRUE(DrawPlusCellAsIcon(&painter, option, view.model()->index(0, 2)));
    // The painter is ended before the canvas is read, so that the painting is complete.
    painter.end();
    EXPECT_EQ(canvas.pixelColor(12, 2), QColor(Qt::red)); // (40 - 16) / 2 = 12, (20 - 16) / 2 = 2
    // One pixel left of the icon and one above it are green, not white, so the whole cell was
    // filled with the base colour before the icon was drawn.
    EXPECT_EQ(canvas.pixelColor(11, 2), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(12, 1), QColor(Qt::green));

    // This dataset has no Name field, so the view's Name column is hidden and also made
    // unavailable to the user. ID exists in both and stays.
    TOrmelMemDataSet& other = RefSet(QStringLiteral("other"), {"ID:i"});
    HideMissingFieldColumns(view, &other);
    EXPECT_FALSE(view.header()->isSectionHidden(0));
    EXPECT_TRUE(view.header()->isSectionHidden(1));
    EXPECT_FALSE(view.ColumnAvailable(1));
}

// The lists' shared delegate: the "+" cell as the icon, other cells as usual, and a window's own
// routine instead of the icon's when it has one.
TEST_F(GridHelpersTest, PlusCellDelegateDrawsTheIconOrLeavesTheCell)
{
    UsePlusIcon();
    ui::TOrmelGridDBTableView view;
    view.SetDataSet(&List());
    // Static, so that the lambda below can count without capturing anything.
    static int windowCalls;
    windowCalls = 0;
    const auto windowRoutine = [](QPainter*, const QStyleOptionViewItem&, const QModelIndex& AIndex) {
        ++windowCalls;
        return AIndex.data().toString() == QLatin1String("-"); // claims the "-" cell, draws nothing
    };
    // Each case gives the routine, the row, whether the icon must appear and how often the routine
    // must run. A null routine means the icon's own drawing. The third case shows that a window's
    // routine replaces it: the routine declines the "+" cell, and no icon is drawn there.
    const struct {
        const char* Name;
        TPlusCellDelegate::TDrawCell Routine;
        int Row; // the list's "+" row, then its "-" row
        bool Icon;
        int Calls;
    } cases[] = {
        {"plus by default", nullptr, 0, true, 0},
        {"minus by default", nullptr, 1, false, 0},
        {"plus left by the window", windowRoutine, 0, false, 1},
        {"minus claimed by the window", windowRoutine, 1, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Counted per case, as the variable keeps its value between them.
        windowCalls = 0;
        TPlusCellDelegate delegate(nullptr, c.Routine);
        QImage canvas(40, 20, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        delegate.paint(&painter, CellOption(), view.model()->index(c.Row, 2));
        painter.end();
        EXPECT_EQ(canvas.pixelColor(12, 2) == QColor(Qt::red), c.Icon);
        // The icon covers x from 12 to 27 and y from 2 to 17, so pixel (1, 1) shows the background
        // alone.
        EXPECT_EQ(canvas.pixelColor(1, 1) == QColor(Qt::green), c.Icon); // the icon's cell is filled first
        EXPECT_EQ(windowCalls, c.Calls);
    }
}

TEST_F(GridHelpersTest, TreeListStylesAndLayoutsWithoutTheClearedProperties)
{
    // Content and background get different colours, because the two style functions differ just
    // there: the first paints the empty area in the content colour (1, 2, 3), the second in the
    // background colour (7, 8, 9).
    MainGridLook().GridContentStyle.Color = QColor(1, 2, 3);
    MainGridLook().GridHeaderStyle.TextColor = QColor(4, 5, 6);
    MainGridLook().GridContentBackgroundStyle.Color = QColor(7, 8, 9);
    ui::TOrmelDBTreeList tree;
    ApplyMainTreeListStyles(tree);
    EXPECT_EQ(tree.palette().color(QPalette::Base), QColor(1, 2, 3));
    EXPECT_EQ(tree.viewport()->palette().color(QPalette::Window), QColor(1, 2, 3));
    EXPECT_EQ(tree.header()->palette().color(QPalette::ButtonText), QColor(4, 5, 6));
    ApplyMainTreeListStyles2(tree);
    EXPECT_EQ(tree.palette().color(QPalette::Base), QColor(1, 2, 3));
    EXPECT_EQ(tree.viewport()->palette().color(QPalette::Window), QColor(7, 8, 9));

    // the main window's handlers keep widths and the order out of stored layouts
    MainGridLook().ClearGridStoredProperties = [](QStringList& AProps) { AProps.removeAll(QStringLiteral("Index")); };
    MainGridLook().ClearItemStoredProperties = [](QStringList& AProps) { AProps.removeAll(QStringLiteral("Width")); };
    TOrmelMemDataSet& list = List();
    ui::TOrmelGrid grid;
    ui::TOrmelGridDBTableView& view = *grid.ActiveView();
    view.SetDataSet(&list);
    // Set before Loaded(), so 120 belongs to the design and is the width that later rounds return
    // to.
    view.header()->resizeSection(1, 120);
    view.Loaded(); // the design
    QByteArray stored;
    // Catches the layout in a variable, which lets the test read what would be stored.
    grid.OrmelProperties().OnStoreToStorage = [&](QObject*, const QString&, QByteArray& AStream) { stored = AStream; };
    // Each round starts from the design again, so no change leaks from the round before.
    // moveSection counts visual places, setSectionHidden logical columns: Plus moves from place 2
    // to 0, and column 0, which is ID, is hidden wherever it stands by then.
    const auto storeAfterUserChanges = [&] {
        view.RestoreDefaultColumnSettings();
        view.header()->resizeSection(1, 333);
        view.header()->moveSection(2, 0);
        view.header()->setSectionHidden(0, true);
        grid.OrmelProperties().StoreCustomGrid(&view, QStringLiteral("list"));
        return ui::ColumnState::Read(stored);
    };
    ui::TGridLayout plain = storeAfterUserChanges();
    EXPECT_EQ(plain.Find(QStringLiteral("Name"))->Width, 333) << "no handlers yet: all kept";

    bool ownCalled = false;
    view.OnInitStoredProperties = [&](QStringList&) { ownCalled = true; };
    // Installs the main window's handlers but keeps a handler the view already has. Width is
    // dropped by the column handler, while the view's own handler removes nothing, so the order is
    // still stored.
    SetGridStoredPropsHandlers(view);
    ui::TGridLayout own = storeAfterUserChanges();
    EXPECT_TRUE(ownCalled) << "a view's own handler stays";
    EXPECT_EQ(own.Find(QStringLiteral("Name"))->Width, 120) << "the column handler took the width out";
    EXPECT_EQ(own.Find(QStringLiteral("Plus"))->VisualIndex, 0) << "the order was not taken out";

    view.OnInitStoredProperties = nullptr;
    // With the view's own handler gone, a second call fills the empty place, and now "Index" is
    // dropped as well.
    SetGridStoredPropsHandlers(view);
    ui::TGridLayout main = storeAfterUserChanges();
    // A dropped property is stored with the design's value, not the user's: place 2 instead of 0,
    // width 120 instead of 333.
    EXPECT_EQ(main.Find(QStringLiteral("Plus"))->VisualIndex, 2) << "the design's place";
    EXPECT_EQ(main.Find(QStringLiteral("Name"))->Width, 120);
    EXPECT_TRUE(main.Find(QStringLiteral("ID"))->Hidden) << "visibility is still the user's";
}

TEST_F(GridHelpersTest, StatusBarCurrencyCheckedItemsAndTheDocumentEditor)
{
    QStatusBar bar;
    auto* first = new QLabel(&bar);
    auto* second = new QLabel(&bar);
    // The second label is added before the first is inserted in front of it, so the order of
    // adding differs from the order on the bar. Three texts for two panels are accepted, and the
    // third has no place to go.
    bar.addWidget(second);
    bar.insertWidget(0, first);
    SetStatusBarTexts(&bar, QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три"));
    EXPECT_EQ(first->text(), QStringLiteral("один")) << "panels in their order on the bar";
    EXPECT_EQ(second->text(), QStringLiteral("два"));
    // With this property set, the first text becomes the bar's message and the panels keep what
    // they had.
    bar.setProperty("SimplePanel", true);
    SetStatusBarTexts(&bar, QStringLiteral("всё"), QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("всё"));
    EXPECT_EQ(second->text(), QStringLiteral("два"));
    // A missing bar is accepted and nothing happens.
    SetStatusBarTexts(nullptr, QString(), QString(), QString());

    const QString before = CurrencyString();
    SetRubleCurrencyString();
    EXPECT_EQ(CurrencyString(), QStringLiteral("р."));
    // The value from before the change stays available while another one is in use, and restoring
    // goes back to it.
    EXPECT_EQ(StartCurrencyString(), before);
    RestoreCurrencyString();
    EXPECT_EQ(CurrencyString(), before);

    QComboBox checks;
    // The combo box is the parent and so deletes the model; setModel by itself does not take
    // ownership.
    auto* model = new QStandardItemModel(&checks);
    for (Qt::CheckState state : {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}) {
        auto* item = new QStandardItem(QStringLiteral("пункт"));
        item->setCheckable(true);
        item->setCheckState(state);
        model->appendRow(item);
    }
    checks.setModel(model);
    // Two of the four are fully checked. A partially checked item does not count.
    EXPECT_EQ(CountCheckedItems(&checks), 2);
    EXPECT_EQ(CountCheckedItems(nullptr), 0);

    ui::TOrmelDocEdit doc;
    SetDocEditReadOnly(&doc, true);
    EXPECT_TRUE(doc.ReadOnly());
    EXPECT_EQ(doc.DocEdit()->palette().color(QPalette::Base), GetEditColor(true));
    SetDocEditReadOnly(&doc, false);
    EXPECT_FALSE(doc.ReadOnly());
    EXPECT_EQ(doc.DocEdit()->palette().color(QPalette::Base), GetEditColor(false));
}

TEST_F(GridHelpersTest, ExportMenus)
{
    bool xlsx = true;
    // xlsx is captured by reference, so changing the variable later changes the answer of this
    // hook.
    MoneyWindows().HasDefaultApplication = [&](const QString& AExt) { return AExt == QLatin1String("xlsx") && xlsx; };
    std::vector<int> formats;
    // The handler writes to a local vector, so it is cleared at the end of the test.
    GlobalExportHandler = [&](int AFormat, QAction*) { formats.push_back(AFormat); };
    QMenu popup;
    popup.addAction(QStringLiteral("Открыть"));
    TOrmelDynMenu dyn;
    AddExportMenuItems(&popup, dyn, 0);
    ASSERT_EQ(dyn.Count(), 1);
    const QList<QAction*> items = popup.actions();
    // The one action that was there, then a separator and two export items. The separator sets the
    // new items apart from the old one.
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Экспорт..."));
    EXPECT_EQ(items[3], dyn[0].ExportSelected);
    EXPECT_EQ(dyn[0].ExportSelected->data().toInt(), 1);
    QMenu* sub = dyn[0].ExportAll->menu();
    ASSERT_EQ(sub->actions().size(), 5);
    EXPECT_EQ(sub->actions()[1]->text(), QStringLiteral("Экспорт в Microsoft Excel 97-2003"));
    // The format's number comes from the action itself, so one handler can serve the whole
    // submenu.
    sub->actions()[2]->trigger();
    EXPECT_EQ(formats, std::vector<int> {2}); // the text file's tag through the shared handler

    TOrmelMemDataSet& list = List();
    ui::TOrmelGridDBTableView view;
    view.SetDataSet(&list);
    UpdateExportMenuItems(dyn, 0, &view, true);
    EXPECT_TRUE(dyn[0].ExportAll->isEnabled() && dyn[0].ExportSelected->isEnabled());
    // A paged view can still export the list as a whole, but exporting the selection is switched
    // off. With no rows at all, both items are disabled.
    view.GridMode = true;
    UpdateExportMenuItems(dyn, 0, &view, true);
    EXPECT_TRUE(dyn[0].ExportAll->isEnabled());
    EXPECT_FALSE(dyn[0].ExportSelected->isEnabled());
    TOrmelMemDataSet& empty = RefSet(QStringLiteral("empty"), {"ID:i"});
    view.SetDataSet(&empty);
    UpdateExportMenuItems(dyn, 0, &view, true);
    EXPECT_FALSE(dyn[0].ExportAll->isEnabled() || dyn[0].ExportSelected->isEnabled());

    QMenu formatsMenu;
    // The copy brings the default mark along: the default item can be read before
    // SetDefaultExportMenuItem is called.
    CopyMenuItems(&formatsMenu, GlobalExportMenu());
    EXPECT_EQ(GetDefaultMenuItem(&formatsMenu)->text(), QStringLiteral("Экспорт в Microsoft Excel"));
    SetDefaultExportMenuItem(&formatsMenu);
    EXPECT_EQ(GetDefaultMenuItem(&formatsMenu)->text(), QStringLiteral("Экспорт в Microsoft Excel"));
    xlsx = false; // no program for ".xlsx"
    // The default is chosen anew at each call, so it moves to the older format as soon as no
    // program opens xlsx.
    SetDefaultExportMenuItem(&formatsMenu);
    EXPECT_EQ(GetDefaultMenuItem(&formatsMenu)->text(), QStringLiteral("Экспорт в Microsoft Excel 97-2003"));

    // the separator before the first item is no separator of it
    QMenu m;
    m.addAction(QStringLiteral("Первый"));
    m.addSeparator();
    m.addAction(QStringLiteral("Второй"));
    // Two actions remain, the separator and the second item. Removing that item with the same flag
    // also takes the separator before it, which leaves the menu empty.
    RemoveMenuItem(&m, QStringLiteral("Первый"), true);
    EXPECT_EQ(m.actions().size(), 2);
    RemoveMenuItem(&m, QStringLiteral("Второй"), true);
    EXPECT_TRUE(m.actions().isEmpty());
    QMenu source;
    source.addAction(QStringLiteral("А"));
    // The source menu itself becomes the submenu, not a copy, so it has to live as long as it is
    // used there. Position -1 puts it at the end, and the flag adds a separator, which makes two
    // actions.
    InsertPopupMenuAsItem(&m, &source, QStringLiteral("Подменю"), -1, true, -1);
    ASSERT_EQ(m.actions().size(), 2);
    EXPECT_EQ(m.actions()[1]->menu(), &source);
    EXPECT_EQ(source.title(), QStringLiteral("Подменю"));
    GlobalExportHandler = nullptr;
}

TEST_F(GridHelpersTest, ExtraFieldColumnsOfAView)
{
    TOrmelMemDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    db::TField& colour = ds.AddField(QStringLiteral("MoreField3"), TFieldType::ftInteger);
    db::TField& hidden = ds.AddField(QStringLiteral("MoreField4"), TFieldType::ftString, 20);
    // The field's own flag says hidden, yet the column is shown: the last argument of
    // CreateMoreFieldColumn decides.
    colour.SetVisible(false);
    ui::TOrmelGridDBTableView view;
    view.SetDataSet(&ds);
    CreateMoreFieldColumn(view, &colour, 2, true);
    CreateMoreFieldColumn(view, &hidden, 0, false);
    ds.Open();
    ds.AppendRecord({I(1), I(0x0080FF), S("x")});
    const int c = view.Model().ColumnOfField(QStringLiteral("MoreField3"));
    ASSERT_GE(c, 0);
    EXPECT_EQ(view.header()->sectionSize(c), 150);
    EXPECT_FALSE(view.header()->isSectionHidden(c));
    EXPECT_NE(view.itemDelegateForColumn(c), nullptr);
    // Here the invisible field does have a column, whose section is hidden.
    EXPECT_TRUE(view.header()->isSectionHidden(view.Model().ColumnOfField(QStringLiteral("MoreField4"))));
    // The lowest byte is red: 0x0080FF splits into red FF, green 80 and blue 00. A null value
    // gives an invalid colour, which means no colour.
    EXPECT_EQ(MoreFieldColor(I(0x0080FF)), QColor(0xFF, 0x80, 0x00));
    EXPECT_FALSE(MoreFieldColor(Variant::Null()).isValid());
}

class GridHelpersServerTest : public MoneyFixture { };

TEST_F(GridHelpersServerTest, ALimitedListIsReadWholeAfterAsking)
{
    // the client's texts are those of the database it reaches
    shared::SetUsePostgreSQL(true);
    // The setting is process-wide, so a destructor resets it even when an ASSERT ends the test
    // early.
    struct TRestore {
        ~TRestore() { shared::SetUsePostgreSQL(false); }
    } restore;
    const int all = SqlText("select count(*) from UrFiz").toInt();
    // More than three rows are needed, otherwise the limit of 3 below would cut nothing and there
    // would be no question.
    ASSERT_GT(all, 3);
    auto ds = CreateTempDataSet(QStringLiteral("select ID from UrFiz"), true);
    // The paired comments mark the sections of the query, and the limit stands in a section of its
    // own. The dataset first opens with three rows, and after the user agrees the same dataset
    // holds the whole table.
    ds->SetCommandText(
        QStringLiteral("select\n/*Begin_Fields*/\nM.ID\n/*End_Fields*/\nfrom UrFiz M\n/*Begin_Order By*/\norder by M.ID\n"
                       "/*End_Order By*/\n/*Begin_Limit*/\nlimit 3\n/*End_Limit*/"));
    ds->Open();
    ASSERT_EQ(ds->RecordCount(), 3);
    ds->Locate(QStringLiteral("ID"), ds->FieldByName(QStringLiteral("ID")).Value()); // the first stays current
    // The list is read again during the call, so the current ID is kept here to check that the
    // same row is current afterwards.
    const int first = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    ui::TOrmelGridDBTableView view;
    view.SetDataSet(ds.get());
    // The ending "Первые 3" tells that the list was cut to its first rows. After loading, this
    // ending is removed, while the text before it stays, including the space.
    QString status = QStringLiteral("Записей: 3 Первые 3");
    Answers = {1};
    // As with a paged view, the result is false although the rows have been loaded.
    EXPECT_FALSE(PrepareListForAnalytics(view, status));
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(ds->RecordCount(), all);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ID")).AsInteger(), first);
    EXPECT_EQ(status, QStringLiteral("Записей: 3 "));
    EXPECT_FALSE(view.GridMode);
}

TEST_F(GridHelpersTest, EditorHelpers)
{
    // Keeps the format settings of the process and puts them back when the test ends.
    ScopedFormatSettings keep(FormatSettings::Current());
    FormatSettings::Current().DecimalSeparator = QLatin1Char('.');
    SetCommaDecimalSeparator();
    EXPECT_EQ(FormatSettings::Current().DecimalSeparator, QLatin1Char(','));
    // Goes back to the separator that was in use before the comma was set, here the point.
    RestoreDecimalSeparator();
    EXPECT_EQ(FormatSettings::Current().DecimalSeparator, QLatin1Char('.'));

    QComboBox combo;
    combo.resize(300, 20);
    combo.view()->setMinimumWidth(100);
    // The list is widened to the box, from 100 to 300, but a list that is already wider keeps its
    // 400.
    FitLookupDropDownWidth(&combo);
    EXPECT_EQ(combo.view()->minimumWidth(), 300);
    combo.view()->setMinimumWidth(400);
    FitLookupDropDownWidth(&combo);
    EXPECT_EQ(combo.view()->minimumWidth(), 400);

    TOrmelMemDataSet& list = List();
    ui::TOrmelGridDBTableView view;
    view.SetDataSet(&list);
    SetListViewReadOnly(&view, true);
    // Read-only means two things here: no user action starts editing, and the background takes the
    // colour of a read-only editor.
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(view.palette().color(QPalette::Base), GetEditColor(true));
    EXPECT_EQ(GetFormatReportID(&list), 0);
}

TEST_F(GridHelpersTest, TheUserCardOfAUserColumn)
{
    TOrmelMemDataSet ds;
    ds.AddField(QStringLiteral("User_ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Name"), TFieldType::ftString, 20);
    ds.Open();
    ds.AppendRecord({I(12), S("x")});
    ui::TOrmelGridDBTableView view;
    view.SetDataSet(&ds);
    std::vector<std::pair<int, int>> cards;
    MoneyWindows().ShowUserCard = [&](int AUser, int AMode) { cards.emplace_back(AUser, AMode); };
    // The card is opened for the value in the current row, user 12, and the window gets 2 as its
    // mode.
    EXPECT_TRUE(OpenUserCardFromColumn(view, 0));
    EXPECT_FALSE(OpenUserCardFromColumn(view, 1)); // not a user column
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0], std::make_pair(12, 2));
    ds.Edit();
    // An empty user field gives false even in the right column, since there is no user to show.
    ds.FieldByName(QStringLiteral("User_ID")).SetValue(Variant::Null());
    ds.Post();
    EXPECT_FALSE(OpenUserCardFromColumn(view, 0));
}
