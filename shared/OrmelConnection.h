#pragma once
// The database connection of both programs. It keeps one parameter set per database type
// (parameter lines "DriverID=PG", "Server=...", "User_Name=...") and connects with the set of its
// current type; changing the type closes it and makes every linked query take the text of the new
// dialect. Only PostgreSQL can be connected here.
#include "shared/OrmelDBCore.h"
#include "sql/SqlDriver.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace ormel::shared {

class TOrmelQuery;
class TOrmelConnection;

// Turns the Microsoft SQL Server text of Sender into its PostgreSQL text, in place.
using TConvertDefaultSQLToPostgreSQL = std::function<void(TOrmelQuery& Sender, QString& DefaultSQL)>;
using TOrmelConnectionNotify = std::function<void(TOrmelConnection& Sender)>;

// Counts the database backends a process holds open (the server keeps them below a cap).
class IOrmelBackendCounter {
public:
    virtual ~IOrmelBackendCounter() = default;
    // Before a backend is opened; raises when none may be.
    virtual void AcquireBackend() = 0;
    // Before a backend for a read that could go on the connection's own is opened, the connection
    // holding AHeld such already: raises when none may be, and sooner than AcquireBackend, as the read
    // does without it.
    virtual void AcquireReadBackend(int /*AHeld*/) { AcquireBackend(); }
    virtual void ReleaseBackend() noexcept = 0;
    // Once it is open, before any statement of the caller: raises when the database as a whole has
    // no room for it (the backend is closed then).
    virtual void BackendOpened(sql::ISqlConnection&) { }
};

class TOrmelConnection {
public:
    TOrmelConnection();
    ~TOrmelConnection(); // linked queries lose their connection, they are not freed
    TOrmelConnection(const TOrmelConnection&) = delete;
    TOrmelConnection& operator=(const TOrmelConnection&) = delete;

    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }

    TOrmelDBType DBType() const { return FDBType; }
    void SetDBType(TOrmelDBType Value);

    const QStringList& ParamsDefault() const { return FParamsDefault; }
    void SetParamsDefault(const QStringList& Value);
    const QStringList& ParamsPostgres() const { return FParamsPostgres; }
    void SetParamsPostgres(const QStringList& Value);
    // The set in force: that of the type, taken on each connect.
    const QStringList& Params() const { return FParams; }

    // Also while suspended.
    bool Connected() const;
    void SetConnected(bool Value);
    // Gives the backend back but stays connected: the linked queries keep their records, and the
    // next statement that needs the database opens a backend again.
    void Suspend();
    bool Suspended() const { return FSuspended; }
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // Called by the owner once it has built the connection: OnAfterLoad may still set the type
    // and the parameter sets from the settings.
    void Loaded();
    TOrmelConnectionNotify OnAfterLoad;
    TConvertDefaultSQLToPostgreSQL OnConvertDefaultSQLToPostgreSQL;

    void RegisterLinkDataSet(db::TDataSet* ADataSet);
    void UnRegisterLinkDataSet(db::TDataSet* ADataSet);
    const std::vector<db::TDataSet*>& LinkedDataSets() const { return FLinkedDataSets; }

    // Time-out of each statement in ms (0: none).
    int CommandTimeout() const { return FCommandTimeout; }
    void SetCommandTimeout(int ms);

    // The open backend connection; raises when not connected. A backend the database dropped (it
    // restarted) is opened again here, once a statement needs it.
    sql::ISqlConnection& SqlConnection() const;

    // A backend beside the connection's own for a read that stays open between its packets (its
    // transaction holds the read while the connection's backend serves the session's other calls).
    // Counted as the connection's; a few at a time per connection: kReadBackends, and up to
    // kMostReadBackends while the counter has room to spare for them (none without a counter), as many
    // as the large lists a user keeps open to go back to (the main page keeps a read of each kind of
    // register it showed). Null when none may be had: the caller reads on the connection's own backend
    // then, the whole text first.
    std::unique_ptr<sql::ISqlConnection> TakeReadBackend();
    // A read backend back when its read has ended; one is kept for the next read, out of any
    // transaction and with the session locks its read took released.
    void GiveBackReadBackend(std::unique_ptr<sql::ISqlConnection> ABackend) noexcept;
    static constexpr int kReadBackends = 4;
    static constexpr int kMostReadBackends = 8;
    // The kept read backend goes back when no read has used it since AIdleSince: a session that
    // stays connected without reading holds no backend but its own.
    void GiveBackIdleReadBackend(std::chrono::steady_clock::time_point AIdleSince) noexcept;
    bool HoldsSpareReadBackend() const { return FSpareRead != nullptr; }

    // The backends are counted there while open; set before the first connect.
    void SetBackendCounter(IOrmelBackendCounter* ACounter) { FBackendCounter = ACounter; }
    // Connecting without parameters of its own is refused instead of taking the database library's
    // defaults (the server: whoever runs it would be the login).
    void SetRequireParams(bool AValue) { FRequireParams = AValue; }

private:
    QString FName;
    TOrmelDBType FDBType = sqlDefault;
    QStringList FParamsDefault, FParamsPostgres, FParams;
    bool FInSetConnected = false;
    std::vector<db::TDataSet*> FLinkedDataSets;
    mutable std::unique_ptr<sql::ISqlConnection> FSql;
    int FCommandTimeout = 0;
    IOrmelBackendCounter* FBackendCounter = nullptr;
    mutable bool FCounted = false; // a backend of FSql is counted
    mutable bool FSuspended = false;
    std::unique_ptr<sql::ISqlConnection> FSpareRead; // a read backend kept for the next read
    std::chrono::steady_clock::time_point FSpareSince; // when its last read ended
    int FReadBackends = 0; // read backends taken and kept, each counted
    void DropSpareRead() noexcept;
    void CloseReads() noexcept; // the linked queries' reads for a provider
    void ReleaseBackend() const noexcept;
    bool FRequireParams = false;
    std::unique_ptr<sql::ISqlConnection> OpenBackend() const;
    void OpenCounted() const; // a backend, counted
    void Resume() const; // from suspended: a counted backend again
};

} // namespace ormel::shared
