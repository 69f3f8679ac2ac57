// The capital-repair runs called as the client calls them: the operation journal row each writes,
// the procedure's counters and texts handed back, a failure leaving nothing; the fixation of a period
// and its roll-back; the income forecast's procedure.
#include "LeaseModule.h"

using namespace ormel;
using namespace ormel::test;

namespace {

// Procedures of the runs' signatures that report what they were given.
constexpr const char* kFixture = R"(
    create table t_kr_calls (proc text, args text);
    create or replace function public.krautoplatobj(
        v_krspreestr_id integer, v_krspsubj_id integer, v_forppjournalid integer, v_user_id integer, v_krplatoper_id integer,
        inout v_allwork integer, inout v_allplat integer, inout v_allsum numeric, inout v_allwarn integer,
        inout v_allerr integer, inout v_resstr varchar) language plpgsql as $$
    begin
      insert into t_kr_calls values ('platobj', concat_ws('|', v_krspreestr_id, v_krspsubj_id, v_forppjournalid, v_user_id,
        v_krplatoper_id, v_allwork));
      v_allplat := 3; v_allsum := 12.34; v_allwarn := 1; v_allerr := 0; v_resstr := 'Распределено';
    end $$;
    create or replace function public.krautonach(
        v_krspreestr_id integer, v_krspsubj_id integer, v_forobj_id integer, v_spperiod_id integer, v_god integer,
        v_krplatoper_id integer, v_user_id integer, v_regim integer, v_realnach integer,
        inout v_allobj integer, inout v_allok integer, inout v_allwarn integer, inout v_allerr integer,
        inout v_allsum numeric, inout v_allobjsum integer, inout v_resstr varchar, inout v_warnstr varchar,
        inout v_errstr varchar, v_dofix integer) language plpgsql as $$
    begin
      if v_forobj_id = 666 then raise exception 'Начисление прервано'; end if;
      insert into t_kr_calls values ('nach', concat_ws('|', v_forobj_id, v_spperiod_id, v_god, v_regim, v_realnach, v_dofix));
      v_allobj := 2; v_allok := 2; v_allsum := 0.1; v_allobjsum := 2; v_warnstr := 'w'; v_errstr := 'e'; v_resstr := 'r';
    end $$;
    create or replace function public.incomeforecastcalc(
        v_user_id integer, v_year integer, v_tekdat timestamp, v_spifc_id integer, inout v_session_id integer,
        inout v_summa numeric, inout v_summatxt varchar, inout v_summa1 numeric, inout v_summa2 numeric)
      language plpgsql as $$
    begin
      v_session_id := 77; v_summa := v_year; v_summa1 := v_spifc_id + 0.5; v_summa2 := v_user_id;
      v_summatxt := to_char(v_tekdat, 'DD.MM.YYYY');
    end $$;
)";

class CapitalRepairRuns : public LeaseModule {
protected:
    void SetUp() override
    {
        LeaseModule::SetUp();
        // Comes after the base SetUp, which prepares the database; "create or replace" then puts
        // these bodies over procedures of the same signature.
        Sql(kFixture);
    }
    // One operation row as text. In SQL a null operand makes the whole concatenation null, so the
    // subject and the year, which may be missing, are shown as "-".
    std::string Oper(int32_t AID)
    {
        return V("select SpPlatOperType_ID || '|' || krSpReestr_ID || '|' || coalesce(krSpSubj_ID::text, '-') || '|' || User_ID"
                 " || '|' || coalesce(God::text, '-') || '|' || Prim from krPlatOper where ID = "
            + std::to_string(AID));
    }
};

} // namespace

TEST_F(CapitalRepairRuns, ADistributionWritesItsOperationAndHandsBackTheCounters)
{
    // The nines and the "x" are values the run must overwrite. The 4 is the work counter, which
    // the procedure receives and leaves as it is.
    const rpc::TRpcAnswer a = Call("krAutoPlatObj",
        {Variant(101), Variant(0), Variant(55), Variant(""), Variant(0), Variant(4), Variant(9), Variant(9.0), Variant(9),
            Variant(9), Variant("x")});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    // OutArgs starts at the fifth argument, the operation's ID. Hence index 2 is the payment
    // counter, 3 the sum, 4 the warnings and 6 the text.
    const int32_t id = a.OutArgs.at(0).AsInteger();
    EXPECT_EQ(Oper(id), "210|101|-|1|-|Распределение ПП с кодом 55");
    // The procedure gets the ID of the operation, so that row is written before the procedure
    // runs. Subject 0 is passed on as 0, while the journal row above stores null for it.
    EXPECT_EQ(V("select args from t_kr_calls"), "101|0|55|1|" + std::to_string(id) + "|4");
    EXPECT_EQ(a.OutArgs.at(2).AsInteger(), 3);
    EXPECT_DOUBLE_EQ(a.OutArgs.at(3).AsFloat(), 12.34);
    EXPECT_EQ(a.OutArgs.at(4).AsInteger(), 1);
    EXPECT_EQ(a.OutArgs.at(6).AsString(), QStringLiteral("Распределено"));
    // a note of the user's own goes on the next line; the return runs its own procedure
    const rpc::TRpcAnswer back = Call("krAutoReturnPlat",
        {Variant(101), Variant(5), Variant(55), Variant("вручную"), Variant(0), Variant(0), Variant(0.0), Variant(0), Variant(0),
            Variant("")});
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    // Subject 5 is kept as given, unlike the 0 of the first call, and the type is 160 where the
    // distribution had 210.
    EXPECT_EQ(Oper(back.OutArgs.at(0).AsInteger()), "160|101|5|1|-|Возврат ПП с кодом 55\r\nвручную");
}

TEST_F(CapitalRepairRuns, AnAccrualRunsWithItsPeriodAndAFailureLeavesNoOperation)
{
    // The object is 9201, the period 3 and the year 2026; the final 1 is the fixation flag. The
    // zeros and empty strings from the eleventh argument on are places for the results.
    VariantArray args = {Variant(101), Variant(0), Variant(9201), Variant(1), Variant(3), Variant(4), Variant(2026),
        Variant(2027), Variant(TDateTime::EncodeDate(2026, 3, 1)), Variant("план"), Variant(0), Variant(0), Variant(0),
        Variant(0), Variant(0), Variant(0.0), Variant(0), Variant(""), Variant(""), Variant(""), Variant(1)};
    const rpc::TRpcAnswer a = Call("krAutoNach", args);
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    // The user's note comes first, and the line about the fixation mode follows it after a line
    // break.
    EXPECT_EQ(Oper(a.OutArgs.at(0).AsInteger()), "201|101|-|1|2026|план\r\nРежим автоматической фиксации изменений");
    EXPECT_EQ(V("select args from t_kr_calls"), "9201|3|2026|1|1|1");
    EXPECT_EQ(a.OutArgs.at(1).AsInteger(), 2);
    EXPECT_DOUBLE_EQ(a.OutArgs.at(5).AsFloat(), 0.1);
    // The procedure sets its result, warning and error texts to "r", "w" and "e", so "rwe" shows
    // that no two of them were swapped.
    EXPECT_EQ(a.OutArgs.at(7).AsString() + a.OutArgs.at(8).AsString() + a.OutArgs.at(9).AsString(), QStringLiteral("rwe"));

    const std::string before = V("select count(*) from krPlatOper");
    // Object 666 makes the procedure raise. The operation row was written before the procedure
    // ran, so an unchanged count means it was rolled back.
    args[2] = Variant(666);
    const rpc::TRpcAnswer failed = Call("krAutoNach", args);
    EXPECT_FALSE(failed.Ok);
    EXPECT_NE(failed.Error.indexOf(QStringLiteral("Начисление прервано")), -1) << failed.Error.toStdString();
    EXPECT_EQ(V("select count(*) from krPlatOper"), before);
}

TEST_F(CapitalRepairRuns, InclusionExclusionFixationAndItsRollBack)
{
    // Of the three modes only 1 gives type 91; both 0 and 2 are recorded as 90.
    struct Case {
        int32_t DelMode;
        const char* Type;
    };
    for (const Case& c : {Case {0, "90"}, Case {1, "91"}, Case {2, "90"}}) {
        const rpc::TRpcAnswer a
            = Call("krAutoIncObj", {Variant(102), Variant(1), Variant("п"), Variant(c.DelMode), Variant(0), Variant(7)});
        ASSERT_TRUE(a.Ok) << a.Error.toStdString();
        EXPECT_EQ(
            V("select SpPlatOperType_ID from krPlatOper where ID = " + std::to_string(a.OutArgs.at(0).AsInteger())), c.Type);
        // The 7 sent as the last argument has to come back unchanged.
        EXPECT_EQ(a.OutArgs.at(1).AsInteger(), 7);
    }
    const rpc::TRpcAnswer fix = Call("krAutoFix",
        {Variant(101), Variant(1), Variant(TDateTime::EncodeDate(2026, 1, 1)), Variant(TDateTime::EncodeDate(2026, 3, 31)),
            Variant(""), Variant(0)});
    ASSERT_TRUE(fix.Ok) << fix.Error.toStdString();
    const std::string id = std::to_string(fix.OutArgs.at(0).AsInteger());
    // The cast to date drops the time of day, so only the last day of the period is compared.
    EXPECT_EQ(
        V("select krSpReestr_ID || '|' || EndDat::date || '|' || IsDel from krFixOper where ID = " + id), "101|2026-03-31|N");
    const rpc::TRpcAnswer undo = Call("krOtkatFix", {Variant(fix.OutArgs.at(0).AsInteger())});
    ASSERT_TRUE(undo.Ok) << undo.Error.toStdString();
    // A roll-back keeps the row, marks it deleted and records the user who did it.
    EXPECT_EQ(V("select IsDel || '|' || DelUser_ID from krFixOper where ID = " + id), "Y|1");
    // A fixation already rolled back cannot be rolled back again: the second call must fail.
    EXPECT_FALSE(Call("krOtkatFix", {Variant(fix.OutArgs.at(0).AsInteger())}).Ok);
}

// The runs' own bodies on the demo database, called as the dialogs call them.
class CapitalRepairRealRuns : public LeaseModule { };

TEST_F(CapitalRepairRealRuns, TheAccrualAndTheDistributionWriteWhatTheyReport)
{
    // The object is 0 here, where the test above named 9201, and the run covers ten objects. The
    // date is left null and the final 0 switches fixation off.
    VariantArray args = {Variant(101), Variant(1), Variant(0), Variant(1), Variant(7), Variant(0), Variant(2024), Variant(0),
        Variant(), Variant("июль"), Variant(0), Variant(0), Variant(0), Variant(0), Variant(0), Variant(0.0), Variant(0),
        Variant(""), Variant(""), Variant(""), Variant(0)};
    const rpc::TRpcAnswer a = Call("krAutoNach", args);
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    const std::string oper = std::to_string(a.OutArgs.at(0).AsInteger());
    // Index 1 counts the objects processed and index 6 those that received a sum; here both are
    // all ten.
    EXPECT_EQ(a.OutArgs.at(1).AsInteger(), 10);
    EXPECT_EQ(a.OutArgs.at(6).AsInteger(), 10);
    // what the protocol says is what the contributions page sums
    EXPECT_EQ(V("select sum(Summa) from krNachPlat where krPlatOper_ID = " + oper), "12975.73");
    EXPECT_DOUBLE_EQ(a.OutArgs.at(5).AsFloat(), 12975.73);
    // One protocol row per object, which matches the counter returned above.
    EXPECT_EQ(V("select count(*) from krProtocol where krPlatOper_ID = " + oper), "10");

    // the operator's statement of April is spread onto the premises and taken back
    const rpc::TRpcAnswer plat = Call("krAutoPlatObj",
        {Variant(101), Variant(1), Variant(3), Variant(""), Variant(0), Variant(0), Variant(0), Variant(0.0), Variant(0),
            Variant(0), Variant("")});
    ASSERT_TRUE(plat.Ok) << plat.Error.toStdString();
    EXPECT_EQ(plat.OutArgs.at(2).AsInteger(), 1);
    EXPECT_DOUBLE_EQ(plat.OutArgs.at(3).AsFloat(), 2518.32);
    // 3 is the payment document given to the distribution as its third argument. The database's
    // own function must give the same sum the run reported.
    EXPECT_EQ(V("select krGetPSum(3)"), "2518.32");
    const rpc::TRpcAnswer back = Call("krAutoReturnPlat",
        {Variant(101), Variant(1), Variant(3), Variant(""), Variant(0), Variant(0), Variant(0.0), Variant(0), Variant(0),
            Variant("")});
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    // The return has no separate payment counter, so its sum stands at index 2 and not at 3 as in
    // the distribution.
    EXPECT_DOUBLE_EQ(back.OutArgs.at(2).AsFloat(), 2518.32);
    EXPECT_EQ(V("select krGetPSum(3)"), "0");
}

TEST_F(CapitalRepairRuns, TheIncomeForecastComesBackFromItsProcedure)
{
    // The year, date and third argument return inside the results: 2026 as the sum, 12 as 12.5 and
    // the date as text. Each result can thus be traced to its argument.
    const rpc::TRpcAnswer a = Call("CalcIncomeForecast",
        {Variant(2026), Variant(TDateTime::EncodeDate(2026, 5, 6)), Variant(12), Variant(0), Variant(0.0), Variant(0.0),
            Variant(0.0), Variant("")});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    EXPECT_EQ(a.OutArgs.at(0).AsInteger(), 77);
    EXPECT_DOUBLE_EQ(a.OutArgs.at(1).AsFloat(), 2026);
    EXPECT_DOUBLE_EQ(a.OutArgs.at(2).AsFloat(), 12.5);
    EXPECT_DOUBLE_EQ(a.OutArgs.at(3).AsFloat(), 1); // the session's user
    // The procedure declares its text before the last two sums, but the member hands it back last.
    // Day 6 and month 5 differ, so swapping them would show as "05.06.2026".
    EXPECT_EQ(a.OutArgs.at(4).AsString(), QStringLiteral("06.05.2026"));
}
