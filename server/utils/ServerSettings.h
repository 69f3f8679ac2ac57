#pragma once
// The settings record of the server program, kept in "Ormel_Server.ini", and the parameter texts the
// database connections are opened from.
#include "server/utils/PasswordHash.h"
#include "server/utils/SettingsProtection.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace ormel::server {

struct TDataBaseSettings {
    QString ServerName;
    QString ServerLogin;
    QString ServerPassword;
    QString DataBaseName;
    int32_t DBType = 0; // 0 Microsoft SQL Server, 1 PostgreSQL
    bool ServerCursor = false;
    bool IsAttention = false; // read only; the maintenance state itself lives in the notification centre
};

struct TFIASDBSettings {
    bool Use = false;
    int32_t DBType = 0; // 0 Microsoft SQL Server, 1 PostgreSQL, 2 dBase files
    QString ServerName;
    QString ServerLogin;
    QString ServerPassword;
    QString DataBaseName = QStringLiteral("FIAS");
    QString DBFDir;
};

// The outside document system's database the recoding of document sources reads its organisation types
// from (section "DeloDB"); its password is protected like the others and never reaches a client.
struct TDeloDBSettings {
    bool Use = false;
    int32_t DBType = 1; // 0 Microsoft SQL Server, 1 PostgreSQL
    QString ServerName;
    QString ServerLogin;
    QString ServerPassword;
    QString DataBaseName;
};

enum class TServerProxyType : uint8_t { sptNone = 0, sptSystem = 1, sptUserSystem = 2, sptManual = 3 };

struct TProxySettings {
    TServerProxyType UseProxyType = TServerProxyType::sptNone;
    QString Host;
    int32_t Port = 0;
    QString User;
    QString Password;
};

// The database role the clients' direct connections (reports, macros, plug-ins) log in with; never
// the server's own login, which stays on the server.
struct TClientDBSettings {
    QString UserName;
    QString Password;
};

// How the server stores users' passwords (section "Passwords").
struct TPasswordSettings {
    int32_t Iterations = kDefaultPasswordIterations; // of the salted hash; below 1 reads as the default
};

struct TServerSettings : TDataBaseSettings {
    TFIASDBSettings FIASDB;
    TDeloDBSettings DeloDB;
    TProxySettings Proxy;
    TClientDBSettings ClientDB;
    TPasswordSettings Passwords;
    // The longest a client's SQL text may run, in ms ("Database/StatementTimeout", seconds, default 60;
    // 0 is read as the default: no client text runs without a limit).
    int32_t ClientStatementTimeoutMs = 60000;
    // Routines a client may run by name besides the program's own and the mass operations' procedures
    // ("Database/ClientRoutines", names separated by ";"): the routines of installed plug-ins.
    QStringList ClientRoutines;
};

// "Ormel_Server.ini" beside the program.
QString DefaultServerIniFileName();

// The proxy list of this machine's Internet settings, one entry per protocol
// ("http=host:port;https=host:port"); empty when the system names no proxy.
QString GetSystemProxy();
// The host and port the list gives for one protocol (a list without protocols names one proxy for
// all); an empty host and 0 without.
void GetSystemProxyHostPort(const QString& AProtocol, QString& AHost, int32_t& APort, const QString& AList = GetSystemProxy());

// Reads the record; a missing file gives the defaults. A stored password that does not unprotect with
// this machine's key (or stands in clear) reads as empty.
TServerSettings ReadServerSettings(
    const QString& AIniFileName = DefaultServerIniFileName(), const TSettingsProtector& AProtector = TSettingsProtector());
// Only the password part, for the commands that hash a password without opening the rest.
TPasswordSettings ReadPasswordSettings(const QString& AIniFileName = DefaultServerIniFileName());
// The groups of keys a settings window writes; the others in the file stay as they are.
enum TSettingsPart : unsigned {
    spDatabase = 1,
    spFIAS = 2,
    spProxy = 4,
    spClientDB = 8,
    spPasswords = 16,
    spDelo = 32,
    spAll = 63
};
using TSettingsParts = unsigned;

// Writes the record (or the parts given), passwords protected; false when the file could not be written.
bool WriteServerSettings(const TServerSettings& ASettings, const QString& AIniFileName = DefaultServerIniFileName(),
    const TSettingsProtector& AProtector = TSettingsProtector(), TSettingsParts AParts = spAll);

// Where the main database is, without any login or password: the same lines or connection string as
// GetDBConnectionParamsText gives, less the user and the password. What the clients are told: a
// client reads through the server, and an outside program that connects by itself brings a login of
// its own (the machine's ODBC source or password file). Empty as there, login and password aside.
QString GetDBLocationText(const TDataBaseSettings& ASettings, const QString& AWorkstation, bool AClientForm);
// The database library's parameter lines (CR-separated) for the main database, or in the client form
// the ADO/ODBC connection string. Empty when the database name is wanted but empty or "Неизвестно",
// when server, login or password is empty or "Неизвестно", for an unknown type, and when a value holds
// a line break (it would add a parameter line of its own).
QString GetDBConnectionParamsText(
    const TDataBaseSettings& ASettings, const QString& AWorkstation, bool AUseDBName, bool AClientForm);
// The parameter lines of the address-register database (no value is checked for emptiness).
QString GetFIASConnectionParamsText(const TFIASDBSettings& ASettings);
// The parameter lines of the outside document system's database; empty when a value holds a line break.
QString GetDeloConnectionParamsText(const TDeloDBSettings& ASettings);

} // namespace ormel::server
