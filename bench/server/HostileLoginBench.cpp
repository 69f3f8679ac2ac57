// A logged-in user of the real ormhost over the demo database, once alone and once while hostile
// clients of the log-in's kind run at once: a 16-thread flood of connections that call the pre-login
// members (CreateSession, Connect, IsServerConnected, InitConnection) and leave, password guessing
// on one account from eight addresses, a thousand idle sockets from ten addresses, and log-ins that
// leave their sessions behind. Reports the good users' errors and p50 / p99 latency of a call that
// reads the database, the p99 against the quiet run's ("p99_vs_quiet"; the hostile run must stay
// under 3), with the server's CPU time, memory and descriptors. The quiet run is the baseline: the
// same users making the same calls on the same server. Everything is loopback, hostile clients from
// 127.0.0.2 and up; bounded: well under a minute.
//
// Run:  build/bench/server/bench_hostile_login
// ORMEL_HOSTILE_PARTS picks the hostile loads by letter (default all, "fgil"): f the pre-login flood,
// g the guessing, i the idle sockets, l the log-ins left behind; to see which one costs the good users.
// ORMEL_HOSTILE_GATE sets the server's places for database work before log-in
// (Login/PreLoginDatabaseCalls; 0 takes the bound away, to compare with the server's default).
#include "BenchDemo.h"
#include "BenchRpcSupport.h"
#include "LoopbackPeers.h"
#include "OrmhostProcess.h"
#include "rpc/RpcClientTransport.h"
#include "rpc/RpcFrame.h"
#include "rpc/RpcMessage.h"
#include "server/utils/PasswordHash.h"

#include <QThread>
#include <atomic>
#include <poll.h>

using namespace ormel;
using namespace ormel::rpc;
using namespace ormel::bench;
using ormel::test::ConnectFrom;

namespace {

const QString kPassword = QStringLiteral("Пароль для замера 2");

test::TOrmhostProcess& Server()
{
    static test::TOrmhostProcess* server = [] {
        DemoDatabase& demo = TheDemo();
        shared::TOrmelConnection db;
        demo.Open(db);
        db.SqlConnection().Execute(QStringLiteral("update AdmUsers set Password = :P where ID = 1"),
            {{QStringLiteral("P"), Variant(server::MakePasswordHash(kPassword, 1000)), TFieldType::ftString}});
        db.SqlConnection().Execute(
            QStringLiteral("update cfg.Settings set LimitUserAttemptConnection = 5, PeriodUserAttemptConnection = 10"));
        const test::PgTestEnv env {demo.Host, demo.Port, demo.User, QString()};
        std::map<QString, QString> settings;
        if (const QByteArray gate = qgetenv("ORMEL_HOSTILE_GATE"); !gate.isEmpty())
            settings[QStringLiteral("Login/PreLoginDatabaseCalls")] = QString::fromLatin1(gate);
        auto* s = new test::TOrmhostProcess(env, demo.Name, settings); // ends with the program
        if (!s->Start())
            std::abort();
        EndAtExit(s->Pid());
        return s;
    }();
    return *server;
}

QByteArray Frame(const QString& AMember, VariantArray AArgs = {})
{
    TRpcRequest r;
    r.Member = AMember;
    r.Args = std::move(AArgs);
    return EncodeFrame(EncodeRequest(r));
}

VariantArray LoginArgs(const QString& AName, const QString& APassword)
{
    return {Variant(AName), Variant(APassword), Variant("127.0.0.1"), Variant("D"), Variant("pc"), Variant("u"), Variant(""),
        Variant(""), Variant("")};
}

// Sends the frames one by one, each after the answer of the one before; false when the server closed.
bool Exchange(int AFd, const std::vector<QByteArray>& AFrames)
{
    for (const QByteArray& f : AFrames) {
        if (::send(AFd, f.constData(), static_cast<size_t>(f.size()), MSG_NOSIGNAL) != f.size())
            return false;
        TFrameAssembler frames;
        QByteArray payload;
        while (!frames.Next(payload)) {
            pollfd p {AFd, POLLIN, 0};
            char buf[65536];
            if (::poll(&p, 1, 15000) <= 0)
                return false;
            const ssize_t n = ::recv(AFd, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            frames.Append(QByteArray(buf, static_cast<int>(n)));
        }
    }
    return true;
}

class THostile : TLoopingThreads {
public:
    THostile()
    {
        const quint16 port = Server().SocketPort();
        const std::vector<QByteArray> preLogin {Frame(QStringLiteral("CreateSession")), Frame(QStringLiteral("Connect")),
            Frame(QStringLiteral("IsServerConnected")), Frame(QStringLiteral("InitConnection"), {Variant("pc")})};
        const QByteArray chosen = qgetenv("ORMEL_HOSTILE_PARTS");
        const QByteArray parts = chosen.isEmpty() ? QByteArrayLiteral("fgil") : chosen;
        for (int t = 0; t < 16 && parts.contains('f'); ++t)
            Run([=] {
                const int fd = ConnectFrom(2 + t % 10, port);
                Exchange(fd, preLogin);
                ::close(fd);
            });
        for (int t = 0; t < 8 && parts.contains('g'); ++t)
            Run([=] {
                const int fd = ConnectFrom(20 + t, port);
                Exchange(fd,
                    {Frame(QStringLiteral("CreateSession")),
                        Frame(QStringLiteral("Login"), LoginArgs(QStringLiteral("ivanova"), QStringLiteral("guess")))});
                ::close(fd);
            });
        if (parts.contains('i'))
            Run([=, this] {
                std::vector<int> fds;
                for (int i = 0; i < 1000; ++i)
                    fds.push_back(ConnectFrom(30 + i / 100, port));
                while (!Stopping()) // held for the whole measurement
                    QThread::msleep(100);
                for (int fd : fds)
                    ::close(fd);
            });
        if (parts.contains('l'))
            Run([=] {
                const int fd = ConnectFrom(45, port);
                Exchange(
                    fd, {Frame(QStringLiteral("CreateSession")), Frame(QStringLiteral("Login"), LoginArgs("admin", kPassword))});
                ::close(fd); // the session is left behind
            });
    }
};

std::unique_ptr<THostile> gHostile;
std::atomic<int> gErrors {0};
test::TProcessUsage gBefore;
double gQuietP99 = 0;

void BM_LoggedInUser(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        gErrors = 0;
        gBefore = test::UsageOf(Server().Pid());
    }
    TRpcSocketClient c(QStringLiteral("127.0.0.1"), Server().SocketPort());
    c.SetTimeoutMs(30000);
    auto call = [&](const QString& AMember, VariantArray AArgs = {}) {
        TRpcRequest r;
        r.Member = AMember;
        r.Args = std::move(AArgs);
        return DecodeAnswer(c.Call(EncodeRequest(r)));
    };
    try {
        c.Open();
        call(QStringLiteral("CreateSession"));
        if (call(QStringLiteral("Login"), LoginArgs(QStringLiteral("admin"), kPassword)).Result.AsInteger() != 0)
            ++gErrors;
    } catch (const std::exception&) {
        ++gErrors;
    }
    if (state.range(0)) {
        if (state.thread_index() == 0)
            gHostile = std::make_unique<THostile>();
        QThread::msleep(1500); // every good user measures once the floods are under way
    }
    Measure(state, [&] {
        try {
            if (!call(QStringLiteral("GetServerDate")).Ok)
                ++gErrors;
        } catch (const std::exception&) {
            ++gErrors;
        }
    });
    try {
        call(QStringLiteral("CloseSession"));
    } catch (const std::exception&) {
    }
    if (state.thread_index() == 0) {
        const test::TProcessUsage after = test::UsageOf(Server().Pid());
        gHostile.reset();
        const double p99 = state.counters["p99_us"];
        if (!state.range(0))
            gQuietP99 = p99;
        else if (gQuietP99 > 0)
            state.counters["p99_vs_quiet"] = p99 / gQuietP99;
        state.counters["errors"] = gErrors.load();
        state.counters["server_cpu_ms"] = after.CpuMs - gBefore.CpuMs;
        state.counters["server_rss_mib"] = static_cast<double>(after.RssKiB) / 1024.0;
        state.counters["server_fds"] = after.Fds;
    }
}

// Not timed: what 300 connections that called the pre-login members and stay cost the server.
void BM_ResourcesPerPreLoginConnection(benchmark::State& state)
{
    constexpr int kCount = 300;
    const quint16 port = Server().SocketPort();
    for (auto _ : state) {
        QThread::msleep(1000);
        const test::TProcessUsage base = test::UsageOf(Server().Pid());
        std::vector<int> fds;
        for (int i = 0; i < kCount; ++i) {
            fds.push_back(ConnectFrom(50 + i / 15, port));
            Exchange(fds.back(), {Frame(QStringLiteral("CreateSession")), Frame(QStringLiteral("IsServerConnected"))});
        }
        const test::TProcessUsage held = test::UsageOf(Server().Pid());
        for (int fd : fds)
            ::close(fd);
        state.counters["rss_kib_per_connection"] = static_cast<double>(held.RssKiB - base.RssKiB) / kCount;
        state.counters["server_cpu_ms_per_connection"] = (held.CpuMs - base.CpuMs) / kCount;
    }
}

BENCHMARK(BM_LoggedInUser)
    ->ArgName("hostile")
    ->Arg(0)
    ->Arg(1)
    ->Threads(4)
    ->Iterations(10000) // over a second of calls: a p99 of a shorter window is the machine's noise
    ->UseRealTime()
    ->MeasureProcessCPUTime();
BENCHMARK(BM_ResourcesPerPreLoginConnection)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunBenchmarks(argc, argv, [] { Server(); });
}
