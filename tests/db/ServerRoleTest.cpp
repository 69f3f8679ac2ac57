// The application server's own login: the owner of the database and everything in it (an extension's
// functions stay their installer's), not a superuser.
#include "PgTestDatabase.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace ormel::test;

// Applies db/server_role.sql to a test database through psql, then checks the result from two
// sides. The administrator's connection reads the catalogs for the role's attributes and the
// owners of relations, functions and schemas; a second connection logs in as the role and writes,
// creates and reads. Both need the script's work, so a failed first run ends the test.
TEST(ServerRole, OwnsTheDatabaseWithoutBeingASuperuser)
{
    PgTestDatabase db;
    // Roles belong to the whole PostgreSQL cluster, not to one database, so the database's name
    // inside the role's name keeps different databases' roles apart.
    const QString role = QStringLiteral("srv_") + db.Name();
    auto apply = [&] {
        QProcess p;
        // Error output joins standard output, so the empty text expected below rules out notices
        // and warnings too.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-h"), db.Env().Host, QStringLiteral("-p"), db.Env().Port, QStringLiteral("-U"), db.Env().User,
                QStringLiteral("-d"), db.Name(), QStringLiteral("-v"), QStringLiteral("role=") + role, QStringLiteral("-v"),
                QStringLiteral("pw=secret"), QStringLiteral("-f"), SourceDir() + QStringLiteral("/db/server_role.sql")});
        p.waitForFinished(60000);
        return std::make_pair(p.exitCode(), p.readAll().toStdString());
    };
    const auto [code, out] = apply();
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(out, "") << "nothing printed";
    EXPECT_EQ(apply().first, 0) << "again at will";

    PgConn admin = db.Connect();
    const std::string r = role.toStdString();
    EXPECT_EQ(PgValue(admin.get(), "select rolsuper::text || rolcreaterole::text from pg_roles where rolname = '" + r + "'"),
        "falsefalse");
    // The backslash makes the underscore literal in the LIKE pattern: pg_catalog is left out, but
    // a schema named pgx would still be counted.
    const std::string others = "from pg_namespace n where n.nspname not like 'pg\\_%' and n.nspname <> 'information_schema'";
    EXPECT_EQ(
        PgValue(admin.get(),
            "select count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace where n.nspname not like 'pg\\_%' "
            "and n.nspname <> 'information_schema' and pg_get_userbyid(c.relowner) <> '"
                + r + "'"),
        "0");
    EXPECT_EQ(
        PgValue(admin.get(),
            "select count(*) from pg_proc p join pg_namespace n on n.oid = p.pronamespace where n.nspname not like 'pg\\_%' "
            "and n.nspname <> 'information_schema' and pg_get_userbyid(p.proowner) <> '"
                + r + "' and not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e')"),
        "0");
    EXPECT_EQ(PgValue(admin.get(), "select count(*) " + others + " and pg_get_userbyid(n.nspowner) <> '" + r + "'"), "0");

    PgTestEnv asServer = db.Env();
    asServer.User = role;
    PgConn server = PgConnect(asServer.ConnInfo(db.Name()));
    // PostgreSQL checks the UPDATE privilege before it looks for rows, so the right is tested even
    // when no row has ID -1.
    EXPECT_NO_THROW(PgExec(server.get(), "update Appart set Name = Name where ID = -1"));
    EXPECT_NO_THROW(PgExec(server.get(), "create table public.ServerScratch (ID integer); drop table public.ServerScratch"));
    EXPECT_NE(PgValue(server.get(), "select count(*) from AdmUsers"), "0");
    // the bookkeeping triggers' own switch, though the client role takes the setter from everybody
    EXPECT_EQ(PgValue(server.get(), "select set_config('app.skip_bookkeeping', 'on', true)"), "on");
}
