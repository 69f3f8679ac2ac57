#pragma once
// The server data module: one per client connection, created and used on that connection's own
// thread. It answers the remote interface IDM by member name, attaches to the client's session and
// ends itself when the client stays silent too long.
#include "core/DateTime.h"
#include "rpc/DispatchEndpoint.h"
#include "server/module/QDM.h"
#include "server/utils/ServerSettings.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>

namespace ormel::server {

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
struct TDMEnvironment {
    IQDMStore* Store = nullptr;
    TDMManager* Manager = nullptr;
    TDMTimings Timings;
};

// The members a connection may call before its user has logged in. Provider calls are allowed only
// for the user-list provider.
bool IsPreLoginMember(const rpc::TRpcRequest& ARequest);
QString NotLoggedInText();

// True when the database of the settings is PostgreSQL; set whenever a module is created.
bool IsPostgreSQL();

class TDM final : public rpc::IRpcEndpoint, public IQDMModule {
public:
    TDM(const TDMEnvironment& AEnv, rpc::TEndpointContext AContext);
    ~TDM() override;

    QByteArray Handle(const QByteArray& ARequest) override;
    rpc::TRpcAnswer Execute(const rpc::TRpcRequest& ARequest);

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

    // The database connection the module works on: the session's, or its own before it has one.
    TServerDBConnection& OrmelDB();
    TServerDBConnection& FIASDB();
    void InternalInitConnection(bool AGetDBSettingsFromFile);
    void FinalPreparingConnection();

    // State, for the module's own thread (and tests on it).
    TDateTime RDMLastActive;
    int32_t RDMShutdownTimeOut = 30;
    TRDMShutdownMode RDMShutdownMode = TRDMShutdownMode::smInStart;
    int32_t RDMShutdownWaitCount = 0;
    bool RDMInShutdown = false;

    // IDM members of the module.
    uint8_t Connect();
    int32_t IsServerConnected();
    int32_t CheckConnect();
    QString getServerName();
    TDateTime GetServerDate();
    QString GetConnectionString(bool AForODBC);
    void SetSessionTimeOut();
    QString CreateSession();
    int32_t FindSession(const QString& AValue);
    void CloseSession();
    int32_t InitConnection(const QString& AHostName);
    uint8_t CheckFIASConnection();
    void CloseFIASConnection();

private:
    void BindMembers();
    QString Log(const QString& AText) const; // with the thread suffix
    TQDMItem& RequireSession() const;
    void StartWork(); // session attached: working mode, ticks every work interval
    void TimerShutdownTimer();
    void OrmelDBAfterConnect();

    TDMEnvironment FEnv;
    rpc::TEndpointContext FContext;
    QString FThreadText;
    TServerSettings FSettings;
    rpc::TDispatcher FDispatcher;
    rpc::TDispatchEndpoint FEndpoint;
    std::unique_ptr<QTimer> FTimerShutdown;
    // The module's own components until a session takes them over.
    TServerDBConnection FOwnDB;
    TServerDBConnection FOwnFIASDB;
    mutable std::mutex FQDMLock; // FQDM is written by the store from other modules' threads
    TQDMItemPtr FQDM;
    std::atomic<bool> FEndRequested {false};
};

} // namespace ormel::server
