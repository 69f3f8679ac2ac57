// Income of future periods: the sum of one contract over its remaining payment periods, and the
// postings booked on a date, reversing what was booked before.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ormel::test;

namespace {

// Schemes: quarterly with whole periods counted by their days (9821), yearly (9822). Lease 9001:
// 250 a quarter, to 01.01.2027 (so to 31.12.2026), a main and a previous subject; 9002: 500 a year
// to 01.01.2027; 9003: planned end already past, no end date; land lease 700009101: 1200 a year,
// no end at all. An earlier future-income posting of 9001 of 300.
constexpr const char* kFixture = R"(
    delete from buhTrans where BuhSpTrans_ID in (select ID from BuhSpTrans where BuhSpMainTrans_ID in (1, 2, 3));
    update Const set Val = 'N' where WorkName = 'NotDecreaseEndDat';
    -- the demo's own leases book under another budget code: the runs below see the contracts of this fixture
    update Arenda set SpKBK_ID = 3 where ID < 9000 and SpKBK_ID = 1;
    insert into BuhSpTrans (ID, Name, BuhSpMainTrans_ID, DT_ID, KT_ID) values (9003, 'ДБП земля', 3, 2, 1);
    insert into SpPeriodType (ID, Name, IsExcreteFullPeriod) values (9801, 'Квартал', 'Y'), (9802, 'Год', 'N');
    insert into SpPeriod (ID, Name, SpPeriodType_ID, BegMes, EndMes) values (9811, 'I', 9801, 1, 3), (9812, 'II', 9801, 4, 6),
      (9813, 'III', 9801, 7, 9), (9814, 'IV', 9801, 10, 12), (9815, 'Год', 9802, 1, 12);
    insert into SpUNPThreme (ID, Name, SpPeriodType_ID) values (9821, 'Ежеквартально', 9801), (9822, 'Ежегодно', 9802);
    insert into SpArDogType (ID, Name, SpUNPReestr_ID, ApForYear) values (113, 'Аренда', 200, 'N')
      on conflict (ID) do update set SpUNPReestr_ID = excluded.SpUNPReestr_ID, ApForYear = excluded.ApForYear;
    insert into SpLArDogType (ID, Name, SpUNPReestr_ID, ApForYear) values (114, 'Аренда ЗУ', 210, 'Y');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpKBK_ID, BegDat, EndDat, PlanEndDat)
      values (9001, 9001, 9001, 0, 2, 113, 1, '2025-01-01', '2027-01-01', null),
             (9002, 9002, 9002, 0, 2, 113, 1, '2025-01-01', '2027-01-01', null),
             (9003, 9003, 9003, 0, 2, 113, 1, '2025-01-01', null, '2025-06-30');
    insert into LArenda (ID, Main_ID, SpState_ID, SpLArDogType_ID, SpKBK_ID, BegDat) values (700009101, 700009101, 2, 114, 2, '2025-01-01');
    insert into ArSum (ID, Key_ID, Arenda_ID, ArLgotSum, BegDat) values (9001, 9001, 9001, 250, '2025-01-01'),
      (9002, 9002, 9002, 500, '2025-01-01'), (9003, 9003, 9003, 100, '2025-01-01');
    insert into LArSum (ID, Key_ID, Arenda_ID, ArLgotSum, BegDat) values (9004, 700009101, 700009101, 1200, '2025-01-01');
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat) values (9001, 9001, 9821, '2025-01-01'),
      (9002, 9002, 9822, '2025-01-01'), (9003, 9003, 9822, '2025-01-01'), (9004, 700009101, 9822, '2025-01-01');
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9001, 9001, 50001, 1, '2025-01-01'),
      (9002, 9001, 50002, 10, '2025-01-01'), (9003, 700009101, 50003, 1, '2025-01-01');
    insert into buhTrans (ID, SpUNPState_ID, SpUNPReestr_ID, DT_ID, KT_ID, Summa, Dat, Subj_ID, Arenda_ID, SpKBK_ID, BuhSpTrans_ID)
      values (90001, 2, 200, 1, 2, 300, '2026-01-10', 50001, 9001, 1, 1);
)";

// The fixture is written before the first test's transaction begins, so each rollback returns to
// it: the 300 posting 90001 is there again for the next test even where a test has it deleted.
class FutureIncome : public RolledBackFixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    // Gives the postings of 15 April 2026 as one text, each as contract:subject:sum:scheme:debit
    // and credit:register. The order by contract and subject makes two runs comparable whatever
    // order they insert in, and the bound on Arenda_ID leaves out the demo's own leases. The date
    // is fixed, so a test that runs for another date has to query for itself.
    static std::string Postings()
    {
        return V("select string_agg(Arenda_ID || ':' || Subj_ID || ':' || Summa || ':' || BuhSpTrans_ID || ':' || DT_ID || KT_ID"
                 " || ':' || SpUNPReestr_ID, ' ' order by Arenda_ID, Subj_ID) from buhTrans where SpUNPState_ID = 2"
                 " and Dat = '2026-04-15' and Arenda_ID >= 9000");
    }
};

} // namespace

TEST_F(FutureIncome, OneContractsSumOverItsRemainingPeriods)
{
    // Args is pasted into the call as it stands: the contract first, then, after a null, the
    // budget code, the date to count from and the contract type. Sums are compared as text, so "0"
    // and "0.00" are different answers.
    struct Case {
        const char* What;
        const char* Args;
        const char* Sum;
    };
    // The end date itself is not counted: an end of 01.01.2027 leaves three quarters from 1 April,
    // 3 * 250 = 750. From 16 May, 46 of the second quarter's 91 days remain: 250 * 46 / 91 =
    // 126.37, and two whole quarters bring it to 626.37.
    const std::vector<Case> cases = {
        {"quarterly, whole quarters by days, 1 April to 31 December: three quarters", "9001, null, 1, '2026-04-01', 113",
            "750.00"},
        {"quarterly from the middle of May: the part of the quarter by its days", "9001, null, 1, '2026-05-16', 113", "626.37"},
        {"yearly over a whole year", "9002, null, 1, '2026-01-01', 113", "500.00"},
        {"no end date and a planned end already past: three years", "9003, null, 1, '2026-01-01', 113", "300.00"},
        {"a land lease without any end: three years", "700009101, null, 2, '2026-01-01', 114", "3600.00"},
        {"another budget code", "9001, null, 2, '2026-04-01', 113", "0"},
        {"a sale contract", "9001, null, 1, '2026-04-01', 130", "0"},
        {"a demo lease, 8750 a month to 29.06.2026 by the days of the year", "2, null, 3, '2026-04-01', 113", "25722.60"},
        {"after the contract's end", "9001, null, 1, '2027-02-01', 113", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(V(std::string("select Future_sum_new(") + c.Args + ")"), c.Sum) << c.What;
    // The sum is for a year and the second argument is the number of periods in it, so a month is
    // 1200 / 12 = 100. March counts 16 of its 31 days, 51.61, and the eleven months from April to
    // February add 1100.
    EXPECT_EQ(V("select core.FutureSumFormula(1200, 12, 'Y', '2026-03-16', '2027-02-28')"), "1151.61");
    // Two and a half years at 1000 a year, or five half-years of 500.
    EXPECT_EQ(V("select core.FutureSumFormula(1000, 2, 'N', '2026-01-01', '2028-06-30')"), "2500.00");
}

// The steps build on each other within one transaction: a refused run, a run for one code, then
// two runs for all codes on the same date. Each successful run has to replace what the one before
// it left on that date.
TEST_F(FutureIncome, PostingsOfADateReplaceTheEarlierOnesAndASecondRunGivesTheSame)
{
    // Closes code 3, to which the fixture moved the demo's leases, up to a day after the run's
    // date. A run for all codes (second argument 0) meets this block, while a run for code 1 does
    // not.
    PgExec(Conn->get(), "insert into BuhBlock (ID, SpKBK_ID, Dat) values (9001, 3, '2026-06-30')");
    EXPECT_EQ(V("select v_res from Buh_Future_Sum('2026-04-15', 0, 'N', 'N', 'N', 1, null)"),
        "Проводки не удалось сформировать, поскольку введенная дата находится в закрытом бухгалтерском периоде (например, по"
        " КБК 90211607090040000140)");
    // The refused run must leave nothing behind. The fixture's own posting is of January, so it
    // does not count here.
    EXPECT_EQ(V("select count(*) from buhTrans where Dat >= '2026-04-15'"), "0");
    // a closed period of another budget code does not stop a run of one code
    EXPECT_EQ(V("select v_res from Buh_Future_Sum('2026-04-15', 1, 'N', 'N', 'N', 1, null)"),
        "Проводки с суммами доходов будущих периодов (401.40) успешно созданы. Данные проводки будут отображены в"
        " соответствующих столбцах в запросах и отчетах с темой \"Бюджетный учет\". Количество сформированных проводок: 2");
    PgExec(Conn->get(), "delete from BuhBlock where ID = 9001");

    // from 1 July (after the quarter of 15 April) to 31 December: 500; the earlier 300 reversed into it
    const std::string expected = "9001:50001:200.00:1:12:200 9001:50002:500.00:1:12:200 700009101:50003:3600.00:9003:21:210";
    // The run for code 1 has already left postings on this date. If they were kept beside the new
    // ones, 9001 would have its 200 twice; if they were counted as booked earlier, 500 - 300 - 200
    // would leave 0. rfind from position 0 compares just the start of the message, so the number
    // of postings at its end is not checked.
    EXPECT_EQ(V("select v_res from Buh_Future_Sum('2026-04-15', 0, 'N', 'N', 'N', 1, null)").rfind("Проводки с суммами", 0), 0u);
    EXPECT_EQ(Postings(), expected);
    // all codes: the demo's six live leases book their future rent too
    EXPECT_EQ(V("select count(*) from buhTrans where Dat = '2026-04-15' and Arenda_ID < 9000 and Summa > 0"), "6");
    V("select v_res from Buh_Future_Sum('2026-04-15', 0, 'N', 'N', 'N', 1, null)");
    EXPECT_EQ(Postings(), expected);
    // Replaced postings are gone altogether, neither kept in another state nor marked as reversed.
    EXPECT_EQ(V("select count(*) from buhTrans where SpUNPState_ID <> 2 or (Dat = '2026-04-15' and IsStorn = 'Y')"), "0");
    // The one earlier posting is the fixture's 300, still in place: the reversal shows in the new
    // sum, 500 - 300 = 200, not in a change to the old row.
    EXPECT_EQ(V("select count(*) from buhTrans where Dat < '2026-04-15'"), "1");
    // the average rate is kept for the day
    EXPECT_EQ(V("select count(*) from Const where WorkName = 'Buh_BP_AVGSum_PerAVGS' and LastAccess >= current_date"), "1");
}

// The fifth argument 'Y' makes the run delete the earlier postings instead of reversing them into
// the new sums.
TEST_F(FutureIncome, AnOpenPeriodIsClearedOnRequest)
{
    // Gives the previous subject an earlier posting too, so that both subjects have something to
    // clear.
    PgExec(Conn->get(),
        "insert into buhTrans (ID, SpUNPState_ID, SpUNPReestr_ID, DT_ID, KT_ID, Summa, Dat, Subj_ID, Arenda_ID,"
        " SpKBK_ID, BuhSpTrans_ID) values (90002, 2, 200, 1, 2, 40, '2026-02-01', 50002, 9001, 1, 1)");
    V("select v_res from Buh_Future_Sum('2026-04-20', 1, 'N', 'N', 'Y', 1, null)");
    EXPECT_EQ(V("select count(*) from buhTrans where ID in (90001, 90002)"), "0");
    // With the earlier postings gone, both subjects get the full 500 for July to December.
    // Reversal would have given 500 - 300 = 200 and 500 - 40 = 460.
    EXPECT_EQ(V("select string_agg(Subj_ID || ':' || Summa, ' ' order by Subj_ID) from buhTrans where Dat = '2026-04-20'"),
        "50001:500.00 50002:500.00");
}

// The months of 2030 hold powers of two, so every set of months has its own sum and a wrong
// boundary shows at once.
TEST_F(FutureIncome, ThePlannedReceiptsOfACodeSumTheMonthsBetweenTwoDates)
{
    // a marked row counts too; another code does not
    PgExec(Conn->get(),
        "insert into BuhPlan (ID, SpKBK_ID, Year, Nach01, Nach02, Nach03, Nach04, Nach05, Nach06, Nach07, Nach08, Nach09, Nach10,"
        " Nach11, Nach12, IsDel) values (9901, 9, 2030, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 'N'),"
        " (9902, 9, 2031, 10000, 20000, 40000, 80000, 160000, 0, 0, 0, 0, 0, 0, 0, 'Y'),"
        " (9903, 8, 2030, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 'N')");
    // Months count whole, whatever the day in either date: 15 February takes in all of February
    // and 1 April all of April. The first case is 4095 - 1 = 4094 for 2030 plus 150000 for January
    // to April 2031. A year without a plan gives 0.00, not null.
    Check({
        // February to December of the first year, January to April of the next
        {"select BuhPlanSum(9, '2030-02-15', '2031-04-01')", "154094.00"},
        {"select BuhPlanSum(9, '2030-03-01', '2030-03-31')", "4.00"},
        {"select BuhPlanSum(9, '2031-05-01', '2031-12-31')", "160000.00"},
        {"select BuhPlanSum(9, '2032-01-01', '2032-12-31')", "0.00"},
        {"select BuhPlanSum(8, '2030-01-01', '2030-06-30')", "30.00"},
    });
}
