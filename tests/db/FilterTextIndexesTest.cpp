// The subjects' name criteria of the filter windows, as the windows write them, are served by the
// trigram indexes and find their rows whatever the case typed.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

namespace {

// Row 9202 has a null FullName, so the joined criterion also meets a null. 'иванович' occurs only
// in the FullName of 9201, so the joined case can find that row only through the part after '#'.
constexpr const char* kFixture = R"(
    insert into UrFiz (ID, Main_ID, SpReestr_ID, SurName, Name, FullName) values
      (9201, 9201, 3, 'Иванов', 'Иванов И.И.', 'Иванов Иван Иванович'),
      (9202, 9202, 3, 'Петров', 'ООО "Ромашка"', null);
)";

class FilterTextIndexes : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

} // namespace

TEST_F(FilterTextIndexes, TheNameCriteriaAreServedByTheirIndexesAndIgnoreCase)
{
    if (V("select count(*) from pg_extension where extname = 'pg_trgm'") != "1")
        GTEST_SKIP() << "no trigram extension on this server";
    const struct {
        const char* Condition;
        const char* Index;
        const char* Found; // the IDs among the fixture's
    } cases[] = {
        {"IsNull(M.SurName,'') ilike '%иванов%'", "urfiz_filter_surname", "9201"},
        {"IsNull(M.FullName,'') ilike '%ИВАН%'", "urfiz_filter_fullname", "9201"},
        {"IsNull(M.Name,'') ilike '%ромашка%'", "urfiz_filter_name", "9202"},
        {"IsNull(IsNull(M.Name,'')+'#'+IsNull(M.FullName,''),'') ilike '%иванович%'", "urfiz_filter_names", "9201"},
    };
    // On a small table the planner may prefer a sequential scan whatever indexes exist. With that
    // discouraged, the plan shows whether an index fits the criterion's expression.
    PgExec(Conn->get(), "set enable_seqscan = off");
    for (const auto& c : cases) {
        const std::string where = std::string(" from UrFiz M where ") + c.Condition;
        // The plan is asked for without the ID restriction of the next query, which could draw the
        // planner to an index on ID instead.
        EXPECT_NE(V("explain (format json) select M.ID" + where).find(c.Index), std::string::npos) << c.Condition;
        EXPECT_EQ(V("select string_agg(M.ID::text, ',' order by M.ID)" + where + " and M.ID in (9201, 9202)"), c.Found)
            << c.Condition;
    }
    // The setting lasts for the session, and the suite keeps one connection for its tests.
    PgExec(Conn->get(), "reset enable_seqscan");
}
