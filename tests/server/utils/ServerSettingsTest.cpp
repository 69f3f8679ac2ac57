/*
 * Round-trips server settings through an ini file in a temporary folder and checks the connection
 * texts built from such settings. Passwords pass through a protector tied to a key file in the
 * same folder, so a test can open what it wrote only by naming that key file again. Other tests
 * write ini text by hand to pin how missing, partial or contradictory values are read. The
 * connection tests need no files and compare whole texts, where an empty text means refusal.
 */
#include "server/utils/ServerSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ormel::server;

namespace {

// Each test has its own folder, so no ini or key file carries over to another. Two Protector()
// calls with the same name give separate objects over one key file path, as two runs of a program
// would have.
class ServerSettingsFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    QString Ini() const { return FDir.filePath(QStringLiteral("Ormel_Server.ini")); }
    TSettingsProtector Protector(const char* name = "settings.key") const
    {
        return TSettingsProtector(FDir.filePath(QString::fromLatin1(name)));
    }
    void WriteRaw(const QByteArray& text, const QString& file) const
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray ReadRaw() const
    {
        QFile f(Ini());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir FDir;
};

TServerSettings Sample()
{
    TServerSettings s;
    s.ServerName = QStringLiteral("db.local");
    s.ServerLogin = QStringLiteral("ormel");
    s.ServerPassword = QStringLiteral("Пароль-1;x=y");
    s.DataBaseName = QStringLiteral("Реестр");
    s.DBType = 1;
    s.ServerCursor = true;
    s.FIASDB.Use = true;
    s.FIASDB.DBType = 1;
    s.FIASDB.ServerName = QStringLiteral("fias.local");
    s.FIASDB.ServerLogin = QStringLiteral("fias");
    s.FIASDB.ServerPassword = QStringLiteral("fias-secret");
    // QSettings splits an unquoted value at its commas into a list, so this folder comes back
    // whole only if it was written quoted.
    s.FIASDB.DBFDir = QStringLiteral("/srv/fias,dbf");
    s.Proxy.UseProxyType = TServerProxyType::sptManual;
    s.Proxy.Host = QStringLiteral("proxy.local");
    s.Proxy.Port = 3128;
    s.Proxy.User = QStringLiteral("u");
    s.Proxy.Password = QStringLiteral("proxy-secret");
    return s;
}

TEST_F(ServerSettingsFile, RoundTripKeepsPasswordsOutOfTheFile)
{
    const TServerSettings s = Sample();
    ASSERT_TRUE(WriteServerSettings(s, Ini(), Protector()));
    const QByteArray raw = ReadRaw();
    for (const QString& secret : {s.ServerPassword, s.FIASDB.ServerPassword, s.Proxy.Password})
        EXPECT_FALSE(raw.contains(secret.toUtf8())) << raw.toStdString();
    // Shows that the file was really written and read, since the loop above would also pass on
    // empty content. Sample() does not set this name, so FIAS comes from the defaults.
    EXPECT_TRUE(raw.contains("FIASDBName=FIAS"));
    // The mask keeps only the read bits of group and others, and nothing may remain: with mode
    // 0640 the group bit would fail the check. Owner rights are not looked at.
    EXPECT_EQ(QFileInfo(FDir.filePath(QStringLiteral("settings.key"))).permissions() & (QFile::ReadGroup | QFile::ReadOther),
        QFileDevice::Permissions());

    const TServerSettings r = ReadServerSettings(Ini(), Protector());
    EXPECT_EQ(r.ServerName, s.ServerName);
    EXPECT_EQ(r.ServerLogin, s.ServerLogin);
    EXPECT_EQ(r.ServerPassword, s.ServerPassword);
    EXPECT_EQ(r.DataBaseName, s.DataBaseName);
    EXPECT_EQ(r.DBType, 1);
    EXPECT_TRUE(r.ServerCursor);
    EXPECT_TRUE(r.FIASDB.Use);
    EXPECT_EQ(r.FIASDB.DBType, 1);
    EXPECT_EQ(r.FIASDB.ServerName, s.FIASDB.ServerName);
    EXPECT_EQ(r.FIASDB.ServerLogin, s.FIASDB.ServerLogin);
    EXPECT_EQ(r.FIASDB.ServerPassword, s.FIASDB.ServerPassword);
    EXPECT_EQ(r.FIASDB.DataBaseName, QStringLiteral("FIAS"));
    EXPECT_EQ(r.FIASDB.DBFDir, s.FIASDB.DBFDir);
    EXPECT_EQ(r.Proxy.UseProxyType, TServerProxyType::sptManual);
    EXPECT_EQ(r.Proxy.Host, s.Proxy.Host);
    EXPECT_EQ(r.Proxy.Port, 3128);
    EXPECT_EQ(r.Proxy.User, s.Proxy.User);
    EXPECT_EQ(r.Proxy.Password, s.Proxy.Password);

    // another machine's key does not open them
    const TServerSettings foreign = ReadServerSettings(Ini(), Protector("other.key"));
    // With the wrong key a password reads as empty, while values kept in clear still load, so the
    // read as a whole goes on.
    EXPECT_EQ(foreign.ServerPassword, QString());
    EXPECT_EQ(foreign.ServerName, s.ServerName);
}

// A protected value is bound to the ini entry it was stored under. The main password's text, put
// unchanged under FIASServerPass, no longer opens although the protector uses the same key file. A
// value without the protected form is refused as well, and both read as empty.
TEST_F(ServerSettingsFile, PasswordsInClearOrMovedBetweenKeysAreRefused)
{
    TServerSettings s = Sample();
    ASSERT_TRUE(WriteServerSettings(s, Ini(), Protector()));
    {
        // The block ends the life of this QSettings before the read below; its destructor writes
        // pending changes out to the file.
        QSettings ini(Ini(), QSettings::IniFormat);
        const QString stored = ini.value(QStringLiteral("MainFrm/ServerPasswordEdit_Text")).toString();
        ASSERT_TRUE(stored.startsWith(QLatin1String("ormp1:")));
        ini.setValue(QStringLiteral("MainFrm/FIASServerPass"), stored); // copied to another key
        ini.setValue(QStringLiteral("Proxy/Password"), QStringLiteral("clear")); // typed in by hand
    }
    const TServerSettings r = ReadServerSettings(Ini(), Protector());
    EXPECT_EQ(r.ServerPassword, s.ServerPassword);
    EXPECT_EQ(r.FIASDB.ServerPassword, QString());
    EXPECT_EQ(r.Proxy.Password, QString());
}

TEST_F(ServerSettingsFile, OlderFilesAndDefaults)
{
    const TServerSettings none = ReadServerSettings(FDir.filePath(QStringLiteral("missing.ini")), Protector());
    EXPECT_EQ(none.ServerName, QString());
    EXPECT_EQ(none.DBType, 0);
    EXPECT_FALSE(none.FIASDB.Use);
    EXPECT_EQ(none.FIASDB.DataBaseName, QStringLiteral("FIAS"));
    EXPECT_EQ(none.Proxy.UseProxyType, TServerProxyType::sptNone);

    // A stored UseFIASDB beats the hint of a folder: with UseFIASDB=0 the register stays off and
    // FIASDBType=1 is kept, while the folder alone turns it on with type 2. For the proxy,
    // UseType=0 with a port or just a host becomes a manual proxy, UseType=1 drops the stored
    // host, port and user, and an unknown number such as 9 falls back to none.
    struct Case {
        const char* ini;
        bool fiasUse;
        int fiasType;
        TServerProxyType proxy;
        int port;
    } cases[] = {
        // a dBase folder without the switch: the dBase register is on
        {"[MainFrm]\nFIASDBDir=/srv/fias\n", true, 2, TServerProxyType::sptNone, 0},
        {"[MainFrm]\nUseFIASDB=0\nFIASDBType=1\nFIASDBDir=/srv/fias\n", false, 1, TServerProxyType::sptNone, 0},
        {"[MainFrm]\nUseFIASDB=true\n", true, 0, TServerProxyType::sptNone, 0},
        // stored proxy values under "no proxy" mean a manual proxy
        {"[Proxy]\nUseType=0\nPort=8080\n", false, 0, TServerProxyType::sptManual, 8080},
        {"[Proxy]\nUseType=0\nHost=p\n", false, 0, TServerProxyType::sptManual, 0},
        {"[Proxy]\nUseType=1\nHost=p\nPort=8080\nUser=u\n", false, 0, TServerProxyType::sptSystem, 0},
        {"[Proxy]\nUseType=2\n", false, 0, TServerProxyType::sptUserSystem, 0},
        {"[Proxy]\nUseType=9\n", false, 0, TServerProxyType::sptNone, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // one file a case: settings files are cached per name within a process
        const QString file = FDir.filePath(QStringLiteral("case%1.ini").arg(++n));
        WriteRaw(c.ini, file);
        const TServerSettings r = ReadServerSettings(file, Protector());
        EXPECT_EQ(r.FIASDB.Use, c.fiasUse) << c.ini;
        EXPECT_EQ(r.FIASDB.DBType, c.fiasType) << c.ini;
        EXPECT_EQ(r.Proxy.UseProxyType, c.proxy) << c.ini;
        EXPECT_EQ(r.Proxy.Port, c.port) << c.ini;
        // For the system proxy, Host=p and User=u from the file must not come through. The empty
        // host holds where the process has no http proxy configured; the next test sets one.
        if (c.proxy == TServerProxyType::sptSystem) {
            EXPECT_EQ(r.Proxy.Host, QString());
            EXPECT_EQ(r.Proxy.User, QString());
        }
    }
}

TEST_F(ServerSettingsFile, TheSystemProxyIsTheHttpEntryOfTheSystemsList)
{
    struct Case {
        const char* List;
        const char* Host;
        int32_t Port;
    };
    // An entry without a colon is passed over: http=b gives no host at all, whereas http=b:x gives
    // host b with port 0, since x is no number. An entry without a protocol, c:3128, serves http
    // too, but https=s:443 does not.
    for (const Case& c : {Case {"ftp=a:21;http=b:80", "b", 80}, Case {"http=b", "", 0}, Case {"", "", 0},
             Case {"c:3128", "c", 3128}, Case {"https=s:443;http=b:x;ftp=a:21", "b", 0}, Case {"https=s:443", "", 0}}) {
        // Both outputs start with values that no row expects, so a list without a match must clear
        // them and not just leave them alone.
        QString host = QStringLiteral("old");
        int32_t port = 7;
        GetSystemProxyHostPort(QStringLiteral("http"), host, port, QString::fromLatin1(c.List));
        EXPECT_EQ(host, QString::fromLatin1(c.Host)) << c.List;
        EXPECT_EQ(port, c.Port) << c.List;
    }
    // the process's own settings name the machine's proxy here
    const QByteArray saved = qgetenv("http_proxy");
    qputenv("http_proxy", "http://proxy.test:3128");
    EXPECT_TRUE(GetSystemProxy().contains(QStringLiteral("http=proxy.test:3128"))) << GetSystemProxy().toStdString();
    const QString file = FDir.filePath(QStringLiteral("system.ini"));
    WriteRaw("[Proxy]\nUseType=1\nHost=p\nPort=8080\nUser=u\n", file);
    const TServerSettings r = ReadServerSettings(file, Protector());
    EXPECT_EQ(r.Proxy.Host, QStringLiteral("proxy.test"));
    EXPECT_EQ(r.Proxy.Port, 3128);
    EXPECT_EQ(r.Proxy.User, QString());
    if (saved.isEmpty())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);
}

TDataBaseSettings Db(int type, const char* server, const char* login, const char* password, const char* database)
{
    TDataBaseSettings s;
    s.DBType = type;
    s.ServerName = QString::fromUtf8(server);
    s.ServerLogin = QString::fromUtf8(login);
    s.ServerPassword = QString::fromUtf8(password);
    s.DataBaseName = QString::fromUtf8(database);
    return s;
}

TEST(ConnectionParamsText, MainDatabase)
{
    // clientForm picks the output: false gives name=value lines parted by \r, true an OLE DB
    // string parted by semicolons. When useDBName is false, type 0 leaves Database= empty and type
    // 1 names postgres, so an empty DataBaseName is no obstacle; when it is true, an empty one
    // refuses the whole text. In the OLE DB form the password p;w"x becomes "p;w""x", quoted and
    // with the inner quote doubled, while a=b stays bare in the line form.
    struct Case {
        TDataBaseSettings settings;
        bool useDBName, clientForm;
        const char* expected;
    } cases[] = {
        {Db(0, "srv", "sa", "pw", "ormel"), true, false,
            "DriverID=MSSQL\rServer=srv\rUser_Name=sa\rPassword=pw\rDatabase=ormel\rWorkstation=WS1"},
        {Db(0, "srv", "sa", "pw", "ormel"), false, false,
            "DriverID=MSSQL\rServer=srv\rUser_Name=sa\rPassword=pw\rDatabase=\rWorkstation=WS1"},
        {Db(1, "srv", "postgres", "pw", "ormel"), true, false,
            "DriverID=PG\rCharacterSet=WIN1251\rExtendedMetadata=True\rServer=srv\rUser_Name=postgres\rPassword=pw\rDatabase="
            "ormel"},
        // without the database name: the maintenance database every server has
        {Db(1, "srv", "postgres", "pw", ""), false, false,
            "DriverID=PG\rCharacterSet=WIN1251\rExtendedMetadata=True\rServer=srv\rUser_Name=postgres\rPassword=pw\rDatabase="
            "postgres"},
        {Db(0, "srv", "sa", "pw", "ormel"), true, true,
            "Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=srv;User ID=sa;Password=pw;DataBase=ormel;Workstation "
            "ID=WS1"},
        {Db(1, "srv", "postgres", "pw", "ormel"), true, true,
            "Provider=MSDASQL.1;Persist Security Info=True;Data Source=PostgreSQL30;User "
            "ID=postgres;Password=pw;DataBase=ormel;Server=srv"},
        // a separator inside a value stays inside it
        {Db(0, "srv", "sa", "p;w\"x", "ormel"), true, true,
            "Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=srv;User "
            "ID=sa;Password=\"p;w\"\"x\";DataBase=ormel;Workstation ID=WS1"},
        {Db(1, "srv", "u", "a=b", "ormel"), true, false,
            "DriverID=PG\rCharacterSet=WIN1251\rExtendedMetadata=True\rServer=srv\rUser_Name=u\rPassword=a=b\rDatabase=ormel"},
        // incomplete settings
        {Db(0, "srv", "Неизвестно", "pw", "ormel"), true, false, ""},
        {Db(1, "Неизвестно", "u", "pw", "ormel"), true, true, ""},
        {Db(1, "srv", "u", "", "ormel"), true, false, ""},
        {Db(1, "", "u", "pw", "ormel"), false, false, ""},
        {Db(0, "srv", "u", "pw", ""), true, false, ""},
        {Db(0, "srv", "u", "pw", "Неизвестно"), true, true, ""},
        {Db(2, "srv", "u", "pw", "ormel"), true, false, ""},
        // a line break would add a parameter line of its own
        {Db(1, "srv", "u", "pw\rDatabase=other", "ormel"), true, false, ""},
        {Db(0, "srv", "u\nx", "pw", "ormel"), true, true, ""},
        {Db(1, "srv", "u", "pw", "ormel\r\nServer=evil"), true, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDBConnectionParamsText(c.settings, QStringLiteral("WS1"), c.useDBName, c.clientForm),
            QString::fromUtf8(c.expected))
            << c.expected << " / " << c.settings.ServerPassword.toStdString();
    // The workstation name is under the same rule as the settings: a \r in it refuses the whole
    // text.
    EXPECT_EQ(
        GetDBConnectionParamsText(Db(0, "srv", "sa", "pw", "ormel"), QStringLiteral("WS\rServer=x"), true, false), QString());
}

TEST(ConnectionParamsText, AddressRegister)
{
    // The name FIAS in the expected texts comes from the defaults of TFIASDBSettings, as this
    // helper sets none. For type 2 the folder takes the place of the database, and the server and
    // login given here do not appear: the user is admin.
    auto fias = [](int type, const char* dir) {
        TFIASDBSettings s;
        s.DBType = type;
        s.ServerName = QStringLiteral("fsrv");
        s.ServerLogin = QStringLiteral("fl");
        s.ServerPassword = QStringLiteral("fp");
        s.DBFDir = QString::fromUtf8(dir);
        return s;
    };
    EXPECT_EQ(GetFIASConnectionParamsText(fias(0, "")),
        QStringLiteral("DriverID=MSSQL\rServer=fsrv\rUser_Name=fl\rPassword=fp\rDatabase=FIAS\rWorkstation="));
    EXPECT_EQ(GetFIASConnectionParamsText(fias(1, "")),
        QStringLiteral("DriverID=PG\rCharacterSet=WIN1251\rExtendedMetadata=True\rServer=fsrv\rUser_Name=fl\rPassword=fp\r"
                       "Database=FIAS"));
    EXPECT_EQ(GetFIASConnectionParamsText(fias(2, "/srv/fias")),
        QStringLiteral("DriverID=ODBC\rDatabase=/srv/fias\rODBCDriver=Microsoft dBase Driver (*.dbf)\rUser_Name=admin"));
    // Unlike the main database, missing values here still give a full text with empty fields. An
    // unknown type such as 3, or a line break in the folder, leads to an empty text.
    TFIASDBSettings empty;
    empty.DBType = 1; // no value is checked for emptiness
    EXPECT_EQ(GetFIASConnectionParamsText(empty),
        QStringLiteral(
            "DriverID=PG\rCharacterSet=WIN1251\rExtendedMetadata=True\rServer=\rUser_Name=\rPassword=\rDatabase=FIAS"));
    EXPECT_EQ(GetFIASConnectionParamsText(fias(3, "")), QString());
    EXPECT_EQ(GetFIASConnectionParamsText(fias(2, "/srv\nUser_Name=x")), QString());
}

} // namespace

TEST_F(ServerSettingsFile, TheOutsideDocumentDatabaseKeepsItsPasswordProtected)
{
    TServerSettings s;
    s.DeloDB.Use = true;
    s.DeloDB.ServerName = QStringLiteral("delo-host");
    s.DeloDB.ServerLogin = QStringLiteral("reader");
    s.DeloDB.ServerPassword = QStringLiteral("Delo-secret-7");
    s.DeloDB.DataBaseName = QStringLiteral("DELO_DB");
    ASSERT_TRUE(WriteServerSettings(s, Ini(), Protector(), spDelo));
    EXPECT_FALSE(ReadRaw().contains("Delo-secret-7"));
    const TServerSettings r = ReadServerSettings(Ini(), Protector());
    EXPECT_TRUE(r.DeloDB.Use);
    // DBType is not set before the write and still reads back as 1, where the main database
    // defaults to 0.
    EXPECT_EQ(r.DeloDB.DBType, 1);
    EXPECT_EQ(r.DeloDB.ServerPassword, s.DeloDB.ServerPassword);
    EXPECT_EQ(GetDeloConnectionParamsText(r.DeloDB),
        QStringLiteral("DriverID=PG\rServer=delo-host\rUser_Name=reader\rPassword=Delo-secret-7\rDatabase=DELO_DB"));
    // a value with a line break would add a parameter line of its own
    TDeloDBSettings bad = r.DeloDB;
    bad.DataBaseName = QStringLiteral("DELO\rServer=elsewhere");
    EXPECT_EQ(GetDeloConnectionParamsText(bad), QString());
    EXPECT_FALSE(ReadServerSettings(QStringLiteral("/nonexistent/Ormel_Server.ini"), Protector()).DeloDB.Use);
}
