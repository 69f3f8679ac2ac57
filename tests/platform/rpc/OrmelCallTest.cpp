// ormel-call run as the real process it is, against the test server over each transport.
#include "BuildPaths.h"
#include "QtTestApp.h"
#include "RpcTestServer.h"

#include <QProcess>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <algorithm>

using ormel::rpc::test::TTestServer;

namespace {

// Code stays at -1 when there is no normal exit, a value that none of the expected exit codes
// uses.
struct TRun {
    int Code = -1;
    QString Out, Err;
};

// Runs the tool to its end and collects its exit code and both output streams. The arguments go to
// the process as a list, without a shell, so quotes, spaces and $1 arrive exactly as written in
// the test.
TRun RunCall(const QStringList& args)
{
    QProcess p;
    p.start(ormel::test::OrmelCallPath(), args);
    // The limit is 30 seconds. After kill the second wait lets the process really end before its
    // status and output are read; a killed process counts as crashed and so gives -1.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
        QString::fromUtf8(p.readAllStandardError())};
}

// The framework builds a new fixture for each test, so each has its own server and a request count
// of its own. RunCall blocks the test thread without an event loop, so the server has to answer
// without that thread's help.
class OrmelCall : public ::testing::Test {
protected:
    void SetUp() override
    {
        ormel::test::EnsureCoreApp();
        FServer.Start();
    }
    // The port is asked from the server each time, so this is meaningful only after SetUp has
    // started it.
    QString Socket() const { return QStringLiteral("127.0.0.1:%1").arg(FServer.SocketPort()); }
    TTestServer FServer;
};

} // namespace

TEST_F(OrmelCall, ACallPrintsTheResultAndEveryVarArgument)
{
    // A single call prints its answer without the "> " echo that runs of several calls show. Each
    // var argument follows the result under its interface name. The last one goes in as 6 and
    // comes back as 7; text is quoted and numbers are not.
    const TRun r = RunCall({"--socket", Socket(), "GetUrFizNames", "7701", "Дом", "out", "out", "out", "6"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out,
        QStringLiteral("result = 1\nFullName = \"Дом (ред.)\"\nName_kr = \"ООО «Дом»\"\nINN = \"7701\"\n"
                       "IsSMBusiness = \"Y\"\nSpVidSob_ID = 7\n"));
}

// FindSession answering 1 after :reconnect shows that the session belongs to the server and not to
// the connection. The property write and CloseSession have no result, so only their echo is
// printed.
TEST_F(OrmelCall, ASessionAcrossAReconnectionOnEveryTransport)
{
    const QString expected = QStringLiteral(
        "> CreateSession\nresult = \"%1\"\n> :reconnect\n> FindSession $1\nresult = 1\n> UserRole=4\n> UserRole\nresult = 4\n"
        "> NC_TechWorkInfo out out out out\nActive = true\nStartedOn = date:2024-01-31T10:30:00\nEscapeTime = 15\n"
        "EscapeTimeLeft = 5\n> CloseSession\n")
                                 .arg(QLatin1String(ormel::rpc::test::kSessionId));
    // A lone "--" separates calls. $1 stands for the result of the first call, the session id, and
    // the echo shows it as typed and not replaced.
    const QStringList calls = {"CreateSession", "--", ":reconnect", "--", "FindSession", "$1", "--", "UserRole=4", "--",
        "UserRole", "--", "NC_TechWorkInfo", "out", "out", "out", "out", "--", "CloseSession"};
    // The expected text is the same for each transport. --dcom is given the address of the socket
    // server, and --http is tried both as host and port and as a full URL.
    for (const QStringList& transport : {QStringList {"--socket", Socket()}, QStringList {"--dcom", Socket()},
             QStringList {"--http", QStringLiteral("127.0.0.1:%1").arg(FServer.HttpPort())},
             QStringList {"--http", QStringLiteral("http://127.0.0.1:%1/httpSrvr.dll").arg(FServer.HttpPort())}}) {
        const TRun r = RunCall(transport + calls);
        EXPECT_EQ(r.Code, 0) << transport.join(' ').toStdString() << ": " << r.Err.toStdString();
        EXPECT_EQ(r.Out, expected) << transport.join(' ').toStdString();
    }
}

// The left side is typed and the right side is what gets printed, which may differ. A number
// beyond int32 gains int:, a fraction gains dbl:, and str: keeps 123 as text, so it prints in
// quotes. Dates print in ISO form whichever form was typed, without a time at midnight, and hex
// digits print in lower case.
TEST_F(OrmelCall, LiteralsTravelAndPrintAsTyped)
{
    // typed in, sent as a variant, answered back and printed
    const std::pair<const char*, const char*> cases[] = {
        {"123", "123"},
        {"-5000000000", "int:-5000000000"},
        {"1.5", "dbl:1.5"},
        {"cur:12.34", "cur:12.34"},
        {"dec:-0.000001", "dec:-0.000001"},
        {"date:2024-01-31", "date:2024-01-31"},
        {"date:31.01.2024 08:05:09", "date:2024-01-31T08:05:09"},
        {"true", "true"},
        {"null", "null"},
        {"empty", "empty"},
        {"text", "\"text\""},
        {"str:123", "\"123\""},
        {"\"say \\\"hi\\\"\\n\"", "\"say \\\"hi\\\"\\n\""},
        {"hex:0a1B", "hex:0a1b"},
        {"[1, \"a,b\", [null, cur:1], []]", "[1, \"a,b\", [null, cur:1], []]"},
    };
    // The cases are joined into one run with "--", so one process and one server answer them in
    // order and the output is compared as a whole.
    QStringList args {"--socket", Socket()};
    QString expected;
    for (const auto& [in, printed] : cases) {
        args << "--"
             << "AS_GetParams"
             << "p" << QString::fromUtf8(in);
        // The echo repeats the literal as typed, while the result and OwnerData show the parsed
        // and returned value. The server sends the same value back twice, hence %2 in both places.
        expected += QStringLiteral("> AS_GetParams p %1\nresult = %2\nOwnerData = %2\n")
                        .arg(QString::fromUtf8(in), QString::fromUtf8(printed));
    }
    const TRun r = RunCall(args);
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out, expected);
}

TEST_F(OrmelCall, ErrorsGiveTheirExitCodes)
{
    // Exit code 1 is an error raised by the server, 5 a member it has not built, 2 a mistake in
    // the command line or its values, and 3 a failure to connect, which includes the https
    // address.
    struct Case {
        QStringList Args;
        int Code;
        const char* Err; // a part of stderr
    } cases[] = {
        {{"--socket", Socket(), "GetMaxID", "Бланки"}, 1, "error [server_error]: Таблица \"Бланки\" не найдена\n"},
        {{"--socket", Socket(), "GetDBType"}, 5, "error [not_built]: Метод GetDBType"},
        {{"--socket", Socket(), "GetMaxID"}, 2, "Неверное число аргументов GetMaxID: нужно 1, передано 0"},
        {{"--socket", Socket(), "NoSuchMember"}, 2, "В интерфейсе IDM нет члена NoSuchMember"},
        {{"--socket", Socket(), "GetUrFizNames", "seven", "a", "b", "c", "d", "0"}, 2, "bad value seven: not an integer"},
        {{"--socket", Socket(), "FindSession", "$1"}, 2, "$1 does not name an earlier call"},
        {{"--socket", Socket(), "AS_GetParams", "p", "[1, 2"}, 2, "] is missing"},
        {{"--socket", Socket()}, 2, "a transport and at least one call are needed"},
        {{"--socket", QStringLiteral("127.0.0.1:1"), "IsServerConnected"}, 3, "127.0.0.1:1"},
        {{"--http", QStringLiteral("https://127.0.0.1/httpSrvr.dll"), "IsServerConnected"}, 3, "https://"},
    };
    for (const Case& k : cases) {
        const TRun r = RunCall(k.Args);
        EXPECT_EQ(r.Code, k.Code) << k.Args.join(' ').toStdString() << "\n" << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(k.Err))) << k.Args.join(' ').toStdString() << "\n" << r.Err.toStdString();
    }
    // This has to stay before the next RunCall, whose calls would raise the count. The two are
    // GetMaxID and GetDBType; wrong counts, unknown names and bad values are refused before
    // anything is sent.
    EXPECT_EQ(FServer.Requests(), 2) << "only the two calls that reached the server";

    // the calls before an error have printed their answers; none after it ran
    const TRun r = RunCall({"--socket", Socket(), "IsServerConnected", "--", "GetMaxID", "x", "--", "CreateSession"});
    // GetMaxID has its echo in the output but no result, so the echo is written before the call is
    // made. CreateSession leaves no trace at all.
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, QStringLiteral("> IsServerConnected\nresult = 1\n> GetMaxID x\n"));
}

TEST_F(OrmelCall, ListPrintsEveryMemberWithItsArguments)
{
    const TRun r = RunCall({"--list"});
    ASSERT_EQ(r.Code, 0);
    // Empty parts are dropped because the output ends with a newline, which would otherwise add
    // one line to the count.
    const QStringList lines = r.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line per member, plus the interface header in front and the hint about transports at the
    // end.
    EXPECT_EQ(lines.size(), 308 + 2);
    EXPECT_TRUE(lines.front().startsWith(QLatin1String("interface IDM {"))) << lines.front().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("        2  method Login(in UserName: text, in UserPassword: text, in LocalIP: "
                                              "text, in DomainName: text, in LocalComputerName: text, in LocalUserName: "
                                              "text, in Prim: text, in Other_INFO: text, var ErrStr: text): int32")));
    // The write side of a property is listed on a line of its own, marked put.
    EXPECT_TRUE(lines.contains(QStringLiteral("       45  put    HostName(in text)")));
    EXPECT_TRUE(lines.back().startsWith(QLatin1String("# give a transport to see which members the server has built")));
}

TEST_F(OrmelCall, ListWithATransportShowsWhatTheServerHasBuilt)
{
    const TRun r = RunCall({"--socket", Socket(), "--list"});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    const QStringList lines = r.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line fewer than the offline list, whose closing hint about giving a transport has no
    // place here.
    EXPECT_EQ(lines.size(), 308 + 1);
    int built = 0, notBuilt = 0;
    for (const QString& l : lines) {
        // Each comparison adds 0 or 1. "[not built]" does not end with "[built]", because the
        // bracket stands before "not", so a line is never counted twice.
        built += l.endsWith(QLatin1String("[built]"));
        notBuilt += l.endsWith(QLatin1String("[not built]"));
    }
    EXPECT_GT(built, 0);
    // A line adds at most 1, so this sum means that 308 lines carry a marker and only the header
    // does not.
    EXPECT_EQ(built + notBuilt, 308);
    // The space before the name and the bracket after it keep the search from matching a longer
    // name that contains CreateSession.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.contains(QLatin1String(" CreateSession(")) && l.endsWith(QLatin1String("[built]"));
    })) << "the test server binds CreateSession";
}

TEST_F(OrmelCall, ScriptFileAddsCalls)
{
    // The file is deleted when this object goes out of scope, so it has to stay alive until
    // RunCall returns.
    QTemporaryFile script;
    ASSERT_TRUE(script.open());
    // The comment and the blank line produce no call. Single quotes only group and are removed, so
    // '$2' is still replaced by a result, while the double quotes around Objects stay and show in
    // the echo.
    script.write("# a session\nCreateSession\n\nFindSession '$2'\nGetMaxID \"Objects\"\n"
                 "AS_GetParams p '[1, \"a b\"]'\n");
    // Closing writes out what is buffered, so the other process reads the complete script. The
    // file itself and its name remain.
    script.close();
    // The call on the command line runs before those of the script. CreateSession is therefore the
    // second call, which is why the script refers to it as $2.
    const TRun r = RunCall({"--socket", Socket(), "--script", script.fileName(), "IsServerConnected"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out,
        QStringLiteral("> IsServerConnected\nresult = 1\n> CreateSession\nresult = \"%1\"\n> FindSession $2\n"
                       "result = 1\n> GetMaxID \"Objects\"\nresult = 42\n> AS_GetParams p [1, \"a b\"]\n"
                       "result = [1, \"a b\"]\nOwnerData = [1, \"a b\"]\n")
            .arg(QLatin1String(ormel::rpc::test::kSessionId)));
}

TEST_F(OrmelCall, TheEchoOfACallMasksItsPasswords)
{
    // The second login uses a wrong password, yet the exit code is still 0: a refused login is an
    // answer of the call and not a failure of it.
    const TRun r = RunCall({"--socket", Socket(), "Login", "ivanov", "secret", "127.0.0.1", "", "pc", "me", "", "", "out", "--",
        "Login", "ivanov", "wrong", "127.0.0.1", "", "pc", "me", "", "", "out"});
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    // The mask replaces just the password. Empty arguments leave their separators, hence two
    // spaces before pc and three before out.
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("> Login ivanov *** 127.0.0.1  pc me   out\nresult = 0\n")))
        << r.Out.toStdString();
    // Looks through the whole output, so the password may not appear in the printed answers
    // either.
    EXPECT_FALSE(r.Out.contains(QStringLiteral("secret")));
    // The spaces around the word limit this to an argument echoed on its own.
    EXPECT_FALSE(r.Out.contains(QStringLiteral(" wrong ")));
}
