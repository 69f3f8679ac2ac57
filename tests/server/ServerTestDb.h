#pragma once
// The server's own database connection opened on a test database, as a data module opens it.
#include "PgTestDatabase.h"
#include "server/utils/ServerDBUtils.h"
#include "shared/OrmelConnection.h"

namespace ormel::test {

inline void OpenServerDB(shared::TOrmelConnection& ADB, const PgTestDatabase& ADatabase)
{
    ADB.SetDBType(shared::sqlPostgreSQL);
    server::SetConnectionParamsText(ADB,
        QStringLiteral("DriverID=PG\rServer=%1\rPort=%2\rUser_Name=%3\rPassword=local\rDatabase=%4")
            .arg(ADatabase.Env().Host, ADatabase.Env().Port, ADatabase.Env().User, ADatabase.Name()));
    ADB.Open();
}

} // namespace ormel::test
