#pragma once
// A whole server inside the test process, listening on loopback.
#include "server/app/Ormhost.h"

#include <QThread>
#include <memory>

namespace ormel::test {

// The server on a thread with its own event loop, as in the program, so that the test's thread can
// make blocking calls.
class THostThread {
public:
    explicit THostThread(
        server::TServerMain& AMain, server::TDMTimings ATimings = {}, bool AHttp = false, server::TQDMSettings ASessions = {})
    {
        FThread.start();
        QMetaObject::invokeMethod(
            &FAnchor,
            [&] {
                FHost = std::make_unique<server::TOrmhost>(&AMain, ATimings, ASessions);
                server::TTransportSettings t {QStringLiteral("127.0.0.1"), 0, AHttp ? 0 : -1, 0};
                t.Limits.MaxPerPeer = 0; // every client comes from one address here
                t.NotificationPort = 0; // tests run side by side
                FStarted = FHost->Start(t, FError);
            },
            Qt::BlockingQueuedConnection);
    }
    ~THostThread()
    {
        QMetaObject::invokeMethod(
            &FAnchor, [&] { FHost.reset(); }, Qt::BlockingQueuedConnection);
        FThread.quit();
        FThread.wait();
    }
    server::TOrmhost* operator->() { return FHost.get(); }
    bool Started() const { return FStarted; }
    const QString& Error() const { return FError; }

private:
    struct TAnchor : QObject {
        explicit TAnchor(QThread* AThread) { moveToThread(AThread); }
    };
    QThread FThread;
    TAnchor FAnchor {&FThread};
    std::unique_ptr<server::TOrmhost> FHost;
    bool FStarted = false;
    QString FError;
};

} // namespace ormel::test
