// The proxy settings: the user's, the server's or the system's choice, the password kept in the
// secret store (an in-memory one here, and one that cannot answer) and never in "Ormel.ini".
#include "ClientFixture.h"
#include "MemorySecretStore.h"
#include "core/OrmelError.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <map>

using namespace ormel;
using namespace ormel::client;
using ormel::test::TDeadSecretStore;
using ormel::test::TMemorySecretStore;

namespace {

class ProxySettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureClientApp();
        GlobalInfo().Clear();
        InitDirs(FDir.filePath(QStringLiteral("home")), FDir.filePath(QStringLiteral("app")));
        SetSecretStore(std::make_unique<TMemorySecretStore>(Secrets));
        qunsetenv("http_proxy");
    }
    void TearDown() override
    {
        SetSecretStore(nullptr);
        qunsetenv("http_proxy");
    }
    void WriteIni(const QByteArray& AText)
    {
        QFile f(GlobalInfo().Files.OrmelIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(AText);
        // a file of the same size and modification time is not read again by the settings' cache
        f.flush();
        static int written = 0;
        f.setFileTime(QDateTime::currentDateTime().addSecs(++written), QFileDevice::FileModificationTime);
    }
    QByteArray IniText() const
    {
        QFile f(GlobalInfo().Files.OrmelIni);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    TProxySettings Loaded(std::map<QString, Variant> AServer = {})
    {
        TProxySettings p;
        p.Load([this, &AServer](const QString& AName) {
            ServerAsked << AName;
            return AServer.contains(AName) ? AServer[AName] : Variant();
        });
        return p;
    }
    QTemporaryDir FDir;
    std::map<QString, QString> Secrets;
    QStringList ServerAsked;
};

} // namespace

TEST_F(ProxySettingsTest, TheTypeComesFromTheUserTheServerOrTheSystem)
{
    const std::map<QString, Variant> manualServer {{QStringLiteral("ProxyType"), Variant(int32_t(3))},
        {QStringLiteral("ProxyHost"), Variant(QStringLiteral("srv.proxy"))},
        {QStringLiteral("ProxyPort"), Variant(int32_t(3128))}, {QStringLiteral("ProxyUser"), Variant(QStringLiteral("svc"))},
        {QStringLiteral("ProxyPass"), Variant(QStringLiteral("s3"))}};
    struct TCase {
        const char* Ini;
        int ServerType; // -1: the server is not asked
        int UserType;
        const char* Host;
        int Port;
        const char* User;
        const char* Password;
    };
    const TCase cases[] = {
        {"", 0, uptServer, "", 0, "", ""}, // no section: the server's choice, here none
        {"[Proxy]\nProxyType=1\n", 3, uptServer, "srv.proxy", 3128, "svc", "s3"},
        {"[Proxy]\nProxyType=1\n", 1, uptServer, "srv.proxy", 3128, "svc", "s3"},
        {"[Proxy]\nProxyType=1\n", 7, uptServer, "", 0, "", ""}, // an unknown server type: nothing more
        {"[Proxy]\nProxyType=0\n", -1, uptNone, "", 0, "", ""},
        {"[Proxy]\nProxyType=0\nPort=8080\n", -1, uptManual, "", 8080, "", ""}, // a stored value makes it manual
        {"[Proxy]\nProxyType=1\nHost=my.proxy\nUser=me\n", -1, uptManual, "my.proxy", 0, "me", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Ini);
        WriteIni(c.Ini);
        std::map<QString, Variant> server = manualServer;
        server[QStringLiteral("ProxyType")] = Variant(int32_t(c.ServerType));
        ServerAsked.clear();
        const TProxySettings p = Loaded(server);
        EXPECT_EQ(p.UserProxyType, c.UserType);
        EXPECT_EQ(ServerAsked.contains(QStringLiteral("ProxyType")), c.ServerType >= 0);
        if (c.ServerType >= 0) {
            EXPECT_EQ(p.ServerProxyType, c.ServerType);
        }
        EXPECT_EQ(p.Host, QString::fromLatin1(c.Host));
        EXPECT_EQ(p.Port, c.Port);
        EXPECT_EQ(p.User, QString::fromLatin1(c.User));
        EXPECT_EQ(p.Password, QString::fromLatin1(c.Password));
    }
}

TEST_F(ProxySettingsTest, TheSystemProxyIsTheHttpEntryOfTheSystemList)
{
    struct TCase {
        const char* List;
        const char* Host;
        int Port;
    };
    const TCase cases[] = {
        {"http=a.local:81;https=b.local:82", "a.local", 81},
        {"https=b.local:82;http=a.local:81", "a.local", 81},
        {"http=a.local:81 ftp=c.local:21", "a.local", 81},
        {"one.local:8080", "one.local", 8080}, // one proxy for every protocol
        {"http=a.local:x", "a.local", 0},
        {"one.local", "", 0},
        {"", "", 0},
    };
    for (const TCase& c : cases) {
        QString host = QStringLiteral("stale");
        int port = -1;
        ParseProxyList(QString::fromLatin1(c.List), QStringLiteral("http"), host, port);
        EXPECT_EQ(host, QString::fromLatin1(c.Host)) << c.List;
        EXPECT_EQ(port, c.Port) << c.List;
    }
    // the user's own system settings, as the desktop gives them to Qt
    qputenv("http_proxy", "http://sys.local:3128");
    WriteIni("[Proxy]\nProxyType=2\n");
    const TProxySettings p = Loaded();
    EXPECT_EQ(p.UserProxyType, uptSystem);
    EXPECT_EQ(p.Host, QStringLiteral("sys.local"));
    EXPECT_EQ(p.Port, 3128);
    EXPECT_TRUE(ServerAsked.isEmpty());
}

TEST_F(ProxySettingsTest, ThePasswordLivesInTheSecretStoreNeverInTheFile)
{
    TProxySettings p;
    p.UserProxyType = uptManual;
    p.Host = QStringLiteral("my.proxy");
    p.Port = 8080;
    p.User = QStringLiteral("me");
    p.Password = QStringLiteral("Тайна-42");
    p.Save();
    EXPECT_FALSE(IniText().contains(QStringLiteral("Тайна-42").toUtf8()));
    ASSERT_EQ(Secrets.size(), 1u);
    const TProxySettings back = Loaded();
    EXPECT_EQ(back.UserProxyType, uptManual);
    EXPECT_EQ(back.Host, QStringLiteral("my.proxy"));
    EXPECT_EQ(back.Port, 8080);
    EXPECT_EQ(back.Password, QStringLiteral("Тайна-42"));

    // a type other than manual keeps neither the values nor the secret
    p.UserProxyType = uptSystem;
    p.Save();
    EXPECT_TRUE(Secrets.empty());
    QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Proxy/ProxyType")).toInt(), uptSystem);
    EXPECT_EQ(ini.value(QStringLiteral("Proxy/Host")).toString(), QString());
    EXPECT_EQ(ini.value(QStringLiteral("Proxy/Port")).toInt(), 0);
}

TEST_F(ProxySettingsTest, AClearPasswordOfAnEarlierVersionMovesToTheStore)
{
    WriteIni("[Proxy]\nProxyType=1\nHost=old.proxy\nPort=3128\nPassword=old-secret\n");
    const TProxySettings p = Loaded();
    EXPECT_EQ(p.UserProxyType, uptManual);
    EXPECT_EQ(p.Password, QStringLiteral("old-secret"));
    EXPECT_FALSE(IniText().contains("old-secret"));
    EXPECT_EQ(Secrets.begin()->second, QStringLiteral("old-secret"));
    EXPECT_EQ(Loaded().Password, QStringLiteral("old-secret")) << "read back from the store";
}

TEST_F(ProxySettingsTest, WithoutASecretServiceNothingLeaksAndNothingIsLost)
{
    SetSecretStore(std::make_unique<TDeadSecretStore>());
    // a saved manual proxy loads without its password
    WriteIni("[Proxy]\nProxyType=3\nHost=my.proxy\nPort=8080\nUser=me\nPassword=\n");
    TProxySettings p = Loaded();
    EXPECT_EQ(p.UserProxyType, uptManual);
    EXPECT_EQ(p.Host, QStringLiteral("my.proxy"));
    EXPECT_TRUE(p.Password.isEmpty());

    // a password that cannot be kept is refused, and the file stays as it was
    const QByteArray before = IniText();
    p.Password = QStringLiteral("new-secret");
    p.Host = QStringLiteral("other.proxy");
    try {
        p.Save();
        ADD_FAILURE() << "saved without a secret store";
    } catch (const EOrmelError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Не удалось сохранить пароль прокси: "))) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(QStringLiteral("new-secret")));
    }
    EXPECT_EQ(IniText(), before);

    // a clear password of an earlier version is still used and stays where it was
    WriteIni("[Proxy]\nProxyType=1\nHost=old.proxy\nPassword=old-secret\n");
    EXPECT_EQ(Loaded().Password, QStringLiteral("old-secret"));
    EXPECT_TRUE(IniText().contains("old-secret"));

    // types without a password save without the store
    p.UserProxyType = uptNone;
    EXPECT_NO_THROW(p.Save());
}
