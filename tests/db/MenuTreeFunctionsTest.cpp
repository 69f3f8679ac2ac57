// The register tree's nodes read with the flag as a number, as the other database's texts pass it.
#include "FixtureSuite.h"

using namespace ormel::test;

namespace {

class MenuTreeFunctions : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open("select 1"); }
};

} // namespace

TEST_F(MenuTreeFunctions, TheFlagAsANumberGivesTheSameNodes)
{
    const std::string nodes = "select string_agg(ID || ':' || coalesce(SpQueryName_ID::text, '-') || ':' || FullFilterSQL, '|'"
                              " order by ID) from cfg.SpMenuTableFunc(1, ";
    EXPECT_EQ(V(nodes + "0)"), V(nodes + "false)"));
    EXPECT_NE(V("select count(*) from cfg.SpMenuTableFunc(1, 0)"), "0");
}
