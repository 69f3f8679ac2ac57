// The database's penalty run: the chronological walk of a tenant's rent debts and payments at the
// register's rate, the row of the calculation date, a rate that changes within a stretch, the rows left
// out, the warnings of the start date and the detail protocol; then the rules of the first penalty day,
// the day count, the contract's own rates, interest after the contract's end and the budget codes.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Register 9398 charges penalties at coefficient 9861 (7.75 % to 19.05.2024, then 16 %) over 300.
// Tenant 9741: 1000 accrued on 10.03.2024 (its first penalty day), 400 paid on 20.03 and 600 on 31.03;
// 9742: 500 of March whose period starts penalties on the 25th, paid on the 20th; 9743: 1000 accrued
// on 10.05.2024, not paid. 9744: 1000 accrued, and 5000 and a balance under moratorium; 9745: a rent
// balance of -1000 on 01.03.2024 but no penalty balance, and a penalty row after the run's date; 9746: a
// penalty balance of -50 on 01.03.2024, no rent balance, rent accrued before and after it; 9747 as 9741;
// 9748: 1000 accrued on 10.03.2024 and 2.00 of penalty written off on 20.03 by a document of direction 9.
constexpr const char* kFixture = R"(
    insert into SpKoef (ID, Name, Litera, Ur) values (9861, 'Ставка т', 'Ст', 5);
    insert into SpKoefK (ID, Sp_ID, Val, BegDat, EndDat) values (9871, 9861, 7.75, '2024-01-01', '2024-05-19'),
      (9872, 9861, 16, '2024-05-20', null);
    insert into SpUNPReestr (ID, Name, UNP_Ar, SpKoef_ID, Down) values (9398, 'Пени т', 'N', 9861, 300);
    insert into SpPeriod (ID, Name, SpPeriodType_ID, BegMes, EndMes, NumPeriod, NachPenjaDay) values
      (9862, 'Март т', 1, 3, 3, 3, 25);
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values
      (9741, 9741, 'ООО Должник', 'Должник', 2), (9742, 9742, 'ООО Ранний', 'Ранний', 2), (9743, 9743, 'ООО Май', 'Май', 2);
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values (9441, 9398, 150), (9442, 9398, 150),
      (9443, 9398, 150);
    insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpPeriod_ID, God) values
      (9981, 9398, 9741, 2, 8, '2024-03-10', 1000, null, null), (9982, 9398, 9741, 2, 21, '2024-03-20', 400, null, null),
      (9983, 9398, 9741, 2, 21, '2024-03-31', 600, null, null),
      (9984, 9398, 9742, 2, 8, '2024-03-10', 500, 9862, 2024), (9985, 9398, 9742, 2, 21, '2024-03-20', 500, null, null),
      (9986, 9398, 9743, 2, 8, '2024-05-10', 1000, null, null);
    insert into SpUNPType (ID, Name, SpMainNPType_ID, ForNach_ID, IsMarat) values
      (9501, 'Начисление в мораторий т', 1, 11, 'Y'), (9502, 'Сальдо в мораторий т', 20, 11, 'Y'),
      (9503, 'Сальдо по пени т', 20, 12, 'N');
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values
      (9744, 9744, 'ООО Мораторий', 'Мораторий', 2), (9745, 9745, 'ООО Без пени', 'Без пени', 2),
      (9746, 9746, 'ООО Без АП', 'Без АП', 2), (9747, 9747, 'ООО Протокол', 'Протокол', 2);
    insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa) values
      (9961, 9398, 9744, 2, 8, '2024-03-10', 1000), (9962, 9398, 9744, 2, 9501, '2024-03-10', 5000),
      (9963, 9398, 9744, 2, 9502, '2024-03-20', -300),
      (9964, 9398, 9745, 2, 8, '2024-02-10', 1000), (9965, 9398, 9745, 2, 20, '2024-03-01', -1000),
      (9966, 9398, 9745, 2, 12, '2024-04-15', 3),
      (9967, 9398, 9746, 2, 8, '2024-02-10', 1000), (9968, 9398, 9746, 2, 9503, '2024-03-01', -50),
      (9969, 9398, 9746, 2, 8, '2024-03-10', 600),
      (9970, 9398, 9747, 2, 8, '2024-03-10', 1000), (9971, 9398, 9747, 2, 21, '2024-03-20', 400),
      (9972, 9398, 9747, 2, 21, '2024-03-31', 600);
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9748, 9748, 'ООО Списание', 'Списание', 2);
    insert into Docs (ID, SpDocNapr_ID) values (9791, 9);
    insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, Docs_ID) values
      (9973, 9398, 9748, 2, 8, '2024-03-10', 1000, null), (9974, 9398, 9748, 2, 12, '2024-03-20', -2, 9791);
)";

class PenaltyRun : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

// The run for one tenant on a date: processed, OK, warnings, errors, changed, sum written, penalty on
// the date, check code.
std::string Penja(int ASubj, const char* ADat, int AOper, int AReestr = 9398, int ASession = 0)
{
    return "select concat_ws('|', v_allwork, v_allok, v_allwarn, v_allerr, v_allsubjsum, v_allsum, v_rdatsum, v_checkcode) "
           "from UAutoNachPenja("
        + std::to_string(AReestr) + ", 0, " + std::to_string(ASubj) + ", 0, '" + ADat + "', " + std::to_string(AOper)
        + ", 1, 1, 0, 0, 0, 0, 0, 0, 0, '', " + std::to_string(ASession) + ", 'N', null, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)";
}

// the penalty rows of a subject (and interest rows, kind 13, with their kind first)
std::string Rows(int ASubj)
{
    return "select string_agg(concat_ws('|', Dat::date, Summa, coalesce(IsManual, 'N')), ',' order by ID) from UNachPlat where "
           "SpUNPType_ID = 12 and Subj_ID = "
        + std::to_string(ASubj);
}

std::string KindRows(int ASubj)
{
    return "select string_agg(concat_ws('|', SpUNPType_ID, SpKBK_ID, Summa), ',' order by SpUNPType_ID, SpKBK_ID) from "
           "UNachPlat where SpUNPType_ID in (12, 13) and Subj_ID = "
        + std::to_string(ASubj);
}

// the explanation of a subject's row of a kind, lines joined by "/"
std::string Expl(int AKind, int ASubj)
{
    return "select replace(Prim, E'\\r\\n', '/') from UNachPlat where SpUNPType_ID = " + std::to_string(AKind)
        + " and Subj_ID = " + std::to_string(ASubj);
}

std::string Note(int AOper, int ASubj)
{
    return "select replace(Prim, E'\\r\\n', '/') from UArProtocol where UPlatOper_ID = " + std::to_string(AOper)
        + " and Subj_ID = " + std::to_string(ASubj);
}

} // namespace

TEST_F(PenaltyRun, PaymentsCutTheDebtsStretches)
{
    // 1000 * round(7.75/300, 10) / 100 * 10 + 600 * round(7.75/300, 10) / 100 * 11, the total rounded as it grows
    EXPECT_EQ(V(Penja(9741, "2024-03-31", 9441)), "1|1|0|0|1|4.28|4.28|1");
    EXPECT_EQ(V(Rows(9741)), "2024-03-31|4.28|N");
    EXPECT_EQ(V(Expl(12, 9741)),
        "4.28=4.28-0.00 Период расчета - с 10.03.2024 по 31.03.2024/C 20.03.2024г. по 30.03.2024г.-11дн./600.00 "
        "руб.*0.0258333333%*11 дн.=1.70 руб./C 10.03.2024г. по 19.03.2024г.-10дн./1000.00 руб.*0.0258333333%*10 дн.=2.58 "
        "руб.");
    // again on the same date: the row of the date takes the same value
    EXPECT_EQ(V(Penja(9741, "2024-03-31", 9442)), "1|1|0|0|0|0|4.28|1");
    EXPECT_EQ(V(Rows(9741)), "2024-03-31|4.28|N");
    // a row entered by hand on the date stays, and is reported
    PgExec(Conn->get(), "update UNachPlat set IsManual = 'Y', Summa = 5 where SpUNPType_ID = 12 and Subj_ID = 9741");
    EXPECT_EQ(V(Penja(9741, "2024-03-31", 9443)), "1|0|0|1|0|0|4.28|1");
    EXPECT_EQ(V(Rows(9741)), "2024-03-31|5.00|Y");
    EXPECT_NE(V("select Prim from UArProtocol where UPlatOper_ID = 9443")
                  .find("В результате приоритета ручного ввода оставлено старое значение 5.00 руб., которое не совпадает с "
                        "рассчитанным 4.28"),
        std::string::npos);
}

TEST_F(PenaltyRun, APaymentBeforeTheFirstPenaltyDayAndARateChangingWithinAStretch)
{
    EXPECT_EQ(V(Penja(9742, "2024-03-31", 9441)), "1|1|0|0|0|0|0.00|1");
    EXPECT_EQ(V(Rows(9742)), "<null>");
    // 10 days at 7.75 and 12 at 16, two lines
    EXPECT_EQ(V(Penja(9743, "2024-05-31", 9442)), "1|1|0|0|1|8.98|8.98|1");
    EXPECT_EQ(V(Expl(12, 9743)),
        "8.98=8.98-0.00 Период расчета - с 10.05.2024 по 31.05.2024/C 20.05.2024г. по 31.05.2024г.-12дн./1000.00 "
        "руб.*0.0533333333%*12 дн.=6.40 руб./C 10.05.2024г. по 19.05.2024г.-10дн./1000.00 руб.*0.0258333333%*10 дн.=2.58 "
        "руб.");
}

TEST_F(PenaltyRun, ARatesStretchesFloatWithItsValuesOrTakeTheValueOfTheEnd)
{
    const auto rates = [](const char* ABeg, const char* AEnd, bool AFixed) {
        return V(std::string("select string_agg(concat_ws('|', B, E, Val::numeric(6, 2)), ',' order by B) from "
                             "AvgBankRateForPer(9861, '")
            + ABeg + "', '" + AEnd + "', " + (AFixed ? "true" : "false") + ")");
    };
    EXPECT_EQ(rates("2024-05-10", "2024-05-31", false), "2024-05-10|2024-05-19|7.75,2024-05-20|2024-05-31|16.00");
    EXPECT_EQ(rates("2024-05-10", "2024-05-31", true), "2024-05-10|2024-05-31|16.00");
    EXPECT_EQ(rates("2024-03-01", "2024-03-31", false), "2024-03-01|2024-03-31|7.75");
    // before the coefficient's first value: no stretch
    EXPECT_EQ(rates("2023-03-01", "2023-03-31", false), "<null>");
}

TEST_F(PenaltyRun, RowsUnderMoratoriumAreLeftOut)
{
    // the 5000 and the balance of 20.03 under moratorium count nothing; 1000 over 22 days
    EXPECT_EQ(V(Penja(9744, "2024-03-31", 9441)), "1|1|0|0|1|5.68|5.68|1");
    EXPECT_EQ(V(Note(9441, 9744)), "Период расчета - с 10.03.2024 по 31.03.2024/начислено 5.68 руб.");
}

TEST_F(PenaltyRun, WarningsOfTheStartDate)
{
    // from the rent balance, with no penalty balance beside it, and a penalty row later than the run
    EXPECT_EQ(V(Penja(9745, "2024-03-31", 9441)), "1|0|1|0|1|8.01|8.01|1");
    EXPECT_EQ(V(Note(9441, 9745)),
        "Период расчета - с 01.03.2024 по 31.03.2024/начислено 8.01 руб./ПРЕДУПРЕЖДЕНИЯ:/НЕ "
        "НАЙДЕНО сальдо на 01.03.2024 по ПЕНЕ/Найдено начисление пени с датой позже даты расчета");
    // from a penalty balance: the rent of February is not counted, and that is said; the penalty on the
    // date holds the 50 owed since the balance
    EXPECT_EQ(V(Penja(9746, "2024-03-31", 9441)), "1|0|1|0|1|3.41|53.41|1");
    EXPECT_EQ(V(Note(9441, 9746)),
        "Период расчета - с 01.03.2024 по 31.03.2024/начислено 3.41 руб./ПРЕДУПРЕЖДЕНИЯ:/НЕ "
        "НАЙДЕНО сальдо на 01.03.2024 по АП, однако найдены начисления или платежи с данным КБК на "
        "более раннюю дату. Расчет произведен из предположения САЛЬДО=0");
}

TEST_F(PenaltyRun, AWriteOffByADocumentCutsTheStretchAndIsNotTakenAsAccrued)
{
    EXPECT_EQ(V(Penja(9748, "2024-03-31", 9441)), "1|1|0|0|1|5.68|5.68|1");
    EXPECT_EQ(V("select replace(Prim, E'\\r\\n', '/') from UNachPlat where SpUNPType_ID = 12 and Subj_ID = 9748 and Summa > 0"),
        "5.68=5.68-0.00 Период расчета - с 10.03.2024 по 31.03.2024/C 21.03.2024г. по 31.03.2024г.-11дн./1000.00 "
        "руб.*0.0258333333%*11 дн.=2.84 руб./C 10.03.2024г. по 20.03.2024г.-11дн./1000.00 руб.*0.0258333333%*11 дн.=2.84 "
        "руб.");
    // another document's write-off lowers what was accrued
    PgExec(Conn->get(), "update Docs set SpDocNapr_ID = 3 where ID = 9791");
    EXPECT_EQ(V(Penja(9748, "2024-03-31", 9442)), "1|1|0|0|1|7.68|5.68|1");
}

// Operations keep their time of day: a payment late on the run's date still ends the stretch the day
// before, and a write-off late on the day before the run still cuts it; each tenant counts as its twin
// dated at midnight (9741, 9748).
TEST_F(PenaltyRun, OperationsLateInTheDayCountOnTheirDays)
{
    PgExec(Conn->get(),
        "insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9749, 9749, 'ООО Вечер', 'Вечер', 2), "
        "(9750, 9750, 'ООО Поздно', 'Поздно', 2), (9751, 9751, 'ООО Последний', 'Последний', 2); "
        "insert into Docs (ID, SpDocNapr_ID) values (9792, 9); "
        "insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, Docs_ID) values "
        "(9987, 9398, 9749, 2, 8, '2024-03-10 08:15', 1000, null), (9988, 9398, 9749, 2, 21, '2024-03-20 17:45', 400, null), "
        "(9989, 9398, 9749, 2, 21, '2024-03-31 23:30', 600, null), "
        "(9990, 9398, 9750, 2, 8, '2024-03-10', 1000, null), (9991, 9398, 9750, 2, 12, '2024-03-20 22:10', -2, 9792), "
        "(9992, 9398, 9751, 2, 8, '2024-03-31 18:00', 1000, null)");
    EXPECT_EQ(V(Penja(9749, "2024-03-31", 9441)), "1|1|0|0|1|4.28|4.28|1");
    EXPECT_EQ(V(Expl(12, 9749)),
        "4.28=4.28-0.00 Период расчета - с 10.03.2024 по 31.03.2024/C 20.03.2024г. по 30.03.2024г.-11дн./600.00 "
        "руб.*0.0258333333%*11 дн.=1.70 руб./C 10.03.2024г. по 19.03.2024г.-10дн./1000.00 руб.*0.0258333333%*10 дн.=2.58 "
        "руб.");
    EXPECT_EQ(V(Penja(9750, "2024-03-31", 9441)), "1|1|0|0|1|5.68|5.68|1");
    EXPECT_EQ(V("select replace(Prim, E'\\r\\n', '/') from UNachPlat where SpUNPType_ID = 12 and Subj_ID = 9750 and Summa > 0"),
        "5.68=5.68-0.00 Период расчета - с 10.03.2024 по 31.03.2024/C 21.03.2024г. по 31.03.2024г.-11дн./1000.00 "
        "руб.*0.0258333333%*11 дн.=2.84 руб./C 10.03.2024г. по 20.03.2024г.-11дн./1000.00 руб.*0.0258333333%*11 дн.=2.84 "
        "руб.");
    // a tenant whose only accrual came in the evening of the run's date is one of the run's: one day,
    // 1000 * round(7.75/300, 10) / 100
    EXPECT_EQ(V(Penja(9751, "2024-03-31", 9441)), "1|1|0|0|1|0.26|0.26|1");
}

TEST_F(PenaltyRun, DetailProtocolOfAStretchWhenASessionIsGiven)
{
    EXPECT_EQ(V(Penja(9747, "2024-03-31", 9441, 9398, 77)), "1|1|0|0|1|4.28|4.28|1");
    EXPECT_EQ(V("select string_agg(concat_ws('|', Nach_ID, AllNachSum, Plat_ID, AllPlatSum, BegDat::date, EndDat::date, Days, "
                "DolgSum, PlatSum, PenjaSum, IsFirstNachRec, SpUNPType_ID), ',' order by ID) from Penja_Protocol where "
                "Session_ID = 77"),
        "9970|1000.00|9971|400.00|2024-03-10|2024-03-19|10|1000.00|400.00|2.58|Y|12,"
        "9970|1000.00|9972|600.00|2024-03-20|2024-03-30|11|600.00|600.00|1.70|N|12");
    // without a session nothing is kept
    EXPECT_EQ(V(Penja(9747, "2024-03-31", 9442)), "1|1|0|0|0|0|4.28|1");
    EXPECT_EQ(V("select count(*) from Penja_Protocol"), "2");
}

namespace {

// Register 9399 keeps accounts per contract at coefficient 9861 over 300; 9400 per tenant at the
// refinancing rate (16 % in 2024); 9401 per contract with interest after the end at coefficient 9866
// (10 %); 9403 per tenant and budget code (the register of penalties by code is off).
// Contract 9631 (tenant 9751): scheme 9363 moves the first day to a working day, 1000 accrued on
// Saturday 09.03.2024. Contract 9632 (9752): its own rate of 36/360 from 15 to 24.03.2024 and 72/360 for
// the tenant from 20 to 22.03. Contract 9633 (9753) ended on 20.03.2024. 1000 of each accrued on 10.03
// unless said; 9754: 1000 accrued on 15.01.2024; 9757: 1000 of code 1, and 500 of code 2 paid on 20.03.
// Periods 9867, 9868: March and April of type 9335 with the penalty day 10. Contract 9634 (9758) of 9401:
// 1000 for actual use and 500 of rent accrued on 10.03. Contracts 9635 (9759) and 9636 (9760) are of kind
// 9139, which charges utility penalties; 9636 has the coefficient of 60 free days. 9759: 1000 accrued on
// 10.01.2024, 500 on 10.02, 1000 paid on 20.03; 9760: 1000 accrued on 10.01. Register 9404, tenant 9761: a
// court's debt of 2000 on 01.03.2024 asking penalty and interest from 10.03, 1000 of it paid on 20.03, 700
// more not asking; a claim of 100 whose penalty kind does not exist; 1000 of rent on 10.03. Contract 9637
// (9762) of 9401 ended on 20.03.2024; from 21.03 its own interest rate of 30/300 stands for the penalty.
// Contract 9638 (9763) is an instalment buy-out: 1000 of principal (class 24) and 100 of interest (class 25)
// due on 10.03.2024, 500 and 100 paid on 20.03, and 700 of rent besides.
constexpr const char* kRulesFixture = R"(
    insert into SpKoef (ID, Name, Litera, Ur) values (9861, 'Ставка т', 'Ст', 5), (9865, 'Своя ставка т', 'Сс', 10),
      (9866, 'Ставка процентов т', 'Сп', 5);
    insert into SpKoefK (ID, Sp_ID, Val, BegDat, EndDat) values (9871, 9861, 7.75, '2024-01-01', '2024-05-19'),
      (9872, 9861, 16, '2024-05-20', null), (9873, 9866, 10, '2024-01-01', null);
    insert into SpUNPReestr (ID, Name, UNP_Ar, SpKoef_ID, Down, WithFI, SpKoef_ID_FI, Down_FI, WithKBK) values
      (9399, 'Пени д', 'Y', 9861, 300, 'N', null, null, 'N'), (9400, 'Пени ср', 'N', 30, 300, 'N', null, null, 'N'),
      (9401, 'Пени и проценты', 'Y', 9861, 300, 'Y', 9866, 300, 'N'),
      (9403, 'Пени по кодам', 'N', 9861, 300, 'N', null, null, 'Y');
    update SpUNPReestr set Enabled = 'N' where ID = 245;
    insert into SpPeriodType (ID, Name) values (9335, 'Месяц п');
    insert into SpPeriod (ID, Name, SpPeriodType_ID, BegMes, EndMes, NumPeriod, NachPenjaDay) values
      (9867, 'Март п', 9335, 3, 3, 3, 10), (9868, 'Апрель п', 9335, 4, 4, 4, 10);
    insert into SpUNPThreme (ID, Name, SpPeriodType_ID, StartPenjaWorkDay) values (9363, 'Рабочий день', 1, 'Y');
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values
      (9751, 9751, 'ООО Суббота', 'Суббота', 2), (9752, 9752, 'ООО Своя', 'Своя', 2), (9753, 9753, 'ООО Конец', 'Конец', 2),
      (9754, 9754, 'ООО Месяцы', 'Месяцы', 2), (9757, 9757, 'ООО Коды', 'Коды', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        BegDat, EndDat) values
      (9631, 9631, 9631, 0, 2, 'П-1', 9399, 9363, 130, '2024-01-01', null),
      (9632, 9632, 9632, 0, 2, 'П-2', 9399, null, 130, '2024-01-01', null),
      (9633, 9633, 9633, 0, 2, 'П-3', 9401, null, 130, '2024-01-01', '2024-03-20');
    insert into Koef (ID, Key_ID, Arenda_ID, SpKoef_ID, Val, S, RoundedTo, BegDat, EndDat, sysSpGroup_ID, UrFiz_ID) values
      (9881, 9632, 9632, 9865, 36, 360, 4, '2024-03-15', '2024-03-24', 1, null),
      (9882, 9632, 9632, 9865, 72, 360, 4, '2024-03-20', '2024-03-22', 1, 9752);
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) select g, 9399, 150 from generate_series(9441, 9460) g;
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID) values
      (9991, 9399, 9631, 9751, 2, 8, '2024-03-09', 1000, 1),
      (9992, 9399, 9632, 9752, 2, 8, '2024-03-10', 1000, 1),
      (9993, 9401, 9633, 9753, 2, 8, '2024-03-10', 1000, 1),
      (9994, 9400, null, 9754, 2, 8, '2024-01-15', 1000, 1),
      (9995, 9403, null, 9757, 2, 8, '2024-03-10', 1000, 1), (9996, 9403, null, 9757, 2, 8, '2024-03-10', 500, 2),
      (9997, 9403, null, 9757, 2, 21, '2024-03-20', 500, 2);
    insert into SpArDogType (ID, Name, UseUtilityPenalty) values (9139, 'Наем т', 'Y');
    insert into SpKoef (ID, Name, Litera, Ur, WorkName) values (9869, 'Пени 60 дней т', 'П60', 10, 'UtilityPenalty_60');
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values
      (9758, 9758, 'ООО Факт', 'Факт', 2), (9759, 9759, 'ООО Наем', 'Наем', 2), (9760, 9760, 'ООО Наем 60', 'Наем 60', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        BegDat, EndDat) values
      (9634, 9634, 9634, 0, 2, 'П-4', 9401, null, 130, '2024-01-01', null),
      (9635, 9635, 9635, 0, 2, 'П-5', 9399, null, 9139, '2024-01-01', null),
      (9636, 9636, 9636, 0, 2, 'П-6', 9399, null, 9139, '2024-01-01', null);
    insert into Koef (ID, Key_ID, Arenda_ID, SpKoef_ID, Val, BegDat) values (9883, 9636, 9636, 9869, 1, '2024-01-01');
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID) values
      (9998, 9401, 9634, 9758, 2, 10, '2024-03-10', 1000, 1), (9999, 9401, 9634, 9758, 2, 8, '2024-03-10', 500, 1),
      (10001, 9399, 9635, 9759, 2, 8, '2024-01-10', 1000, 1), (10002, 9399, 9635, 9759, 2, 8, '2024-02-10', 500, 1),
      (10003, 9399, 9635, 9759, 2, 21, '2024-03-20', 1000, 1),
      (10004, 9399, 9636, 9760, 2, 8, '2024-01-10', 1000, 1);
    insert into SpUNPReestr (ID, Name, UNP_Ar, SpKoef_ID, Down) values (9404, 'Пени по решениям', 'N', 9861, 300);
    insert into SpUNPType (ID, Name, SpMainNPType_ID, ForNach_ID, WorkName) values
      (9504, 'Долг по решению суда т', 1, 30, 'AP_ReshSud'), (9505, 'Оплата по решению суда т', 2, 30, null),
      (9506, 'Проценты по решению суда т', 1, 13, 'UV_For_AP_ReshSud'), (9507, 'Иск т', 1, 31, 'AP_Isk');
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9761, 9761, 'ООО Суд', 'Суд', 2);
    insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, UsePenja, UseProcent,
                           UsePenjaStartDat) values
      (10005, 9404, 9761, 2, 9504, '2024-03-01', 2000, 'Y', 'Y', '2024-03-10'),
      (10006, 9404, 9761, 2, 9505, '2024-03-20', 1000, null, null, null),
      (10007, 9404, 9761, 2, 9504, '2024-03-01', 700, null, null, null),
      (10008, 9404, 9761, 2, 9507, '2024-03-01', 100, 'Y', null, null),
      (10009, 9404, 9761, 2, 8, '2024-03-10', 1000, null, null, null);
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9762, 9762, 'ООО Вместо', 'Вместо', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        BegDat, EndDat) values (9637, 9637, 9637, 0, 2, 'П-7', 9401, null, 130, '2024-01-01', '2024-03-20');
    insert into Koef (ID, Key_ID, Arenda_ID, SpKoef_ID, Val, S, BegDat, EndDat, sysSpGroup_ID, UVvicePE) values
      (9884, 9637, 9637, 9865, 30, 300, '2024-03-21', null, 2, 'Y');
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID) values
      (10010, 9401, 9637, 9762, 2, 8, '2024-03-10', 1000, 1);
    insert into SpUNPType (ID, Name, SpMainNPType_ID, ForNach_ID) values
      (241, 'Основной долг по рассрочке т', 1, 24), (242, 'Проценты по рассрочке т', 1, 25),
      (9508, 'Оплата основного долга т', 2, 24), (9509, 'Оплата процентов т', 2, 25);
    insert into SpUNPThreme (ID, Name, SpPeriodType_ID, IsCredit) values (9365, 'Рассрочка т', 1, 'Y');
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9763, 9763, 'ООО Выкуп', 'Выкуп', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        BegDat, EndDat) values (9638, 9638, 9638, 0, 2, 'В-1', 9399, 9365, 130, '2024-01-01', null);
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID) values
      (10011, 9399, 9638, 9763, 2, 241, '2024-03-10', 1000, 1), (10012, 9399, 9638, 9763, 2, 242, '2024-03-10', 100, 1),
      (10013, 9399, 9638, 9763, 2, 9508, '2024-03-20', 500, 1), (10014, 9399, 9638, 9763, 2, 9509, '2024-03-20', 100, 1),
      (10015, 9399, 9638, 9763, 2, 8, '2024-03-10', 700, 1);
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9764, 9764, 'ООО Цедент', 'Цедент', 2);
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) select g, 9401, 150 from generate_series(9461, 9464) g;
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        BegDat, EndDat) values (9639, 9639, 9639, 0, 2, 'П-9', 9401, null, 130, '2024-01-01', null);
    insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, EndDat, IsAssignDatAsEndDat) values
      (9891, 9639, 9639, 9764, 10, '2024-01-01', '2024-03-20', 'N'),
      (9892, 9639, 9639, 9764, 1, '2024-03-26', null, null);
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID) values
      (10016, 9401, 9639, 9764, 2, 8, '2024-03-10', 1000, 1);
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9765, 9765, 'ООО Позже', 'Позже', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        BegDat, EndDat) values (9640, 9640, 9640, 0, 2, 'П-10', 9399, null, 130, '2024-03-15', null);
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID,
                           SpPeriod_ID, God) values
      (10017, 9399, 9640, 9765, 2, 8, '2024-02-10', 1000, 1, 2, 2024),
      (10018, 9399, 9640, 9765, 2, 8, '2024-03-01', 200, 1, 9867, 2024),
      (10019, 9399, 9640, 9765, 2, 8, '2024-03-20', 30, 1, 2, 2024),
      (10020, 9399, 9640, 9765, 2, 8, '2024-02-01', 4, 1, null, null),
      (10021, 9399, 9640, 9765, 2, 8, '2024-03-25', 5000, 1, 9867, null),
      (10022, 9399, 9640, 9765, 2, 21, '2024-04-20', 600, 1, null, null);
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9766, 9766, 'ООО История', 'История', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        BegDat, EndDat) values (9641, 9641, 9641, 0, 2, 'П-11', 9399, null, 130, '2024-01-01', null);
    insert into UNPThreme (ID, Key_ID, Arenda_ID, SpUNPThreme_ID, BegDat, EndDat) values
      (9371, 9641, 9641, 9363, '2024-03-05', '2024-03-31');
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID) values
      (10023, 9399, 9641, 9766, 2, 8, '2024-03-02', 100, 1), (10024, 9399, 9641, 9766, 2, 8, '2024-03-09', 1000, 1),
      (10025, 9399, 9641, 9766, 2, 8, '2024-04-06', 10000, 1);
)";

class PenaltyRules : public RolledBackFixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kRulesFixture); }
    static void SetConst(const char* AName, const char* AVal)
    {
        PgExec(Conn->get(),
            std::string("delete from Const where WorkName = '") + AName
                + "'; insert into Const (ID, SpConstType_ID, "
                  "WorkName, Name, Val, CanModify) select max(ID) + 1, 1, '"
                + AName + "', '" + AName + "', '" + AVal + "', 'Y' from Const");
    }
    static void DropConst(const char* AName)
    {
        PgExec(Conn->get(), std::string("delete from Const where WorkName = '") + AName + "'");
    }
};

} // namespace

TEST_F(PenaltyRules, FirstPenaltyDayAndDayCount)
{
    // 09.03.2024 is a Saturday, 08.03 and 01.05 holidays; the calendar runs from 09.01.2024 to 31.12.2026
    Check({
        {"select GetWorkDateFromDat('2024-03-09', 0, 1)", "2024-03-11"},
        {"select GetWorkDateFromDat('2024-05-01', 0, 1)", "2024-05-02"},
        {"select GetWorkDateFromDat('2024-03-12', 0, null)", "2024-03-12"},
        // counted from the first work date on or after the start, or back from the last on or before it
        {"select GetWorkDateFromDat('2024-03-09', 5)", "2024-03-18"},
        {"select GetWorkDateFromDat('2024-03-09', 1, 0)", "2024-03-06"},
        {"select GetWorkDateFromDat('2024-03-11', 0, -1)", "2024-03-11"},
        // the calendar runs out
        {"select GetWorkDateFromDat('2026-12-30', 5, 1)", "<null>"},
        {"select GetWorkDateFromDat('2027-01-02', 0, 1)", "<null>"},
        {"select GetWorkDateFromDat('2024-01-10', 3, 0)", "<null>"},
        {"select GetWorkDateFromDat('2024-03-11', -1, 1)", "<null>"},
        // a penalty start outside the calendar stays as it is
        {"select UGetFirstDayPenja(null, null, '2027-01-02', true, false)", "2027-01-02"},
        {"select UGetFirstDayPenja(null, null, '2020-02-01', true, false)", "2020-02-01"},
        {"select UGetFirstDayPenja(null, null, '2024-03-09', true, false)", "2024-03-11"},
        {"select UGetFirstDayPenja(null, null, '2024-03-09', false, true)", "2024-03-10"},
        {"select UGetFirstDayPenja(null, null, '2024-03-07', true, true)", "2024-03-08"},
        {"select UGetFirstDayPenja(null, null, '2024-03-08', true, true)", "2024-03-12"},
        {"select UGetFirstDayPenja(9867, 2024, '2024-03-01', false, false)", "2024-03-10"},
        // steps to April's day while March's lies before the accruals begin, past April to the next year
        {"select UGetFirstDayPenjaEx(9867, 2024, '2024-03-01', false, false, '2024-03-15')", "2024-04-10"},
        {"select UGetFirstDayPenjaEx(9867, 2024, '2024-03-01', false, false, '2024-03-05')", "2024-03-10"},
        {"select UGetFirstDayPenjaEx(9867, 2024, '2024-03-01', false, false, '2024-04-15')", "2025-03-10"},
        {"select UGetFirstDayPenjaEx(null, null, '2024-03-01', false, false, '2024-03-15')", "2024-03-15"},
        {"select DateDiffForFi('2024-01-15', '2024-03-31', false)", "77"},
        {"select DateDiffForFi('2024-01-15', '2024-03-31', true)", "76"},
        {"select DateDiffForFi('2024-02-15', '2024-02-29', true)", "16"},
        {"select DateDiffForFi('2024-03-10', '2024-03-19', true)", "10"},
        {"select DateDiffForFi('2024-01-31', '2024-02-29', true)", "30"},
        {"select DateDiffForFi('2024-03-20', '2024-03-19', true)", "0"},
    });
    // before the date of DatForUseWorkDays a day on first, then the working day: 08.03 + 1 is Saturday
    SetConst("DatForUseWorkDays", "2025-01-01");
    EXPECT_EQ(V("select UGetFirstDayPenja(null, null, '2024-03-07', true, true)"), "2024-03-11");
    DropConst("DatForUseWorkDays");
    SetConst("DatNachPenjaFromNextNachApDay", "2024-03-01");
    EXPECT_EQ(V("select UGetFirstDayPenja(null, null, '2024-03-04', false, false) || ' ' || "
                "UGetFirstDayPenja(null, null, '2024-02-26', false, false)"),
        "2024-03-05 2024-02-26");
    DropConst("DatNachPenjaFromNextNachApDay");
}

// What was accrued before the calculation date: the unit's rows of the kind from the start, in state 2
// or the run's state; a write-off by a court document counts only when positive and before the date
// the constant gives.
TEST_F(PenaltyRules, ThePenaltyAlreadyAccruedInAStretch)
{
    PgExec(Conn->get(), R"(
        insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (11250, 11250, 'ООО Прежние', 'Прежние', 2);
        insert into Docs (ID, SpDocNapr_ID) values (11251, 9);
        insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID,
                               Docs_ID) values
          (11252, 9399, null, 11250, 2, 12, '2024-03-01', 10, 1, null),
          (11253, 9399, null, 11250, 2, 12, '2024-03-15', -3, null, 11251),
          (11254, 9399, null, 11250, 2, 12, '2024-03-20', 4, null, 11251),
          (11255, 9399, null, 11250, 2, 12, '2024-03-31', 100, null, null),
          (11256, 9399, null, 11250, 2, 12, '2024-02-28', 50, null, null),
          (11257, 9399, null, 11250, 14, 12, '2024-03-10', 7, null, null),
          (11258, 9399, null, 11250, 2, 13, '2024-03-12', 1000, null, null),
          (11259, 9399, 9631, 11250, 2, 12, '2024-03-12', 20, null, null);
    )");
    const auto pred = [](const char* AStart, int AState, bool AByKbk = false) {
        return V(std::string("select core.GetPredPenjaSum(9399, 11250, null, ") + (AByKbk ? "true" : "false") + ", 1, 12, '"
            + AStart + "', '2024-03-31', " + std::to_string(AState) + ")");
    };
    EXPECT_EQ(pred("2024-03-01", 2), "14.00"); // 10 + the positive write-off; not the date's row, the other kind or contract
    EXPECT_EQ(pred("2024-03-01", 14), "21.00"); // with the run's state
    EXPECT_EQ(pred("2024-02-01", 2), "64.00");
    EXPECT_EQ(pred("2024-03-01", 2, true), "10.00"); // only the code's rows
    SetConst("NotUseSudPenjaInPredSumDat", "2024-03-20");
    EXPECT_EQ(pred("2024-03-01", 2), "10.00");
    DropConst("NotUseSudPenjaInPredSumDat");
    // without the court document the write-off lowers the sum
    PgExec(Conn->get(), "update UNachPlat set Docs_ID = null where ID in (11253, 11254)");
    EXPECT_EQ(pred("2024-03-01", 2), "11.00");
    PgExec(Conn->get(),
        "delete from UNachPlat where Subj_ID = 11250; delete from Docs where ID = 11251; "
        "delete from UrFiz where ID = 11250");
}

TEST_F(PenaltyRules, TheSchemeMovesTheFirstDayToAWorkingDay)
{
    // 21 days from Monday 11.03, not 23 from the Saturday
    EXPECT_EQ(V(Penja(9751, "2024-03-31", 9441, 9399)), "1|1|0|0|1|5.42|5.42|1");
    EXPECT_EQ(V(Expl(12, 9751)),
        "5.42=5.42-0.00 Период расчета - с 09.03.2024 по 31.03.2024/C 11.03.2024г. по 31.03.2024г.-21дн./1000.00 "
        "руб.*0.0258333333%*21 дн.=5.42 руб.");
    EXPECT_EQ(V("select Arenda_ID from UNachPlat where SpUNPType_ID = 12 and Subj_ID = 9751"), "9631");
}

// Contract 9640 (tenant 9765) starts on 15.03.2024; its accruals: 1000 of February in a period without a
// penalty day and 4 without a period, both dated before the start (penalties from the start), 200 of
// March's period with the day 10 (before the start: April's 10th), 30 after the start (its own day), 5000
// of March's period without a year (its own day); 600 paid on 20.04.
TEST_F(PenaltyRules, AccrualsDatedBeforeTheContractsStartCountFromItOrTheirNextPeriodsDay)
{
    EXPECT_EQ(V(Penja(9765, "2024-04-30", 9449, 9399)), "1|1|0|0|1|59.69|59.69|1");
    EXPECT_EQ(V(Expl(12, 9765)),
        "59.69=59.69-0.00 Период расчета - с 01.02.2024 по 30.04.2024/"
        "C 20.04.2024г. по 30.04.2024г.-11дн./5634.00 руб.*0.0258333333%*11 дн.=16.01 руб./"
        "C 10.04.2024г. по 19.04.2024г.-10дн./6234.00 руб.*0.0258333333%*10 дн.=16.10 руб./"
        "C 25.03.2024г. по 09.04.2024г.-16дн./6034.00 руб.*0.0258333333%*16 дн.=24.94 руб./"
        "C 20.03.2024г. по 24.03.2024г.-5дн./1034.00 руб.*0.0258333333%*5 дн.=1.34 руб./"
        "C 15.03.2024г. по 19.03.2024г.-5дн./1004.00 руб.*0.0258333333%*5 дн.=1.30 руб.");
}

// Contract 9641 (tenant 9766) has no scheme of its own but a history: the working-day scheme 9363 from 5
// to 31.03.2024. Of its accruals on three Saturdays only the one within that stretch moves to Monday.
TEST_F(PenaltyRules, TheSchemeOfTheAccrualsDateComesFromTheContractsHistory)
{
    EXPECT_EQ(V(Penja(9766, "2024-04-30", 9450, 9399)), "1|1|0|0|1|79.31|79.31|1");
    EXPECT_EQ(V(Expl(12, 9766)),
        "79.31=79.31-0.00 Период расчета - с 02.03.2024 по 30.04.2024/"
        "C 06.04.2024г. по 30.04.2024г.-25дн./11100.00 руб.*0.0258333333%*25 дн.=71.69 руб./"
        "C 11.03.2024г. по 05.04.2024г.-26дн./1100.00 руб.*0.0258333333%*26 дн.=7.39 руб./"
        "C 02.03.2024г. по 10.03.2024г.-9дн./100.00 руб.*0.0258333333%*9 дн.=0.23 руб.");
}

TEST_F(PenaltyRules, TheContractsOwnRatesCoverTheirDays)
{
    // the demo department allows the tenants' own rates; this begins where the system does not
    DropConst("CanIndividualPenjaStavka");
    // a stretch without rates of the contract's own first, in the same session, writing nothing
    EXPECT_EQ(V("select v_rdatsum from UAutoNachPenja(9399, 0, 9751, 0, '2024-03-31', -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, '', "
                "0, 'N', null, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
        "5.42");
    // 5 days at 7.75/300, 10 at 36/360 rounded to 4 places, 7 at 7.75/300
    EXPECT_EQ(V(Penja(9752, "2024-03-31", 9442, 9399)), "1|1|0|0|1|13.10|13.10|1");
    EXPECT_EQ(V(Expl(12, 9752)),
        "13.10=13.10-0.00 Период расчета - с 10.03.2024 по 31.03.2024/C 25.03.2024г. по 31.03.2024г.-7дн./1000.00 "
        "руб.*0.0258333333%*7 дн.=1.81 руб./C 15.03.2024г. по 24.03.2024г.-10дн./1000.00 руб.*0.1%*10 дн.=10.00 руб./C "
        "10.03.2024г. по 14.03.2024г.-5дн./1000.00 руб.*0.0258333333%*5 дн.=1.29 руб.");
    // the tenant's own rate counts only when the system allows it: 3 of those days at 72/360
    SetConst("CanIndividualPenjaStavka", "Y");
    EXPECT_EQ(V(Penja(9752, "2024-03-31", 9443, 9399)), "1|1|0|0|1|16.10|16.10|1");
    DropConst("CanIndividualPenjaStavka");
    EXPECT_EQ(V(Rows(9752)), "2024-03-31|16.10|N");
    // shown as yearly rates over their denominators, oldest first
    SetConst("show_transcript_penalties", "1");
    SetConst("Penja_Hrono_UnachPlat_Prim", "Y");
    EXPECT_EQ(V(Penja(9752, "2024-03-31", 9459, 9399)), "1|1|0|0|1|13.10|13.10|1");
    EXPECT_EQ(V(Expl(12, 9752)),
        "13.10=13.10-0.00 Период расчета - с 10.03.2024 по 31.03.2024/C 10.03.2024г. по "
        "14.03.2024г.-5дн./1000.00 руб.*7.75%/300*5 дн.=1.29 руб./C 15.03.2024г. по "
        "24.03.2024г.-10дн./1000.00 руб.*36%/360*10 дн.=10.00 руб./C 25.03.2024г. по "
        "31.03.2024г.-7дн./1000.00 руб.*7.75%/300*7 дн.=1.81 руб.");
    DropConst("show_transcript_penalties");
    DropConst("Penja_Hrono_UnachPlat_Prim");
}

TEST_F(PenaltyRules, ThirtyDayMonthsForTheRefinancingRateAndForInterest)
{
    PgExec(Conn->get(), "delete from UNachPlat where SpUNPType_ID in (12, 13) and Subj_ID in (9751, 9753)");
    EXPECT_EQ(V(Penja(9754, "2024-03-31", 9444, 9400)), "1|1|0|0|1|41.07|41.07|1");
    // 16 + 30 + 30 days; the register's own coefficient of 9751 keeps its 22 calendar days to 01.04
    SetConst("Equal_Parts", "1");
    EXPECT_EQ(V(Penja(9754, "2024-03-31", 9445, 9400)), "1|1|0|0|1|40.53|40.53|1");
    EXPECT_EQ(V(Rows(9754)), "2024-03-31|40.53|N");
    EXPECT_EQ(V(Penja(9751, "2024-04-01", 9446, 9399)), "1|1|0|0|1|5.68|5.68|1");
    // interest of 21.03-31.03 counts 10 days
    EXPECT_EQ(V(Penja(9753, "2024-03-31", 9447, 9401)), "1|1|0|0|1|6.17|6.17|1");
    EXPECT_EQ(V(KindRows(9753)), "12|2.84,13|3.33");
    DropConst("Equal_Parts");
    PgExec(Conn->get(), "delete from UNachPlat where SpUNPType_ID in (12, 13) and Subj_ID = 9753");
}

TEST_F(PenaltyRules, AfterTheContractsEndInterestOrNothing)
{
    // 10-20.03 penalty at 7.75/300, 21-31.03 interest at 10/300
    EXPECT_EQ(V(Penja(9753, "2024-03-31", 9448, 9401)), "1|1|0|0|1|6.51|6.51|1");
    EXPECT_EQ(V(KindRows(9753)), "12|2.84,13|3.67");
    EXPECT_EQ(V(Expl(13, 9753)),
        "3.67=3.67-0.00 Период расчета - с 10.03.2024 по 31.03.2024/C 21.03.2024г. по 31.03.2024г.-11дн./1000.00 "
        "руб.*0.0333333333%*11 дн.=3.67 руб.");
    // no penalty after the end: the interest row of the date goes
    PgExec(Conn->get(), "update SpUNPReestr set NoPenjaAfterEndDat = 'Y' where ID = 9401");
    EXPECT_EQ(V(Penja(9753, "2024-03-31", 9449, 9401)), "1|1|0|0|1|0.00|2.84|1");
    EXPECT_EQ(V(KindRows(9753)), "12|2.84");
    PgExec(Conn->get(), "update SpUNPReestr set NoPenjaAfterEndDat = null where ID = 9401");
    // without interest in use the penalty runs on past the end
    PgExec(Conn->get(), "update SpUNPReestr set WithFI = 'N' where ID = 9401");
    EXPECT_EQ(V(Penja(9753, "2024-03-31", 9450, 9401)), "1|1|0|0|1|5.68|5.68|1");
    EXPECT_EQ(V(KindRows(9753)), "12|5.68");
    PgExec(Conn->get(), "update SpUNPReestr set WithFI = 'Y' where ID = 9401");
}

// Contract 9639 has no end; its tenant 9764 handed it over on 20.03.2024 (a previous-tenant row) and
// took it back on 26.03. 1000 accrued on 10.03, the run on 31.03.
TEST_F(PenaltyRules, AnAssignmentDateCountsAsTheSubjectsEndAndWithTheConstantUntilItComesBack)
{
    struct Case {
        const char* Flag;
        const char* BeforeNext;
        const char* Rows;
    } cases[] = {
        {"N", "N", "12|5.68"}, // the flag off: penalty 10-31.03 as for a running contract
        {"Y", "N", "12|2.84,13|3.67"}, // penalty 10-20.03, interest 21-31.03
        {"Y", "Y", "12|2.84,13|1.67"}, // interest 21-25.03 only: the subject is the tenant again from 26.03
        {"N", "Y", "12|5.68"}, // the constant alone changes nothing
    };
    int oper = 9461;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Flag) + c.BeforeNext);
        PgExec(Conn->get(), std::string("update ArSubj set IsAssignDatAsEndDat = '") + c.Flag + "' where ID = 9891");
        SetConst("IsAssignDatAsEndDat_BeforeNext", c.BeforeNext);
        PgExec(Conn->get(), "delete from UNachPlat where SpUNPType_ID in (12, 13) and Subj_ID = 9764");
        EXPECT_EQ(V(Penja(9764, "2024-03-31", oper++, 9401)).substr(0, 8), "1|1|0|0|");
        EXPECT_EQ(V(KindRows(9764)), c.Rows);
    }
    DropConst("IsAssignDatAsEndDat_BeforeNext");
}

TEST_F(PenaltyRules, EachBudgetCodeHasItsOwnRow)
{
    EXPECT_EQ(V(Penja(9757, "2024-03-31", 9451, 9403)), "1|1|0|0|1|6.97|6.97|1");
    EXPECT_EQ(V(KindRows(9757)), "12|1|5.68,12|2|1.29");
    EXPECT_EQ(V(Note(9451, 9757)),
        "Период расчета - с 10.03.2024 по 31.03.2024/КБК 90211105074040000120 начислено 5.68 "
        "руб./КБК 90211105012040000120 начислено 1.29 руб.");
    // with penalties kept on the register by code, the codes are one unit
    PgExec(Conn->get(), "update SpUNPReestr set Enabled = 'Y' where ID = 245");
    EXPECT_EQ(V(Penja(9757, "2024-03-31", 9452, 9403)), "1|1|0|0|1|6.97|6.97|1");
    PgExec(Conn->get(), "update SpUNPReestr set Enabled = 'N' where ID = 245");
}

TEST_F(PenaltyRules, InterestOnTheDebtsForActualUse)
{
    // the rent's penalty at 7.75/300, the actual use's interest at 10/300, both over 22 days
    EXPECT_EQ(V(Penja(9758, "2024-03-31", 9453, 9401)), "1|1|0|0|1|10.17|10.17|1");
    EXPECT_EQ(V(KindRows(9758)), "12|2.84,13|7.33");
    EXPECT_EQ(V(Expl(13, 9758)),
        "7.33=7.33-0.00 Период расчета - с 10.03.2024 по 31.03.2024/C 10.03.2024г. по 31.03.2024г.-22дн./1000.00 "
        "руб.*0.0333333333%*22 дн.=7.33 руб.");
    // without interest in use the actual use carries nothing
    PgExec(Conn->get(), "update SpUNPReestr set WithFI = 'N' where ID = 9401");
    EXPECT_EQ(V(Penja(9758, "2024-03-31", 9454, 9401)), "1|1|0|0|0|0|2.84|1");
    PgExec(Conn->get(), "update SpUNPReestr set WithFI = 'Y' where ID = 9401");
}

TEST_F(PenaltyRules, TheHousingRuleCountsEachDebtsOwnDays)
{
    // 1000 from 10.01: 30 free days, 09.02 and 10.02-19.03 at 1/300; 500 from 10.02: free to 10.03, then
    // 1/300; the payment of 20.03 pays the older debt; from 10.05 the 500 runs at 1/130 (16 % then)
    EXPECT_EQ(V(Penja(9759, "2024-05-31", 9455, 9399)), "1|1|0|0|1|38.63|38.63|1");
    EXPECT_EQ(V(Expl(12, 9759)),
        "38.63=38.63-0.00 Период расчета - с 10.01.2024 по 31.05.2024/C 10.05.2024г. по 31.05.2024г.-22дн./500.00 "
        "руб.*0.1230769231%*22 дн.=13.54 руб./C 20.03.2024г. по 09.05.2024г.-51дн./500.00 руб.*0.0533333333%*51 "
        "дн.=13.60 руб./C 11.03.2024г. по 19.03.2024г.-9дн./500.00 руб.*0.0258333333%*9 дн.=1.16 руб./C 10.02.2024г. по "
        "19.03.2024г.-39дн./1000.00 руб.*0.0258333333%*39 дн.=10.07 руб./C 09.02.2024г. по 09.02.2024г.-1дн./1000.00 "
        "руб.*0.0258333333%*1 дн.=0.26 руб.");
    // 60 free days and no increase: 10.03-31.05 at 1/300
    EXPECT_EQ(V(Penja(9760, "2024-05-31", 9456, 9399)), "1|1|0|0|1|44.27|44.27|1");
}

TEST_F(PenaltyRules, OtherDebtsRunTheWalkIntoTheirOwnKinds)
{
    // rent 5.68; the court's debt from 10.03: 2000 for 10 days, 1000 for 12, as penalty (kind 300) and
    // as interest (9506) at the same rate
    EXPECT_EQ(V(Penja(9761, "2024-03-31", 9457, 9404)), "1|0|1|0|1|22.22|22.22|1");
    EXPECT_EQ(V("select string_agg(concat_ws('|', SpUNPType_ID, Summa), ',' order by SpUNPType_ID) from UNachPlat where "
                "Subj_ID = 9761 and SpUNPType_ID in (12, 300, 9506)"),
        "12|5.68,300|8.27,9506|8.27");
    EXPECT_EQ(V(Expl(300, 9761)),
        "8.27=8.27-0.00 Период расчета - с 01.03.2024 по 31.03.2024/C 20.03.2024г. по 31.03.2024г.-12дн./1000.00 "
        "руб.*0.0258333333%*12 дн.=3.10 руб./C 10.03.2024г. по 19.03.2024г.-10дн./2000.00 руб.*0.0258333333%*10 дн.=5.17 "
        "руб.");
    EXPECT_NE(V(Note(9457, 9761)).find("ПРЕДУПРЕЖДЕНИЯ:/Не найден вид начисления PE_For_AP_Isk"), std::string::npos);
}

TEST_F(PenaltyRules, AContractsRateInPlaceOfInterestWritesKindFourteen)
{
    // to the end at 7.75/300 as penalty; after it, instead of interest, 30/300 into kind 14
    EXPECT_EQ(V(Penja(9762, "2024-03-31", 9458, 9401)), "1|1|0|0|1|13.84|13.84|1");
    EXPECT_EQ(V("select string_agg(concat_ws('|', SpUNPType_ID, Summa), ',' order by SpUNPType_ID) from UNachPlat where "
                "Subj_ID = 9762 and SpUNPType_ID in (12, 13, 14)"),
        "12|2.84,14|11.00");
    EXPECT_EQ(V(Expl(14, 9762)),
        "11.00=11.00-0.00 Период расчета - с 10.03.2024 по 31.03.2024/C 21.03.2024г. по "
        "31.03.2024г.-11дн./1000.00 руб.*0.1%*11 дн.=11.00 руб.");
}

TEST_F(PenaltyRules, AnInstalmentBuyOutChargesItsOwnKinds)
{
    // the principal: 1000 for 10 days, 500 for 12, into kind 243; the rent row is not the buy-out's
    EXPECT_EQ(V(Penja(9763, "2024-03-31", 9459, 9399)), "1|1|0|0|1|4.13|4.13|1");
    EXPECT_EQ(V("select string_agg(concat_ws('|', SpUNPType_ID, Summa), ',' order by SpUNPType_ID) from UNachPlat where "
                "Subj_ID = 9763 and SpUNPType_ID in (12, 243, 244, 246)"),
        "243|4.13");
    // the interest part carries penalty too when the system says so
    SetConst("Credit_PEOnProcent_242_244", "Y");
    EXPECT_EQ(V(Penja(9763, "2024-03-31", 9460, 9399)), "1|1|0|0|1|0.26|4.39|1");
    EXPECT_EQ(V("select string_agg(concat_ws('|', SpUNPType_ID, Summa), ',' order by SpUNPType_ID) from UNachPlat where "
                "Subj_ID = 9763 and SpUNPType_ID in (12, 243, 244, 246)"),
        "243|4.13,244|0.26");
    DropConst("Credit_PEOnProcent_242_244");
}

TEST_F(PenaltyRules, WithBasesKeptApartARunNotGivenABaseTakesOnlyTheUsersOwn)
{
    // contract 9631 and tenant 9754 (no contract) of base 9301; the user (1) works in base 9302
    PgExec(Conn->get(),
        "update Arenda set SpBase_ID = 9301 where ID = 9631; update UrFiz set SpBase_ID = 9301 where ID = 9754;"
        "update AdmUsers set SpBase_ID = 9302 where ID = 1");
    const auto worked
        = [](int ASubj, int AOper, int AReestr) { return V(Penja(ASubj, "2024-03-31", AOper, AReestr)).substr(0, 1); };
    EXPECT_EQ(worked(9751, 9441, 9399), "1");
    EXPECT_EQ(worked(9754, 9444, 9400), "1");
    // the demo keeps the constant under another letter case: the name is not case-sensitive
    PgExec(Conn->get(), "update Const set Val = 'Y' where lower(WorkName) = lower('Use_UppJournal_spBase_id')");
    EXPECT_EQ(worked(9751, 9442, 9399), "0");
    EXPECT_EQ(worked(9754, 9445, 9400), "0");
    PgExec(Conn->get(), "update AdmUsers set SpBase_ID = 9301 where ID = 1");
    EXPECT_EQ(worked(9751, 9443, 9399), "1");
    EXPECT_EQ(worked(9754, 9446, 9400), "1");
    // a user without a base runs every base
    PgExec(Conn->get(), "update AdmUsers set SpBase_ID = null where ID = 1");
    EXPECT_EQ(worked(9751, 9447, 9399), "1");
}
