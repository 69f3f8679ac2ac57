// The real ormhost program, headless, against a test database: the session members over the socket and
// HTTP transports with their log lines, the refusal before log-in, a second instance, and clients that
// vanish in the middle of a call, and a client dataset fed through the rpc layer's IAppServer.
#include "OrmhostProcess.h"
#include "BuildPaths.h"
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "RpcTestCalls.h"
#include "ServerTestDb.h"
#include "ServerTestSettings.h"
#include "db/ClientDataSet.h"
#include "db/DataSetProvider.h"
#include "rpc/DispatchConnection.h"
#include "rpc/RemoteAppServer.h"
#include "rpc/RpcFrame.h"
#include "server/module/RDM.h"
#include "server/utils/PasswordHash.h"
#include "server/utils/ServerSettings.h"
#include "shared/OrmelQuery.h"
#include "shared/ShareKlientServerFunc.h"
#include "shared/interface/IDMInterface.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;
using ormel::test::RpcCall;

namespace {

// A client dataset of the test's own over the same query as a provider of the server, so that the
// test can make the change packets a client would send to it.
struct TLocalDataSet {
    // The order of these members matters: each points at an earlier one (Prov at Qry, Cds at
    // Server), and C++ destroys them in reverse. The dataset therefore goes first and the
    // connection last, so nothing is left pointing at a destroyed object.
    shared::TOrmelConnection Conn;
    shared::TOrmelQuery Qry;
    db::TDataSetProvider Prov {&Qry};
    db::TProviderAppServer Server;
    db::TClientDataSet Cds;

    // AProvider must be the name of the provider on the server that the changes are meant for, and
    // ASQL must give the fields that provider expects. The rows are read straight from the test
    // database through an in-process provider, so none of the server's log-in or rights checks
    // apply here; they apply only when the delta is sent to ormhost.
    TLocalDataSet(const test::PgTestDatabase& ADb, const QString& AProvider, const QString& ASQL)
    {
        test::OpenServerDB(Conn, ADb);
        Qry.SetConnection(&Conn);
        Qry.SetSQL(ASQL);
        Prov.SetName(AProvider);
        Server.Register(Prov);
        Cds.SetRemoteServer(&Server);
        // The same name the provider got above; the dataset asks for its rows by this name when it
        // opens.
        Cds.SetProviderName(AProvider);
        Cds.Open();
    }
};

// Login with a workstation that does not matter to the test.
TRpcAnswer LoginAs(TRpcClientTransport& AClient, const QString& AName, const QString& APassword)
{
    // Nine arguments, in the order the server's Login takes them. The fifth, "pc-1", comes back in
    // HostName: for user 1 that member answers "pc-1_UserID=1". The refusal text is returned in
    // OutArgs.at(0), while Result is 0 for a log-in and 1 for a refusal.
    return RpcCall(AClient, "Login",
        {Variant(AName), Variant(APassword), Variant("127.0.0.1"), Variant("DOMAIN"), Variant("pc-1"), Variant("clerk"),
            Variant(""), Variant(""), Variant("")});
}

// Google Test builds a new fixture object for each test, so each one has a database, a settings
// file and a server process of its own. SetUp only starts the server; a test must call ReadPorts
// before it connects, because the port numbers are not known until then.
class OrmhostProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureCoreApp();
        // A fatal failure here makes Google Test skip the test body, so no test runs against a
        // server without its settings.
        ASSERT_TRUE(FHost.SettingsWritten());
        FHost.Start(FHost.Process());
    }

    // Takes the process as an argument so that the same set-up can be launched a second time next
    // to FServer, or again in FServer after it has ended.
    void Start(QProcess& AProcess) { FHost.Start(AProcess); }

    // The ports the server says it bound.
    void ReadPorts()
    {
        // The ASSERT macros return without a value, so this helper and SetAdminPassword have to
        // stay void; the reason for a failure comes back through the pointer instead.
        std::string why;
        ASSERT_TRUE(FHost.ReadPorts(&why)) << why;
    }

    // The administrator's password stored the way set-up stores it: hashed by the server program.
    void SetAdminPassword(const QString& APassword)
    {
        QProcess hash;
        // The hashing run gets the environment and the ini file of the running server, so both
        // work from the same settings.
        hash.setProcessEnvironment(FEnv);
        hash.start(ormel::test::OrmhostPath(), {QStringLiteral("--hash-password"), QStringLiteral("--ini"), FIni});
        ASSERT_TRUE(hash.waitForStarted(10000));
        // The password goes in through standard input as one UTF-8 line, which keeps its Cyrillic
        // letters intact and keeps it off the command line. Closing the channel next tells the
        // program that no more input follows.
        hash.write((APassword + QLatin1Char('\n')).toUtf8());
        hash.closeWriteChannel();
        ASSERT_TRUE(hash.waitForFinished(20000));
        ASSERT_EQ(hash.exitCode(), 0) << hash.readAllStandardError().toStdString();
        // The program ends its output with a line break; without trimmed() that break would be
        // stored as part of the hash and no password would match it.
        const QString stored = QString::fromLatin1(hash.readAllStandardOutput()).trimmed();
        // The prefix shows that a hash came back and not an error text or the password itself. Its
        // 1000 is the same number other tests here hand to MakePasswordHash.
        ASSERT_TRUE(stored.startsWith(QStringLiteral("$pbkdf2-sha512$1000$"))) << stored.toStdString();
        test::PgConn c = FDb.Connect();
        // ID 1 is the account the tests log in as "admin"; UserID answers 1 for it afterwards.
        test::PgExec(c.get(), "update AdmUsers set Password = '" + stored.toStdString() + "' where ID = 1");
    }

    QString LogText() const { return FHost.LogText(); }

    QTemporaryDir FDir; // the test's own files
    // Must stay above FHost, whose initializer reads the environment and the name from it. In the
    // reverse order of destruction the server's object also goes before the database it uses.
    test::PgTestDatabase FDb;
    test::TOrmhostProcess FHost {FDb.Env(), FDb.Name()};
    // References into FHost, not copies, so they must be declared after it. FServer stays the same
    // QProcess when a test ends the server and starts it again.
    QProcess& FServer = FHost.Process();
    const QProcessEnvironment& FEnv = FHost.Environment();
    const QString& FIni = FHost.IniFileName();
};

} // namespace

// One sequence runs over both transports, so a member that behaves differently over HTTP fails
// here. It covers the two ways a session can end without a log-in: by CloseSession, and by the
// connection going away.
TEST_F(OrmhostProcessTest, SessionMembersOverSocketAndHttpWithTheirLogLines)
{
    ReadPorts();
    TRpcSocketClient socket(QStringLiteral("127.0.0.1"), FHost.SocketPort());
    TRpcHttpClient http(QStringLiteral("http://127.0.0.1:%1/httpSrvr.dll").arg(FHost.HttpPort()));
    // The casts give both pointers one type, which the initializer list needs before the loop can
    // deduce what it holds.
    for (TRpcClientTransport* client : {static_cast<TRpcClientTransport*>(&socket), static_cast<TRpcClientTransport*>(&http)}) {
        client->Open();
        EXPECT_EQ(RpcCall(*client, "IsServerConnected").Result.AsInteger(), 1);
        EXPECT_EQ(RpcCall(*client, "GetDBType").Result.AsInteger(), 1);
        // The members called before this one answer without a log-in; this one is refused with an
        // error, and the session made below does not need a log-in either.
        EXPECT_EQ(RpcCall(*client, "GetServerDate").Error, NotLoggedInText());

        const TRpcAnswer created = RpcCall(*client, "CreateSession");
        ASSERT_TRUE(created.Ok) << created.Error.toStdString();
        const QString id = created.Result.AsString();
        // The whole id has to match: 2026.03.01.14.05.09.123 fits, and so does
        // 2026.03.01.14.05.09.123.1 with the optional number at its end.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3}(\\.\\d+)?$"))
                        .match(id)
                        .hasMatch())
            << id.toStdString();
        // The numbers do not share one meaning. InitConnection succeeds with 1, but
        // IsServerConnected, which gave 1 on the fresh connection, now gives 0, and Connect
        // succeeds with 0 as well.
        EXPECT_EQ(RpcCall(*client, "InitConnection", {Variant("pc1")}).Result.AsInteger(), 1);
        EXPECT_EQ(RpcCall(*client, "IsServerConnected").Result.AsInteger(), 0);
        EXPECT_EQ(RpcCall(*client, "Connect").Result.AsInteger(), 0); // closes and opens again
        // the connection has its session: FindSession finds nothing for it
        EXPECT_EQ(RpcCall(*client, "FindSession", {Variant(id)}, created.SessionKey).Result.AsInteger(), 0);
        EXPECT_TRUE(RpcCall(*client, "CloseSession").Ok);
        client->Close();

        // No user has logged in: the session ends with its connection, and its key finds nothing.
        client->Open();
        const TRpcAnswer second = RpcCall(*client, "CreateSession");
        ASSERT_TRUE(second.Ok);
        client->Close();
        // The id makes this line unique, so it cannot be mistaken for the end of the first session
        // or of one from the other transport.
        const QString ended = QStringLiteral("QDMItem.Destroy завершение сессии (%1) [E]").arg(second.Result.AsString());
        // Close returns before the server has necessarily ended the session, so the log is polled
        // for up to 100 times 20 ms, two seconds in all. Running out of time is not reported here;
        // the check of the log lines below then fails.
        for (int i = 0; i < 100 && !LogText().contains(ended); ++i)
            QThread::msleep(20);
        client->Open();
        EXPECT_EQ(RpcCall(*client, "FindSession", {second.Result}, second.SessionKey).Result.AsInteger(), 0);
        client->Close();

        // Read only after the FindSession call above, since one of the expected lines is the one
        // that call writes.
        const QString log = LogText();
        // A log line may end with a number in brackets, such as " (15)", or directly with the line
        // break, and either form passes. The expected text is escaped before it joins this pattern
        // because it holds dots, square brackets and parentheses that would otherwise act as
        // regular expression syntax.
        static const QRegularExpression t(QStringLiteral(" \\(\\d+\\)"));
        for (const QString& line : {
                 QStringLiteral("DB.CreateSession создание сессии [B]"),
                 QStringLiteral("DB.InternalInitConnection пользователь подключен"),
                 QStringLiteral("DB.FindSession сессия \"%1\" не найдена").arg(second.Result.AsString()),
                 QStringLiteral("DB.CloseSession завершение сессии \"%1\"").arg(id),
                 QStringLiteral("QDMItem.Destroy завершение сессии (%1) [E]").arg(id),
                 QStringLiteral("QDMItem.Destroy завершение сессии (%1) [E]").arg(second.Result.AsString()),
             })
            EXPECT_TRUE(log.contains(QRegularExpression(QRegularExpression::escape(line) + t.pattern()))
                || log.contains(line + QStringLiteral("\r\n")))
                << line.toStdString();
    }
    EXPECT_TRUE(LogText().contains("Запуск сервера"));
}

// The two instances share the settings and the log file, so the counts of start and end lines tell
// what each of them did.
TEST_F(OrmhostProcessTest, SecondInstanceRefusesAndTheFirstKeepsServing)
{
    ReadPorts();
    QProcess second;
    Start(second);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // Refusing is a normal end with code 0, so a caller cannot tell it from the exit code; the
    // message on standard error and the log are the only signs.
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardError()).contains("Сервер приложения АС КЕДН/АС ОЛВ уже запущен"));
    const QString pid = QString::number(second.processId() ? second.processId() : 0);
    const QString log = LogText();
    // Two starts, the first server's and the second's, but one end: the refused instance logs its
    // own end while the first goes on running.
    EXPECT_EQ(log.count("Запуск сервера"), 2);
    EXPECT_EQ(log.count("Завершение работы сервера"), 1);

    TRpcSocketClient client(QStringLiteral("127.0.0.1"), FHost.SocketPort());
    client.Open();
    EXPECT_EQ(RpcCall(client, "CheckConnect").Result.AsInteger(), 1);
    EXPECT_EQ(FServer.state(), QProcess::Running);

    // After the first has ended, the lock it left does not stop the next start.
    FServer.terminate();
    // terminate() asks the process to end, unlike the kill() used in the save test. Exit code 0
    // and the second end line in the log show that the server shut down in an orderly way.
    ASSERT_TRUE(FServer.waitForFinished(10000));
    EXPECT_EQ(FServer.exitCode(), 0);
    EXPECT_EQ(LogText().count("Завершение работы сервера"), 2);
    Start(FServer);
    // The restarted server may have bound other ports, so the old ones must not be reused. This is
    // also the check that the start succeeded, since a refused instance would bind none.
    ReadPorts();
}

TEST_F(OrmhostProcessTest, ClientsThatVanishMidCallLeaveTheServerHealthy)
{
    ReadPorts();
    TRpcRequest connect;
    connect.Member = QStringLiteral("Connect"); // opens the database: the answer takes a while
    // Built once by the same encoder the real clients use, so the first kind of message below is a
    // valid call and the second is exactly its first half.
    const QByteArray frame = EncodeFrame(EncodeRequest(connect));
    // Twenty rounds give seven whole calls, seven halves and six pieces of garbage. The garbage
    // needs its explicit length because it begins with zero bytes: without it QByteArray would
    // stop at the first one and send nothing. The 12 bytes are four leading ones, seven letters
    // and the literal's closing zero.
    for (int i = 0; i < 20; ++i) {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), FHost.SocketPort());
        ASSERT_TRUE(s.waitForConnected(5000));
        // A whole call, a call cut in half, and garbage; the client is gone before any answer.
        s.write(i % 3 == 0 ? frame : i % 3 == 1 ? frame.left(frame.size() / 2) : QByteArray("\x00\x00\x00\x05garbage", 12));
        // write() only queues the bytes and abort() throws away what is still queued, so without
        // this wait the server might see a bare connection and no message at all.
        s.waitForBytesWritten(1000);
        s.abort();
    }
    // A new client has to get full service after the bad ones: the database opens, a session is
    // made, and the process is still the one that was started.
    TRpcSocketClient client(QStringLiteral("127.0.0.1"), FHost.SocketPort());
    client.Open();
    EXPECT_EQ(RpcCall(client, "Connect").Result.AsInteger(), 0);
    EXPECT_TRUE(RpcCall(client, "CreateSession").Ok);
    EXPECT_EQ(FServer.state(), QProcess::Running);
}

TEST_F(OrmhostProcessTest, TheAdministratorLogsInWithTheClientTool)
{
    ReadPorts();
    const QString password = QStringLiteral("Пароль администратора 1");
    SetAdminPassword(password);
    // the password goes in a script, not on the command line where others could read it
    QFile script(FDir.filePath(QStringLiteral("login.calls")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // One call per line, with Login taking the same nine arguments as LoginAs. The quotes keep the
    // password, which has spaces in it, a single argument, and each pair of empty quotes holds the
    // place of an empty one.
    script.write(
        QStringLiteral("CreateSession\nLogin admin \"%1\" 127.0.0.1 DOMAIN pc-1 clerk \"\" \"\" \"\"\nUserID\nUserName\n")
            .arg(password)
            .toUtf8());
    // Closing writes out the buffered text; the tool would otherwise find the file empty or cut
    // short.
    script.close();
    QProcess call;
    call.start(ormel::test::OrmelCallPath(),
        {QStringLiteral("--socket"), QStringLiteral("127.0.0.1:%1").arg(FHost.SocketPort()), QStringLiteral("--script"),
            script.fileName()});
    ASSERT_TRUE(call.waitForFinished(30000));
    const QString out = QString::fromUtf8(call.readAllStandardOutput());
    EXPECT_EQ(call.exitCode(), 0) << out.toStdString() << call.readAllStandardError().toStdString();
    // The tool echoes each call and then prints its result and out arguments. Matching from the
    // tail of the echoed Login line ties result 0 and the empty ErrStr to that call.
    EXPECT_TRUE(out.contains(QStringLiteral("clerk \"\" \"\" \"\"\nresult = 0\nErrStr = \"\"\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("> UserID\nresult = 1\n> UserName\nresult = \"admin\""))) << out.toStdString();
}

// All the calls run in one session on one connection, so their order is part of the test: a failed
// log-in, a good one, the user's rights, the confirmations and the exit. The rows read from
// AdmUserLogs at the end are the trace of exactly this order.
TEST_F(OrmhostProcessTest, LogInRefusalsRightsAndTheProtocolOverTheWire)
{
    ReadPorts();
    const QString password = QStringLiteral("Пароль администратора 1");
    SetAdminPassword(password);
    TRpcSocketClient client(QStringLiteral("127.0.0.1"), FHost.SocketPort());
    client.Open();
    const TRpcAnswer created = RpcCall(client, "CreateSession");
    ASSERT_TRUE(created.Ok) << created.Error.toStdString();
    auto login = [&](const QString& AName, const QString& APassword) { return LoginAs(client, AName, APassword); };
    const TRpcAnswer wrong = login(QStringLiteral("admin"), QStringLiteral("не тот пароль"));
    // A refused log-in is still an answered call: Ok stays true, and the refusal is in Result and
    // in the first out argument. Error is for calls the server would not carry out, such as
    // GetServerDate below.
    ASSERT_TRUE(wrong.Ok) << wrong.Error.toStdString();
    EXPECT_EQ(wrong.Result.AsInteger(), 1);
    EXPECT_TRUE(wrong.OutArgs.at(0).AsString().startsWith(QStringLiteral("Пользователь с таким именем и паролем не найден")))
        << wrong.OutArgs.at(0).AsString().toStdString();
    EXPECT_EQ(RpcCall(client, "GetServerDate").Error, NotLoggedInText());

    // The same session can try again after a refusal; it does not have to be created anew.
    const TRpcAnswer ok = login(QStringLiteral("admin"), password);
    ASSERT_EQ(ok.Result.AsInteger(), 0) << ok.OutArgs.at(0).AsString().toStdString() << ok.Error.toStdString();
    EXPECT_TRUE(RpcCall(client, "GetServerDate").Ok);
    EXPECT_EQ(RpcCall(client, "UserID").Result.AsInteger(), 1);
    EXPECT_EQ(RpcCall(client, "UserGrandAdmin").Result.AsInteger(), 1);
    EXPECT_EQ(RpcCall(client, "UserBaseID").Result.AsInteger(), 1);
    EXPECT_EQ(RpcCall(client, "HostName").Result.AsString(), QStringLiteral("pc-1_UserID=1"));
    // who the user is stays the server's to say
    for (const char* property : {"UserName", "UserGrandAdmin"}) {
        // Each property gets a value of its own kind, a text for the name and a number for the
        // flag, so that the refusal is not owed to a wrong type. The empty braces stand in the
        // place of the session key.
        const TRpcAnswer put = RpcCall(client, property,
            {QString::fromLatin1(property) == QLatin1String("UserName") ? Variant("ivanova") : Variant(1)}, {},
            TRequestKind::PropertyPut);
        EXPECT_FALSE(put.Ok) << property;
    }
    // An error alone would not prove that nothing changed, so the name is read back.
    EXPECT_EQ(RpcCall(client, "UserName").Result.AsString(), QStringLiteral("admin"));
    // the rights of the session's user: a grand administrator may do anything
    EXPECT_EQ(RpcCall(client, "AdmUserCanMain",
                  {Variant(1), Variant(2), Variant(3), Variant(-1), Variant(-1), Variant("Appart"), Variant(""), Variant(-1)})
                  .Result.AsInteger(),
        1);

    // The locked workplace: the user's own password passes, another account's is refused.
    const auto confirm = [&](const QString& AName, const QString& APassword) {
        return RpcCall(
            client, "ConfirmUserAuthorization", {Variant(AName), Variant(APassword), Variant(""), Variant("lock"), Variant("")});
    };
    EXPECT_EQ(confirm(QStringLiteral("admin"), password).Result.AsInteger(), 0);
    // The password is the administrator's but the name is another account's. The protocol records
    // this attempt as "ivanova(Админ)", yet the call still answers 1 because the account named is
    // not the one logged in.
    const TRpcAnswer other = confirm(QStringLiteral("ivanova"), password); // the administrator's override
    EXPECT_EQ(other.Result.AsInteger(), 1);
    EXPECT_EQ(other.OutArgs.at(0).AsString(),
        QStringLiteral("Код авторизованного пользователя на сервере приложения не совпадает с кодом указанного пользователя"));
    EXPECT_EQ(RpcCall(client, "KlientExit", {Variant("")}).Result.AsInteger(), 0);
    // Leaving twice is allowed, and the second call answers 0 like the first.
    EXPECT_EQ(RpcCall(client, "KlientExit", {Variant("")}).Result.AsInteger(), 0);
    EXPECT_TRUE(RpcCall(client, "CloseSession").Ok);
    client.Close();

    test::PgConn c = FDb.Connect();
    // Four rows in the order of the calls: the wrong password (N), the log-in with its log-out
    // (Y:Y), and the two confirmations, which have no log-out. The coalesce is needed because
    // joining a null gives null in PostgreSQL, and string_agg leaves nulls out, so rows without a
    // log-out would vanish from the list.
    EXPECT_EQ(test::PgValue(c.get(),
                  "select string_agg(UserName || ':' || LogInOK || ':' || coalesce(LogOutOK, '-'), ',' "
                  "order by ID) from AdmUserLogs"),
        "admin:N:-,admin:Y:Y,admin:Y:-,ivanova(Админ):Y:-");
    // The password is nowhere: not in the protocol, not in the work log.
    EXPECT_EQ(
        test::PgValue(c.get(), "select count(*) from AdmUserLogs where Prim like '%пароль%' or Other_Info like '%пароль%'"), "0");
    const QString log = LogText();
    EXPECT_FALSE(log.contains(password));
    EXPECT_FALSE(log.contains(QStringLiteral("не тот пароль")));
}

TEST_F(OrmhostProcessTest, KillingTheServerInTheMiddleOfASaveLeavesTheDatabaseAsItWas)
{
    ReadPorts();
    const QString password = QStringLiteral("Пароль администратора 1");
    SetAdminPassword(password);
    // A long save: many new states of the reference book, made by a client dataset over the same query.
    TLocalDataSet states(FDb, QStringLiteral("SpStateProv"),
        QStringLiteral("select s.ID, s.Name, s.FullName, s.WorkName, coalesce(s.Audit, 'N') as Audit, s.IsDel, "
                       "s.LastAccess from SpState s order by s.ID"));
    // Records appended to it must give their values in the order of the select above: ID, Name,
    // FullName, WorkName, Audit, IsDel, LastAccess.
    db::TClientDataSet& cds = states.Cds;
    test::PgConn c = FDb.Connect();
    // ApplyUpdates takes a list of deltas and a list of providers side by side. Here each has one
    // entry, and the provider's entry is a pair with the name in second place.
    const auto providers = Variant(VariantArray {Variant(VariantArray {Variant::Null(), Variant("SpStateProv")})});
    {
        // A short save over the wire first: it is written, with its operation row.
        cds.AppendRecord({Variant(900), Variant(QStringLiteral("Короткое")), Variant::Null(), Variant::Null(),
            Variant(QStringLiteral("N")), Variant(QStringLiteral("N")), Variant::Null()});
        TRpcSocketClient socket(QStringLiteral("127.0.0.1"), FHost.SocketPort());
        socket.Open();
        RpcCall(socket, "CreateSession");
        LoginAs(socket, QStringLiteral("admin"), password);
        // Counted after the log-in, so that only what the save itself adds can make the difference
        // of one.
        const std::string opers = test::PgValue(c.get(), "select count(*) from UserOper");
        const TRpcAnswer saved
            = RpcCall(socket, "ApplyUpdates", {Variant(VariantArray {cds.DeltaVariant()}), providers, Variant("")});
        ASSERT_TRUE(saved.Ok) << saved.Error.toStdString();
        // For ApplyUpdates the error text is the third out argument, not the first as for Login.
        ASSERT_EQ(saved.Result.AsInteger(), 0) << saved.OutArgs.at(2).AsString().toStdString();
        EXPECT_EQ(test::PgValue(c.get(), "select Name from SpState where ID = 900"), "Короткое");
        EXPECT_EQ(std::stoi(test::PgValue(c.get(), "select count(*) from UserOper")), std::stoi(opers) + 1);
        // The server has written record 900, but the local dataset still holds it as a pending
        // change. Left there, it would go out again with the long save and collide with the row
        // that now exists.
        cds.CancelUpdates();
        RpcCall(socket, "CloseSession");
    }
    // IDs 1000 to 20999, clear of the 900 saved above. The number of rows is what keeps the save
    // running long enough to be caught in the middle.
    for (int i = 0; i < 20000; ++i)
        cds.AppendRecord({Variant(1000 + i), Variant(QStringLiteral("Состояние %1").arg(i)), Variant::Null(), Variant::Null(),
            Variant(QStringLiteral("N")), Variant(QStringLiteral("N")), Variant::Null()});
    // The packet is made before the thread starts, so the thread only reads a finished value and
    // never touches the dataset.
    const Variant deltas(VariantArray {cds.DeltaVariant()});
    // Taken after the short save, so row 900 belongs to the state that must survive. Any row of
    // the long save that stayed would raise both the count and the highest ID.
    const std::string before = test::PgValue(c.get(), "select count(*) || '|' || max(ID) from SpState");

    // Written by the client thread and read by the polling loop, hence atomic.
    std::atomic<bool> loggedIn {false};
    // The call blocks until the server answers, so it needs a thread of its own while the test
    // watches the database. The catch-all is required: the kill breaks the connection under the
    // call, and an exception leaving a thread's function ends the whole test program.
    std::thread client([&] {
        try {
            TRpcSocketClient socket(QStringLiteral("127.0.0.1"), FHost.SocketPort());
            socket.Open();
            RpcCall(socket, "CreateSession");
            const TRpcAnswer login = LoginAs(socket, QStringLiteral("admin"), password);
            loggedIn = login.Ok && login.Result.AsInteger() == 0;
            if (loggedIn)
                RpcCall(socket, "ApplyUpdates", {deltas, providers, Variant("")});
        } catch (...) { // the server is gone in the middle of the call
        }
    });
    // The server's transaction is under way once its backend holds one open with the inserts in it.
    const char* inApply = "select count(*) from pg_stat_activity where datname = current_database() and pid <> "
                          "pg_backend_pid() and xact_start is not null and query ilike '%spstate%'";
    // The query above looks at the other connections to this database and skips its own by pid. A
    // non-null xact_start means a transaction is open, and the statement text must mention
    // SpState.
    bool applying = false;
    // Waits up to 3000 times 5 ms, about 15 seconds. The log-in has the first 50 rounds to
    // succeed; if it has not by then, the loop gives up early, as no save will follow.
    for (int i = 0; i < 3000 && !applying && (i < 50 || loggedIn); ++i) {
        applying = loggedIn && test::PgValue(c.get(), inApply) != "0"; // the log-in reads SpState too
        if (!applying)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // kill() gives the server no chance to roll back or clean up, which is the point: only the
    // database can undo the open transaction.
    FServer.kill();
    FServer.waitForFinished(10000);
    // Has to come before the ASSERT below. That one returns from the test on failure, and
    // destroying a thread that has not been joined ends the program.
    client.join();
    ASSERT_TRUE(applying) << "the save never started";
    // the database ends the dead server's transaction; nothing of it stays
    for (int i = 0; i < 1000 && test::PgValue(c.get(), inApply) != "0"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Compared only once the dead server's backend has gone from the activity list, which the loop
    // above allows about ten seconds for.
    EXPECT_EQ(test::PgValue(c.get(), "select count(*) || '|' || max(ID) from SpState"), before);
}

TEST_F(OrmhostProcessTest, AccountsAreKeptByTheirAdministratorOnlyAndPasswordsAsTheirHash)
{
    ReadPorts();
    const QString admin = QStringLiteral("Пароль администратора 1"), hers = QStringLiteral("Её пароль 2");
    SetAdminPassword(admin);
    test::PgConn c = FDb.Connect();
    // ID 3 is the account that logs in below as "ivanova". Its hash is made in the test's own
    // process, without running the server program.
    test::PgExec(c.get(), "update AdmUsers set Password = '" + MakePasswordHash(hers, 1000).toStdString() + "' where ID = 3");

    // The accounts as the users editor reads them: the provider's own query, which never reads a password.
    QFile text(test::SourceDir() + QStringLiteral("/server/queries/admin/rUsersQry.sql"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The file holds the query in the form the server's sources use; it is converted because the
    // local dataset runs it against PostgreSQL directly.
    TLocalDataSet users(
        FDb, QStringLiteral("rUsersProv"), shared::ConvertDefaultSQLToPostgreSQL(QString::fromUtf8(text.readAll())));
    db::TClientDataSet& cds = users.Cds;
    // Since the field comes empty, any value found in it later is a password newly typed in, which
    // is how the changes below use it.
    for (cds.First(); !cds.Eof(); cds.Next())
        EXPECT_TRUE(cds.FieldByName(QStringLiteral("Password")).Value().IsNull());

    // One delta will carry all three kinds of change: account 555 is added, account 3 gets a new
    // password and account 4 is deleted.
    cds.Append();
    cds.FieldByName(QStringLiteral("ID")).SetValue(Variant(555));
    cds.FieldByName(QStringLiteral("Name")).SetValue(Variant("sidorov"));
    cds.FieldByName(QStringLiteral("Password")).SetValue(Variant(QStringLiteral("Новый пароль 5")));
    cds.FieldByName(QStringLiteral("IsUser")).SetValue(Variant("Y"));
    cds.FieldByName(QStringLiteral("IsActive")).SetValue(Variant("Y"));
    cds.Post();
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), Variant(3)));
    cds.Edit();
    cds.FieldByName(QStringLiteral("Password")).SetValue(Variant(QStringLiteral("Другой 6")));
    cds.Post();
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), Variant(4)));
    cds.Delete();
    const Variant providers(VariantArray {Variant(VariantArray {Variant::Null(), Variant("rUsersProv")})});
    // Includes the stored password of each account, so a refused save that replaced only a hash
    // would show as well.
    const std::string before = test::PgValue(c.get(),
        "select string_agg(ID || Name || IsDel || Password, ',' order by ID) "
        "from AdmUsers");

    // Opens a session of its own for each user and sends the delta as it stands. The dataset is
    // not changed between the two calls, so both users send the very same changes and only their
    // rights differ.
    auto save = [&](const char* AName, const QString& APassword) {
        TRpcSocketClient socket(QStringLiteral("127.0.0.1"), FHost.SocketPort());
        socket.Open();
        RpcCall(socket, "CreateSession");
        const TRpcAnswer login = LoginAs(socket, QString::fromUtf8(AName), APassword);
        EXPECT_EQ(login.Result.AsInteger(), 0) << AName;
        const TRpcAnswer saved
            = RpcCall(socket, "ApplyUpdates", {Variant(VariantArray {cds.DeltaVariant()}), providers, Variant("")});
        EXPECT_TRUE(saved.Ok) << saved.Error.toStdString();
        return saved;
    };
    // A user without the right cannot save through the provider, whatever the client checked.
    const TRpcAnswer refused = save("ivanova", hers);
    // Refused as a result with a text, not as an rpc error, which is why the lambda can expect Ok
    // for both users.
    EXPECT_EQ(refused.Result.AsInteger(), 1);
    EXPECT_EQ(refused.OutArgs.at(2).AsString(),
        QStringLiteral("У Вас нет прав на выполненение операции.\r\nОбратитесь к администратору!\r\n"));
    EXPECT_EQ(
        test::PgValue(c.get(), "select string_agg(ID || Name || IsDel || Password, ',' order by ID) from AdmUsers"), before);

    const TRpcAnswer saved = save("admin", admin);
    ASSERT_EQ(saved.Result.AsInteger(), 0) << saved.OutArgs.at(2).AsString().toStdString();
    // The client never set AddUser_ID or ActivateUser_ID; the server filled both with 1, the ID of
    // the logged-in administrator.
    EXPECT_EQ(test::PgValue(c.get(),
                  "select Name || '|' || AddUser_ID || '|' || IsDel || '|' || ActivateUser_ID "
                  "from AdmUsers where ID = 555"),
        "sidorov|1|N|1");
    EXPECT_EQ(test::PgValue(c.get(),
                  "select IsDel || '|' || DelUser_ID || '|' || (DelDat is not null)::text from AdmUsers "
                  "where ID = 4"),
        "Y|1|true"); // marked, not removed
    EXPECT_EQ(test::PgValue(c.get(), "select ChangeUser_ID from AdmUsers where ID = 3"), "1");
    // The new passwords left the client as plain text. Matching as pfHash, and not merely
    // matching, shows that the server hashed them before storing, for the added account and for
    // the changed one.
    for (const auto& [id, password] :
        {std::pair {555, QStringLiteral("Новый пароль 5")}, std::pair {3, QStringLiteral("Другой 6")}}) {
        const QString stored
            = QString::fromStdString(test::PgValue(c.get(), "select Password from AdmUsers where ID = " + std::to_string(id)));
        EXPECT_EQ(MatchStoredPassword(stored, password), TPasswordForm::pfHash) << id;
    }
    const QString log = LogText();
    for (const QString& password : {admin, hers, QStringLiteral("Новый пароль 5"), QStringLiteral("Другой 6")})
        EXPECT_FALSE(log.contains(password));
}

// Auctions given per purpose: a client that skips its own question still cannot save an auction of a
// purpose the user holds no right to, neither its old purpose nor its new one; a purpose of his goes through.
TEST_F(OrmhostProcessTest, AnAuctionOfAPurposeWithoutTheRightIsRefusedWhateverTheClientSends)
{
    ReadPorts();
    const QString hers = QStringLiteral("Её пароль 7");
    test::PgConn c = FDb.Connect();
    test::PgExec(c.get(), "update AdmUsers set Password = '" + MakePasswordHash(hers, 1000).toStdString() + "' where ID = 3");
    QFile text(test::SourceDir() + QStringLiteral("/server/queries/leases/AuctionQry_.sql"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The local query is opened without setting parameters, so the key is written into the text,
    // in whatever case the file spells it.
    const QString sql = shared::ConvertDefaultSQLToPostgreSQL(QString::fromUtf8(text.readAll()))
                            .replace(QStringLiteral(":Key_ID"), QStringLiteral("126"), Qt::CaseInsensitive);
    // An auction of purpose 1, which this user has no right to. Auction 13880, used by the other
    // cases, is already in the test database.
    test::PgExec(
        c.get(), "insert into Auction (ID, Key_ID, Dat, SpAuctionPravo_ID, Prim) values (13881, 126, '2026-03-01', 1, 'аренда')");
    const std::string before = "select string_agg(ID || ':' || SpAuctionPravo_ID || ':' || coalesce(Prim, ''), ',' order by ID) "
                               "from Auction where Key_ID = 126";
    // "before" holds the query and "was" its answer at the start; running the query again after
    // each case shows whether anything changed.
    const std::string was = test::PgValue(c.get(), before);

    // Change makes the edit in a fresh dataset, Saved says whether the server should accept it,
    // and What names the case in failure messages.
    struct TCase {
        const char* What;
        std::function<void(db::TClientDataSet&)> Change;
        bool Saved;
    };
    const auto at = [](db::TClientDataSet& ACds, int AID) { ASSERT_TRUE(ACds.Locate(QStringLiteral("ID"), Variant(AID))); };
    // The case that saves has to stay last: the refused ones are compared with the state at the
    // start, which holds only as long as nothing has been written.
    const TCase cases[] = {
        {"given a purpose without the right",
            [&](db::TClientDataSet& ds) {
                // The auction's present purpose is allowed and only the new one is not, so the
                // server has to look at the new value.
                at(ds, 13880);
                ds.Edit();
                ds.FieldByName(QStringLiteral("SpAuctionPravo_ID")).SetValue(Variant(1));
                ds.Post();
            },
            false},
        {"its own purpose without the right, only its note changed",
            [&](db::TClientDataSet& ds) {
                // The purpose is not among the changed fields here, so the server has to check the
                // one the row already has.
                at(ds, 13881);
                ds.Edit();
                ds.FieldByName(QStringLiteral("Prim")).SetValue(Variant("другое"));
                ds.Post();
            },
            false},
        {"deleted, of a purpose without the right",
            [&](db::TClientDataSet& ds) {
                // A deletion has no new values at all; again the old purpose decides.
                at(ds, 13881);
                ds.Delete();
            },
            false},
        {"added with a purpose without the right",
            [&](db::TClientDataSet& ds) {
                // The opposite of the deletion: there is no old row, so only the purpose sent with
                // the new one can be checked.
                ds.Append();
                ds.FieldByName(QStringLiteral("ID")).SetValue(Variant(13882));
                ds.FieldByName(QStringLiteral("Key_ID")).SetValue(Variant(126));
                ds.FieldByName(QStringLiteral("SpAuctionPravo_ID")).SetValue(Variant(1));
                ds.Post();
            },
            false},
        {"of his purpose, its note changed",
            [&](db::TClientDataSet& ds) {
                // The same kind of edit as the refused change of a note, but on an auction whose
                // purpose is allowed. It shows that the refusals come from the purpose and not
                // from the user being barred from saving auctions.
                at(ds, 13880);
                ds.Edit();
                ds.FieldByName(QStringLiteral("Prim")).SetValue(Variant("продажа"));
                ds.Post();
            },
            true},
    };
    for (const TCase& k : cases) {
        // A new dataset for each case, so that its delta holds that one change and none left over
        // from a refused case.
        TLocalDataSet auctions(FDb, QStringLiteral("AuctionProv_"), sql);
        k.Change(auctions.Cds);
        TRpcSocketClient socket(QStringLiteral("127.0.0.1"), FHost.SocketPort());
        socket.Open();
        RpcCall(socket, "CreateSession");
        ASSERT_EQ(LoginAs(socket, QStringLiteral("ivanova"), hers).Result.AsInteger(), 0);
        const TRpcAnswer saved = RpcCall(socket, "ApplyUpdates",
            {Variant(VariantArray {auctions.Cds.DeltaVariant()}),
                Variant(VariantArray {Variant(VariantArray {Variant::Null(), Variant("AuctionProv_")})}), Variant("")});
        ASSERT_TRUE(saved.Ok) << k.What << ": " << saved.Error.toStdString();
        if (k.Saved) {
            EXPECT_EQ(saved.Result.AsInteger(), 0) << k.What << ": " << saved.OutArgs.at(2).AsString().toStdString();
            EXPECT_NE(test::PgValue(c.get(), before), was) << k.What;
        } else {
            EXPECT_EQ(saved.Result.AsInteger(), 1) << k.What;
            // Compared letter for letter, and not the same string as the refusal in the accounts
            // test, so the two cannot share one constant.
            EXPECT_EQ(saved.OutArgs.at(2).AsString(),
                QStringLiteral("У Вас нет прав на выполненение операции.\r\nОбратитесь к администратору!\r\n"))
                << k.What;
            EXPECT_EQ(test::PgValue(c.get(), before), was) << k.What;
        }
    }
    // The note is the one the last case sent; the check inside the loop only shows that something
    // changed.
    EXPECT_EQ(test::PgValue(c.get(), "select Prim from Auction where ID = 13880"), "продажа");
}

// The road from the wire into the dataset: a TClientDataSet over the running server receives the rows
// of a real query once logged in, and the server's errors reach it as errors.
TEST_F(OrmhostProcessTest, AClientDataSetOverTheServerReceivesItsRows)
{
    ReadPorts();
    const QString password = QStringLiteral("Пароль администратора 2");
    SetAdminPassword(password);
    TSocketConnection c(IDMInterface());
    c.SetAddress(QStringLiteral("127.0.0.1:") + QString::number(FHost.SocketPort()));
    c.Open();
    ASSERT_FALSE(c.AppServer().Call(QStringLiteral("CreateSession")).AsString().isEmpty());
    // Works through the connection, so it is declared after it and destroyed before it.
    TRemoteAppServer remote(c);
    // the error a dataset over the provider meets when it opens; empty when it opens
    auto openError = [&](const QString& AProvider) {
        // A fresh dataset for each question, so one failed opening cannot affect the next. EXPECT
        // is used inside because this lambda returns a value, which the ASSERT macros do not
        // allow.
        db::TClientDataSet other;
        other.SetRemoteServer(&remote);
        other.SetProviderName(AProvider);
        try {
            other.Open();
        } catch (const EOrmelError& e) {
            EXPECT_FALSE(other.Active());
            return e.Message();
        }
        return QString();
    };
    // Asked with a session but before the log-in: the server's refusal has to arrive as an
    // exception carrying the same text, not as an empty dataset.
    EXPECT_EQ(openError(QStringLiteral("SpStateProv")), NotLoggedInText());
    // The ninth argument of Login, passed as a variable because the server's error text comes back
    // in it.
    Variant err;
    const QString none;
    ASSERT_EQ(c.AppServer()
                  .Call(QStringLiteral("Login"), QStringLiteral("admin"), password, QStringLiteral("127.0.0.1"), none,
                      QStringLiteral("pc-2"), none, none, none, err)
                  .AsInteger(),
        0)
        << err.AsString().toStdString();
    db::TClientDataSet cds;
    cds.SetRemoteServer(&remote);
    cds.SetProviderName(QStringLiteral("SpStateProv"));
    cds.Open();
    test::PgConn pg = FDb.Connect();
    const int expected = std::stoi(test::PgValue(pg.get(), "select count(*) from SpState"));
    // With an empty table the comparison of counts would pass at 0 and prove nothing.
    ASSERT_GT(expected, 0) << "the demo database has states";
    EXPECT_EQ(cds.RecordCount(), expected);
    cds.First();
    // The expected name is the one with the lowest ID, so this also checks that the rows arrive in
    // the order of the provider's query.
    EXPECT_EQ(cds.FieldByName(QStringLiteral("Name")).Value().AsString(),
        QString::fromStdString(test::PgValue(pg.get(), "select Name from SpState order by ID limit 1")));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("Audit")).Value().AsString().size(), 1);
    // Now that the user is logged in, the error is about the provider itself and reaches the
    // dataset with its text unchanged.
    EXPECT_EQ(openError(QStringLiteral("NoSuchProv")), "Provider not exported: NoSuchProv");
    c.Close();
}
