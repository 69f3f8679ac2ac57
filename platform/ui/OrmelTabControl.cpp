/*
 * Lays out, draws and drives a strip of tabs that wraps onto several lines. A change of tabs,
 * shape, size, font or style goes through Relayout, which has Layout measure the tabs with
 * TabSize, wrap them with WrapTabLines and store a line and a rectangle in each tab. Painting and
 * hit testing read those stored rectangles and first call Sync, which lays the tabs out again if
 * the strip's length has changed since. The size hints run the same Layout without storing
 * anything, so a parent layout can try out widths freely. Selection by mouse and keys ends in
 * setCurrentIndex, and while there are tabs one of them is current.
 */
#include "ui/OrmelTabControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <algorithm>
#include <limits>
#include <numeric>

namespace ormel::ui {

// Greedy and in order: a tab opens a new line when it would pass the end of the present one. With
// lengths 40, 50, 30, 120, 20 and a line of 100 the result is 0, 0, 1, 2, 3.
std::vector<int> WrapTabLines(const std::vector<int>& ALengths, int ALine)
{
    std::vector<int> lines;
    lines.reserve(ALengths.size());
    int line = 0, used = 0;
    for (const int len : ALengths) {
        // Without the test of used, an overlong tab at the start of a line would leave that line
        // empty and move on to the next.
        if (used > 0 && used + len > ALine) {
            ++line;
            used = 0;
        }
        lines.push_back(line);
        used += len;
    }
    return lines;
}

TOrmelTabControl::TOrmelTabControl(QWidget* AParent)
    : QWidget(AParent)
{
    setFocusPolicy(Qt::TabFocus);
    // Move events must arrive with no button held, or mouseMoveEvent could not follow the hovered
    // tab.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool TOrmelTabControl::Vertical() const
{
    switch (FShape) {
    case QTabBar::RoundedWest:
    case QTabBar::RoundedEast:
    case QTabBar::TriangularWest:
    case QTabBar::TriangularEast: return true;
    default: return false;
    }
}

void TOrmelTabControl::setShape(QTabBar::Shape AShape)
{
    if (AShape == FShape)
        return;
    FShape = AShape;
    // The strip gives way along its length and is fixed across it, where the number of lines
    // decides the size.
    setSizePolicy(
        Vertical() ? QSizePolicy::Fixed : QSizePolicy::Preferred, Vertical() ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    Relayout();
}

int TOrmelTabControl::addTab(const QString& AText)
{
    FTabs.push_back({AText, {}, {}, 0});
    Relayout();
    const int index = count() - 1;
    // The first tab becomes current by itself, so currentChanged(0) is emitted before addTab
    // returns and before the caller can give that tab its data.
    if (FCurrent < 0)
        setCurrentIndex(index);
    return index;
}

// The current index follows the removal. With four tabs and tab 2 current, removing tab 0 makes it
// 1 (the same tab), removing tab 2 leaves it 2 (the former tab 3), and removing tab 3 changes
// nothing and emits nothing. In the first two cases the signal is sent, even though the number may
// be the same as before.
void TOrmelTabControl::removeTab(int AIndex)
{
    if (AIndex < 0 || AIndex >= count())
        return;
    const int old = FCurrent;
    FTabs.erase(FTabs.begin() + AIndex);
    // The indexes after the removed tab have shifted, so the old hover index could name another
    // tab; the next mouse move finds it again.
    FHover = -1;
    Relayout();
    // as a tab bar does: the tab that takes the removed one's place becomes current
    if (count() == 0)
        FCurrent = -1;
    else if (AIndex < old)
        FCurrent = old - 1;
    else if (AIndex == old)
        FCurrent = std::min(old, count() - 1);
    else
        return;
    emit currentChanged(FCurrent);
}

// Tabs go from the last to the first, and listeners hear each change on the way: of three tabs
// with tab 1 current, removing tab 2 is silent, then come 0 and finally -1.
void TOrmelTabControl::clear()
{
    while (count() > 0)
        removeTab(count() - 1);
}

QString TOrmelTabControl::tabText(int AIndex) const
{
    return AIndex >= 0 && AIndex < count() ? FTabs[size_t(AIndex)].Text : QString();
}

void TOrmelTabControl::setTabData(int AIndex, const QVariant& AData)
{
    if (AIndex >= 0 && AIndex < count())
        FTabs[size_t(AIndex)].Data = AData;
}

QVariant TOrmelTabControl::tabData(int AIndex) const
{
    return AIndex >= 0 && AIndex < count() ? FTabs[size_t(AIndex)].Data : QVariant();
}

// An index out of range is ignored, so -1 can't clear the selection and callers may step past
// either end. Choosing the current tab again emits nothing.
void TOrmelTabControl::setCurrentIndex(int AIndex)
{
    if (AIndex < 0 || AIndex >= count() || AIndex == FCurrent)
        return;
    FCurrent = AIndex;
    update();
    emit currentChanged(FCurrent);
}

int TOrmelTabControl::lineCount() const
{
    Sync();
    return FLines;
}

QRect TOrmelTabControl::tabRect(int AIndex) const
{
    Sync();
    return AIndex >= 0 && AIndex < count() ? FTabs[size_t(AIndex)].Rect : QRect();
}

int TOrmelTabControl::tabAt(const QPoint& APos) const
{
    Sync();
    for (int i = 0; i < count(); ++i)
        if (FTabs[size_t(i)].Rect.contains(APos))
            return i;
    return -1;
}

// AIndex must be a valid tab. The line and rectangle are those of the last layout, also while
// Layout is measuring for a new one.
void TOrmelTabControl::InitOption(QStyleOptionTab& AOpt, int AIndex) const
{
    AOpt.initFrom(this);
    AOpt.shape = FShape;
    AOpt.text = FTabs[size_t(AIndex)].Text;
    AOpt.rect = FTabs[size_t(AIndex)].Rect;
    AOpt.row = FTabs[size_t(AIndex)].Line;
    // initFrom describes the whole strip; focus and hover are taken out here and given back below
    // to the one tab they belong to.
    AOpt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (AIndex == FCurrent)
        AOpt.state |= QStyle::State_Selected;
    if (AIndex == FCurrent && hasFocus())
        AOpt.state |= QStyle::State_HasFocus;
    if (AIndex == FHover)
        AOpt.state |= QStyle::State_MouseOver;
    // the ends are those of the tab's own line, as the style rounds them
    const int line = FTabs[size_t(AIndex)].Line;
    const bool first = AIndex == 0 || FTabs[size_t(AIndex - 1)].Line != line;
    const bool last = AIndex == count() - 1 || FTabs[size_t(AIndex + 1)].Line != line;
    AOpt.position = first && last ? QStyleOptionTab::OnlyOneTab
        : first                   ? QStyleOptionTab::Beginning
        : last                    ? QStyleOptionTab::End
                                  : QStyleOptionTab::Middle;
    // The tests of first and last keep a tab at the end of one line from counting as the neighbour
    // of the tab that starts the next.
    AOpt.selectedPosition = !first && AIndex - 1 == FCurrent ? QStyleOptionTab::PreviousIsSelected
        : !last && AIndex + 1 == FCurrent                    ? QStyleOptionTab::NextIsSelected
                                                             : QStyleOptionTab::NotAdjacent;
}

// The style is asked in screen orientation and the answer is turned, so width() is the length
// along the strip for either direction. For a vertical strip with text 60 wide, font height 14 and
// frames of 24 and 8, the contents are 22 by 84; a style that adds nothing gives back 84 by 22.
QSize TOrmelTabControl::TabSize(int AIndex) const
{
    QStyleOptionTab opt;
    InitOption(opt, AIndex);
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
    const QFontMetrics fm = fontMetrics();
    const int text = fm.size(Qt::TextShowMnemonic, opt.text).width();
    const QSize contents = Vertical() ? QSize(fm.height() + vframe, text + hframe) : QSize(text + hframe, fm.height() + vframe);
    const QSize s = style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, contents, this);
    return Vertical() ? s.transposed() : s;
}

// With a null AInto this only measures. Otherwise AInto must already hold count() entries, since
// they are written by index.
int TOrmelTabControl::Layout(int ALength, std::vector<TTab>* AInto) const
{
    std::vector<QSize> sizes;
    std::vector<int> lengths;
    // All sizes are taken before a line or rectangle is written, because TabSize reads the stored
    // ones through InitOption.
    for (int i = 0; i < count(); ++i) {
        sizes.push_back(TabSize(i));
        lengths.push_back(sizes.back().width());
    }
    const std::vector<int> lines = WrapTabLines(lengths, ALength);
    const int lineCount = lines.empty() ? 0 : lines.back() + 1;
    // The thickest tab sets the thickness of every line, so the lines stack evenly.
    const int thick
        = std::accumulate(sizes.begin(), sizes.end(), 0, [](int m, const QSize& s) { return std::max(m, s.height()); });
    if (AInto) {
        for (size_t i = 0; i < lines.size();) {
            size_t end = i;
            int used = 0;
            while (end < lines.size() && lines[end] == lines[i])
                used += lengths[end++];
            // full lines are stretched to the strip's length so the lines stand as one block; the last one is not
            const int spare = lineCount > 1 && lines[i] < lineCount - 1 ? std::max(0, ALength - used) : 0;
            const int n = int(end - i);
            int at = 0;
            for (size_t k = i; k < end; ++k) {
                // The pixels left over by the division go one each to the first tabs of the line.
                // Tabs of 50, 60 and 70 on a strip of 200 have 20 to spare: 6 each and 2 over,
                // giving 57, 67 and 76, exactly 200.
                const int len = lengths[k] + spare / n + (int(k - i) < spare % n ? 1 : 0);
                const int across = lines[i] * thick;
                TTab& t = (*AInto)[k];
                t.Line = lines[i];
                t.Rect = Vertical() ? QRect(across, at, thick, len) : QRect(at, across, len, thick);
                at += len;
            }
            i = end;
        }
    }
    return lineCount * thick;
}

// FLaidLength starts at -1, a length no widget has, so the first query lays the tabs out. The cast
// is needed because the const queries refresh what is really a cache.
void TOrmelTabControl::Sync() const
{
    // a hidden widget is resized without a resize event: the lines follow its size when asked
    if (FLaidLength != (Vertical() ? height() : width()))
        const_cast<TOrmelTabControl*>(this)->Relayout();
}

void TOrmelTabControl::Relayout()
{
    const int length = Vertical() ? height() : width();
    const int before = FLines;
    FLaidLength = length;
    // A strip that has no length yet is laid out as a single line instead of one line per tab.
    Layout(length > 0 ? length : std::numeric_limits<int>::max(), &FTabs);
    FLines = FTabs.empty() ? 0 : FTabs.back().Line + 1;
    // While there are tabs, a resize that keeps the number of lines does not ask the parent layout
    // for another pass.
    if (FLines != before || FTabs.empty())
        updateGeometry();
    update();
}

int TOrmelTabControl::heightForWidth(int AWidth) const
{
    return Vertical() ? sizeHint().height() : Layout(AWidth, nullptr);
}

QSize TOrmelTabControl::sizeHint() const
{
    int sum = 0;
    for (int i = 0; i < count(); ++i)
        sum += TabSize(i).width();
    // along the strip it would like every tab on one line; across, what the present length needs
    const int length = Vertical() ? height() : width();
    const int across = Layout(length > 0 ? length : std::numeric_limits<int>::max(), nullptr);
    return Vertical() ? QSize(across, sum) : QSize(sum, across);
}

// Along the strip the longest tab is enough, as the others can wrap onto lines of their own.
QSize TOrmelTabControl::minimumSizeHint() const
{
    int longest = 0;
    for (int i = 0; i < count(); ++i)
        longest = std::max(longest, TabSize(i).width());
    const QSize hint = sizeHint();
    return Vertical() ? QSize(hint.width(), longest) : QSize(longest, hint.height());
}

void TOrmelTabControl::paintEvent(QPaintEvent*)
{
    Sync();
    QStylePainter p(this);
    if (FTabs.empty())
        return;
    // the base line along the side that faces the pages
    QStyleOptionTabBarBase base;
    base.initFrom(this);
    base.shape = FShape;
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    const QRect all = rect();
    // QRect's right() and bottom() are the last pixel inside, hence the + 1: at width 100 and
    // overlap 2 the base covers pixels 98 and 99.
    base.rect = Vertical() ? QRect(all.right() - overlap + 1, 0, overlap, all.height())
                           : QRect(0, all.bottom() - overlap + 1, all.width(), overlap);
    // The last line is the one that touches the base; for a current tab in an earlier line
    // selectedTabRect stays empty.
    if (FCurrent >= 0 && FTabs[size_t(FCurrent)].Line == FLines - 1)
        base.selectedTabRect = FTabs[size_t(FCurrent)].Rect;
    base.tabBarRect = all;
    p.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
    // line by line towards the pages, the current tab last in its own line: it overlaps its neighbours as a
    // tab bar's does, and a style that widens it towards the pages must not wipe the next line's tabs
    const int currentLine = FCurrent >= 0 ? FTabs[size_t(FCurrent)].Line : -1;
    for (int line = 0; line < FLines; ++line) {
        for (int i = 0; i < count(); ++i) {
            if (i == FCurrent || FTabs[size_t(i)].Line != line)
                continue;
            QStyleOptionTab opt;
            InitOption(opt, i);
            p.drawControl(QStyle::CE_TabBarTab, opt);
        }
        if (line != currentLine)
            continue;
        QStyleOptionTab opt;
        InitOption(opt, FCurrent);
        p.drawControl(QStyle::CE_TabBarTab, opt);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = style()->subElementRect(QStyle::SE_TabBarTabText, &opt, this);
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
}

// Other buttons are ignored so that the parent gets them. A left press beside the tabs finds -1
// and leaves the selection alone.
void TOrmelTabControl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const int i = tabAt(e->position().toPoint());
    if (i >= 0)
        setCurrentIndex(i);
}

void TOrmelTabControl::mouseMoveEvent(QMouseEvent* e)
{
    const int i = tabAt(e->position().toPoint());
    // Tracking sends a move for each small step of the mouse, so the strip is repainted only when
    // the tab under it changes.
    if (i != FHover) {
        FHover = i;
        update();
    }
    QWidget::mouseMoveEvent(e);
}

void TOrmelTabControl::leaveEvent(QEvent* e)
{
    FHover = -1;
    update();
    QWidget::leaveEvent(e);
}

// The arrows follow the order of the tabs, not the lines, in both orientations, and stop at the
// ends because setCurrentIndex ignores an index out of range. Keys not handled here are passed on
// to the parent.
void TOrmelTabControl::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: setCurrentIndex(FCurrent - 1); break;
    case Qt::Key_Right:
    case Qt::Key_Down: setCurrentIndex(FCurrent + 1); break;
    case Qt::Key_Home: setCurrentIndex(0); break;
    case Qt::Key_End: setCurrentIndex(count() - 1); break;
    default: e->ignore();
    }
}

void TOrmelTabControl::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Relayout();
}

void TOrmelTabControl::changeEvent(QEvent* e)
{
    // A new font or style changes the tab sizes but not the strip's length, so Sync would not
    // notice. The extra updateGeometry is needed because the hints can change while the number of
    // lines stays the same.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        Relayout();
        updateGeometry();
    }
    QWidget::changeEvent(e);
}

} // namespace ormel::ui
