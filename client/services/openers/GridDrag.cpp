/*
 * Lets the selected rows of one item view be dragged onto another. An event filter on the source's
 * viewport starts the drag, whose data carry only a number that stands for the view. A second
 * filter, on the target's viewport, turns that number back into a view, asks the accept callback
 * about it and passes it to the drop callback. No row data travel, so a drop reads the rows from
 * the source's selection. The number registry is shared without a lock, so all of this belongs to
 * the GUI thread.
 */
#include "client/services/openers/GridDrag.h"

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
#include <QPointer>
#include <algorithm>
#include <map>

namespace ormel::client::services {

namespace {

const QString kMime = QStringLiteral("application/x-ormel-rows");

// The views that start drags, by the number their drags carry; a view gone is gone from here too.
std::map<quint64, QPointer<QAbstractItemView>>& DragViews()
{
    static std::map<quint64, QPointer<QAbstractItemView>> views;
    return views;
}

// The number is kept as a property of the view, so repeated drags reuse it. Numbers start at 1 and
// are not given out again, so a stale one cannot lead to a newer view.
quint64 DragNumber(QAbstractItemView* AView)
{
    static quint64 last = 0;
    const QVariant own = AView->property("ormelRowDragNumber");
    if (own.isValid())
        return own.toULongLong();
    // Entries of destroyed views are dropped only when a new view registers; erase returns the
    // next iterator, which keeps the loop valid.
    for (auto i = DragViews().begin(); i != DragViews().end();)
        i = i->second ? std::next(i) : DragViews().erase(i);
    const quint64 n = ++last;
    AView->setProperty("ormelRowDragNumber", n);
    DragViews()[n] = AView;
    return n;
}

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
            // The press is only noted and goes on to the view, which still has to update its
            // selection.
            return false;
        }
        if (AEvent->type() != QEvent::MouseMove)
            return false;
        auto* e = static_cast<QMouseEvent*>(AEvent);
        // With a start distance of 10, a move of 6 across and 3 down (9) is still a click, while 6
        // and 4 (10) starts the drag.
        if (!(e->buttons() & Qt::LeftButton)
            || (e->position().toPoint() - FPressed).manhattanLength() < QApplication::startDragDistance()
            || !FView->selectionModel() || !FView->selectionModel()->hasSelection())
            return false;
        auto* drag = new QDrag(FView);
        drag->setMimeData(RowDragMimeData(FView));
        // exec returns only when the drag has ended; Qt then disposes of the drag object together
        // with its data.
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
            // Consumed in both cases, so that the view's own drag handling cannot change the
            // answer.
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(AEvent);
            // The source is resolved and asked about again at the drop; a refused drop is consumed
            // without being accepted.
            if (!Accepts(*e))
                return true;
            e->acceptProposedAction();
            FDrop(RowDragSource(*e), e->position().toPoint());
            return true;
        }
        default: return false;
        }
    }

private:
    bool Accepts(const QDropEvent& AEvent) const
    {
        QAbstractItemView* source = RowDragSource(AEvent);
        return source && FAccepts(source);
    }
    std::function<bool(QAbstractItemView*)> FAccepts;
    std::function<void(QAbstractItemView*, const QPoint&)> FDrop;
};

} // namespace

QMimeData* RowDragMimeData(QAbstractItemView* ASource)
{
    auto* mime = new QMimeData;
    mime->setData(kMime, QByteArray::number(DragNumber(ASource)));
    return mime;
}

QAbstractItemView* RowDragSource(const QDropEvent& AEvent)
{
    const QMimeData* mime = AEvent.mimeData();
    // The format is checked before the source, so a drag of other data from an item view is
    // refused.
    if (!mime || !mime->hasFormat(kMime))
        return nullptr;
    if (auto* source = qobject_cast<QAbstractItemView*>(AEvent.source()))
        return source;
    bool ok = false;
    const quint64 n = mime->data(kMime).toULongLong(&ok);
    const auto i = DragViews().find(n);
    return ok && i != DragViews().end() ? i->second.data() : nullptr;
}

void EnableRowDrag(QAbstractItemView* ASource)
{
    ASource->viewport()->installEventFilter(new TDragStarter(ASource));
}

void AcceptRowDrop(QAbstractItemView* ATarget, std::function<bool(QAbstractItemView* ASource)> AAccepts,
    std::function<void(QAbstractItemView* ASource, const QPoint& APos)> ADrop)
{
    ATarget->setAcceptDrops(true);
    ATarget->viewport()->setAcceptDrops(true);
    // The filter installed last runs first and consumes the enter, move and drop events, so a
    // later call for the same target replaces the earlier callbacks.
    ATarget->viewport()->installEventFilter(new TDropTaker(ATarget, std::move(AAccepts), std::move(ADrop)));
}

void HideFieldColumns(ui::TOrmelGridDBTableView& AView, const QStringList& AFields)
{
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
        if (row < 0 || std::find(rows.begin(), rows.end(), row) != rows.end())
            continue;
        // Noted before the key is read, so a row with an empty key is not looked at again for its
        // other cells.
        rows.push_back(row);
        const Variant v = AView.Model().Value(row, c);
        if (!v.IsEmptyOrNull())
            keys.push_back(v.AsInteger());
    }
    return keys;
}

} // namespace ormel::client::services
