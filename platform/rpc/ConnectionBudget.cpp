/*
 * Counts an application server's connections in all, per peer and before log-in, and grants or
 * refuses each new one. TryAcquire hands out a ticket that starts as pre-login; SignIn moves it
 * out of the pre-login counts, and Release or an eviction takes it out of all of them. FTickets
 * lists just the pre-login tickets, the only ones that can be evicted. Counts and closers change
 * under FLock, while the closers and the log are called outside it. TReadDeadline separately times
 * unfinished reads.
 */
#include "rpc/ConnectionBudget.h"
#include "rpc/RpcMessage.h"

#include <algorithm>

#include <dirent.h>

namespace ormel::rpc {

namespace {
// Refusals closer together than this are one burst: only its first is logged.
constexpr auto kBurstGap = std::chrono::seconds(10);
} // namespace

TConnectionBudget::TConnectionBudget(TConnectionLimits ALimits, TRpcLog ALog)
    : FLimits(ALimits)
    , FLog(std::move(ALog))
{
}

namespace {
// What a new connection may need beside its socket (its thread's event loop, a database backend,
// spare), and what the process keeps for itself (listeners, log, libraries).
constexpr int kDescriptorsPerConnection = 4;
constexpr int kDescriptorReserve = 64;
} // namespace

int OpenDescriptorCount()
{
    DIR* d = ::opendir("/proc/self/fd");
    if (!d)
        return 0;
    int n = 0;
    while (const dirent* e = ::readdir(d))
        n += e->d_name[0] != '.';
    ::closedir(d);
    return n - 1; // the directory's own
}

namespace {
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Takes no lock: the time is atomic, so Victim can read it while the connection's thread writes
// it.
void TBudgetTicket::Touch()
{
    FLastActiveMs.store(NowMs());
}

// Until a closer is set the ticket cannot be evicted, since Victim passes over tickets without
// one. The lock is needed because TryAcquire may be moving FClose out on another thread.
void TBudgetTicket::SetClose(std::function<void()> AClose)
{
    if (!FBudget)
        return;
    std::lock_guard guard(FBudget->FLock);
    FClose = std::move(AClose);
}

void TBudgetTicket::SignIn()
{
    if (FBudget)
        FBudget->SignIn(*this);
}

// Without a setting of its own the cap is three quarters of the total: 100 gives 75, and 1 gives 1
// rather than 0, because 0 means no cap.
int TConnectionBudget::MaxPreLogin() const
{
    if (FLimits.MaxPreLogin > 0)
        return FLimits.MaxPreLogin; // at or above the cap in all: it never binds
    return FLimits.MaxConnections > 0 ? std::max(FLimits.MaxConnections * 3 / 4, 1) : 0;
}

// Call with FLock held. A null APeer searches all peers. Tickets active within kEvictIdleMs are
// spared, so the result may be null; among equally idle ones the earliest granted wins.
TBudgetTicket* TConnectionBudget::Victim(const QString* APeer, int64_t ANowMs) const
{
    TBudgetTicket* victim = nullptr;
    for (TBudgetTicket* t : FTickets) {
        if (!t->FPreLogin || !t->FClose || (APeer && t->FPeer != *APeer))
            continue;
        const int64_t last = t->FLastActiveMs.load();
        if (ANowMs - last < kEvictIdleMs)
            continue;
        if (!victim || last < victim->FLastActiveMs.load())
            victim = t;
    }
    return victim;
}

// Takes a ticket out of every count it is still in; call with FLock held and once per ticket.
// FGone makes a later SignIn or Release of the same ticket do nothing, so an evicted connection is
// not subtracted twice when it closes. A peer's entry goes with its last connection, which keeps
// the map from growing with every address seen.
void TConnectionBudget::Drop(TBudgetTicket& ATicket)
{
    ATicket.FGone = true;
    ATicket.FClose = nullptr;
    auto it = FPerPeer.find(ATicket.FPeer);
    if (ATicket.FPreLogin) {
        FTickets.erase(std::remove(FTickets.begin(), FTickets.end(), &ATicket), FTickets.end());
        --FPreLogin;
        if (it != FPerPeer.end())
            --it->second.PreLogin;
    }
    --FTotal;
    if (it != FPerPeer.end() && --it->second.All <= 0)
        FPerPeer.erase(it);
}

TBudgetTicketPtr TConnectionBudget::TryAcquire(const QString& APeer)
{
    // Every descriptor counts, whoever holds it: sockets, database backends, files.
    const int open = FLimits.OpenFilesLimit > 0 ? OpenDescriptorCount() : 0;
    // With a limit of 1024, connections are refused from 957 open descriptors on: 957 + 4 + 64 is
    // 1025.
    const bool files
        = FLimits.OpenFilesLimit > 0 && open + kDescriptorsPerConnection + kDescriptorReserve > FLimits.OpenFilesLimit;
    const int maxPreLogin = MaxPreLogin();
    const int64_t now = NowMs();
    QString line;
    std::function<void()> evict;
    TBudgetTicketPtr granted;
    TPeer peerSeen;
    {
        std::lock_guard guard(FLock);
        const TPeer peer = FPerPeer.count(APeer) ? FPerPeer.at(APeer) : TPeer();
        // Copied because the peer's entry may be gone by the time the refusal is logged.
        peerSeen = peer;
        const bool total = FLimits.MaxConnections > 0 && FTotal >= FLimits.MaxConnections;
        const bool own = FLimits.MaxPerPeer > 0 && peer.All >= FLimits.MaxPerPeer;
        const bool preLogin = maxPreLogin > 0 && FPreLogin >= maxPreLogin;
        const bool ownPreLogin = FLimits.MaxPreLoginPerPeer > 0 && peer.PreLogin >= FLimits.MaxPreLoginPerPeer;
        bool room = !total && !own && !preLogin && !ownPreLogin;
        // Where the connections before log-in are at their cap, a newcomer takes the place of the one
        // idle longest: the peer's own where the peer is at its cap, else anyone's. At the cap in all
        // with fewer before log-in, the rest are logged-in users': refused.
        if (!room && !files && (preLogin || ownPreLogin)) {
            // One eviction is enough: it lowers the total and the pre-login count, and the peer's
            // own counts too where the peer is at a cap, as the victim is then its own. No
            // eviction is tried when descriptors run short, since the closing happens later.
            if (TBudgetTicket* victim = Victim(own || ownPreLogin ? &APeer : nullptr, now)) {
                // The closer must be taken before Drop, which clears it.
                evict = std::move(victim->FClose);
                Drop(*victim);
                ++FEvicted;
                room = true;
            }
        }
        if (room && !files) {
            auto ticket = std::make_shared<TBudgetTicket>();
            // A plain pointer, so the budget must outlive the tickets that still call it.
            ticket->FBudget = this;
            ticket->FPeer = APeer;
            ticket->FLastActiveMs.store(now);
            // Looked up only now, because Drop may have erased this peer's entry.
            TPeer& p = FPerPeer[APeer];
            ++p.All;
            ++p.PreLogin;
            ++FTotal;
            ++FPreLogin;
            FTickets.push_back(ticket.get());
            granted = std::move(ticket);
        }
    }
    if (granted) {
        // Called after the lock is released, so the closer does not run while other threads wait
        // for the budget.
        if (evict)
            evict(); // queued to the connection's own thread
        return granted;
    }
    {
        std::lock_guard guard(FLock);
        ++FRefused;
        const auto steady = std::chrono::steady_clock::now();
        // The gap is measured from the last refusal, logged or not. Refusals at 0, 6 and 12 s give
        // one line; the next at 25 s starts a new burst, and its line reports 3 earlier refusals.
        if (FBurst == 0 || steady - FLastRefusal > kBurstGap) {
            line = QStringLiteral("Подключение с адреса %1 отклонено: достигнут предел подключений (%2 из %3 всего, %4 из %5 с "
                                  "адреса; до входа %6 из %7, с адреса %8 из %9; открытых файлов %10 из %11); отказы до "
                                  "паузы в %12 с не записываются, отказано ранее: %13")
                       .arg(APeer)
                       .arg(FTotal)
                       .arg(FLimits.MaxConnections)
                       .arg(peerSeen.All)
                       .arg(FLimits.MaxPerPeer)
                       .arg(FPreLogin)
                       .arg(maxPreLogin)
                       .arg(peerSeen.PreLogin)
                       .arg(FLimits.MaxPreLoginPerPeer)
                       .arg(open)
                       .arg(FLimits.OpenFilesLimit)
                       .arg(std::chrono::duration_cast<std::chrono::seconds>(kBurstGap).count())
                       .arg(FRefused - 1);
            FBurst = 0;
        }
        ++FBurst;
        FLastRefusal = steady;
    }
    if (!line.isEmpty() && FLog)
        FLog(line);
    return nullptr;
}

// The connection stays in the total and in its peer's count, but leaves FTickets and can no longer
// be evicted. Repeated calls change nothing.
void TConnectionBudget::SignIn(TBudgetTicket& ATicket)
{
    std::lock_guard guard(FLock);
    if (ATicket.FGone || !ATicket.FPreLogin)
        return;
    ATicket.FPreLogin = false;
    ATicket.FClose = nullptr;
    FTickets.erase(std::remove(FTickets.begin(), FTickets.end(), &ATicket), FTickets.end());
    --FPreLogin;
    if (auto it = FPerPeer.find(ATicket.FPeer); it != FPerPeer.end())
        --it->second.PreLogin;
}

// May be called more than once, with null, or after an eviction; the counts drop only once.
void TConnectionBudget::Release(const TBudgetTicketPtr& ATicket)
{
    if (!ATicket)
        return;
    std::lock_guard guard(FLock);
    if (!ATicket->FGone)
        Drop(*ATicket);
}

int TConnectionBudget::InUse() const
{
    std::lock_guard guard(FLock);
    return FTotal;
}

int TConnectionBudget::InUse(const QString& APeer) const
{
    std::lock_guard guard(FLock);
    // Uses find so that asking about an unknown peer does not add an entry for it.
    const auto it = FPerPeer.find(APeer);
    return it == FPerPeer.end() ? 0 : it->second.All;
}

int TConnectionBudget::PreLoginInUse() const
{
    std::lock_guard guard(FLock);
    return FPreLogin;
}

int TConnectionBudget::Refused() const
{
    std::lock_guard guard(FLock);
    return FRefused;
}

int TConnectionBudget::Evicted() const
{
    std::lock_guard guard(FLock);
    return FEvicted;
}

QString BudgetRefusalText()
{
    return QStringLiteral("Сервер приложений занят: достигнут предел подключений. Повторите попытку позже");
}

// The refusal is an ordinary encoded answer whose ErrorKind marks it as a matter of the budget, so
// a client can tell it from other errors without reading the text.
QByteArray BudgetRefusalAnswer()
{
    TRpcAnswer a;
    a.Ok = false;
    a.Error = BudgetRefusalText();
    a.ErrorKind = TRpcErrorKind::Budget;
    return EncodeAnswer(a);
}

// Returns the milliseconds left for an unfinished read, 0 once the time is up, or -1 when no
// deadline applies. With a timeout of 30000, a call 10 s after the start with little new data
// returns 20000.
qint64 TReadDeadline::Update(qint64 AReceived, bool AUnfinished, int ATimeoutMs)
{
    if (!AUnfinished || ATimeoutMs <= 0) {
        FRunning = false;
        return -1;
    }
    const auto now = std::chrono::steady_clock::now();
    // The deadline restarts only after kProgressBytes more have arrived since the last mark.
    // Smaller amounts add up towards that but do not extend the time by themselves.
    if (!FRunning || AReceived - FMark >= kProgressBytes) {
        FRunning = true;
        FMark = AReceived;
        FDeadline = now + std::chrono::milliseconds(ATimeoutMs);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(FDeadline - now).count();
    return left > 0 ? left : 0;
}

} // namespace ormel::rpc
