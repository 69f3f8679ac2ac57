// The capital-repair runs over the demo database with premises of their own: the contribution
// accrual in its two modes, the penalty on a late contribution, the distribution of a payment
// document and its return, the inclusion into and exclusion from the programme, the fixing of the
// programme data with its changes and its rollback.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

namespace {

// Operator 9501 (subject 306) of register 101 keeps house 9500 (register 61) from 2015. Its flats:
// 9501 (50 sq. m, an individual rate of 8.00 from July 2024), 9502 (40 sq. m, 45.5 from 2024-07-15)
// and 9503, not yet handed over (state 1), so outside the programme. The general rate of 2024 is
// the demo's 9.50. House 9510 with flat 9511 is on the programme list from 2024-03-01 and has no
// programme row yet. t_nach runs the accrual of a period of 2024 as the server does, t_rows shows
// the contributions of July.
constexpr const char* kFixture = R"(
    insert into krSpSubj (ID, Name, Subj_ID, krSpReestr_ID, StartKapRemontDat) values (9501, 'Фонд', 306, 101, '2015-01-01');
    insert into Appart (ID, Main_ID, MainObj_ID, SpState_ID, SpReestr_ID, BegDat, EndDat) values
      (9500, 9500, null, 2, 61, '2010-01-01', null), (9501, 9501, 9500, 2, 1, '2010-01-01', null),
      (9502, 9502, 9500, 2, 1, '2010-01-01', null), (9503, 9503, 9500, 1, 1, '2010-01-01', null),
      (9510, 9510, null, 2, 61, '2010-01-01', null), (9511, 9511, 9510, 2, 1, '2010-01-01', null);
    insert into krObj (ID, Obj_ID, krSpReestr_ID, krSpSubj_ID, BegDat, EndDat) values (9501, 9500, 101, 9501, '2015-01-01', null);
    insert into Koef (ID, Key_ID, SpKoef_ID, Val, BegDat, EndDat) values
      (99501, 9501, 1, 50.00, '2010-01-01', null), (99502, 9502, 1, 40.00, '2010-01-01', '2024-07-14'),
      (99503, 9502, 1, 45.50, '2024-07-15', null), (99504, 9503, 1, 30.00, '2010-01-01', null),
      (99505, 9511, 1, 60.00, '2010-01-01', null),
      (99506, 9501, (select ID from SpKoef where WorkName = 'krStavka'), 8.00, '2024-07-01', null);
    insert into krSourceDoc (ID, Dom, BegDat, krSpSourceDocIn_ID, Appart_ID, IsDel) values (9510, '9', '2024-03-01', 1, 9510, 'N');

    create function t_oper(v_kind integer) returns integer language sql as $$
      insert into krPlatOper (ID, krSpReestr_ID, krSpSubj_ID, User_ID, DatOper, SpPlatOperType_ID)
      values (gen.GetGenValue('krPlatOper'), 101, 9501, 1, now(), v_kind) returning ID $$;
    create function t_nach(v_obj integer, v_period integer, v_regim integer, v_dofix integer) returns text language sql as $$
      select concat_ws('|', v_allobj, v_allok, v_allwarn, v_allerr, v_allsum, v_allobjsum)
        from krautonach(101, 9501, v_obj, v_period, 2024, t_oper(200 + v_regim), 1, v_regim, 1,
                        null, null, null, null, null, null, null, null, null, v_dofix) $$;
    create function t_rows() returns text language sql as $$
      select string_agg(Obj_ID || ':' || Summa || ' ' || SummaPrim, '; ' order by Obj_ID)
        from krNachPlat where krSpSubj_ID = 9501 and krSpNPType_ID = 11 and SpPeriod_ID = 7 and God = 2024
         and SpUnpState_id = 2 $$;
    create function t_penja(v_regim integer, v_real integer) returns text language sql as $$
      select concat_ws('|', v_allwork, v_allsubjsum, v_allsum, v_rdatsum)
        from krautonachpenjahrono(101, v_regim, 9501, 9501, '2024-03-31', case when v_real = 1 then t_oper(220 + v_regim) end,
                                  1, v_real, null, null, null, null, null, null, null, null, null, null, 2) $$;
    create function t_tables(v_names text[]) returns text language plpgsql as $$
    declare n text; r text := ''; h text;
    begin
      foreach n in array v_names loop
        execute format('select md5(coalesce(string_agg(t::text, %L order by t::text), %L)) from %I t', ',', '', n) into h;
        r := r || n || '=' || h || ' ';
      end loop;
      return r;
    end $$;
)";

class CapitalRepairRuns : public RolledBackFixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

constexpr const char* kJuly = "9501:400.00 50 кв.м * 8,00 руб.; "
                              "9502:408.65 40 кв.м * 9,50 руб. * 14/31 дн.; 45,5 кв.м * 9,50 руб. * 17/31 дн.";

TEST_F(CapitalRepairRuns, TheAccrualReplacesThePeriodInMode1AndOnlyFillsGapsInMode0)
{
    // three premises handled: two accrued, the one not handed over warned and given nothing
    EXPECT_EQ(V("select t_nach(0, 7, 1, 0)"), "3|2|1|0|808.65|2");
    EXPECT_EQ(V("select t_rows()"), kJuly);
    EXPECT_EQ(V("select count(*) from krNachPlat where Obj_ID = 9503"), "0");
    const std::string firstIds = V("select string_agg(ID::text, ',' order by ID) from krNachPlat where krSpSubj_ID = 9501");
    // each row has its protocol row of the operation
    EXPECT_EQ(V("select count(*) from krProtocol p join krNachPlat n on n.ID = p.Rec_ID and n.krPlatOper_ID = p.krPlatOper_ID"
                " where n.krSpSubj_ID = 9501"),
        "2");

    // mode 1 again: the same contributions, written anew in place of the first
    EXPECT_EQ(V("select t_nach(0, 7, 1, 0)"), "3|2|1|0|808.65|2");
    EXPECT_EQ(V("select t_rows()"), kJuly);
    EXPECT_EQ(V("select count(*) from krNachPlat where krSpSubj_ID = 9501"), "2");
    EXPECT_NE(V("select string_agg(ID::text, ',' order by ID) from krNachPlat where krSpSubj_ID = 9501"), firstIds);

    // mode 0 after it writes nothing; for a premises without the period's row it accrues that one alone
    EXPECT_EQ(V("select t_nach(0, 7, 0, 0)"), "3|2|1|0|0|0");
    EXPECT_EQ(V("select count(*) from krNachPlat where krSpSubj_ID = 9501"), "2");
    PgExec(Conn->get(), "delete from krNachPlat where krSpSubj_ID = 9501 and Obj_ID = 9502");
    EXPECT_EQ(V("select t_nach(0, 7, 0, 0)"), "3|2|1|0|408.65|1");
    EXPECT_EQ(V("select t_rows()"), kJuly);

    // a row the export blocked is kept and its premises warned, in either mode
    PgExec(Conn->get(), "update krNachPlat set IsBlocked = 'Y', Summa = 399.00 where krSpSubj_ID = 9501 and Obj_ID = 9501");
    EXPECT_EQ(V("select t_nach(0, 7, 1, 0)"), "3|1|2|0|408.65|1");
    EXPECT_EQ(V("select Summa from krNachPlat where krSpSubj_ID = 9501 and Obj_ID = 9501"), "399.00");
}

TEST_F(CapitalRepairRuns, APremisesOutsideTheProgrammeGetsNothing)
{
    Check({
        // the flat not handed over, alone
        {"select t_nach(9503, 7, 1, 0)", "1|0|1|0|0|0"},
        // the house itself pays through its flats; a premises of another house is no premises of the run
        {"select t_nach(9500, 7, 1, 0)", "0|0|0|0|0|0"},
        {"select t_nach(9511, 7, 1, 0)", "0|0|0|0|0|0"},
        // before the flat's programme began (the house's row from 2015) nothing is due in 2014
        {"select v_allsum from krautonach(101, 9501, 9501, 7, 2014, null, 1, 1, 0, null, null, null, null, null, null,"
         " null, null, null, 0)",
            "0"},
        {"select count(*) from krNachPlat where krSpSubj_ID = 9501", "0"},
    });
    // a premises in the programme without an area is an error: no row is written for it, and a
    // recalculation leaves the row it has
    EXPECT_EQ(V("select t_nach(9501, 7, 1, 0)"), "1|1|0|0|400.00|1");
    PgExec(Conn->get(), "delete from Koef where ID = 99501");
    EXPECT_EQ(V("select t_nach(9501, 7, 1, 0)"), "1|0|0|1|0|0");
    EXPECT_EQ(V("select string_agg(Summa::text, ',') from krNachPlat where krSpSubj_ID = 9501"), "400.00");
    PgExec(Conn->get(), "delete from krNachPlat where krSpSubj_ID = 9501");
    EXPECT_EQ(V("select t_nach(9501, 7, 1, 0)"), "1|0|0|1|0|0");
    EXPECT_EQ(V("select count(*) from krNachPlat where krSpSubj_ID = 9501"), "0");
}

TEST_F(CapitalRepairRuns, ThePenaltyOnALateContributionIsAccruedOnceByItsRule)
{
    // 1000.00 for January falls due on 10 February; 400.00 is paid on 10 March. At 16 % a year, 1/300
    // of it a day: 28 days on 1000.00 (11 February to 9 March) and 22 on 600.00 (10 to 31 March):
    // 41 200 x 0.16 / 300 = 21.9733 -> 21.97
    PgExec(Conn->get(), R"(
        insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God, Dat, Summa,
                                AddSumma, SpUnpState_id) values
          (99601, 9501, 306, 101, 9501, 11, 1, 2024, '2024-01-31', 1000.00, 0, 2),
          (99602, 9501, 306, 101, 9501, 2, null, null, '2024-03-10', 400.00, 0, 2))");
    // compute only: the sum a real run would accrue, nothing written
    EXPECT_EQ(V("select t_penja(0, 0)"), "1|1|21.97|21.97");
    EXPECT_EQ(V("select count(*) from krNachPlat where krSpNPType_ID = 12 and Obj_ID = 9501"), "0");
    EXPECT_EQ(V("select t_penja(0, 1)"), "1|1|21.97|21.97");
    EXPECT_EQ(V("select string_agg(Summa || ' ' || Dat::date || ' ' || SpUnpState_id, ',') from krNachPlat"
                " where krSpNPType_ID = 12 and Obj_ID = 9501"),
        "21.97 2024-03-31 2");
    // a second run finds it accrued; mode 1 writes it anew in place of the first
    EXPECT_EQ(V("select t_penja(0, 1)"), "1|0|0|21.97");
    EXPECT_EQ(V("select t_penja(1, 0)"), "1|1|21.97|21.97");
    EXPECT_EQ(V("select t_penja(1, 1)"), "1|1|21.97|21.97");
    EXPECT_EQ(V("select count(*) || ' ' || sum(Summa) from krNachPlat where krSpNPType_ID = 12 and Obj_ID = 9501"), "1 21.97");
    // paid in time, no penalty
    PgExec(Conn->get(),
        "update krNachPlat set Dat = '2024-02-09', Summa = 1000.00 where ID = 99602;"
        "delete from krNachPlat where krSpNPType_ID = 12 and Obj_ID = 9501");
    EXPECT_EQ(V("select t_penja(0, 1)"), "1|0|0|0.00");
    // June's 1000.00 falls due on 10 July; the key rate goes from 16 % to 18 % on 29 July:
    // 1000.00 x (18 days x 16 + 13 days x 18) / 30 000 = 17.40
    PgExec(Conn->get(),
        "insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God,"
        " Dat, Summa, AddSumma, SpUnpState_id) values (99603, 9501, 306, 101, 9501, 11, 6, 2024, '2024-06-30',"
        " 1000.00, 0, 2)");
    EXPECT_EQ(V("select v_allsum from krautonachpenjahrono(101, 0, 9501, 9501, '2024-08-10', null, 1, 0, null, null, null, null,"
                " null, null, null, null, null, null, 2)"),
        "17.40");
}

TEST_F(CapitalRepairRuns, ADistributionOverTwoPremisesAndItsReturnLeaveTheRowsAsTheyWere)
{
    PgExec(Conn->get(), R"(
        insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God, Dat, Summa,
                                AddSumma, SpUnpState_id) values
          (99611, 9501, 306, 101, 9501, 11, 5, 2024, '2024-05-31', 300.00, 0, 2),
          (99612, 9502, 306, 101, 9501, 11, 5, 2024, '2024-05-31', 200.00, 0, 2);
        insert into krppJournal (ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, PlatNum, Dat, OnDat, Summa) values
          (99601, 101, 9501, 21, '17', '2024-06-11', '2024-06-10', 450.00))");
    const char* tables = "select t_tables(array['krnachplat', 'krbuhtrans'])";
    const std::string before = V(tables);

    const std::string oper = V("select t_oper(210)");
    EXPECT_EQ(
        V("select concat_ws('|', v_allwork, v_allplat, v_allsum, v_allwarn, v_allerr) from krautoplatobj(101, 9501, 99601, 1, "
            + oper + ", null, null, null, null, null, null)"),
        "1|1|450.00|0|0");
    // the older debt first, each premises at most its debt, as payments of the document's kind
    EXPECT_EQ(V("select string_agg(Obj_ID || ':' || Summa || ':' || krSpNPType_ID || ':' || SpUnpState_id, ',' order by Obj_ID)"
                " from krNachPlat where krppJournal_ID = 99601 and krPlatOper_ID = "
                  + oper),
        "9501:300.00:21:2,9502:150.00:21:2");
    EXPECT_EQ(V("select string_agg(Obj_ID || ':' || Summa, ',' order by Obj_ID) from krProtocol where krppJournal_ID = 99601"
                " and krPlatOper_ID = "
                  + oper),
        "9501:300.00,9502:150.00");
    EXPECT_EQ(
        V("select krGetPSum(99601) || ' ' || krGetDolgOnDatEx(101, 9502, 9501, null, '2024-06-30', 11, 0)"), "450.00 50.00");
    // a document spread whole has nothing left to spread
    EXPECT_EQ(V("select v_allplat || '|' || v_allwarn from krautoplatobj(101, 9501, 99601, 1, t_oper(210), null, null, null,"
                " null, null, null)"),
        "0|1");

    const std::string back = V("select t_oper(160)");
    EXPECT_EQ(V("select concat_ws('|', v_allwork, v_allsum, v_allwarn) from krautoreturnplat(101, 99601, 0, 0, 1, " + back
                  + ", null, null, null, null, null)"),
        "2|450.00|0");
    EXPECT_EQ(V("select count(*) from krProtocol where krPlatOper_ID = " + back), "2");
    EXPECT_EQ(V(tables), before);
    EXPECT_EQ(V("select krGetPSum(99601)"), "0");
    // nothing left to return
    EXPECT_EQ(V("select v_allwork || '|' || v_allwarn from krautoreturnplat(101, 99601, 0, 0, 1, t_oper(160), null, null, null,"
                " null, null)"),
        "0|1");
}

TEST_F(CapitalRepairRuns, InclusionThenExclusionChangeTheOperatorPeriods)
{
    // only the fixture's house is on the list for this test
    PgExec(Conn->get(), "update krSourceDoc set IsDel = 'Y' where ID <> 9510");
    const char* inProgramme = "select krIsKapRemont(9511, 101, 9501, '2024-03-01', '2024-03-31') || '' ||"
                              " krIsKapRemont(9511, 101, 9501, '2024-06-30', '2024-06-30') || '' ||"
                              " krIsKapRemont(9511, 101, 9501, '2024-07-01', '2024-07-31')";
    EXPECT_EQ(V(inProgramme), "000");
    const std::string inc = V("select t_oper(90)");
    EXPECT_EQ(V("select v_allobj from krautoincobj(101, 9501, " + inc + ", 0)"), "1");
    EXPECT_EQ(
        V("select string_agg(Obj_ID || ' ' || krSpSubj_ID || ' ' || BegDat::date || ' ' || coalesce(EndDat::text, '-'), ',')"
          " from krObj where Obj_ID = 9510"),
        "9510 9501 2024-03-01 -");
    EXPECT_EQ(V("select count(*) from krProtocol where Obj_ID = 9510 and krPlatOper_ID = " + inc), "1");
    EXPECT_EQ(V(inProgramme), "111");
    // a second inclusion finds it in; the inclusion needs an operator
    EXPECT_EQ(V("select v_allobj from krautoincobj(101, 9501, t_oper(90), 0)"), "0");
    Check({{"select v_allobj from krautoincobj(101, 0, null, 0)", "Не указан оператор!", true}});

    // the list closes the house at the end of June
    PgExec(Conn->get(), "update krSourceDoc set EndDat = '2024-06-30', krSpSourceDocOut_ID = 2 where ID = 9510");
    const std::string del = V("select t_oper(91)");
    EXPECT_EQ(V("select v_allobj from krautodelobj(101, 9501, " + del + ", 0)"), "1");
    EXPECT_EQ(V("select EndDat::date from krObj where Obj_ID = 9510"), "2024-06-30");
    EXPECT_EQ(V("select count(*) from krProtocol where Obj_ID = 9510 and krPlatOper_ID = " + del), "1");
    EXPECT_EQ(V(inProgramme), "110");
    EXPECT_EQ(V("select v_allobj from krautodelobj(101, 9501, t_oper(91), 0)"), "0");
    // a house without an exclusion date on the list keeps its row
    EXPECT_EQ(V("select EndDat is null from krObj where ID = 9501"), "t");
}

TEST_F(CapitalRepairRuns, AFixingThenAChangeThenASecondFixingFillTheChangeTablesAndTheRollbackTakesThemBack)
{
    const char* tables = "select t_tables(array['krfix', 'krchangein', 'krchangeout', 'krchanges', 'krchangeadr',"
                         " 'krfixstavka'])";
    Check({
        {"select v_krfixoper_id from krstartfix(101, 9501, null, '2024-03-15', 0)", "Дата первой выгрузки", true},
        {"select v_krfixoper_id from krstartfix(101, 0, null, '2024-03-01', 0)", "Не указан оператор!", true},
    });
    const std::string first = V("select v_krfixoper_id from krstartfix(101, 9501, null, '2024-03-01', 0)");
    EXPECT_EQ(
        V("select BegDat::date || ' ' || EndDat::date || ' ' || coalesce(krFixOper_ID_Pred::text, '-') from krFixOper where ID = "
            + first),
        "2024-03-01 2024-03-01 -");
    EXPECT_EQ(
        V("select string_agg(Obj_ID || ':' || S || ':' || krstartdat::date, ',' order by Obj_ID) from krFix where krFixOper_ID = "
            + first),
        "9501:50.00:2015-01-01,9502:40.00:2015-01-01");
    // a first fixing records no changes
    EXPECT_EQ(V("select (select count(*) from krChangeIn where krFixOper_ID = " + first
                  + ") + (select count(*) from krChangeOut"
                    " where krFixOper_ID = "
                  + first + ") + (select count(*) from krChangeS where krFixOper_ID = " + first + ")"),
        "0");

    // in March flat 9503 is handed over, 9501 is closed on the 20th, 9502 is measured anew and gets an address
    PgExec(Conn->get(), R"(
        update Appart set SpState_ID = 2 where ID = 9503;
        update Appart set SpState_ID = 3, EndDat = '2024-03-20' where ID = 9501;
        update Koef set EndDat = '2024-03-14' where ID = 99502;
        update Koef set BegDat = '2024-03-15' where ID = 99503;
        insert into Adr (ID, Key_ID, SpAdrType_ID, GorodPrefix, Gorod, StreetPrefix, Street, Dom, Kv)
        values (99501, 9502, 0, 'г.', 'Заречноводск', 'ул.', 'Лесная', '9', '2'))");
    const std::string before = V(tables);
    Check({{"select v_krfixoper_id from krstartfix(101, 9501, '2024-03-01', '2024-03-01', 0)", "Период фиксации", true}});
    const std::string second = V("select v_krfixoper_id from krstartfix(101, 9501, '2024-03-01', '2024-03-31', 0)");
    const std::string of = " where krFixOper_ID = " + second;
    Check({
        {("select krFixOper_ID_Pred from krFixOper where ID = " + second).c_str(), first.c_str()},
        {("select string_agg(Obj_ID || ':' || krBegDat::date, ',' order by Obj_ID) from krChangeIn" + of).c_str(),
            "9503:2015-01-01"},
        {("select string_agg(Obj_ID || ':' || krEndDat::date || ':' || krFixOper_ID_Pred, ',') from krChangeOut" + of).c_str(),
            ("9501:2024-03-20:" + first).c_str()},
        {("select string_agg(Obj_ID || ':' || S || ':' || S_BegDat::date, ',') from krChangeS" + of).c_str(),
            "9502:45.50:2024-03-15"},
        {("select string_agg(Obj_ID || ':' || Street || ' ' || Dom || ' ' || Place_Num, ',') from krChangeAdr" + of).c_str(),
            "9502:Лесная 9 2"},
        {("select string_agg(Obj_ID::text, ',' order by Obj_ID) from krFix" + of).c_str(), "9501,9502,9503"},
        // the export tables read what the fixing recorded
        {("select count(*) from krChangeOutTableFunc(" + second + ")").c_str(), "1"},
        {("select \"Total_Area\" from krChangeSTableFunc(" + second + ")").c_str(), "45.50"},
        // the area change splits an accrual read after it
        {"select string_agg(Dat::date || '/' || RBeg, ',' order by Dat, RBeg) from krSPeriodDatList(101, 9501, 9502, "
         "'2024-03-01', '2024-03-31', null,"
         " '2024-03-31')",
            "2024-03-01/0,2024-03-15/0,2024-03-31/1"},
    });

    // only the last fixing rolls back; its rollback leaves the tables as before it
    Check({{("select krotkatfix(" + first + ", 1)").c_str(), "Возможен откат только последней", true}});
    PgExec(Conn->get(), "select krotkatfix(" + second + ", 1)");
    EXPECT_EQ(V("select IsDel || ' ' || DelUser_ID from krFixOper where ID = " + second), "Y 1");
    EXPECT_EQ(V(tables), before);
    EXPECT_EQ(V("select krGetLastFixDat(101, 9501)::date"), "2024-03-01");
}

TEST_F(CapitalRepairRuns, TheFixingFlagFixesTheMonthsUpToThePeriodBeforeTheAccrual)
{
    EXPECT_EQ(V("select t_nach(0, 7, 1, 1)"), "3|2|1|0|808.65|2");
    // a first fixing on the period's first day, then the month
    EXPECT_EQ(
        V("select string_agg(BegDat::date || '-' || EndDat::date, ',' order by ID) from krFixOper where krSpSubj_ID = 9501"),
        "2024-07-01-2024-07-01,2024-07-01-2024-07-31");
    // the individual rate is carried into the fixing, and the accrual reads the fixed area
    EXPECT_EQ(V("select string_agg(Obj_ID || ':' || Val, ',') from krFixStavka s join krFixOper f on f.ID = s.krFixOper_ID"
                " where f.krSpSubj_ID = 9501 and f.BegDat <> f.EndDat"),
        "9501:8.0000000");
    PgExec(Conn->get(), "update Koef set Val = 70 where ID = 99501");
    EXPECT_EQ(V("select t_nach(9501, 7, 1, 1)"), "1|1|0|0|400.00|1");
    // the next period fixes its own month, which hands the new area over: 70 x 8.00 + 45.5 x 9.50
    EXPECT_EQ(V("select t_nach(0, 8, 1, 1)"), "3|2|1|0|992.25|2");
    EXPECT_EQ(V("select count(*) from krFixOper where krSpSubj_ID = 9501"), "3");
}

} // namespace
