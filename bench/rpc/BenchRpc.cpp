// A small remote call over loopback, from N client threads at once, against a bare TCP echo of a
// frame of the same size on the same machine: calls per second and the p50 / p99 latency of each.
// The server is the real listener on a thread with its own event loop, one endpoint per connection
// dispatching to a bound member of the interface.
#include "BenchRpcSupport.h"
#include "rpc/DispatchConnection.h"
#include "rpc/DispatchEndpoint.h"
#include "rpc/RpcListener.h"
#include "shared/interface/IDMInterface.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

using namespace ormel;
using namespace ormel::rpc;
using namespace ormel::bench;

namespace {

class TServerThread : public QThread {
public:
    std::atomic<quint16> Port {0};

protected:
    void run() override
    {
        static const TDispatcher dispatcher = [] {
            TDispatcher d(IDMInterface());
            d.Bind(QStringLiteral("IsServerConnected"), []() -> int32_t { return 1; });
            return d;
        }();
        TRpcListener listener([](const TEndpointContext&) { return std::make_unique<TDispatchEndpoint>(dispatcher); });
        listener.Listen(QHostAddress::LocalHost, 0);
        Port = listener.Port();
        exec();
        listener.Close();
    }
};

quint16 RpcPort()
{
    static TServerThread* server = [] {
        auto* s = new TServerThread; // lives as long as the program
        s->start();
        while (s->Port == 0)
            QThread::msleep(1);
        return s;
    }();
    return server->Port;
}

quint16 EchoPort()
{
    static const quint16 port = StartEchoServer();
    return port;
}

void BM_RpcCall(benchmark::State& state)
{
    TSocketConnection c(IDMInterface());
    c.SetAddress(QStringLiteral("127.0.0.1"));
    c.SetPort(RpcPort());
    c.Open();
    Measure(state, [&] { benchmark::DoNotOptimize(c.AppServer().Call(QStringLiteral("IsServerConnected"))); });
}

void BM_TcpEcho(benchmark::State& state)
{
    TRpcSocketClient c(QStringLiteral("127.0.0.1"), EchoPort());
    c.Open();
    TRpcRequest q;
    q.Member = QStringLiteral("IsServerConnected");
    const QByteArray payload = EncodeRequest(q); // the frame the call sends
    Measure(state, [&] { benchmark::DoNotOptimize(c.Call(payload)); });
}

BENCHMARK(BM_RpcCall)->ThreadRange(1, 64)->UseRealTime();
BENCHMARK(BM_TcpEcho)->ThreadRange(1, 64)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the server's event loops and sockets want one
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
