/*
 * Feeds lists of Name=Value lines to TPgConnectParams and checks the libpq keywords and values
 * that come out; no connection is opened. FromDefinition translates the names and splits the
 * server into host and port, and SplitServer is also tried alone. Items() shows the whole result
 * in order, while Get and Has look at single keywords.
 */
#include "sql/PgConnectParams.h"
#include "sql/SqlDriver.h"

#include <gtest/gtest.h>

using namespace ormel::sql;

TEST(PgConnectParams, DefinitionLinesBecomeKeywords)
{
    // DriverID, CharacterSet, ExtendedMetadata and the line without an equals sign leave no item,
    // and the password keeps its outer blanks.
    const TPgConnectParams p = TPgConnectParams::FromDefinition({
        "DriverID=PG",
        "Server=db1:5433",
        "Database=reestr",
        "User_Name=ivanov",
        "Password= secret ",
        "Workstation=WS-12",
        "CharacterSet=UTF8",
        "ExtendedMetadata=True",
        "LoginTimeout=15",
        "no equals sign",
    });
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"dbname", "reestr"},
        {"user", "ivanov"},
        {"password", " secret "},
        {"connect_timeout", "15"},
        {"host", "db1"},
        {"port", "5433"},
        {"application_name", "WS-12"},
    };
    EXPECT_EQ(p.Items(), expected);
}

TEST(PgConnectParams, ExplicitPortAndApplicationNameWin)
{
    // Each explicit line comes before the one that could override it: 5433 from the later server
    // line must not replace 6000.
    const TPgConnectParams p
        = TPgConnectParams::FromDefinition({"port=6000", "server=db1,5433", "applicationname=Ormhost", "workstation=WS"});
    EXPECT_EQ(p.Get("host"), "db1");
    EXPECT_EQ(p.Get("port"), "6000");
    EXPECT_EQ(p.Get("application_name"), "Ormhost");
}

TEST(PgConnectParams, ValuesNeverAddKeywords)
{
    const TPgConnectParams p
        = TPgConnectParams::FromDefinition({"Password=x host=evil", "Database=' dbname=other", "User_Name=u' password='p"});
    EXPECT_EQ(p.Get("password"), "x host=evil");
    EXPECT_EQ(p.Get("dbname"), "' dbname=other");
    EXPECT_EQ(p.Get("user"), "u' password='p");
    EXPECT_FALSE(p.Has("host"));
    EXPECT_EQ(p.Items().size(), 3u);
}

TEST(PgConnectParams, ServerNames)
{
    struct Case {
        const char* Server;
        const char* Host;
        const char* Port;
    };
    // A lone colon or a comma starts a port, but "::1" without brackets has several colons and
    // stays a host.
    const Case cases[] = {
        {"localhost", "localhost", ""},
        {"db1.city.local", "db1.city.local", ""},
        {"db1:5433", "db1", "5433"},
        {"db1, 5433", "db1", "5433"},
        {"10.0.0.7,5432", "10.0.0.7", "5432"},
        {"/var/run/postgresql", "/var/run/postgresql", ""},
        {"[::1]:5433", "::1", "5433"},
        {"::1", "::1", ""},
        {" db2 ", "db2", ""},
    };
    for (const Case& c : cases) {
        QString host, port;
        TPgConnectParams::SplitServer(c.Server, host, port);
        EXPECT_EQ(host, c.Host) << c.Server;
        EXPECT_EQ(port, c.Port) << c.Server;
    }
}

TEST(PgConnectParams, OtherDriverIsRefused)
{
    EXPECT_THROW(TPgConnectParams::FromDefinition({"DriverID=MSSQL", "Server=x"}), ESqlError);
}
