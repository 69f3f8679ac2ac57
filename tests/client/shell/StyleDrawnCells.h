#pragma once
// A grid's cells drawn as the style alone draws them, from the very option the grid's own delegate
// makes of each cell (its fonts, colours, texts and alignments): the picture a delegate that keeps its
// laid-out texts must match pixel for pixel.
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyledItemDelegate>

namespace ormel::test {

class TStyleDrawnCells : public QStyledItemDelegate {
public:
    explicit TStyleDrawnCells(const QStyledItemDelegate& AOwn)
        : FOwn(AOwn)
    {
    }
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        QStyleOptionViewItem o = AOption;
        TOpen::Init(FOwn, &o, AIndex);
        const QWidget* w = o.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, APainter, w);
    }

private:
    // the delegate's own option of a cell, through its protected member
    struct TOpen : QStyledItemDelegate {
        static void Init(const QStyledItemDelegate& ADelegate, QStyleOptionViewItem* AOption, const QModelIndex& AIndex)
        {
            (ADelegate.*&TOpen::initStyleOption)(AOption, AIndex);
        }
    };
    const QStyledItemDelegate& FOwn;
};

inline QImage ViewShot(QAbstractItemView& AView)
{
    return AView.viewport()->grab().toImage();
}

// The view drawn through ADelegate instead of its own (or of its column's), then given its own back.
inline QImage ViewShotThrough(QAbstractItemView& AView, QAbstractItemDelegate& ADelegate, int AColumn = -1)
{
    if (AColumn >= 0) {
        QAbstractItemDelegate* own = AView.itemDelegateForColumn(AColumn);
        AView.setItemDelegateForColumn(AColumn, &ADelegate);
        const QImage image = ViewShot(AView);
        AView.setItemDelegateForColumn(AColumn, own);
        return image;
    }
    QAbstractItemDelegate* own = AView.itemDelegate();
    AView.setItemDelegate(&ADelegate);
    const QImage image = ViewShot(AView);
    AView.setItemDelegate(own);
    return image;
}

} // namespace ormel::test
