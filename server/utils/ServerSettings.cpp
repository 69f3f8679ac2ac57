/*
 * Moves the server's settings between an ini file and TServerSettings, and builds connection texts
 * from them. Reading goes section by section, unprotects passwords and then settles the proxy;
 * writing protects the passwords first and stores only the chosen parts. Both sides use the same
 * section and key constants, as these also form the context given to the protector. The
 * Get...ParamsText functions take the settings read here and return CR-separated parameter lines
 * or a connection string, or an empty text when a value cannot be used.
 */
#include "server/utils/ServerSettings.h"

#include "server/utils/ServerPaths.h"

#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QSettings>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace ormel::server {

namespace {

// A password is protected and unprotected under its section and key names, so renaming one of
// these constants changes the context for values already stored.
const QString kMainFrm = QStringLiteral("MainFrm");
const QString kProxy = QStringLiteral("Proxy");
const QString kServerPasswordKey = QStringLiteral("ServerPasswordEdit_Text");
const QString kFIASPasswordKey = QStringLiteral("FIASServerPass");
const QString kProxyPasswordKey = QStringLiteral("Password");
const QString kClientDB = QStringLiteral("ClientDB");
const QString kClientPasswordKey = QStringLiteral("Password");
const QString kDeloDB = QStringLiteral("DeloDB");
const QString kDeloPasswordKey = QStringLiteral("Password");
// IsMissing treats this word like an empty text, so a field holding it never reaches a connection
// text.
const QString kUnknown = QStringLiteral("Неизвестно");
const QString kFIASName = QStringLiteral("FIAS");
const QString kPasswords = QStringLiteral("Passwords");
const QString kIterationsKey = QStringLiteral("PBKDF2Iterations");

QString ReadText(const QSettings& AIni, const QString& AKey)
{
    const QVariant v = AIni.value(AKey);
    // An unquoted value with commas reads as a list; it is one text here.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

int32_t ReadInt(const QSettings& AIni, const QString& AKey)
{
    bool ok = false;
    const int v = ReadText(AIni, AKey).trimmed().toInt(&ok);
    // A missing key, a text that is no number and a number outside the int range all give 0.
    return ok ? v : 0;
}

bool ReadBool(const QSettings& AIni, const QString& AKey)
{
    const QString s = ReadText(AIni, AKey).trimmed();
    bool ok = false;
    const int n = s.toInt(&ok);
    // Any whole number but 0 is true, so the "1" and "0" that WriteServerSettings stores and a
    // hand-written "True" are all understood; the rest is false.
    if (ok)
        return n != 0;
    return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString Context(const QString& ASection, const QString& AKey)
{
    // Three sections use the same key "Password"; the section in front keeps their contexts apart,
    // as in "Proxy/Password" and "DeloDB/Password".
    return ASection + QLatin1Char('/') + AKey;
}

QString ReadPassword(const QSettings& AIni, const QString& ASection, const QString& AKey, const TSettingsProtector& AProtector)
{
    // A password that cannot be unprotected reads as empty. GetDBConnectionParamsText then counts
    // it as missing and returns no text.
    return AProtector.Unprotect(ReadText(AIni, AKey), Context(ASection, AKey)).value_or(QString());
}

bool HasLineBreak(const QString& AValue)
{
    // A zero character is refused along with the line breaks.
    return AValue.contains(QLatin1Char('\r')) || AValue.contains(QLatin1Char('\n')) || AValue.contains(QChar(0));
}

bool IsMissing(const QString& AValue)
{
    return AValue.isEmpty() || AValue == kUnknown;
}

using Param = std::pair<const char*, QString>;

// "Name=Value" lines separated by CR; empty when a value would break into a line of its own.
QString ParamLines(std::initializer_list<Param> AParams)
{
    QStringList lines;
    for (const Param& p : AParams) {
        // One bad value drops the whole text and not just its line: "x" CR "Server=y" as a
        // password would otherwise add a second Server line.
        if (HasLineBreak(p.second))
            return {};
        lines << QLatin1String(p.first) + QLatin1Char('=') + p.second;
    }
    return lines.join(QLatin1Char('\r'));
}

// A value of a ';'-separated connection string, quoted when it could end its item early.
QString ConnStringValue(const QString& AValue)
{
    // Plain values stay as they are. A value with a semicolon, a leading quote or outer blanks is
    // wrapped, with inner double quotes doubled: a;b becomes "a;b".
    if (!AValue.contains(QLatin1Char(';')) && !AValue.startsWith(QLatin1Char('"')) && !AValue.startsWith(QLatin1Char('\''))
        && AValue.trimmed() == AValue)
        return AValue;
    QString v = AValue;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString ConnString(const char* AFormat, std::initializer_list<QString> AValues)
{
    QString s = QString::fromUtf8(AFormat);
    // Values fill the %s places from left to right, so their number and order must match the
    // format.
    for (const QString& v : AValues) {
        if (HasLineBreak(v))
            return {};
        const qsizetype p = s.indexOf(QLatin1String("%s"));
        s.replace(p, 2, ConnStringValue(v));
    }
    return s;
}

} // namespace

QString DefaultServerIniFileName()
{
    return ProgramFolder() + QStringLiteral("Ormel_Server.ini");
}

TServerSettings ReadServerSettings(const QString& AIniFileName, const TSettingsProtector& AProtector)
{
    TServerSettings s;
    QSettings ini(AIniFileName, QSettings::IniFormat);
    // Groups nest in QSettings, so each one is closed before the next begins; otherwise the next
    // section would be looked for inside this one.
    ini.beginGroup(kMainFrm);
    s.ServerName = ReadText(ini, QStringLiteral("ServerNameEdit_Text"));
    s.ServerLogin = ReadText(ini, QStringLiteral("DBUserNameEdit_Text"));
    s.ServerPassword = ReadPassword(ini, kMainFrm, kServerPasswordKey, AProtector);
    s.DataBaseName = ReadText(ini, QStringLiteral("DBNameComboBox_Text"));
    // Without a stored kind this is 0, which the connection texts below take as Microsoft SQL
    // Server.
    s.DBType = ReadInt(ini, QStringLiteral("DBType"));
    s.ServerCursor = ReadBool(ini, QStringLiteral("ServerCursorRB_Checked"));
    s.IsAttention = ReadBool(ini, QStringLiteral("IsAttention"));
    s.FIASDB.Use = ReadBool(ini, QStringLiteral("UseFIASDB"));
    s.FIASDB.DBType = ReadInt(ini, QStringLiteral("FIASDBType"));
    s.FIASDB.ServerName = ReadText(ini, QStringLiteral("FIASServerName"));
    s.FIASDB.ServerLogin = ReadText(ini, QStringLiteral("FIASDBUserName"));
    s.FIASDB.ServerPassword = ReadPassword(ini, kMainFrm, kFIASPasswordKey, AProtector);
    // The register's database name is fixed and not taken from the file.
    s.FIASDB.DataBaseName = kFIASName;
    s.FIASDB.DBFDir = ReadText(ini, QStringLiteral("FIASDBDir"));
    // Files from before the switch existed: a dBase folder alone means the dBase register is in use.
    if (!ini.contains(QStringLiteral("UseFIASDB")) && !s.FIASDB.DBFDir.isEmpty()) {
        s.FIASDB.Use = true;
        s.FIASDB.DBType = 2;
    }
    ini.endGroup();

    ini.beginGroup(kProxy);
    const int32_t type = ReadInt(ini, QStringLiteral("UseType"));
    // Only 0 to 3 may be cast to the enum; any other number counts as no proxy, which the check
    // near the end can still turn into a manual one.
    s.Proxy.UseProxyType = type >= 0 && type <= 3 ? static_cast<TServerProxyType>(type) : TServerProxyType::sptNone;
    s.Proxy.Host = ReadText(ini, QStringLiteral("Host"));
    s.Proxy.Port = ReadInt(ini, QStringLiteral("Port"));
    s.Proxy.User = ReadText(ini, QStringLiteral("User"));
    s.Proxy.Password = ReadPassword(ini, kProxy, kProxyPasswordKey, AProtector);
    ini.endGroup();

    ini.beginGroup(kClientDB);
    s.ClientDB.UserName = ReadText(ini, QStringLiteral("UserName"));
    s.ClientDB.Password = ReadPassword(ini, kClientDB, kClientPasswordKey, AProtector);
    ini.endGroup();
    ini.beginGroup(kDeloDB);
    s.DeloDB.Use = ReadBool(ini, QStringLiteral("Use"));
    // Read only when the key is there, since ReadInt would replace the structure's default with 0.
    if (ini.contains(QStringLiteral("DBType")))
        s.DeloDB.DBType = ReadInt(ini, QStringLiteral("DBType"));
    s.DeloDB.ServerName = ReadText(ini, QStringLiteral("Server"));
    s.DeloDB.ServerLogin = ReadText(ini, QStringLiteral("UserName"));
    s.DeloDB.ServerPassword = ReadPassword(ini, kDeloDB, kDeloPasswordKey, AProtector);
    s.DeloDB.DataBaseName = ReadText(ini, QStringLiteral("Database"));
    ini.endGroup();
    // Opens the same file on its own, so it does not depend on the group state here.
    s.Passwords = ReadPasswordSettings(AIniFileName);
    // These keys carry their section in the name and therefore must be read with no group open.
    const double timeout = ini.value(QStringLiteral("Database/StatementTimeout")).toDouble();
    // The file gives seconds: 0.5 becomes 500 ms, and the cap of one day, 86,400,000 ms, fits an
    // int32. Zero, a negative number or a text that is no number leaves the default.
    if (timeout > 0)
        s.ClientStatementTimeoutMs = static_cast<int32_t>(std::min(timeout, 86400.0) * 1000);
    // Blank items are skipped and names trimmed, so "A; ;B" adds two routines.
    for (const QString& name : ini.value(QStringLiteral("Database/ClientRoutines")).toString().split(QLatin1Char(';')))
        if (!name.trimmed().isEmpty())
            s.ClientRoutines << name.trimmed();
    // Runs after all proxy fields are read, as it replaces them with what the system reports at
    // this moment.
    if (s.Proxy.UseProxyType == TServerProxyType::sptSystem) {
        // stored values do not apply to the system's proxy
        GetSystemProxyHostPort(QStringLiteral("http"), s.Proxy.Host, s.Proxy.Port);
        s.Proxy.User.clear();
        s.Proxy.Password.clear();
    } else if (s.Proxy.UseProxyType == TServerProxyType::sptNone
        && (!s.Proxy.Host.isEmpty() || s.Proxy.Port > 0 || !s.Proxy.User.isEmpty() || !s.Proxy.Password.isEmpty())) {
        // A file with proxy details but no usable type means they are to be used. To read back as
        // no proxy, host, port, user and password must all be unset.
        s.Proxy.UseProxyType = TServerProxyType::sptManual;
    }
    return s;
}

QString GetSystemProxy()
{
    QStringList entries;
    for (const char* protocol : {"http", "https", "ftp"}) {
        // The system is asked per protocol with a made-up host; the "invalid" domain is reserved
        // and belongs to no real site.
        const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(
            QNetworkProxyQuery(QUrl(QString::fromLatin1(protocol) + QStringLiteral("://ormel.invalid/"))));
        // The first HTTP or SOCKS5 entry is taken for each protocol and a direct connection is
        // passed over, giving for instance "http=p1:3128;https=p2:3129".
        for (const QNetworkProxy& p : proxies)
            if (p.type() == QNetworkProxy::HttpProxy || p.type() == QNetworkProxy::Socks5Proxy) {
                entries << QString::fromLatin1(protocol) + QLatin1Char('=') + p.hostName() + QLatin1Char(':')
                        + QString::number(p.port());
                break;
            }
    }
    return entries.join(QLatin1Char(';'));
}

void GetSystemProxyHostPort(const QString& AProtocol, QString& AHost, int32_t& APort, const QString& AList)
{
    // Cleared first, so each early return below means no proxy.
    AHost.clear();
    APort = 0;
    if (AList.isEmpty())
        return;
    QString text = AList;
    // The "=" is part of the search, so "http" does not match the "https=" entry.
    const qsizetype at = text.indexOf(AProtocol + QLatin1Char('='));
    // a list of other protocols' proxies names none for this one
    if (at < 0 && text.contains(QLatin1Char('=')))
        return;
    // From "http=p1:3128;https=p2:3129" with "http", the text after the "=" is cut at the
    // semicolon to "p1:3128". A list without any "=" is one entry for all protocols and is used
    // whole.
    if (at >= 0) {
        text = text.mid(at + AProtocol.size() + 1);
        const qsizetype end = text.indexOf(QLatin1Char(';'));
        if (end >= 0)
            text.truncate(end);
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // An entry without a port gives no host either.
    if (colon < 0)
        return;
    bool ok = false;
    const int32_t port = text.mid(colon + 1).toInt(&ok);
    // A port that is no number becomes 0 while the host is kept.
    APort = ok ? port : 0;
    AHost = text.left(colon);
}

TPasswordSettings ReadPasswordSettings(const QString& AIniFileName)
{
    TPasswordSettings p;
    QSettings ini(AIniFileName, QSettings::IniFormat);
    ini.beginGroup(kPasswords);
    const int32_t iterations = ReadInt(ini, kIterationsKey);
    // A missing or unreadable count reads as 0 and leaves the structure's default in force, as
    // does a negative one.
    if (iterations >= 1)
        p.Iterations = iterations;
    return p;
}

// Stores the parts chosen in AParts and leaves the keys of the others as they are in the file. The
// statement timeout and the client routines are read from the Database section but not written
// here. Returns false instead of raising.
bool WriteServerSettings(
    const TServerSettings& ASettings, const QString& AIniFileName, const TSettingsProtector& AProtector, TSettingsParts AParts)
{
    try {
        // All passwords are protected before the file is touched, so an exception here leaves it
        // unchanged. This covers parts that were not chosen too: a failure on any password stops
        // the whole write.
        const QString serverPassword = AProtector.Protect(ASettings.ServerPassword, Context(kMainFrm, kServerPasswordKey));
        const QString fiasPassword = AProtector.Protect(ASettings.FIASDB.ServerPassword, Context(kMainFrm, kFIASPasswordKey));
        const QString proxyPassword = AProtector.Protect(ASettings.Proxy.Password, Context(kProxy, kProxyPasswordKey));
        const QString clientPassword = AProtector.Protect(ASettings.ClientDB.Password, Context(kClientDB, kClientPasswordKey));
        const QString deloPassword = AProtector.Protect(ASettings.DeloDB.ServerPassword, Context(kDeloDB, kDeloPasswordKey));
        auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
        QSettings ini(AIniFileName, QSettings::IniFormat);
        ini.beginGroup(kMainFrm);
        if (AParts & spDatabase) {
            ini.setValue(QStringLiteral("ServerNameEdit_Text"), ASettings.ServerName);
            ini.setValue(QStringLiteral("DBUserNameEdit_Text"), ASettings.ServerLogin);
            ini.setValue(kServerPasswordKey, serverPassword);
            ini.setValue(QStringLiteral("DBNameComboBox_Text"), ASettings.DataBaseName);
            ini.setValue(QStringLiteral("DBType"), ASettings.DBType);
            ini.setValue(QStringLiteral("ServerCursorRB_Checked"), flag(ASettings.ServerCursor));
        }
        if (AParts & spFIAS) {
            ini.setValue(QStringLiteral("UseFIASDB"), flag(ASettings.FIASDB.Use));
            ini.setValue(QStringLiteral("FIASDBType"), ASettings.FIASDB.DBType);
            ini.setValue(QStringLiteral("FIASServerName"), ASettings.FIASDB.ServerName);
            ini.setValue(QStringLiteral("FIASDBUserName"), ASettings.FIASDB.ServerLogin);
            ini.setValue(kFIASPasswordKey, fiasPassword);
            // Written for the file's sake only; ReadServerSettings sets the fixed name itself.
            ini.setValue(QStringLiteral("FIASDBName"), kFIASName);
            ini.setValue(QStringLiteral("FIASDBDir"), ASettings.FIASDB.DBFDir);
        }
        ini.endGroup();
        if (AParts & spProxy) {
            ini.beginGroup(kProxy);
            ini.setValue(QStringLiteral("UseType"), static_cast<int>(ASettings.Proxy.UseProxyType));
            ini.setValue(QStringLiteral("Host"), ASettings.Proxy.Host);
            ini.setValue(QStringLiteral("Port"), ASettings.Proxy.Port);
            ini.setValue(QStringLiteral("User"), ASettings.Proxy.User);
            ini.setValue(kProxyPasswordKey, proxyPassword);
            ini.endGroup();
        }
        if (AParts & spClientDB) {
            ini.beginGroup(kClientDB);
            ini.setValue(QStringLiteral("UserName"), ASettings.ClientDB.UserName);
            ini.setValue(kClientPasswordKey, clientPassword);
            ini.endGroup();
        }
        if (AParts & spDelo) {
            ini.beginGroup(kDeloDB);
            ini.setValue(QStringLiteral("Use"), flag(ASettings.DeloDB.Use));
            ini.setValue(QStringLiteral("DBType"), ASettings.DeloDB.DBType);
            ini.setValue(QStringLiteral("Server"), ASettings.DeloDB.ServerName);
            ini.setValue(QStringLiteral("UserName"), ASettings.DeloDB.ServerLogin);
            ini.setValue(kDeloPasswordKey, deloPassword);
            ini.setValue(QStringLiteral("Database"), ASettings.DeloDB.DataBaseName);
            ini.endGroup();
        }
        if (AParts & spPasswords) {
            ini.beginGroup(kPasswords);
            ini.setValue(kIterationsKey, ASettings.Passwords.Iterations);
            ini.endGroup();
        }
        // Forces the write now, so that status() below tells of a file that could not be written;
        // otherwise the destructor would write it after the result was returned.
        ini.sync();
        return ini.status() == QSettings::NoError;
    } catch (...) {
        return false;
    }
}

// Builds the text for logging in, password included. DBType picks the driver, and AClientForm
// picks a connection string over parameter lines. An empty result means that a needed field is
// missing, a value has a line break or the kind is neither 0 nor 1.
QString GetDBConnectionParamsText(
    const TDataBaseSettings& ASettings, const QString& AWorkstation, bool AUseDBName, bool AClientForm)
{
    // The database name matters only when it is used; without it the text connects to the server
    // as such.
    if (AUseDBName && IsMissing(ASettings.DataBaseName))
        return {};
    if (IsMissing(ASettings.ServerName) || IsMissing(ASettings.ServerLogin) || IsMissing(ASettings.ServerPassword))
        return {};
    const QString& server = ASettings.ServerName;
    const QString& login = ASettings.ServerLogin;
    const QString& password = ASettings.ServerPassword;
    switch (ASettings.DBType) {
    case 0: {
        // An empty name leaves the choice of database to the server.
        const QString database = AUseDBName ? ASettings.DataBaseName : QString();
        if (AClientForm)
            return ConnString("Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=%s;User ID=%s;Password=%s;"
                              "DataBase=%s;Workstation ID=%s",
                {server, login, password, database, AWorkstation});
        return ParamLines({{"DriverID", QStringLiteral("MSSQL")}, {"Server", server}, {"User_Name", login},
            {"Password", password}, {"Database", database}, {"Workstation", AWorkstation}});
    }
    case 1: {
        // Every PostgreSQL server has its maintenance database.
        const QString database = AUseDBName ? ASettings.DataBaseName : QStringLiteral("postgres");
        // Here Data Source holds a fixed name and the machine goes last into Server=, so the value
        // order differs from the SQL Server form.
        if (AClientForm)
            return ConnString("Provider=MSDASQL.1;Persist Security Info=True;Data Source=%s;User ID=%s;Password=%s;"
                              "DataBase=%s;Server=%s",
                {QStringLiteral("PostgreSQL30"), login, password, database, server});
        return ParamLines({{"DriverID", QStringLiteral("PG")}, {"CharacterSet", QStringLiteral("WIN1251")},
            {"ExtendedMetadata", QStringLiteral("True")}, {"Server", server}, {"User_Name", login}, {"Password", password},
            {"Database", database}});
    }
    default: return {};
    }
}

// Says where the database is without login or password, so those two may be missing here. The
// kinds and forms are the same as in GetDBConnectionParamsText.
QString GetDBLocationText(const TDataBaseSettings& ASettings, const QString& AWorkstation, bool AClientForm)
{
    if (IsMissing(ASettings.DataBaseName) || IsMissing(ASettings.ServerName))
        return {};
    const QString& server = ASettings.ServerName;
    const QString& database = ASettings.DataBaseName;
    switch (ASettings.DBType) {
    case 0:
        if (AClientForm)
            return ConnString("Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=%s;DataBase=%s;Workstation ID=%s",
                {server, database, AWorkstation});
        return ParamLines(
            {{"DriverID", QStringLiteral("MSSQL")}, {"Server", server}, {"Database", database}, {"Workstation", AWorkstation}});
    case 1:
        if (AClientForm)
            return ConnString("Provider=MSDASQL.1;Persist Security Info=False;Data Source=%s;DataBase=%s;Server=%s",
                {QStringLiteral("PostgreSQL30"), database, server});
        return ParamLines({{"DriverID", QStringLiteral("PG")}, {"CharacterSet", QStringLiteral("WIN1251")},
            {"ExtendedMetadata", QStringLiteral("True")}, {"Server", server}, {"Database", database}});
    default: return {};
    }
}

QString GetDeloConnectionParamsText(const TDeloDBSettings& ASettings)
{
    // Only kind 0 selects SQL Server; every other number gives PostgreSQL lines. Missing fields
    // are not checked, so an empty one yields a line such as "Server=".
    if (ASettings.DBType == 0)
        return ParamLines(
            {{"DriverID", QStringLiteral("MSSQL")}, {"Server", ASettings.ServerName}, {"User_Name", ASettings.ServerLogin},
                {"Password", ASettings.ServerPassword}, {"Database", ASettings.DataBaseName}, {"Workstation", QString()}});
    return ParamLines({{"DriverID", QStringLiteral("PG")}, {"Server", ASettings.ServerName}, {"User_Name", ASettings.ServerLogin},
        {"Password", ASettings.ServerPassword}, {"Database", ASettings.DataBaseName}});
}

// Unlike the main database, kind 2 is known here: a folder of dBase files read through ODBC.
// Server kinds use the fixed database name, and empty fields are passed on unchecked.
QString GetFIASConnectionParamsText(const TFIASDBSettings& ASettings)
{
    switch (ASettings.DBType) {
    case 0:
        return ParamLines(
            {{"DriverID", QStringLiteral("MSSQL")}, {"Server", ASettings.ServerName}, {"User_Name", ASettings.ServerLogin},
                {"Password", ASettings.ServerPassword}, {"Database", kFIASName}, {"Workstation", QString()}});
    case 1:
        return ParamLines({{"DriverID", QStringLiteral("PG")}, {"CharacterSet", QStringLiteral("WIN1251")},
            {"ExtendedMetadata", QStringLiteral("True")}, {"Server", ASettings.ServerName}, {"User_Name", ASettings.ServerLogin},
            {"Password", ASettings.ServerPassword}, {"Database", kFIASName}});
    case 2:
        // The folder takes the place of the database name, and no server, stored login or password
        // is used.
        return ParamLines({{"DriverID", QStringLiteral("ODBC")}, {"Database", ASettings.DBFDir},
            {"ODBCDriver", QStringLiteral("Microsoft dBase Driver (*.dbf)")}, {"User_Name", QStringLiteral("admin")}});
    default: return {};
    }
}

} // namespace ormel::server
