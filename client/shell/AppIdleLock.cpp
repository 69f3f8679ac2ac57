#include "client/shell/AppIdleLock.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>

namespace ormel::client {

TAppIdleLock::TAppIdleLock(QTimer& ATimer, std::function<void()> AOnLock, QObject* AParent)
    : QObject(AParent)
    , FTimer(ATimer)
    , FOnLock(std::move(AOnLock))
{
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        Locked = true;
        FTimer.stop();
        if (FOnLock)
            FOnLock();
        Locked = false;
        RestartWhenIdle();
    });
    qApp->installEventFilter(this);
    RestartWhenIdle();
}

void TAppIdleLock::RestartWhenIdle()
{
    if (FRestartQueued)
        return;
    FRestartQueued = true;
    // the next pass of the event loop with nothing else to do
    QTimer::singleShot(0, this, [this] {
        FRestartQueued = false;
        if (!Locked && !FTimer.isActive())
            FTimer.start();
    });
}

bool TAppIdleLock::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    const QEvent::Type t = AEvent->type();
    const bool counts = t == QEvent::KeyPress
        || (t == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton);
    // one input reaches several objects on its way: only the first restart is needed
    if (counts && FTimer.isActive() && AWatched->isWidgetType()) {
        FTimer.stop();
        RestartWhenIdle();
    }
    return QObject::eventFilter(AWatched, AEvent);
}

} // namespace ormel::client
