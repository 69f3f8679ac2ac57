// The real ormhost under hostile clients: floods that would exhaust its descriptors, pre-login
// connections that would take every database backend, slow senders, texts meant to forge log lines,
// malformed HTTP, and the database restarting under it. Hostile clients connect from loopback
// addresses of their own (127.0.0.2 and up), so the per-address cap does not hit the good client.
#include "BuildPaths.h"
#include "LoopbackPeers.h"
#include "OrmhostProcess.h"
#include "QtTestApp.h"
#include "RpcTestCalls.h"
#include "rpc/ConnectionBudget.h"
#include "rpc/RpcClientTransport.h"
#include "rpc/RpcFrame.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ormel;
using namespace ormel::rpc;
using ormel::test::ConnectFrom;
using ormel::test::RpcCall;
using ormel::test::TOrmhostProcess;
using ormel::test::UsageOf;
using ormel::test::WaitFor;

namespace {

bool SendAll(int AFd, const QByteArray& ABytes)
{
    return ::send(AFd, ABytes.constData(), static_cast<size_t>(ABytes.size()), MSG_NOSIGNAL) == ABytes.size();
}

// Whatever arrives within the time, up to the peer's close; AUntil stops earlier once it holds.
QByteArray ReadFor(int AFd, int AMs, const std::function<bool(const QByteArray&)>& AUntil = {})
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < AMs) {
        pollfd p {AFd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(AMs - t.elapsed())) <= 0)
            break;
        char buf[65536];
        const ssize_t n = ::recv(AFd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        got.append(buf, n);
        if (AUntil && AUntil(got))
            break;
    }
    return got;
}

// The server has answered or closed: something to read.
bool Readable(int AFd)
{
    pollfd p {AFd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

// Closed by the server: end of stream, or a reset.
bool ClosedByPeer(int AFd)
{
    pollfd p {AFd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char c;
    const ssize_t n = ::recv(AFd, &c, 1, MSG_DONTWAIT | MSG_PEEK);
    return n == 0 || (n < 0 && errno != EAGAIN);
}

QByteArray CallFrame(const QString& AMember, VariantArray AArgs = {})
{
    TRpcRequest r;
    r.Member = AMember;
    r.Args = std::move(AArgs);
    return EncodeFrame(EncodeRequest(r));
}

QByteArray HttpPost(const QByteArray& ABody, const QByteArray& AExtraHeaders = {})
{
    return "POST /httpSrvr.dll HTTP/1.1\r\nHost: ormhost\r\nContent-Length: " + QByteArray::number(ABody.size()) + "\r\n"
        + AExtraHeaders + "\r\n" + ABody;
}

class OrmhostHostileTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureCoreApp(); }

    // Starts the server with the settings given; the good client connects from 127.0.0.1.
    void Start(const std::map<QString, QString>& ASettings, int AOpenFiles = 0, const QString& ALogin = {})
    {
        FHost = std::make_unique<TOrmhostProcess>(FDb.Env(), FDb.Name(), ASettings, AOpenFiles, ALogin);
        ASSERT_TRUE(FHost->SettingsWritten());
        std::string why;
        ASSERT_TRUE(FHost->Start(&why)) << why;
    }

    void TearDown() override
    {
        for (int fd : FSockets)
            ::close(fd);
        FHost.reset();
    }

    int Hostile(int AIndex, quint16 APort)
    {
        const int fd = ConnectFrom(2 + AIndex, APort);
        if (fd >= 0)
            FSockets.push_back(fd);
        return fd;
    }
    void CloseHostile()
    {
        for (int fd : FSockets)
            ::close(fd);
        FSockets.clear();
    }

    test::PgTestDatabase FDb;
    std::unique_ptr<TOrmhostProcess> FHost;
    std::vector<int> FSockets;
};

} // namespace

TEST_F(OrmhostHostileTest, FloodsAtAnOpenFilesLimitOf1024AreRefusedAndTheServerRecovers)
{
    // The caps in all and per address only: those before log-in never bind here.
    Start({{QStringLiteral("Transport/ReadTimeout"), QStringLiteral("5")},
              {QStringLiteral("Transport/MaxPreLoginConnections"), QStringLiteral("100000")}},
        1024);
    EXPECT_TRUE(FHost->LogText().contains(QStringLiteral(
        "Подключений не более 240 (с одного адреса 100; до входа 100000, с одного адреса 0; открытых файлов 1024)")))
        << FHost->LogText().toStdString();
    TRpcSocketClient good(QStringLiteral("127.0.0.1"), FHost->SocketPort());
    good.Open();
    ASSERT_EQ(RpcCall(good, "CheckConnect").Result.AsInteger(), 1);
    const test::TProcessUsage before = UsageOf(FHost->Pid());

    // 3 000 requests without a cookie on one keep-alive connection: each would make a module.
    const int http = Hostile(0, FHost->HttpPort());
    ASSERT_GE(http, 0);
    const QByteArray request = HttpPost(CallFrame(QStringLiteral("Hi")));
    int ok = 0, busy = 0, retryAfter = 0;
    for (int batch = 0; batch < 30; ++batch) {
        QByteArray burst;
        for (int i = 0; i < 100; ++i)
            burst += request;
        ASSERT_TRUE(SendAll(http, burst)) << batch;
        const QByteArray got = ReadFor(http, 10000, [](const QByteArray& g) { return g.count("HTTP/1.1 ") >= 100; });
        ok += static_cast<int>(got.count("HTTP/1.1 200 OK\r\n"));
        busy += static_cast<int>(got.count("HTTP/1.1 503 Service Unavailable\r\n"));
        retryAfter += static_cast<int>(got.count("Retry-After: 10\r\n"));
        ASSERT_EQ(RpcCall(good, "CheckConnect").Result.AsInteger(), 1) << "the good client is served throughout";
    }
    EXPECT_EQ(ok + busy, 3000);
    EXPECT_EQ(ok, 99) << "the connection itself takes one of the address's 100";
    EXPECT_EQ(retryAfter, busy);

    // 2 000 idle sockets from twenty addresses: the cap in all is reached. Within it are the good
    // client, and the HTTP connection with its 99 modules.
    constexpr int kRoom = 240 - 1 - 100;
    for (int i = 0; i < 2000; ++i)
        ASSERT_GE(Hostile(1 + i / 100, FHost->SocketPort()), 0) << i;
    int refused = 0;
    QByteArray refusal;
    ASSERT_TRUE(WaitFor(
        [&] {
            refused = 0;
            for (size_t i = 1; i < FSockets.size(); ++i)
                refused += Readable(FSockets[i]);
            return refused >= 2000 - kRoom;
        },
        10000))
        << refused << " refused\n"
        << FHost->LogText().right(3000).toStdString();
    QThread::msleep(200);
    refused = 0;
    for (size_t i = 1; i < FSockets.size(); ++i)
        refused += Readable(FSockets[i]);
    EXPECT_EQ(refused, 2000 - kRoom) << "the connections within the cap stay open";
    refusal = ReadFor(FSockets.back(), 2000);
    TFrameAssembler frames;
    frames.Append(refusal);
    QByteArray payload;
    ASSERT_TRUE(frames.Next(payload)) << "a refused socket gets one answer frame";
    const TRpcAnswer a = DecodeAnswer(payload);
    EXPECT_FALSE(a.Ok);
    EXPECT_EQ(a.ErrorKind, TRpcErrorKind::Budget);
    EXPECT_EQ(a.Error, BudgetRefusalText());
    EXPECT_EQ(RpcCall(good, "CheckConnect").Result.AsInteger(), 1);
    EXPECT_EQ(FHost->Process().state(), QProcess::Running);
    // A new client at the cap is told so, and ormel-call says which kind of failure it was.
    for (const QStringList& transport : {QStringList {"--socket", QStringLiteral("127.0.0.1:%1").arg(FHost->SocketPort())},
             QStringList {"--http", QStringLiteral("127.0.0.1:%1").arg(FHost->HttpPort())}}) {
        QProcess call;
        call.start(ormel::test::OrmelCallPath(), transport + QStringList {"CheckConnect"});
        ASSERT_TRUE(call.waitForFinished(20000));
        EXPECT_EQ(call.exitCode(), 6) << transport.join(' ').toStdString();
        EXPECT_EQ(
            QString::fromUtf8(call.readAllStandardError()), QStringLiteral("error [budget]: %1\n").arg(BudgetRefusalText()));
    }
    const QString log = FHost->LogText();
    EXPECT_GE(log.count(QStringLiteral("отклонено: достигнут предел подключений")), 1);
    EXPECT_LE(log.count(QStringLiteral("отклонено: достигнут предел подключений")), 10) << "logged once per burst";

    // The hostile clients leave: the server comes back to where it was.
    CloseHostile();
    test::TProcessUsage after;
    EXPECT_TRUE(WaitFor(
        [&] {
            after = UsageOf(FHost->Pid());
            return after.Threads <= before.Threads + 2 && after.Fds <= before.Fds + 4;
        },
        15000))
        << "threads " << before.Threads << " -> " << after.Threads << ", descriptors " << before.Fds << " -> " << after.Fds;
    EXPECT_LE(after.RssKiB, before.RssKiB + 64 * 1024) << before.RssKiB << " -> " << after.RssKiB << " KiB";
    TRpcSocketClient again(QStringLiteral("127.0.0.1"), FHost->SocketPort());
    again.Open();
    EXPECT_EQ(RpcCall(again, "CheckConnect").Result.AsInteger(), 1);
}

TEST_F(OrmhostHostileTest, DatabaseBackendsStayBelowItsLimitWithRoomForAdministrators)
{
    // The server logs in as a role of its own that is not a superuser, with a connection limit.
    const std::string role = "ormhost_" + FDb.Name().toStdString();
    {
        test::PgConn admin = FDb.Connect();
        test::PgExec(admin.get(), "create role \"" + role + "\" login nosuperuser connection limit 30");
        test::PgExec(admin.get(), "grant connect on database \"" + FDb.Name().toStdString() + "\" to \"" + role + "\"");
    }
    auto backends = [&] {
        test::PgConn admin = FDb.Connect();
        return std::stoi(test::PgValue(admin.get(), "select count(*) from pg_stat_activity where usename = '" + role + "'"));
    };
    Start({{QStringLiteral("Database/AdminReserve"), QStringLiteral("5")}}, 0, QString::fromStdString(role));
    EXPECT_TRUE(FHost->LogText().contains(QStringLiteral("Подключений модулей к базе данных не более 25")))
        << FHost->LogText().toStdString();

    // 50 clients create a session, connect the database and leave without logging in.
    std::vector<std::thread> leavers;
    std::atomic<int> connected {0};
    for (int i = 0; i < 50; ++i)
        leavers.emplace_back([&] {
            TRpcSocketClient c(QStringLiteral("127.0.0.1"), FHost->SocketPort());
            c.Open();
            RpcCall(c, "CreateSession");
            connected += RpcCall(c, "Connect").Result.AsInteger() == 0;
        });
    for (auto& t : leavers)
        t.join();
    EXPECT_GE(connected.load(), 25);
    EXPECT_TRUE(WaitFor([&] { return backends() == 0; }, 5000)) << backends() << " backends of clients that left";

    // 400 connections call Connect before log-in and stay.
    const QByteArray connect = CallFrame(QStringLiteral("Connect"));
    for (int i = 0; i < 400; ++i) {
        const int fd = Hostile(i / 100, FHost->SocketPort());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendAll(fd, connect));
    }
    int opened = 0, refused = 0;
    for (int fd : FSockets) {
        TFrameAssembler frames;
        frames.Append(ReadFor(fd, 10000, [](const QByteArray& g) { return g.size() >= 4; }));
        QByteArray payload;
        ASSERT_TRUE(frames.Next(payload));
        const TRpcAnswer a = DecodeAnswer(payload);
        (a.Ok && a.Result.AsInteger() == 0 ? opened : refused) += 1;
    }
    EXPECT_EQ(opened, 25);
    EXPECT_EQ(refused, 375);
    EXPECT_EQ(backends(), 25);
    EXPECT_NO_THROW(FDb.Connect()) << "a superuser gets in";
    std::string asRole = FDb.ConnInfo() + " user=" + role;
    EXPECT_NO_THROW(test::PgConnect(asRole)) << "and so does an administrator of the server's own role";
    EXPECT_EQ(FHost->Process().state(), QProcess::Running);

    CloseHostile();
    EXPECT_TRUE(WaitFor([&] { return backends() == 0; }, 5000)) << backends();
    FHost.reset();
    test::PgConn admin = FDb.Connect();
    test::PgExec(admin.get(), "drop owned by \"" + role + "\"");
    test::PgExec(admin.get(), "drop role \"" + role + "\"");
}

TEST_F(OrmhostHostileTest, SlowSendersAreCutByTheReadTimeOut)
{
    Start({{QStringLiteral("Transport/ReadTimeout"), QStringLiteral("1")},
        {QStringLiteral("Transport/IdleTimeout"), QStringLiteral("2")}});
    const QByteArray head = "POST /httpSrvr.dll HTTP/1.1\r\nHost: ormhost\r\nX-Slow: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    for (int i = 0; i < 200; ++i)
        ASSERT_GE(Hostile(i / 100, FHost->HttpPort()), 0);
    const int frame = Hostile(2, FHost->SocketPort());
    ASSERT_TRUE(SendAll(frame, CallFrame(QStringLiteral("Hi")).left(6))); // a frame that stalls
    QElapsedTimer t;
    t.start();
    int closed = 0;
    // A header byte every 300 ms to each: never a whole request.
    for (int tick = 0; t.elapsed() < 5000 && closed < 200; ++tick) {
        closed = 0;
        for (int i = 0; i < 200; ++i) {
            if (ClosedByPeer(FSockets[i]) || !SendAll(FSockets[i], head.mid(tick % head.size(), 1)))
                ++closed;
        }
        QThread::msleep(300);
    }
    EXPECT_EQ(closed, 200);
    EXPECT_LT(t.elapsed(), 4000) << "closed by the read time-out of 1 s";
    EXPECT_TRUE(WaitFor([&] { return ClosedByPeer(frame); }, 3000)) << "the stalled frame too";
    TRpcHttpClient good(QStringLiteral("http://127.0.0.1:%1/httpSrvr.dll").arg(FHost->HttpPort()));
    good.Open();
    EXPECT_EQ(RpcCall(good, "CheckConnect").Result.AsInteger(), 1);
    // An idle keep-alive connection goes after its idle time-out.
    const int idle = Hostile(3, FHost->HttpPort());
    EXPECT_FALSE(WaitFor([&] { return ClosedByPeer(idle); }, 1000));
    EXPECT_TRUE(WaitFor([&] { return ClosedByPeer(idle); }, 3000));
}

TEST_F(OrmhostHostileTest, ClientTextsReachTheWorkLogEscapedAndBounded)
{
    Start({});
    TRpcSocketClient c(QStringLiteral("127.0.0.1"), FHost->SocketPort());
    c.Open();
    const QString forged = QStringLiteral("S1\r\n[1] 01.01.2024 00:00:00: Запуск сервера\x1b[2J");
    EXPECT_EQ(RpcCall(c, "FindSession", {Variant(forged)}).Result.AsInteger(), 0);
    EXPECT_EQ(RpcCall(c, "FindSession", {Variant(QString(1024 * 1024, QLatin1Char('x')))}).Result.AsInteger(), 0);
    const QStringList lines = FHost->LogText().split(QStringLiteral("\r\n"));
    const QString escaped = QStringLiteral("S1\\r\\n[1] 01.01.2024 00:00:00: Запуск сервера\\e[2J");
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
            [&](const QString& l) { return l.contains(QStringLiteral("DB.FindSession сессия \"%1\" не найдена").arg(escaped)); }),
        1);
    EXPECT_EQ(FHost->LogText().count(QStringLiteral("Запуск сервера")), 3)
        << "its own line, and two escaped in lines of FindSession";
    EXPECT_FALSE(FHost->LogText().contains(QChar(0x1b)));
    int huge = 0;
    for (const QString& l : lines)
        if (l.contains(QStringLiteral("обрезано, всего символов: 1048576"))) {
            ++huge;
            EXPECT_LT(l.size(), 600);
        }
    EXPECT_EQ(huge, 2) << "the search and its result";
}

TEST_F(OrmhostHostileTest, HttpRequestsAnswerAsDocumented)
{
    Start({});
    const QByteArray body = CallFrame(QStringLiteral("CheckConnect"));
    const QByteArray len = QByteArray::number(body.size());
    const QByteArray headers16k = "X-Big: " + QByteArray(16 * 1024, 'a') + "\r\n";
    struct TCase {
        const char* What;
        QByteArray Request;
        QByteArray Status; // the status line; empty: closed without an answer
    } cases[] = {
        {"a frame", HttpPost(body), "HTTP/1.1 200 OK"},
        {"not POST", "GET /httpSrvr.dll HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed"},
        {"another path", "POST /other HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 404 Not Found"},
        {"no length", "POST /httpSrvr.dll HTTP/1.1\r\n\r\n", "HTTP/1.1 411 Length Required"},
        {"too long a body", "POST /httpSrvr.dll HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n",
            "HTTP/1.1 413 Payload Too Large"},
        {"not whole frames", "POST /httpSrvr.dll HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", "HTTP/1.1 400 Bad Request"},
        {"negative length", "POST /httpSrvr.dll HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"length not a number", "POST /httpSrvr.dll HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"two lengths", HttpPost(body, "Content-Length: 1\r\n"), "HTTP/1.1 400 Bad Request"},
        {"the same length twice", HttpPost(body, "Content-Length: " + len + "\r\n"), "HTTP/1.1 200 OK"},
        {"chunked beside a length", HttpPost(body, "Transfer-Encoding: chunked\r\n"), "HTTP/1.1 400 Bad Request"},
        {"bare LF", "POST /httpSrvr.dll HTTP/1.1\nContent-Length: " + len + "\n\n" + body, "HTTP/1.1 400 Bad Request"},
        {"bare LF in a header", HttpPost(body, "X-A: b\nX-C: d\r\n"), "HTTP/1.1 400 Bad Request"},
        {"headers over 16 KiB at once", HttpPost(body, headers16k), "HTTP/1.1 431 Request Header Fields Too Large"},
        {"an invalid payload", HttpPost(EncodeFrame("garbage")), ""},
    };
    for (const TCase& k : cases) {
        const int fd = ConnectFrom(1, FHost->HttpPort());
        ASSERT_GE(fd, 0);
        SendAll(fd, k.Request);
        const QByteArray got = ReadFor(fd, 3000, [](const QByteArray& g) { return g.contains("\r\n\r\n"); });
        EXPECT_EQ(got.left(got.indexOf("\r\n")), k.Status) << k.What;
        if (k.Status == "HTTP/1.1 200 OK")
            EXPECT_TRUE(got.contains("Set-Cookie: OrmelModule=") && got.contains("; Path=/; HttpOnly; SameSite=Strict\r\n"))
                << k.What;
        else
            EXPECT_TRUE(WaitFor([&] { return ClosedByPeer(fd); }, 2000)) << k.What << ": the connection closes";
        ::close(fd);
    }
    EXPECT_EQ(FHost->Process().state(), QProcess::Running);
}

TEST_F(OrmhostHostileTest, DatabaseRestartWhileClientsCall)
{
    // A cluster of this test's own, since the shared one serves the other tests meanwhile.
    QTemporaryDir dir(QStringLiteral("/tmp/ormel-restart-XXXXXX"));
    const QString cluster = dir.path() + QStringLiteral("/pg");
    const QString script = test::SourceDir() + QStringLiteral("/tests/support/pgcluster.sh");
    auto run = [&](const QStringList& AArgs) {
        QProcess p;
        p.start(script, AArgs);
        return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    QFile::setPermissions(dir.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther
            | QFileDevice::WriteOther);
    const QString port = QString::number(54400 + (::getpid() % 500));
    ASSERT_TRUE(run({QStringLiteral("start"), cluster, port}));
    test::PgTestEnv env = FDb.Env();
    env.Host = cluster + QStringLiteral("/sock");
    env.Port = port;
    FHost = std::make_unique<TOrmhostProcess>(env, QStringLiteral("postgres"));
    std::string why;
    ASSERT_TRUE(FHost->Start(&why)) << why;

    TRpcSocketClient c(QStringLiteral("127.0.0.1"), FHost->SocketPort());
    c.Open();
    ASSERT_TRUE(RpcCall(c, "CreateSession").Ok);
    ASSERT_EQ(RpcCall(c, "Connect").Result.AsInteger(), 0);
    const QString bin = QStringLiteral("/usr/lib/postgresql/15/bin/pg_ctl");
    auto pgctl = [&](const QStringList& AArgs) {
        QProcess p;
        if (::getuid() == 0)
            p.start(QStringLiteral("runuser"),
                QStringList {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), bin} + AArgs);
        else
            p.start(bin, AArgs);
        return p.waitForFinished(60000) && p.exitCode() == 0;
    };
    const QStringList data {QStringLiteral("-D"), cluster + QStringLiteral("/data")};
    ASSERT_TRUE(
        pgctl(QStringList {QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w")} + data));
    // Away: the calls fail and say so, the server stays.
    EXPECT_EQ(RpcCall(c, "IsServerConnected").Result.AsInteger(), 0) << "it has not noticed yet";
    EXPECT_EQ(RpcCall(c, "Connect").Result.AsInteger(), 1);
    EXPECT_EQ(RpcCall(c, "IsServerConnected").Result.AsInteger(), 1);
    TRpcSocketClient other(QStringLiteral("127.0.0.1"), FHost->SocketPort());
    other.Open();
    EXPECT_EQ(RpcCall(other, "InitConnection", {Variant("pc")}).Result.AsInteger(), 0);
    EXPECT_EQ(FHost->Process().state(), QProcess::Running);
    ASSERT_TRUE(pgctl(
        QStringList {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-l"), cluster + QStringLiteral("/server.log")}
        + data));
    // Back: the same clients succeed, ormhost was never restarted.
    EXPECT_EQ(RpcCall(c, "Connect").Result.AsInteger(), 0);
    EXPECT_EQ(RpcCall(c, "IsServerConnected").Result.AsInteger(), 0);
    EXPECT_EQ(RpcCall(other, "InitConnection", {Variant("pc")}).Result.AsInteger(), 1);
    FHost.reset();
    run({QStringLiteral("stop"), cluster});
}
