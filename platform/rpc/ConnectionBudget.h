#pragma once
// What the server lets hostile or broken clients take: a cap on open connections in all and per peer
// address (an HTTP module counts as a connection: it has a thread of its own), and the time a
// request that has begun may take to arrive. Shared by the socket listener and the HTTP gateway.
//
// A connection counts as before log-in until its endpoint says its user has logged in. Those have
// caps of their own, in all and per peer, below the cap in all: the rest stays for the connections of
// logged-in users. At any cap a newcomer takes the place of the connection before log-in that has
// been idle longest, so a crowd of idle sockets cannot shut out the next client, and connections
// that are calling (logging in) keep theirs. The process's open descriptors are counted at every new
// connection, so that no connection is taken that the process could not serve.
#include "rpc/RpcEndpoint.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ormel::rpc {

struct TConnectionLimits {
    int MaxConnections = 1000; // all connections and HTTP modules together; 0: no cap
    int MaxPerPeer = 100; // of one peer address; 0: no cap
    int ReadTimeoutMs = 30000; // a frame or request that has begun; extended while data flows
    int IdleTimeoutMs = 60000; // an HTTP connection between requests
    int RetryAfterSec = 10; // what a refused HTTP client is told
    // Before log-in: in all (0: three quarters of MaxConnections; at or above it, never binding) and
    // of one peer (0: no cap).
    int MaxPreLogin = 0;
    int MaxPreLoginPerPeer = 0;
    int PreLoginIdleTimeoutMs = 120000; // a socket connection without a call, before log-in; 0: none
    int OpenFilesLimit = 0; // the process's descriptors; 0: not counted
};

class TConnectionBudget;

// A slot as the budget sees it while it is taken: its peer, when it last carried a request, whether
// its user has logged in, and how the budget can end it to make room. Shared by the slot and the
// connection (or module) it belongs to; every member is safe from any thread.
class TBudgetTicket {
public:
    // A request came: the connection is not idle.
    void Touch();
    // How the budget ends the connection to make room for a newcomer (from any thread; the
    // connection is closed on its own thread).
    void SetClose(std::function<void()> AClose);
    // Its user has logged in: it no longer counts before log-in, and is never ended to make room.
    void SignIn();

private:
    friend class TConnectionBudget;
    friend class TBudgetSlot;
    TConnectionBudget* FBudget = nullptr;
    QString FPeer;
    std::atomic<int64_t> FLastActiveMs {0};
    // guarded by the budget's lock
    std::function<void()> FClose;
    bool FPreLogin = true;
    bool FGone = false; // released, or ended to make room
};
using TBudgetTicketPtr = std::shared_ptr<TBudgetTicket>;

class TConnectionBudget {
public:
    explicit TConnectionBudget(TConnectionLimits ALimits = {}, TRpcLog ALog = {});

    const TConnectionLimits& Limits() const { return FLimits; }
    // Takes a slot (before log-in) for the peer. At a cap of the connections before log-in, the one of
    // them that has been idle longest (of that peer, at a cap of the peer's) is ended to make room, so
    // that idle newcomers cannot shut out the next; with none idle, or at the cap in all, null (and
    // the refusal logged once per burst).
    TBudgetTicketPtr TryAcquire(const QString& APeer);
    void Release(const TBudgetTicketPtr& ATicket);
    int InUse() const;
    int InUse(const QString& APeer) const;
    int PreLoginInUse() const;
    int Refused() const;
    int Evicted() const;
    int MaxPreLogin() const;
    // A connection idle for less than this is never ended to make room.
    static constexpr int64_t kEvictIdleMs = 2000;

private:
    friend class TBudgetTicket;
    struct TPeer {
        int All = 0;
        int PreLogin = 0;
    };
    void SignIn(TBudgetTicket& ATicket);
    void Drop(TBudgetTicket& ATicket); // under the lock: the counts of a ticket that goes
    // Under the lock: the ticket to end for room, among those of APeer when given; null when none.
    TBudgetTicket* Victim(const QString* APeer, int64_t ANowMs) const;

    TConnectionLimits FLimits;
    TRpcLog FLog;
    mutable std::mutex FLock;
    int FTotal = 0;
    int FPreLogin = 0;
    int FRefused = 0;
    int FEvicted = 0;
    std::map<QString, TPeer> FPerPeer;
    std::vector<TBudgetTicket*> FTickets; // taken, before log-in
    std::chrono::steady_clock::time_point FLastRefusal;
    int FBurst = 0;
};

// A taken slot, given back when it goes.
class TBudgetSlot {
public:
    TBudgetSlot() = default;
    explicit TBudgetSlot(TBudgetTicketPtr ATicket)
        : FTicket(std::move(ATicket))
    {
    }
    TBudgetSlot(TBudgetSlot&& A) noexcept = default;
    TBudgetSlot& operator=(TBudgetSlot&& A) noexcept
    {
        if (this != &A) {
            Reset();
            FTicket = std::move(A.FTicket);
        }
        return *this;
    }
    ~TBudgetSlot() { Reset(); }
    void Reset()
    {
        if (FTicket && FTicket->FBudget)
            FTicket->FBudget->Release(FTicket);
        FTicket.reset();
    }
    // Null for a slot of no budget.
    const TBudgetTicketPtr& Ticket() const { return FTicket; }

private:
    friend class TConnectionBudget;
    TBudgetTicketPtr FTicket;
};

// The descriptors the process holds open now.
int OpenDescriptorCount();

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
