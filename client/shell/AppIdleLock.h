#pragma once
// The idle lock of the main window: the countdown runs while the program is idle, a key press or a
// left click restarts it from the full interval; mouse moves, other buttons and the wheel do not.
#include <QObject>
#include <functional>

class QTimer;

namespace ormel::client {

// The idle lock: after ATimer's interval without a key press or a left click, AOnLock runs.
class TAppIdleLock : public QObject {
public:
    TAppIdleLock(QTimer& ATimer, std::function<void()> AOnLock, QObject* AParent = nullptr);
    bool Locked = false;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void RestartWhenIdle();
    QTimer& FTimer;
    std::function<void()> FOnLock;
    bool FRestartQueued = false;
};

} // namespace ormel::client
