#pragma once
// The grid's cell drawing. A cell of one line of text draws that text from laid-out texts kept by
// (text, font, size, alignment, elision): Qt lays a cell's text out several times on every paint, for
// its rectangles and then for the drawing, and shaping was most of a grid's paint. The style still
// draws everything around the text; a cell with a check box, an icon, wrapping, several lines, an
// open editor or the focus, or under a style sheet, is drawn wholly by the style as before.
#include <QCache>
#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>
#include <QTextLayout>

namespace ormel::ui {

class TOrmelGridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~TOrmelGridCellDelegate() override;

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
    int CachedTexts() const { return FTexts.count(); }

    struct TTextKey {
        QString Text;
        QFont Font;
        QSize Size;
        int Alignment = 0;
        int ElideMode = 0;
        bool operator==(const TTextKey&) const = default;
    };
    struct TLaidOutText {
        QTextLayout Layout;
        QPointF Position; // of the layout, from the text rectangle's corner
        bool Visible = true;
    };

private:
    // one text's layout is about a kilobyte; a screen of a wide grid is well under this
    mutable QCache<TTextKey, TLaidOutText> FTexts {4096};
};

size_t qHash(const TOrmelGridCellDelegate::TTextKey& AKey, size_t ASeed = 0);

} // namespace ormel::ui
