// The reader the server runs client texts as reads the register and nothing secret; the clients' own
// login of earlier versions logs in no more.
#include "PgTestDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ormel::test;

// A cluster keeps the login of an earlier version with its password and writes: loading the roles
// again takes them away, and neither it nor the reader logs in, even where every local login is trusted.
TEST(ClientRole, TheOldClientLoginNoLongerLogsInAndWritesNothing)
{
    PgTestDatabase db;
    PgConn c = PgConnect(db.Env().ConnInfo(db.Name()));
    PgExec(c.get(),
        "do $$ begin if not exists (select 1 from pg_roles where rolname = 'ormel_client') then "
        "create role ormel_client login; end if; end $$;"
        "alter role ormel_client login password 'handed-out'; grant insert, update, delete on Files, Pict to "
        "ormel_client; grant ormel_reader to ormel_client");
    QFile script(SourceDir() + QStringLiteral("/db/schema/990_client_role.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    PgExec(c.get(), script.readAll().toStdString());
    EXPECT_EQ(
        PgValue(c.get(), "select rolcanlogin::text || coalesce(rolpassword, '-') from pg_authid where rolname = 'ormel_client'"),
        "false-");
    for (const char* privilege : {"insert", "update", "delete"})
        for (const char* table : {"Files", "Pict"})
            EXPECT_EQ(
                PgValue(c.get(),
                    (std::string("select has_table_privilege('ormel_client', '") + table + "', '" + privilege + "')").c_str()),
                "f")
                << privilege << " " << table;
    for (const char* user : {"ormel_client", "ormel_reader"}) {
        PgTestEnv as = db.Env();
        as.User = QString::fromLatin1(user);
        EXPECT_THROW(PgConnect(as.ConnInfo(db.Name())), std::runtime_error) << user;
    }
}

TEST(ClientRole, TheReaderReadsTheRegisterButNoSecretNorAFileBody)
{
    PgTestDatabase db;
    PgConn c = PgConnect(db.Env().ConnInfo(db.Name()));
    PgExec(c.get(), "begin; set local role ormel_reader");
    EXPECT_NE(PgValue(c.get(), "select count(*) from Appart"), "0");
    EXPECT_NO_THROW(PgValue(c.get(), "select count(*) from cfg.SpType"));
    // the list of files and pictures, not their bodies: those go through the server's file members
    EXPECT_NO_THROW(PgValue(c.get(), "select count(Name) from Files"));
    EXPECT_NO_THROW(PgValue(c.get(), "select count(FileName) from Pict"));
    EXPECT_NO_THROW(PgValue(c.get(), "select count(Name) from AdmUsers"));
    PgExec(c.get(), "rollback");
    for (const char* secret : {"select max(Password) from AdmUsers", "select count(*) from cfg.Settings",
             "select count(*) from AdmUserLogs", "select count(*) from ioUserLogin", "select set_config('role', 'none', false)",
             "select max(length(Body)) from Files", "select max(length(Pict)) from Pict",
             "select count(*) from (select * from Pict) p", "update Appart set Name = Name", "delete from Files"}) {
        PgExec(c.get(), "begin; set local role ormel_reader");
        EXPECT_THROW(PgValue(c.get(), secret), std::runtime_error) << secret;
        PgExec(c.get(), "rollback");
    }
}
