#pragma once
// A connection to PostgreSQL over libpq. Every statement passes one function that binds the
// parameters, waits for the answer within the command time-out (cancelling on the server when it
// runs out), collects the notices, tells the log hook and turns a failure into ESqlError.
//
// One thread uses a connection at a time; Cancel() alone may come from another thread. A statement
// sent ahead (RunAhead) runs on a thread of its own; every other use of the connection waits for it.
#include "sql/PgConnectParams.h"
#include "sql/PgResult.h"
#include "sql/PgSqlText.h"
#include "sql/PgTypes.h"
#include "sql/SqlDriver.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

struct pg_conn;
struct pg_cancel;

namespace ormel::sql {

class TPgConnection;

// The rows of one statement as they arrive (libpq's single-row mode): each comes as a result of its
// own and is freed once read, so the whole result is never held at once. Nothing else runs on the
// connection until Finish; dropping an unfinished stream cancels the statement. Next may be called
// from another thread than the one that opened the stream, never from two at once.
class TPgRowStream {
public:
    ~TPgRowStream();
    TPgRowStream(const TPgRowStream&) = delete;
    TPgRowStream& operator=(const TPgRowStream&) = delete;

    // The columns, known from the start; their origins are there after Finish.
    const std::vector<TSqlColumn>& Columns() const { return FColumns; }
    // Appends up to max rows; false once the statement has ended (rows may have come with it).
    bool Next(TPgRowBatch& rows, int max);
    // After the last Next: the origins of the columns, the log entry, and the statement's failure
    // (also one after rows had come) raised as ESqlError.
    void Finish();
    int64_t RowCount() const { return FRows; }
    int64_t RowsAffected() const { return FRowsAffected; }
    // Whether the rows come in the binary form (PgDecodeValue).
    bool Binary() const { return FBinary; }

private:
    friend class TPgConnection;
    TPgRowStream(TPgConnection& connection, std::string text, QStringList names, TSqlExecOptions options, int timeout);
    pg_result* Read(); // the next result, null at the end
    bool Take(pg_result* r, TPgRowBatch* rows); // false at the end

    TPgConnection& FConnection;
    std::string FText;
    QStringList FNames;
    TSqlExecOptions FOptions;
    int FTimeout;
    std::chrono::steady_clock::time_point FStarted, FDeadline;
    bool FTimedOut = false, FEnded = false, FFinished = false, FBinary = false;
    std::vector<TSqlColumn> FColumns;
    pg_result* FFirstRow = nullptr;
    pg_result* FFinal = nullptr; // the closing result with the command's status
    pg_result* FError = nullptr;
    int64_t FRows = 0, FRowsAffected = 0;
};

class TPgConnection final : public ISqlConnection {
public:
    explicit TPgConnection(TPgConnectParams params = {});
    ~TPgConnection() override;
    TPgConnection(const TPgConnection&) = delete;
    TPgConnection& operator=(const TPgConnection&) = delete;

    void SetParams(TPgConnectParams params) { FParams = std::move(params); }
    const TPgConnectParams& Params() const { return FParams; }

    void Open() override;
    void Close() override;
    bool Connected() const override;

    // A statement without parameters sent now and run on a thread of its own while the caller goes
    // on: the next Execute of the same text takes its result (or raises its error). Any other use of
    // the connection first waits for it; the end of the transaction or of the connection drops a
    // result not taken. One at a time: while one is not yet taken, another is not sent.
    // False where it was not sent (another not yet taken, no connection, no thread).
    bool RunAhead(const QString& sql, const TSqlExecOptions& options = {});
    // The same with ":Name" parameters: taken by the next Execute of the same text and values.
    bool RunAhead(const QString& sql, const TSqlParams& params, const TSqlExecOptions& options);
    // The statement sent ahead is still running (its result would be waited for).
    bool AheadRunning() const;
    // The statement sent ahead has ended, and its result, not yet taken, is not wanted.
    void DropAhead();

    // A statement with ":Name" parameters; the result owns the server's rows.
    TPgResult Exec(const QString& sql, const TSqlParams& params = {}, const TSqlExecOptions& options = {});
    // A statement whose rows are read as they arrive (TPgRowStream).
    std::unique_ptr<TPgRowStream> OpenStream(
        const QString& sql, const TSqlParams& params = {}, const TSqlExecOptions& options = {});
    // A command; the number of rows it touched.
    int64_t ExecCommand(const QString& sql, const TSqlParams& params = {}, const TSqlExecOptions& options = {});

    std::unique_ptr<ISqlResult> Execute(
        const QString& sql, const TSqlParams& params = {}, const TSqlExecOptions& options = {}) override;
    // Through a cursor, batchRows rows at a time, inside the open transaction or one of its own.
    void Stream(const QString& sql, const TSqlParams& params, int batchRows, const TSqlBatchHandler& handler,
        const TSqlExecOptions& options = {}) override;
    // Runs a "copy ... from stdin" text and sends it data in the copy text form; the rows written.
    int64_t CopyIn(const QString& sql, const QByteArray& data, const TSqlExecOptions& options = {});
    void ExecProc(const QString& name, TSqlProcParams& params, const TSqlExecOptions& options = {}) override;
    QString ProcParamName(const QString& name) const override;
    QStringList PrimaryKey(const QString& table) override;
    std::vector<TSqlColumn> Describe(const QString& sql) override;

    void StartTransaction(TSqlIsolation isolation = TSqlIsolation::ReadCommitted) override;
    void Commit() override;
    void Rollback() override;
    void RollbackThen(const QString& AStatements) override;
    bool InTransaction() const override;

    void SetCommandTimeout(int ms) override { FCommandTimeout = ms; }
    int CommandTimeout() const override { return FCommandTimeout; }
    void Cancel() override;
    const QStringList& Notices() const override
    {
        Settle();
        return FNotices;
    }
    void SetLogHook(TSqlLogHook hook) override { FLogHook = std::move(hook); }

    pg_conn* Handle() const
    {
        Settle();
        return FConn;
    }

private:
    friend class TPgRowStream;
    struct TTableInfo {
        QString Name; // "schema.table"
        std::vector<QString> Columns; // by attribute number
        std::vector<bool> Identity; // the column numbers itself
    };

    TPgResult Run(const std::string& text, const QStringList& names, const std::vector<TPgWireParam>& params,
        const TSqlExecOptions& options, bool resolveOrigins);
    TPgResult RunNamed(
        const QString& sql, const TSqlParams& params, const TSqlExecOptions& options, const char* prefix = nullptr);
    std::vector<TPgWireParam> WireParams(const TPgStatementText& st, const TSqlParams& params) const;
    using TDeadline = std::chrono::steady_clock::time_point;
    static TDeadline DeadlineOf(int timeoutMs); // max() for none
    void WaitForAnswer(TDeadline deadline, bool& timedOut);
    std::optional<ESqlError> Send(
        const std::string& text, const std::vector<TPgWireParam>& params, bool binary = false, bool oneMessage = false);
    // Binary results for a text once its first result has shown that every column has a binary
    // form we read (PgReadsBinary); a binary result with another column forgets it and fails.
    bool AsksBinary(const std::string& text, const TSqlExecOptions& options) const;
    std::optional<ESqlError> LearnForm(const std::string& text, const pg_result* result, const TSqlExecOptions& options);
    ESqlError ResultError(const pg_result* error, const std::string& text, bool timedOut, int timeout) const;
    void ResolveOrigins(TPgResult& result);
    void Settle() const; // the statement sent ahead has ended
    std::optional<TPgResult> TakeAhead(const QString& sql, const TSqlParams& params);
    void Report(const TSqlLogEntry& entry) const;
    static void NoticeReceiver(void* self, const struct pg_result* result);

    TPgConnectParams FParams;
    pg_conn* FConn = nullptr;
    std::mutex FCancelLock; // guards FCancel against Cancel() from another thread
    pg_cancel* FCancel = nullptr;
    std::atomic<bool> FCancelRequested {false};
    int FCommandTimeout = 0;
    QStringList FNotices;
    TSqlLogHook FLogHook;
    std::unordered_map<uint32_t, TTableInfo> FTables;
    std::unordered_map<QString, QStringList> FPrimaryKeys; // by the name as asked
    // by statement text, see AsksBinary; forgotten by ResultError when a prepared text's columns changed
    mutable std::unordered_map<std::string, bool> FBinaryForm;
    // A text run a second time is prepared and then run by its name, so that the database plans it no
    // more than its own plan cache decides; by text and its parameters' types: the name, or empty for one
    // seen once or that cannot be prepared (see Send)
    struct TPrepared {
        std::string Name;
        bool Refused = false;
    };
    mutable std::unordered_map<std::string, TPrepared> FPrepared;
    int FPreparedCount = 0;
    int FCursorCount = 0;
    struct TAhead {
        QString Text;
        TSqlParams Params;
        std::optional<TPgResult> Result;
        std::exception_ptr Error;
    };
    std::optional<TAhead> FAhead;
    mutable std::thread FAheadThread;
    std::atomic<bool> FAheadDone {false};
};

} // namespace ormel::sql
