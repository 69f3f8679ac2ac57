// The debt of a premises on a date, the distributed part of a payment document, the earlier penalty,
// the programme test of a premises, the split dates of an accrual period and the deletion of a
// contribution row whose postings a closed period holds.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

namespace {

// Premises 9201 and 9202 (register 1) belong to building 9200 (register 61); 9203 is closed (state
// 3) without an end date; 9204 is only the treasury's in a treasury-only register 9102. Operator
// 9001 (subject 306) keeps the building from 2015 and 9204 from 2015. Kinds of the demo: 11
// accrual, 2 payment, 20 opening balance, 12 penalty. Payment document 9301 counts "on" yesterday,
// 9302 tomorrow.
constexpr const char* kFixture = R"(
    insert into krSpReestr (ID, Name, KaznaOnly) values (9102, 'Казна', 'Y');
    insert into krSpSubj (ID, Name, Subj_ID, krSpReestr_ID) values (9001, 'Фонд', 306, 101), (9002, 'Фонд казны', 306, 9102);
    insert into Appart (ID, Main_ID, MainObj_ID, SpState_ID, SpReestr_ID, BegDat, EndDat) values
      (9200, 9200, 9200, 2, 61, '2010-01-01', null), (9201, 9201, 9200, 2, 1, '2010-01-01', null),
      (9202, 9202, 9200, 2, 1, '2010-01-01', null), (9203, 9203, 9200, 3, 1, '2010-01-01', null),
      (9204, 9204, 9204, 2, 2, '2010-01-01', null), (9205, 9205, 9205, 2, 2, '2010-01-01', null);
    insert into krObj (ID, Obj_ID, krSpReestr_ID, krSpSubj_ID, BegDat, EndDat) values
      (9001, 9200, 101, 9001, '2015-01-01', null), (9002, 9204, 9102, 9002, '2015-01-01', null);
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat) values
      (9001, 9204, -1, 1, '2015-01-01', '2020-12-31');
    insert into krppJournal (ID, krSpReestr_ID, krSpSubj_ID, Dat, OnDat, Summa) values
      (9301, 101, 9001, current_date - 3, current_date - 1, 500),
      (9302, 101, 9001, current_date - 3, current_date + 1, 300);
    insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, Dat, Summa, AddSumma,
                            krppJournal_ID, SpUnpState_id) values
      (9401, 9201, 306, 101, 9001, 11, current_date - 10, 1000, -100, null, 2),
      (9402, 9201, 306, 101, 9001, 2, current_date - 3, 500, null, 9301, 2),
      (9403, 9201, 306, 101, 9001, 2, current_date - 3, 300, null, 9302, 2),
      (9404, 9201, 306, 101, 9001, 11, current_date - 10, 700, 0, null, 3),
      (9411, 9202, 306, 101, 9001, 11, '2019-12-31', 250, 0, null, 2),
      (9412, 9202, 306, 101, 9001, 20, '2020-01-01', 80, 0, null, 2),
      (9413, 9202, 306, 101, 9001, 11, '2020-01-31', 100, 0, null, 2),
      (9421, 9204, 306, 9102, 9002, 12, '2024-02-29', 12.50, 0, null, 2),
      (9422, 9204, 306, 9102, 9002, 12, '2024-03-31', 7.25, 0, null, 1),
      (9423, 9204, 306, 9102, 9002, 12, '2024-04-30', 3.00, 0, null, 2);
)";

class CapitalRepairBalance : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

TEST_F(CapitalRepairBalance, DebtCountsPaymentsOnTheirDocumentsDateAndEachPremisesFromItsOwnBalance)
{
    Check({
        // 1000 - 100 - 500 counted yesterday; the payment counting tomorrow and the row in state 3 do not
        {"select krGetDolgOnDatEx(101, 9201, 9001, null, current_date, 11, 0)", "400.00"},
        {"select -1 * krGetDolgOnDatEx(101, 9201, 9001, null, null, 11, 0)", "-400.00"},
        {"select krGetDolgOnDatEx(101, 9201, 9001, null, current_date + 1, 11, 0)", "100.00"},
        {"select krGetDolgOnDat(101, 9201, 9001, null, current_date)", "400.00"},
        // the subject of the operator, or the one given
        {"select krGetDolgOnDatEx(101, 9201, 0, 306, current_date, 11, 0)", "400.00"},
        {"select krGetDolgOnDatEx(101, 9201, 0, 307, current_date, 11, 0)", "0.00"},
        // 9202's balance of 2020 replaces its 2019 row and is counted; 9201 keeps its rows
        {"select krGetDolgOnDatEx(101, 9202, 9001, null, '2020-02-01', 11, 0)", "180.00"},
        {"select krGetDolgOnDatEx(101, 9202, 9001, null, '2019-12-31', 11, 0)", "250.00"},
        {"select krGetDolgOnDatEx(101, 0, 9001, null, current_date, 11, 0)", "580.00"},
        // nothing of the premises, the penalty family apart
        {"select krGetDolgOnDatEx(101, 9205, 0, null, current_date, 11, 0)", "0.00"},
        {"select krGetDolgOnDatEx(9102, 9204, 9002, null, current_date, 12, 0)", "15.50"},
    });
}

TEST_F(CapitalRepairBalance, DistributedPartOfADocumentAndEarlierPenalty)
{
    Check({
        {"select krGetPSum(9301)", "500.00"},
        {"select krGetPSum(9399)", "0"},
        {"select krGetPredPenjaSum(9102, 9002, 9204, '2024-01-01', '2024-03-31', 0, 12)", "12.50"},
        {"select krGetPredPenjaSum(9102, 9002, 9204, '2024-01-01', '2024-03-31', 1, 12)", "19.75"},
        {"select krGetPredPenjaSum(9102, 9002, 9204, '2024-03-01', '2024-04-30', 0, 12)", "3.00"},
    });
}

TEST_F(CapitalRepairBalance, PremisesInTheProgramme)
{
    Check({
        // a flat through its building's operator row; the building itself is not
        {"select krIsKapRemont(9201, 0, 0, null, null)", "1"},
        {"select krIsKapRemont(9201, 101, 9001, '2014-01-01', '2014-12-31')", "0"},
        {"select krIsKapRemont(9201, 102, 0, null, null)", "0"},
        {"select krIsKapRemont(9200, 0, 0, null, null)", "0"},
        // closed without an end date: never
        {"select krIsKapRemont(9203, 0, 0, null, null)", "0"},
        // the treasury register wants the treasury as owner in the period
        {"select krIsKapRemont(9204, 9102, 0, '2019-01-01', '2019-12-31')", "1"},
        {"select krIsKapRemont(9204, 9102, 0, '2022-01-01', '2022-12-31')", "0"},
        {"select krIsKapRemont(9205, 0, 0, null, null)", "0"},
    });
}

TEST_F(CapitalRepairBalance, SplitDatesOfAnAccrualPeriod)
{
    PgExec(Conn->get(), R"(
        insert into SpKoef (ID, Name) values (9501, 'Ставка взноса');
        insert into SpKoefK (ID, Sp_ID, Val, BegDat, EndDat) values
          (9501, 9501, 9.5, '2023-01-01', '2024-02-14'), (9502, 9501, 10.2, '2024-02-15', null);
        insert into krFixOper (ID, krSpReestr_ID, krSpSubj_ID, BegDat, EndDat, IsDel, krFixOper_ID_Pred) values
          (9601, 101, 9001, '2023-12-01', '2023-12-31', 'N', null), (9602, 101, 9001, '2024-01-01', '2024-01-31', 'N', 9601),
          (9603, 101, 9001, '2024-02-01', '2024-02-29', 'Y', 9602);
        insert into krFix (ID, krFixOper_ID, Obj_ID, krStartDat, S_BegDat) values (9601, 9601, 9201, '2024-01-10', '2015-01-01');
        insert into krFixStavka (ID, krFixOper_ID, Obj_ID, Main_ID, BegDat, EndDat, Val) values
          (9601, 9602, 9201, 9201, '2024-03-01', '2024-03-20', 0.5), (9602, 9603, 9201, 9201, '2024-01-05', null, 0.3);
    )");
    const std::string list = V("select string_agg(to_char(Dat, 'MM-DD') || ':' || RBeg || REnd, ' ' order by Dat, RBeg)"
                               " from krSPeriodDatList(101, 9001, 9201, '2024-01-01', '2024-03-31', 9501, null)");
    // period, first fixing's programme start, rate periods, the individual rate of the latest counted
    // fixing (the deleted one's rate does not count)
    EXPECT_EQ(list, "01-01:01 01-10:01 02-14:10 02-15:01 03-01:01 03-20:10 03-31:10");
    // an actual date before the second fixing ended: the first has no counted successor
    EXPECT_EQ(V("select count(*) from krSPeriodDatList(101, 9001, 9201, '2024-01-01', '2024-03-31', 0, '2024-01-15')"
                " where Dat = '2024-01-10'"),
        "0");
}

TEST_F(CapitalRepairBalance, DeletingARowThatAClosedPeriodPostedKeepsItStruckOutWithAStorno)
{
    PgExec(Conn->get(), R"(
        update Triggers set krBuhEnabled = true;
        insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, Dat, Summa, SpUnpState_id)
        values (9701, 9201, 306, 101, 9001, 11, '2023-11-30', 400, 2), (9702, 9201, 306, 101, 9001, 11, '2024-02-29', 400, 2),
               (9703, 9201, 306, 101, 9001, 11, '2024-02-29', 400, 2);
        insert into krBuhBlock (ID, krSpReestr_ID, krSpSubj_ID, Dat) values (9701, 101, 0, '2023-12-31');
        insert into krBuhTrans (ID, Key_ID, krSpReestr_ID, krSpSubj_ID, Summa, Dat, Obj_ID, Name, krBuhSpTrans_ID, IsStorn) values
          (9701, 9701, 101, 9001, 400, '2023-11-30', 9201, 'Начисление взносов', 1, 'N'),
          (9702, 9701, 101, 9001, -50, '2024-01-15', 9201, 'Начисление взносов', 1, 'N'),
          (9703, 9702, 101, 9001, 400, '2024-02-29', 9201, 'Начисление взносов', 1, 'N');
        select updkrNachPlat(3, 9701, null, null, null, null, null, null, null, null, null, null, null, null, null,
                             null, null, null, null, null, null);
        select updkrNachPlat(3, 9702, null, null, null, null, null, null, null, null, null, null, null, null, null,
                             null, null, null, null, null, null);
        select updkrNachPlat(3, 9703, null, null, null, null, null, null, null, null, null, null, null, null, null,
                             null, null, null, null, null, null);
        update Triggers set krBuhEnabled = false;
    )");
    Check({
        // the closed November posting stays and is reversed today; the January one went with the open period
        {"select SpUnpState_id from krNachPlat where ID = 9701", "3"},
        {"select string_agg(Summa || ' ' || IsStorn || ' ' || Name || ' ' || (Dat = current_date), '; ' order by IsStorn)"
         " from krBuhTrans where Key_ID = 9701",
            "400.00 N Начисление взносов false; -400.00 Y Сторнирование Начисление взносов true"},
        // postings of an open period only, or none: the row goes
        {"select count(*) from krNachPlat where ID in (9702, 9703)", "0"},
        {"select count(*) from krBuhTrans where Key_ID = 9702", "0"},
    });
}

} // namespace
