#pragma once
// Rows dragged from one grid of the client onto another: the source starts a drag of its selected
// rows, the target takes it when the source is one it accepts. What a drop does is the window's own
// step; the keys of the dragged rows come in the order the user selected them. The dragged data name
// their source view, so a drop finds it also where the drag system does not tell the source.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAbstractItemView;
class QDropEvent;
class QMimeData;

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client::services {

void EnableRowDrag(QAbstractItemView* ASource);
// The data a drag of ASource's selected rows carries; the caller owns it.
QMimeData* RowDragMimeData(QAbstractItemView* ASource);
// The view whose rows a drag carries; nullptr when the drag is not one of rows or its view is gone.
QAbstractItemView* RowDragSource(const QDropEvent& AEvent);
// ADrop gets the source view and the drop point in the target's viewport.
void AcceptRowDrop(QAbstractItemView* ATarget, std::function<bool(QAbstractItemView* ASource)> AAccepts,
    std::function<void(QAbstractItemView* ASource, const QPoint& APos)> ADrop);

// The columns of these fields stay in the grid's model for the code (keys, marks) but are not shown.
void HideFieldColumns(ui::TOrmelGridDBTableView& AView, const QStringList& AFields);

// The keys of the selected rows of a grid, in selection order; group rows are skipped.
std::vector<int> SelectedKeysInOrder(ui::TOrmelGridDBTableView& AView, const QString& AKeyField = QStringLiteral("ID"));

} // namespace ormel::client::services
