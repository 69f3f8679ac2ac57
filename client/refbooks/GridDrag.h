#pragma once
// Rows dragged from one view of the administration windows onto another: the source starts a drag of
// its selected rows, the target takes it when the source is one it accepts. What a drop does is the
// window's own step; the keys of the dragged rows come in the order the user selected them.
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAbstractItemView;

namespace ormel::ui {
class TOrmelGridDBTableView;
}

namespace ormel::client::refbooks {

void EnableRowDrag(QAbstractItemView* ASource);
// ADrop gets the source view and the drop point in the target's viewport.
void AcceptRowDrop(QAbstractItemView* ATarget, std::function<bool(QAbstractItemView* ASource)> AAccepts,
    std::function<void(QAbstractItemView* ASource, const QPoint& APos)> ADrop);

// The columns of these fields stay in the grid's model for the code (keys, marks) but are not shown.
void HideFieldColumns(ui::TOrmelGridDBTableView& AView, const QStringList& AFields);

// The keys of the selected rows of a grid, in selection order; group rows are skipped.
std::vector<int> SelectedKeysInOrder(ui::TOrmelGridDBTableView& AView, const QString& AKeyField = QStringLiteral("ID"));

} // namespace ormel::client::refbooks
