#pragma once
// Stored procedures and scalar functions called by name, the session's reads on server connections of
// their own for background threads, and the dialect helpers of SQL text builders.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "core/FieldType.h"
#include "core/Variant.h"
#include "db/DataSet.h"
#include "rpc/DispatchConnection.h"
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

// The session's reads on a server connection of their own, for a background thread (the totals of the
// accruals forms): each text runs on the server as every client text does (as the reader, in a
// transaction of its own rolled back afterwards) while the session's own connection goes on with
// the window's calls. One thread uses a reader at a time.
class TServerReader {
public:
    // AConnection: unconnected, of the session's server, with the session's secret.
    TServerReader(std::unique_ptr<rpc::TDispatchConnection> AConnection, QString ASessionID);
    ~TServerReader();
    // The first row of the text (empty: none); AWritable for a text that fills scratch tables.
    VariantArray ReadRow(const QString& AText, bool AWritable = false);
    // The first column of the first row (Null: none).
    Variant ReadValue(const QString& AText, bool AWritable = false);
    bool Connected() const;
    void Open();
    // Asks the server, over a connection of its own, to stop this reader's read in flight; from any thread.
    void Cancel();
    // The connection to the thread that uses it next: let go by the thread that used it, taken up by the next.
    void LetGo();
    void TakeUp();

private:
    std::unique_ptr<rpc::TDispatchConnection> FConnection;
    QString FSessionID, FTag;
};

// A new, unconnected reader of the session's server (main thread: it copies the session's connection).
std::unique_ptr<TServerReader> CreateServerReader();

// Server readers lent to background threads (the totals of the accruals forms): a reader given back
// idle is lent again, so forms opened one after another read on one server connection, and so on one
// backend of the server's, instead of each opening its own. Leases may be taken and given back on any
// thread; a lease outliving the pool closes its reader.
class TServerReaderPool : public std::enable_shared_from_this<TServerReaderPool> {
public:
    class TLease {
    public:
        TLease() = default;
        TLease(TLease&& AOther) noexcept;
        TLease& operator=(TLease&& AOther) noexcept;
        ~TLease();
        TServerReader* operator->() const { return FConnection.get(); }
        TServerReader& operator*() const { return *FConnection; }
        // A reader whose work failed is closed instead of being lent again.
        void Discard() { FDiscard = true; }
        // Asks the server to stop the read in flight; may come from another thread while the lease's
        // own thread works, never while the lease ends (TCancelSet keeps that order). The reader then
        // goes back only once a read after the cancel went through, so a late cancel cannot reach the
        // next borrower's work.
        void Cancel();

    private:
        friend class TServerReaderPool;
        std::weak_ptr<TServerReaderPool> FPool;
        std::unique_ptr<TServerReader> FConnection;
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
    // AMake: a new, unconnected reader (the program's: CreateServerReader, made on the main thread).
    explicit TServerReaderPool(std::function<std::unique_ptr<TServerReader>()> AMake);
    // An idle reader, else a new one; connected either way (raises as Open does).
    TLease Acquire();
    int Opened() const; // readers made so far
    int Idle() const;

private:
    void GiveBack(std::unique_ptr<TServerReader> AConnection);
    std::function<std::unique_ptr<TServerReader>()> FMake;
    mutable std::mutex FLock;
    std::vector<std::unique_ptr<TServerReader>> FIdle;
    int FOpened = 0;
};

// The session's pool of server readers for background threads (main thread only: the pool
// itself may then go to a thread).
std::shared_ptr<TServerReaderPool> ServerReaderPool();

// Ends a background run on the pool's connections and waits for its thread: AStop flags it and cancels
// its statements, again every 200 ms until the thread ends, as a statement sent just as a cancel went
// out is not stopped by it.
void StopRunAndWait(QThread& AThread, const std::function<void()>& AStop);

// Sets a parameter of a query or client dataset when its value differs.
void SetDataSetParam(db::TDataSet* ADataSet, const QString& AParamName, const Variant& AValue);

void RequestIoFullSync(int AObjID, const QString& AObjName);
QString GetSQLSchemaPrefix();
QString GetSQLBoolLiteral(bool AValue);

} // namespace ormel::client::services
