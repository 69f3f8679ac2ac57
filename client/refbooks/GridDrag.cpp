/*
 * Lets rows be dragged from one item view to another by means of event filters on the views'
 * viewports. The source filter turns a left-button move into a drag that carries only a format
 * mark; the target filter checks that mark and asks the caller's function whether the source view
 * will do. An accepted drop hands over the source view and the point, not the rows, so the rows
 * are read from the source's selection, which must still stand at that moment.
 */
#include "client/refbooks/GridDrag.h"

#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

namespace ormel::client::refbooks {

namespace {

const QString kMime = QStringLiteral("application/x-ormel-rows");

class TDragStarter : public QObject {
public:
    explicit TDragStarter(QAbstractItemView* AView)
        : QObject(AView)
        , FView(AView)
    {
    }
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(AEvent);
            if (e->button() == Qt::LeftButton)
                FPressed = e->position().toPoint();
            // Passing the press on lets the view make its usual selection, which a later move
            // needs before it can start a drag.
            return false;
        }
        if (AEvent->type() != QEvent::MouseMove)
            return false;
        auto* e = static_cast<QMouseEvent*>(AEvent);
        // A small shake must not become a drag: with Qt's usual distance of 10, a press at (20,20)
        // and a move to (24,23) give 4+3=7, and nothing starts.
        if (!(e->buttons() & Qt::LeftButton)
            || (e->position().toPoint() - FPressed).manhattanLength() < QApplication::startDragDistance()
            || !FView->selectionModel() || !FView->selectionModel()->hasSelection())
            return false;
        auto* drag = new QDrag(FView);
        auto* mime = new QMimeData;
        mime->setData(kMime, QByteArray());
        drag->setMimeData(mime);
        // exec() returns only when the drag has ended. The true below then keeps this move from
        // the view itself.
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
        return true;
    }

private:
    QAbstractItemView* FView;
    QPoint FPressed;
};

class TDropTaker : public QObject {
public:
    TDropTaker(QAbstractItemView* ATarget, std::function<bool(QAbstractItemView*)> AAccepts,
        std::function<void(QAbstractItemView*, const QPoint&)> ADrop)
        : QObject(ATarget)
        , FAccepts(std::move(AAccepts))
        , FDrop(std::move(ADrop))
    {
    }
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        switch (AEvent->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDropEvent*>(AEvent);
            if (Accepts(*e))
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(AEvent);
            // A refused drop is still swallowed, so the view's own drop handling does not see it.
            if (!Accepts(*e))
                return true;
            e->acceptProposedAction();
            FDrop(qobject_cast<QAbstractItemView*>(e->source()), e->position().toPoint());
            return true;
        }
        default: return false;
        }
    }

private:
    bool Accepts(const QDropEvent& AEvent) const
    {
        // source() is null for a drag from another application, so such a drag fails here before
        // FAccepts is asked.
        auto* source = qobject_cast<QAbstractItemView*>(AEvent.source());
        return source && AEvent.mimeData() && AEvent.mimeData()->hasFormat(kMime) && FAccepts(source);
    }
    std::function<bool(QAbstractItemView*)> FAccepts;
    std::function<void(QAbstractItemView*, const QPoint&)> FDrop;
};

} // namespace

void EnableRowDrag(QAbstractItemView* ASource)
{
    ASource->viewport()->installEventFilter(new TDragStarter(ASource));
}

void AcceptRowDrop(QAbstractItemView* ATarget, std::function<bool(QAbstractItemView* ASource)> AAccepts,
    std::function<void(QAbstractItemView* ASource, const QPoint& APos)> ADrop)
{
    ATarget->setAcceptDrops(true);
    ATarget->viewport()->setAcceptDrops(true);
    ATarget->viewport()->installEventFilter(new TDropTaker(ATarget, std::move(AAccepts), std::move(ADrop)));
}

void HideFieldColumns(ui::TOrmelGridDBTableView& AView, const QStringList& AFields)
{
    // A field without a column gives a negative index and is passed over.
    for (const QString& f : AFields)
        if (const int c = AView.Model().ColumnOfField(f); c >= 0)
            AView.setColumnHidden(c, true);
}

std::vector<int> SelectedKeysInOrder(ui::TOrmelGridDBTableView& AView, const QString& AKeyField)
{
    std::vector<int> keys;
    const int c = AView.Model().ColumnOfField(AKeyField);
    if (!AView.selectionModel() || c < 0)
        return keys;
    // a row counts once, however many of its cells are selected
    std::vector<int> rows;
    for (const QModelIndex& i : AView.selectionModel()->selectedIndexes()) {
        const int row = AView.DataController().SourceRow(i);
        // The linear search keeps the rows in selection order, which a sorted set would lose. With
        // cells picked in rows 4, 4 and 2, the result holds the key of row 4 and then that of row
        // 2.
        if (row < 0 || std::find(rows.begin(), rows.end(), row) != rows.end())
            continue;
        rows.push_back(row);
        const Variant v = AView.Model().Value(row, c);
        if (!v.IsEmptyOrNull())
            keys.push_back(v.AsInteger());
    }
    return keys;
}

} // namespace ormel::client::refbooks
