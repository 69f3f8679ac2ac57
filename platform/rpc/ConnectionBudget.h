#pragma once
// What the server lets hostile or broken clients take: a cap on open connections in all and per peer
// address (an HTTP module counts as a connection: it has a thread of its own), and the time a
// request that has begun may take to arrive. Shared by the socket listener and the HTTP gateway.
#include "rpc/RpcEndpoint.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <map>
#include <mutex>
#include <utility>

namespace ormel::rpc {

struct TConnectionLimits {
    int MaxConnections = 1000; // all connections and HTTP modules together; 0: no cap
    int MaxPerPeer = 100; // of one peer address; 0: no cap
    int ReadTimeoutMs = 30000; // a frame or request that has begun; extended while data flows
    int IdleTimeoutMs = 60000; // an HTTP connection between requests
    int RetryAfterSec = 10; // what a refused HTTP client is told
};

class TConnectionBudget {
public:
    explicit TConnectionBudget(TConnectionLimits ALimits = {}, TRpcLog ALog = {});

    const TConnectionLimits& Limits() const { return FLimits; }
    // Takes a slot for the peer; false (and the refusal logged once per burst) at a cap.
    bool TryAcquire(const QString& APeer);
    void Release(const QString& APeer);
    int InUse() const;
    int InUse(const QString& APeer) const;
    int Refused() const;

private:
    TConnectionLimits FLimits;
    TRpcLog FLog;
    mutable std::mutex FLock;
    int FTotal = 0;
    int FRefused = 0;
    std::map<QString, int> FPerPeer;
    std::chrono::steady_clock::time_point FLastRefusal;
    int FBurst = 0;
};

// A taken slot, given back when it goes.
class TBudgetSlot {
public:
    TBudgetSlot() = default;
    TBudgetSlot(TConnectionBudget* ABudget, QString APeer)
        : FBudget(ABudget)
        , FPeer(std::move(APeer))
    {
    }
    TBudgetSlot(TBudgetSlot&& A) noexcept
        : FBudget(std::exchange(A.FBudget, nullptr))
        , FPeer(std::move(A.FPeer))
    {
    }
    TBudgetSlot& operator=(TBudgetSlot&& A) noexcept
    {
        if (this != &A) {
            Reset();
            FBudget = std::exchange(A.FBudget, nullptr);
            FPeer = std::move(A.FPeer);
        }
        return *this;
    }
    ~TBudgetSlot() { Reset(); }
    void Reset()
    {
        if (FBudget)
            FBudget->Release(FPeer);
        FBudget = nullptr;
    }

private:
    TConnectionBudget* FBudget = nullptr;
    QString FPeer;
};

// The user's text of a refusal at a cap.
QString BudgetRefusalText();
// The error answer of a refusal (kind Budget), as a payload.
QByteArray BudgetRefusalAnswer();

// Keeps the deadline of a frame or request that has begun: it starts with the first byte and moves
// on only while data keeps coming in quantity, so a client that trickles a byte now and then is cut.
class TReadDeadline {
public:
    static constexpr qint64 kProgressBytes = 64 * 1024;
    // Called after every read with the bytes received so far in all and whether a frame or request
    // is unfinished; answers the milliseconds left, or -1 when no deadline runs.
    qint64 Update(qint64 AReceived, bool AUnfinished, int ATimeoutMs);

private:
    bool FRunning = false;
    qint64 FMark = 0;
    std::chrono::steady_clock::time_point FDeadline;
};

} // namespace ormel::rpc
