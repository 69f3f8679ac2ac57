#pragma once
// The database backends the server's modules hold, counted against a cap kept below the database's
// own connection limit, so that its administrators can always get in. The database's limits are the
// whole cluster's: every backend opened is checked against what the database counts of all its
// clients (other servers on the same cluster included), and a reserve below that is kept for
// log-ins, so that sessions of logged-in users cannot take the last backends from them.
#include "shared/OrmelConnection.h"

#include <QString>
#include <atomic>
#include <mutex>

namespace ormel::server {

// The database's limits as it reports them; -1 where it sets none.
struct TDBConnectionLimits {
    int MaxConnections = -1; // max_connections
    int SuperuserReserved = 0; // superuser_reserved_connections
    int RoleLimit = -1; // the login's CONNECTION LIMIT
    int DatabaseLimit = -1; // the database's CONNECTION LIMIT
};

// The cap for the server: below every limit the database sets for it, less AReserve backends left for
// administrators; ASetting (above 0) may lower it further. At least 1.
int DBBackendCap(const TDBConnectionLimits& ALimits, int AReserve, int ASetting);

class TDBBackendBudget : public shared::IOrmelBackendCounter {
public:
    // 0: no cap.
    void SetLimit(int ALimit, bool AKnown = true);
    int Limit() const { return FLimit.load(); }
    // False while the cap is a guess (the database could not be asked yet).
    bool Known() const { return FKnown.load(); }
    // AKeepFree: a backend is had only while that many more stay free beside it.
    bool TryAcquire(int AKeepFree = 0);
    void Release();
    // The backends a read's own may not take (it reads on its session's backend instead), its session
    // holding AHeld reads' own already: a quarter of the cap and at least one, so that sessions' reads
    // left open never take the backends sessions themselves need; past a session's first
    // TOrmelConnection::kReadBackends, half the cap, so that a session's further lists wait on backends
    // of their own only while the server has plenty to spare.
    int ReadReserve(int AHeld = 0) const;
    int InUse() const { return FInUse.load(); }

    // shared::IOrmelBackendCounter: raises an rpc::ERpcError of the budget kind at the cap.
    void AcquireBackend() override;
    void AcquireReadBackend(int AHeld) override;
    void ReleaseBackend() noexcept override { Release(); }

    // Asks the database over an open connection and sets the cap; false when it could not be read.
    bool ReadLimits(shared::TOrmelConnection& AConnection, int AReserve, int ASetting, QString* ALog = nullptr);

    // The backends the database must keep free of this server's modules: for its administrators
    // always, and for log-ins also from the backends of logged-in sessions.
    void SetReserves(int AAdminReserve, int ALoginReserve);
    // Over a backend just opened: raises an rpc::ERpcError of the budget kind when the database
    // counts more client backends (of its own, of the login, of the database) than it leaves room for.
    void CheckDatabase(sql::ISqlConnection& AConnection, bool AForSession) const;

private:
    std::atomic<int> FLimit {0};
    std::atomic<bool> FKnown {false};
    std::atomic<int> FInUse {0};
    std::mutex FReadLock;
    std::atomic<int> FAdminReserve {5};
    std::atomic<int> FLoginReserve {0};
};

// The backends of one module's components: counted by the process's budget and checked against the
// database's; a session's (once its user has logged in) leave the log-in reserve free.
class TDBBackendLease : public shared::IOrmelBackendCounter {
public:
    explicit TDBBackendLease(TDBBackendBudget& ABudget)
        : FBudget(ABudget)
    {
    }
    void SetForSession(bool AValue) { FForSession = AValue; }
    void AcquireBackend() override { FBudget.AcquireBackend(); }
    void AcquireReadBackend(int AHeld) override { FBudget.AcquireReadBackend(AHeld); }
    void ReleaseBackend() noexcept override { FBudget.Release(); }
    void BackendOpened(sql::ISqlConnection& AConnection) override { FBudget.CheckDatabase(AConnection, FForSession); }

private:
    TDBBackendBudget& FBudget;
    std::atomic<bool> FForSession {false};
};

// The user's text of a refusal at the cap.
QString DBBudgetRefusalText();

} // namespace ormel::server
