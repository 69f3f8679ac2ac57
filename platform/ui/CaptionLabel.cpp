#include "ui/CaptionLabel.h"

#include <QCache>
#include <QSet>
#include <QStyle>
#include <QTextDocument>

namespace ormel::ui {

namespace {

// What a plain label's sizes depend on, besides its text and font.
struct TCaptionKey {
    QString Text, Font;
    const QStyle* Style = nullptr;
    int Alignment = 0, Margin = 0, Indent = 0, FrameStyle = 0, LineWidth = 0, MidLineWidth = 0;
    QMargins Contents;
    bool Buddy = false;
    int DpiX = 0, DpiY = 0;
    bool operator==(const TCaptionKey&) const = default;
};

size_t qHash(const TCaptionKey& AKey, size_t ASeed = 0)
{
    return qHashMulti(ASeed, AKey.Text, AKey.Font, AKey.Style, AKey.Alignment, AKey.Margin, AKey.Indent, AKey.FrameStyle,
        AKey.LineWidth, AKey.MidLineWidth, AKey.Contents.left(), AKey.Contents.top(), AKey.Contents.right(),
        AKey.Contents.bottom(), AKey.Buddy, AKey.DpiX, AKey.DpiY);
}

struct TCaptionSizes {
    QSize Hint, Minimum;
};

// A style's sizes are not told from another's made later at its address: each kept size names its style, and a
// style going takes its sizes with it.
QCache<TCaptionKey, TCaptionSizes>& KeptSizes()
{
    static QCache<TCaptionKey, TCaptionSizes> kept(4096);
    return kept;
}

// The font's key is a long text built field by field, and the captions of a form share one font.
const QString& FontKey(const QFont& AFont)
{
    static QFont last;
    static QString key;
    if (key.isEmpty() || !(AFont == last)) {
        last = AFont;
        key = AFont.key();
    }
    return key;
}

void ForgetStyle(const QStyle* AStyle)
{
    QCache<TCaptionKey, TCaptionSizes>& kept = KeptSizes();
    for (const TCaptionKey& k : kept.keys())
        if (k.Style == AStyle)
            kept.remove(k);
}

} // namespace

TCaptionLabel::TSizes TCaptionLabel::Sizes() const
{
    ensurePolished();
    const QString t = text();
    const bool plain = !t.isEmpty() && !wordWrap() && !hasScaledContents()
        && (textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(t)))
        && !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable));
    if (!plain || testAttribute(Qt::WA_StyleSheet))
        return {QLabel::sizeHint(), QLabel::minimumSizeHint()};
    QStyle* s = style();
    const TCaptionKey key {t, FontKey(font()), s, int(alignment()), margin(), indent(), frameStyle(), lineWidth(), midLineWidth(),
        contentsMargins(), buddy() != nullptr, logicalDpiX(), logicalDpiY()};
    QCache<TCaptionKey, TCaptionSizes>& kept = KeptSizes();
    if (const TCaptionSizes* sizes = kept.object(key))
        return {sizes->Hint, sizes->Minimum};
    static QSet<const QStyle*> styles;
    if (!styles.contains(s)) {
        styles.insert(s);
        QObject::connect(s, &QObject::destroyed, s, [s] {
            styles.remove(s);
            ForgetStyle(s);
        });
    }
    const QSize minimum = QLabel::minimumSizeHint(), hint = QLabel::sizeHint();
    kept.insert(key, new TCaptionSizes {hint, minimum});
    return {hint, minimum};
}

QSize TCaptionLabel::sizeHint() const
{
    return Sizes().Hint;
}

QSize TCaptionLabel::minimumSizeHint() const
{
    return Sizes().Minimum;
}

} // namespace ormel::ui
