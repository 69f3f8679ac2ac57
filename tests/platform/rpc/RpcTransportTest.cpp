// The transports over real loopback sockets: frames both ways, one endpoint per connection on a
// thread of its own, HTTP modules kept by their cookie, and bad clients that must not hurt others.
#include "QtTestApp.h"
#include "core/OrmelError.h"
#include "rpc/HttpGateway.h"
#include "rpc/RpcClientTransport.h"
#include "rpc/RpcListener.h"
#include "rpc/RpcMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ormel;
using namespace ormel::rpc;

namespace {

std::atomic<int> gLiveEndpoints {0};

// Answers "count" with how many calls this endpoint has had, "thread" with its thread, "close" by
// asking for its connection to end, "boom" by throwing, "login" by outliving its HTTP connection from
// then on, "big:N" with N bytes; anything else is echoed.
class TTestEndpoint : public IRpcEndpoint {
public:
    explicit TTestEndpoint(TEndpointContext ctx)
        : FCtx(std::move(ctx))
    {
        ++gLiveEndpoints;
    }
    ~TTestEndpoint() override { --gLiveEndpoints; }
    QByteArray Handle(const QByteArray& request) override
    {
        ++FCalls;
        if (request == "count")
            return QByteArray::number(FCalls);
        if (request == "thread")
            return QByteArray::number(reinterpret_cast<quintptr>(QThread::currentThread()));
        if (request == "close") {
            FCtx.RequestClose();
            return "closing";
        }
        if (request == "boom")
            throw EOrmelError(QStringLiteral("boom"));
        if (request == "login")
            FOutlives = true;
        if (request.startsWith("big:"))
            return QByteArray(request.mid(4).toInt(), 'x');
        return request;
    }
    bool OutlivesConnection() const override { return FOutlives; }

private:
    TEndpointContext FCtx;
    int FCalls = 0;
    bool FOutlives = false;
};

// The server side on a thread with its own event loop, as ormhost runs it.
constexpr int kReadTimeoutMs = 500;

class TServerThread : public QThread {
public:
    std::atomic<quint16> SocketPort {0}, HttpPort {0};
    std::mutex LogLock;
    QStringList LogLines;
    TRpcListener* Listener = nullptr;
    THttpGateway* Gateway = nullptr;
    int PreLoginIdleMs = TConnectionLimits {}.PreLoginIdleTimeoutMs;

    void run() override
    {
        auto factory = [](const TEndpointContext& ctx) { return std::make_unique<TTestEndpoint>(ctx); };
        TRpcListener listener(factory);
        THttpGateway gateway(factory);
        TConnectionLimits limits;
        limits.ReadTimeoutMs = kReadTimeoutMs;
        limits.PreLoginIdleTimeoutMs = PreLoginIdleMs;
        TConnectionBudget budget(limits);
        listener.SetBudget(&budget);
        gateway.SetBudget(&budget);
        auto log = [this](const QString& s) {
            std::lock_guard<std::mutex> l(LogLock);
            LogLines << s;
        };
        listener.SetLog(log);
        gateway.SetLog(log);
        listener.SetMaxFrameSize(1024 * 1024);
        gateway.SetMaxFrameSize(1024 * 1024);
        listener.Listen(QHostAddress::LocalHost, 0);
        gateway.Listen(QHostAddress::LocalHost, 0);
        Listener = &listener;
        Gateway = &gateway;
        SocketPort = listener.Port();
        HttpPort = gateway.Port();
        exec();
        listener.Close();
        gateway.Close();
        Listener = nullptr;
        Gateway = nullptr;
    }
    bool LogHas(const QString& part)
    {
        std::lock_guard<std::mutex> l(LogLock);
        for (const QString& s : LogLines)
            if (s.contains(part))
                return true;
        return false;
    }
};

class RpcTransport : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureCoreApp();
        FServer.start();
        while (FServer.SocketPort == 0 || FServer.HttpPort == 0)
            QThread::msleep(5);
    }
    void TearDown() override
    {
        FServer.quit();
        FServer.wait();
        EXPECT_EQ(gLiveEndpoints.load(), 0) << "an endpoint outlived the server";
    }
    template <typename Pred> static bool WaitFor(Pred p, int ms = 5000)
    {
        for (int i = 0; i < ms / 5; ++i) {
            if (p())
                return true;
            QThread::msleep(5);
        }
        return p();
    }
    TServerThread FServer;
};

} // namespace

TEST(RpcFrame, AssemblesFramesFromAnySplitAndRefusesOversize)
{
    const QByteArray stream = EncodeFrame("abc") + EncodeFrame(QByteArray()) + EncodeFrame(QByteArray(1000, 'x'));
    for (int step : {1, 3, 7, 1000, 5000}) {
        TFrameAssembler a;
        QList<QByteArray> got;
        for (qsizetype i = 0; i < stream.size(); i += step) {
            a.Append(stream.mid(i, step));
            QByteArray f;
            while (a.Next(f))
                got << f;
        }
        ASSERT_EQ(got.size(), 3) << step;
        EXPECT_EQ(got[0], "abc");
        EXPECT_TRUE(got[1].isEmpty());
        EXPECT_EQ(got[2].size(), 1000);
    }
    // a large frame arriving in pieces is held in its own room, not in the doubled room of growth
    const QByteArray large = EncodeFrame(QByteArray(3 << 20, 'y'));
    TFrameAssembler a;
    QByteArray got;
    for (qsizetype i = 0; i < large.size(); i += 65536) {
        EXPECT_FALSE(a.Complete());
        EXPECT_FALSE(a.Next(got));
        a.Append(large.mid(i, 65536));
    }
    EXPECT_TRUE(a.Complete()) << "told without taking it";
    EXPECT_TRUE(a.Complete());
    ASSERT_TRUE(a.Next(got));
    EXPECT_FALSE(a.Complete());
    EXPECT_EQ(got, QByteArray(3 << 20, 'y'));
    EXPECT_LE(got.capacity(), (3 << 20) + 16);
    a.Append(EncodeFrame("next"));
    ASSERT_TRUE(a.Next(got));
    EXPECT_EQ(got, "next");

    TFrameAssembler small(10);
    small.Append(EncodeFrame(QByteArray(11, 'x')));
    QByteArray f;
    EXPECT_FALSE(small.Next(f));
    EXPECT_TRUE(small.Failed());
}

TEST_F(RpcTransport, SocketCallsReachOneEndpointPerConnection)
{
    TRpcSocketClient a(QStringLiteral("127.0.0.1"), FServer.SocketPort), b(QStringLiteral("127.0.0.1"), FServer.SocketPort);
    a.Open();
    b.Open();
    EXPECT_EQ(a.Call("hello"), "hello");
    EXPECT_EQ(a.Call("count"), "2");
    EXPECT_EQ(b.Call("count"), "1"); // its own module
    EXPECT_NE(a.Call("thread"), b.Call("thread"));
    const QByteArray big(512 * 1024, 'z');
    EXPECT_EQ(a.Call(big), big);
    a.Close();
    b.Close();
    EXPECT_TRUE(WaitFor([] { return gLiveEndpoints.load() == 0; })) << "closing the connection must end its module";
}

// An answer sent for is looked for without waiting: AnswerReady reads what has come and says whether the
// whole answer is here; Receive then takes it, and a call after it gets its own.
TEST_F(RpcTransport, AnAnswerIsLookedForWithoutWaitingAndTakenWhole)
{
    TRpcSocketClient a(QStringLiteral("127.0.0.1"), FServer.SocketPort);
    a.Open();
    EXPECT_FALSE(a.AnswerReady()) << "nothing asked";
    ASSERT_TRUE(a.Send("big:600000"));
    QElapsedTimer clock;
    qint64 longest = 0;
    bool ready = false;
    for (int i = 0; i < 2000 && !ready; ++i) {
        clock.start();
        ready = a.AnswerReady();
        longest = std::max(longest, clock.elapsed());
        if (!ready)
            QThread::msleep(1);
    }
    ASSERT_TRUE(ready);
    EXPECT_LT(longest, 200) << "a look never waits for the answer";
    EXPECT_EQ(a.Receive(), QByteArray(600000, 'x'));
    EXPECT_FALSE(a.AnswerReady());
    EXPECT_EQ(a.Call("count"), "2");
    a.Close();
    EXPECT_TRUE(a.AnswerReady()) << "a closed connection: Receive says why at once";
}

// Answers that the window's event loop took off the socket while they were awaited (Qt reads a socket's
// bytes into its own buffer at a turn of the loop) are taken from there: a receive does not wait for
// more bytes that will never come, whether the answers came one by one or two at a time.
TEST_F(RpcTransport, AnswersTheEventLoopReadMeanwhileAreTakenWithoutWaiting)
{
    TRpcSocketClient a(QStringLiteral("127.0.0.1"), FServer.SocketPort);
    a.SetTimeoutMs(8000);
    a.Open();
    const auto turnTheLoop = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 150) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
    };
    for (const int sent : {1, 2}) {
        SCOPED_TRACE(sent);
        for (int i = 0; i < sent; ++i)
            ASSERT_TRUE(a.Send("ahead" + QByteArray::number(i)));
        turnTheLoop();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < sent; ++i)
            EXPECT_EQ(a.Receive(), "ahead" + QByteArray::number(i));
        EXPECT_LT(clock.elapsed(), 4000) << "the answers were here: the receive waited for its time-out";
    }
    // a look after the loop took the answer finds it too
    ASSERT_TRUE(a.Send("looked"));
    turnTheLoop();
    EXPECT_TRUE(a.AnswerReady());
    EXPECT_EQ(a.Receive(), "looked");
    EXPECT_EQ(a.Call("count"), "5");
}

// An answer past the frame limit (1 MiB here) is not sent as it is: the call answers an error that
// says so and how to read instead, on both transports, and the connection goes on.
TEST_F(RpcTransport, AnAnswerPastTheFrameLimitComesBackAsAnErrorSayingSo)
{
    TRpcSocketClient socket(QStringLiteral("127.0.0.1"), FServer.SocketPort);
    TRpcHttpClient http(QStringLiteral("http://127.0.0.1:%1/httpSrvr.dll").arg(FServer.HttpPort));
    socket.Open();
    http.Open();
    for (TRpcClientTransport* t : std::initializer_list<TRpcClientTransport*> {&socket, &http}) {
        EXPECT_EQ(t->Call("big:1000000").size(), 1000000);
        const TRpcAnswer a = DecodeAnswer(t->Call("big:3000000"));
        EXPECT_FALSE(a.Ok);
        EXPECT_EQ(a.ErrorKind, TRpcErrorKind::ServerError);
        EXPECT_EQ(a.Error,
            QStringLiteral("Ответ сервера приложений (3 МБ) больше допустимого размера кадра (1 МБ) и не может быть "
                           "передан. Читайте такой список пакетами (PacketRecords)."));
        EXPECT_EQ(t->Call("hello"), "hello");
    }
}

TEST_F(RpcTransport, ManyConcurrentConnections)
{
    constexpr int kClients = 40, kCalls = 50;
    std::atomic<int> failures {0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            try {
                TRpcSocketClient cl(QStringLiteral("127.0.0.1"), FServer.SocketPort);
                cl.Open();
                for (int i = 0; i < kCalls; ++i) {
                    const QByteArray msg = QByteArray::number(c) + ':' + QByteArray::number(i);
                    if (cl.Call(msg) != msg)
                        ++failures;
                }
                if (cl.Call("count") != QByteArray::number(kCalls + 1))
                    ++failures;
            } catch (...) {
                ++failures;
            }
        });
    for (auto& t : clients)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(WaitFor([this] { return FServer.Listener->LiveConnections() == 0; })) << "threads leaked";
}

TEST_F(RpcTransport, BadClientsLoseOnlyTheirOwnConnection)
{
    TRpcSocketClient good(QStringLiteral("127.0.0.1"), FServer.SocketPort);
    good.Open();
    {
        QTcpSocket oversize;
        oversize.connectToHost(QStringLiteral("127.0.0.1"), FServer.SocketPort);
        ASSERT_TRUE(oversize.waitForConnected(3000));
        char len[4];
        qToBigEndian<quint32>(0xFFFFFFF0u, len);
        oversize.write(len, 4);
        oversize.waitForBytesWritten(1000);
        EXPECT_TRUE(WaitFor([&] {
            oversize.waitForReadyRead(10);
            return oversize.state() != QAbstractSocket::ConnectedState;
        })) << "an oversized frame must close the connection";
    }
    EXPECT_TRUE(WaitFor([this] { return FServer.LogHas(QStringLiteral("кадр отклонён")); }));
    {
        QTcpSocket halfway; // sends half a frame and vanishes
        halfway.connectToHost(QStringLiteral("127.0.0.1"), FServer.SocketPort);
        ASSERT_TRUE(halfway.waitForConnected(3000));
        halfway.write(EncodeFrame(QByteArray(100, 'q')).left(50));
        halfway.waitForBytesWritten(1000);
        halfway.abort();
    }
    TRpcSocketClient thrower(QStringLiteral("127.0.0.1"), FServer.SocketPort);
    thrower.Open();
    EXPECT_THROW(thrower.Call("boom"), EOrmelError);
    EXPECT_EQ(good.Call("still here"), "still here");
    EXPECT_EQ(good.Call("count"), "2");
}

TEST_F(RpcTransport, EndpointCanEndItsOwnConnection)
{
    TRpcSocketClient c(QStringLiteral("127.0.0.1"), FServer.SocketPort);
    c.Open();
    EXPECT_EQ(c.Call("close"), "closing");
    EXPECT_TRUE(WaitFor([] { return gLiveEndpoints.load() == 0; }));
    EXPECT_THROW(c.Call("x"), EOrmelError);
}

// A connection serves a caller's next request without turning its loop when it comes at once; what
// the loop brings still comes: the module's own close before the next call, the server's end while a
// caller goes on calling.
TEST_F(RpcTransport, ACallerWithoutPausesStillLetsItsConnectionEnd)
{
    TRpcSocketClient c(QStringLiteral("127.0.0.1"), FServer.SocketPort);
    c.Open();
    EXPECT_EQ(c.Call("count"), "1");
    EXPECT_EQ(c.Call("count"), "2");
    EXPECT_EQ(c.Call("close"), "closing");
    EXPECT_THROW(c.Call("count"), EOrmelError) << "a call after the module's close was answered";

    std::atomic<int> calls {0};
    std::atomic<bool> stop {false}, cut {false};
    std::thread caller([&] {
        TRpcSocketClient b(QStringLiteral("127.0.0.1"), FServer.SocketPort);
        b.Open();
        try {
            while (!stop)
                if (b.Call("count") == QByteArray::number(calls + 1))
                    ++calls;
            // the server has ended by now: a call that came just before its end was still answered
            b.Call("count");
        } catch (const EOrmelError&) {
            cut = true;
        }
    });
    ASSERT_TRUE(WaitFor([&] { return calls.load() >= 200; }));
    FServer.quit();
    const bool ended = FServer.wait(10000);
    stop = true;
    caller.join();
    EXPECT_TRUE(ended) << "the server did not end while a caller kept calling";
    EXPECT_TRUE(cut) << "the caller's connection outlived the server";
}

TEST_F(RpcTransport, HttpKeepsTheModuleByItsCookie)
{
    const QString url = QStringLiteral("http://127.0.0.1:%1/httpSrvr.dll").arg(FServer.HttpPort.load());
    TRpcHttpClient a(url), b(url);
    a.Open();
    b.Open();
    EXPECT_EQ(a.Call("ping"), "ping");
    EXPECT_EQ(a.Call("count"), "2");
    EXPECT_EQ(b.Call("count"), "1");
    EXPECT_FALSE(a.Cookie().isEmpty());
    EXPECT_NE(a.Cookie(), b.Cookie());
    EXPECT_EQ(a.Call("thread"), a.Call("thread")); // the same module thread across requests
    EXPECT_EQ(FServer.Gateway->LiveModules(), 2);
    EXPECT_EQ(a.Call("close"), "closing");
    EXPECT_TRUE(WaitFor([this] { return FServer.Gateway->LiveModules() == 1; }));
    EXPECT_EQ(a.Call("count"), "1") << "after its module ended, the cookie leads to a new one";
}

TEST_F(RpcTransport, HttpRefusesWhatIsNotAFramePost)
{
    auto raw = [this](const QByteArray& request) {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), FServer.HttpPort);
        s.waitForConnected(3000);
        s.write(request);
        QByteArray got;
        while (s.waitForReadyRead(2000))
            got += s.readAll();
        return got.left(got.indexOf("\r\n"));
    };
    EXPECT_EQ(raw("GET /httpSrvr.dll HTTP/1.1\r\n\r\n"), "HTTP/1.1 405 Method Not Allowed");
    EXPECT_EQ(raw("POST /other HTTP/1.1\r\nContent-Length: 0\r\n\r\n"), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(raw("POST /httpSrvr.dll HTTP/1.1\r\n\r\n"), "HTTP/1.1 411 Length Required");
    EXPECT_EQ(raw("POST /httpSrvr.dll HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"), "HTTP/1.1 400 Bad Request");
    EXPECT_EQ(raw("POST /httpSrvr.dll HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n"), "HTTP/1.1 413 Payload Too Large");
    EXPECT_EQ(FServer.Gateway->LiveModules(), 0);
}

TEST_F(RpcTransport, AFrameThatTricklesIsCutOneThatFlowsArrives)
{
    QTcpSocket slow;
    slow.connectToHost(QStringLiteral("127.0.0.1"), FServer.SocketPort);
    ASSERT_TRUE(slow.waitForConnected(3000));
    const QByteArray small = EncodeFrame(QByteArray(100, 's'));
    QElapsedTimer t;
    t.start();
    for (qsizetype i = 0; i < small.size() && slow.state() == QAbstractSocket::ConnectedState && t.elapsed() < 5000; ++i) {
        slow.write(small.mid(i, 1));
        slow.waitForBytesWritten(100);
        slow.waitForReadyRead(100);
    }
    EXPECT_NE(slow.state(), QAbstractSocket::ConnectedState) << "a byte every 100 ms never makes a frame in time";
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_TRUE(WaitFor([this] { return FServer.LogHas(QStringLiteral("кадр не получен за 500 мс")); }));

    // 768 KiB in pieces of 96 KiB every 150 ms: longer than the time-out, but the data keeps coming.
    QTcpSocket steady;
    steady.connectToHost(QStringLiteral("127.0.0.1"), FServer.SocketPort);
    ASSERT_TRUE(steady.waitForConnected(3000));
    const QByteArray big = EncodeFrame(QByteArray(768 * 1024, 'b'));
    for (qsizetype i = 0; i < big.size(); i += 96 * 1024) {
        steady.write(big.mid(i, 96 * 1024));
        steady.waitForBytesWritten(1000);
        QThread::msleep(150);
    }
    TFrameAssembler answer;
    QByteArray echoed;
    for (int i = 0; i < 100 && !answer.Next(echoed); ++i) {
        steady.waitForReadyRead(100);
        answer.Append(steady.readAll());
    }
    EXPECT_EQ(echoed.size(), 768 * 1024);
}

TEST_F(RpcTransport, AnHttpModuleEndsWithItsConnectionUntilItOutlivesIt)
{
    const QString url = QStringLiteral("http://127.0.0.1:%1/httpSrvr.dll").arg(FServer.HttpPort.load());
    TRpcHttpClient a(url), b(url);
    a.Open();
    b.Open();
    EXPECT_EQ(a.Call("count"), "1");
    EXPECT_EQ(b.Call("login"), "login");
    EXPECT_EQ(FServer.Gateway->LiveModules(), 2);
    a.Close();
    b.Close();
    EXPECT_TRUE(WaitFor([this] { return FServer.Gateway->LiveModules() == 1; }));
    QThread::msleep(300);
    EXPECT_EQ(FServer.Gateway->LiveModules(), 1) << "only the one that outlives its connection";
}

// Before log-in a connection that keeps calling stays however long it works; one that falls silent
// goes once the idle time has passed since its last call.
class RpcTransportIdle : public RpcTransport {
protected:
    void SetUp() override
    {
        FServer.PreLoginIdleMs = 800;
        RpcTransport::SetUp();
    }
};

TEST_F(RpcTransportIdle, ACallingConnectionStaysASilentOneGoes)
{
    TRpcSocketClient busy(QStringLiteral("127.0.0.1"), FServer.SocketPort);
    busy.Open();
    QElapsedTimer t;
    t.start();
    int calls = 0;
    while (t.elapsed() < 2500) {
        ASSERT_EQ(busy.Call("count"), QByteArray::number(++calls)) << "closed after " << t.elapsed() << " ms of calls";
        QThread::msleep(150);
    }
    // silent from now on: closed after the idle time, not at once and not much later
    QTcpSocket raw;
    raw.connectToHost(QStringLiteral("127.0.0.1"), FServer.SocketPort);
    ASSERT_TRUE(raw.waitForConnected(3000));
    t.restart();
    QThread::msleep(300);
    EXPECT_EQ(raw.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(raw.waitForDisconnected(3000));
    EXPECT_GE(t.elapsed(), 700);
    EXPECT_ANY_THROW(busy.Call("count")) << "the busy connection went idle too";
}

namespace {

// A plain client socket whose receive room is small, so the server's answers do not fit the kernel
// at once and the rest has to wait for the reader.
int ConnectWithSmallRoom(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int room = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void SendAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        done += n;
    }
}

// Reads frames until `count` are whole or the time is up.
QList<QByteArray> ReadFrames(int fd, int count, int ms = 10000)
{
    TFrameAssembler frames(4 * 1024 * 1024);
    QList<QByteArray> got;
    QElapsedTimer t;
    t.start();
    char buf[8192];
    while (got.size() < count && t.elapsed() < ms) {
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        frames.Append(QByteArray(buf, static_cast<qsizetype>(n)));
        QByteArray one;
        while (frames.Next(one))
            got << one;
    }
    return got;
}

} // namespace

// Frames that come together are all answered, in order; answers the reader is slow to take wait in
// order behind the one the kernel took in part; a reader that leaves with answers unread costs the
// server nothing but its connection; a request sent just before the client stops sending is answered.
TEST_F(RpcTransport, AnswersKeepTheirOrderWhateverTheReaderTakesAtOnce)
{
    const int fd = ConnectWithSmallRoom(FServer.SocketPort);
    ASSERT_GE(fd, 0);
    // more than the kernel holds for one socket (4 MiB at most), so part of it must queue
    QByteArray burst;
    for (int i = 0; i < 5; ++i)
        burst += EncodeFrame("big:1000000");
    burst += EncodeFrame("count") + EncodeFrame("hello");
    const QByteArray last = EncodeFrame("big:70000");
    burst += last.left(3); // a frame's head split from its rest
    SendAll(fd, burst);
    QThread::msleep(200);
    SendAll(fd, last.mid(3));
    const QList<QByteArray> got = ReadFrames(fd, 8);
    ASSERT_EQ(got.size(), 8);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(got[i], QByteArray(1000000, 'x')) << i;
    EXPECT_EQ(got[5], "6");
    EXPECT_EQ(got[6], "hello");
    EXPECT_EQ(got[7], QByteArray(70000, 'x'));
    ::close(fd);

    const int leaver = ConnectWithSmallRoom(FServer.SocketPort);
    ASSERT_GE(leaver, 0);
    SendAll(leaver, EncodeFrame("big:1000000") + EncodeFrame("big:1000000"));
    QThread::msleep(100);
    ::close(leaver);
    EXPECT_TRUE(WaitFor([this] { return FServer.Listener->LiveConnections() == 0; })) << "a left reader's thread stayed";

    const int halfway = ConnectWithSmallRoom(FServer.SocketPort);
    ASSERT_GE(halfway, 0);
    SendAll(halfway, EncodeFrame("count"));
    ::shutdown(halfway, SHUT_WR);
    const QList<QByteArray> answer = ReadFrames(halfway, 1);
    ASSERT_EQ(answer.size(), 1);
    EXPECT_EQ(answer[0], "1");
    ::close(halfway);
    EXPECT_TRUE(WaitFor([this] { return FServer.Listener->LiveConnections() == 0; }));
}
