/*
 * Paints a plain cell in two steps: the style draws everything but the text, then the text goes on
 * top from a cached layout. paint asks DrawsItsOwnText whether the cell qualifies and otherwise
 * leaves it wholly to the style. A layout not found in FTexts is made by LayOut and kept under a
 * key of what shapes it. Colours are not in the key: the pen is set at each drawing, so one layout
 * serves a cell whether selected or not.
 */
#include "ui/OrmelGridCellDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace ormel::ui {

TOrmelGridCellDelegate::~TOrmelGridCellDelegate() = default;

size_t qHash(const TOrmelGridCellDelegate::TTextKey& AKey, size_t ASeed)
{
    // Covers the same fields the defaulted operator== compares, so equal keys hash alike.
    return qHashMulti(ASeed, AKey.Text, AKey.Font, AKey.Size.width(), AKey.Size.height(), AKey.Alignment, AKey.ElideMode);
}

namespace {

bool DrawsItsOwnText(const QStyleOptionViewItem& AOption, const QStyle& AStyle)
{
    constexpr auto other
        = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    if ((AOption.features & other) || AOption.text.isEmpty() || AOption.direction != Qt::LeftToRight)
        return false;
    if (AOption.state & (QStyle::State_Editing | QStyle::State_HasFocus))
        return false;
    // without a decoration shown as selected the style fits the text's own rectangle
    if (!AOption.showDecorationSelected
        || (AOption.decorationPosition != QStyleOptionViewItem::Left
            && AOption.decorationPosition != QStyleOptionViewItem::Right))
        return false;
    if (AStyle.inherits("QStyleSheetStyle"))
        return false;
    for (const QChar c : AOption.text)
        if (c == QChar::LineSeparator || c == u'\n' || c == QChar(0x9c)) // several lines, or length variants
            return false;
    return true;
}

} // namespace

// Lays the text out as the style does for one line, aligned in the rectangle as a whole; a line wider
// than the rectangle is laid out again elided.
static void LayOut(TOrmelGridCellDelegate::TLaidOutText& AText, const TOrmelGridCellDelegate::TTextKey& AKey)
{
    QTextLayout& layout = AText.Layout;
    QTextOption option;
    // ManualWrap breaks only at explicit separators, which DrawsItsOwnText has ruled out, so the
    // text stays on one line whatever the width.
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(QStyle::visualAlignment(Qt::LeftToRight, Qt::Alignment(AKey.Alignment)));
    layout.setFont(AKey.Font);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const auto lines = [&](const QString& AText) {
        layout.setText(AText);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(AKey.Size.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
    };
    lines(AKey.Text);
    if (layout.lineAt(0).naturalTextWidth() > AKey.Size.width())
        lines(QFontMetrics(AKey.Font).elidedText(AKey.Text, Qt::TextElideMode(AKey.ElideMode), AKey.Size.width()));
    const QRect area(QPoint(0, 0), AKey.Size);
    const QRect laidOut
        = QStyle::alignedRect(Qt::LeftToRight, Qt::Alignment(AKey.Alignment), layout.boundingRect().size().toSize(), area);
    AText.Position = laidOut.topLeft();
    // A 16-pixel line centred in a 20-pixel cell gets top 2, and 16 + 2 > 0 makes it visible; a
    // line ending at or above the top edge is not drawn.
    AText.Visible = layout.lineAt(0).height() + laidOut.top() > area.top();
}

void TOrmelGridCellDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const
{
    QStyleOptionViewItem opt = AOption;
    initStyleOption(&opt, AIndex);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (!DrawsItsOwnText(opt, *style)) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, APainter, widget);
        return;
    }
    QStyleOptionViewItem frame = opt;
    // With the text and its flag gone the style still draws background and selection but has no
    // text to lay out.
    frame.text.clear();
    frame.features &= ~QStyleOptionViewItem::HasDisplay;
    style->drawControl(QStyle::CE_ItemViewItem, &frame, APainter, widget);

    // The margin Qt's common style gives item text: a metric of 2 makes 3 pixels a side, so a
    // 100-pixel cell leaves 94 for the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    TTextKey key {opt.text, opt.font, textRect.size(), int(opt.displayAlignment), int(opt.textElideMode)};
    TLaidOutText* text = FTexts.object(key);
    if (!text) {
        text = new TLaidOutText;
        LayOut(*text, key);
        // The cache owns the layout from here. At the default cost of 1 it may drop older texts
        // but not the one just inserted, so the pointer stays valid below.
        FTexts.insert(std::move(key), text);
    }
    if (!text->Visible)
        return;

    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    APainter->save();
    APainter->setClipRect(opt.rect);
    APainter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    text->Layout.draw(APainter, textRect.topLeft() + text->Position);
    APainter->restore();
}

} // namespace ormel::ui
