// The maintenance notice window and the idle lock, on small intervals, without a server.
#include "client/shell/AttentionForm.h"
#include "UiTestApp.h"
#include "client/shell/AppIdleLock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace ormel::client;

namespace {

// Timers started by the code under test fire only while events are processed, and no test here
// runs an event loop of its own, so waiting means calling this instead of sleeping. Each pass
// handles pending events for up to 5 ms, and passes repeat until AMs have elapsed.
void Pump(int AMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < AMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(AttentionForm, CountdownAtTheBottomRightReusedBySecondStart)
{
    ormel::test::EnsureWidgetApp();
    DoAttentionStop(); // before any start: nothing
    EXPECT_EQ(AttentionForm(), nullptr);
    QWidget owner;
    DoAttentionStart(&owner, QStringLiteral("Плановые работы на сервере"), 2);
    // The QPointer turns null when the window is destroyed, so f can still be checked after the
    // stop without dangling.
    QPointer<TAttentionForm> f = AttentionForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblTime->text(), QStringLiteral("2 мин. 0 сек."));
    EXPECT_EQ(f->lbl1->text(), QStringLiteral("Плановые работы на сервере"));
    EXPECT_TRUE(f->isVisible());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The window's edges stay 10 pixels from the right and 30 from the bottom of the available
    // area: with an area of 1920 by 1040 at the origin they lie at 1910 and 1010. Width is added
    // to x because QRect::right() would be one pixel less.
    EXPECT_EQ(f->x() + f->width(), area.x() + area.width() - 10);
    EXPECT_EQ(f->y() + f->height(), area.y() + area.height() - 30);

    // No events are pumped between this start and the stop below, so a countdown of zero gets no
    // tick in which to close the owner.
    DoAttentionStart(&owner, QStringLiteral("Работы переносятся"), 0);
    EXPECT_EQ(AttentionForm(), f.data());
    EXPECT_EQ(f->lblTime->text(), QStringLiteral("0 мин. 0 сек."));
    EXPECT_EQ(f->lbl1->text(), QStringLiteral("Работы переносятся"));

    DoAttentionStop();
    // Destruction need not be complete when DoAttentionStop returns; it has 50 ms of event
    // processing to finish.
    Pump(50);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(AttentionForm(), nullptr);
}

// A notice with no time left ends the client at the countdown's first tick: its owner window closes.
TEST(AttentionForm, ANoticeWithNoTimeLeftClosesTheProgramAtItsFirstTick)
{
    ormel::test::EnsureWidgetApp();
    QWidget owner;
    // The owner has to be visible first, or the final check would pass without anything having
    // closed it.
    owner.show();
    DoAttentionStart(&owner, QStringLiteral("Работы начались"), 0);
    QPointer<TAttentionForm> f = AttentionForm();
    ASSERT_NE(f, nullptr);
    // The wait must outlast the countdown's first tick.
    Pump(1300);
    EXPECT_TRUE(f.isNull());
    EXPECT_FALSE(owner.isVisible());
}

TEST(AppIdleLock, AKeyPressOrLeftClickRestartsTheCountdownAMoveOrWheelDoesNot)
{
    ormel::test::EnsureWidgetApp();
    QWidget w;
    QTimer timer;
    timer.setInterval(5000);
    timer.setTimerType(Qt::PreciseTimer); // a coarse timer rounds its remaining time to tenths of a second
    int locks = 0;
    // Declared after timer and locks, the lock is destroyed before both of them.
    TAppIdleLock lock(timer, [&] { ++locks; });
    Pump(20);
    // The test has not started the timer itself, so an active timer here shows that the lock did.
    ASSERT_TRUE(timer.isActive());

    struct Case {
        const char* What;
        std::function<void()> Send;
        bool Restarts;
    } cases[] = {
        {"move",
            [&] {
                QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(&w, &e);
            },
            false},
        {"wheel",
            [&] {
                QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
                QApplication::sendEvent(&w, &e);
            },
            false},
        {"right click",
            [&] {
                // This is the same event type as the left click below, so the two cases differ
                // only in the button.
                QMouseEvent e(
                    QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
                QApplication::sendEvent(&w, &e);
            },
            false},
        {"key",
            [&] {
                QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QApplication::sendEvent(&w, &e);
            },
            true},
        {"left click",
            [&] {
                QMouseEvent e(
                    QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&w, &e);
            },
            true},
    };
    // A long interval and comparisons of the remaining time before and after the input, so that a
    // loaded machine neither fires the lock nor makes a restart look late.
    for (const Case& c : cases) {
        // Each case begins with the full 5000 ms. Pumping 150 ms lowers the remaining time to
        // about 4850, which leaves a gap for a restart to show.
        timer.start();
        Pump(150);
        const int before = timer.remainingTime();
        c.Send();
        QElapsedTimer waited;
        waited.start();
        // One pass is enough where no restart is expected: 4850 becomes about 4840. Otherwise the
        // loop runs until the remaining time rises above its earlier value, or for 2 seconds,
        // which still leaves the 5000 ms timer well short of firing.
        do
            Pump(10);
        while (c.Restarts && timer.remainingTime() <= before && waited.elapsed() < 2000);
        // An inactive timer reports -1 as its remaining time, which would satisfy the "no restart"
        // comparison below.
        ASSERT_TRUE(timer.isActive()) << c.What;
        if (c.Restarts)
            EXPECT_GT(timer.remainingTime(), before) << c.What;
        else
            EXPECT_LE(timer.remainingTime(), before) << c.What;
    }
    EXPECT_EQ(locks, 0);
    // no input for longer than the interval
    timer.setInterval(200);
    timer.start();
    QElapsedTimer waited;
    waited.start();
    // The loop ends once the callback has run; 5000 ms is only the limit for a slow machine with
    // an interval of 200 ms.
    while (locks == 0 && waited.elapsed() < 5000)
        Pump(20);
    EXPECT_EQ(locks, 1);
}

} // namespace
