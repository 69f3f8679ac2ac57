/*
 * Keeps connection settings as a list of keyword and value pairs in UTF-8 and fills it from the
 * lines of a connection definition. Set is the one writer and stores no empty value, so a keyword
 * that is present has a value. FromDefinition gathers host, port and workstation while it reads
 * and stores them after the last line, so the order of those lines does not matter.
 */
#include "sql/PgConnectParams.h"
#include "sql/SqlDriver.h"

#include <algorithm>

namespace ormel::sql {

void TPgConnectParams::Set(const std::string& keyword, const QString& value)
{
    auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& kv) { return kv.first == keyword; });
    if (value.isEmpty()) {
        if (it != FItems.end())
            FItems.erase(it);
        return;
    }
    if (it != FItems.end())
        it->second = value.toStdString();
    else
        FItems.emplace_back(keyword, value.toStdString());
}

QString TPgConnectParams::Get(const std::string& keyword) const
{
    for (const auto& [k, v] : FItems)
        if (k == keyword)
            return QString::fromStdString(v);
    // Set stores no empty value, so an empty answer means the keyword is not set.
    return {};
}

bool TPgConnectParams::Has(const std::string& keyword) const
{
    return std::any_of(FItems.begin(), FItems.end(), [&](const auto& kv) { return kv.first == keyword; });
}

void TPgConnectParams::SplitServer(const QString& server, QString& host, QString& port)
{
    const QString s = server.trimmed();
    host = s;
    port.clear();
    if (s.startsWith(QLatin1Char('/')) || s.contains(QLatin1Char('\\')))
        return; // a socket folder
    qsizetype sep = -1;
    // For "[::1]:5433" the bracket closes at index 4: the host is mid(1, 3), "::1", and the port
    // is what follows index 5, "5433".
    if (s.startsWith(QLatin1Char('['))) {
        const qsizetype close = s.indexOf(QLatin1Char(']'));
        if (close > 0) {
            host = s.mid(1, close - 1);
            if (close + 1 < s.size() && (s[close + 1] == QLatin1Char(':') || s[close + 1] == QLatin1Char(',')))
                port = s.mid(close + 2).trimmed();
            return;
        }
    }
    sep = s.indexOf(QLatin1Char(','));
    // A single colon parts host and port; "::1" has two and stays a host whole. A comma is looked
    // for first.
    if (sep < 0 && s.count(QLatin1Char(':')) == 1)
        sep = s.indexOf(QLatin1Char(':'));
    if (sep >= 0) {
        host = s.left(sep).trimmed();
        port = s.mid(sep + 1).trimmed();
    }
}

TPgConnectParams TPgConnectParams::FromDefinition(const QStringList& lines)
{
    struct Key {
        const char* Name;
        const char* Keyword;
    };
    // Definition keys that are a libpq keyword as they stand.
    static constexpr Key kKeys[] = {
        {"Database", "dbname"},
        {"User_Name", "user"},
        {"Password", "password"},
        {"ApplicationName", "application_name"},
        {"LoginTimeout", "connect_timeout"},
    };
    TPgConnectParams r;
    QString server, serverPort, port, workstation;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips a line without "=" and one with nothing before it.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1); // values keep their spaces: a password may have them
        auto is = [&](const char* k) { return key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
        if (is("DriverID")) {
            // A definition without a DriverID line is accepted.
            if (value.trimmed().compare(QLatin1String("PG"), Qt::CaseInsensitive) != 0)
                throw ESqlError(
                    TSqlErrorKind::Client, QStringLiteral("Драйвер базы данных \"%1\" не поддерживается").arg(value.trimmed()));
        } else if (is("Server")) {
            SplitServer(value, server, serverPort);
        } else if (is("Port")) {
            port = value.trimmed();
        } else if (is("Workstation")) {
            workstation = value.trimmed();
        } else {
            // A repeated key replaces the earlier value, and an empty one removes it.
            for (const Key& k : kKeys)
                if (is(k.Name))
                    r.Set(k.Keyword, k.Keyword == std::string("password") ? value : value.trimmed());
        }
    }
    r.Set("host", server);
    r.Set("port", port.isEmpty() ? serverPort : port); // an explicit Port line wins
    // The workstation stands in when no non-empty ApplicationName was given.
    if (!r.Has("application_name"))
        r.Set("application_name", workstation);
    return r;
}

} // namespace ormel::sql
