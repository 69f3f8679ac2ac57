// The real ormhost program, headless, against a test database: the session members over the socket and
// HTTP transports with their log lines, the refusal before log-in, a second instance, and clients that
// vanish in the middle of a call.
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "RpcTestCalls.h"
#include "ServerTestSettings.h"
#include "rpc/RpcFrame.h"
#include "server/module/RDM.h"
#include "server/utils/ServerSettings.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;
using ormel::test::RpcCall;

namespace {

class OrmhostProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureCoreApp();
        FIni = FDir.filePath(QStringLiteral("Ormel_Server.ini"));
        FEnv = QProcessEnvironment::systemEnvironment();
        FEnv.insert(QStringLiteral("ORMEL_LOG_DIR"), FDir.filePath(QStringLiteral("log")));
        FEnv.insert(QStringLiteral("ORMEL_STATE_DIR"), FDir.filePath(QStringLiteral("state")));
        FEnv.insert(QStringLiteral("ORMEL_SETTINGS_KEY"), FDir.filePath(QStringLiteral("settings.key")));
        FEnv.insert(QStringLiteral("PGPORT"), FDb.Env().Port); // the test cluster listens on a socket folder
        ASSERT_TRUE(WriteServerSettings(
            test::ServerSettingsFor(FDb), FIni, TSettingsProtector(FDir.filePath(QStringLiteral("settings.key")))));
        Start(FServer);
    }

    void TearDown() override
    {
        if (FServer.state() != QProcess::NotRunning) {
            FServer.terminate();
            FServer.waitForFinished(10000);
        }
    }

    void Start(QProcess& AProcess)
    {
        AProcess.setProcessEnvironment(FEnv);
        AProcess.start(QStringLiteral(ORMHOST_PATH),
            {QStringLiteral("--no-gui"), QStringLiteral("--ini"), FIni, QStringLiteral("--socket-port"), QStringLiteral("0"),
                QStringLiteral("--http-port"), QStringLiteral("0")});
        ASSERT_TRUE(AProcess.waitForStarted(10000));
    }

    // The ports the server says it bound.
    void ReadPorts()
    {
        QByteArray out;
        static const QRegularExpression re(QStringLiteral("socket port (\\d+), http port (\\d+)"));
        for (int i = 0; i < 100 && !out.contains('\n'); ++i) {
            FServer.waitForReadyRead(100);
            out += FServer.readAllStandardOutput();
        }
        const auto m = re.match(QString::fromUtf8(out));
        ASSERT_TRUE(m.hasMatch()) << out.toStdString() << FServer.readAllStandardError().toStdString();
        FSocketPort = static_cast<quint16>(m.captured(1).toUInt());
        FHttpPort = static_cast<quint16>(m.captured(2).toUInt());
    }

    QString LogText() const
    {
        QFile f(FDir.filePath(QStringLiteral("log/OrmhostWork.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir FDir;
    test::PgTestDatabase FDb;
    QString FIni;
    QProcessEnvironment FEnv;
    QProcess FServer;
    quint16 FSocketPort = 0;
    quint16 FHttpPort = 0;
};

} // namespace

TEST_F(OrmhostProcessTest, SessionMembersOverSocketAndHttpWithTheirLogLines)
{
    ReadPorts();
    TRpcSocketClient socket(QStringLiteral("127.0.0.1"), FSocketPort);
    TRpcHttpClient http(QStringLiteral("http://127.0.0.1:%1/httpSrvr.dll").arg(FHttpPort));
    for (TRpcClientTransport* client : {static_cast<TRpcClientTransport*>(&socket), static_cast<TRpcClientTransport*>(&http)}) {
        client->Open();
        EXPECT_EQ(RpcCall(*client, "IsServerConnected").Result.AsInteger(), 1);
        EXPECT_EQ(RpcCall(*client, "GetDBType").Result.AsInteger(), 1);
        EXPECT_EQ(RpcCall(*client, "GetServerDate").Error, NotLoggedInText());

        const TRpcAnswer created = RpcCall(*client, "CreateSession");
        ASSERT_TRUE(created.Ok) << created.Error.toStdString();
        const QString id = created.Result.AsString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3}(\\.\\d+)?$"))
                        .match(id)
                        .hasMatch())
            << id.toStdString();
        EXPECT_EQ(RpcCall(*client, "InitConnection", {Variant("pc1")}).Result.AsInteger(), 1);
        EXPECT_EQ(RpcCall(*client, "IsServerConnected").Result.AsInteger(), 0);
        EXPECT_EQ(RpcCall(*client, "Connect").Result.AsInteger(), 0); // closes and opens again
        client->Close();

        client->Open();
        EXPECT_EQ(RpcCall(*client, "FindSession", {Variant(id)}).Result.AsInteger(), 0);
        client->Close();
        client->Open();
        EXPECT_EQ(RpcCall(*client, "FindSession", {Variant(id)}, created.SessionKey).Result.AsInteger(), 1);
        EXPECT_EQ(RpcCall(*client, "IsServerConnected").Result.AsInteger(), 0);
        EXPECT_TRUE(RpcCall(*client, "CloseSession").Ok);
        client->Close();

        const QString log = LogText();
        static const QRegularExpression t(QStringLiteral(" \\(\\d+\\)"));
        for (const QString& line : {
                 QStringLiteral("DB.CreateSession создание сессии [B]"),
                 QStringLiteral("DB.InternalInitConnection пользователь подключен"),
                 QStringLiteral("DB.FindSession сессия \"%1\" не найдена").arg(id),
                 QStringLiteral("DB.FindSession сессия \"%1\" найдена ").arg(id),
                 QStringLiteral("DB.CloseSession завершение сессии \"%1\"").arg(id),
                 QStringLiteral("QDMItem.Destroy завершение сессии (%1) [E]").arg(id),
             })
            EXPECT_TRUE(log.contains(QRegularExpression(QRegularExpression::escape(line) + t.pattern()))
                || log.contains(line + QStringLiteral("\r\n")))
                << line.toStdString();
    }
    EXPECT_TRUE(LogText().contains("Запуск сервера"));
}

TEST_F(OrmhostProcessTest, SecondInstanceRefusesAndTheFirstKeepsServing)
{
    ReadPorts();
    QProcess second;
    Start(second);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardError()).contains("Сервер приложения АС КЕДН/АС ОЛВ уже запущен"));
    const QString pid = QString::number(second.processId() ? second.processId() : 0);
    const QString log = LogText();
    EXPECT_EQ(log.count("Запуск сервера"), 2);
    EXPECT_EQ(log.count("Завершение работы сервера"), 1);

    TRpcSocketClient client(QStringLiteral("127.0.0.1"), FSocketPort);
    client.Open();
    EXPECT_EQ(RpcCall(client, "CheckConnect").Result.AsInteger(), 1);
    EXPECT_EQ(FServer.state(), QProcess::Running);

    // After the first has ended, the lock it left does not stop the next start.
    FServer.terminate();
    ASSERT_TRUE(FServer.waitForFinished(10000));
    EXPECT_EQ(FServer.exitCode(), 0);
    EXPECT_EQ(LogText().count("Завершение работы сервера"), 2);
    Start(FServer);
    ReadPorts();
}

TEST_F(OrmhostProcessTest, ClientsThatVanishMidCallLeaveTheServerHealthy)
{
    ReadPorts();
    TRpcRequest connect;
    connect.Member = QStringLiteral("Connect"); // opens the database: the answer takes a while
    const QByteArray frame = EncodeFrame(EncodeRequest(connect));
    for (int i = 0; i < 20; ++i) {
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), FSocketPort);
        ASSERT_TRUE(s.waitForConnected(5000));
        // A whole call, a call cut in half, and garbage; the client is gone before any answer.
        s.write(i % 3 == 0 ? frame : i % 3 == 1 ? frame.left(frame.size() / 2) : QByteArray("\x00\x00\x00\x05garbage", 12));
        s.waitForBytesWritten(1000);
        s.abort();
    }
    TRpcSocketClient client(QStringLiteral("127.0.0.1"), FSocketPort);
    client.Open();
    EXPECT_EQ(RpcCall(client, "Connect").Result.AsInteger(), 0);
    EXPECT_TRUE(RpcCall(client, "CreateSession").Ok);
    EXPECT_EQ(FServer.state(), QProcess::Running);
}
