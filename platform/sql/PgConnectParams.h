#pragma once
// The connection settings of a PostgreSQL connection as libpq keywords. They are handed to libpq
// as separate keyword/value pairs, never joined into one connection text, so no value can add a
// keyword of its own.
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

namespace ormel::sql {

class TPgConnectParams {
public:
    // Sets (or replaces) a libpq keyword: host, port, dbname, user, password, application_name,
    // connect_timeout, options...; an empty value removes it.
    void Set(const std::string& keyword, const QString& value);
    QString Get(const std::string& keyword) const;
    bool Has(const std::string& keyword) const;
    const std::vector<std::pair<std::string, std::string>>& Items() const { return FItems; }

    // From the parameter lines of a connection definition ("Server=db1:5433", "User_Name=ivanov",
    // "Password=...", "Database=reestr", "ApplicationName=...", "Workstation=...", "Port=...",
    // "LoginTimeout=..."). Keys are case-insensitive; lines without "=" and keys with no meaning
    // for PostgreSQL (CharacterSet: the connection always speaks UTF-8; ExtendedMetadata: origins
    // are always read) are skipped. A DriverID other than PG raises ESqlError.
    static TPgConnectParams FromDefinition(const QStringList& lines);

    // "Server=" into host and port: "localhost", "db1", "db1:5433", "db1,5433", "[::1]:5433",
    // "::1" (an IPv6 address without port) or a socket folder "/var/run/postgresql".
    static void SplitServer(const QString& server, QString& host, QString& port);

private:
    std::vector<std::pair<std::string, std::string>> FItems;
};

} // namespace ormel::sql
