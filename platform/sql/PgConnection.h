#pragma once
// A connection to PostgreSQL over libpq. Every statement passes one function that binds the
// parameters, waits for the answer within the command time-out (cancelling on the server when it
// runs out), collects the notices, tells the log hook and turns a failure into ESqlError.
//
// One thread uses a connection at a time; Cancel() alone may come from another thread.
#include "sql/PgConnectParams.h"
#include "sql/PgResult.h"
#include "sql/PgTypes.h"
#include "sql/SqlDriver.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

struct pg_conn;
struct pg_cancel;

namespace ormel::sql {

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

    // A statement with ":Name" parameters; the result owns the server's rows.
    TPgResult Exec(const QString& sql, const TSqlParams& params = {}, const TSqlExecOptions& options = {});
    // A command; the number of rows it touched.
    int64_t ExecCommand(const QString& sql, const TSqlParams& params = {}, const TSqlExecOptions& options = {});

    std::unique_ptr<ISqlResult> Execute(
        const QString& sql, const TSqlParams& params = {}, const TSqlExecOptions& options = {}) override;
    // Through a cursor, batchRows rows at a time, inside the open transaction or one of its own.
    void Stream(const QString& sql, const TSqlParams& params, int batchRows, const TSqlBatchHandler& handler,
        const TSqlExecOptions& options = {}) override;
    void ExecProc(const QString& name, TSqlProcParams& params, const TSqlExecOptions& options = {}) override;
    QString ProcParamName(const QString& name) const override;
    QStringList PrimaryKey(const QString& table) override;
    std::vector<TSqlColumn> Describe(const QString& sql) override;

    void StartTransaction(TSqlIsolation isolation = TSqlIsolation::ReadCommitted) override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;

    void SetCommandTimeout(int ms) override { FCommandTimeout = ms; }
    int CommandTimeout() const override { return FCommandTimeout; }
    void Cancel() override;
    const QStringList& Notices() const override { return FNotices; }
    void SetLogHook(TSqlLogHook hook) override { FLogHook = std::move(hook); }

    pg_conn* Handle() const { return FConn; }

private:
    struct TTableInfo {
        QString Name; // "schema.table"
        std::vector<QString> Columns; // by attribute number
    };

    TPgResult Run(const std::string& text, const QStringList& names, const std::vector<TPgWireParam>& params,
        const TSqlExecOptions& options, bool resolveOrigins);
    TPgResult RunNamed(
        const QString& sql, const TSqlParams& params, const TSqlExecOptions& options, const char* prefix = nullptr);
    void WaitForAnswer(int timeoutMs, bool& timedOut);
    void ResolveOrigins(TPgResult& result);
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
    int FCursorCount = 0;
};

} // namespace ormel::sql
