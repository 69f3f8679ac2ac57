#pragma once
// A test suite over one copy of the demo database with rows of its own: the copy is made and the
// fixture's rows written once for the suite, and dropped when the suite ends.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ormel::test {

class FixtureSuite : public ::testing::Test {
protected:
    static void Open(const char* AFixture)
    {
        Db = std::make_unique<PgTestDatabase>();
        Conn = std::make_unique<PgConn>(Db->Connect());
        PgExec(Conn->get(), AFixture);
    }
    static void TearDownTestSuite()
    {
        Conn.reset();
        Db.reset();
    }
    // the first value a query gives
    static std::string V(const std::string& ASql) { return PgValue(Conn->get(), ASql); }
    static inline std::unique_ptr<PgTestDatabase> Db;
    static inline std::unique_ptr<PgConn> Conn;
};

} // namespace ormel::test
