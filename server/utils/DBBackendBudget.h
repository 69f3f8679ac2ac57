#pragma once
// The database backends the server's modules hold, counted against a cap kept below the database's
// own connection limit, so that its administrators can always get in.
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
    bool TryAcquire();
    void Release();
    int InUse() const { return FInUse.load(); }

    // shared::IOrmelBackendCounter: raises an rpc::ERpcError of the budget kind at the cap.
    void AcquireBackend() override;
    void ReleaseBackend() noexcept override { Release(); }

    // Asks the database over an open connection and sets the cap; false when it could not be read.
    bool ReadLimits(shared::TOrmelConnection& AConnection, int AReserve, int ASetting, QString* ALog = nullptr);

private:
    std::atomic<int> FLimit {0};
    std::atomic<bool> FKnown {false};
    std::atomic<int> FInUse {0};
    std::mutex FReadLock;
};

// The user's text of a refusal at the cap.
QString DBBudgetRefusalText();

} // namespace ormel::server
