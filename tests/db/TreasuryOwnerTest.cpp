// The treasury's owner of an object: the balance holder valid today named by the setting, two such rows not
// an error, an ordinary balance holder or a closed or future row not the treasury, the default -1 never.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Subject 9101 is the municipal owner of the tests. Objects: 9201 held by it now; 9202 by it twice (two rows
// valid today); 9203 by another subject; 9204 by it until yesterday; 9205 by it from tomorrow; 9206 by it as a
// subject of another type; 9207 by it in a deleted row.
constexpr const char* kFixture = R"(
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values
      (9101, 9101, 'Казна города', 'Казна', 2), (9102, 9102, 'МУП', 'МУП', 2);
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID) values
      (9201, 9201, 2, 2), (9202, 9202, 2, 2), (9203, 9203, 2, 2), (9204, 9204, 2, 2), (9205, 9205, 2, 2),
      (9206, 9206, 2, 2), (9207, 9207, 2, 2);
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat, IsDel) values
      (9301, 9201, 9101, 1, '2020-01-01', null, 'N'),
      (9302, 9202, 9101, 1, '2020-01-01', null, 'N'), (9303, 9202, 9101, 1, '2021-01-01', null, 'N'),
      (9304, 9203, 9102, 1, '2020-01-01', null, 'N'),
      (9305, 9204, 9101, 1, '2020-01-01', now()::date - 1, 'N'),
      (9306, 9205, 9101, 1, now()::date + 1, null, 'N'),
      (9307, 9206, 9101, 2, '2020-01-01', null, 'N'),
      (9308, 9207, 9101, 1, '2020-01-01', null, 'Y');
)";

class TreasuryOwner : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

} // namespace

TEST_F(TreasuryOwner, OnlyTheMunicipalOwnersBalanceRowValidTodayCounts)
{
    Check({
        {"select core.HasCurrentMunicipalOwner(9201, 9101)", "1"},
        {"select core.HasCurrentMunicipalOwner(9202, 9101)", "1"}, // two rows: an answer, not an error
        {"select core.HasCurrentMunicipalOwner(9203, 9101)", "0"},
        {"select core.HasCurrentMunicipalOwner(9204, 9101)", "0"},
        {"select core.HasCurrentMunicipalOwner(9205, 9101)", "0"},
        {"select core.HasCurrentMunicipalOwner(9206, 9101)", "0"},
        {"select core.HasCurrentMunicipalOwner(9207, 9101)", "0"},
        {"select core.HasCurrentMunicipalOwner(9201, -1)", "0"}, // the setting's default names nobody
        {"select core.HasCurrentMunicipalOwner(9201, null)", "0"},
    });
    // the municipal owner's ID as the subject of a row does not make -1 an owner
    PgExec(Conn->get(), "update Owners set SpOwner_ID = -1 where ID = 9301");
    EXPECT_EQ(V("select core.HasCurrentMunicipalOwner(9201, -1)"), "0");
}
