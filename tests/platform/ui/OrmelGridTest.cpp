// The grid: stored layouts through the storage hooks, the design layout, grouping and the helpers.
#include "ui/OrmelGrid.h"
#include "UiFixture.h"
#include "ui/Dialogs.h"
#include "ui/HeaderMeasures.h"
#include "ui/LayoutStore.h"

#include <QHeaderView>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <algorithm>

using namespace ormel;
using namespace ormel::ui;

namespace {

// Drives real grids over a small dataset and checks what their headers, data controllers and
// stored layouts hold afterwards. Each test gets its own dataset, temporary directory and file
// store, and the store is installed as the global hooks before the body runs. Most grids come from
// MakeGrid, which names the storage, attaches the dataset, sets one design width and then calls
// Loaded. Destroying such a grid is itself a step, since that is when it stores its layout. Header
// measuring is checked against plain QHeaderViews on a model with the same captions, so no pixel
// sizes are written down.
class OrmelGridTest : public ::testing::Test {
protected:
    void SetUp() override { Store.InstallAsHooks(); }
    // Runs after the body's local grids are gone but before the members are destroyed, so a grid's
    // last store still finds its hooks and no hook is left pointing at a dead Store.
    void TearDown() override { ResetHooks(); }
    test::TPremises P;
    QTemporaryDir Dir;
    // Must stay declared after Dir, whose path its initialiser reads. The user layouts of grids
    // land in the second directory, one file per storage name.
    TCfgFileStore Store {Dir.filePath("forms"), Dir.filePath("grids")};

    // The width of 180 has to be set before Loaded: it is the one a design restore is later
    // expected to bring back, whatever the user did in between. The caller owns the grid and
    // decides by scope when it is destroyed and so stored.
    std::unique_ptr<TOrmelGrid> MakeGrid(const QString& storage = QStringLiteral("Помещения (PremCDS)"))
    {
        auto g = std::make_unique<TOrmelGrid>();
        g->OrmelProperties().StorageName = storage;
        g->ActiveView()->SetDataSet(&P.DS);
        g->ActiveView()->header()->resizeSection(Col(*g, "Name"), 180); // the design
        g->ActiveView()->Loaded();
        return g;
    }
    // Gives the logical index, which stays the same when the column is dragged elsewhere, or -1
    // for an unknown name.
    static int Col(TOrmelGrid& g, const char* n) { return FindColumnIndexByFieldName(*g.ActiveView(), QString::fromLatin1(n)); }
    static QHeaderView& H(TOrmelGrid& g) { return *g.ActiveView()->header(); }
};

TEST_F(OrmelGridTest, TheUsersLayoutComesBackInANewWindow)
{
    {
        auto g = MakeGrid();
        // moveSection works on visual positions, while Col gives a logical index, hence the
        // conversion through visualIndex. Passing Col directly would move the wrong column once
        // the order has changed.
        H(*g).moveSection(H(*g).visualIndex(Col(*g, "District")), 0);
        H(*g).resizeSection(Col(*g, "Name"), 240);
        H(*g).setSectionHidden(Col(*g, "ID"), true);
        g->ActiveView()->DataController().sort(Col(*g, "Rent"), Qt::DescendingOrder);
        g->ActiveView()->DataController().SetGroupColumns({Col(*g, "Kind")});
    } // AutoStore saves on destruction
    EXPECT_TRUE(QFile::exists(Dir.filePath("grids/Помещения (PremCDS).cfg")));

    auto g = MakeGrid();
    // False asks for the user's stored layout and true for the design one. This second grid shares
    // only the storage name and the dataset with the first, so whatever matches below must have
    // come through the file.
    g->OrmelProperties().RestoreCurrentGrid(false);
    EXPECT_EQ(H(*g).logicalIndex(0), Col(*g, "District"));
    EXPECT_EQ(H(*g).sectionSize(Col(*g, "Name")), 240);
    EXPECT_TRUE(H(*g).isSectionHidden(Col(*g, "ID")));
    EXPECT_EQ(g->ActiveView()->DataController().SortColumns(),
        (std::vector<TDataSetProxy::TSortColumn> {{Col(*g, "Rent"), Qt::DescendingOrder}}));
    EXPECT_EQ(g->ActiveView()->DataController().GroupColumns(), std::vector<int> {Col(*g, "Kind")});

    // the design layout, not the user's, twice alike
    g->OrmelProperties().RestoreCurrentGrid(true);
    EXPECT_EQ(H(*g).logicalIndex(0), 0);
    EXPECT_EQ(H(*g).sectionSize(Col(*g, "Name")), 180);
    EXPECT_FALSE(H(*g).isSectionHidden(Col(*g, "ID")));
    EXPECT_TRUE(g->ActiveView()->DataController().GroupColumns().empty());
    // Comparing the written bytes covers everything Capture records, not just the properties
    // checked one by one above, so a width or order that drifts with each design restore would
    // show up.
    const QByteArray once = ColumnState::Write(ColumnState::Capture(H(*g), g->ActiveView()->DataController(), 1, true));
    g->OrmelProperties().RestoreCurrentGrid(true);
    EXPECT_EQ(ColumnState::Write(ColumnState::Capture(H(*g), g->ActiveView()->DataController(), 1, true)), once);
}

TEST_F(OrmelGridTest, AReadAgainKeepsTheUsersColumnsAndAFreshGridSizesItsColumnsByTheirFields)
{
    // a fresh grid: each column the width of its field within bounds, or of its caption; the header paints again
    TOrmelGrid fresh;
    fresh.ActiveView()->SetDataSet(&P.DS);
    QHeaderView& h = H(fresh);
    const QFontMetrics fm = h.fontMetrics();
    // Works out the expected width on its own. With an average character of 6 pixels, a field of
    // 50 is clamped to 40 and gives 6 * 40 + 12 = 252; a caption of 100 gives 120, so 252 wins. A
    // caption counts for at most 220, and the total for at most 320: characters of 8 pixels would
    // give 332, cut to 320.
    const auto byField = [&](const char* AName, int AWidth) {
        const int caption = fm.horizontalAdvance(P.DS.FieldByName(QString::fromLatin1(AName)).DisplayLabel()) + 20;
        return std::min(std::max(fm.averageCharWidth() * std::clamp(AWidth, 4, 40) + 12, std::min(caption, 220)), 320);
    };
    EXPECT_EQ(h.sectionSize(Col(fresh, "Name")), byField("Name", P.DS.FieldByName("Name").DisplayWidth()));
    EXPECT_EQ(h.sectionSize(Col(fresh, "District")), byField("District", P.DS.FieldByName("District").DisplayWidth()));
    EXPECT_EQ(h.sectionSize(Col(fresh, "ID")), byField("ID", P.DS.FieldByName("ID").DisplayWidth()));
    // A header left with its updates switched off after the sizing would have the right widths but
    // would no longer repaint.
    EXPECT_TRUE(h.updatesEnabled());

    // a caption wider than its field, measured in one font, then sized in a header of twice that font: a width
    // kept by caption alone would leave the second column as narrow as the first
    P.DS.FieldByName("ID").SetDisplayLabel(QStringLiteral("Номер записи"));
    TOrmelGrid plain, large;
    plain.ActiveView()->SetDataSet(&P.DS);
    QFont bigger = H(large).font();
    // Doubling works only for a font sized in points, since pointSizeF returns -1 for one sized in
    // pixels. The font must also be in place before SetDataSet, because the columns get their
    // widths when the dataset is attached.
    bigger.setPointSizeF(bigger.pointSizeF() * 2);
    H(large).setFont(bigger);
    large.ActiveView()->SetDataSet(&P.DS);
    for (TOrmelGrid* g : {&plain, &large}) {
        const QFontMetrics m = H(*g).fontMetrics();
        const int caption = m.horizontalAdvance(QStringLiteral("Номер записи")) + 20;
        const int text = m.averageCharWidth() * std::clamp(P.DS.FieldByName("ID").DisplayWidth(), 4, 40) + 12;
        ASSERT_GT(caption, text) << "the caption decides the width";
        EXPECT_EQ(H(*g).sectionSize(Col(*g, "ID")), std::min(std::max(text, std::min(caption, 220)), 320));
    }
    // Needs the caption in the plain font to stay below the 220 cap, or both columns could end up
    // equal. A caption of 90 pixels, for example, gives 110 plain and about 200 doubled.
    EXPECT_GT(H(large).sectionSize(Col(large, "ID")), H(plain).sectionSize(Col(plain, "ID")));

    // the user's order, widths and hidden columns survive the dataset closed and opened again
    auto g = MakeGrid();
    H(*g).moveSection(H(*g).visualIndex(Col(*g, "District")), 0);
    H(*g).resizeSection(Col(*g, "Name"), 240);
    H(*g).resizeSection(Col(*g, "Area"), 77);
    H(*g).setSectionHidden(Col(*g, "ID"), true);
    P.DS.Close();
    P.DS.Open();
    EXPECT_EQ(H(*g).logicalIndex(0), Col(*g, "District"));
    EXPECT_EQ(H(*g).sectionSize(Col(*g, "Name")), 240);
    EXPECT_EQ(H(*g).sectionSize(Col(*g, "Area")), 77);
    EXPECT_TRUE(H(*g).isSectionHidden(Col(*g, "ID")));
    // Guards against hidden flags coming back on the wrong columns: ID must be hidden again while
    // a column the user left alone stays visible.
    EXPECT_FALSE(H(*g).isSectionHidden(Col(*g, "Rent")));
    EXPECT_TRUE(H(*g).updatesEnabled());
}

TEST_F(OrmelGridTest, AnEmptyStorageNameCallsNoHandler)
{
    int calls = 0;
    // Replaces the store's hooks from SetUp with counters. They capture a local by reference,
    // which holds because every grid here dies before that local does, and TearDown clears the
    // hooks afterwards.
    Hooks().GlobalStoreToStorageProc = [&](const QString&, QByteArray&, uint8_t) { ++calls; };
    Hooks().GlobalRestoreFromStorageProc = [&](const QString&, QByteArray&, uint8_t) { ++calls; };
    {
        auto g = MakeGrid(QString());
        g->OrmelProperties().OnStoreToStorage = [&](QObject*, const QString&, QByteArray&) { ++calls; };
        g->OrmelProperties().RestoreCurrentGrid(false);
        // The explicit restore and store are followed by a third chance to call a handler, the
        // grid's destruction at the end of this scope. All of them must stay silent for an empty
        // name.
        g->OrmelProperties().StoreCurrentGrid();
    }
    EXPECT_EQ(calls, 0);
    // the grid's own handler wins over the hook
    QString storedAs;
    {
        auto g = MakeGrid(QStringLiteral("Свой"));
        // The handler runs only when the grid is destroyed at the closing brace, so storedAs has
        // to live outside the scope. The global counter staying at 0 shows that the hook is not
        // called in addition.
        g->OrmelProperties().OnStoreToStorage = [&](QObject*, const QString& n, QByteArray&) { storedAs = n; };
    }
    EXPECT_EQ(storedAs, "Свой");
    EXPECT_EQ(calls, 0);
}

TEST_F(OrmelGridTest, AnUnreadableLayoutIsReportedAndTheDesignStays)
{
    QByteArray foreign("<?xml version=\"1.0\"?><cxGrid/>");
    // Stored under MakeGrid's default name and as a grid layout, so that the restore below finds
    // this content instead of finding nothing.
    Store.Store(QStringLiteral("Помещения (PremCDS)"), foreign, skGrid);
    auto g = MakeGrid();
    QString shown;
    // Has to be set up before the restore, which raises the dialog while it runs; the text of the
    // dialog ends up in shown.
    test::AnswerTaskDialog(shown);
    g->OrmelProperties().RestoreCurrentGrid(false);
    EXPECT_EQ(shown, "Не удалось восстановить настройки таблицы");
    EXPECT_EQ(H(*g).sectionSize(Col(*g, "Name")), 180);
    // The restoring flag must be cleared on the failing path too, or the grid would go on
    // reporting a restore that has ended.
    EXPECT_FALSE(g->OrmelProperties().InRestoringGrid());
}

TEST_F(OrmelGridTest, GroupingHookAndTheGridsOptOut)
{
    int calls = 0;
    Hooks().GlobalGroupingChangedProc = [&](TDataSetProxy&) { ++calls; };
    auto g = MakeGrid();
    g->ActiveView()->DataController().SetGroupColumns({Col(*g, "District")});
    EXPECT_EQ(calls, 1);
    g->OrmelProperties().SetNotUseGlobalGroupingProc(true);
    // Groups by a different column, so this is a real change of grouping and the unchanged count
    // comes from the opt-out alone.
    g->ActiveView()->DataController().SetGroupColumns({Col(*g, "Kind")});
    EXPECT_EQ(calls, 1);
    // group rows span the grid
    EXPECT_TRUE(g->ActiveView()->isFirstColumnSpanned(0, {}));
}

TEST_F(OrmelGridTest, Helpers)
{
    auto g = MakeGrid();
    TOrmelGridDBTableView& v = *g->ActiveView();
    // Lookup ignores case, and an unknown field gives -1 rather than an error.
    EXPECT_EQ(FindColumnIndexByFieldName(v, QStringLiteral("id")), 0);
    EXPECT_EQ(FindColumnIndexByFieldName(v, QStringLiteral("Нет")), -1);
    // The two helpers are not exact inverses: the column found as Kind reports the field name
    // Kind_ID, while Area reports its own name.
    EXPECT_EQ(GetColumnFieldName(v, Col(*g, "Kind")), "Kind_ID");
    EXPECT_EQ(GetColumnFieldName(v, Col(*g, "Area")), "Area");

    v.ColumnFiltering = true;
    // Of the two flags, the first decides whether the column can be filtered, and either one being
    // false hides it. So false, true gives hidden and not filterable, and true, false gives hidden
    // but filterable.
    SetColumnAvailable(v, Col(*g, "Rent"), false, true);
    EXPECT_TRUE(H(*g).isSectionHidden(Col(*g, "Rent")));
    EXPECT_FALSE(v.ColumnFilterable(Col(*g, "Rent")));
    SetColumnAvailable(v, Col(*g, "Rent"), true, false);
    EXPECT_TRUE(H(*g).isSectionHidden(Col(*g, "Rent")));
    EXPECT_TRUE(v.ColumnFilterable(Col(*g, "Rent")));

    // a view whose controller sorts by itself keeps its sorting
    v.DataController().sort(Col(*g, "Name"));
    v.DataController().SetGroupColumns({Col(*g, "District")});
    H(*g).setSectionHidden(Col(*g, "District"), true);
    v.FooterVisible = true;
    // An empty handler is enough, as its mere presence makes the reset keep the sorting. The one
    // sort column survives the first ResetGridView and goes with the second, once the handler is
    // null.
    v.OnSortingChanged = [] {};
    ResetGridView(v);
    EXPECT_TRUE(v.DataController().GroupColumns().empty());
    EXPECT_FALSE(H(*g).isSectionHidden(Col(*g, "District")));
    EXPECT_EQ(v.DataController().SortColumns().size(), 1u);
    EXPECT_FALSE(v.FooterVisible);
    v.OnSortingChanged = nullptr;
    ResetGridView(v);
    EXPECT_TRUE(v.DataController().SortColumns().empty());

    v.GridMode = false;
    v.ColumnFiltering = false;
    AdjustViewToGridMode(v);
    EXPECT_TRUE(v.ColumnFiltering);

    // These keys run before 'A' because nothing here switches IncSearch off again; after a key
    // that starts the search, the check for false would mean nothing.
    for (int key : {13, 47, 92, 112, 135})
        EnableGridIncSearch(v, key);
    EXPECT_FALSE(v.IncSearch);
    EnableGridIncSearch(v, 'A');
    EXPECT_TRUE(v.IncSearch);

    g->BeginUpdate();
    g->BeginUpdate();
    // One call has to undo both nested BeginUpdate calls; releasing a single level would leave the
    // grid locked.
    EXPECT_FALSE(EndGridUpdates(*g));
    EXPECT_FALSE(g->UpdateLocked());
}

TEST_F(OrmelGridTest, TheHeaderMeasuresItsCaptionsAsAPlainHeaderDoesAfterCaptionFontAndIndicatorChanges)
{
    auto g = MakeGrid();
    QHeaderView& h = H(*g);
    QHeaderView plain(Qt::Horizontal);
    // Sharing the controller gives the reference header the same captions at every step. The
    // indicator and the font belong to each header, so every later change to them has to be made
    // on both.
    plain.setModel(&g->ActiveView()->DataController());
    plain.setSortIndicatorShown(h.isSortIndicatorShown());
    plain.setFont(h.font());
    // A failed ASSERT_EQ leaves only this lambda, so later steps still run; it also requires the
    // lambda to return void.
    const auto same = [&](const char* AStep) {
        SCOPED_TRACE(AStep);
        ASSERT_EQ(h.count(), plain.count());
        for (int c = 0; c < h.count(); ++c)
            EXPECT_EQ(h.sectionSizeHint(c), plain.sectionSizeHint(c)) << c;
        EXPECT_EQ(h.sizeHint().height(), plain.sizeHint().height());
    };
    same("as made");
    // a caption longer than any before: a size kept by column rather than by text would stay short
    P.DS.Close();
    P.DS.FieldByName(QStringLiteral("Name")).SetDisplayLabel(QStringLiteral("Наименование помещения по паспорту БТИ"));
    P.DS.Open();
    same("a caption changed");
    EXPECT_GT(h.sectionSizeHint(Col(*g, "Name")), h.sectionSizeHint(Col(*g, "ID")));
    QFont big = h.font();
    big.setPointSize(big.pointSize() * 2);
    const int before = h.sectionSizeHint(Col(*g, "Name"));
    h.setFont(big);
    plain.setFont(big);
    same("a larger font");
    EXPECT_GT(h.sectionSizeHint(Col(*g, "Name")), before);
    // Toggles from whatever the state was, so the step is a real change with either default; the
    // plain header then copies the result.
    h.setSortIndicatorShown(!h.isSortIndicatorShown());
    plain.setSortIndicatorShown(h.isSortIndicatorShown());
    same("the sort indicator toggled");
}

// A grid on a page not shown yet follows its dataset's cursor; shown, it starts at its first shown column
// instead of scrolled sideways to wherever the current cell was, whether the design moved its columns
// before or after the cursor moved.
TEST_F(OrmelGridTest, AGridShownLaterStartsAtItsFirstShownColumn)
{
    for (const bool moveFirst : {true, false}) {
        SCOPED_TRACE(moveFirst ? "columns moved before the cursor" : "columns moved after the cursor");
        QWidget page;
        // With an empty storage name, the grid destroyed at the end of the first round stores no
        // layout that could affect the second.
        auto g = MakeGrid(QString());
        // The page becomes the Qt parent while the unique_ptr still owns the grid. This works
        // because g is declared after page and dies first, taking itself off the page's children;
        // the other order would delete it twice.
        g->setParent(&page);
        g->setGeometry(0, 0, 90, 30); // a window's child before its layout has run
        TOrmelGridDBTableView& v = *g->ActiveView();
        const auto moveColumns = [&] { H(*g).moveSection(H(*g).visualIndex(Col(*g, "Since")), 0); };
        if (moveFirst)
            moveColumns();
        P.DS.First();
        // Three steps from the first record lead to row 3, counted from 0. The grid is still
        // hidden and only 90 pixels wide here, so following the cursor could scroll it sideways.
        P.DS.MoveBy(3);
        if (!moveFirst)
            moveColumns();
        page.resize(420, 200);
        page.show();
        QCoreApplication::processEvents();
        g->resize(420, 200); // the layout gives the grid the page's width
        QCoreApplication::processEvents();
        EXPECT_EQ(v.currentIndex().row(), 3);
        EXPECT_EQ(v.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(v.columnViewportPosition(Col(*g, "Since")), 0);
        P.DS.First();
    }
}

// The measures are shared by every header of the process: a grid in another font or style must not take the
// sizes the first grid measured, and captions beyond the bound push the oldest out rather than piling up.
TEST_F(OrmelGridTest, HeadersShareTheirCaptionMeasuresByFontAndStyleWithinABound)
{
    // Changes the header margin and nothing else, so sizes differ with the font unchanged. That
    // tells a measure kept by text and font alone from one that also takes the style into account.
    struct TWideMargins : QProxyStyle {
        int pixelMetric(PixelMetric AMetric, const QStyleOption* AOption, const QWidget* AWidget) const override
        {
            return AMetric == PM_HeaderMargin ? 14 : QProxyStyle::pixelMetric(AMetric, AOption, AWidget);
        }
    };
    auto first = MakeGrid();
    TOrmelGridDBTableView other;
    other.SetDataSet(&P.DS);
    QHeaderView& h = *other.header();
    // One reference for each grid: plain follows every change made to h, while plainFirst keeps
    // the first grid's font and style. Comparing both at each step shows sizes leaking in either
    // direction.
    QHeaderView plain(Qt::Horizontal), plainFirst(Qt::Horizontal);
    for (QHeaderView* p : {&plain, &plainFirst}) {
        p->setModel(&other.DataController());
        p->setSortIndicatorShown(h.isSortIndicatorShown());
        p->setFont(H(*first).font());
    }
    const auto same = [&](const char* AStep) {
        SCOPED_TRACE(AStep);
        ASSERT_EQ(h.count(), H(*first).count());
        for (int c = 0; c < h.count(); ++c) {
            EXPECT_EQ(h.sectionSizeHint(c), plain.sectionSizeHint(c)) << c;
            EXPECT_EQ(H(*first).sectionSizeHint(c), plainFirst.sectionSizeHint(c)) << c;
        }
    };
    QFont big = H(*first).font();
    big.setPointSize(big.pointSize() * 2);
    h.setFont(big);
    plain.setFont(big);
    same("a larger font than the first grid's");
    EXPECT_GT(h.sectionSizeHint(Col(*first, "Name")), H(*first).sectionSizeHint(Col(*first, "Name")));
    // Back to the first grid's font before the style changes, so that the style is the only
    // difference left between the two headers.
    h.setFont(H(*first).font());
    plain.setFont(H(*first).font());
    TWideMargins wide;
    h.setStyle(&wide);
    plain.setStyle(&wide);
    same("a style of wider margins");
    EXPECT_GT(h.sectionSizeHint(Col(*first, "Name")), H(*first).sectionSizeHint(Col(*first, "Name")));

    // Every column gets its own caption, so there are 300 more texts than may be kept and the
    // bound is certain to be reached.
    QStandardItemModel many(1, kHeaderMeasuresLimit + 300);
    for (int c = 0; c < many.columnCount(); ++c)
        many.setHeaderData(c, Qt::Horizontal, QStringLiteral("Графа %1").arg(c));
    TOrmelGridDBTableView manyView;
    manyView.header()->setModel(&many);
    QHeaderView plainMany(Qt::Horizontal);
    plainMany.setModel(&many);
    plainMany.setSortIndicatorShown(true);
    for (int c = 0; c < many.columnCount(); ++c)
        manyView.header()->sectionSizeHint(c);
    EXPECT_LE(HeaderMeasuresKept(), kHeaderMeasuresLimit);
    // Columns 0 and 9 were measured first and are among the 300 oldest, so they have to be
    // measured afresh; the last column was measured most recently. The sizes must be right either
    // way.
    for (int c : {0, 9, kHeaderMeasuresLimit, many.columnCount() - 1})
        EXPECT_EQ(manyView.header()->sectionSizeHint(c), plainMany.sectionSizeHint(c)) << c;
}

} // namespace
