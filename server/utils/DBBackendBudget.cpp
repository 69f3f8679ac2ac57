/*
 * Counts the server's database backends in one atomic counter and refuses new ones at a cap
 * derived from the limits PostgreSQL reports. ReadLimits queries those limits, has DBBackendCap
 * reduce them to one number and stores it with SetLimit. The acquire methods take a place or throw
 * a Budget error, and each place taken has to be given back through Release. CheckDatabase is a
 * second test, made over a backend already open, against the database's own count of clients.
 */
#include "server/utils/DBBackendBudget.h"

#include "rpc/RpcError.h"
#include "sql/SqlDriver.h"

#include <algorithm>
#include <limits>

namespace ormel::server {

// The smallest bound wins. With max_connections 100, 3 reserved for superusers, a role limit of
// 50, no database limit and AReserve 5, the cap goes from 92 to 45; an ASetting of 20 would make
// it 20.
int DBBackendCap(const TDBConnectionLimits& ALimits, int AReserve, int ASetting)
{
    int cap = ASetting > 0 ? ASetting : std::numeric_limits<int>::max();
    const int reserve = std::max(AReserve, 0);
    if (ALimits.MaxConnections > 0)
        cap = std::min(cap, ALimits.MaxConnections - std::max(ALimits.SuperuserReserved, 0) - reserve);
    if (ALimits.RoleLimit >= 0)
        cap = std::min(cap, ALimits.RoleLimit - reserve);
    if (ALimits.DatabaseLimit >= 0)
        cap = std::min(cap, ALimits.DatabaseLimit - reserve);
    // The floor matters because SetLimit takes 0 as no cap at all, so limits used up by the
    // reserves must not end there.
    return std::max(cap, 1);
}

void TDBBackendBudget::SetLimit(int ALimit, bool AKnown)
{
    FLimit.store(std::max(ALimit, 0));
    FKnown.store(AKnown);
}

// A failed exchange reloads the count into used, and the limit is tested again on it, so two
// threads cannot both take the last place. With a limit of 20 and AKeepFree 5, a place is given
// only while fewer than 15 are in use. The count also runs while there is no cap, so a cap set
// later meets the true number.
bool TDBBackendBudget::TryAcquire(int AKeepFree)
{
    const int limit = FLimit.load();
    int used = FInUse.load();
    do {
        if (limit > 0 && used >= limit - std::max(AKeepFree, 0))
            return false;
    } while (!FInUse.compare_exchange_weak(used, used + 1));
    return true;
}

void TDBBackendBudget::Release()
{
    FInUse.fetch_sub(1);
}

void TDBBackendBudget::AcquireBackend()
{
    if (!TryAcquire())
        throw rpc::ERpcError(rpc::TRpcErrorKind::Budget, DBBudgetRefusalText());
}

int TDBBackendBudget::ReadReserve(int AHeld) const
{
    const int limit = FLimit.load();
    // With a cap of 1, a reserve of 1 would refuse every read a backend of its own, and with no
    // cap there is nothing to reserve from.
    if (limit <= 1)
        return 0;
    // A cap of 20 keeps 5 places from a session's first reads and 10 from its further ones; a cap
    // of 3 gives 3 / 4 = 0, raised to 1.
    return std::max(AHeld < shared::TOrmelConnection::kReadBackends ? limit / 4 : limit / 2, 1);
}

void TDBBackendBudget::AcquireReadBackend(int AHeld)
{
    if (!TryAcquire(ReadReserve(AHeld)))
        throw rpc::ERpcError(rpc::TRpcErrorKind::Budget, DBBudgetRefusalText());
}

bool TDBBackendBudget::ReadLimits(shared::TOrmelConnection& AConnection, int AReserve, int ASetting, QString* ALog)
{
    std::lock_guard guard(FReadLock);
    try {
        // Every login may read these; the limits of a role or database are -1 when not set.
        const auto r = AConnection.SqlConnection().Execute(QStringLiteral(
            "select current_setting('max_connections')::int, current_setting('superuser_reserved_connections')::int, "
            "(select rolconnlimit from pg_roles where rolname = current_user), "
            "(select datconnlimit from pg_database where datname = current_database())"));
        if (r->RowCount() != 1 || r->ColumnCount() != 4)
            return false;
        std::vector<Variant> row;
        for (int c = 0; c < 4; ++c)
            row.push_back(r->Value(0, c));
        TDBConnectionLimits l;
        l.MaxConnections = row[0].AsInteger();
        l.SuperuserReserved = row[1].AsInteger();
        l.RoleLimit = row[2].IsNull() ? -1 : row[2].AsInteger();
        l.DatabaseLimit = row[3].IsNull() ? -1 : row[3].AsInteger();
        const int cap = DBBackendCap(l, AReserve, ASetting);
        // Reached only once all four values have been read, so an earlier failure leaves the
        // previous cap and its known flag as they were.
        SetLimit(cap);
        if (ALog)
            *ALog = QStringLiteral("Подключений модулей к базе данных не более %1 (max_connections %2, резерв суперпользователей "
                                   "%3, предел роли %4, предел базы %5, резерв администраторов %6)")
                        .arg(cap)
                        .arg(l.MaxConnections)
                        .arg(l.SuperuserReserved)
                        .arg(l.RoleLimit)
                        .arg(l.DatabaseLimit)
                        .arg(AReserve);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TDBBackendBudget::SetReserves(int AAdminReserve, int ALoginReserve)
{
    // A negative reserve would lift the allowed count above the database's limit, so it is taken
    // as 0.
    FAdminReserve.store(std::max(AAdminReserve, 0));
    FLoginReserve.store(std::max(ALoginReserve, 0));
}

void TDBBackendBudget::CheckDatabase(sql::ISqlConnection& AConnection, bool AForSession) const
{
    // What the database itself counts, this backend included.
    const auto r = AConnection.Execute(QStringLiteral(
        "select current_setting('max_connections')::int, current_setting('superuser_reserved_connections')::int, "
        "(select rolconnlimit from pg_roles where rolname = current_user), "
        "(select datconnlimit from pg_database where datname = current_database()), "
        "count(*), count(*) filter (where usename = current_user), count(*) filter (where datname = current_database()) "
        "from pg_stat_activity where backend_type = 'client backend'"));
    if (r->RowCount() != 1 || r->ColumnCount() != 7)
        return;
    auto intOf = [&](int c) { return r->IsNull(0, c) ? -1 : r->Value(0, c).AsInteger(); };
    const int reserve = FAdminReserve.load() + (AForSession ? FLoginReserve.load() : 0);
    const int maxConnections = intOf(0), superuser = std::max(intOf(1), 0), roleLimit = intOf(2), dbLimit = intOf(3);
    // The new backend is already in these counts, hence "greater than" and not "equal". With 100
    // connections, 3 for superusers, 5 for administrators and 4 for log-ins, a session passes at a
    // count of 88 and is refused at 89, while a log-in passes up to 92.
    const bool full = (maxConnections > 0 && intOf(4) > maxConnections - superuser - reserve)
        || (roleLimit >= 0 && intOf(5) > roleLimit - reserve) || (dbLimit >= 0 && intOf(6) > dbLimit - reserve);
    if (full)
        throw rpc::ERpcError(rpc::TRpcErrorKind::Budget, DBBudgetRefusalText());
}

QString DBBudgetRefusalText()
{
    return QStringLiteral("Сервер приложений занят: достигнут предел подключений к базе данных. Повторите попытку позже");
}

} // namespace ormel::server
