// The database's penalty run: the chronological walk of a tenant's rent debts and payments at the
// register's rate, the row of the calculation date, and a rate that changes within a stretch.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Register 9398 charges penalties at coefficient 9861 (7.75 % to 19.05.2024, then 16 %) over 300.
// Tenant 9741: 1000 accrued on 10.03.2024 (its first penalty day), 400 paid on 20.03 and 600 on 31.03;
// 9742: 500 of March whose period starts penalties on the 25th, paid on the 20th; 9743: 1000 accrued
// on 10.05.2024, not paid.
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
)";

class PenaltyRun : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

// The run for one tenant on a date: processed, OK, warnings, errors, changed, sum written, penalty on
// the date, check code.
std::string Penja(int ASubj, const char* ADat, int AOper)
{
    return "select concat_ws('|', v_allwork, v_allok, v_allwarn, v_allerr, v_allsubjsum, v_allsum, v_rdatsum, v_checkcode) "
           "from UAutoNachPenja(9398, 0, "
        + std::to_string(ASubj) + ", 0, '" + ADat + "', " + std::to_string(AOper)
        + ", 1, 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 'N', null, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)";
}

std::string Rows(int ASubj)
{
    return "select string_agg(concat_ws('|', Dat::date, Summa, coalesce(IsManual, 'N')), ',' order by ID) from UNachPlat where "
           "SpUNPType_ID = 12 and Subj_ID = "
        + std::to_string(ASubj);
}

} // namespace

TEST_F(PenaltyRun, PaymentsCutTheDebtsStretches)
{
    // 1000 * round(7.75/300, 10) / 100 * 10 + 600 * round(7.75/300, 10) / 100 * 11, the total rounded as it grows
    EXPECT_EQ(V(Penja(9741, "2024-03-31", 9441)), "1|1|0|0|1|4.28|4.28|1");
    EXPECT_EQ(V(Rows(9741)), "2024-03-31|4.28|N");
    EXPECT_EQ(V("select replace(Prim, E'\\r\\n', '/') from UNachPlat where SpUNPType_ID = 12 and Subj_ID = 9741"),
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
    EXPECT_EQ(V("select replace(Prim, E'\\r\\n', '/') from UNachPlat where SpUNPType_ID = 12 and Subj_ID = 9743"),
        "8.98=8.98-0.00 Период расчета - с 10.05.2024 по 31.05.2024/C 20.05.2024г. по 31.05.2024г.-12дн./1000.00 "
        "руб.*0.0533333333%*12 дн.=6.40 руб./C 10.05.2024г. по 19.05.2024г.-10дн./1000.00 руб.*0.0258333333%*10 дн.=2.58 "
        "руб.");
}
