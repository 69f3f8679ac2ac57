#pragma once
// The painters the list windows call from their views' custom drawing: a cell's row is read by the
// columns that carry each role, the rules of ListPainting decide, and the cell's style option takes
// the font and background. A view draws through a delegate whose hook calls its painter.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "client/services/openers/ListPainting.h"
#include "client/services/rights/ReestrMenu.h"

#include "ui/OrmelGridCellDelegate.h"
#include <QModelIndex>

#include <functional>

namespace ormel::ui {
class TDataSetModel;
class TOrmelGridDBTableView;
class TOrmelDBTreeList;
} // namespace ormel::ui

namespace ormel::client::services {

// The columns of the register painters' roles; -1 where a list has none.
struct TReestrPaintColumns {
    int BegDat = -1, EndDat = -1;
    int State = -1, Bankrot = -1, Dolg = -1, SubAr = -1, Kazna = -1, NoReg = -1, Zalog = -1, PlanEndDat = -1, Category = -1,
        Emergency = -1, Uninhabitable = -1, Closed = -1, NeedUNachPlat = -1, Activity = -1, KaznaHolder = -1, Locked = -1,
        Deleted = -1;
};

// A row of the dataset model by the role columns: a given column with an empty or unreadable cell
// gives its role's default, a column not given leaves the role unset.
TReestrRowValues ReadReestrRow(const ui::TDataSetModel& AModel, int ARow, const TReestrPaintColumns& AColumns);
// The main window's values for the painters, with today.
TPaintSettings CurrentPaintSettings();
// A look on a cell's style option: background, font colour (the highlighted text's too on a selected
// cell), bold and strike-out; what the look leaves unset stays as it was.
void ApplyCellLook(const TCellLook& ALook, QStyleOptionViewItem& AOption);

// The register painters: the history and contract-object grids and the trees by the table kind of
// the register, the register lists by the query kind of their item.
void PaintReestrGridCell(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, QStyleOptionViewItem& AOption,
    int AReestrID, const TReestrPaintColumns& AColumns);
void PaintReestrListCell(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, QStyleOptionViewItem& AOption,
    const TReestrMenuItem* AItem, const TReestrPaintColumns& AColumns);
void PaintReestrTreeListCell(ui::TOrmelDBTreeList& ATree, const QModelIndex& AIndex, QStyleOptionViewItem& AOption, int AReestrID,
    const TReestrPaintColumns& AColumns);
// The payment journals (sum, state and bold columns; -1 none), the register configuration tree, the
// reference-book grids and the payment operations grid.
void PaintPaymentJournalCell(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, QStyleOptionViewItem& AOption,
    int ASum1Column, int ASum2Column, int AStateColumn, int ABoldColumn);
void PaintIsDelTreeCell(ui::TOrmelDBTreeList& ATree, const QModelIndex& AIndex, QStyleOptionViewItem& AOption, int AColumn);
void PaintDeletedRowCell(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, QStyleOptionViewItem& AOption);
void PaintFlagStrikeOut(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, QStyleOptionViewItem& AOption, int AColumn);

// A view's custom drawing of its cells: the hook changes a cell's option before the default
// drawing paints it; a failing hook leaves the cell as it was.
class TCustomDrawDelegate : public ui::TOrmelGridCellDelegate {
public:
    using TOrmelGridCellDelegate::TOrmelGridCellDelegate;
    std::function<void(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)> OnCustomDrawCell;

protected:
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override;
};
// The view draws its cells through a new delegate of its own with the hook.
TCustomDrawDelegate* SetCustomDrawCell(
    QAbstractItemView& AView, std::function<void(const QModelIndex& AIndex, QStyleOptionViewItem& AOption)> AHook);

} // namespace ormel::client::services
