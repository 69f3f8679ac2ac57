// The grids' own cell delegates (the lists' "+" cells, an extra field's colour column, a reference
// book's key and flag columns) draw their texts through the grid's kept texts: pixel for pixel what
// the style draws of the same cell, on the first paint and on later ones, with their own looks kept.
#include "../services/ServicesFixture.h"
#include "StyleDrawnCells.h"
#include "client/refbooks/SprColumns.h"
#include "client/services/data/ExtraFieldColumns.h"
#include "client/services/openers/PlusCellDelegate.h"
#include "db/MemDataSet.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelGridCellDelegate.h"

#include <QHeaderView>
#include <functional>

using namespace ormel;
using namespace ormel::test;

namespace {

// Installs each delegate on a fresh grid over one in-memory record set, takes a picture of the
// view in several states and compares it with the same view drawn through reference delegates.
// SetUp fills the kinds and the rows, each case then calls NewGrid, installs its delegate and
// walks the states. The states pile up on that one grid, so their order matters. Within a state
// the first picture has to come before the count of kept texts and the second picture, as it is
// the one that fills them.
class GridCellDelegatesTest : public LocalServicesFixture {
protected:
    // Declared before the grid, because the view holds a pointer to Rows and a rule one to Kinds;
    // members are destroyed in reverse order, so the grid goes first.
    db::TMemDataSet Kinds, Rows;
    std::unique_ptr<ui::TOrmelGrid> Grid;

    void SetUp() override
    {
        LocalServicesFixture::SetUp();
        Kinds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        Kinds.AddField(QStringLiteral("Name"), TFieldType::ftString, 40);
        Kinds.Open();
        Kinds.AppendRecord({1, "Нежилое помещение"});
        Kinds.AppendRecord({2, "Квартира"});
        Rows.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        Rows.AddField(QStringLiteral("Name"), TFieldType::ftString, 60);
        Rows.AddField(QStringLiteral("Kind_ID"), TFieldType::ftInteger);
        Rows.AddField(QStringLiteral("Colour"), TFieldType::ftString, 20);
        Rows.AddField(QStringLiteral("Flag"), TFieldType::ftString, 1);
        Rows.AddField(QStringLiteral("Rent"), TFieldType::ftCurrency);
        Rows.Open();
        // The order of appending gives the row numbers used below: row 1 is the record with ID 2,
        // which the reference book's case strikes out, and row 2 is the one with kind 9 and nulls,
        // which gets selected.
        Rows.AppendRecord({1, "Ёлочный склад", 1, "без цвета", "Y", Variant(Currency::FromUnits(1000))});
        Rows.AppendRecord({2, "Аптека на углу двух улиц", 2, "красный", "N", Variant(Currency::FromUnits(2500))});
        Rows.AppendRecord({3, "Жилой дом", 9, Variant::Null(), Variant::Null(), Variant::Null()}); // 9: no such kind
        Rows.AppendRecord({4, "ателье", 1, "синий", "Y", Variant(Currency::FromUnits(7))});
        Rows.First();
    }
    void NewGrid()
    {
        Grid = std::make_unique<ui::TOrmelGrid>();
        Grid->ActiveView()->SetDataSet(&Rows);
        Grid->resize(760, 200);
    }
    void TearDown() override
    {
        // The grid goes while Rows and whatever the base fixture set up still exist.
        Grid.reset();
        LocalServicesFixture::TearDown();
    }
    ui::TOrmelGridDBTableView& View() { return *Grid->ActiveView(); }
    int Column(const char* AField) { return ui::FindColumnIndexByFieldName(View(), QString::fromLatin1(AField)); }
};

TEST_F(GridCellDelegatesTest, TheirCellsLookAsTheStyleDrawsThem)
{
    // Install is called after NewGrid, on the new view; the column it returns decides which
    // delegate is looked up and which cells are redrawn for comparison.
    struct TCase {
        const char* Name;
        // puts the delegate on the view; its column, or -1 for the whole view
        std::function<int(ui::TOrmelGridDBTableView&)> Install;
        bool OwnLook; // draws unlike a plain delegate
    };
    const std::vector<TCase> cases {
        {"the lists' delegate of \"+\" cells",
            [](ui::TOrmelGridDBTableView& AView) {
                AView.setItemDelegate(new client::services::TPlusCellDelegate(&AView));
                return -1;
            },
            false},
        {"a window's draw routine that leaves the cells",
            [](ui::TOrmelGridDBTableView& AView) {
                // A routine that returns false leaves the cell to the delegate, so the result must
                // match a plain one.
                AView.setItemDelegate(new client::services::TPlusCellDelegate(
                    &AView, [](QPainter*, const QStyleOptionViewItem&, const QModelIndex&) { return false; }));
                return -1;
            },
            false},
        {"an extra field's colour column holding no colour",
            [this](ui::TOrmelGridDBTableView& AView) {
                // This delegate sits on one column, hence the real index instead of -1. The values
                // are words such as "красный" or null, and the cells are expected to look like
                // plain text.
                client::services::CreateMoreFieldColumn(AView, Rows.FindField(QStringLiteral("Colour")), 2, true);
                return Column("Colour");
            },
            false},
        {"a reference book's key and flag columns, a deleted row struck out",
            [this](ui::TOrmelGridDBTableView& AView) {
                auto* cells = new client::refbooks::TSprCellDelegate(&AView);
                // The rules are keyed by the field name in capitals, although the field itself is
                // Kind_ID. Kinds 1 and 2 have a name in the book, 9 has none.
                cells->Rules.insert(QStringLiteral("KIND_ID"), {.LookupBook = &Kinds, .LookupResult = QStringLiteral("Name")});
                cells->Rules.insert(QStringLiteral("FLAG"), {.Flag = true});
                cells->Paint = [](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
                    // One changed row is enough to make the whole picture differ from a plain
                    // delegate's.
                    if (AIndex.row() == 1) {
                        AOption.font.setStrikeOut(true);
                        AOption.palette.setColor(QPalette::Text, Qt::darkRed);
                    }
                };
                AView.setItemDelegate(cells);
                return -1;
            },
            true},
    };
    // Nothing is undone between states: the disabled grid is still narrow and still has its
    // selected row.
    const std::vector<std::pair<const char*, std::function<void()>>> states {
        {"as laid out", [] {}},
        {"narrow: names and sums elided",
            [&] {
                for (const auto& [f, w] : {std::pair("Name", 46), {"Kind_ID", 40}, {"Colour", 30}, {"Rent", 30}})
                    View().header()->resizeSection(Column(f), w);
            }},
        {"a selected row, the grid active",
            [&] {
                Grid->show();
                Grid->activateWindow();
                View().selectionModel()->select(
                    View().model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }},
        {"disabled", [&] { Grid->setEnabled(false); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        NewGrid();
        const int column = c.Install(View());
        // With -1 the delegate of the whole view is taken, otherwise the one of the column.
        auto* own = dynamic_cast<QStyledItemDelegate*>(column < 0 ? View().itemDelegate() : View().itemDelegateForColumn(column));
        // The same object under two types: one to draw through, one to count its kept texts. A
        // null here also covers a null above, so the assertion stops the test before *own is used.
        auto* kept = dynamic_cast<ui::TOrmelGridCellDelegate*>(own);
        ASSERT_NE(kept, nullptr) << "the delegate takes the grid's kept texts";
        TStyleDrawnCells styled(*own);
        QStyledItemDelegate plain;
        for (const auto& [name, set] : states) {
            SCOPED_TRACE(name);
            set();
            const QImage first = ViewShot(View());
            EXPECT_GT(kept->CachedTexts(), 0);
            EXPECT_EQ(first, ViewShotThrough(View(), styled, column));
            // This picture is taken after the texts were kept, so a wrong font, colour or elision
            // in them would show as a difference from the first.
            EXPECT_EQ(ViewShot(View()), first) << "drawn again from the kept texts";
            // Checked both ways and in each state: a delegate without a look of its own must equal
            // the plain one, the reference book's must differ from it.
            EXPECT_EQ(first != ViewShotThrough(View(), plain, column), c.OwnLook);
        }
    }
}

} // namespace
