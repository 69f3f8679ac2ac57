// The notification centre: its listener and wire messages in the process, and the members that reach
// it in a running ormhost.
#include "server/module/NotificationCenter.h"
#include "BuildPaths.h"
#include "OrmhostProcess.h"
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "RpcTestCalls.h"
#include "rpc/RpcFrame.h"
#include "server/utils/ServerWorkLog.h"

#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimeZone>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;
using ormel::test::RpcCall;

namespace {

const QHostAddress kLoopback(QHostAddress::LocalHost);

// Reads from ASocket until AWant bytes came or the time is up.
QByteArray ReadBytes(QTcpSocket& ASocket, qsizetype AWant, int AMs = 5000)
{
    QByteArray got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
    while (got.size() < AWant && std::chrono::steady_clock::now() < end) {
        ASocket.waitForReadyRead(50);
        got += ASocket.readAll();
    }
    return got;
}

// A notification client: connects and says its library's version.
std::unique_ptr<QTcpSocket> ConnectClient(quint16 APort, const QByteArray& AVersionLine = "2.0.1\n")
{
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(kLoopback, APort);
    EXPECT_TRUE(s->waitForConnected(5000));
    s->write(AVersionLine);
    s->waitForBytesWritten(5000);
    return s;
}

// Waits (bounded) until ACheck holds.
bool WaitFor(const std::function<bool()>& ACheck, int AMs = 5000)
{
    for (int i = 0; i < AMs / 20; ++i) {
        if (ACheck())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ACheck();
}

bool HasLineEndingIn(const QString& ALog, const QString& AEnd)
{
    for (QString line : ALog.split(QLatin1Char('\n')))
        if (line.remove(QLatin1Char('\r')).endsWith(AEnd))
            return true;
    return false;
}

QByteArray StartBytes(const QString& AText, int32_t AMinutes, const QString& ATime)
{
    return "$E_SRTA\r\n" + AText.toUtf8() + "\r\n" + ATime.toUtf8() + "\r\n" + QByteArray("\0\0\0", 3)
        + QByteArray(1, static_cast<char>(AMinutes)) + "$OK\r\n";
}

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureCoreApp();
        SetWorkLogFolder(FDir.path());
    }
    void TearDown() override { SetWorkLogFolder(QString()); }
    QString Log() const
    {
        QFile f(GetWorkLogFileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir FDir;
    QString FIni = FDir.filePath(QStringLiteral("Ormel_Server.ini"));
};

} // namespace

TEST_F(NotificationCenterTest, StartTimeCarriesTheLocalOffset)
{
    const QDate d(2026, 3, 1);
    const QTime t(10, 15, 0, 0);
    const struct {
        int OffsetSecs;
        const char* Text;
    } cases[] = {{3 * 3600, "2026-03-01T10:15:00.000+03:00"}, {0, "2026-03-01T10:15:00.000Z"},
        {-(5 * 3600 + 30 * 60), "2026-03-01T10:15:00.000-05:30"}};
    for (const auto& c : cases)
        EXPECT_EQ(TNotificationCenter::XmlDateTime(QDateTime(d, t, QTimeZone(c.OffsetSecs))), QString::fromLatin1(c.Text));
    EXPECT_EQ(TNotificationCenter::StartAttentionMessage(QStringLiteral("Работы"), QDateTime(d, t, QTimeZone(0)), 5),
        StartBytes(QStringLiteral("Работы"), 5, QStringLiteral("2026-03-01T10:15:00.000Z")));
}

TEST_F(NotificationCenterTest, TakenPortsAreSkippedAndTheStateSurvivesARestart)
{
    // A base port with the one above it free: hold the base, expect the next.
    QTcpServer held;
    quint16 base = 0;
    for (int i = 0; i < 20 && !base; ++i) {
        held.close();
        ASSERT_TRUE(held.listen(kLoopback));
        QTcpServer probe;
        if (held.serverPort() < 65535 && probe.listen(kLoopback, held.serverPort() + 1))
            base = held.serverPort();
    }
    ASSERT_NE(base, 0);
    {
        TNotificationCenter c(FIni);
        ASSERT_TRUE(c.Listen(kLoopback, base));
        EXPECT_EQ(c.ServerPort(), base + 1);
        EXPECT_TRUE(c.Active());
        c.SendStartAttention(QStringLiteral("Работы"), 5); // nobody connected: the state still counts
    }
    QSettings ini(FIni, QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Notifications/IsAttention")).toString(), QStringLiteral("1"));
    EXPECT_EQ(ini.value(QStringLiteral("Notifications/AttentionEscapeTime")).toInt(), 5);
    TNotificationCenter restarted(FIni);
    bool active = false;
    TDateTime started;
    int32_t minutes = 0;
    restarted.GetTechWorkInfo(active, started, minutes);
    EXPECT_TRUE(active);
    EXPECT_EQ(minutes, 5);
    EXPECT_NEAR(restarted.GetEscapeTimeLeft(), 300, 5);
    // past the deadline the state stays, the time left is 0
    restarted.SetTechWorkInfo(true, TDateTime::FromQDateTime(QDateTime::currentDateTime().addSecs(-600)), 5);
    EXPECT_EQ(restarted.GetEscapeTimeLeft(), 0);
    restarted.SendStopAttention();
    restarted.GetTechWorkInfo(active, started, minutes);
    EXPECT_FALSE(active);
    EXPECT_EQ(restarted.GetEscapeTimeLeft(), 0);
}

TEST_F(NotificationCenterTest, AStalledClientIsClosedAndTheOthersStillGetTheMessage)
{
    TNotificationCenter c(FIni, 300);
    ASSERT_TRUE(c.Listen(kLoopback, 0));
    auto stalled = ConnectClient(c.ServerPort(), "1.0\x01\x1b[2J" + QByteArray(400, 'v') + "\r\n");
    stalled->setReadBufferSize(1); // it never reads: the server's writes stall
    auto reader = ConnectClient(c.ServerPort());
    ASSERT_TRUE(WaitFor([&] { return Log().count(QStringLiteral(") подключен")) == 2; }));
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("TCP.DoConnect подключение пользователя \"127.0.0.1\" (handle: ")));
    EXPECT_TRUE(HasLineEndingIn(log, QStringLiteral(") версия библиотеки (DLL) = 2.0.1")));
    // control characters gone, cut to 255 characters
    EXPECT_TRUE(HasLineEndingIn(log, QStringLiteral(") версия библиотеки (DLL) = 1.0[2J") + QString(249, QLatin1Char('v'))))
        << log.toStdString();

    const QString big(4 * 1024 * 1024, QLatin1Char('x')); // more than the socket buffers hold
    c.SendSimpleMessage(big);
    const QByteArray want = TNotificationCenter::SimpleMessage(big);
    EXPECT_EQ(ReadBytes(*reader, want.size(), 10000), want);
    ASSERT_TRUE(WaitFor([&] { return c.Connections() == 1; }));
    EXPECT_TRUE(Log().contains(QStringLiteral("оповещение не доставлено (время ожидания записи истекло), соединение закрыто")));
    c.SendStopAttention();
    EXPECT_EQ(ReadBytes(*reader, 9), QByteArray("$E_STPA\r\n"));
    reader->close();
    EXPECT_TRUE(WaitFor([&] { return c.Connections() == 0; }));
    EXPECT_TRUE(Log().contains(QStringLiteral("TCP.DoDisconnect пользователь \"127.0.0.1\"")));
}

namespace {

class NotificationMembersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureCoreApp();
        ASSERT_TRUE(FHost.SettingsWritten());
        std::string why;
        ASSERT_TRUE(FHost.Start(&why)) << why;
    }

    // Users 1 and 3 (an ordinary one) with the password, hashed by the server program.
    void SetPasswords(const QString& APassword)
    {
        QProcess hash;
        hash.setProcessEnvironment(FHost.Environment());
        hash.start(ormel::test::OrmhostPath(), {QStringLiteral("--hash-password"), QStringLiteral("--ini"), FHost.IniFileName()});
        ASSERT_TRUE(hash.waitForStarted(10000));
        hash.write((APassword + QLatin1Char('\n')).toUtf8());
        hash.closeWriteChannel();
        ASSERT_TRUE(hash.waitForFinished(20000));
        const std::string stored = QString::fromLatin1(hash.readAllStandardOutput()).trimmed().toStdString();
        test::PgConn c = FDb.Connect();
        test::PgExec(c.get(), "update AdmUsers set Password = '" + stored + "' where ID in (1, 3)");
        test::PgExec(c.get(), "update AdmUsers set IsGrandAdmin = 'N', IsLocked = 'N' where ID = 3");
    }

    std::unique_ptr<TRpcSocketClient> LoggedIn(const QString& AName, const QString& APassword)
    {
        auto client = std::make_unique<TRpcSocketClient>(QStringLiteral("127.0.0.1"), FHost.SocketPort());
        client->Open();
        EXPECT_TRUE(RpcCall(*client, "CreateSession").Ok);
        const TRpcAnswer ok = RpcCall(*client, "Login",
            {Variant(AName), Variant(APassword), Variant("127.0.0.1"), Variant("DOMAIN"), Variant("pc-1"), Variant("clerk"),
                Variant(""), Variant(""), Variant("")});
        EXPECT_EQ(ok.Result.AsInteger(), 0) << AName.toStdString() << ok.Error.toStdString();
        return client;
    }

    test::PgTestDatabase FDb;
    test::TOrmhostProcess FHost {FDb.Env(), FDb.Name()};
};

} // namespace

TEST_F(NotificationMembersTest, TheAdministratorAnnouncesAndWithdrawsMaintenance)
{
    const QString password = QStringLiteral("Пароль 1");
    SetPasswords(password);
    auto admin = LoggedIn(QStringLiteral("admin"), password);
    auto clerk = LoggedIn(QStringLiteral("ivanova"), password);
    const int port = RpcCall(*admin, "GetNotificationCenterPort").Result.AsInteger();
    ASSERT_GT(port, 0);
    EXPECT_TRUE(RpcCall(*admin, "GetNotificationCenterStatus").Result.AsBoolean());
    auto listener = ConnectClient(static_cast<quint16>(port));
    ASSERT_TRUE(WaitFor([&] { return FHost.LogText().contains(QStringLiteral("версия библиотеки (DLL) = 2.0.1")); }));

    // An ordinary user is refused and nothing goes out.
    for (const char* member :
        {"GetNotificationCenterStartAttention", "GetNotificationCenterStopAttention", "GetNotificationCenterSendMessage"}) {
        const VariantArray args = QByteArray(member).endsWith("StartAttention") ? VariantArray {Variant("Работы"), Variant(5)}
            : QByteArray(member).endsWith("SendMessage")                        ? VariantArray {Variant("Привет")}
                                                                                : VariantArray {};
        const TRpcAnswer refused = RpcCall(*clerk, member, args);
        EXPECT_FALSE(refused.Ok) << member;
        EXPECT_EQ(
            refused.Error, QStringLiteral("Рассылать оповещения и объявлять технические работы может только администратор"));
    }
    EXPECT_TRUE(ReadBytes(*listener, 1, 300).isEmpty());

    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_TRUE(RpcCall(*admin, "GetNotificationCenterStartAttention", {Variant("Работы"), Variant(5)}).Ok);
    const QByteArray head = "$E_SRTA\r\nРаботы\r\n";
    const QByteArray got = ReadBytes(*listener, head.size() + 29 + 2 + 4 + 5);
    ASSERT_TRUE(got.startsWith(head)) << got.toStdString();
    const QString time = QString::fromUtf8(got.mid(head.size(), got.indexOf("\r\n", head.size()) - head.size()));
    const QDateTime sent = QDateTime::fromString(time, Qt::ISODateWithMs);
    EXPECT_LE(std::abs(before.msecsTo(sent)), 5000) << time.toStdString();
    EXPECT_EQ(time, TNotificationCenter::XmlDateTime(sent.toLocalTime()));
    EXPECT_EQ(got, StartBytes(QStringLiteral("Работы"), 5, time));

    const VariantArray kInfoArgs {Variant(false), Variant(0.0), Variant(0), Variant(0)};
    const TRpcAnswer info = RpcCall(*clerk, "NC_TechWorkInfo", kInfoArgs);
    ASSERT_TRUE(info.Ok) << info.Error.toStdString();
    EXPECT_TRUE(info.OutArgs.at(0).AsBoolean());
    EXPECT_EQ(info.OutArgs.at(2).AsInteger(), 5);
    EXPECT_NEAR(info.OutArgs.at(3).AsInteger(), 300, 10);

    ASSERT_TRUE(RpcCall(*admin, "GetNotificationCenterStopAttention").Ok);
    EXPECT_EQ(ReadBytes(*listener, 9), QByteArray("$E_STPA\r\n"));
    EXPECT_FALSE(RpcCall(*admin, "NC_TechWorkInfo", kInfoArgs).OutArgs.at(0).AsBoolean());

    for (const char* member : {"GetNotificationCenterAttentionStatus", "GetNotificationCenterTime", "GetNotificationCenterEscape",
             "GetNotificationCenterEscapeLeft"})
        EXPECT_EQ(RpcCall(*admin, member).Error,
            QStringLiteral("Метод более не поддерживается. Необходимо обновление клиентской части программы"))
            << member;
    EXPECT_EQ(RpcCall(*admin, "GetNotificationCenterSetNotifClientID", {Variant(1)}).Error,
        QStringLiteral("Метод более не поддерживается. Необходимо обновление клиентской части программы"));
}
