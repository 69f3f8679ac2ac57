#pragma once
// Stored procedures and scalar functions called by name, the client's direct database connection
// and the scalar queries of the service layer on it, and the dialect helpers of SQL text builders.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "core/FieldType.h"
#include "core/Variant.h"
#include "db/DataSet.h"
#include "shared/OrmelConnection.h"
#include "shared/OrmelQuery.h"

#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ormel::client::services {

// Values of a statement by parameter name (":Name" in the text).
using TSQLParams = std::vector<std::pair<QString, Variant>>;

// Raises before any SQL unless the name is a plain, possibly schema-qualified identifier.
void CheckSQLIdentifier(const QString& AName);

// Runs a procedure or function through the server's universal stored-procedure provider. Input
// values by name, else by position; the result: the function's result (no output names), one
// output value, or an array 0..n-1 of the named ones. Errors read "Ошибка при вызове хранимой
// процедуры или функции "X" (...)".
Variant ExecUniversalStoredProc(const QString& AName, const VariantArray& AValues, const QStringList& AInParamNames = {},
    const QStringList& AOutParamNames = {});
Variant CallDBScalarFunction(const QString& AName, const VariantArray& AValues, const std::vector<TFieldType>& ADataTypes = {},
    const QStringList& AParamNames = {});
// The server's ExecStoredProc: named parameters, the named output values back.
Variant ExecStoredProcOnServer(
    const QString& AName, const QString& AParamNames, const Variant& AParamValues, const QString& AResultParamNames);

// A new, unconnected connection on the text the login received (PostgreSQL, no time-out).
std::unique_ptr<shared::TOrmelConnection> CreateDirectDBConnection();

// Direct connections lent to background threads (the totals of the accruals forms): a connection given
// back idle is lent again, so forms opened one after another read on one backend instead of each
// opening its own. Leases may be taken and given back on any thread; a lease outliving the pool
// closes its connection.
class TDirectConnectionPool : public std::enable_shared_from_this<TDirectConnectionPool> {
public:
    class TLease {
    public:
        TLease() = default;
        TLease(TLease&& AOther) noexcept;
        TLease& operator=(TLease&& AOther) noexcept;
        ~TLease();
        shared::TOrmelConnection* operator->() const { return FConnection.get(); }
        shared::TOrmelConnection& operator*() const { return *FConnection; }
        // A connection whose work failed is closed instead of being lent again.
        void Discard() { FDiscard = true; }
        // Asks the server to stop the statement in flight; may come from another thread while the
        // lease's own thread works, never while the lease ends (TCancelSet keeps that order). The
        // connection then goes back only once a statement after the cancel went through, so a late
        // cancel cannot reach the next borrower's work.
        void Cancel();

    private:
        friend class TDirectConnectionPool;
        std::weak_ptr<TDirectConnectionPool> FPool;
        std::unique_ptr<shared::TOrmelConnection> FConnection;
        bool FDiscard = false;
        std::atomic<bool> FCancelled {false};
    };
    // The leases a background run is working on, for the thread that stops it: Cancel reaches each
    // lease between Add and Remove, and a lease removed is no longer touched.
    class TCancelSet {
    public:
        void Add(TLease& ALease);
        void Remove(TLease& ALease);
        void Cancel();

    private:
        std::mutex FLock;
        std::vector<TLease*> FLeases;
    };
    // AMake: a new, unconnected connection (the program's: CreateDirectDBConnection).
    explicit TDirectConnectionPool(std::function<std::unique_ptr<shared::TOrmelConnection>()> AMake);
    // An idle connection, else a new one; connected either way (raises as Open does).
    TLease Acquire();
    int Opened() const; // connections made so far
    int Idle() const;

private:
    void GiveBack(std::unique_ptr<shared::TOrmelConnection> AConnection);
    std::function<std::unique_ptr<shared::TOrmelConnection>()> FMake;
    mutable std::mutex FLock;
    std::vector<std::unique_ptr<shared::TOrmelConnection>> FIdle;
    int FOpened = 0;
};

// The session's pool of direct connections for background threads (main thread only: the pool
// itself may then go to a thread).
std::shared_ptr<TDirectConnectionPool> DirectConnectionPool();

// Ends a background run on the pool's connections and waits for its thread: AStop flags it and cancels
// its statements, again every 200 ms until the thread ends, as a statement sent just as a cancel went
// out is not stopped by it.
void StopRunAndWait(QThread& AThread, const std::function<void()>& AStop);

// Sets a parameter of a query or client dataset when its value differs.
void SetDataSetParam(db::TDataSet* ADataSet, const QString& AParamName, const Variant& AValue);

void RequestIoFullSync(int AObjID, const QString& AObjName);
QString GetSQLSchemaPrefix();
QString GetSQLBoolLiteral(bool AValue);

// The query opened on the direct connection, for the callers that read its rows.
std::unique_ptr<shared::TOrmelQuery> OpenDirectQuery(const QString& ASQL, const TSQLParams& AParams = {});

// The client's one direct database connection, made on first use, connected, reading uncommitted.
shared::TOrmelConnection& GetDirectConnection();

} // namespace ormel::client::services
