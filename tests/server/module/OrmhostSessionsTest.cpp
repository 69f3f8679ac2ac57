// The real ormhost against clients that would lock others out: sessions left without closing, two
// servers on one cluster, descriptors held by orphans, idle sockets before log-in, guessing of
// passwords in parallel and from one address, older stored passwords, the user list before log-in, a
// database connection that drops, and connections that would flush the work log. Hostile clients
// connect from loopback addresses of their own (127.0.0.2 and up).
#include "LoopbackPeers.h"
#include "OrmhostProcess.h"
#include "QtTestApp.h"
#include "RpcTestCalls.h"
#include "db/ClientDataSet.h"
#include "rpc/DispatchConnection.h"
#include "rpc/RemoteAppServer.h"
#include "rpc/RpcFrame.h"
#include "server/utils/PasswordHash.h"
#include "shared/interface/IDMInterface.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

using namespace ormel;
using namespace ormel::rpc;
using ormel::test::ConnectFrom;
using ormel::test::RpcCall;
using ormel::test::TOrmhostProcess;
using ormel::test::WaitFor;

namespace {

constexpr int32_t kIterations = 1000; // the test servers' own
const QString kAdminPassword = QStringLiteral("Пароль администратора 9");
const QString kNotFound = QStringLiteral("Пользователь с таким именем и паролем не найден");

// A client over a plain socket from a loopback address of its own.
class TPeer {
public:
    TPeer(int AHost, quint16 APort)
        : FFd(ConnectFrom(AHost, APort, 30))
    {
    }
    ~TPeer()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;
    bool Open() const { return FFd >= 0; }
    int Fd() const { return FFd; }

    TRpcAnswer Call(const QString& AMember, VariantArray AArgs = {}, const QByteArray& AKey = {})
    {
        TRpcRequest r;
        r.Member = AMember;
        r.Args = std::move(AArgs);
        r.SessionKey = AKey;
        const QByteArray frame = EncodeFrame(EncodeRequest(r));
        if (FFd < 0 || ::send(FFd, frame.constData(), static_cast<size_t>(frame.size()), MSG_NOSIGNAL) != frame.size())
            return Failed(QStringLiteral("not sent"));
        QByteArray payload;
        while (!FFrames.Next(payload)) {
            char buf[65536];
            const ssize_t n = ::recv(FFd, buf, sizeof buf, 0);
            if (n <= 0)
                return Failed(QStringLiteral("closed"));
            FFrames.Append(QByteArray(buf, static_cast<int>(n)));
        }
        return DecodeAnswer(payload);
    }
    TRpcAnswer Login(const QString& AName, const QString& APassword)
    {
        return Call(QStringLiteral("Login"),
            {Variant(AName), Variant(APassword), Variant("127.0.0.1"), Variant("DOMAIN"), Variant("pc-7"), Variant("clerk"),
                Variant(""), Variant(""), Variant("")});
    }
    // Closed by the server. What it sent before closing (the refusal at a cap) is read away first and
    // kept for Unasked(): a socket with unread bytes may still be one the server has closed.
    bool Closed()
    {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(FFd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) {
                FFrames.Append(QByteArray(buf, static_cast<int>(n)));
                continue;
            }
            return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }
    // The answers that came without a call.
    std::vector<TRpcAnswer> Unasked()
    {
        std::vector<TRpcAnswer> answers;
        QByteArray payload;
        while (FFrames.Next(payload))
            answers.push_back(DecodeAnswer(payload));
        return answers;
    }

private:
    static TRpcAnswer Failed(const QString& AWhy)
    {
        TRpcAnswer a;
        a.Ok = false;
        a.Error = AWhy;
        return a;
    }
    int FFd;
    TFrameAssembler FFrames;
};

class OrmhostSessionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureCoreApp();
        test::PgConn c = FDb.Connect();
        test::PgExec(c.get(),
            "update AdmUsers set Password = '" + server::MakePasswordHash(kAdminPassword, kIterations).toStdString()
                + "' where ID = 1");
    }
    void TearDown() override
    {
        for (auto& h : FHosts)
            h.reset();
        if (!FRole.empty()) {
            test::PgConn admin = FDb.Connect();
            test::PgExec(admin.get(), "drop owned by \"" + FRole + "\"");
            test::PgExec(admin.get(), "drop role \"" + FRole + "\"");
        }
    }

    TOrmhostProcess& Start(const std::map<QString, QString>& ASettings = {}, int AOpenFiles = 0)
    {
        FHosts.push_back(std::make_unique<TOrmhostProcess>(
            FDb.Env(), FDb.Name(), ASettings, AOpenFiles, FRole.empty() ? QString() : QString::fromStdString(FRole)));
        TOrmhostProcess& h = *FHosts.back();
        EXPECT_TRUE(h.SettingsWritten());
        std::string why;
        EXPECT_TRUE(h.Start(&why)) << why;
        return h;
    }
    // The servers log in as a role of their own, not a superuser, with that connection limit.
    void UseRole(int ALimit)
    {
        FRole = "ormhost_" + FDb.Name().toStdString();
        test::PgConn admin = FDb.Connect();
        test::PgExec(admin.get(), "create role \"" + FRole + "\" login nosuperuser connection limit " + std::to_string(ALimit));
        test::PgExec(admin.get(), "grant connect on database \"" + FDb.Name().toStdString() + "\" to \"" + FRole + "\"");
        test::PgExec(admin.get(), "grant all on all tables in schema public, cfg, gen to \"" + FRole + "\"");
    }
    int RoleBackends()
    {
        test::PgConn admin = FDb.Connect();
        return std::stoi(test::PgValue(admin.get(), "select count(*) from pg_stat_activity where usename = '" + FRole + "'"));
    }
    std::string Value(const std::string& ASQL)
    {
        test::PgConn c = FDb.Connect();
        return test::PgValue(c.get(), ASQL);
    }
    void Exec(const std::string& ASQL)
    {
        test::PgConn c = FDb.Connect();
        test::PgExec(c.get(), ASQL);
    }

    test::PgTestDatabase FDb;
    std::string FRole;
    std::vector<std::unique_ptr<TOrmhostProcess>> FHosts;
};

struct TSessionRef {
    QString ID;
    QByteArray Key;
};

// Logs in over a connection of its own and leaves without closing the session.
TSessionRef LeaveLoggedIn(quint16 APort, int AHost = 1)
{
    TPeer c(AHost, APort);
    const TRpcAnswer s = c.Call(QStringLiteral("CreateSession"));
    EXPECT_TRUE(s.Ok) << s.Error.toStdString();
    const TRpcAnswer l = c.Login(QStringLiteral("admin"), kAdminPassword);
    EXPECT_EQ(l.Result.AsInteger(), 0) << l.Error.toStdString()
                                       << (l.OutArgs.empty() ? "" : l.OutArgs[0].AsString().toStdString());
    return {s.Result.AsString(), s.SessionKey};
}

} // namespace

// Sessions left without CloseSession give their backends back, a user keeps only the latest three,
// and a session found again works on a backend of its own.
TEST_F(OrmhostSessionsTest, SessionsLeftOpenHoldNoBackendAndOnlyTheLatestFewAreKept)
{
    TOrmhostProcess& host = Start();
    std::vector<TSessionRef> left;
    for (int i = 0; i < 8; ++i)
        left.push_back(LeaveLoggedIn(host.SocketPort()));
    const std::string backends = "select count(*) from pg_stat_activity where datname = current_database() and "
                                 "pid <> pg_backend_pid()";
    EXPECT_TRUE(WaitFor([&] { return Value(backends) == "0"; }, 10000)) << Value(backends) << " backends held by orphans";
    for (size_t i = 0; i < left.size(); ++i) {
        TPeer c(1, host.SocketPort());
        const TRpcAnswer found = c.Call(QStringLiteral("FindSession"), {Variant(left[i].ID)}, left[i].Key);
        ASSERT_TRUE(found.Ok) << found.Error.toStdString();
        EXPECT_EQ(found.Result.AsInteger(), i >= left.size() - 3 ? 1 : 0) << "session " << i;
        if (found.Result.AsInteger() != 1)
            continue;
        const TRpcAnswer date = c.Call(QStringLiteral("GetServerDate"));
        EXPECT_TRUE(date.Ok) << date.Error.toStdString();
        EXPECT_TRUE(c.Call(QStringLiteral("CloseSession")).Ok);
    }
    EXPECT_TRUE(host.LogText().contains(QStringLiteral("у пользователя 1 сессий без подключения больше 3")));
}

// Two servers on one cluster keep their modules' backends together below the database's limit of
// their login, with the administrators' reserve free.
TEST_F(OrmhostSessionsTest, TwoServersOnOneClusterShareItsBackends)
{
    UseRole(30);
    TOrmhostProcess& a = Start({{QStringLiteral("Database/AdminReserve"), QStringLiteral("5")}});
    TOrmhostProcess& b = Start({{QStringLiteral("Database/AdminReserve"), QStringLiteral("5")}});
    std::vector<std::unique_ptr<TPeer>> peers;
    std::atomic<int> opened {0};
    for (int i = 0; i < 60; ++i) {
        peers.push_back(std::make_unique<TPeer>(2 + i / 10, (i % 2 ? a : b).SocketPort()));
        ASSERT_TRUE(peers.back()->Open());
    }
    std::vector<std::thread> threads;
    for (auto& p : peers)
        threads.emplace_back([&, peer = p.get()] { opened += peer->Call(QStringLiteral("Connect")).Result.AsInteger() == 0; });
    for (auto& t : threads)
        t.join();
    // attempts that meet at the last backends may both step back: never more than the room
    EXPECT_LE(opened.load(), 25);
    EXPECT_GE(opened.load(), 15);
    EXPECT_LE(RoleBackends(), 25);
    EXPECT_NO_THROW(test::PgConnect(FDb.ConnInfo() + " user=" + FRole)) << "the administrators' reserve is free";
    peers.clear();
}

// Descriptors are counted whoever holds them: many orphaned sessions and a crowd of idle sockets
// at an open-files limit of 400 leave the server up and serving.
TEST_F(OrmhostSessionsTest, OrphansAndIdleSocketsAtAnOpenFilesLimitOf400LeaveTheServerServing)
{
    TOrmhostProcess& host = Start({{QStringLiteral("Sessions/MaxOrphansPerUser"), QStringLiteral("0")},
                                      {QStringLiteral("Transport/MaxPreLoginConnectionsPerPeer"), QStringLiteral("0")}},
        400);
    for (int i = 0; i < 120; ++i)
        LeaveLoggedIn(host.SocketPort());
    std::vector<std::unique_ptr<TPeer>> idle;
    for (int i = 0; i < 300; ++i) {
        idle.push_back(std::make_unique<TPeer>(2 + i / 50, host.SocketPort()));
        ASSERT_TRUE(idle.back()->Open()) << i;
    }
    QThread::msleep(500);
    EXPECT_EQ(host.Process().state(), QProcess::Running) << host.LogText().right(2000).toStdString();
    idle.resize(20); // most go: room again
    QThread::msleep(300);
    TPeer good(1, host.SocketPort());
    ASSERT_TRUE(good.Call(QStringLiteral("CreateSession")).Ok);
    EXPECT_EQ(good.Login(QStringLiteral("admin"), kAdminPassword).Result.AsInteger(), 0);
    EXPECT_TRUE(good.Call(QStringLiteral("GetServerDate")).Ok);
    EXPECT_FALSE(host.LogText().contains(QStringLiteral("Too many open files")));
}

// A thousand idle sockets from ten addresses before log-in: new clients still get in, and the idle
// ones go after the short idle time of connections before log-in.
TEST_F(OrmhostSessionsTest, IdleSocketsBeforeLogInDoNotShutOutNewClients)
{
    TOrmhostProcess& host = Start({{QStringLiteral("Transport/PreLoginIdleTimeout"), QStringLiteral("3")}});
    std::vector<std::unique_ptr<TPeer>> idle;
    for (int i = 0; i < 1000; ++i)
        idle.push_back(std::make_unique<TPeer>(2 + i / 100, host.SocketPort()));
    QThread::msleep(2500); // idle ones now
    for (int host_ : {1, 50}) {
        TPeer fresh(host_, host.SocketPort());
        const TRpcAnswer s = fresh.Call(QStringLiteral("CreateSession"));
        ASSERT_TRUE(s.Ok) << host_ << ": " << s.Error.toStdString() << host.LogText().right(3000).toStdString();
        EXPECT_EQ(fresh.Login(QStringLiteral("admin"), kAdminPassword).Result.AsInteger(), 0) << host_;
        EXPECT_TRUE(fresh.Call(QStringLiteral("GetServerDate")).Ok) << host_;
    }
    // a logged-in connection stays; the idle ones before log-in are closed
    TPeer kept(1, host.SocketPort());
    ASSERT_TRUE(kept.Call(QStringLiteral("CreateSession")).Ok);
    ASSERT_EQ(kept.Login(QStringLiteral("admin"), kAdminPassword).Result.AsInteger(), 0);
    EXPECT_TRUE(WaitFor(
        [&] {
            for (const auto& p : idle)
                if (p->Open() && !p->Closed())
                    return false;
            return true;
        },
        15000));
    // A burst faster than the idle time is refused past the cap before log-in, each with the answer
    // that says so; the others were closed when they had been idle too long or made room.
    int refused = 0;
    for (const auto& p : idle)
        for (const TRpcAnswer& a : p->Unasked()) {
            EXPECT_TRUE(!a.Ok && a.ErrorKind == TRpcErrorKind::Budget) << a.Error.toStdString();
            ++refused;
        }
    EXPECT_LE(refused, 250) << "three quarters of MaxConnections may be before log-in";
    EXPECT_TRUE(kept.Call(QStringLiteral("GetServerDate")).Ok);
}

// Guessing is bounded: parallel attempts on one account count each, the administrator's password
// no longer stands for an account while the administrator's own is locked, CheckUserPassword counts
// and is written, a failed attempt makes its address wait, and an older "?" form opens to no
// Cyrillic password.
TEST_F(OrmhostSessionsTest, GuessingPasswordsIsBounded)
{
    TOrmhostProcess& host = Start({{QStringLiteral("Login/MaxFailureDelay"), QStringLiteral("1000")}});
    Exec("update cfg.Settings set LimitUserAttemptConnection = 5, PeriodUserAttemptConnection = 10, "
         "LockedUserAfterLimitAttemptCon = false");
    // 40 attempts at once from 40 addresses
    std::atomic<int> checked {0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 40; ++i)
        threads.emplace_back([&, i] {
            TPeer c(10 + i, host.SocketPort());
            c.Call(QStringLiteral("CreateSession"));
            const TRpcAnswer a = c.Login(QStringLiteral("ivanova"), QStringLiteral("guess %1").arg(i));
            checked += !a.OutArgs.empty() && a.OutArgs[0].AsString().contains(kNotFound);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(checked.load(), 5);

    // the administrator's override while the administrator's own account is locked
    Exec("update AdmUserLogs set LogIn = LogIn - interval '1 day'");
    Exec("update AdmUsers set Password = '" + server::MakePasswordHash(QStringLiteral("её"), kIterations).toStdString()
        + "' where ID = 3");
    Exec("update AdmUsers set IsLocked = true where ID = 1");
    {
        TPeer c(60, host.SocketPort());
        c.Call(QStringLiteral("CreateSession"));
        EXPECT_EQ(c.Login(QStringLiteral("ivanova"), kAdminPassword).Result.AsInteger(), 1);
    }
    Exec("update AdmUsers set IsLocked = false where ID = 1");

    // CheckUserPassword is counted and written like a log-in
    {
        TPeer c(61, host.SocketPort());
        c.Call(QStringLiteral("CreateSession"));
        ASSERT_EQ(c.Login(QStringLiteral("ivanova"), QStringLiteral("её")).Result.AsInteger(), 0);
        const std::string before = Value("select count(*) from AdmUserLogs where UserName = 'ivanova'");
        for (int i = 0; i < 6; ++i)
            c.Call(QStringLiteral("CheckUserPassword"), {Variant("ivanova"), Variant("wrong"), Variant("")});
        const TRpcAnswer right = c.Call(QStringLiteral("CheckUserPassword"), {Variant("ivanova"), Variant("её"), Variant("")});
        EXPECT_EQ(right.Result.AsInteger(), 1) << "past the limit even the right password is not looked at";
        EXPECT_EQ(std::stoi(Value("select count(*) from AdmUserLogs where UserName = 'ivanova'")), std::stoi(before) + 7);
    }

    // each failure from one address makes its next attempt wait longer
    Exec("update cfg.Settings set LimitUserAttemptConnection = 0");
    {
        TPeer c(62, host.SocketPort());
        c.Call(QStringLiteral("CreateSession"));
        for (int i = 0; i < 3; ++i)
            c.Login(QStringLiteral("petrov"), QStringLiteral("guess"));
        QElapsedTimer t;
        t.start();
        c.Login(QStringLiteral("petrov"), QStringLiteral("guess"));
        EXPECT_GE(t.elapsed(), 1000) << "the fourth attempt waits 250 ms doubled twice (at most 1 s here)";
    }

    // the older digest made every Cyrillic letter "?"
    const std::string stored = server::GetPasswordHash(QStringLiteral("пароль")).toStdString();
    Exec("update AdmUsers set Password = '" + stored + "' where ID = 3");
    {
        TPeer c(63, host.SocketPort());
        c.Call(QStringLiteral("CreateSession"));
        const TRpcAnswer a = c.Login(QStringLiteral("ivanova"), QStringLiteral("секрет"));
        EXPECT_EQ(a.Result.AsInteger(), 1);
        EXPECT_TRUE(a.OutArgs.at(0).AsString().contains(QStringLiteral("Обратитесь к администратору за новым паролем")));
    }
    EXPECT_EQ(Value("select Password from AdmUsers where ID = 3"), stored);
}

// Before log-in the user list has the names and ids the login window shows, nothing else; after it
// the administration's list is whole.
TEST_F(OrmhostSessionsTest, TheUserListBeforeLogInCarriesOnlyWhatTheLoginWindowShows)
{
    TOrmhostProcess& host = Start();
    TSocketConnection c(IDMInterface());
    c.SetAddress(QStringLiteral("127.0.0.1:") + QString::number(host.SocketPort()));
    c.Open();
    ASSERT_FALSE(c.AppServer().Call(QStringLiteral("CreateSession")).AsString().isEmpty());
    ASSERT_EQ(c.AppServer().Call(QStringLiteral("InitConnection"), QStringLiteral("pc")).AsInteger(), 1);
    TRemoteAppServer remote(c);
    auto fields = [&] {
        db::TClientDataSet users;
        users.SetRemoteServer(&remote);
        users.SetProviderName(QStringLiteral("rUsersProv"));
        users.Open();
        QStringList names;
        for (int i = 0; i < users.Fields().Count(); ++i)
            names << users.Fields()[i]->FieldName().toLower();
        return std::make_pair(names, users.RecordCount());
    };
    const auto [before, rows] = fields();
    EXPECT_EQ(before, (QStringList {QStringLiteral("id"), QStringLiteral("name")}));
    EXPECT_EQ(rows,
        std::stoi(Value("select count(*) from AdmUsers where coalesce(IsDel, 'N') <> 'Y' and IsActive = 'Y' "
                        "and IsUser = 'Y'")));
    Variant err;
    const QString none;
    ASSERT_EQ(c.AppServer()
                  .Call(QStringLiteral("Login"), QStringLiteral("admin"), kAdminPassword, QStringLiteral("127.0.0.1"), none,
                      QStringLiteral("pc"), none, none, none, err)
                  .AsInteger(),
        0)
        << err.AsString().toStdString();
    const auto [after, all] = fields();
    EXPECT_TRUE(after.contains(QStringLiteral("isgrandadmin")));
    EXPECT_TRUE(after.contains(QStringLiteral("dolg")));
    c.Close();
}

// GetServerDate gets its database connection back once the database has dropped it, as every member.
TEST_F(OrmhostSessionsTest, GetServerDateReconnectsAfterTheDatabaseDroppedItsConnection)
{
    TOrmhostProcess& host = Start();
    TPeer c(1, host.SocketPort());
    ASSERT_TRUE(c.Call(QStringLiteral("CreateSession")).Ok);
    ASSERT_EQ(c.Login(QStringLiteral("admin"), kAdminPassword).Result.AsInteger(), 0);
    ASSERT_TRUE(c.Call(QStringLiteral("GetServerDate")).Ok);
    Exec("select pg_terminate_backend(pid) from pg_stat_activity where datname = current_database() and "
         "pid <> pg_backend_pid() and application_name not like 'pg_%'");
    c.Call(QStringLiteral("GetServerDate")); // may find it gone
    const TRpcAnswer again = c.Call(QStringLiteral("GetServerDate"));
    EXPECT_TRUE(again.Ok) << again.Error.toStdString();
}

// Connections that never log in cannot flush the work log: their lines are counted, not repeated.
TEST_F(OrmhostSessionsTest, ConnectionsBeforeLogInCannotFlushTheWorkLog)
{
    TOrmhostProcess& host = Start();
    const qsizetype start = host.LogText().toUtf8().size();
    for (int i = 0; i < 300; ++i) {
        TPeer c(2 + i % 10, host.SocketPort());
        c.Call(QStringLiteral("CreateSession"));
        c.Call(QStringLiteral("IsServerConnected"));
    }
    QThread::msleep(500);
    const qsizetype grown = host.LogText().toUtf8().size() - start;
    EXPECT_LT(grown, 60000) << "300 connections, " << grown << " bytes";
    host.Stop();
    EXPECT_TRUE(host.LogText().contains(QStringLiteral("DB.Create [B] (повторено"))) << host.LogText().right(3000).toStdString();
}

// Before log-in a connection's module is light: the login window's calls build no catalogue, which
// comes at log-in (a module that built it cost about 2 MiB).
TEST_F(OrmhostSessionsTest, ConnectionsBeforeLogInHoldLittleMemory)
{
    TOrmhostProcess& host = Start();
    {
        TPeer first(1, host.SocketPort()); // what every module shares is loaded once
        ASSERT_TRUE(first.Call(QStringLiteral("CreateSession")).Ok);
        ASSERT_EQ(first.Login(QStringLiteral("admin"), kAdminPassword).Result.AsInteger(), 0);
        EXPECT_TRUE(first.Call(QStringLiteral("CloseSession")).Ok);
    }
    QThread::msleep(500);
    const test::TProcessUsage base = test::UsageOf(host.Pid());
    constexpr int kCount = 200;
    std::vector<std::unique_ptr<TPeer>> held;
    for (int i = 0; i < kCount; ++i) {
        held.push_back(std::make_unique<TPeer>(2 + i / 50, host.SocketPort()));
        TPeer& p = *held.back();
        ASSERT_TRUE(p.Call(QStringLiteral("CreateSession")).Ok) << i;
        EXPECT_EQ(p.Call(QStringLiteral("Connect")).Result.AsInteger(), 0) << i;
        EXPECT_TRUE(p.Call(QStringLiteral("IsServerConnected")).Ok) << i;
        EXPECT_TRUE(p.Call(QStringLiteral("InitConnection"), {Variant("pc")}).Ok) << i;
    }
    const test::TProcessUsage after = test::UsageOf(host.Pid());
    const qint64 perConnection = (after.RssKiB - base.RssKiB) / kCount;
    EXPECT_LT(perConnection, 512) << base.RssKiB << " -> " << after.RssKiB << " KiB for " << kCount;
    // one of them logs in: its catalogue is there
    TPeer& last = *held.back();
    ASSERT_EQ(last.Login(QStringLiteral("admin"), kAdminPassword).Result.AsInteger(), 0);
    EXPECT_GT(last.Call(QStringLiteral("AS_GetProviderNames")).Result.AsArray().size(), 300u);
}

// A flood of connections before log-in, each opening the database, takes only the gate's places:
// what finds none is refused with the budget's answer, and a logged-in user calling throughout meets
// no error and no wait of the gate. Once the flood is over, a newcomer connects.
TEST_F(OrmhostSessionsTest, AFloodBeforeLogInPassesOnlyThroughTheGateAndLeavesLoggedInUsersWorking)
{
    TOrmhostProcess& host = Start({{QStringLiteral("Login/PreLoginDatabaseCalls"), QStringLiteral("1")},
        {QStringLiteral("Login/PreLoginDatabaseWait"), QStringLiteral("0")}});
    TPeer user(1, host.SocketPort());
    ASSERT_TRUE(user.Call(QStringLiteral("CreateSession")).Ok);
    ASSERT_EQ(user.Login(QStringLiteral("admin"), kAdminPassword).Result.AsInteger(), 0);

    std::atomic<int> passed {0}, refused {0}, otherwise {0}, running {8};
    std::vector<std::thread> flood;
    for (int t = 0; t < 8; ++t)
        flood.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                TPeer p(2 + t, host.SocketPort());
                if (!p.Call(QStringLiteral("CreateSession")).Ok) {
                    ++otherwise;
                    continue;
                }
                const TRpcAnswer c = p.Call(QStringLiteral("Connect"));
                if (c.Ok && c.Result.AsInteger() == 0)
                    ++passed;
                else if (!c.Ok && c.ErrorKind == TRpcErrorKind::Budget)
                    ++refused;
                else
                    ++otherwise;
            }
            --running;
        });
    int calls = 0;
    std::vector<QString> errors;
    while (running > 0 || calls < 20) {
        for (const char* member : {"GetServerDate", "AS_GetProviderNames"}) {
            const TRpcAnswer a = user.Call(QString::fromLatin1(member));
            if (!a.Ok)
                errors.push_back(a.Error);
            ++calls;
        }
    }
    for (auto& f : flood)
        f.join();
    EXPECT_TRUE(errors.empty()) << calls << " calls, first error: " << (errors.empty() ? "" : errors[0].toStdString());
    EXPECT_EQ(otherwise.load(), 0);
    EXPECT_GT(refused.load(), 0) << "eight at once through one place";
    EXPECT_GT(passed.load(), 0);
    EXPECT_EQ(passed + refused, 320);

    TPeer fresh(20, host.SocketPort());
    ASSERT_TRUE(fresh.Call(QStringLiteral("CreateSession")).Ok);
    EXPECT_EQ(fresh.Call(QStringLiteral("Connect")).Result.AsInteger(), 0) << "every place was given back";
    EXPECT_TRUE(user.Call(QStringLiteral("GetServerDate")).Ok);
}
