// Lease sums in the database: the land rates of a date with the priority of the matrix or the linear
// value, the accrued and paid totals of a register, and the planned rent of a period cut into its
// stretches.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace ormel::test;

namespace {

// Zone 9001 and purpose 9001 have both a matrix (5) and a linear (7) rate today; purpose 9002 only an
// expired linear rate; quarter 9001 with cadastral purpose 9001 a value of 2.5 today. Register 901
// has accruals (type 901, main kind 5), a type-12 accrual, payments (type 902, main kind 2) and one
// row in another state. Contract 9201 runs from 1 July 2023 to 30 June 2024; its agreement 9202 is
// not signed.
constexpr const char* kFixture = R"(
    insert into SpZona (ID, Name) values (9001, 'z');
    insert into SpLZNazn (ID, Name) values (9001, 'p1'), (9002, 'p2');
    insert into SpLZNaznNlg (ID, Name) values (9001, 'n1');
    insert into SpLZNazn1 (ID, Name) values (9001, 'o1');
    insert into SpZonaNaznK (ID, SpZona_ID, SpLZNazn_ID, Val, BegDat, EndDat) values
      (9001, 9001, 9001, 5, null, null), (9002, 9001, 9001, 99, '2000-01-01', '2000-12-31');
    insert into SpLZNaznK (ID, Sp_ID, Val, BegDat, EndDat) values (9001, 9001, 7, '2001-01-01', null),
      (9002, 9002, 3, '2001-01-01', '2002-01-01');
    insert into SpZonaNaznNlgK (ID, SpZona_ID, SpLZNaznNlg_ID, Val) values (9001, 9001, 9001, 1.5);
    insert into SpLZNazn1K (ID, Sp_ID, Val) values (9001, 9001, 0.25);
    insert into SpKvartal (ID, Name) values (9001, 'k');
    insert into SpLKNazn (ID, Name) values (9001, 'kn');
    insert into SpKvartalNazn (ID, SpKvartal_ID, SpLKNazn_ID) values (9001, 9001, 9001);
    insert into SpKvartalNaznK (ID, Sp_ID, Val, BegDat) values (9001, 9001, 2.5, '2010-01-01');
    insert into SpMainNPType (ID, Name) values (5, 'accrued') on conflict do nothing;
    insert into SpUNPType (ID, Name, SpMainNPType_ID, ForNach_ID) values (901, 'n', 5, null), (902, 'p', 2, 901),
      (903, 'p12', 2, 12);
    insert into UNachPlat (ID, Arenda_ID, Subj_ID, Dat, Summa, SpUNPReestr_ID, SpUNPState_ID, SpUNPType_ID) values
      (9001, 9201, 1, '2024-01-10', 100.10, 901, 2, 901), (9002, 9201, 2, '2024-02-10', 50.05, 901, 2, 901),
      (9003, 9203, 1, '2024-03-10', 10, 901, 2, 901), (9004, 9201, 1, '2024-01-20', 70, 901, 2, 902),
      (9005, 9201, 1, '2024-01-21', 1000, 901, 2, 903), (9006, 9201, 1, '2024-01-22', 1000, 901, 3, 901),
      (9007, 9201, 1, '2030-01-01', 1000, 901, 2, 901);
    insert into Arenda (ID, Main_ID, Parent_ID, IsDopSogl, NachBegDat, BegDat, EndDat, DeliveryDat) values
      (9201, 9201, null, 0, '2023-07-01', '2023-06-01', '2024-06-30', '2023-06-01'),
      (9202, 9201, 9201, 1, null, '2024-01-01', null, null);
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat, EndDat) values
      (9001, 9201, 9201, 36500, 36500, '2023-07-01', '2023-12-31'),
      (9002, 9201, 9202, 73200, 73200, '2024-01-01', null);
)";

class LeaseSumFunctions : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static void Priority(const char* AValue)
    {
        PgExec(Conn->get(),
            "delete from Const where WorkName = 'LZonaNaznK_Priority';"
            " insert into Const (ID, WorkName, Val) values (32001, 'LZonaNaznK_Priority', '"
                + std::string(AValue) + "')");
    }
};

} // namespace

TEST_F(LeaseSumFunctions, RatesOfADateFollowTheConstantsPriority)
{
    struct Case {
        const char* Priority;
        const char* Sql;
        const char* Value;
    } cases[] = {
        {"N", "LGetZonaNaznVal(9001, 9001, GetTekDate())", "7"}, // the linear value wins
        {"Y", "LGetZonaNaznVal(9001, 9001, GetTekDate())", "5"}, // the matrix value wins
        {"Y", "LGetZonaNaznVal(9001, 9001, '2000-06-01')", "99"},
        {"N", "LGetZonaNaznVal(9001, 9002, GetTekDate())", "<null>"}, // a pair without values
        {"N", "LGetZonaNaznVal(9001, 9002, '2001-06-01')", "3"},
        {"N", "LGetZonaNaznNlgVal(9001, 9001, GetTekDate())", "1.5"}, // no linear value: the matrix
        {"Y", "LGetZonaNazn1Val(9001, 9001, GetTekDate())", "0.25"}, // no matrix value: the linear
        {"N", "LGetKvartalNaznVal(9001, 9001, GetTekDate())", "2.5"},
        {"N", "LGetKvartalNaznVal(9001, 9001, '2009-12-31')", "<null>"},
    };
    for (const Case& c : cases) {
        Priority(c.Priority);
        EXPECT_EQ(V(std::string("select trim_scale(") + c.Sql + ")"), c.Value) << c.Priority << " " << c.Sql;
    }
}

TEST_F(LeaseSumFunctions, AccruedAndPaidTotalsOfARegister)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"901, 0, 0, null, null", "1160.15|70.00"}, // every contract and subject, open bounds
        {"901, 9201, 0, null, null", "1150.15|70.00"},
        {"901, 9201, 2, null, null", "50.05|0"},
        {"901, 0, 0, '2024-01-01', '2024-01-31'", "100.10|70.00"},
        {"902, 0, 0, null, null", "0|0"},
    };
    for (const auto& [args, expected] : cases)
        EXPECT_EQ(V("select v_nachsum || '|' || v_platsum from LGetCalcInfoSum(" + args + ", 0, 0)"), expected) << args;
}

TEST_F(LeaseSumFunctions, ThePlannedRentOfAPeriodIsCutAtSumsAndYears)
{
    const std::string full = "select v_ressum || '|' || to_char(v_begdat, 'YYYY-MM-DD') || '|' || to_char(v_enddat, 'YYYY-MM-DD')"
                             " || '|' || v_resstr || '|' || v_warnstr from LGetFullNachPerSum(";
    // the accrual period of the contract, each stretch pro rata by the days of its year
    EXPECT_EQ(V(full + "9202, null, null, 0, '', '', false, 1)"),
        "54800.00|2023-07-01|2024-06-30|с 01.07.2023 по 31.12.2023: 36500 * 184/365 = 18400\r\n"
        "с 01.01.2024 по 30.06.2024: 73200 * 182/366 = 36400|");
    // only the sums of signed agreements
    EXPECT_EQ(V(full + "9201, null, null, 0, '', '', false, 2)"),
        "18400.00|2023-07-01|2024-06-30|с 01.07.2023 по 31.12.2023: 36500 * 184/365 = 18400|");
    // bounds given are kept
    EXPECT_EQ(V(full + "9201, '2024-01-01', '2024-01-31', 0, '', '', false, 0)"),
        "6200.00|2024-01-01|2024-01-31|с 01.01.2024 по 31.01.2024: 73200 * 31/366 = 6200|");
    // no sum in the period: a warning
    EXPECT_EQ(V(full + "9201, '2020-01-01', '2020-12-31', 0, '', '', false, 0)"),
        "0|2020-01-01|2020-12-31||За период расчета не найдены суммы планируемой платы");

    const std::string period
        = "select v_sum || '|' || v_textsum || '|' || v_errstr || '|' || v_warnstr from GetSumForPeriod(9201, ";
    // within the accrual period: the bounds are cut to it
    EXPECT_EQ(V(period + "'2023-01-01', '2023-07-31', 'Y', 0, '', '', '')"),
        "3100.00|с 01.07.2023 по 31.07.2023: 36500 * 31/365 = 3100||");
    EXPECT_EQ(V(period + "null, null, 'N', 0, '', '', '')"), "0||Не определен период расчета суммы!|");
    EXPECT_EQ(V("select v_errstr from GetSumForPeriod(99999, null, null, 'Y', 0, '', '', '')"),
        "Договор с кодом 99999 в базе не найден!");
}
