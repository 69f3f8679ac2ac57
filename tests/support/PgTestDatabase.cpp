/*
 * Gives a test its own PostgreSQL database, copied from a template on construction and dropped on
 * destruction. Both steps use a short-lived connection to another database of the cluster, since
 * PostgreSQL does not drop the database a session is connected to. The helpers put each libpq
 * handle into its owner before checking it, so a throw frees it too.
 */
#include "PgTestDatabase.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <atomic>

namespace ormel::test {

namespace {
// Doubles inner quotes as SQL identifiers require: a"b becomes "a""b".
std::string quotedIdent(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return "\"" + quoted.toStdString() + "\"";
}
} // namespace

PgConn PgConnect(const std::string& connInfo)
{
    PgConn conn(PQconnectdb(connInfo.c_str()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error("connect failed: " + std::string(PQerrorMessage(conn.get())));
    return conn;
}

PgResult PgExec(PGconn* conn, const std::string& sql)
{
    PgResult r(PQexec(conn, sql.c_str()), &PQclear);
    const auto status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string(PQresultErrorMessage(r.get())) + "(statement: " + sql + ")");
    return r;
}

std::string PgValue(PGconn* conn, const std::string& sql)
{
    PgResult r = PgExec(conn, sql);
    if (PQntuples(r.get()) < 1 || PQnfields(r.get()) < 1)
        throw std::runtime_error("no row from: " + sql);
    return PQgetisnull(r.get(), 0, 0) ? std::string("<null>") : std::string(PQgetvalue(r.get(), 0, 0));
}

PgTestDatabase::PgTestDatabase(const PgTestEnv& env)
    : FEnv(env)
{
    // The process id separates programs running at once, the counter the databases within one, as
    // in t_4711_2_83.
    static std::atomic<int> counter {0};
    FName = QStringLiteral("t_%1_%2_%3")
                .arg(QCoreApplication::applicationPid())
                .arg(++counter)
                .arg(QRandomGenerator::global()->generate() % 1000000);
    PgConn admin = PgConnect(FEnv.ConnInfo());
    PgExec(admin.get(), "create database " + quotedIdent(FName) + " template " + quotedIdent(FEnv.Template));
}

PgTestDatabase::~PgTestDatabase()
{
    try {
        PgConn admin = PgConnect(FEnv.ConnInfo());
        // Force ends sessions still open on the database, which would otherwise make the drop
        // fail.
        PgExec(admin.get(), "drop database if exists " + quotedIdent(FName) + " with (force)");
    } catch (const std::exception&) {
        // the cluster goes with the run; a database left behind harms nothing
    }
}

} // namespace ormel::test
