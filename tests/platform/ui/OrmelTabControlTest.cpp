// The wrapping tab strip: how many lines a length gives, a press on a tab of a later line, keys, re-flowing
// when its layout gives it another size, and what removing tabs leaves current.
#include "ui/OrmelTabControl.h"
#include "UiTestApp.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>

using namespace ormel;
using namespace ormel::ui;

namespace {

// Checks how tabs are broken into lines, first as plain arithmetic over a list of lengths, then on
// a strip that is resized, pressed, keyed, put into a layout, emptied and painted. Strip builds
// the widget and OneTab measures one of its tabs under the running style, so strip lengths are
// given as multiples of a tab and do not depend on the font. Press and Key hand events straight to
// the widget, with no shown window. The widget tests call EnsureWidgetApp first, because Qt needs
// an application object before any widget is built.
TEST(WrapTabLines, FillsEachLineInOrderAndGivesAnOverlongTabALineOfItsOwn)
{
    struct TCase {
        std::vector<int> Lengths;
        int Line;
        std::vector<int> Want;
    } cases[] = {
        {{}, 100, {}},
        {{40, 40, 40}, 120, {0, 0, 0}},
        {{40, 40, 40}, 119, {0, 0, 1}},
        {{40, 40, 40}, 80, {0, 0, 1}},
        {{40, 40, 40}, 39, {0, 1, 2}},
        {{150, 40}, 100, {0, 1}},
        {{40, 150, 40}, 100, {0, 1, 2}},
        {{30, 30, 50, 30}, 60, {0, 0, 1, 2}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WrapTabLines(c.Lengths, c.Line), c.Want) << c.Line;
}

// The tabs share one caption and so one length; the tests rely on this when they count a strip's
// length in tabs.
std::unique_ptr<TOrmelTabControl> Strip(int ACount, QTabBar::Shape AShape)
{
    auto t = std::make_unique<TOrmelTabControl>();
    t->setShape(AShape);
    for (int i = 0; i < ACount; ++i)
        t->addTab(QStringLiteral("Реестр"));
    return t;
}

// The length of one tab along the strip, and its thickness across it.
QSize OneTab(QTabBar::Shape AShape)
{
    auto t = Strip(1, AShape);
    t->resize(2000, 2000);
    const QRect r = t->tabRect(0);
    // On a west strip the tabs run downwards, so the length is the rectangle's height. Transposing
    // it lets callers read width() as the length and height() as the thickness for both shapes.
    return AShape == QTabBar::RoundedWest ? r.size().transposed() : r.size();
}

TEST(OrmelTabControl, TheTabsTakeAsManyLinesAsTheLengthNeeds)
{
    test::EnsureWidgetApp();
    // Eight tabs at 3.5 tab lengths go three to a line, 3 + 3 + 2, which makes 3 lines. At 0.5 no
    // tab fits, yet each still takes a line, hence 8. A strip without tabs has no lines at all.
    struct TCase {
        int Count;
        double Units; // the strip's length in tab lengths
        int Lines;
    } cases[] = {
        {8, 8.5, 1},
        {8, 4.5, 2},
        {8, 3.5, 3},
        {8, 2.5, 4},
        {8, 0.5, 8},
        {1, 0.5, 1},
        {0, 3.5, 0},
    };
    for (const QTabBar::Shape shape : {QTabBar::RoundedNorth, QTabBar::RoundedWest}) {
        const bool west = shape == QTabBar::RoundedWest;
        const QSize one = OneTab(shape);
        ASSERT_GT(one.width(), 0);
        for (const TCase& c : cases) {
            auto t = Strip(c.Count, shape);
            // The half tab in Units keeps the cut to whole pixels away from the point where one
            // more tab would fit.
            const int length = int(c.Units * one.width());
            t->resize(west ? 500 : length, west ? length : 500);
            EXPECT_EQ(t->lineCount(), c.Lines) << c.Count << " tabs, " << c.Units << (west ? " west" : " north");
            if (!west) {
                EXPECT_EQ(t->heightForWidth(length), c.Lines * one.height());
            }
            // every tab inside the strip's length, on its line, none over another
            for (int i = 0; i < t->count(); ++i) {
                const QRect r = t->tabRect(i);
                // QRect's right() and bottom() name the last pixel inside, hence the - 1. The max
                // covers the strip of half a tab, where a tab may stick out by its own length.
                EXPECT_LE(west ? r.bottom() : r.right(), std::max(length, one.width()) - 1) << i;
                for (int k = 0; k < i; ++k)
                    EXPECT_FALSE(r.intersects(t->tabRect(k))) << k << " and " << i;
            }
        }
    }
}

// sendEvent returns after the widget has handled the event, so the result can be checked on the
// next line. The release names the left button but lists none as still held, as Qt reports it.
void Press(QWidget& AWidget, const QPoint& AAt)
{
    QMouseEvent press(QEvent::MouseButtonPress, AAt, AWidget.mapToGlobal(AAt), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&AWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, AAt, AWidget.mapToGlobal(AAt), Qt::LeftButton, {}, {});
    QApplication::sendEvent(&AWidget, &release);
}

void Key(QWidget& AWidget, int AKey)
{
    QKeyEvent e(QEvent::KeyPress, AKey, {});
    QApplication::sendEvent(&AWidget, &e);
}

TEST(OrmelTabControl, APressOnATabOfTheSecondLineSelectsItAndKeysMoveAlongTheTabs)
{
    test::EnsureWidgetApp();
    const QSize one = OneTab(QTabBar::RoundedNorth);
    auto t = Strip(6, QTabBar::RoundedNorth);
    // Three tabs fit a line, so tabs 0 to 2 are on the first and 3 to 5 on the second; index 4 is
    // the middle of the second.
    t->resize(int(3.5 * one.width()), 200);
    ASSERT_EQ(t->lineCount(), 2);
    std::vector<int> said;
    // Connected after Strip has added the tabs, so the first tab becoming current is not in the
    // list.
    QObject::connect(t.get(), &TOrmelTabControl::currentChanged, [&said](int i) { said.push_back(i); });
    ASSERT_EQ(t->currentIndex(), 0) << "the first tab added is current";
    const QRect fifth = t->tabRect(4);
    EXPECT_GE(fifth.top(), t->tabRect(0).bottom()) << "the fifth tab is on the second line";
    Press(*t, fifth.center());
    EXPECT_EQ(t->currentIndex(), 4);
    Press(*t, fifth.center());
    Press(*t, QPoint(t->width() - 2, t->height() - 2)); // beside the last tab: no tab there
    EXPECT_EQ(said, std::vector<int> {4}) << "one change, told once";
    Key(*t, Qt::Key_Left);
    EXPECT_EQ(t->currentIndex(), 3);
    Key(*t, Qt::Key_End);
    EXPECT_EQ(t->currentIndex(), 5);
    Key(*t, Qt::Key_Right);
    EXPECT_EQ(t->currentIndex(), 5) << "nothing after the last";
    Key(*t, Qt::Key_Home);
    EXPECT_EQ(t->currentIndex(), 0);
    // Right on the last tab adds no entry: only real changes are told.
    EXPECT_EQ(said, (std::vector<int> {4, 3, 5, 0}));
}

TEST(OrmelTabControl, ItFlowsAgainWhenItsLayoutGivesItAnotherSize)
{
    test::EnsureWidgetApp();
    for (const QTabBar::Shape shape : {QTabBar::RoundedNorth, QTabBar::RoundedWest}) {
        const bool west = shape == QTabBar::RoundedWest;
        const QSize one = OneTab(shape);
        QWidget host;
        QBoxLayout* box = west ? static_cast<QBoxLayout*>(new QHBoxLayout(&host)) : new QVBoxLayout(&host);
        // Without margins and spacing the strip is as long as the host, and the pages begin
        // exactly where its thickness ends.
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        // The layout makes the strip a child of host, which then deletes it, so the unique_ptr has
        // to let go.
        auto* t = Strip(6, shape).release();
        box->addWidget(t);
        auto* pages = new QWidget;
        pages->setMinimumSize(10, 10);
        // The stretch gives the pages all the room the strip does not ask for.
        box->addWidget(pages, 1);
        auto lay = [&](int ALength) {
            host.resize(west ? 600 : ALength, west ? ALength : 600);
            host.show();
            // the strip's new thickness is laid out on the next pass
            for (int i = 0; i < 3; ++i) {
                QApplication::processEvents();
                box->activate();
            }
        };
        lay(int(6.5 * one.width()));
        EXPECT_EQ(t->lineCount(), 1) << west;
        EXPECT_EQ(west ? t->width() : t->height(), one.height()) << west;
        // Two tabs fit a line, so six take three lines. The return to 6.5 afterwards checks that
        // the strip also gives the thickness back.
        lay(int(2.5 * one.width()));
        EXPECT_EQ(t->lineCount(), 3) << west;
        EXPECT_EQ(west ? t->width() : t->height(), 3 * one.height()) << "the pages make room for the lines";
        EXPECT_EQ(west ? pages->x() : pages->y(), 3 * one.height());
        lay(int(6.5 * one.width()));
        EXPECT_EQ(t->lineCount(), 1) << west;
        EXPECT_EQ(west ? t->width() : t->height(), one.height()) << west;
    }
}

TEST(OrmelTabControl, RemovingTabsLeavesTheTabInTheRemovedOnesPlaceCurrent)
{
    test::EnsureWidgetApp();
    auto t = Strip(4, QTabBar::RoundedNorth);
    // The data must go with its tab; the tab added at the end is checked to have none.
    t->setTabData(3, 30);
    t->setCurrentIndex(2);
    std::vector<int> said;
    QObject::connect(t.get(), &TOrmelTabControl::currentChanged, [&said](int i) { said.push_back(i); });
    t->removeTab(3);
    EXPECT_EQ(t->currentIndex(), 2) << "a tab after the current one";
    // The current tab stays the same but its index falls from 2 to 1, and that counts as a change
    // to tell. Removing tab 3 before it moved no index and told nothing.
    t->removeTab(0);
    EXPECT_EQ(t->currentIndex(), 1) << "the same tab, one place on";
    t->removeTab(1);
    EXPECT_EQ(t->currentIndex(), 0) << "the current last tab: the one before it";
    t->clear();
    EXPECT_EQ(t->currentIndex(), -1);
    EXPECT_EQ(t->lineCount(), 0);
    EXPECT_EQ(said, (std::vector<int> {1, 0, -1}));
    EXPECT_EQ(t->addTab(QStringLiteral("ВСЕ")), 0);
    EXPECT_EQ(t->currentIndex(), 0) << "the first tab of an empty strip";
    EXPECT_FALSE(t->tabData(0).isValid());
}

// The current tab of the line away from the pages is drawn wider by the style: the next line's tabs
// must still show their captions.
TEST(OrmelTabControl, EveryTabShowsItsCaptionWhateverTabIsCurrent)
{
    test::EnsureWidgetApp();
    const QSize one = OneTab(QTabBar::RoundedWest);
    auto t = Strip(4, QTabBar::RoundedWest);
    // Along the strip there is room for two tabs and 2 pixels, so four tabs make two lines. The
    // extra width leaves space for both lines side by side.
    t->resize(t->sizeHint().width() + 2 * one.height(), one.width() * 2 + 2);
    ASSERT_EQ(t->lineCount(), 2);
    const QColor background = t->palette().color(QPalette::Window);
    for (int current = 0; current < t->count(); ++current) {
        t->setCurrentIndex(current);
        const QImage shot = t->grab().toImage();
        for (int i = 0; i < t->count(); ++i) {
            // The 4 pixels cut from each side keep the tab's frame from being counted as caption.
            const QRect r = t->tabRect(i).adjusted(4, 4, -4, -4);
            // Counts pixels more than 80 grey levels darker than the window: with a background of
            // 240, those below 160. This expects dark text on a light palette.
            int ink = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    ink += qGray(shot.pixel(x, y)) < qGray(background.rgb()) - 80 ? 1 : 0;
            EXPECT_GT(ink, 0) << "tab " << i << " with tab " << current << " current";
        }
    }
}

} // namespace
