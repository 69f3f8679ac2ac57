#include "client/services/openers/PlusCellDelegate.h"

#include "client/services/openers/GridHelpers.h"

namespace ormel::client::services {

TPlusCellDelegate::TPlusCellDelegate(QObject* AParent, TDrawCell ADrawCell)
    : TOrmelGridCellDelegate(AParent)
    , FDrawCell(ADrawCell ? ADrawCell : &DrawPlusCellAsIcon)
{
}

void TPlusCellDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const
{
    // the routine sees the cell's text and palette as the default drawing would
    QStyleOptionViewItem o = AOption;
    initStyleOption(&o, AIndex);
    if (!FDrawCell(APainter, o, AIndex))
        TOrmelGridCellDelegate::paint(APainter, AOption, AIndex);
}

} // namespace ormel::client::services
