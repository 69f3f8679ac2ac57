// Closed accounting periods: a budget code's rows dated on or before its latest live closing are
// refused; later ones, other codes and a deleted closing's period pass.
#include "FixtureSuite.h"

using namespace ormel::test;

namespace {

// The demo closes code 1 by 31.12.2023 (after 31.12.2022) and code 2 by 31.12.2023; code 3 is open.
class ClosedPeriods : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open("select 1"); }
};

const char* const kClosed2023 = "Период по КБК 90211105074040000120 закрыт по 31.12.2023";

} // namespace

TEST_F(ClosedPeriods, TheLatestLiveClosingOfTheCodeDecides)
{
    Check({
        {"select core.CheckOpenPeriod(1, '2023-12-31 23:00')::text", kClosed2023, true},
        {"select core.CheckOpenPeriod(1, '2021-05-01')::text", kClosed2023, true},
        {"select core.CheckOpenPeriod(2, '2023-12-31')::text", "Период по КБК 90211105012040000120 закрыт по 31.12.2023", true},
        {"select core.CheckOpenPeriod(1, '2024-01-01')::text || 'open'", "open"},
        {"select core.CheckOpenPeriod(3, '2020-01-01')::text || 'open'", "open"},
        {"select core.CheckOpenPeriod(null, '2020-01-01')::text || 'open'", "open"},
    });
    // the later closing of code 1 deleted: closed only by 31.12.2022 now
    PgExec(Conn->get(), "update BuhBlock set IsDel = 'Y' where ID = 2");
    Check({
        {"select core.CheckOpenPeriod(1, '2023-06-30')::text || 'open'", "open"},
        {"select core.CheckOpenPeriod(1, '2022-12-31')::text", "Период по КБК 90211105074040000120 закрыт по 31.12.2022", true},
    });
    PgExec(Conn->get(), "update BuhBlock set IsDel = 'N' where ID = 2");
}
