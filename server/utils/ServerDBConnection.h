#pragma once
// A data module's database connection (OrmelDB, FIASDB): opened from the parameter lines the
// server settings give, with the few statements the module runs itself. Statements are written in
// the Microsoft SQL Server dialect and converted when the database is PostgreSQL.
#include "core/Variant.h"

#include <QString>
#include <memory>
#include <vector>

namespace ormel::sql {
class TPgConnection;
}

namespace ormel::server {

class TServerDBConnection {
public:
    TServerDBConnection();
    ~TServerDBConnection();
    TServerDBConnection(TServerDBConnection&&) noexcept;
    TServerDBConnection& operator=(TServerDBConnection&&) noexcept;

    // The parameter lines ("DriverID=PG", "Server=...", ...), CR- or LF-separated.
    void SetParamsText(const QString& AText) { FParamsText = AText; }
    const QString& ParamsText() const { return FParamsText; }

    // Raises EOrmelError with the database's message; a driver other than PostgreSQL is refused.
    void Open();
    void Close() noexcept;
    bool Connected() const;

    void ExecSQL(const QString& ASQL);
    // The first column of the first row; Null when there is no row.
    Variant GetSQLValue(const QString& ASQL);
    // The first column of every row.
    std::vector<Variant> GetSQLColumn(const QString& ASQL);

private:
    QString FParamsText;
    std::unique_ptr<sql::TPgConnection> FConn;
};

} // namespace ormel::server
