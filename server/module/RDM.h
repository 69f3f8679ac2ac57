#pragma once
// The server data module: one per client connection, created and used on that connection's own
// thread. It answers the remote interface IDM through the process's one dispatcher (whose handlers,
// bound by server/methods, take the module as their first parameter), attaches to the client's
// session and ends itself when the client stays silent too long.
#include "core/DateTime.h"
#include "rpc/DispatchEndpoint.h"
#include "server/module/QDM.h"
#include "server/utils/DBBackendBudget.h"
#include "server/utils/LoginThrottle.h"
#include "server/utils/PreLoginGate.h"
#include "server/utils/ServerSettings.h"
#include "shared/OrmelConnection.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>

namespace ormel::server {

class TDMComponents;
class TDMManager;
class TServerMain;

enum class TRDMShutdownMode : uint8_t { smInStart = 0, smInWork = 1 };

// The idle-shutdown times; tests shorten them.
struct TDMTimings {
    std::chrono::milliseconds StartInterval {180000}; // the first tick of a module without a session
    std::chrono::milliseconds WorkInterval {60000}; // the ticks of a module with a session
    std::chrono::milliseconds Minute {60000}; // the unit of the idle limits
    int32_t StartTimeOut = 30; // idle limit at creation, minutes
    int32_t SessionTimeOut = 480; // from the first open of the connection on
};

// What every module of the process shares.
class TNotificationCenter;

struct TDMEnvironment {
    IQDMStore* Store = nullptr;
    TDMManager* Manager = nullptr;
    // The server's main object; null while the server starts or closes (no session is created then).
    TServerMain* Main = nullptr;
    // The members, bound once for the process (BuildServerDispatcher); required.
    const rpc::TDispatcher* Dispatcher = nullptr;
    TDMTimings Timings;
    // The backends of all modules; its cap is read from the database when it could not be at start.
    TDBBackendBudget* DBBudget = nullptr;
    int DBAdminReserve = 5;
    int DBMaxBackends = 0;
    // The process's notification centre; null when the host runs without one.
    TNotificationCenter* Notifications = nullptr;
    // The delays of failed log-ins by source address; null: none.
    TLoginThrottle* LoginThrottle = nullptr;
    // The places for database work of connections before log-in; null: no bound.
    TPreLoginGate* PreLoginGate = nullptr;
    // The port of the read-only database-protocol front of the report templates; 0: switched off.
    quint16 ReadFrontPort = 0;
};

// The members a connection may call before its user has logged in. Provider calls are allowed only
// for the user-list provider.
bool IsPreLoginMember(const rpc::TRpcRequest& ARequest);
QString NotLoggedInText();

// True when the database of the server's settings is PostgreSQL: the process's one flag, set at start
// (TOrmhost::Start), shared with the code of both programs (shared::UsePostgreSQL).
bool IsPostgreSQL();

class TDM final : public rpc::IRpcEndpoint, public IQDMModule {
public:
    TDM(const TDMEnvironment& AEnv, rpc::TEndpointContext AContext);
    ~TDM() override;

    QByteArray Handle(const QByteArray& ARequest) override;
    // An HTTP module is kept after its connection only for a logged-in user.
    bool OutlivesConnection() const override { return IsLoggedIn(); }
    // The same without the encoding, for in-process callers and tests.
    rpc::TRpcAnswer Execute(const rpc::TRpcRequest& ARequest);
    // The call under way: its request and what its answer carries beside the result.
    rpc::TCallContext* CallContext() const { return FEndpoint.CurrentCall(); }

    // The log-in handler tells the module that the session's user has logged in; from then on every
    // member answers. Raises without a session.
    void SetLoggedIn(int32_t AUserID);
    bool IsLoggedIn() const;

    // IQDMModule
    TQDMItemPtr Session() const override;
    void HandOverComponents(TQDMItem& AItem) override;
    void AttachSession(const TQDMItemPtr& AItem) override;
    void ReleaseSession() override;
    QString ThreadText() const override { return FThreadText; }

    // Ends the module from any thread (its connection is closed on the module's own thread).
    void RequestEnd();

    // The settings as they stood when the module was created, and the server's main object (null
    // while the server starts or closes).
    const TServerSettings& Settings() const { return FSettings; }
    TServerMain* Main() const { return FEnv.Main; }
    TNotificationCenter* Notifications() const { return FEnv.Notifications; }
    TLoginThrottle* LoginThrottle() const { return FEnv.LoginThrottle; }
    IQDMStore* Store() const { return FEnv.Store; }
    quint16 ReadFrontPort() const { return FEnv.ReadFrontPort; }
    // The address the connection comes from, as the transport saw it.
    const QString& PeerAddress() const { return FContext.PeerAddress; }
    // Raises while the module has no session.
    TQDMItem& RequireSession() const;
    // Another connection's session, found by its id and the secret this call presents, not taken over
    // (the reads a client makes for its session on connections of their own); null when none fits.
    TQDMItemPtr SessionOfCaller(const QString& ASessionID) const;

    // The components the module works on: the session's, or its own before it has one.
    TDMComponents& Components();
    shared::TOrmelConnection& OrmelDB();
    shared::TOrmelConnection& FIASDB();
    void InternalInitConnection(bool AGetDBSettingsFromFile);
    void FinalPreparingConnection();
    // After every connect of OrmelDB: the isolation of the module's reads, the session's idle limit.
    void OrmelDBAfterConnect();

    // State, for the module's own thread (and tests on it).
    // Monotonic: a change of the wall clock neither ends a module nor keeps it; reading it takes no lock.
    std::chrono::steady_clock::time_point RDMLastActive = std::chrono::steady_clock::now();
    int32_t RDMShutdownTimeOut = 30;
    TRDMShutdownMode RDMShutdownMode = TRDMShutdownMode::smInStart;
    int32_t RDMShutdownWaitCount = 0;
    bool RDMInShutdown = false;

    // The module's life and its session (the members of server/methods call them).
    void SetSessionTimeOut();
    QString CreateSession();
    int32_t FindSession(const QString& AValue);
    void CloseSession();
    int32_t InitConnection(const QString& AHostName);
    // The line goes to the work log with the module thread's suffix.
    QString Log(const QString& AText) const;
    // The user a routine's parameter of the acting user takes: the session's, whatever the client
    // sent (a different value is logged with the member).
    Variant ActingUser(const QString& AMember, const Variant& ASent) const;

private:
    void StartWork(); // session attached: working mode, ticks every work interval
    void TimerShutdownTimer();

    TDMEnvironment FEnv;
    rpc::TEndpointContext FContext;
    QString FThreadText;
    TServerSettings FSettings;
    rpc::TDispatchEndpoint FEndpoint;
    std::unique_ptr<QTimer> FTimerShutdown;
    // The module's own components until a session takes them over.
    std::unique_ptr<TDMComponents> FOwnComponents;
    bool FOwnComponentsGone = false; // handed over to a session, or given way to one's
    TDMComponents* OwnComponents(); // built on first use
    mutable std::mutex FQDMLock; // FQDM is written by the store from other modules' threads
    TQDMItemPtr FQDM;
    std::atomic<bool> FEndRequested {false};
};

} // namespace ormel::server
