// The matchings of accrual identifiers with received payments: a hand-made matching puts the
// identifier's export records into the sending state, the exchange's own and a withdrawn one take it
// back, and nothing moves while the identifiers' switch is off.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Identifiers 9001 and 9002 with one export record each in state 3; payment 9101.
constexpr const char* kFixture = R"(
    update Triggers set UNachPlat_UIN = 1;
    insert into UIN (ID, GUID, UIN) values (9001, '00000000-0000-0000-0000-000000009001', '0001'),
      (9002, '00000000-0000-0000-0000-000000009002', '0002');
    insert into UIN_log (ID, UIN_GUID, UINSpState_ID) values (9001, '00000000-0000-0000-0000-000000009001', 3),
      (9002, '00000000-0000-0000-0000-000000009002', 3);
    insert into UIP (ID, UIP, Amount) values (9101, 'P1', 1000);
)";

class UinUipMatching : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static void Exec(const std::string& ASql) { PgExec(Conn->get(), ASql); }
    static std::string States()
    {
        return V("select string_agg(UINSpState_ID::text, ',' order by ID) from UIN_log where ID in (9001, 9002)");
    }
};

TEST_F(UinUipMatching, HandMadeMatchingsAreSentAndWithdrawnOnesTakenBack)
{
    // the exchange's own matching leaves the records; a hand-made one puts its identifier's into 19
    Exec("insert into UIN_UIP (ID, UIN_ID, UIP_ID, Summa, FromTrigger) values (9201, 9002, 9101, 100, 'Y')");
    EXPECT_EQ(States(), "3,3");
    Exec("insert into UIN_UIP (ID, UIN_ID, UIP_ID, Summa, FromTrigger) values (9202, 9001, 9101, 400, null)");
    EXPECT_EQ(States(), "19,3");

    // an update of the exchange's matching takes its identifier's sending state back
    Exec("update UIN_log set UINSpState_ID = 19 where ID = 9002");
    Exec("update UIN_UIP set Summa = 150 where ID = 9201");
    EXPECT_EQ(States(), "19,7");

    // a withdrawn hand-made matching: back to 7
    Exec("delete from UIN_UIP where ID = 9202");
    EXPECT_EQ(States(), "7,7");

    // switched off: nothing moves
    Exec("update Triggers set UNachPlat_UIN = 0");
    Exec("insert into UIN_UIP (ID, UIN_ID, Summa) values (9203, 9001, 50)");
    EXPECT_EQ(States(), "7,7");
    Exec("update Triggers set UNachPlat_UIN = 1");
}

} // namespace
