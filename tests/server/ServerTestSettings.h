#pragma once
// The server's settings for a test database of the pgdb fixture: PostgreSQL on the test cluster's
// socket folder (its port comes from PGPORT), logged in by trust; passwords hashed cheaply.
#include "PgTestDatabase.h"
#include "server/utils/ServerSettings.h"

namespace ormel::test {

inline server::TServerSettings ServerSettingsFor(const PgTestEnv& AEnv, const QString& ADatabase)
{
    server::TServerSettings s;
    s.DBType = 1;
    s.ServerName = AEnv.Host;
    s.ServerLogin = AEnv.User;
    s.ServerPassword = QStringLiteral("unused-by-local-trust");
    s.DataBaseName = ADatabase;
    s.Passwords.Iterations = 1000; // the production count is for production
    return s;
}

inline server::TServerSettings ServerSettingsFor(const PgTestDatabase& ADb)
{
    return ServerSettingsFor(ADb.Env(), ADb.Name());
}

} // namespace ormel::test
