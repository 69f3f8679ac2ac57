// The real ormhost under load, side by side in one run: 50 well-behaved clients calling, once alone
// and once while hostile clients of every kind run at once (cookieless HTTP floods, idle sockets,
// slow senders, stalled and oversized frames, garbage, sessions left behind). Reports the good
// clients' errors and p50 / p99 latency with the server's CPU time, the cost of a connection's set-up
// (connect, one call, close) against the same cycle on a bare echo, and the server's memory, threads
// and descriptors per idle connection and per session. Hostile clients come from 127.0.0.2 and up.
// Bounded: about a minute in all. The server needs no database for these members.
#include "BenchOrmhost.h"
#include "LoopbackPeers.h"
#include "rpc/RpcClientTransport.h"
#include "rpc/RpcFrame.h"
#include "rpc/RpcMessage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <poll.h>

using namespace ormel;
using namespace ormel::rpc;
using namespace ormel::bench;
using ormel::test::ConnectFrom;

namespace {

TServer& Server()
{
    static TServer* server = new TServer; // ends with the program
    return *server;
}

quint16 EchoPort()
{
    static const quint16 port = StartEchoServer();
    return port;
}

void Send(int AFd, const QByteArray& ABytes)
{
    [[maybe_unused]] auto n = ::send(AFd, ABytes.constData(), static_cast<size_t>(ABytes.size()), MSG_NOSIGNAL);
}

void Drain(int AFd, int AMs)
{
    char buf[65536];
    pollfd p {AFd, POLLIN, 0};
    while (::poll(&p, 1, AMs) > 0 && ::recv(AFd, buf, sizeof buf, MSG_DONTWAIT) > 0) { }
}

bool Closed(int AFd)
{
    pollfd p {AFd, POLLIN, 0};
    char c;
    return ::poll(&p, 1, 0) > 0 && ::recv(AFd, &c, 1, MSG_DONTWAIT | MSG_PEEK) <= 0;
}

QByteArray Frame(const QString& AMember)
{
    TRpcRequest r;
    r.Member = AMember;
    return EncodeFrame(EncodeRequest(r));
}

// Every kind of hostile client at once, each on a thread of its own, until stopped.
class THostile : TLoopingThreads {
public:
    THostile()
    {
        const quint16 sock = Server().SocketPort, http = Server().HttpPort;
        const QByteArray post = "POST /httpSrvr.dll HTTP/1.1\r\nHost: x\r\nContent-Length: "
            + QByteArray::number(Frame("Hi").size()) + "\r\n\r\n" + Frame("Hi");
        // Cookieless requests on a keep-alive connection: a module each, until the address's cap.
        Run([=, this] {
            const int fd = ConnectFrom(2, http);
            QByteArray burst;
            for (int i = 0; i < 300; ++i)
                burst += post;
            Send(fd, burst);
            Drain(fd, 200);
            ::close(fd);
        });
        // Idle sockets, held a while.
        Run([=, this] {
            std::vector<int> fds;
            for (int i = 0; i < 600; ++i)
                fds.push_back(ConnectFrom(3 + i / 200, sock));
            for (int i = 0; i < 20 && !Stopping(); ++i)
                QThread::msleep(100);
            for (int fd : fds)
                ::close(fd);
        });
        // Slow senders: a header byte now and then, and a frame that stalls.
        Run([=, this] {
            std::vector<int> fds;
            for (int i = 0; i < 100; ++i)
                fds.push_back(ConnectFrom(6, i % 2 ? http : sock));
            for (int tick = 0; tick < 10 && !Stopping(); ++tick) {
                for (size_t i = 0; i < fds.size(); ++i) {
                    if (Closed(fds[i])) {
                        ::close(fds[i]);
                        fds[i] = ConnectFrom(6, i % 2 ? http : sock);
                    }
                    Send(fds[i], i % 2 ? QByteArray("P") : QByteArray("\x00", 1));
                }
                QThread::msleep(300);
            }
            for (int fd : fds)
                ::close(fd);
        });
        // Oversized frames, garbage payloads, sessions created and left behind.
        Run([=, this] {
            for (int i = 0; i < 20; ++i) {
                const int fd = ConnectFrom(7, sock);
                Send(fd,
                    i % 3 == 0       ? QByteArray("\xff\xff\xff\xf0", 4)
                        : i % 3 == 1 ? EncodeFrame("garbage")
                                     : Frame("CreateSession"));
                Drain(fd, 20);
                ::close(fd);
            }
        });
    }
};

std::unique_ptr<THostile> gHostile;
std::atomic<int> gErrors {0};
test::TProcessUsage gBefore;

void BM_GoodClients(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        gErrors = 0;
        if (state.range(0))
            gHostile = std::make_unique<THostile>();
        QThread::msleep(state.range(0) ? 500 : 0); // the floods are under way
        gBefore = Server().Usage();
    }
    TRpcSocketClient c(QStringLiteral("127.0.0.1"), Server().SocketPort);
    c.SetTimeoutMs(10000);
    const QByteArray call = EncodeRequest([] {
        TRpcRequest r;
        r.Member = QStringLiteral("CheckConnect");
        return r;
    }());
    try {
        c.Open();
    } catch (const std::exception&) {
        ++gErrors;
    }
    Measure(state, [&] {
        try {
            if (!c.IsOpen())
                c.Open();
            if (!DecodeAnswer(c.Call(call)).Ok)
                ++gErrors;
        } catch (const std::exception&) {
            ++gErrors;
        }
    });
    if (state.thread_index() == 0) {
        const test::TProcessUsage after = Server().Usage();
        gHostile.reset();
        state.counters["errors"] = gErrors.load();
        state.counters["server_cpu_ms"] = after.CpuMs - gBefore.CpuMs;
        state.counters["server_threads"] = after.Threads;
    }
}

void BM_ConnectCallClose(benchmark::State& state)
{
    const QByteArray call = EncodeRequest([] {
        TRpcRequest r;
        r.Member = QStringLiteral("CheckConnect");
        return r;
    }());
    const bool echo = state.range(0) == 1;
    const quint16 port = echo ? EchoPort() : Server().SocketPort;
    const test::TProcessUsage before = Server().Usage();
    Measure(state, [&] {
        TRpcSocketClient c(QStringLiteral("127.0.0.1"), port);
        c.Open();
        benchmark::DoNotOptimize(c.Call(call));
        c.Close();
    });
    state.counters["server_cpu_ms"] = echo ? 0 : Server().Usage().CpuMs - before.CpuMs;
    state.SetLabel(echo ? "bare echo" : "ormhost");
}

// Not timed: what 200 idle connections, then 200 sessions on them, cost the server.
void BM_ResourcesPerConnectionAndSession(benchmark::State& state)
{
    constexpr int kCount = 200;
    for (auto _ : state) {
        QThread::msleep(500); // the earlier runs' connections have gone
        const test::TProcessUsage base = Server().Usage();
        std::vector<std::unique_ptr<TRpcSocketClient>> clients;
        TRpcRequest hi;
        hi.Member = QStringLiteral("Hi");
        for (int i = 0; i < kCount; ++i) {
            clients.push_back(std::make_unique<TRpcSocketClient>(QStringLiteral("127.0.0.1"), Server().SocketPort));
            clients.back()->Open();
            clients.back()->Call(EncodeRequest(hi)); // the module is built
        }
        const test::TProcessUsage idle = Server().Usage();
        TRpcRequest create;
        create.Member = QStringLiteral("CreateSession");
        for (auto& c : clients)
            c->Call(EncodeRequest(create));
        const test::TProcessUsage sessions = Server().Usage();
        clients.clear();
        state.counters["rss_kib_per_connection"] = (idle.RssKiB - base.RssKiB) / kCount;
        state.counters["threads_per_connection"] = (idle.Threads - base.Threads) / kCount;
        state.counters["fds_per_connection"] = (idle.Fds - base.Fds) / kCount;
        state.counters["rss_kib_per_session"] = (sessions.RssKiB - idle.RssKiB) / kCount;
    }
}

BENCHMARK(BM_GoodClients)
    ->ArgName("hostile")
    ->Arg(0)
    ->Arg(1)
    ->Threads(50)
    ->Iterations(8000)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_ConnectCallClose)->ArgName("echo")->Arg(0)->Arg(1)->Iterations(2000)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ResourcesPerConnectionAndSession)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunBenchmarks(argc, argv, [] { Server(); });
}
