// The grid's cells drawn from kept texts: pixel for pixel what the style draws, on the first paint and
// on later ones, with looks, selection, elision, alignments and a changed width; the cells it leaves
// to the style still come out alike.
#include "ui/OrmelGridCellDelegate.h"
#include "UiFixture.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>
#include <QImage>

using namespace ormel;
using namespace ormel::ui;

namespace {

// What a custom-drawn grid does to its cells: fonts, colours, backgrounds and alignments by row.
template <class TBase> class TLook : public TBase {
public:
    using TBase::TBase;
    bool On = true;

protected:
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override
    {
        TBase::initStyleOption(AOption, AIndex);
        if (On)
            switch (AIndex.row()) {
            case 0: AOption->font.setBold(true); break;
            case 1:
                AOption->font.setStrikeOut(true);
                AOption->backgroundBrush = QColor(255, 230, 230);
                AOption->palette.setColor(QPalette::Text, Qt::darkRed);
                break;
            case 2: AOption->displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter; break;
            case 3:
                AOption->displayAlignment = Qt::AlignRight | Qt::AlignBottom;
                AOption->font.setItalic(true);
                break;
            case 4:
                AOption->text += QStringLiteral("\nвторая строка"); // left to the style
                break;
            }
    }
};

class OrmelGridCellDelegateTest : public ::testing::Test {
protected:
    test::TPremises P;
    TOrmelGrid Grid;
    TOrmelGridDBTableView& View = *Grid.ActiveView();

    void SetUp() override
    {
        View.SetDataSet(&P.DS);
        Grid.resize(760, 220);
    }
    QImage Shot() { return View.viewport()->grab().toImage(); }
    // the grid as the style alone draws it
    template <class TStyled> QImage StyleShot()
    {
        QAbstractItemDelegate* ours = View.itemDelegate();
        TStyled plain;
        View.setItemDelegate(&plain);
        const QImage image = Shot();
        View.setItemDelegate(ours);
        return image;
    }
    void Cells(std::initializer_list<std::pair<const char*, int>> AWidths)
    {
        for (const auto& [name, width] : AWidths)
            View.header()->resizeSection(FindColumnIndexByFieldName(View, QString::fromLatin1(name)), width);
    }
};

TEST_F(OrmelGridCellDelegateTest, CellsLookAsTheStyleDrawsThem)
{
    auto* ours = dynamic_cast<TOrmelGridCellDelegate*>(View.itemDelegate());
    ASSERT_NE(ours, nullptr) << "the grid draws its cells through the kept texts";

    struct TCase {
        const char* Name;
        std::function<void()> Set;
    };
    const std::vector<TCase> cases {
        {"as laid out", [] {}},
        {"narrow: names and sums elided",
            [&] {
                Cells({{"Name", 46}, {"District", 30}, {"Rent", 38}, {"Area", 12}});
            }},
        {"a selected row, the grid active",
            [&] {
                Grid.show();
                Grid.activateWindow();
                View.selectionModel()->select(View.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }},
        {"the current cell with the focus",
            [&] {
                View.setFocus();
                View.setCurrentIndex(View.model()->index(2, 1));
            }},
        {"wider again",
            [&] {
                Cells({{"Name", 200}, {"District", 140}, {"Rent", 120}, {"Area", 90}});
            }},
        {"disabled", [&] { Grid.setEnabled(false); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Set();
        const QImage first = Shot();
        EXPECT_GT(ours->CachedTexts(), 0);
        EXPECT_EQ(first, StyleShot<QStyledItemDelegate>());
        EXPECT_EQ(Shot(), first) << "drawn again from the kept texts";
    }
}

TEST_F(OrmelGridCellDelegateTest, ACellsOwnLookIsKeptApartFromThePlainSameText)
{
    auto* looked = new TLook<TOrmelGridCellDelegate>(&View);
    View.setItemDelegate(looked);
    // the same texts plain first: a kept plain text must not stand in for the bold or struck-out one
    looked->On = false;
    Shot();
    looked->On = true;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Shot(), StyleShot<TLook<QStyledItemDelegate>>());
    }
    EXPECT_GT(looked->CachedTexts(), 0);
}

} // namespace
