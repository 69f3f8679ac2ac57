#pragma once
// A test suite over one copy of the demo database with rows of its own: the copy is made and the
// fixture's rows written once for the suite, and dropped when the suite ends.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>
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
    struct TCase {
        const char* Sql; // a select of one value
        const char* Expected; // the value, or the start of the error when Error is set
        bool Error = false;
    };
    // each case's value, or that it fails with its text
    static void Check(std::initializer_list<TCase> ACases)
    {
        for (const TCase& c : ACases) {
            if (c.Error) {
                // inside a test's transaction the refusal would abort it: the case is undone on its own
                const bool inTransaction = PQtransactionStatus(Conn->get()) == PQTRANS_INTRANS;
                if (inTransaction)
                    PgExec(Conn->get(), "savepoint refused_case");
                try {
                    V(c.Sql);
                    ADD_FAILURE() << c.Sql << ": no error";
                } catch (const std::runtime_error& e) {
                    EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << c.Sql << ": " << e.what();
                }
                if (inTransaction)
                    PgExec(Conn->get(), "rollback to savepoint refused_case");
            } else {
                EXPECT_EQ(V(c.Sql), c.Expected) << c.Sql;
            }
        }
    }
    static inline std::unique_ptr<PgTestDatabase> Db;
    static inline std::unique_ptr<PgConn> Conn;
};

// A suite whose tests each run in a transaction rolled back after it, so that what one test writes
// (rows, switches, settings) neither meets the next test's keys nor changes its starting point, in
// whatever order and process the tests run. Within a test, "savepoint" stands where "begin" would.
template <class TSuite> class RolledBack : public TSuite {
protected:
    void SetUp() override { PgExec(TSuite::Conn->get(), "begin"); }
    void TearDown() override { PgExec(TSuite::Conn->get(), "rollback"); }
};
using RolledBackFixtureSuite = RolledBack<FixtureSuite>;

} // namespace ormel::test
