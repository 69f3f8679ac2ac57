#pragma once
// A database of one test's own, copied from the demo template of the pgdb fixture and dropped when
// the object goes; plus small libpq helpers that throw with the server's message.
#include "PgTestEnv.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace ormel::test {

using PgConn = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Connects, or throws std::runtime_error with libpq's message.
PgConn PgConnect(const std::string& connInfo);
// Runs one statement; throws std::runtime_error with the server's message when it fails.
PgResult PgExec(PGconn* conn, const std::string& sql);
// The first column of the first row as text; throws when there is no row. Null reads as "<null>".
std::string PgValue(PGconn* conn, const std::string& sql);

class PgTestDatabase {
public:
    explicit PgTestDatabase(const PgTestEnv& env = PgTestEnv::FromEnvironment());
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    const QString& Name() const { return FName; }
    const PgTestEnv& Env() const { return FEnv; }
    std::string ConnInfo() const { return FEnv.ConnInfo(FName); }
    PgConn Connect() const { return PgConnect(ConnInfo()); }

private:
    PgTestEnv FEnv;
    QString FName;
};

} // namespace ormel::test
