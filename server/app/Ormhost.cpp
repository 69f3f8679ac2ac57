/*
 * Brings the server's network side up and takes it down again, from the settings file to the open
 * ports. Start fills one shared environment step by step (dispatcher, limits, login throttle,
 * notifications, read port) and then copies it into the factory that builds a module for each
 * endpoint, so whatever is set later does not reach those modules. The socket listener, the HTTP
 * gateway and the read front all draw on one connection budget. Stop closes these entrances first,
 * then ends the modules, and only then destroys the listeners.
 */
#include "server/app/Ormhost.h"

#include "rpc/HttpGateway.h"
#include "rpc/RpcListener.h"
#include "server/components/DMComponents.h"
#include "server/module/ReadFront.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerDBUtils.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/ShareKlientServerFunc.h"

#include <QHostAddress>
#include <QSettings>
#include <algorithm>

#include <sys/resource.h>

namespace ormel::server {

TTransportSettings ReadTransportSettings(const QString& AIniFileName)
{
    TTransportSettings t;
    QSettings ini(AIniFileName, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Transport"));
    // A value that is missing, not a number or out of range falls back to the default and is not
    // pulled to the nearest bound: a SocketPort of 70000 gives the default port, not 65535.
    auto readInt = [&](const char* key, int64_t def, int64_t min, int64_t max) {
        bool ok = false;
        const int64_t v = ini.value(QLatin1String(key)).toString().trimmed().toLongLong(&ok);
        return ok && v >= min && v <= max ? v : def;
    };
    t.ListenAddress = ini.value(QStringLiteral("ListenAddress")).toString().trimmed();
    t.SocketPort = static_cast<int32_t>(readInt("SocketPort", t.SocketPort, 0, 65535));
    t.HttpPort = static_cast<int32_t>(readInt("HttpPort", t.HttpPort, -1, 65535));
    // Unlike HttpPort, where -1 switches the port off, here 0 does that; -1 makes Start pass 0 to
    // the read front's Listen.
    t.ReadPort = static_cast<int32_t>(readInt("ReadPort", t.ReadPort, -1, 65535));
    // The default 0 lies outside the allowed range, so it can only mean "not set"; Start then
    // leaves the listeners their own frame size.
    t.MaxFrameSize = static_cast<uint32_t>(readInt("MaxFrameSize", 0, 1024, 0xFFFFFFFFLL));
    rpc::TConnectionLimits& l = t.Limits;
    l.MaxConnections = static_cast<int>(readInt("MaxConnections", l.MaxConnections, 0, 1000000));
    l.MaxPerPeer = static_cast<int>(readInt("MaxConnectionsPerPeer", l.MaxPerPeer, 0, 1000000));
    // The file holds seconds and the field milliseconds, so the default is divided before and the
    // result multiplied after: 30 becomes 30000. The largest value, 86400 seconds, gives 86400000
    // and still fits an int.
    l.ReadTimeoutMs = static_cast<int>(readInt("ReadTimeout", l.ReadTimeoutMs / 1000, 0, 86400) * 1000);
    l.IdleTimeoutMs = static_cast<int>(readInt("IdleTimeout", l.IdleTimeoutMs / 1000, 0, 86400) * 1000);
    l.RetryAfterSec = static_cast<int>(readInt("RetryAfter", l.RetryAfterSec, 1, 3600));
    l.MaxPreLogin = static_cast<int>(readInt("MaxPreLoginConnections", l.MaxPreLogin, 0, 1000000));
    l.MaxPreLoginPerPeer = static_cast<int>(readInt("MaxPreLoginConnectionsPerPeer", l.MaxPreLoginPerPeer, 0, 1000000));
    l.PreLoginIdleTimeoutMs = static_cast<int>(readInt("PreLoginIdleTimeout", l.PreLoginIdleTimeoutMs / 1000, 0, 86400) * 1000);
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Sessions"));
    // Defaults outside the range mark "not set" again. For the orphan count this has to be -1,
    // because 0 is a value an administrator may choose.
    t.OrphanLifeMinutes = static_cast<int32_t>(readInt("OrphanLife", 0, 1, 100000));
    t.MaxOrphansPerUser = static_cast<int32_t>(readInt("MaxOrphansPerUser", -1, 0, 100000));
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Login"));
    t.LoginFailureDelayMs = static_cast<int32_t>(readInt("FailureDelay", t.LoginFailureDelayMs, 0, 60000));
    t.LoginMaxFailureDelayMs = static_cast<int32_t>(readInt("MaxFailureDelay", t.LoginMaxFailureDelayMs, 0, 600000));
    t.PreLoginDatabaseCalls = static_cast<int32_t>(readInt("PreLoginDatabaseCalls", t.PreLoginDatabaseCalls, 0, 100000));
    t.PreLoginDatabaseWaitMs = static_cast<int32_t>(readInt("PreLoginDatabaseWait", t.PreLoginDatabaseWaitMs, 0, 60000));
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Database"));
    t.DBMaxBackends = static_cast<int32_t>(readInt("MaxBackends", 0, 0, 100000));
    t.DBAdminReserve = static_cast<int32_t>(readInt("AdminReserve", t.DBAdminReserve, 0, 1000));
    t.DBLoginReserve = static_cast<int32_t>(readInt("LoginReserve", t.DBLoginReserve, 0, 1000));
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Notifications"));
    t.NotificationPort = static_cast<int32_t>(readInt("Port", t.NotificationPort, -1, 65535));
    ini.endGroup();
    return t;
}

// Lifts the soft limit to the hard one, which a process may do without special rights, and returns
// the limit in force afterwards. If raising fails the old soft limit is returned; if the limit
// can't even be read, 1024 is assumed.
int RaiseOpenFilesLimit()
{
    rlimit rl {};
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0)
        return 1024;
    if (rl.rlim_cur < rl.rlim_max) {
        rlimit raised = rl;
        raised.rlim_cur = rl.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            rl = raised;
    }
    // An unlimited or very large value is cut to 2^30 so that it fits an int.
    return rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur > 1 << 30 ? 1 << 30 : static_cast<int>(rl.rlim_cur);
}

int ConnectionCapForOpenFiles(int AOpenFiles)
{
    // A connection costs its socket, the event loop of its thread and a database backend; the rest
    // of the process (listeners, log, database, timers, libraries) stays within the reserve.
    constexpr int kPerConnection = 4;
    constexpr int kReserve = 64;
    // With 1024 open files this gives (1024 - 64) / 4 = 240 connections. With 64 or fewer the
    // quotient is zero or below, and the lower bound still lets one connection in.
    return std::max((AOpenFiles - kReserve) / kPerConnection, 1);
}

TOrmhost::TOrmhost(TServerMain* AMain, TDMTimings ATimings, TQDMSettings ASessions, std::span<const TMemberBinder> ABinders)
    : FStore(std::make_unique<TQDMManager>(std::move(ASessions)))
    , FBinders(ABinders)
{
    // The environment holds plain pointers to this object's own members, and each module gets a
    // copy of them. The host must therefore outlive its modules, which Stop sees to by ending them
    // first.
    FEnv.Store = FStore.get();
    FEnv.Manager = &FManager;
    FEnv.Main = AMain;
    FEnv.Timings = ATimings;
    FEnv.DBBudget = &FDBBudget;
}

TOrmhost::~TOrmhost()
{
    // Stop may already have run, by a call or after a failed HTTP start; the listeners are null
    // then and are skipped.
    Stop();
}

// Returns false with a text in AError when the address, the dispatcher or a requested port fails.
// A notification centre without a port and unreadable database limits are only logged, and the
// start goes on.
bool TOrmhost::Start(const TTransportSettings& ASettings, QString& AError)
{
    QHostAddress address(QHostAddress::Any);
    if (!ASettings.ListenAddress.isEmpty() && !address.setAddress(ASettings.ListenAddress)) {
        AError = QStringLiteral("Неверный адрес прослушивания \"%1\"").arg(ASettings.ListenAddress);
        return false;
    }
    try {
        FDispatcher = BuildServerDispatcher(FBinders);
    } catch (const EOrmelError& e) {
        AError = e.Message();
        return false;
    }
    FEnv.Dispatcher = FDispatcher.get();
    // The one process-wide fact the dialect-dependent code reads, set once.
    if (FEnv.Main)
        shared::SetUsePostgreSQL(FEnv.Main->Settings().DBType == 1);
    auto log = [](const QString& s) { WriteWorkLog(s); };
    rpc::TConnectionLimits limits = ASettings.Limits;
    const int openFiles = RaiseOpenFilesLimit();
    const int cap = ConnectionCapForOpenFiles(openFiles);
    // Zero or less means "as many as the open files allow", and a larger setting is cut to the
    // same cap: with 240 possible, both 0 and 5000 become 240.
    if (limits.MaxConnections <= 0 || limits.MaxConnections > cap)
        limits.MaxConnections = cap;
    limits.OpenFilesLimit = openFiles;
    FBudget = std::make_unique<rpc::TConnectionBudget>(limits, log);
    WriteWorkLog(QStringLiteral("Подключений не более %1 (с одного адреса %2; до входа %3, с одного адреса %4; открытых "
                                "файлов %5)")
                     .arg(limits.MaxConnections)
                     .arg(limits.MaxPerPeer)
                     .arg(FBudget->MaxPreLogin())
                     .arg(limits.MaxPreLoginPerPeer)
                     .arg(openFiles));
    FEnv.DBAdminReserve = ASettings.DBAdminReserve;
    FEnv.DBMaxBackends = ASettings.DBMaxBackends;
    FDBBudget.SetReserves(ASettings.DBAdminReserve, ASettings.DBLoginReserve);
    // Either setting may be given alone; the other one keeps the value the store already has.
    if (ASettings.OrphanLifeMinutes > 0 || ASettings.MaxOrphansPerUser >= 0)
        FStore->SetOrphanLimits(
            ASettings.OrphanLifeMinutes > 0 ? std::chrono::minutes(ASettings.OrphanLifeMinutes) : FStore->OrphanLife(),
            ASettings.MaxOrphansPerUser >= 0 ? ASettings.MaxOrphansPerUser : FStore->MaxOrphansPerUser());
    TLoginThrottleSettings throttle;
    throttle.Step = std::chrono::milliseconds(ASettings.LoginFailureDelayMs);
    // The maximum is never below a single step: a step of 2000 ms with a maximum of 500 ms gives a
    // maximum of 2000.
    throttle.Max = std::chrono::milliseconds(std::max(ASettings.LoginMaxFailureDelayMs, ASettings.LoginFailureDelayMs));
    FLoginThrottle = std::make_unique<TLoginThrottle>(throttle);
    FEnv.LoginThrottle = FLoginThrottle.get();
    FPreLoginGate = std::make_unique<TPreLoginGate>(
        ASettings.PreLoginDatabaseCalls, std::chrono::milliseconds(ASettings.PreLoginDatabaseWaitMs));
    FEnv.PreLoginGate = FPreLoginGate.get();
    ReadDatabaseLimits();

    // The clients' notification libraries reach the centre on the address the calls come in on.
    if (ASettings.NotificationPort >= 0 && !(FNotifications && FNotifications->Active())) {
        // A centre left from an earlier start is used again instead of being replaced.
        if (!FNotifications)
            FNotifications = std::make_unique<TNotificationCenter>(FEnv.Main ? FEnv.Main->IniFileName() : QString());
        if (FNotifications->Listen(address, static_cast<quint16>(ASettings.NotificationPort)))
            WriteWorkLog(QStringLiteral("Центр уведомлений: порт %1").arg(FNotifications->ServerPort()));
        else
            WriteWorkLog(
                QStringLiteral("Центр уведомлений отключен: нет свободного порта от %1").arg(ASettings.NotificationPort));
    }
    FEnv.Notifications = FNotifications.get();

    // The read port before the modules' environment is fixed: the members tell clients where it is.
    // Its connections come in on this thread's loop, after the environment is given.
    FEnv.ReadFrontPort = 0;
    if (ASettings.ReadPort != 0) {
        FReadFront = std::make_unique<TReadFront>();
        FReadFront->SetBudget(FBudget.get());
        if (!FReadFront->Listen(address, static_cast<quint16>(std::max(ASettings.ReadPort, 0)))) {
            AError
                = QStringLiteral("Не удалось открыть порт чтения %1: %2").arg(ASettings.ReadPort).arg(FReadFront->ErrorString());
            FReadFront.reset();
            return false;
        }
        FEnv.ReadFrontPort = FReadFront->Port();
        // Given after the port number is in the environment, so that the read front's own copy
        // names it too.
        FReadFront->SetEnvironment(FEnv);
    }

    // From here on the environment is fixed: the factory keeps its own copy, and both transports
    // build their modules from it.
    const TDMEnvironment env = FEnv;
    auto factory = [env](const rpc::TEndpointContext& ctx) -> std::unique_ptr<rpc::IRpcEndpoint> {
        return std::make_unique<TDM>(env, ctx);
    };

    FSocket = std::make_unique<rpc::TRpcListener>(factory, rpc::TTransportKind::Socket);
    FSocket->SetLog(log);
    FSocket->SetBudget(FBudget.get());
    if (ASettings.MaxFrameSize)
        FSocket->SetMaxFrameSize(ASettings.MaxFrameSize);
    if (!FSocket->Listen(address, static_cast<quint16>(ASettings.SocketPort))) {
        AError = QStringLiteral("Не удалось открыть порт %1: %2").arg(ASettings.SocketPort).arg(FSocket->ErrorString());
        FSocket.reset();
        return false;
    }
    if (ASettings.HttpPort >= 0) {
        FHttp = std::make_unique<rpc::THttpGateway>(factory);
        FHttp->SetLog(log);
        FHttp->SetBudget(FBudget.get());
        if (ASettings.MaxFrameSize)
            FHttp->SetMaxFrameSize(ASettings.MaxFrameSize);
        if (!FHttp->Listen(address, static_cast<quint16>(ASettings.HttpPort))) {
            AError = QStringLiteral("Не удалось открыть порт HTTP %1: %2").arg(ASettings.HttpPort).arg(FHttp->ErrorString());
            // The socket port is already open at this point, so a failed HTTP port has to take the
            // whole host down again and not just the gateway.
            Stop();
            return false;
        }
    }
    return true;
}

void TOrmhost::ReadDatabaseLimits()
{
    // Until the database tells, a cautious cap.
    FDBBudget.SetLimit(FEnv.DBMaxBackends > 0 ? FEnv.DBMaxBackends : 50, false);
    if (!FEnv.Main)
        return;
    const TServerSettings settings = FEnv.Main->Settings();
    QString line;
    // A database that can't be reached must not keep the server from starting, so a failure is
    // swallowed here and the provisional limit stays.
    try {
        shared::TOrmelConnection db;
        db.SetDBType(DBTypeOfSettings(settings.DBType));
        SetConnectionParamsText(db, GetDBConnectionParamsText(settings, QString(), true, false));
        if (!ConnectionParamsText(db).isEmpty()) {
            db.Open();
            FDBBudget.ReadLimits(db, FEnv.DBAdminReserve, FEnv.DBMaxBackends, &line);
        }
    } catch (const std::exception&) {
    }
    // An empty line means that nothing was read, be it for lack of connection parameters or after
    // an error. The log then names the limit in use, 50 unless MaxBackends is set.
    if (line.isEmpty())
        line = QStringLiteral("Пределы подключений базы данных не прочитаны; подключений модулей пока не более %1")
                   .arg(FDBBudget.Limit());
    WriteWorkLog(line);
}

// The order matters: with the entrances closed no new module can appear while EndAll ends the
// present ones, and the listeners are destroyed only after that. The notification centre comes
// last because modules hold a pointer to it; it is closed but kept, so a later Start can open it
// again.
void TOrmhost::Stop()
{
    if (FSocket)
        FSocket->Close();
    if (FHttp)
        FHttp->Close();
    if (FReadFront)
        FReadFront->Close();
    FManager.EndAll(10000);
    FSocket.reset();
    FHttp.reset();
    FReadFront.reset();
    FlushWorkLogRepeats();
    if (FNotifications)
        FNotifications->Close();
}

quint16 TOrmhost::SocketPort() const
{
    // Reports the port of the listener itself, not the configured one, and 0 when there is no
    // listener, as before Start or after Stop. The two getters below follow the same rule.
    return FSocket ? FSocket->Port() : 0;
}

quint16 TOrmhost::HttpPort() const
{
    return FHttp ? FHttp->Port() : 0;
}

quint16 TOrmhost::ReadPort() const
{
    return FReadFront ? FReadFront->Port() : 0;
}

int TOrmhost::LiveConnections() const
{
    // The gateway is counted by its live modules, the other two by their connections; an entrance
    // that is not open adds nothing.
    return (FSocket ? FSocket->LiveConnections() : 0) + (FHttp ? FHttp->LiveModules() : 0)
        + (FReadFront ? FReadFront->LiveConnections() : 0);
}

} // namespace ormel::server
