#pragma once
// The server's helpers on a database connection (OrmelDB, FIASDB, the settings windows' test
// connection): its parameters from the parameter lines the server settings give, and the few
// statements the server runs itself. Statements are written in the Microsoft SQL Server dialect and
// converted when the connection's database is PostgreSQL.
#include "core/Variant.h"
#include "shared/OrmelConnection.h"

#include <QString>
#include <vector>

namespace ormel::server {

// The parameter lines ("DriverID=PG", "Server=...", ...), CR- or LF-separated, go into both parameter
// sets: the driver line in them decides the database kind.
void SetConnectionParamsText(shared::TOrmelConnection& AConnection, const QString& AText);
QString ConnectionParamsText(const shared::TOrmelConnection& AConnection);
// The database kind the driver line of parameter lines names ("DriverID=PG": PostgreSQL).
shared::TOrmelDBType DBTypeOfParamsText(const QString& AText);

// Raise "Нет подключения к базе данных" when the connection is closed, else the database's message.
void ExecSQL(shared::TOrmelConnection& AConnection, const QString& ASQL);
// The first column of the first row; Null when there is no row.
Variant GetSQLValue(shared::TOrmelConnection& AConnection, const QString& ASQL);
// The first column of every row.
std::vector<Variant> GetSQLColumn(shared::TOrmelConnection& AConnection, const QString& ASQL);

} // namespace ormel::server
