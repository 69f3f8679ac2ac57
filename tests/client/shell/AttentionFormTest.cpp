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
    QPointer<TAttentionForm> f = AttentionForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblTime->text(), QStringLiteral("2 мин. 0 сек."));
    EXPECT_EQ(f->lbl1->text(), QStringLiteral("Плановые работы на сервере"));
    EXPECT_TRUE(f->isVisible());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(f->x() + f->width(), area.x() + area.width() - 10);
    EXPECT_EQ(f->y() + f->height(), area.y() + area.height() - 30);

    DoAttentionStart(&owner, QStringLiteral("Работы переносятся"), 0);
    EXPECT_EQ(AttentionForm(), f.data());
    EXPECT_EQ(f->lblTime->text(), QStringLiteral("0 мин. 0 сек."));
    EXPECT_EQ(f->lbl1->text(), QStringLiteral("Работы переносятся"));

    DoAttentionStop();
    Pump(50);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(AttentionForm(), nullptr);
}

TEST(AppIdleLock, AKeyPressOrLeftClickRestartsTheCountdownAMoveOrWheelDoesNot)
{
    ormel::test::EnsureWidgetApp();
    QWidget w;
    QTimer timer;
    timer.setInterval(400);
    int locks = 0;
    TAppIdleLock lock(timer, [&] { ++locks; });
    Pump(20);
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
    for (const Case& c : cases) {
        timer.stop();
        timer.start();
        Pump(150);
        c.Send();
        Pump(10);
        ASSERT_TRUE(timer.isActive()) << c.What;
        if (c.Restarts)
            EXPECT_GT(timer.remainingTime(), 330) << c.What;
        else
            EXPECT_LT(timer.remainingTime(), 300) << c.What;
    }
    EXPECT_EQ(locks, 0);
    Pump(600); // no input for longer than the interval
    EXPECT_EQ(locks, 1);
}

} // namespace
