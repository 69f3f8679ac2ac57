#pragma once
// A TCP server that runs every accepted connection on a thread of its own, with a worker object
// made for it, and ends them all when closed. Both transports' listeners stand on it.
#include <QTcpServer>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>

namespace ormel::rpc {

// Lives on the connection's thread; Start runs there once the thread is up. Quitting the thread
// ends the connection, and the worker is destroyed on that thread.
class TThreadWorker : public QObject {
public:
    virtual void Start() = 0;
};

class TThreadedTcpServer : public QTcpServer {
public:
    using TWorkerFactory = std::function<TThreadWorker*(qintptr descriptor)>;
    TThreadedTcpServer(TWorkerFactory factory, QObject* parent);
    ~TThreadedTcpServer() override;

    void CloseAll(); // stops listening and ends every connection, waiting for their threads
    int LiveConnections() const { return FLive.load(); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    TWorkerFactory FFactory;
    std::atomic<int> FLive {0};
    std::mutex FLock;
    std::set<QThread*> FThreads;
};

} // namespace ormel::rpc
