// The balance windows of accrual rows: with the trigger mode of current debts on, every live row keeps
// the stretch from the balance row that opens its line's period to the day before the next one, as rows
// and balances are inserted, struck out and deleted; switched on, the whole table is filled again.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Contract 953001 of register 200 (code 1, line 11): balances on 01.01 and 01.07.2024, accruals on
// 15.12.2023, 01.03 and 01.08.2024, one more on 01.08.2024 without a code; a balance of register 210 of
// the same contract, subject and code on 01.05.2024.
constexpr const char* kFixture = R"(
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (953011, 953011, 'ООО Арендатор', 'Арендатор', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpArDogType_ID, SpUNPReestr_ID, SpKBK_ID,
                        DogDat, BegDat)
      values (953001, 953001, 953001, 0, 2, 'Д-953', 1, 200, 1, '2023-01-01', '2023-01-01');
    update Triggers set UNachPlat_CurrentDolg = true;
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID) values
      (953101, 200, 953001, 953011, 2, 20, '2024-01-01', 1000, 1), (953102, 200, 953001, 953011, 2, 20, '2024-07-01', 500, 1),
      (953103, 200, 953001, 953011, 2, 11, '2023-12-15', 100, 1), (953104, 200, 953001, 953011, 2, 11, '2024-03-01', 100, 1),
      (953105, 200, 953001, 953011, 2, 11, '2024-08-01', 100, 1), (953106, 200, 953001, 953011, 2, 11, '2024-08-01', 100, null),
      (953108, 210, 953001, 953011, 2, 20, '2024-05-01', 50, 1);
)";

class CurrentDebtWindows : public RolledBackFixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    // the windows of the line's rows, by ID: ID:begin..end
    static std::string Windows()
    {
        return V("select string_agg(ID - 953100 || ':' || SaldoBegDat::date || '..' || SaldoEndDat::date, ',' order by ID) "
                 "from UNachPlat where ID between 953101 and 953107");
    }
};

TEST_F(CurrentDebtWindows, ABalanceCutsTheWindowsOfItsLineAsItComesAndGoes)
{
    // a balance's own window starts on its date; the other register's balance cuts nothing; a row
    // without a code always counts
    EXPECT_EQ(Windows(),
        "1:2024-01-01..2024-06-30,2:2024-07-01..3000-01-01,3:1000-01-01..2023-12-31,"
        "4:2024-01-01..2024-06-30,5:2024-07-01..3000-01-01,6:1000-01-01..3000-01-01");
    PgExec(Conn->get(),
        "insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, "
        "Summa, SpKBK_ID) values (953107, 200, 953001, 953011, 2, 20, '2024-04-01', 700, 1)");
    EXPECT_EQ(Windows(),
        "1:2024-01-01..2024-03-31,2:2024-07-01..3000-01-01,3:1000-01-01..2023-12-31,"
        "4:2024-01-01..2024-03-31,5:2024-07-01..3000-01-01,6:1000-01-01..3000-01-01,"
        "7:2024-04-01..2024-06-30");
    // the debt on a date counts the rows whose window holds it
    EXPECT_EQ(V("select UGetDolgOnDat(200, 953011, 953001, '2024-05-01', 1, 0)"), "-700.00");
    // struck out, the balance of 01.07 cuts no more; given back, it cuts again
    const std::string without = "1:2024-01-01..2024-03-31,2:2024-04-01..3000-01-01,3:1000-01-01..2023-12-31,"
                                "4:2024-01-01..2024-03-31,5:2024-04-01..3000-01-01,6:1000-01-01..3000-01-01,"
                                "7:2024-04-01..3000-01-01";
    PgExec(Conn->get(), "update UNachPlat set SpUNPState_ID = 3 where ID = 953102");
    EXPECT_EQ(Windows(), without);
    PgExec(Conn->get(), "update UNachPlat set SpUNPState_ID = 2 where ID = 953102");
    EXPECT_EQ(
        V("select SaldoBegDat::date || '..' || SaldoEndDat::date from UNachPlat where ID = 953105"), "2024-07-01..3000-01-01");
    // deleted, the same; the delete keeps the windows with the mode off too
    PgExec(Conn->get(), "update Triggers set UNachPlat_CurrentDolg = false; delete from UNachPlat where ID = 953102");
    EXPECT_EQ(Windows(),
        "1:2024-01-01..2024-03-31,3:1000-01-01..2023-12-31,4:2024-01-01..2024-03-31,"
        "5:2024-04-01..3000-01-01,6:1000-01-01..3000-01-01,7:2024-04-01..3000-01-01");
    PgExec(Conn->get(), "update Triggers set UNachPlat_CurrentDolg = true");
}

TEST_F(CurrentDebtWindows, SwitchedOnTheWindowsWrittenWhileOffComeRight)
{
    PgExec(Conn->get(), "select UGetDolgOnDatCurrentEnable(false)");
    PgExec(Conn->get(),
        "insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, "
        "Summa, SpKBK_ID) values (953109, 200, 953001, 953011, 2, 20, '2024-02-01', 300, 1), "
        "(953110, 200, 953001, 953011, 2, 11, '2024-02-15', 100, 1)");
    // while off nothing is kept: the new rows have no window, the old ones grow stale
    EXPECT_EQ(V("select count(*) from UNachPlat where ID in (953109, 953110) and SaldoBegDat is null"), "2");
    EXPECT_EQ(V("select SaldoEndDat::date from UNachPlat where ID = 953101"), "2024-06-30");
    PgExec(Conn->get(), "select UGetDolgOnDatCurrentEnable(true)");
    Check({
        {"select string_agg(ID - 953100 || ':' || SaldoBegDat::date || '..' || SaldoEndDat::date, ',' order by ID) from "
         "UNachPlat where ID in (953101, 953109, 953110)",
            "1:2024-01-01..2024-01-31,9:2024-02-01..2024-06-30,10:2024-02-01..2024-06-30"},
        {"select UNachPlat_CurrentDolg from Triggers", "t"},
    });
    // the maintenance stop turns the switches off and the start gives them back and fills again
    PgExec(Conn->get(), "select SysStopTriggers(); select SysStopTriggers()");
    EXPECT_EQ(V("select UNachPlat_CurrentDolg || '|' || QuickFilter from Triggers"), "false|false");
    PgExec(Conn->get(), "update UNachPlat set SaldoBegDat = null where ID = 953110; select SysStartTriggers()");
    Check({
        {"select UNachPlat_CurrentDolg || '|' || QuickFilter from Triggers", "true|true"},
        {"select SaldoBegDat::date from UNachPlat where ID = 953110", "2024-02-01"},
        {"select count(*) from Triggers_When_Stop", "0"},
    });
}

// A probe in place of the run's algorithm: it tells whether the mode was on while it ran and, in a mass
// run, writes an accrual of the line as a run would.
TEST_F(CurrentDebtWindows, AMassRunWritesWithTheModeOffAndFillsTheWindowsOnceAfter)
{
    PgExec(Conn->get(), R"(
        create function public.T_DolgProbe(v_forarendaid integer default null, v_forardogid integer default null,
          inout v_resstr text default '') returns text language plpgsql as $$
        begin
          v_resstr := case when core.DolgOn() then 'on' else 'off' end;
          if coalesce(v_forarendaid, v_forardogid, 0) = 0 then
            insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID)
            values (953111, 200, 953001, 953011, 2, 11, '2024-09-01', 100, 1) on conflict (ID) do nothing;
          end if;
        end $$;
        insert into SpUNPReestr (ID, Name, AutoNachPenja) values (953200, 'Проба', 'T_DolgProbe');
        insert into SpUNPThreme (ID, Name, AutoNachAP) values (953221, 'Проба', 'T_DolgProbe');)");
    const auto run = [](bool APenalty, int AContract) {
        return APenalty ? "select v_resstr || '|' || v_checkcode from UAutoNachPenja(953200, 0, 0, " + std::to_string(AContract)
                + ", '2024-04-01', 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 'N', null, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"
                        : "select v_resstr || '|' || v_checkcode from UAutoNachAP(953200, 953221, 1, " + std::to_string(AContract)
                + ", 0, 1, 1, 2024, '2024-03-31', 2, 0, 1, 1, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)";
    };
    const std::string mode = "select UNachPlat_CurrentDolg from Triggers";
    const std::string written = "select SaldoBegDat::date || '..' || SaldoEndDat::date from UNachPlat where ID = 953111";
    for (const bool penalty : {true, false}) {
        const std::string one = run(penalty, 953001), mass = run(penalty, 0);
        SCOPED_TRACE(mass);
        PgExec(Conn->get(), "delete from UNachPlat where ID = 953111; select UGetDolgOnDatCurrentEnable(true)");
        Check({{one.c_str(), "on|1"}, {mode.c_str(), "t"}}); // one contract: its windows are kept as it writes
        Check({{mass.c_str(), "off|1"}, {mode.c_str(), "t"}, {written.c_str(), "2024-07-01..3000-01-01"}});
        // with the mode off a mass run leaves it off
        PgExec(Conn->get(), "select UGetDolgOnDatCurrentEnable(false)");
        Check({{mass.c_str(), "off|1"}, {mode.c_str(), "f"}});
    }
    PgExec(Conn->get(), "select UGetDolgOnDatCurrentEnable(true)");
}

} // namespace
