#pragma once
// A database of the test's own and a PostgreSQL TOrmelConnection to it, plus a plain libpq
// connection for setting up tables and reading back what the classes wrote.
#include "PgTestDatabase.h"
#include "QtPrinters.h"
#include "core/OrmelError.h"
#include "shared/OrmelConnection.h"

#include <gtest/gtest.h>

#include <string>

class OrmelDbTest : public ::testing::Test {
protected:
    ormel::test::PgTestDatabase Db;
    ormel::test::PgConn Raw {nullptr, &PQfinish};
    ormel::shared::TOrmelConnection Conn;

    void SetUp() override
    {
        Raw = Db.Connect();
        Conn.SetParamsPostgres(PgLines());
        Conn.SetDBType(ormel::shared::sqlPostgreSQL);
    }

    QStringList PgLines() const
    {
        const auto& e = Db.Env();
        return {"DriverID=PG", "Server=" + e.Host, "Port=" + e.Port, "User_Name=" + e.User, "Database=" + Db.Name()};
    }
    void Sql(const std::string& s) { ormel::test::PgExec(Raw.get(), s); }
    std::string Value(const std::string& s) { return ormel::test::PgValue(Raw.get(), s); }
};

// The message of the EOrmelError that f raises; empty when it raises none.
template <class F> QString ErrorOf(F&& f)
{
    try {
        f();
    } catch (const ormel::EOrmelError& e) {
        return e.Message();
    }
    return {};
}
