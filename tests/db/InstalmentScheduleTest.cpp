// The database's instalment buy-out schedules: equal principal parts with interest by day count, the
// annuity, their checks, the accrual days of the periods, early repayments, the states the rows take,
// and the register-wide run.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Quarters 9841-9844 accrued on the 31st of their last month (cut to the month); months 9851-9862 on
// the 20th. Schemes: 9871 equal principal by quarters, 9872 annuity by months, 9873 equal principal
// by months. The refinancing rate is 7.5 % until 2022 (the instalment's rate 2.5 %). Contracts of
// register 202, buyer 9781:
// 9801 100 000 over 21 months by quarters from 15.02.2022 (7 parts, 0.03 left over);
// 9802 without anything; 9803 annuity of 80 000 with 20 000 paid first on 28.01.2022;
// 9804 / 9805 5 000 over 5 months from 15.11.2023, day 31 in the months after the first (equal
// principal / annuity); 9806 30 000 over 10 months from 01.11.2022 shifted a period forward;
// 9807 with a rate date that has no rate; 9808 41 000, 1 000 first, with 20 000 repaid early by
// agreement 9809 from 10.05.2022; 9810 annuity of 40 000 over 4 months with 10 000 of agreement 9811
// dated 01.03.2022; 9812 3 000 over 3 months from 15.01.2022, paid off by a principal payment on
// 01.05.2022; 9813 as 9804, with principal paid on 10.12.2023 (2 000) and 10.02.2024 (3 000); 9814 of
// 2024, when the demo's refinancing rate is 16 %; 9815 80 000 over 24 months by quarters; 9816 40 000
// over 12 months by quarters, the first accrued on day 31 of April.
constexpr const char* kFixture = R"(
    insert into SpUNPReestr (ID, Name, UNP_Ar) values (202, 'Выкуп с рассрочкой', 'N') on conflict (ID) do nothing;
    insert into SpUNPType (ID, Name, SpMainNPType_ID) values (240, 'Платеж по графику', 1), (241, 'Основной долг', 1),
      (242, 'Проценты', 1) on conflict (ID) do nothing;
    insert into SpPeriodType (ID, Name) values (9831, 'Квартал р'), (9832, 'Месяц р');
    insert into SpPeriod (ID, Name, SpPeriodType_ID, BegMes, EndMes, NumPeriod, NachApMes, NachApDay)
    select 9840 + q, q || ' кв р', 9831, 3 * q - 2, 3 * q, q, 3 * q, 31 from generate_series(1, 4) q
    union all
    select 9850 + m, m || ' мес р', 9832, m, m, m, m, 20 from generate_series(1, 12) m;
    insert into SpUNPThreme (ID, Name, SpPeriodType_ID, AutoNachAP, IsCredit) values
      (9871, 'ВГ кварталы', 9831, 'aAutoNachCP_VG', 'Y'), (9872, 'Аннуитет', 9832, 'aAutoNachCP_AN', 'Y'),
      (9873, 'ВГ месяцы', 9832, 'aAutoNachCP_VG', 'Y');
    insert into SpKoefK (ID, Sp_ID, Val, BegDat, EndDat) values (9891, 30, 7.5, '2019-01-01', '2022-12-31');
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9781, 9781, 'ООО Покупатель', 'Покупатель', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpKBK_ID,
                        DogDat, DeliveryDat, BegDat, R_MonthCount, R_FirstSumma, R_FirstPayDat, R_NPDay, R_IsShiftSchedule) values
      (9801, 9801, 9801, 0, 2, 'В-1', 202, 9871, 1, '2022-01-10', '2022-02-15', '2022-02-15', 21, 0, null, null, null),
      (9802, 9802, 9802, 0, 2, 'В-2', 202, 9871, null, null, null, null, null, 0, null, null, null),
      (9803, 9803, 9803, 0, 2, 'А-1', 202, 9872, 1, '2022-01-10', '2022-01-25', '2022-01-25', 6, 20000, '2022-01-28', null, null),
      (9804, 9804, 9804, 0, 2, 'В-4', 202, 9873, 1, '2022-01-10', '2023-11-15', '2023-11-15', 5, 0, null, 31, null),
      (9805, 9805, 9805, 0, 2, 'А-5', 202, 9872, 1, '2022-01-10', '2023-11-15', '2023-11-15', 5, 0, null, 31, null),
      (9806, 9806, 9806, 0, 2, 'В-6', 202, 9871, 1, '2022-01-10', '2022-11-01', '2022-11-01', 10, 0, null, null, 'Y'),
      (9807, 9807, 9807, 0, 2, 'В-7', 202, 9871, 1, '2023-01-10', '2023-02-01', '2023-02-01', 12, 0, null, null, null),
      (9808, 9808, 9808, 0, 2, 'В-8', 202, 9871, 1, '2022-01-10', '2022-01-01', '2022-01-01', 12, 1000, '2022-01-05', null, null),
      (9809, 9808, 9808, 1, 2, 'В-8/1', 202, 9871, 1, '2022-05-05', null, '2022-05-10', null, null, null, null, null),
      (9810, 9810, 9810, 0, 2, 'А-10', 202, 9872, 1, '2022-01-10', '2022-01-01', '2022-01-01', 4, 0, null, null, null),
      (9811, 9810, 9810, 1, 2, '2', 202, 9872, 1, '2022-02-25', null, '2022-02-25', null, null, null, null, null);
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat)
    select 9820 + x, 9800 + x, a.SpUNPThreme_ID, '2022-01-01' from generate_series(1, 10) x join Arenda a on a.ID = 9800 + x
     where x not in (2, 9);
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat)
    select 9830 + x, 9800 + x, 9781, 1, '2022-01-01' from generate_series(1, 10) x where x not in (2, 9);
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, ArDatSum, BegDat) values
      (9851, 9801, 9801, 100000, 100000, null, '2022-01-01'), (9853, 9803, 9803, 80000, 80000, null, '2022-01-01'),
      (9854, 9804, 9804, 5000, 5000, null, '2022-01-01'), (9855, 9805, 9805, 5000, 5000, null, '2022-01-01'),
      (9856, 9806, 9806, 30000, 30000, null, '2022-01-01'), (9857, 9807, 9807, 40000, 40000, null, '2022-01-01'),
      (9858, 9808, 9808, 41000, 41000, null, '2022-01-01'), (9859, 9808, 9809, 20000, 0, null, '2022-05-01'),
      (9860, 9810, 9810, 40000, 40000, null, '2022-01-01'), (9861, 9810, 9811, 0, 10000, '2022-03-01', '2022-03-01');
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values
      (9901, 202, 180), (9902, 202, 180), (9903, 202, 180), (9904, 202, 180);
    insert into Const (ID, Name, WorkName, Val) values (9881, 'Credit_RegimNach', 'Credit_RegimNach', '');
    update SpUNPType set ForNach_ID = 241 where ID = 241;
    insert into SpUNPType (ID, Name, SpMainNPType_ID, ForNach_ID) values (251, 'Оплата основного долга', 2, 241)
      on conflict (ID) do nothing;
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpKBK_ID,
                        DogDat, DeliveryDat, BegDat, R_MonthCount, R_FirstSumma) values
      (9812, 9812, 9812, 0, 2, 'В-12', 202, 9873, 1, '2022-01-10', '2022-01-15', '2022-01-15', 3, 0);
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat) values (9832, 9812, 9873, '2022-01-01');
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9842, 9812, 9781, 1, '2022-01-01');
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat) values (9862, 9812, 9812, 3000, 3000, '2022-01-01');
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID) values
      (9971, 202, 9812, 9781, 2, 251, '2022-05-01', 3000, 1);
    insert into Const (ID, Name, WorkName, Val) values (9883, 'x', 'Credit_UseRegimAstra', 'N');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpKBK_ID,
                        DogDat, DeliveryDat, BegDat, R_MonthCount, R_FirstSumma, R_NPDay) values
      (9813, 9813, 9813, 0, 2, 'В-13', 202, 9873, 1, '2022-01-10', '2023-11-15', '2023-11-15', 5, 0, 31);
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat) values (9833, 9813, 9873, '2022-01-01');
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9843, 9813, 9781, 1, '2022-01-01');
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat) values (9863, 9813, 9813, 5000, 5000, '2022-01-01');
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID) values
      (9972, 202, 9813, 9781, 2, 251, '2023-12-10', 2000, 1), (9973, 202, 9813, 9781, 2, 251, '2024-02-10', 3000, 1);
    insert into Const (ID, Name, WorkName, Val) values (9884, 'x', 'Credit_RegimRODON', 'N');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpKBK_ID,
                        DogDat, DeliveryDat, BegDat, R_MonthCount, R_FirstSumma) values
      (9814, 9814, 9814, 0, 2, 'В-14', 202, 9871, 1, '2024-01-10', '2024-01-15', '2024-01-15', 12, 0);
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9844, 9814, 9781, 1, '2022-01-01');
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat) values (9864, 9814, 9814, 1000, 1000, '2022-01-01');
    insert into SpCheckName (ID, Name, WorkName) values (9885, 'Округлять', 'RoundMath');
    insert into Const (ID, Name, WorkName, Val) values (9886, 'x', 'Credit_RoundLenthProcent', ''),
      (9887, 'x', 'Credit_RoundLenthDolg', 'N');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpKBK_ID,
                        DogDat, DeliveryDat, BegDat, R_MonthCount, R_FirstSumma, R_FPDay, R_FPMonth) values
      (9815, 9815, 9815, 0, 2, 'В-15', 202, 9871, 1, '2022-01-10', '2022-02-15', '2022-02-15', 24, 0, null, null),
      (9816, 9816, 9816, 0, 2, 'В-16', 202, 9871, 1, '2022-01-10', '2022-01-10', '2022-01-10', 12, 0, 31, 4);
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat) values (9835, 9815, 9871, '2022-01-01'),
      (9836, 9816, 9871, '2022-01-01');
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9845, 9815, 9781, 1, '2022-01-01'),
      (9846, 9816, 9781, 1, '2022-01-01');
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat) values
      (9865, 9815, 9815, 80000, 80000, '2022-01-01'), (9866, 9816, 9816, 40000, 40000, '2022-01-01');
)";

// The rows of kFixture are shared by the tests below, and several of those tests change constants
// or rows. Each constant changed is put back at the end of its test, because the scheme functions
// read the settings from the database and a value left behind would alter the sums and states
// expected elsewhere.
class InstalmentSchedule : public FixtureSuite {
protected:
    // gtest calls this once, before the first test of the suite, so the script's plain inserts
    // with fixed IDs run a single time; only some of them tolerate a row that already exists.
    static void SetUpTestSuite() { Open(kFixture); }
};

// Builds the call that schedules one contract and returns the function's message. AAlgorithm
// completes the function name; PostgreSQL folds unquoted names to lower case, so "An" reaches the
// function the scheme names as aAutoNachCP_AN. AOper is stored in UPlatOper_ID of the written
// rows, which lets a test tell the rows of one run from another's. ARealNach 0 asks for a
// computation without writing the schedule.
std::string Schedule(const char* AAlgorithm, int AContract, int AOper, int ARealNach = 1)
{
    // The doubled backslashes leave E'\r\n' in the SQL, where PostgreSQL reads it as a carriage
    // return and a line feed. Replacing that pair with a slash lets a message of several lines be
    // compared as one literal.
    return std::string("select replace(v_resstr, E'\\r\\n', '/') from aAutoNachCP_") + AAlgorithm + "(202, 0, "
        + std::to_string(AContract) + ", 2, " + std::to_string(AOper) + ", 1, " + std::to_string(ARealNach) + ", '')";
}

// The contract's rows of a kind: date, sum, principal and interest parts, and the explanation.
std::string Rows(int AContract, int AKind)
{
    // concat_ws leaves out nulls together with their separator, so a missing part shows up as a
    // shorter row and not as an empty column. The order is by date alone: two rows of the same
    // kind on one date would come in no fixed order.
    return "select string_agg(concat_ws('|', Dat::date, Summa, SummaDolg, SummaProcent, replace(Prim, E'\\r\\n', '/')), ',' "
           "order by Dat) from UNachPlat where Arenda_ID = "
        + std::to_string(AContract) + " and SpUNPType_ID = " + std::to_string(AKind);
}

// The accrual days are read from the principal rows (241), one per period. A first payment also
// has a principal row, so its date would appear here too; the contracts this is used for have
// none.
std::string Dates(int AContract)
{
    // The cast to date and then to text gives ISO dates without a time, so the expected lists
    // don't depend on how a timestamp is printed.
    return "select string_agg(Dat::date::text, ',' order by Dat) from UNachPlat where SpUNPType_ID = 241 and Arenda_ID = "
        + std::to_string(AContract);
}

// Per kind of the contract: kind:state×count.
std::string Kinds(int AContract)
{
    // The inner query counts the rows by kind and state, the outer one joins the counts in text
    // order. "240:4x7,241:2x7" reads as seven payments in state 4 and seven principal rows in
    // state 2. One kind in two states gives two entries, so a mixed result can't pass for a
    // uniform one.
    return "select string_agg(k, ',' order by k) from (select SpUNPType_ID || ':' || SpUNPState_ID || 'x' || count(*) as k "
           "from UNachPlat where Arenda_ID = "
        + std::to_string(AContract) + " group by SpUNPType_ID, SpUNPState_ID) x";
}

} // namespace

// The yearly interest here is 10 000 * 2.5 % = 250.00, and each mode takes its share of it. The
// end date isn't counted: from 01.01 to 01.04.2023 is 31 + 28 + 31 = 90 days, printed as ending on
// 31.03, and 250 * 90 / 365 = 61.64. Mode 21 moves the stretch by a day, leaving out the start and
// counting the end, which again makes 90.
TEST_F(InstalmentSchedule, InterestOfAStretchByEachDayCount)
{
    // 10 000 at 2.5 %; mode, start, end
    auto calc = [](const char* AArgs, const char* AStop = "null") {
        // AArgs brings the mode and both dates, AStop the last argument as SQL text, so a date
        // must carry its own quotes. Sum, days and explanation are checked together, since two
        // modes can agree on the sum and differ in the text.
        return std::string("select concat_ws('|', v_procentsum, v_procentdays, replace(v_procentsumprim, E'\\r\\n', '/')) "
                           "from aAutoNachCP_CalcProcent(0, ")
            + AArgs + ", 10000, 2.5, 4, 0, 0, '', 0, " + AStop + ")";
    };
    // Modes 1 and 2 differ in the year they divide by: 250 * 91 / 366 = 62.16 inside 2024, but 250
    // * 61 / 365 = 41.78 for a stretch that starts in 2023 and runs into 2024. Mode 4 takes 250 /
    // 4 = 62.50 and only reports the 90 days. Mode 100 prints the daily rate, 2.5 / 365 = 0.006849
    // %. The mode 0 texts begin with a Latin C and the others with a Cyrillic С, so retyping that
    // letter breaks the comparison.
    const std::string cases[][2] = {
        {calc("0, '2023-01-01', '2023-04-01'"), "61.64|90|C 01.01.2023 по 31.03.2023/10000.00*2.5%*90дн./365дн. = 61.64р."},
        // a leap year's days
        {calc("1, '2024-01-01', '2024-04-01'"), "62.16|91|С 01.01.2024 по 31.03.2024/10000.00*2.5%*91дн./366дн. = 62.16р."},
        {calc("2, '2023-12-01', '2024-01-31'"), "41.78|61|С 01.12.2023 по 30.01.2024/10000.00*2.5%*61дн./365дн. = 41.78р."},
        // split at 1 January of a leap year, each part by its own year; within one year as mode 1
        {calc("3, '2023-12-01', '2024-01-31'"),
            "41.72|61|С 01.12.2023 по 30.01.2024/10000.00*2.5%*[30дн./365дн. + 31дн./366дн.] = 41.72р."},
        {calc("3, '2024-02-01', '2024-03-01'"), "19.81|29|С 01.02.2024 по 29.02.2024/10000.00*2.5%*29дн./366дн. = 19.81р."},
        {calc("4, '2023-01-01', '2023-04-01'"), "62.50|90|С 01.01.2023 по 31.03.2023/10000.00*2.5% / 4 = 62.50р."},
        {calc("21, '2023-01-01', '2023-04-01'"), "61.64|90|С 02.01.2023 по 01.04.2023/10000.00*2.5%*90дн./365дн. = 61.64р."},
        {calc("100, '2023-01-01', '2023-04-01'"), "61.64|90|С 01.01.2023 по 31.03.2023/10000.00*0.006849%*90дн."},
        // cut at the stop date; a start after the end
        {calc("0, '2023-01-01', '2023-04-01'", "'2023-02-01'"),
            "21.23|31|C 01.01.2023 по 31.01.2023/10000.00*2.5%*31дн./365дн. = 21.23р."},
        {calc("0, '2023-05-01', '2023-04-01'"), "0|0|"},
    };
    // The failing query is printed with the mismatch, as the cases share one assertion and
    // couldn't be told apart otherwise.
    for (const auto& c : cases)
        EXPECT_EQ(V(c[0]), c[1]) << c[0];
    // a negative principal counts as none
    EXPECT_EQ(V("select v_procentsum from aAutoNachCP_CalcProcent(0, 1, '2023-01-01', '2023-04-01', -10000, 2.5, 4, 0, 0, '')"),
        "0.00");
}

// 21 months by quarters make 7 parts, and 100 000 / 7 is cut to 14285.71. Six such parts come to
// 85714.26, which leaves 14285.74 for the last. The test runs the same contract four times, and
// its order matters: each step builds on the rows or constants the step before left.
TEST_F(InstalmentSchedule, EqualPartsSumToThePriceAndTheLastTakesTheRemainder)
{
    // The total is price plus interest, 100000.00 + 2178.09 = 102178.09, and the interest is the
    // sum of the seven rounded interest rows checked below, so rounding happens per period and not
    // on the total.
    EXPECT_EQ(V(Schedule("VG", 9801, 9901)),
        "Ставка рефинансирования: 7.5/Обработано периодов: 7/Общая сумма начислений: 102178.09/Сумма процентов: 2178.09/"
        "Сумма выкупа: 100000.00");
    // The first interest runs from 15.02.2022 up to 31.03.2022, 44 days on 100 000: 100000 * 2.5 %
    // * 44 / 365 = 301.37. The second takes 91 days on the 85714.29 still owed, 534.25. The
    // payment row joins both parts of its date, 14285.71 + 534.25 = 14819.96.
    Check({
        {"select sum(Summa) || '|' || count(*) from UNachPlat where SpUNPType_ID = 241 and Arenda_ID = 9801", "100000.00|7"},
        {"select string_agg(distinct Summa::text, ',') from UNachPlat where SpUNPType_ID = 241 and Arenda_ID = 9801 "
         "and Dat < '2023-09-01'",
            "14285.71"},
        {"select Summa from UNachPlat where SpUNPType_ID = 241 and Arenda_ID = 9801 and Dat = '2023-09-30'", "14285.74"},
        // interest on what is still owed, from the start, then from accrual date to accrual date
        {"select string_agg(Summa::text, ',' order by Dat) from UNachPlat where SpUNPType_ID = 242 and Arenda_ID = 9801",
            "301.37,534.25,450.10,360.08,264.19,178.08,90.02"},
        {"select concat_ws('|', Summa, SummaDolg, SummaProcent, SpPeriod_ID, God, UPlatOper_ID, Subj_ID, SpKBK_ID, IsManual, "
         "replace(Prim, E'\\r\\n', '/')) from UNachPlat where SpUNPType_ID = 240 and Arenda_ID = 9801 and Dat = '2022-06-30'",
            "14819.96|14285.71|534.25|9842|2022|9901|9781|1|N|Сумма погашения основного долга 14285.71р./C 31.03.2022 по "
            "29.06.2022/85714.29*2.5%*91дн./365дн. = 534.25р."},
        {"select replace(Prim, E'\\r\\n', '/') from UNachPlat where SpUNPType_ID = 241 and Arenda_ID = 9801 and Dat = "
         "'2022-06-30'",
            "Сумма погашения основного долга 14285.71/Сумма основного долга 85714.29"},
        // by default the payments are reference rows
        {Kinds(9801).c_str(), "240:4x7,241:2x7,242:2x7"},
    });

    // the remainder in the first period instead
    PgExec(Conn->get(), "insert into Const (ID, Name, WorkName, Val) values (9882, 'x', 'Credit_RegimAddDolgSum', 'Y')");
    // Run under another operation while the constant is set. The 0.03 left over now goes to the
    // first part, so the first is 14285.74 and the last falls back to 14285.71.
    V(Schedule("VG", 9801, 9902));
    // Three dates are enough: the first part, an ordinary one and the last, which shows that the
    // remainder is moved and not added twice.
    EXPECT_EQ(V("select string_agg(Summa::text, ',' order by Dat) from UNachPlat where SpUNPType_ID = 241 and Arenda_ID = 9801 "
                "and Dat in ('2022-03-31', '2022-06-30', '2023-09-30')"),
        "14285.74,14285.71,14285.71");
    // The constant must go before the next run, which expects an ordinary first part of 14285.71
    // again.
    PgExec(Conn->get(), "delete from Const where ID = 9882");

    // a run replaces the earlier rows, except one entered by hand; a run that only computes writes nothing
    PgExec(Conn->get(),
        "update UNachPlat set IsManual = 'Y', Summa = 1 where SpUNPType_ID = 241 and Arenda_ID = 9801 "
        "and Dat = '2022-03-31'");
    // The rows of operation 9902 are replaced by a full new set under 9903. The hand-marked row
    // keeps its sum and its old operation number, and the new part for that date is written beside
    // it, not left out.
    V(Schedule("VG", 9801, 9903));
    EXPECT_EQ(V("select string_agg(Summa::text || '|' || UPlatOper_ID, ',' order by Summa) from UNachPlat where "
                "SpUNPType_ID = 241 and Arenda_ID = 9801 and Dat = '2022-03-31'"),
        "1.00|9902,14285.71|9903");
    // Seven periods with three kinds of row make 21, and the kept row makes 22. Any other count
    // would mean that earlier rows survived or that the kept one was lost.
    EXPECT_EQ(V("select count(*) from UNachPlat where Arenda_ID = 9801"), "22");
    // Operation 9904 hasn't been used for this contract in this test, so a single row under it
    // would show that the run had written something.
    V(Schedule("VG", 9801, 9904, 0));
    EXPECT_EQ(V("select count(*) from UNachPlat where Arenda_ID = 9801 and UPlatOper_ID = 9904"), "0");
}

// Contract 9802 lacks every required value, so all the messages come back from one call, in the
// order of the checks: a check doesn't stop at the first fault. Contract 9807 has everything but a
// rate, which isolates that message. Its date, 10.01.2023, is the contract's date and not the
// start of the instalments on 01.02.2023.
TEST_F(InstalmentSchedule, FailedChecksWriteAndDeleteNothing)
{
    // One principal row is planted for each contract before the runs. A failed run that cleared
    // old rows would lower the final count of 2, and one that wrote a schedule would raise it.
    PgExec(Conn->get(),
        "insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa) "
        "values (9951, 202, 9802, 2, 241, '2022-03-31', 500), (9952, 202, 9807, 2, 241, '2023-03-31', 500)");
    // The entries are evaluated with the count last, since it is meant to see the state after the
    // three failed runs. With no rate date at all, the annuity's message names 01.01.1900 as the
    // date it searched.
    Check({
        {Schedule("VG", 9802, 9901).c_str(),
            "В таблице планируемых плат НЕ УКАЗАНА сумма выкупа/НЕ УКАЗАН покупатель по договору/НЕ УКАЗАН срок рассрочки/"
            "НЕ УКАЗАНА дата начала рассрочки/НЕ УКАЗАНА дата ставки рефинансирования/НЕ УКАЗАН КБК договора"},
        // the annuity looks the rate up whatever failed before
        {Schedule("An", 9802, 9901).c_str(),
            "ОШИБКА!!!/В таблице планируемых плат НЕ УКАЗАНА сумма выкупа/НЕ УКАЗАН покупатель по договору/НЕ УКАЗАН срок "
            "рассрочки/НЕ УКАЗАНА дата начала рассрочки/НЕ УКАЗАНА дата ставки рефинансирования/НЕ УКАЗАН КБК договора/НЕ "
            "НАЙДЕНО значение ставки рефинансирования (код=30) на дату 01.01.1900"},
        {Schedule("VG", 9807, 9901).c_str(), "НЕ НАЙДЕНО значение ставки рефинансирования (код=30) на дату 10.01.2023"},
        {"select count(*) from UNachPlat where Arenda_ID in (9802, 9807)", "2"},
    });
}

// The number of periods is the months divided by the period's length, rounded down: 10 / 3 gives 3
// quarters, 24 / 3 gives 8. The day comes from the period, from the contract's R_NPDay or, for the
// first period, from R_FPDay and R_FPMonth, and a day the month doesn't have is cut to its end.
TEST_F(InstalmentSchedule, AccrualDaysOfThePeriodsAndTheFirstPeriod)
{
    // The five contracts can share one operation because the checks below select by contract.
    V(Schedule("VG", 9804, 9901));
    V(Schedule("An", 9805, 9901));
    V(Schedule("VG", 9806, 9901));
    V(Schedule("VG", 9815, 9901));
    V(Schedule("VG", 9816, 9901));
    // The shift moves the accrual date but not the start of the interest. Contract 9806 still
    // counts from 01.11.2022, so its first stretch is 30 + 31 + 31 + 28 + 30 = 150 days, and 30000
    // * 2.5 % * 150 / 365 = 308.22.
    Check({
        // day 31 cut to November; the first period (January) keeps its own day; 29 February in a leap year
        {Dates(9804).c_str(), "2023-11-30,2023-12-31,2024-01-20,2024-02-29,2024-03-31"},
        // the annuity keeps February at the 28th
        {Dates(9805).c_str(), "2023-11-30,2023-12-31,2024-01-20,2024-02-28,2024-03-31"},
        // 10 months by quarters are 3 periods; the last quarter of 2022 shifted forward is the first of 2023
        {Dates(9806).c_str(), "2023-03-31,2023-06-30,2023-09-30"},
        // 24 months by quarters are 8 periods
        {Dates(9815).c_str(), "2022-03-31,2022-06-30,2022-09-30,2022-12-31,2023-03-31,2023-06-30,2023-09-30,2023-12-31"},
        // the first period's day 31 in April is the 30th
        {Dates(9816).c_str(), "2022-04-30,2022-06-30,2022-09-30,2022-12-31"},
        {"select replace(Prim, E'\\r\\n', '/') from UNachPlat where SpUNPType_ID = 242 and Arenda_ID = 9806 "
         "and Dat = '2023-03-31'",
            "C 01.11.2022 по 30.03.2023/30000.00*2.5%*150дн./365дн. = 308.22р."},
    });
}

// The annuity is computed on what is left after the first payment, 80 000 - 20 000 = 60 000, over
// 6 months. Its interest is a twelfth of the yearly rate whatever the days: 60000 * 2.5 % / 12 =
// 125.00 in the first month, then 50051.96 * 2.5 % / 12 = 104.27 on the remaining principal.
TEST_F(InstalmentSchedule, AnAnnuityPaysEquallyAndItsPartsSumToThePrice)
{
    // The total with interest is the first payment and six equal ones: 20000.00 + 6 * 10073.04 =
    // 80438.24. The message shows the refinancing rate of 7.50 %, while the interest uses a third
    // of it.
    EXPECT_EQ(V(Schedule("An", 9803, 9901)),
        "Значение ставки рефинансирования: 7.50%/Сумма выкупа по договору: 80000.00р./Сумма первого взноса: 20000.00р.//"
        "Cумма выкупа с учётом процентов составила: 80438.24р.");
    // The first payment has no period, so the filter on SpPeriod_ID keeps it out of the distinct
    // sums and a single 10073.04 must remain. In the last month the interest is what the equal
    // payment leaves over the principal, 10073.04 - 10052.12 = 20.92, where a twelfth of the rate
    // would give 20.94.
    Check({
        {"select sum(Summa) from UNachPlat where SpUNPType_ID = 241 and Arenda_ID = 9803", "80000.00"},
        {"select string_agg(distinct Summa::text, ',') from UNachPlat where SpUNPType_ID = 240 and Arenda_ID = 9803 "
         "and SpPeriod_ID is not null",
            "10073.04"},
        {Rows(9803, 240).c_str(),
            "2022-01-28|20000.00|20000.00|0.00|Сумма первого взноса: 20000.00р./Оставшаяся сумма выкупа составляет: "
            "60000.00р.,"
            "2022-02-20|10073.04|9948.04|125.00|В том числе проценты: 125.00р./Оставшаяся сумма для погашения (без "
            "процентов) составляет: 50051.96р.,"
            "2022-03-20|10073.04|9968.77|104.27|В том числе проценты: 104.27р./Оставшаяся сумма для погашения (без "
            "процентов) составляет: 40083.19р.,"
            "2022-04-20|10073.04|9989.53|83.51|В том числе проценты: 83.51р./Оставшаяся сумма для погашения (без "
            "процентов) составляет: 30093.66р.,"
            "2022-05-20|10073.04|10010.34|62.70|В том числе проценты: 62.70р./Оставшаяся сумма для погашения (без "
            "процентов) составляет: 20083.32р.,"
            "2022-06-20|10073.04|10031.20|41.84|В том числе проценты: 41.84р./Оставшаяся сумма для погашения (без "
            "процентов) составляет: 10052.12р.,"
            // the last part closes the principal; the kopecks left over go to the interest
            "2022-07-20|10073.04|10052.12|20.92|В том числе проценты: 20.92р./Оставшаяся сумма для погашения (без "
            "процентов) составляет: 0.00р."},
        {"select replace(Prim, E'\\r\\n', '/') from UNachPlat where SpUNPType_ID = 242 and Arenda_ID = 9803 "
         "and Dat = '2022-02-20'",
            "На сумму кредита: 60000.00р. начислены проценты за период: 125.00р."},
    });
}

// Both schemes put the early sum in place of the ordinary part of its period and then recompute
// the later parts from what is still owed. The price stays whole, so the principal rows must still
// sum to it.
TEST_F(InstalmentSchedule, EarlyRepaymentsOfSupplementaryAgreements)
{
    // After 1 000 first, 40 000 over 4 quarters gives 10 000. The early 20 000 leaves 10 000, so
    // the last two parts are 5 000 each. Interest is 243.84 + 186.99 + 63.01 + 31.51 = 525.35: the
    // second quarter still bears 91 full days on 30 000, and the repayment of 10.05 lowers the
    // interest only from the third.
    EXPECT_EQ(V(Schedule("VG", 9808, 9901)),
        "Ставка рефинансирования: 7.5/Обработано периодов: 4/Общая сумма начислений: 41525.35/Сумма процентов: 525.35/"
        "Сумма выкупа: 41000.00/в том числе досрочное погашение суммы: 20000.00");
    // the early sum in its quarter; the rest spread over the quarters left
    EXPECT_EQ(V(Rows(9808, 241)),
        "2022-01-05|1000.00|1000.00|0.00|Первый взнос,"
        "2022-03-31|10000.00|10000.00|0.00|Сумма погашения основного долга 10000.00/Сумма основного долга 40000.00,"
        "2022-06-30|20000.00|20000.00|0.00|Сумма досрочного погашения основного долга 20000.00р./Сумма погашения основного "
        "долга 20000.00/Сумма основного долга 30000.00,"
        "2022-09-30|5000.00|5000.00|0.00|Сумма погашения основного долга 5000.00/Сумма основного долга 10000.00,"
        "2022-12-31|5000.00|5000.00|0.00|Сумма погашения основного долга 5000.00/Сумма основного долга 5000.00");

    // The agreement's 10 000 falls in the March period. That payment is the early sum plus the
    // month's interest, 20041.61 * 2.5 % / 12 = 41.75, so 10041.75. The 10041.61 left is spread
    // again over the one month remaining, which with 20.92 of interest gives the new annuity of
    // 10062.53.
    EXPECT_EQ(V(Schedule("An", 9810, 9901)),
        "Значение ставки рефинансирования: 7.50%/Сумма выкупа по договору: 40000.00р./Сумма первого взноса: 0.00р./"
        "Досрочное погашение согласно доп.соглашения №2 от 25.02.2022 суммы: 10000.00р./Аннуитетный платёж после "
        "досрочного погашения части суммы составил: 10062.53р.//Cумма выкупа с учётом процентов составила: 40208.56р.");
    // The four payments sum to the 40208.56 of the message, and the principal rows to exactly 40
    // 000, so the new annuity neither loses nor repeats any principal.
    Check({
        {"select string_agg(Summa::text, ',' order by Dat) from UNachPlat where SpUNPType_ID = 240 and Arenda_ID = 9810",
            "10052.14,10052.14,10041.75,10062.53"},
        {"select sum(Summa) from UNachPlat where SpUNPType_ID = 241 and Arenda_ID = 9810", "40000.00"},
        {"select replace(Prim, E'\\r\\n', '/') from UNachPlat where SpUNPType_ID = 240 and Arenda_ID = 9810 "
         "and Dat = '2022-03-20'",
            "Досрочное погашение в размере 10000.00р. и проценты 41.75р.  согласно доп.соглашения №2 от "
            "25.02.2022/Оставшаяся сумма для погашения (без процентов) составляет: 10041.61р."},
    });
}

// The schemes run over the same five months, so each kind has either five rows or none. They part
// ways on regime 3, where equal principal writes all three kinds and the annuity only the
// payments.
TEST_F(InstalmentSchedule, TheRegimeConstantChoosesTheKindsAndStates)
{
    // Columns are the constant's value, the kinds expected of contract 9804 (equal principal) and
    // those of 9805 (annuity). Regime 2 makes the payments the rows in state 2 and puts their
    // parts in state 4.
    const char* cases[][3] = {
        {"1", "241:2x5,242:2x5", "241:2x5,242:2x5"},
        {"2", "240:2x5,241:4x5,242:4x5", "240:2x5,241:4x5,242:4x5"},
        {"3", "240:2x5,241:2x5,242:2x5", "240:2x5"},
        {"4", "240:2x5,241:2x5,242:2x5", "240:2x5,241:2x5,242:2x5"},
    };
    // The order of the cases is part of the check. The annuity has principal and interest rows
    // after regime 2 and must have none after regime 3, so a run has to clear kinds it no longer
    // writes itself.
    for (const auto& c : cases) {
        PgExec(Conn->get(), std::string("update Const set Val = '") + c[0] + "' where ID = 9881");
        V(Schedule("VG", 9804, 9902));
        V(Schedule("An", 9805, 9902));
        EXPECT_EQ(V(Kinds(9804)), c[1]) << c[0];
        EXPECT_EQ(V(Kinds(9805)), c[2]) << c[0];
    }
    // The other tests count on the fixture's own setting, under which payments take state 4.
    PgExec(Conn->get(), "update Const set Val = '' where ID = 9881");
}

// The fixture holds 16 contracts, 9801 to 9816. Two of them, 9809 and 9811, are supplementary
// agreements, which leaves the 14 reported as handled.
TEST_F(InstalmentSchedule, TheRegisterRunTakesEachInstalmentContractByItsScheme)
{
    const std::string res = V("select v_alldogovors || '|' || v_checkcode from UAutoNachAP(202, 0, 1, 0, 0, 0, 0, 2024, "
                              "'2024-01-01', 2, 9903, 1, 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)");
    // every contract of an instalment scheme but the agreements
    EXPECT_EQ(res, "14|1");
    // Fewer contracts get rows than are handled: 9802 fails its checks and 9807 finds no rate, so
    // 14 - 2 = 12. A failing contract therefore doesn't stop the run for the rest.
    EXPECT_EQ(V("select count(distinct Arenda_ID) from UNachPlat where UPlatOper_ID = 9903"), "12");
    // The single-contract entry, given scheme 9871, must hand back the same text as the direct
    // call of the scheme's function, so the reason for a refusal isn't lost on the way.
    EXPECT_EQ(V("select v_resstr from UAutoNachCP(202, 9871, 9807, 2, 9903, 1, 1, '', 0, 0, 0, 0, 0)"),
        "НЕ НАЙДЕНО значение ставки рефинансирования (код=30) на дату 10.01.2023");
}

// The schedule of 9812 ends on 20.03.2022, but nothing is paid until 01.05.2022, so the whole 3
// 000 stays owed. The later interest goes by actual payments: the fixture's payment of type 251
// counts against principal through its ForNach_ID 241.
TEST_F(InstalmentSchedule, MonthlyInterestFollowsTheScheduleUntilThePrincipalIsPaid)
{
    PgExec(Conn->get(), "update Const set Val = 'Y' where ID = 9883");
    V(Schedule("VG", 9812, 9901));
    // a month after the last part, then monthly while something is owed on the month's first day
    const char* after = "select string_agg(concat_ws('|', Dat::date, Summa, replace(Prim, E'\\r\\n', '/')), ',' order by Dat) "
                        "from UNachPlat where Arenda_ID = 9812 and SpUNPType_ID = 242 and Dat > '2022-03-20'";
    // April takes 31 days, 3000 * 2.5 % * 31 / 365 = 6.37, and May 30 days, 6.16. The payment of 1
    // May neither removes nor shortens the May row; June gets none.
    EXPECT_EQ(V(after),
        "2022-04-20|6.37|С 20.03.2022 по 19.04.2022/3000.00*2.5%*31дн./365дн. = 6.37р.,"
        "2022-05-20|6.16|С 20.04.2022 по 19.05.2022/3000.00*2.5%*30дн./365дн. = 6.16р.");
    // a run that only computes writes them too, once
    V(Schedule("VG", 9812, 9902, 0));
    // Three scheduled interest rows and the two later ones make 5. Were the later rows added again
    // without replacing the old, the count would be 7.
    EXPECT_EQ(V("select count(*) from UNachPlat where Arenda_ID = 9812 and SpUNPType_ID = 242"), "5");
    PgExec(Conn->get(), "update Const set Val = 'N' where ID = 9883");
}

// Summa holds the recomputed interest, while SummaProcent keeps the schedule's figure: for
// December 8.49, which is 31 days on the planned 4 000. The recomputed sum splits at the payment
// of 10.12.2023, whose own day still counts on the old debt: 10 days on 5 000 give 3.42, 21 days
// on 3 000 give 4.32, together 7.74.
TEST_F(InstalmentSchedule, InterestIsRecomputedByTheDatesPrincipalWasPaid)
{
    // Regime 1 leaves out the payment rows, so only the principal and interest rows are written
    // alongside the recomputation.
    PgExec(Conn->get(), "update Const set Val = '1' where ID = 9881; update Const set Val = 'Y' where ID = 9884");
    V(Schedule("VG", 9813, 9901));
    // The settings can go back at once because the checks below read only the stored rows. The
    // null SummaDolg is printed as a dash, since concat_ws would drop it and shift the columns.
    PgExec(Conn->get(), "update Const set Val = '' where ID = 9881; update Const set Val = 'N' where ID = 9884");
    // from the first part, both ends counted, on what is owed; each interest row takes what accrued since
    // the last; after the payoff nothing more accrues
    EXPECT_EQ(V("select string_agg(concat_ws('|', Dat::date, Summa, coalesce(SummaDolg::text, '-'), SummaProcent, "
                "replace(ProcentPrim, E'\\r\\n', "
                "'/')), ',' order by Dat) from UNachPlat where Arenda_ID = 9813 and SpUNPType_ID = 242"),
        "2023-11-30|0.34|-|5.14|Период с 30.11.2023 по 30.11.2023/5000.00*2.5%*1дн./365дн. = 0.34р.,"
        "2023-12-31|7.74|-|8.49|Период с 01.12.2023 по 10.12.2023/5000.00*2.5%*10дн./365дн. = 3.42р./Период с 11.12.2023 по "
        "31.12.2023/3000.00*2.5%*21дн./365дн. = 4.32р.,"
        "2024-01-20|4.11|-|4.11|Период с 01.01.2024 по 20.01.2024/3000.00*2.5%*20дн./365дн. = 4.11р.,"
        "2024-02-29|4.32|-|5.48|Период с 21.01.2024 по 10.02.2024/3000.00*2.5%*21дн./365дн. = 4.32р./Период с 11.02.2024 по "
        "29.02.2024/0.00*2.5%*19дн./365дн. = 0.00р.,"
        "2024-03-31|0.00|-|2.12|Период с 01.03.2024 по 31.03.2024/0.00*2.5%*31дн./365дн. = 0.00р.");
    EXPECT_EQ(V("select count(*) from UNachPlat where Arenda_ID = 9813 and SpUNPType_ID = 240"), "0");
}

// Contract 9814 is dated 2024, when the refinancing rate is 16 %, and 16 / 3 doesn't end, so the
// digits kept show the rounding in force. The second half does the same for the parts of 9801,
// where the kopecks cut off or added must come back in the last part.
TEST_F(InstalmentSchedule, TheRateAndThePartsRoundAsTheSettingsSay)
{
    // a third of 16 %
    const char* cases[][3] = {
        {"", "5.333333", "5.333333"},
        {"2", "5.33", "5.33"},
        {"5", "5.33333", "5.33333"},
        {"7", "5.3333333", "5.333333"}, // the annuity knows no 7
        {"None", "5.33333333333333333", "5.333333"},
    };
    // The second argument of CreditPrepare picks the scheme: true for equal principal, false for
    // the annuity. The results are compared as text, so the number of places counts and not just
    // the value. For 7 and None the annuity falls back to its six places.
    for (const auto& c : cases) {
        PgExec(Conn->get(), std::string("update Const set Val = '") + c[0] + "' where ID = 9886");
        EXPECT_EQ(V("select v_rate from core.CreditPrepare(9814, true)"), c[1]) << c[0];
        EXPECT_EQ(V("select v_rate from core.CreditPrepare(9814, false)"), c[2]) << c[0];
    }
    PgExec(Conn->get(), "update Const set Val = '' where ID = 9886");

    // whole roubles: truncated, or rounded with the contract's check; the last part takes the rest
    auto parts = [] {
        // Returns the distinct ordinary parts, a slash and the last part, so unequal ordinary
        // parts would show as a list. Rows marked as entered by hand are skipped: the 1.00 that
        // the equal-parts test marks on this contract would otherwise join the sums.
        return V("select string_agg(distinct Summa::text, ',') || '/' || (select Summa from UNachPlat where Arenda_ID = 9801 "
                 "and SpUNPType_ID = 241 and Dat = '2023-09-30') from UNachPlat where Arenda_ID = 9801 and SpUNPType_ID = 241 "
                 "and Dat < '2023-09-01' and coalesce(IsManual, 'N') <> 'Y'");
    };
    // Truncation gives 14285 for each of six parts, 85710 in all, and leaves 14290 for the last.
    PgExec(Conn->get(), "update Const set Val = 'Y' where ID = 9887");
    V(Schedule("VG", 9801, 9904));
    EXPECT_EQ(parts(), "14285.00/14290.00");
    // The check tied to contract 9801 switches truncation to rounding: 14285.71 becomes 14286, six
    // parts make 85716, and the last drops to 14284. The last part can thus be larger or smaller
    // than the others, but the sum stays 100 000.
    PgExec(Conn->get(), "insert into Checks (ID, Key_ID, SpCheckName_ID) values (9886, 9801, 9885)");
    V(Schedule("VG", 9801, 9904));
    EXPECT_EQ(parts(), "14286.00/14284.00");
    // Both the check and the constant are undone, as either would change the parts of a later run
    // of this contract.
    PgExec(Conn->get(), "delete from Checks where ID = 9886; update Const set Val = 'N' where ID = 9887");
}
