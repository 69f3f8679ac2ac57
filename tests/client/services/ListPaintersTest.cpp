/*
 * Checks the painters that read a row's cells from a grid or tree and put the resulting look on a
 * QStyleOptionViewItem. Rows go from a memory dataset through the view's model to the painter,
 * which finds its values by column number; the tests then read the background brush, palette and
 * font. The last test lets a real grid draw itself and looks at a pixel. SystemConsts() is shared
 * state that a test may change, so the fixture keeps a copy and puts it back.
 */
#include "client/services/openers/ListPainters.h"
#include "MoneyFixture.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/openers/GridHelpers.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelGrid.h"

#include <QImage>
#include <memory>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

// The painters are given no date to judge by, so the rows are dated relative to today and the
// expectations hold on whatever day the tests run.
Variant Day(int ADelta)
{
    return Variant(TDateTime(TDateTime::Today().Value() + ADelta));
}

} // namespace

class ListPaintersTest : public LocalMoneyFixture {
protected:
    void TearDown() override
    {
        FGrid.reset(); // before the datasets it shows
        SystemConsts() = FConsts;
        LocalMoneyFixture::TearDown();
    }
    // Contracts: a past end in state 2 and in state 4, locked and pledged, in debt, deleted.
    TOrmelMemDataSet& Contracts()
    {
        // Kazna 77 on the first contract is the ID the test later sets as Kazna_ID. A null
        // PhysicallyLiquidated, as on the fourth, counts as not deleted.
        return RefSet(QStringLiteral("contracts"),
            {"ID:i", "SpState_ID:i", "EndDat:d", "IsDolg:s", "InZalog:s", "CardIsLocked:s", "PhysicallyLiquidated:i", "Kazna:i"},
            {{I(1), I(2), Day(-1), S("N"), S("N"), S("N"), I(0), I(77)},
                {I(2), I(4), Day(-1), S("N"), S("N"), S("N"), I(0), Variant::Null()},
                {I(3), I(2), Variant::Null(), S("N"), S("Y"), S("Y"), I(0), Variant::Null()},
                {I(4), I(2), Variant::Null(), S("Y"), S("N"), S("N"), Variant::Null(), Variant::Null()},
                {I(5), I(2), Variant::Null(), S("Y"), S("N"), S("N"), I(1), Variant::Null()}});
    }
    TReestrPaintColumns Columns()
    {
        // The numbers are zero-based positions in the field list of Contracts(), with ID at 0.
        // Reordering those fields means changing them here as well.
        TReestrPaintColumns c;
        c.State = 1;
        c.EndDat = 2;
        c.Dolg = 3;
        c.Zalog = 4;
        c.Locked = 5;
        c.Deleted = 6;
        c.KaznaHolder = 7;
        return c;
    }
    // A dataset in a grid's view, and the register item of a contract list.
    ui::TOrmelGridDBTableView& ViewOf(TOrmelMemDataSet& ADataSet)
    {
        ui::TOrmelGridDBTableView& view = *Grid().ActiveView();
        view.SetDataSet(&ADataSet);
        return view;
    }
    static TReestrMenuItem ContractList()
    {
        TReestrMenuItem item;
        item.SpQueryName_ID = 5;
        return item;
    }
    QStyleOptionViewItem Option(bool ASelected = false)
    {
        QStyleOptionViewItem o;
        // An unusual colour that marks the palette entry the painters must leave alone, so a test
        // can tell that it is untouched.
        o.palette.setColor(QPalette::WindowText, QColor(1, 1, 1));
        if (ASelected)
            o.state |= QStyle::State_Selected;
        return o;
    }
    // made once the fixture's application is
    ui::TOrmelGrid& Grid()
    {
        if (!FGrid)
            FGrid = std::make_unique<ui::TOrmelGrid>();
        return *FGrid;
    }
    // Copied when the fixture is constructed, before a test body can change anything.
    TSystemConsts FConsts = SystemConsts();
    std::unique_ptr<ui::TOrmelGrid> FGrid;
};

TEST_F(ListPaintersTest, RegisterListsAndTreesFromTheRowsCells)
{
    SystemConsts().Kazna_ID = 77;
    TOrmelMemDataSet& ds = Contracts();
    ui::TOrmelGridDBTableView& view = ViewOf(ds);
    const TReestrMenuItem item = ContractList();
    // Rows count from zero, so row 0 is contract 1. It ended yesterday, hence the strike-out, and
    // its Kazna matches Kazna_ID, hence the bold. Row 3 appears twice: selecting it drops the pink
    // and the blue.
    struct {
        int Row;
        bool Selected;
        QColor Background; // invalid: none
        QColor Font;
        bool StrikeOut, Bold;
        const char* What;
    } cases[] = {
        {0, false, QColor(), ListColors::Blue, true, true, "past its end; the treasury holds it"},
        {1, false, QColor(), ListColors::Purple, false, false, "state 4 in a list stays in its period"},
        {2, false, ListColors::Orange, ListColors::Blue, false, false, "locked and pledged"},
        {3, false, ListColors::Pink, ListColors::Blue, false, false, "in debt"},
        {3, true, QColor(), QColor(), false, false, "selected: the selection's colours"},
        {4, false, QColor(), ListColors::Red, true, false, "deleted"},
    };
    for (const auto& c : cases) {
        QStyleOptionViewItem o = Option(c.Selected);
        // Taken before painting, as the colour to expect where the painter should set none.
        const QColor text = o.palette.color(QPalette::Text);
        PaintReestrListCell(view, view.model()->index(c.Row, 0), o, &item, Columns());
        // A brush without a style still reports a colour, so the style has to be asked first to
        // tell "no background" from black.
        EXPECT_EQ(o.backgroundBrush.style() == Qt::NoBrush ? QColor() : o.backgroundBrush.color(), c.Background) << c.What;
        EXPECT_EQ(o.palette.color(QPalette::Text), c.Font.isValid() ? c.Font : text) << c.What;
        EXPECT_EQ(o.font.strikeOut(), c.StrikeOut) << c.What;
        EXPECT_EQ(o.font.bold(), c.Bold) << c.What;
    }

    // the tree of a contract register (table kind 4): state 4 past its end is struck out there
    MoneyWindows().ReestrTableKind = [](int AReestr) { return AReestr == 200 ? 4 : 0; };
    // The tree painter is given a register number instead of a menu item. The hook above answers 4
    // for register 200 and 0 for others, and the painter takes its table kind from there.
    ui::TOrmelDBTreeList tree;
    tree.SetDataSet(&ds, QStringLiteral("ID"), QStringLiteral("Kazna"));
    // Found by its ID, not by row number, as a position in a tree need not match the dataset's
    // order.
    const QModelIndex second = tree.TreeModel()->IndexOfKey(I(2));
    ASSERT_TRUE(second.isValid());
    QStyleOptionViewItem o = Option();
    PaintReestrTreeListCell(tree, second, o, 200, Columns());
    EXPECT_TRUE(o.font.strikeOut());
    EXPECT_EQ(o.palette.color(QPalette::Text), ListColors::Purple);
    TReestrPaintColumns none;
    // A fresh option, since the strike-out of the previous paint is still in the old one's font.
    o = Option();
    PaintReestrTreeListCell(tree, second, o, 0, none); // no roles: the row is in its period
    EXPECT_FALSE(o.font.strikeOut());
}

// The colours a row's look sets go on the cell's own palette: painted again on the same palette, on another one,
// and on one whose other colours differ, each cell keeps its base's colours and takes its row's.
TEST_F(ListPaintersTest, ACellsColoursAreSetOnItsOwnPalette)
{
    ui::TOrmelGridDBTableView& view = ViewOf(Contracts());
    const TReestrMenuItem item = ContractList();
    const QStyleOptionViewItem plain = Option();
    QStyleOptionViewItem shaded = Option();
    shaded.palette.setColor(QPalette::Base, QColor(240, 250, 200));
    const struct {
        int Row;
        QColor Font;
    } rows[] = {{0, ListColors::Blue}, {4, ListColors::Red}, {0, ListColors::Blue}, {1, ListColors::Purple}};
    // Coming back to the plain palette after the shaded one would show colours carried over from
    // the other base; row 0 comes twice for the same reason. The cast gives the pointers one type,
    // without which the list's element type could not be deduced.
    for (const QStyleOptionViewItem* base : {&plain, static_cast<const QStyleOptionViewItem*>(&shaded), &plain})
        for (const auto& r : rows) {
            // Palettes share their data when copied, so painting on the copy must detach it and
            // leave the base as it was. The last check of the test confirms that.
            QStyleOptionViewItem o = *base;
            PaintReestrListCell(view, view.model()->index(r.Row, 0), o, &item, Columns());
            EXPECT_EQ(o.palette.color(QPalette::Text), r.Font) << r.Row;
            EXPECT_EQ(o.palette.color(QPalette::Base), base->palette.color(QPalette::Base)) << r.Row;
            EXPECT_EQ(o.palette.color(QPalette::WindowText), QColor(1, 1, 1)) << r.Row;
        }
    EXPECT_EQ(plain.palette.color(QPalette::Text), Option().palette.color(QPalette::Text)) << "the base palette is left";
}

TEST_F(ListPaintersTest, JournalsReferenceBooksAndFlags)
{
    SetRubleCurrencyString();
    // The destructor puts the currency string back however the test is left, including by an
    // exception.
    struct TRestore {
        ~TRestore() { RestoreCurrencyString(); }
    } restore;
    // The sums are text, as formatted for display, so the painter has to read past the currency
    // sign, the decimal comma and the thousands space.
    TOrmelMemDataSet& journal = RefSet(QStringLiteral("journal"), {"ID:i", "Sum1:s", "Sum2:s", "State:i", "IsDel:s", "Flag:i"},
        {{I(1), S("-100,00 р."), S("-50,00 р."), I(60), S("Y"), I(3)},
            {I(2), S("1 000,00"), S("1 000,00"), Variant::Null(), S("N"), I(0)}});
    // A local grid is destroyed before the fixture lets go of the journal it shows.
    ui::TOrmelGrid grid;
    ui::TOrmelGridDBTableView& view = *grid.ActiveView();
    view.SetDataSet(&journal);
    QStyleOptionViewItem o = Option();
    // Columns 1 and 2 hold the sums and 3 the state; -1 says there is no column for the last role.
    PaintPaymentJournalCell(view, view.model()->index(0, 1), o, 1, 2, 3, -1);
    EXPECT_EQ(o.backgroundBrush.color(), ListColors::LightYellow) << "-100 below -50";
    EXPECT_EQ(o.palette.color(QPalette::Text), ListColors::Amber);
    o = Option();
    PaintPaymentJournalCell(view, view.model()->index(1, 1), o, 1, 2, 3, -1);
    EXPECT_EQ(o.backgroundBrush.color(), ListColors::LightGreen) << "thousand separators read";
    EXPECT_EQ(o.palette.color(QPalette::Text), ListColors::Blue) << "an empty state counts as 0";

    o = Option();
    // No column number is passed here. Row 0 has "Y" in IsDel and is struck out, row 1 has "N" and
    // is not.
    PaintDeletedRowCell(view, view.model()->index(0, 0), o);
    EXPECT_TRUE(o.font.strikeOut());
    o = Option();
    PaintDeletedRowCell(view, view.model()->index(1, 0), o);
    EXPECT_FALSE(o.font.strikeOut());
    o = Option();
    // Column 5 is Flag, and its 3 counts as set.
    PaintFlagStrikeOut(view, view.model()->index(0, 0), o, 5);
    EXPECT_TRUE(o.font.strikeOut());
    o = Option(true);
    PaintFlagStrikeOut(view, view.model()->index(0, 0), o, 5);
    EXPECT_FALSE(o.font.strikeOut()) << "a selected cell keeps its font";
}

TEST_F(ListPaintersTest, TheViewDrawsThroughItsPainter)
{
    ui::TOrmelGridDBTableView& view = ViewOf(Contracts());
    const TReestrMenuItem item = ContractList();
    int calls = 0;
    SetCustomDrawCell(view, [&](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        ++calls;
        if (AIndex.row() == 4)
            throw EOrmelError(QStringLiteral("сбой")); // a failing painter leaves the cell as it was
        PaintReestrListCell(view, AIndex, AOption, &item, Columns());
    });
    Grid().resize(600, 300);
    // Keeps the selection away from row 2, whose pixel is read below: a selected row would get no
    // orange.
    view.setCurrentIndex(view.model()->index(0, 0));
    // Grabbing renders the widget at once, without it being shown on screen.
    const QImage image = Grid().grab().toImage();
    const QRect locked = view.visualRect(view.model()->index(2, 0));
    ASSERT_TRUE(locked.isValid());
    // Three pixels in from the right edge at half height, a spot clear of the short text. The
    // cell's rectangle is in viewport coordinates while the image covers the whole grid, so the
    // point is mapped over.
    const QPoint at = view.viewport()->mapTo(&Grid(), locked.topLeft() + QPoint(locked.width() - 3, locked.height() / 2));
    // The image is in device pixels, so on a scaled display the point has to be multiplied up.
    EXPECT_EQ(image.pixelColor(at * image.devicePixelRatio()), ListColors::Orange);
    EXPECT_GT(calls, 0);
}
