// The data module: the log-in gate, the session members and the key beside them, a reconnect that
// keeps the user, the idle shutdown with shortened times, and many clients at once over loopback.
#include "HostThread.h"
#include "QtTestApp.h"
#include "RpcTestCalls.h"
#include "server/app/Ormhost.h"
#include "server/components/DMComponents.h"
#include "server/methods/ModuleMembers.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;
using ormel::test::RpcCall;
using ormel::test::THostThread;
using namespace std::chrono_literals;

namespace {

// The modules of a test get plain pointers to the main object, the store and the manager held
// here. A module is therefore a local of the test body, gone before these members are destroyed.
class RDMTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the event loop that WaitFor runs needs an application object.
        test::EnsureCoreApp();
        SetWorkLogFolder(FDir.path());
        // a line a test before wrote within the interval would only be counted: each test starts its own
        FlushWorkLogRepeats();
    }

    QString LogText() const
    {
        QFile f(GetWorkLogFileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Runs the event loop until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()>& ACond, int AMs = 5000)
    {
        QElapsedTimer t;
        t.start();
        // The condition is asked before the clock, so it is tried at least once and a late success
        // still counts as one.
        while (!ACond()) {
            if (t.elapsed() > AMs)
                return false;
            // Events queued for this thread are handled while it waits; the short sleep after it
            // keeps the loop from taking a whole processor.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        return true;
    }

    // The members bound once, as the server binds them at start.
    static const rpc::TDispatcher& Dispatcher()
    {
        // Built at the first call and kept until the process ends, so the plain pointer that Env
        // hands out stays good across all tests.
        static const std::unique_ptr<rpc::TDispatcher> d = BuildServerDispatcher();
        return *d;
    }

    TDMEnvironment Env(bool AWithMain = true)
    {
        TDMEnvironment e;
        e.Store = &FStore;
        e.Manager = &FManager;
        // Passing false leaves the main object null, which is the state CreateSession has to
        // report as an error.
        e.Main = AWithMain ? &FMain : nullptr;
        e.Dispatcher = &Dispatcher();
        return e;
    }

    TRpcAnswer Exec(TDM& AModule, const QString& AMember, VariantArray AArgs = {}, const QByteArray& AKey = {},
        TRequestKind AKind = TRequestKind::Call)
    {
        // The request goes straight into the module in the calling thread, with no socket or host
        // between. That is why the log lines checked further down carry the test's own thread id.
        TRpcRequest r;
        r.Kind = AKind;
        r.Member = AMember;
        r.Args = std::move(AArgs);
        r.SessionKey = AKey;
        return AModule.Execute(r);
    }

    QTemporaryDir FDir;
    TServerMain FMain;
    TQDMManager FStore;
    TDMManager FManager;
};

} // namespace

TEST_F(RDMTest, BeforeLogInOnlyTheLogInMembersAnswer)
{
    TDM dm(Env(), {});
    // Kind matters as much as the name: ServerVersion may be read but not written before log-in,
    // while OldAdm may be written but not read.
    struct Case {
        const char* Member;
        VariantArray Args;
        TRequestKind Kind;
        bool Allowed;
    } cases[] = {
        {"Connect", {}, TRequestKind::Call, true},
        {"isserverconnected", {}, TRequestKind::Call, true}, // names are found ignoring case
        {"CheckConnect", {}, TRequestKind::Call, true},
        {"ServerVersion", {}, TRequestKind::PropertyGet, true},
        {"ServerVersion", {Variant("x")}, TRequestKind::PropertyPut, false},
        {"GetDBType", {}, TRequestKind::Call, true},
        {"CancelSessionRun", {Variant("{S}")}, TRequestKind::Call, true},
        {"AS_GetParams", {Variant("rUsersProv"), Variant()}, TRequestKind::Call, true},
        {"AS_GetRecords", {Variant("rAppartProv"), 0, 0, 0, Variant(""), Variant(), Variant()}, TRequestKind::Call, false},
        {"GetConnectionString", {Variant(false)}, TRequestKind::Call, false},
        {"ProxyPass", {}, TRequestKind::PropertyGet, false},
        {"getServerName", {}, TRequestKind::Call, false},
        {"HostName", {Variant("pc")}, TRequestKind::PropertyPut, false},
        // which user table the log-in reads is chosen before it
        {"OldAdm", {Variant(1)}, TRequestKind::PropertyPut, true},
        {"OldAdm", {}, TRequestKind::PropertyGet, false},
        {"NoSuchMember", {}, TRequestKind::Call, false},
    };
    for (const Case& c : cases) {
        const TRpcAnswer a = Exec(dm, QString::fromLatin1(c.Member), c.Args, {}, c.Kind);
        // Allowed means that the gate let the call through, not that it worked. A member that
        // fails for another reason, such as a missing database, still counts as allowed; an
        // unknown member must give the same not-logged-in text as a refused one.
        EXPECT_EQ(a.Ok || a.Error != NotLoggedInText(), c.Allowed) << c.Member << ": " << a.Error.toStdString();
    }
    EXPECT_EQ(Exec(dm, "CheckConnect").Result.AsInteger(), 1) << Exec(dm, "CheckConnect").Error.toStdString();

    // Once the log-in handler has said so, the rest answers too.
    ASSERT_TRUE(Exec(dm, "CreateSession").Ok);
    // Having a session is not being logged in; the gate opens with SetLoggedIn on the next line.
    EXPECT_FALSE(dm.IsLoggedIn());
    dm.SetLoggedIn(5);
    // Both members were refused in the table above, so the log-in is what makes the difference.
    for (const auto& [member, kind] :
        {std::pair {"ProxyPass", TRequestKind::PropertyGet}, std::pair {"getServerName", TRequestKind::Call}}) {
        const TRpcAnswer a = Exec(dm, member, {}, {}, kind);
        EXPECT_TRUE(a.Ok) << member << ": " << a.Error.toStdString();
    }
}

TEST_F(RDMTest, ConnectionStringOnlyForALoggedInSessionAndNeverALogin)
{
    TServerSettings s;
    s.DBType = 1;
    s.ServerName = "db1";
    s.ServerLogin = "ormhost_server";
    s.ServerPassword = "server-secret";
    s.DataBaseName = "reestr";
    // a client login left in older settings is not handed out either
    s.ClientDB.UserName = "ormel_client";
    s.ClientDB.Password = "client-secret";
    FMain.SetSettings(s);
    TDM dm(Env(), {});
    // The three steps go from no session to a session without a user to a logged-in one. The first
    // two give an empty text rather than an error.
    EXPECT_EQ(GetConnectionString(dm, false), QString()); // no session
    ASSERT_TRUE(Exec(dm, "CreateSession").Ok);
    EXPECT_EQ(GetConnectionString(dm, false), QString()); // not logged in
    dm.SetLoggedIn(3);
    for (bool odbc : {false, true}) {
        SCOPED_TRACE(odbc);
        const QString text = GetConnectionString(dm, odbc);
        EXPECT_TRUE(text.contains("db1")) << text.toStdString();
        EXPECT_TRUE(text.contains("reestr"));
        // The bare words User and Password are in the list as well, so not even an empty login
        // field may appear, in either form of the text and in any letter case.
        for (const char* secret : {"ormel_client", "client-secret", "ormhost_server", "server-secret", "User", "Password"})
            EXPECT_FALSE(text.contains(QLatin1String(secret), Qt::CaseInsensitive)) << secret << ": " << text.toStdString();
    }
    EXPECT_TRUE(GetConnectionString(dm, false).startsWith("DriverID=PG"));
    // the port the server's own connection takes from its environment goes with the text
    const QByteArray oldPort = qgetenv("PGPORT");
    qputenv("PGPORT", "55999");
    EXPECT_TRUE(GetConnectionString(dm, false).endsWith("\rPort=55999")) << GetConnectionString(dm, false).toStdString();
    // A value that is more than a number gives no Port part at all, not one cut down to 5432.
    qputenv("PGPORT", "5432; host=elsewhere");
    EXPECT_FALSE(GetConnectionString(dm, false).contains("Port="));
    qunsetenv("PGPORT");
    EXPECT_FALSE(GetConnectionString(dm, false).contains("Port="));
    if (!oldPort.isNull())
        qputenv("PGPORT", oldPort);
}

TEST_F(RDMTest, SessionMembersWithTheirKeyAndLogLines)
{
    // Id and key are kept outside the block because they are all a client has left once its
    // connection is gone.
    QString id;
    QByteArray key;
    {
        TDM first(Env(), {});
        EXPECT_EQ(FManager.Count(), 1);
        const TRpcAnswer created = Exec(first, "CreateSession");
        ASSERT_TRUE(created.Ok) << created.Error.toStdString();
        id = created.Result.AsString();
        key = created.SessionKey;
        EXPECT_GE(key.size(), 16);
        // Each test has its own main object, so the first session takes number 1.
        EXPECT_EQ(first.Session()->RDM_ID, 1);
        EXPECT_EQ(first.RDMShutdownMode, TRDMShutdownMode::smInWork);
        // The user is what lets the session outlive this module; without one the store would be
        // empty after the block.
        first.SetLoggedIn(9);
        first.Session()->UserName = "ivanov";
        // a run's cancel comes over another connection: it needs the session's secret, stops only a
        // run under way, and attaches nothing to the connection it came over
        TDM canceller(Env(), {});
        EXPECT_EQ(Exec(canceller, "CancelSessionRun", {Variant(id)}).Result.AsInteger(), 0);
        // The wrong key has the right length, so the refusal must come from its content.
        EXPECT_EQ(Exec(canceller, "CancelSessionRun", {Variant(id)}, QByteArray(key.size(), 'x')).Result.AsInteger(), 0);
        // The right key gives 0 too, because the session has no run under way that could be
        // stopped.
        EXPECT_EQ(Exec(canceller, "CancelSessionRun", {Variant(id)}, key).Result.AsInteger(), 0);
        EXPECT_FALSE(canceller.IsLoggedIn());
        EXPECT_EQ(first.Session()->UserName, "ivanov");
        // A second CreateSession on the same module makes no second session.
        EXPECT_FALSE(Exec(first, "CreateSession").Ok);
        EXPECT_EQ(FStore.Count(), 1);
    } // the connection drops: the session waits for its client
    // The modules leave the manager as they are destroyed, while the session stays in the store:
    // the two counts must part here.
    EXPECT_EQ(FManager.Count(), 0);
    EXPECT_EQ(FStore.Count(), 1);

    TDM stranger(Env(), {});
    EXPECT_EQ(Exec(stranger, "FindSession", {Variant(id)}).Result.AsInteger(), 0); // no key
    // A lookup that found nothing leaves the module in its start state, as if it had not asked.
    EXPECT_EQ(stranger.RDMShutdownMode, TRDMShutdownMode::smInStart);

    TDM second(Env(), {});
    const TRpcAnswer found = Exec(second, "FindSession", {Variant(id)}, key);
    ASSERT_TRUE(found.Ok);
    EXPECT_EQ(found.Result.AsInteger(), 1);
    EXPECT_TRUE(found.SessionKey.isEmpty()); // the key is handed out once, by CreateSession
    // The log-in travels with the session: this module was never told of a user itself.
    EXPECT_TRUE(second.IsLoggedIn());
    EXPECT_EQ(second.Session()->UserName, "ivanov");
    // A module with a session is not given another one: logged, and 0.
    EXPECT_EQ(Exec(second, "FindSession", {Variant(id)}, key).Result.AsInteger(), 0);

    ASSERT_TRUE(Exec(second, "CloseSession").Ok);
    EXPECT_EQ(FStore.Count(), 0);
    EXPECT_TRUE(Exec(second, "CloseSession").Ok); // without a session: only the log line

    // All modules of this test ran in this thread, so one id fits every expected line.
    const QString t = QString::number(CurrentWorkLogThreadId());
    const QString log = LogText();
    // The texts are compared to the letter, including the two spaces before the bracket in some of
    // them. The line about a session not found comes from the module that had the right id but no
    // key.
    for (const QString& line : {
             QStringLiteral("DB.Create [B] (%1)").arg(t),
             QStringLiteral("DB.CreateSession создание сессии [B] (%1)").arg(t),
             QStringLiteral("DB.CreateSession создание сессии [E] (%1)").arg(t),
             QStringLiteral("DB.FindSession поиск и восстановление сессии \"%1\" (%2)").arg(id, t),
             QStringLiteral("DB.FindSession количество сессии = 1 (%1)").arg(t),
             QStringLiteral("DB.FindSession сессия \"%1\" не найдена (%2)").arg(id, t),
             QStringLiteral("DB.FindSession сессия \"%1\" найдена  (%2)").arg(id, t),
             QStringLiteral("DB.FindSession ОШИБКА при поиске сессии \"%1\"  (Поиск сессии для RDM который уже связан с сессией "
                            "запрещен!)(%2)")
                 .arg(id, t),
             QStringLiteral("DB.CloseSession (%1)").arg(t),
             QStringLiteral("DB.CloseSession завершение сессии \"%1\" (%2)").arg(id, t),
             QStringLiteral("DB.CloseSession связь с сессией отсутствует (%1)").arg(t),
             QStringLiteral("DB.Destroy [E] (%1)").arg(t),
         })
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
}

TEST_F(RDMTest, TheSessionTakesOverTheComponentsAsOneObject)
{
    QString id;
    QByteArray key;
    // Kept for comparing addresses only. The object belongs to the first module at the start and
    // to the session after CreateSession.
    TDMComponents* components = nullptr;
    {
        TDM first(Env(), {});
        components = &first.Components();
        // A query with a known text marks the object, so that the second module can show it got
        // the contents as well as the address.
        components->AddQuery(QStringLiteral("ProbeQry")).SetSQL(QStringLiteral("select 1 as One"));
        const TRpcAnswer created = Exec(first, "CreateSession");
        ASSERT_TRUE(created.Ok) << created.Error.toStdString();
        id = created.Result.AsString();
        key = created.SessionKey;
        EXPECT_EQ(first.Session()->Components.get(), components) << "moved, not copied";
        // The first module goes on working with the same object, now reached through its session.
        EXPECT_EQ(&first.Components(), components);
        first.SetLoggedIn(4); // a session without a user would end with its module
    }
    TDM second(Env(), {});
    // The comparison means something because the session still keeps the old object alive, so its
    // address cannot have been given to a new one.
    EXPECT_NE(&second.Components(), components) << "a fresh module has its own until it finds a session";
    ASSERT_EQ(Exec(second, "FindSession", {Variant(id)}, key).Result.AsInteger(), 1);
    EXPECT_EQ(&second.Components(), components);
    // The name is written in small letters to show that queries are found whatever the case.
    ASSERT_NE(second.Components().FindQuery(QStringLiteral("probeqry")), nullptr);
    EXPECT_EQ(second.Components().FindQuery(QStringLiteral("ProbeQry"))->SQL(), "select 1 as One");
    // The module's shortcut to the connection must follow the change of components and not stay
    // with those it started with.
    EXPECT_EQ(&second.Components().OrmelDB(), &second.OrmelDB());
}

TEST_F(RDMTest, CreateSessionFailsWithoutTheMainObject)
{
    TDM dm(Env(false), {});
    const TRpcAnswer a = Exec(dm, "CreateSession");
    EXPECT_FALSE(a.Ok);
    EXPECT_EQ(a.Error, "Отсутствует главная форма на сервере");
    EXPECT_TRUE(
        LogText().contains("DB.CreateSession ОШИБКА при создании сессии на этапе 3 (Отсутствует главная форма на сервере)"));
}

TEST_F(RDMTest, RDMStrKeepsThreeCharacters)
{
    // Uses up the numbers 1 to 5677, so the session created next gets 5678.
    for (int i = 0; i < 5677; ++i)
        FMain.GetRDM_ID();
    TDM dm(Env(), {});
    ASSERT_TRUE(Exec(dm, "CreateSession").Ok);
    EXPECT_EQ(dm.Session()->RDM_ID, 5678);
    // The text is cut after its third character: 5678 becomes 567, so the last digit is lost and
    // not the first.
    EXPECT_EQ(dm.Session()->RDMStr, "567");
}

TEST_F(RDMTest, ConnectionCounterNeverGoesBelowZero)
{
    // Taking one away at zero must leave zero. Had the counter gone to -1, the two modules below
    // would bring it to 1 and not to 2.
    FMain.AddConnection(-1);
    EXPECT_EQ(FMain.ConnectCount(), 0);
    {
        TDM a(Env(), {});
        TDM b(Env(), {});
        EXPECT_EQ(FMain.ConnectCount(), 2);
    }
    EXPECT_EQ(FMain.ConnectCount(), 0);
}

TEST_F(RDMTest, ModuleNumbersFromManyThreadsAreDistinctAndConsecutive)
{
    std::vector<std::thread> threads;
    // The outer vector has its full size before the threads start and each thread fills its own
    // part, so the numbers are gathered without a lock.
    std::vector<std::vector<int32_t>> got(8);
    // The thread's index is captured by value because the loop variable goes on changing while the
    // threads run.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i)
                got[t].push_back(FMain.GetRDM_ID());
        });
    for (auto& t : threads)
        t.join();
    std::vector<int32_t> all;
    for (auto& g : got)
        all.insert(all.end(), g.begin(), g.end());
    // Sorted, the 8 x 500 numbers must read 1 to 4000. A number given out twice shifts the rest:
    // 1, 2, 2 fails at the third place, where 3 is expected.
    std::sort(all.begin(), all.end());
    for (size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i], int32_t(i + 1));
}

// Idle shutdown over a real listener, the times shortened: a minute lasts 40 ms.
class RDMIdleTest : public RDMTest {
protected:
    static TDMTimings Short()
    {
        TDMTimings t;
        // Before a session exists the timer ticks at this longer interval, and afterwards at the
        // shorter WorkInterval.
        t.StartInterval = 150ms;
        t.WorkInterval = 30ms;
        t.Minute = 40ms;
        t.StartTimeOut = 3; // 120 ms
        return t;
    }
};

TEST_F(RDMIdleTest, ModuleWithoutSessionEndsAtTheFirstTick)
{
    THostThread host(FMain, Short());
    ASSERT_TRUE(host.Started()) << host.Error().toStdString();
    TRpcSocketClient client(QStringLiteral("127.0.0.1"), host->SocketPort());
    client.Open();
    // The answer proves that the module exists. Without it the wait for a count of zero could
    // succeed before the module was even made.
    ASSERT_TRUE(RpcCall(client, "Hi").Ok);
    EXPECT_TRUE(WaitFor([&] { return host->Manager().Count() == 0; }));
    EXPECT_TRUE(LogText().contains("DB.TimerShutdown уничтожение DM по timeout ожидания создания/поиска сессии ("));
    // The connection ends with its module, so the next call fails instead of getting a new module.
    EXPECT_THROW(RpcCall(client, "Hi"), EOrmelError);
}

TEST_F(RDMIdleTest, SilentModuleEndsOnTheFourthIdleTickAndCheckConnectKeepsItAlive)
{
    // A longer minute than the others: a keep-alive round trip on a loaded machine must stay inside the limit.
    TDMTimings timings = Short();
    timings.Minute = 100ms; // the limit is 300 ms
    THostThread host(FMain, timings);
    ASSERT_TRUE(host.Started()) << host.Error().toStdString();
    TRpcSocketClient client(QStringLiteral("127.0.0.1"), host->SocketPort());
    client.Open();
    const TRpcAnswer created = RpcCall(client, "CreateSession");
    ASSERT_TRUE(created.Ok);
    host->Store().Find(created.Result.AsString())->UserID = 7; // logged in: the session outlives its module
    // Keep-alive well inside the limit: the module outlives several limits.
    QElapsedTimer t;
    t.start();
    // 1200 ms is four times the limit of 300 ms, so without the calls the module would be gone
    // long before the loop ends.
    while (t.elapsed() < 1200) {
        ASSERT_TRUE(RpcCall(client, "CheckConnect").Ok);
        QThread::msleep(10);
    }
    EXPECT_EQ(host->Manager().Count(), 1);
    // Silent now: the limit (300 ms) plus four ticks of 30 ms end it.
    t.restart();
    ASSERT_TRUE(WaitFor([&] { return host->Manager().Count() == 0; }));
    // The fourth idle tick comes after at least three whole intervals: 300 + 90 ms, less 20 ms of
    // tolerance, makes 370 ms.
    EXPECT_GE(t.elapsed(), 300 + 3 * 30 - 20);
    EXPECT_TRUE(LogText().contains("DB.TimerShutdown уничтожение DM по timeout ожидания активности ("));
    // The session survives its module and is found again with its key.
    EXPECT_EQ(host->Store().Count(), 1);
    TRpcSocketClient again(QStringLiteral("127.0.0.1"), host->SocketPort());
    again.Open();
    EXPECT_EQ(RpcCall(again, "FindSession", {created.Result}, created.SessionKey).Result.AsInteger(), 1);
}

TEST_F(RDMTest, DroppedConnectionReconnectsToItsSessionOverBothTransports)
{
    THostThread host(FMain, {}, true);
    ASSERT_TRUE(host.Started()) << host.Error().toStdString();
    const QString url = QStringLiteral("http://127.0.0.1:%1/httpSrvr.dll").arg(host->HttpPort());
    // The same steps run over the socket first and over HTTP second. Both come from make as the
    // common base type, so the body has no branch of its own.
    for (int transport = 0; transport < 2; ++transport) {
        auto make = [&]() -> std::unique_ptr<TRpcClientTransport> {
            if (transport == 0)
                return std::make_unique<TRpcSocketClient>(QStringLiteral("127.0.0.1"), host->SocketPort());
            return std::make_unique<TRpcHttpClient>(url);
        };
        auto first = make();
        first->Open();
        const TRpcAnswer created = RpcCall(*first, "CreateSession");
        ASSERT_TRUE(created.Ok) << created.Error.toStdString();
        // The session exists but nobody is logged in, so the gate must hold over the wire as well.
        EXPECT_EQ(RpcCall(*first, "GetConnectionString", {Variant(false)}).Error, NotLoggedInText());
        // Has to happen before Close, because a session without a user would end together with its
        // module.
        host->Store().Find(created.Result.AsString())->UserID = 7; // as the log-in does
        first->Close();

        auto second = make(); // a new connection, a new module
        second->Open();
        // The right id without the key finds nothing, also when it comes over a real connection.
        EXPECT_EQ(RpcCall(*second, "FindSession", {created.Result}).Result.AsInteger(), 0);
        auto third = make();
        third->Open();
        EXPECT_EQ(RpcCall(*third, "FindSession", {created.Result}, created.SessionKey).Result.AsInteger(), 1) << transport;
        // Ends the session in each round, so that the store is empty after both.
        EXPECT_TRUE(RpcCall(*third, "CloseSession").Ok);
    }
    EXPECT_EQ(host->Store().Count(), 0);
}

TEST_F(RDMTest, TwoHundredClientsAtOnceLeaveNoModuleOrThreadBehind)
{
    THostThread host(FMain);
    ASSERT_TRUE(host.Started()) << host.Error().toStdString();
    const quint16 port = host->SocketPort();
    // Linux lists one folder here for each thread of the process.
    auto threadCount = [] { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    // Counted once the host is running, so its own threads belong to the starting figure and are
    // not taken for leftovers.
    const auto threadsBefore = threadCount();
    std::atomic<int> failures {0};
    std::atomic<int> sessions {0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 200; ++c)
        clients.emplace_back([&] {
            // An exception that left the thread function would end the whole process, so it is
            // counted as a failure instead.
            try {
                TRpcSocketClient client(QStringLiteral("127.0.0.1"), port);
                // With 200 clients calling at once an answer may take long on a busy machine, and
                // slowness is not what is tested.
                client.SetTimeoutMs(60000);
                client.Open();
                if (RpcCall(client, "CreateSession").Ok)
                    ++sessions;
                // Makes 20,000 calls over all the clients, enough for them to overlap with others
                // being opened and closed.
                for (int i = 0; i < 100; ++i)
                    if (RpcCall(client, "CheckConnect").Result.AsInteger() != 1)
                        ++failures;
                if (!RpcCall(client, "CloseSession").Ok)
                    ++failures;
                client.Close();
            } catch (const std::exception&) {
                ++failures;
            }
        });
    // The counters are final only after every client thread has been joined.
    for (auto& t : clients)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(sessions.load(), 200);
    // The server notices closed connections in its own time, so the counts are waited for and not
    // read at once.
    EXPECT_TRUE(WaitFor([&] { return host->Manager().Count() == 0 && host->LiveConnections() == 0; }, 20000))
        << host->Manager().Count() << " modules, " << host->LiveConnections() << " connections";
    // Fewer threads than before is fine, since some of those counted at the start may have ended
    // in the meantime.
    EXPECT_TRUE(WaitFor([&] { return threadCount() <= threadsBefore; }, 20000))
        << threadCount() << " threads, " << threadsBefore << " before";
    EXPECT_EQ(host->Store().Count(), 0);
    // The counter must come back to zero exactly: each module counted at its start has to be taken
    // off once at its end.
    EXPECT_EQ(FMain.ConnectCount(), 0);
}
