// The test cluster is a real PostgreSQL server: a table can be created, written and read.
#include "PgTestEnv.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

using ormel::test::PgTestEnv;

// Works on a single connection, because a temporary table is visible only to the session that made
// it and goes when that ends.
TEST(PgCluster, CreatesWritesAndReadsARow)
{
    const PgTestEnv env = PgTestEnv::FromEnvironment();
    ASSERT_TRUE(env.Valid()) << "ORMEL_TEST_PGHOST is not set; run through ctest";
    PGconn* conn = PQconnectdb(env.ConnInfo().c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    // Hands back the result even when the check fails, so each caller must clear it. ASSERT cannot
    // be used here, as the lambda returns a value.
    auto exec = [&](const char* sql) {
        PGresult* r = PQexec(conn, sql);
        EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK) << PQerrorMessage(conn);
        return r;
    };
    PQclear(exec("create temporary table selftest (id int primary key, name text)"));
    PQclear(exec("insert into selftest values (1, 'Договор аренды')"));
    PGresult* r = exec("select id, name from selftest");
    ASSERT_EQ(PQntuples(r), 1);
    EXPECT_STREQ(PQgetvalue(r, 0, 0), "1");
    EXPECT_STREQ(PQgetvalue(r, 0, 1), "Договор аренды");
    PQclear(r);
    // Integer division drops the minor part: 150000 to 159999 all give 15.
    PGresult* v = exec("select current_setting('server_version_num')::int / 10000");
    EXPECT_STREQ(PQgetvalue(v, 0, 0), "15");
    PQclear(v);
    PQfinish(conn);
}
