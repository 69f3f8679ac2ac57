/*
 * Runs a socket listener and an HTTP gateway in one thread's event loop, both making their
 * endpoints with the same factory over one shared dispatcher. Start hands the wanted ports to
 * run(), which listens, publishes the real ports and enters the loop; Stop ends the loop and waits
 * for the thread. Ports and session key survive a Stop, so a second Start brings the server back
 * where a client left it, with the same key.
 */
#include "RpcTestServer.h"
#include "core/OrmelError.h"
#include "rpc/DispatchEndpoint.h"
#include "rpc/HttpGateway.h"
#include "rpc/RpcListener.h"
#include "shared/interface/IDMInterface.h"

#include <QRandomGenerator>

namespace ormel::rpc::test {

namespace {

// Belongs to the process, not to a server: a role written in one test is still there in the next.
// Atomic because calls may come from several connections at once.
std::atomic<int32_t> gUserRole {0};

const TDispatcher& TestDispatcher()
{
    // Built once, on first use, and constant afterwards, so endpoints can share it without a lock.
    static const TDispatcher d = [] {
        TDispatcher r(IDMInterface());
        r.Bind(QStringLiteral("Login"),
            [](const QString& user, const QString& password, const QString&, const QString&, const QString&, const QString&,
                const QString&, const QString&, QString& errStr) -> int32_t {
                if (password == QLatin1String("secret")) {
                    errStr.clear();
                    return 0;
                }
                errStr = QStringLiteral("Неверный пароль пользователя %1").arg(user);
                return 1;
            });
        // Name and kind are changed from what came in, which shows that var arguments travel both
        // ways: kind 3 comes back as 4. The other three are simply overwritten.
        r.Bind(QStringLiteral("GetUrFizNames"),
            [](int32_t id, QString& fullName, QString& shortName, QString& inn, QString& sm, int32_t& kind) -> int32_t {
                fullName += QStringLiteral(" (ред.)");
                shortName = QStringLiteral("ООО «Дом»");
                inn = QString::number(id);
                sm = QStringLiteral("Y");
                kind += 1;
                return 1;
            });
        r.Bind(QStringLiteral("NC_TechWorkInfo"), [](bool& active, TDateTime& startedOn, int32_t& escape, int32_t& left) {
            active = true;
            startedOn = TDateTime::EncodeDateTime(2024, 1, 31, 10, 30);
            escape = 15;
            left = 5;
        });
        r.Bind(QStringLiteral("GetMaxID"), [](const QString& table) -> int32_t {
            if (table != QLatin1String("Objects"))
                throw EOrmelError(QStringLiteral("Таблица \"%1\" не найдена").arg(table));
            return 42;
        });
        // One name bound twice, told apart by member kind: reading and writing are separate
        // bindings.
        r.Bind(QStringLiteral("UserRole"), TMemberKind::PropertyRead, []() -> int32_t { return gUserRole; });
        r.Bind(QStringLiteral("UserRole"), TMemberKind::PropertyWrite, [](int32_t v) { gUserRole = v; });
        r.Bind(QStringLiteral("CreateSession"), []() -> QString { return QString::fromLatin1(kSessionId); });
        r.Bind(
            QStringLiteral("FindSession"), [](const QString& id) -> int32_t { return id == QLatin1String(kSessionId) ? 1 : 0; });
        // Forgets nothing: FindSession goes on answering 1 for the same id.
        r.Bind(QStringLiteral("CloseSession"), [] {});
        r.Bind(QStringLiteral("CancelSessionRun"),
            [](const QString& id) -> int32_t { return id == QLatin1String(kSessionId) ? 1 : 0; });
        r.Bind(QStringLiteral("AS_GetParams"), [](const QString&, Variant& ownerData) -> Variant { return ownerData; });
        r.Bind(QStringLiteral("IsServerConnected"), []() -> int32_t { return 1; });
        r.Bind(QStringLiteral("CheckConnect"), []() -> int32_t { Abort(); });
        return r;
    }();
    return d;
}

} // namespace

TTestServer::TTestServer(quint16 socketPort, quint16 httpPort)
    : FSocketPort(socketPort)
    , FHttpPort(httpPort)
{
    FKey.resize(16);
    // The count is in 32-bit words: 4 words of 4 bytes fill the 16 bytes above, so the two numbers
    // must change together.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(FKey.data()), 4);
}

TTestServer::~TTestServer()
{
    // The thread uses this object's fields and must have ended before they go; a QThread may not
    // be destroyed while running.
    Stop();
}

void TTestServer::Start()
{
    // Read before being zeroed: on a restart these are the ports of the last run, so the server
    // returns to the same ones. Zero then means "not listening yet" for the wait below.
    const quint16 s = FSocketPort, h = FHttpPort;
    FSocketPort = 0;
    FHttpPort = 0;
    FWantSocket = s;
    FWantHttp = h;
    {
        std::lock_guard<std::mutex> l(FLock);
        FPresented.clear();
    }
    start();
    // Also stops waiting if the thread ends without publishing its ports.
    while (isRunning() && (FSocketPort == 0 || FHttpPort == 0))
        QThread::msleep(2);
}

void TTestServer::Stop()
{
    if (isRunning()) {
        quit();
        wait();
    }
}

QStringList TTestServer::PresentedKeys() const
{
    std::lock_guard<std::mutex> l(FLock);
    return FPresented;
}

void TTestServer::run()
{
    auto factory = [this](const TEndpointContext&) {
        auto e = std::make_unique<TDispatchEndpoint>(TestDispatcher());
        // Runs after the member and may still change the answer, which is how the session key gets
        // in and out without the members knowing of it.
        e->SetAfterCall([this](const TRpcRequest& q, TRpcAnswer& a) {
            ++FRequests;
            if (!q.SessionKey.isEmpty()) {
                std::lock_guard<std::mutex> l(FLock);
                FPresented << q.Member + QLatin1Char(':') + QString::fromLatin1(q.SessionKey.toHex());
            }
            if (q.Member.compare(QLatin1String("CreateSession"), Qt::CaseInsensitive) == 0 && a.Ok)
                a.SessionKey = FKey;
            // The member compares only the id; the key is checked here. The right id without the
            // key gives 1 from the member and 0 to the client.
            if ((q.Member.compare(QLatin1String("FindSession"), Qt::CaseInsensitive) == 0
                    || q.Member.compare(QLatin1String("CancelSessionRun"), Qt::CaseInsensitive) == 0)
                && a.Ok && q.SessionKey != FKey)
                a.Result = int32_t(0); // the session cannot be taken over without its key
        });
        return e;
    };
    TRpcListener listener(factory);
    THttpGateway gateway(factory);
    if (!listener.Listen(QHostAddress::LocalHost, FWantSocket) || !gateway.Listen(QHostAddress::LocalHost, FWantHttp))
        qFatal("test server cannot listen: %s %s", qPrintable(listener.ErrorString()), qPrintable(gateway.ErrorString()));
    // Published only once both listen. If port 0 was asked for, this is the one the system chose.
    FSocketPort = listener.Port();
    FHttpPort = gateway.Port();
    exec();
    listener.Close();
    gateway.Close();
}

} // namespace ormel::rpc::test
