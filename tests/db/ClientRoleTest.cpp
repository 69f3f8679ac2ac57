// The clients' own connections read the register and write only files and pictures.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

using namespace ormel::test;

TEST(ClientRole, ReadsTheRegisterAndWritesOnlyFilesAndPictures)
{
    PgTestDatabase db;
    PgTestEnv asClient = db.Env();
    asClient.User = QStringLiteral("ormel_client");
    PgConn c = PgConnect(asClient.ConnInfo(db.Name()));
    EXPECT_NE(PgValue(c.get(), "select count(*) from Appart"), "0");
    EXPECT_NO_THROW(PgValue(c.get(), "select count(*) from cfg.SpType"));
    EXPECT_THROW(PgExec(c.get(), "update Appart set Name = Name"), std::runtime_error);
    EXPECT_THROW(PgExec(c.get(), "delete from AdmUsers"), std::runtime_error);
    EXPECT_THROW(PgExec(c.get(), "create table public.Intruder (ID integer)"), std::runtime_error);
    PgExec(
        c.get(), "insert into Files (ID, Key_ID, Name, Body) values (gen.GetGenValue('Files'), 121, 'план.pdf', '\\x25504446')");
    EXPECT_EQ(PgValue(c.get(), "select count(*) from Files where Name = 'план.pdf'"), "1");
    PgExec(c.get(), "delete from Files where Name = 'план.pdf'");
    // nothing secret: no password column, no log-in settings, no connection protocol, and no setting
    // of another role
    EXPECT_NO_THROW(PgValue(c.get(), "select count(Name) from AdmUsers"));
    for (const char* secret : {"select max(Password) from AdmUsers", "select count(*) from cfg.Settings",
             "select count(*) from AdmUserLogs", "select count(*) from ioUserLogin", "select set_config('role', 'none', false)"})
        EXPECT_THROW(PgValue(c.get(), secret), std::runtime_error) << secret;
    EXPECT_EQ(PgValue(c.get(), "select current_setting('statement_timeout')"), "5min");
}
