#pragma once
// The database interface the data-access classes are written against: a connection that runs
// statements with named parameters, results with typed columns and their origins, transactions,
// time-outs, notices and typed errors. Only PostgreSQL sits behind it (PgConnection.h).
//
// A connection and its results belong to one thread at a time; only Cancel() may be called from
// another thread while a statement runs.
#include "core/FieldType.h"
#include "core/OrmelError.h"
#include "core/Variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ormel::sql {

// One column of a result: its kind for datasets and where it comes from, for writing changes back.
struct TSqlColumn {
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0; // characters of ftString, 38 of ftGuid
    int Precision = 0; // digits of exact numbers
    int Scale = 0;
    uint32_t TypeOid = 0; // the backend's own type id
    int TypeMod = -1;
    QString OriginTable; // "schema.table", empty for computed columns
    QString OriginColumn;
};

// A named parameter of a statement text (":Name"). DataType, when given, fixes the type the server
// sees; otherwise it follows the value's kind.
struct TSqlParam {
    QString Name;
    Variant Value;
    TFieldType DataType = TFieldType::ftUnknown;
    // Where set, Value holds bytes of this type's binary form, sent as they stand.
    uint32_t WireOid = 0;
};
using TSqlParams = std::vector<TSqlParam>;

enum class TSqlParamType : uint8_t { ptInput, ptOutput, ptInputOutput, ptResult };

// A parameter of a stored procedure, named as the calling code names it ("@ID").
struct TSqlProcParam {
    QString Name;
    Variant Value;
    TSqlParamType ParamType = TSqlParamType::ptInput;
    TFieldType DataType = TFieldType::ftUnknown;
};
using TSqlProcParams = std::vector<TSqlProcParam>;

enum class TSqlIsolation : uint8_t { ReadCommitted, RepeatableRead, Serializable };

struct TSqlExecOptions {
    QString Caller; // a tag for the log: the query, provider or method that runs the text
    int TimeoutMs = -1; // -1: the connection's command time-out; 0: none
    // The caller reads values only through the result's decoding (Value, ReadRow, PgDecodeValue)
    // and the raw bytes of text columns only: the driver may then ask for the binary form.
    bool BinaryResults = false;
    // The text's statements, none with parameters, go as one message and are answered together: one round
    // trip for several. The result is the last statement's; the first error raises. Never prepared.
    bool OneMessage = false;
};

// What the log hook is told of every statement.
struct TSqlLogEntry {
    QString Sql;
    QString Caller;
    QStringList ParamNames; // names only: values may be passwords
    int64_t ElapsedUs = 0;
    int64_t Rows = 0; // rows returned or affected
    bool Failed = false;
    QString Error;
};
using TSqlLogHook = std::function<void(const TSqlLogEntry&)>;

enum class TSqlErrorKind : uint8_t {
    Server, // the server refused the statement
    ConnectionLost, // the connection is gone; reconnect
    Timeout, // cancelled on the server after the command time-out
    Cancelled, // cancelled on request
    Client, // refused before it was sent (bad parameter, unknown name)
};

// A database error. Message() is the server's primary message as the user should read it; the rest
// is kept apart for logs and for callers that tell errors apart by their state code.
class ESqlError : public EOrmelError {
public:
    ESqlError(TSqlErrorKind kind, QString message, QString sqlState = {})
        : EOrmelError(std::move(message))
        , FKind(kind)
        , FSqlState(std::move(sqlState))
    {
    }
    TSqlErrorKind Kind() const { return FKind; }
    const QString& SqlState() const { return FSqlState; }
    bool IsConnectionLost() const { return FKind == TSqlErrorKind::ConnectionLost; }

    QString Detail, Hint, Context, Statement;
    int Position = 0; // 1-based character in Statement, 0 when unknown

private:
    TSqlErrorKind FKind;
    QString FSqlState;
};

class ISqlResult {
public:
    virtual ~ISqlResult() = default;
    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual const TSqlColumn& Column(int col) const = 0;
    virtual int ColumnIndex(const QString& name) const = 0; // -1 when absent; case-insensitive
    virtual bool IsNull(int row, int col) const = 0;
    virtual Variant Value(int row, int col) const = 0; // of the column's kind; Null for SQL NULL
    virtual int64_t RowsAffected() const = 0;
};

// Called with each batch of a streamed query; false stops the stream.
using TSqlBatchHandler = std::function<bool(const ISqlResult& batch)>;

class ISqlConnection {
public:
    virtual ~ISqlConnection() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual bool Connected() const = 0;

    virtual std::unique_ptr<ISqlResult> Execute(
        const QString& sql, const TSqlParams& params = {}, const TSqlExecOptions& options = {})
        = 0;
    // The columns a query would return, with their origins, without running it.
    virtual std::vector<TSqlColumn> Describe(const QString& sql) = 0;
    // Runs a query and hands its rows over in batches as they arrive.
    virtual void Stream(const QString& sql, const TSqlParams& params, int batchRows, const TSqlBatchHandler& handler,
        const TSqlExecOptions& options = {})
        = 0;
    // Runs a stored procedure; output parameters take the values it gave back.
    virtual void ExecProc(const QString& name, TSqlProcParams& params, const TSqlExecOptions& options = {}) = 0;
    // The name a stored-procedure parameter has on this backend.
    virtual QString ProcParamName(const QString& name) const = 0;
    // The primary-key columns of a table ("schema.table" or "table" on the search path), read from
    // the database's catalogue once per table and connection; empty when it has none.
    virtual QStringList PrimaryKey(const QString& table) = 0;

    virtual void StartTransaction(TSqlIsolation isolation = TSqlIsolation::ReadCommitted) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Rolls back what is open, then runs the statements (none with parameters) in the same round trip;
    // nothing on a lost connection, as Rollback.
    virtual void RollbackThen(const QString& AStatements) = 0;
    virtual bool InTransaction() const = 0;

    virtual void SetCommandTimeout(int ms) = 0; // 0: none
    virtual int CommandTimeout() const = 0;
    virtual void Cancel() = 0; // from any thread: stops the running statement
    virtual const QStringList& Notices() const = 0; // of the last statement
    virtual void SetLogHook(TSqlLogHook hook) = 0;
};

// Rolls back on scope exit unless committed.
class TSqlTransaction {
public:
    explicit TSqlTransaction(ISqlConnection& connection, TSqlIsolation isolation = TSqlIsolation::ReadCommitted)
        : FConnection(connection)
    {
        FConnection.StartTransaction(isolation);
        FActive = true;
    }
    ~TSqlTransaction()
    {
        if (FActive && FConnection.InTransaction()) {
            try {
                FConnection.Rollback();
            } catch (...) { // a lost connection has rolled back already
            }
        }
    }
    TSqlTransaction(const TSqlTransaction&) = delete;
    TSqlTransaction& operator=(const TSqlTransaction&) = delete;
    void Commit()
    {
        FActive = false;
        FConnection.Commit();
    }

private:
    ISqlConnection& FConnection;
    bool FActive = false;
};

} // namespace ormel::sql
