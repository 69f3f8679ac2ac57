#pragma once
// A TCP server that runs every accepted connection on a thread of its own, with a worker object
// made for it, and ends them all when closed. Both transports' listeners stand on it. With a budget,
// a connection past a cap gets the refusal bytes and is closed at once, before any thread is spent.
#include "rpc/ConnectionBudget.h"

#include <QTcpServer>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>

namespace ormel::rpc {

// Lives on the connection's thread; Start runs there once the thread is up. Quitting the thread
// ends the connection, and the worker is destroyed on that thread.
class TThreadWorker : public QObject {
public:
    virtual void Start() = 0;
    // Given before Start: the connection's slot of the budget (null without one), which the worker
    // tells of its requests, of its user's log-in and how to end it.
    TBudgetTicketPtr Ticket;
};

class TThreadedTcpServer : public QTcpServer {
public:
    using TWorkerFactory = std::function<TThreadWorker*(qintptr descriptor)>;
    TThreadedTcpServer(TWorkerFactory factory, QObject* parent);
    ~TThreadedTcpServer() override;

    // Connections take a slot of the budget; a refused one gets ARefusal written before it is closed.
    void SetBudget(TConnectionBudget* ABudget, QByteArray ARefusal);
    void SetLog(TRpcLog ALog) { FLog = std::move(ALog); }

    void CloseAll(); // stops listening and ends every connection, waiting for their threads
    int LiveConnections() const { return FLive.load(); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void Refuse(qintptr descriptor) const;

    TWorkerFactory FFactory;
    TConnectionBudget* FBudget = nullptr;
    QByteArray FRefusal;
    TRpcLog FLog;
    std::atomic<int> FLive {0};
    std::mutex FLock;
    std::map<QThread*, TBudgetSlot> FThreads;
};

// The peer address of an accepted descriptor as the budget counts it (IPv4 also when mapped).
QString PeerOfDescriptor(qintptr descriptor);
// The peer address of a socket in the same form.
QString PeerKey(const class QHostAddress& address);

} // namespace ormel::rpc
