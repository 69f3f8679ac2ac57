// A small remote call over loopback, from N client threads at once, against a bare TCP echo of a
// frame of the same size on the same machine: calls per second and the p50 / p99 latency of each.
// The server is the real listener on a thread with its own event loop, one endpoint per connection
// dispatching to a bound member of the interface.
#include "rpc/DispatchConnection.h"
#include "rpc/DispatchEndpoint.h"
#include "rpc/RpcListener.h"
#include "shared/interface/IDMInterface.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace ormel;
using namespace ormel::rpc;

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

bool ReadAll(int fd, char* p, size_t n)
{
    while (n > 0) {
        const ssize_t r = ::recv(fd, p, n, 0);
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

// The baseline: a blocking thread per connection that sends every frame straight back.
quint16 StartEchoServer()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 256) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        std::abort();
    std::thread([fd] {
        for (;;) {
            const int c = ::accept(fd, nullptr, nullptr);
            if (c < 0)
                continue;
            std::thread([c] {
                const int one = 1;
                ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                std::vector<char> buf(4);
                while (ReadAll(c, buf.data(), 4)) {
                    const uint32_t n = ntohl(*reinterpret_cast<uint32_t*>(buf.data()));
                    buf.resize(4 + n);
                    if (!ReadAll(c, buf.data() + 4, n)
                        || ::send(c, buf.data(), buf.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(buf.size()))
                        break;
                }
                ::close(c);
            }).detach();
        }
    }).detach();
    return ntohs(a.sin_port);
}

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

constexpr int kMaxThreads = 256;
std::vector<double> gSamples[kMaxThreads]; // each client thread writes only its own

// Every thread measures its calls; the first one reports for all once the timed loop is over.
template <typename F> void Measure(benchmark::State& state, F&& call)
{
    std::vector<double>& mine = gSamples[state.thread_index()];
    mine.clear();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        call();
        mine.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["calls_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (state.thread_index() == 0) {
        std::vector<double> all;
        for (int t = 0; t < state.threads(); ++t)
            all.insert(all.end(), gSamples[t].begin(), gSamples[t].end());
        std::sort(all.begin(), all.end());
        auto pct
            = [&](double p) { return all.empty() ? 0.0 : all[static_cast<size_t>(p * static_cast<double>(all.size() - 1))]; };
        state.counters["p50_us"] = pct(0.50);
        state.counters["p99_us"] = pct(0.99);
    }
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
