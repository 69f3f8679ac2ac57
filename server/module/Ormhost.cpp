/*
 * Brings the server up and down: settings read from the ini file go to Start, which builds the
 * dispatcher, then opens the socket listener and, unless switched off, the HTTP gateway. Both
 * listeners share one factory that makes a TDM from a copy of FEnv, whose pointers lead back to
 * the host's store, manager and dispatcher. Stop undoes this and also runs from the destructor.
 */
#include "server/module/Ormhost.h"

#include "rpc/HttpGateway.h"
#include "rpc/RpcListener.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/ShareKlientServerFunc.h"

#include <QHostAddress>
#include <QSettings>

namespace ormel::server {

TTransportSettings ReadTransportSettings(const QString& AIniFileName)
{
    TTransportSettings t;
    QSettings ini(AIniFileName, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Transport"));
    // A missing key, text that is no number and a value out of range all give the default:
    // SocketPort=70000 yields 8211, not a cut-off port number.
    auto readInt = [&](const char* key, int64_t def, int64_t min, int64_t max) {
        bool ok = false;
        const int64_t v = ini.value(QLatin1String(key)).toString().trimmed().toLongLong(&ok);
        return ok && v >= min && v <= max ? v : def;
    };
    t.ListenAddress = ini.value(QStringLiteral("ListenAddress")).toString().trimmed();
    t.SocketPort = static_cast<int32_t>(readInt("SocketPort", t.SocketPort, 0, 65535));
    t.HttpPort = static_cast<int32_t>(readInt("HttpPort", t.HttpPort, -1, 65535));
    // The default 0 lies outside the accepted range on purpose: a missing value, or one such as
    // 500, becomes 0, and Start then leaves the transports' limit alone.
    t.MaxFrameSize = static_cast<uint32_t>(readInt("MaxFrameSize", 0, 1024, 0xFFFFFFFFLL));
    ini.endGroup();
    return t;
}

TOrmhost::TOrmhost(TServerMain* AMain, TDMTimings ATimings, TQDMSettings ASessions, std::span<const TMemberBinder> ABinders)
    : FStore(std::make_unique<TQDMManager>(std::move(ASessions)))
    , FBinders(ABinders)
{
    FEnv.Store = FStore.get();
    FEnv.Manager = &FManager;
    FEnv.Main = AMain;
    FEnv.Timings = ATimings;
}

TOrmhost::~TOrmhost()
{
    Stop();
}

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
    // Copied only after Dispatcher is set: the factory hands out this copy, so a later change to
    // FEnv would not reach the modules.
    const TDMEnvironment env = FEnv;
    auto factory = [env](const rpc::TEndpointContext& ctx) -> std::unique_ptr<rpc::IRpcEndpoint> {
        return std::make_unique<TDM>(env, ctx);
    };
    auto log = [](const QString& s) { WriteWorkLog(s); };

    FSocket = std::make_unique<rpc::TRpcListener>(factory, rpc::TTransportKind::Socket);
    FSocket->SetLog(log);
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
        if (ASettings.MaxFrameSize)
            FHttp->SetMaxFrameSize(ASettings.MaxFrameSize);
        if (!FHttp->Listen(address, static_cast<quint16>(ASettings.HttpPort))) {
            // The error text is taken before Stop, which destroys FHttp and also closes the socket
            // listener already open.
            AError = QStringLiteral("Не удалось открыть порт HTTP %1: %2").arg(ASettings.HttpPort).arg(FHttp->ErrorString());
            Stop();
            return false;
        }
    }
    return true;
}

void TOrmhost::Stop()
{
    // Both listeners close before the modules are ended, so that no new module is made meanwhile;
    // the objects go last. The null checks allow a repeated call or one after a failed Start.
    if (FSocket)
        FSocket->Close();
    if (FHttp)
        FHttp->Close();
    FManager.EndAll(10000);
    FSocket.reset();
    FHttp.reset();
}

quint16 TOrmhost::SocketPort() const
{
    // With SocketPort set to 0 this is how the port picked is learnt; 0 here means no listener.
    return FSocket ? FSocket->Port() : 0;
}

quint16 TOrmhost::HttpPort() const
{
    return FHttp ? FHttp->Port() : 0;
}

int TOrmhost::LiveConnections() const
{
    return (FSocket ? FSocket->LiveConnections() : 0) + (FHttp ? FHttp->LiveModules() : 0);
}

} // namespace ormel::server
