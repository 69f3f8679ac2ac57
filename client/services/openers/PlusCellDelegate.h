#pragma once
// The delegate of the lists whose "+" cells show the common icon: each cell goes through a draw
// routine first, and a cell the routine leaves is drawn as the grid draws its cells.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "ui/OrmelGridCellDelegate.h"

namespace ormel::client::services {

class TPlusCellDelegate : public ui::TOrmelGridCellDelegate {
public:
    // True when the routine drew the cell itself.
    using TDrawCell = bool (*)(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex);
    // Without a routine of the window's own the "+" cells are drawn as the icon.
    explicit TPlusCellDelegate(QObject* AParent, TDrawCell ADrawCell = nullptr);
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;

private:
    TDrawCell FDrawCell;
};

} // namespace ormel::client::services
