#pragma once
// The application server as a whole, without any window: the module manager, the session store and
// the listeners of the socket (and DCOM) and HTTP transports, each connection with its own module.
#include "rpc/ConnectionBudget.h"
#include "server/methods/ServerMembers.h"
#include "server/module/NotificationCenter.h"
#include "server/module/RDM.h"
#include "server/module/RDMManager.h"
#include "server/utils/DBBackendBudget.h"

#include <QString>
#include <memory>

namespace ormel::rpc {
class TRpcListener;
class THttpGateway;
} // namespace ormel::rpc

namespace ormel::server {

class TReadFront;

// Sections [Transport] and [Database] of the server's ini file.
struct TTransportSettings {
    QString ListenAddress; // empty: every address of the machine
    int32_t SocketPort = 8211; // socket and DCOM transports; 0 picks a free port
    int32_t HttpPort = 8280; // HTTP transport; 0 picks a free port, -1 switches it off
    uint32_t MaxFrameSize = 0; // bytes; 0 keeps the transports' own limit
    // Connections and HTTP modules: in all (lowered to what the open-files limit allows), per peer;
    // read and idle time-outs; the seconds a refused HTTP client is told to wait.
    rpc::TConnectionLimits Limits;
    int32_t DBMaxBackends = 0; // the modules' database backends; 0: as the database allows
    int32_t DBAdminReserve = 5; // backends left free for administrators below the database's limit
    int32_t DBLoginReserve = 5; // and below that, for log-ins: logged-in sessions leave them free
    // Sessions without a connection: how long they wait (minutes), how many one user may keep; when
    // not set, the store's own (30 minutes, 3).
    int32_t OrphanLifeMinutes = 0;
    int32_t MaxOrphansPerUser = -1;
    // The delay of a failed log-in from an address: the first, and the longest (doubling between).
    int32_t LoginFailureDelayMs = 250;
    int32_t LoginMaxFailureDelayMs = 8000;
    // Calls of connections before log-in that use the database, at once in the whole process (0: no
    // bound), and how long one waits for its place before it is refused.
    int32_t PreLoginDatabaseCalls = 2;
    int32_t PreLoginDatabaseWaitMs = 1000;
    // The notification centre's first port (the next ten are tried when taken); 0 picks a free port,
    // -1 switches the centre off.
    int32_t NotificationPort = 11020;
    // The read port of the report templates' macros (the database's own protocol, read-only); 0
    // switches it off, -1 picks a free port.
    int32_t ReadPort = 0;
};

TTransportSettings ReadTransportSettings(const QString& AIniFileName);

// Raises the open-files soft limit to the hard one; answers the soft limit then in force.
int RaiseOpenFilesLimit();
// The connections a process with that many descriptors can hold, keeping those it needs itself
// (listeners, the work log, the database, timers) free. An upper bound only: every new connection is
// also checked against the descriptors the process holds at that moment.
int ConnectionCapForOpenFiles(int AOpenFiles);

class TOrmhost {
public:
    // AMain: the server's main object the modules reach (it outlives the server). ABinders: the
    // members to bind (the server's own unless a test adds its own).
    explicit TOrmhost(TServerMain* AMain, TDMTimings ATimings = {}, TQDMSettings ASessions = {},
        std::span<const TMemberBinder> ABinders = ServerMemberBinders());
    ~TOrmhost();

    // Binds the members once for the process, sets the process's database kind from the main object's
    // settings, sets the budgets (the connections' from the open-files limit, the database backends'
    // from the database's limits) and opens the ports. False with the reason when a member's handler
    // does not match it (the message names the member) or a port cannot be bound.
    bool Start(const TTransportSettings& ASettings, QString& AError);
    // Ends every connection and module.
    void Stop();

    quint16 SocketPort() const;
    quint16 HttpPort() const;
    quint16 ReadPort() const; // 0 when switched off
    TDMManager& Manager() { return FManager; }
    TQDMManager& Store() { return *FStore; }
    int LiveConnections() const;
    rpc::TConnectionBudget* Budget() { return FBudget.get(); }
    TDBBackendBudget& DBBudget() { return FDBBudget; }
    TNotificationCenter* Notifications() { return FNotifications.get(); }

private:
    // Asks the database for its connection limits; a cautious cap holds when it cannot be reached,
    // until the first module connects.
    void ReadDatabaseLimits();

    TDMManager FManager;
    TDBBackendBudget FDBBudget;
    std::unique_ptr<rpc::TConnectionBudget> FBudget;
    std::unique_ptr<TQDMManager> FStore;
    std::span<const TMemberBinder> FBinders;
    std::unique_ptr<rpc::TDispatcher> FDispatcher;
    TDMEnvironment FEnv;
    std::unique_ptr<rpc::TRpcListener> FSocket;
    std::unique_ptr<rpc::THttpGateway> FHttp;
    std::unique_ptr<TReadFront> FReadFront;
    std::unique_ptr<TNotificationCenter> FNotifications;
    std::unique_ptr<TLoginThrottle> FLoginThrottle;
    std::unique_ptr<TPreLoginGate> FPreLoginGate;
};

} // namespace ormel::server
