// Cadastral numbers: the normal writing, the next free plot number of a quarter, the full number.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace ormel::test;

namespace {

// Quarter 9001 with plots "7" and "12", quarter 9002 without plots, quarter 9003 up to "9999".
constexpr const char* kFixture = R"(
    insert into SpKvartal (ID, Name, Area) values (9001, '0101001', '02:03:'), (9002, '0101002', '02:03:'),
      (9003, '0101003', '02:03:');
    insert into Land (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, SpKvartal_ID, KNum) values
      (9101, 9101, 2, 2, 1, 9001, '7'), (9102, 9102, 2, 2, 1, 9001, '12'), (9103, 9103, 2, 2, 1, 9003, '9999'),
      (9104, 9104, 2, 2, 1, 9003, ' ');
)";

class CadastralNumbers : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

} // namespace

TEST_F(CadastralNumbers, NormalWriting)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"02:03:0101001:15", "02:03:0101001:15"},
        {"02: 03: 101001: 015", "02:03:0101001:15"},
        {"2:3:101001", "02:03:0101001:"},
        {"2", "02:"},
        {"02:03:0101001:000", "02:03:0101001:0"},
        {"02-03-0101001-15", "02-03-0101001-15"}, // hyphens: as it came
        {"02:03:0101001:1e5", "02:03:0101001:1e5"},
        {"02:03:0101001:15:1", "02:03:0101001:15:1"}, // more than three colons
        {"123:03:0101001:15", "123:03:0101001:15"}, // a part too long
        {"02:03:12345678:15", "02:03:12345678:15"},
        {"02:03:0101001:", "02:03:0101001:"}, // an empty part is no number
        {"02:x3:0101001:15", "02:x3:0101001:15"},
        {"02 :03", "02:03:"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(V("select GetNormalKNum('" + given + "', 0)"), expected) << given;
    EXPECT_EQ(V("select coalesce(GetNormalKNum(null), '<null>')"), "<null>");
}

TEST_F(CadastralNumbers, NextPlotNumberOfAQuarter)
{
    EXPECT_EQ(V("select LGetNextKNum(9001)"), "0013");
    EXPECT_EQ(V("select LGetNextKNum(9002)"), "0001");
    EXPECT_EQ(V("select LGetNextKNum(9003)"), "10000");
    PgExec(Conn->get(), "update Land set KNum = '000041' where ID = 9102");
    EXPECT_EQ(V("select LGetNextKNum(9001)"), "000042"); // as wide as the widest number
}

TEST_F(CadastralNumbers, FullNumberOfAPlot)
{
    EXPECT_EQ(V("select LGetFullKNum(9101)"), "02:03:0101001:7");
    EXPECT_EQ(V("select coalesce(LGetFullKNum(9104), '<null>')"), "<null>");
}
