// The totals the cards and the totals columns read (debt on a date with each line's balance start,
// accruals and payments of a period, planned rent), the rent calculation's dispatch by register, the exchange settings' write and
// the outside services' login keys.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Contract 9611 with its agreement 9612 of register 200, payer 9711: accruals of 100 (January, on the
// contract) and 50 (February, on the agreement), a payment of 30 (January), an accrual of line 11 of 7
// (March), an accrual of 1000 not live; planned rent 1000 charged in 2024, 2400 from 2025. Contract 9613
// of line 11: accruals of 500 on 1 February and 1 April around a balance row of 1000 on 1 March, and 20
// in state 4. Registers 9221 without a calculation, 9222 with one, 9223 naming none that exists, 9224
// with one that fails, 9225 with a text that is no name.
constexpr const char* kFixture = R"(
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9711, 9711, 'ООО Арендатор', 'Арендатор', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID) values
      (9611, 9611, 9611, 0, 2, 'Т-1', 200), (9612, 9611, 9611, 1, 2, 'Т-1/1', 200), (9613, 9613, 9613, 0, 2, 'Т-2', 200);
    insert into SpUNPType (ID, Name, SpMainNPType_ID, ForNach_ID) values (9301, 'Сальдо АП', 20, 11), (9302, 'АП', 1, 11);
    insert into UNachPlat (ID, Arenda_ID, Subj_ID, SpUNPReestr_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa) values
      (9961, 9611, 9711, 200, 2, 1, '2024-01-10', 100), (9962, 9612, 9711, 200, 2, 1, '2024-02-10', 50),
      (9963, 9611, 9711, 200, 2, 2, '2024-01-20', 30), (9964, 9611, 9711, 200, 1, 1, '2024-01-15', 1000),
      (9965, 9611, 9711, 200, 2, 8, '2024-03-01', 7),
      (9966, 9613, null, 200, 2, 9302, '2024-02-01', 500), (9967, 9613, null, 200, 2, 9301, '2024-03-01', 1000),
      (9968, 9613, null, 200, 2, 9302, '2024-04-01', 500), (9969, 9613, null, 200, 4, 9302, '2024-04-02', 20);
    insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat, EndDat) values
      (9971, 9611, 9611, 1200, 1000, '2024-01-01', '2024-12-31'), (9972, 9611, 9612, 2400, 2400, '2025-01-01', null);
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9981, 9611, 9711, 1, '2024-01-01');
    create function public.t_calc(v_reestr integer, v_ardogid integer, v_arenda_id integer, inout v_ardatsum timestamp,
        inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar,
        inout v_errstr varchar, inout v_warnstr varchar, v_dogobj_id integer default 0)
      language plpgsql as $$
    begin
      v_arsum := 1234.5678; v_arlgotsum := 1000; v_artextsum := 'S(' || v_ardogid || ') x K(' || v_dogobj_id || ')';
      v_arstextsum := to_char(v_ardatsum, 'DD.MM.YYYY'); v_warnstr := 'W' || v_arenda_id;
    end $$;
    create function public.t_calc_fail(v_reestr integer, v_ardogid integer, v_arenda_id integer, inout v_ardatsum timestamp,
        inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar,
        inout v_errstr varchar, inout v_warnstr varchar, v_dogobj_id integer default 0)
      language plpgsql as $$ begin raise division_by_zero; end $$;
    insert into SpUNPReestr (ID, Name, ArCalcSum) values (9221, 'без', null), (9222, 'с', 'T_Calc'), (9223, 'нет', 'no_such'),
      (9224, 'сбой', 't_calc_fail'), (9225, 'не имя', 't_calc; drop table Arenda');
    -- Lines and their balance rows. Contract 9614 (register 200): subject 9712 with a balance on 1 Feb,
    -- a kind-3 penalty that counts nothing and a kind-5 debt; subject 9713 whose balance is cancelled
    -- (state 1); rows without subject whose balance is in state 4. Subject 9712 in register 220 (kept
    -- per subject): a balance without KBK on contract 9615 covering both KBK, and one on no contract;
    -- in register 210 (kept per contract): a balance on contract 9616 and one on no contract, which
    -- never starts a line.
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values
      (9712, 9712, 'ООО Первый', 'Первый', 2), (9713, 9713, 'ООО Второй', 'Второй', 2);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID) values
      (9614, 9614, 9614, 0, 2, 'Т-3', 200), (9615, 9615, 9615, 0, 2, 'Т-4', 220), (9616, 9616, 9616, 0, 2, 'Т-5', 210);
    insert into UNachPlat (ID, Arenda_ID, Subj_ID, SpUNPReestr_ID, SpUNPState_ID, SpUNPType_ID, SpKBK_ID, Dat, Summa) values
      (9901, 9614, 9712, 200, 2, 11, 1, '2024-01-10', 100), (9902, 9614, 9712, 200, 2, 20, 1, '2024-02-01', 300),
      (9903, 9614, 9712, 200, 2, 11, 1, '2024-03-10', 100), (9904, 9614, 9712, 200, 2, 21, 1, '2024-03-20', 50),
      (9905, 9614, 9713, 200, 2, 11, 2, '2024-01-15', 200), (9906, 9614, 9713, 200, 1, 20, 2, '2024-04-01', 1000),
      (9907, 9614, 9713, 200, 2, 12, null, '2024-02-10', 40), (9908, 9614, null, 200, 4, 20, 1, '2024-02-15', 70),
      (9909, 9614, null, 200, 2, 11, 1, '2024-01-05', 25), (9910, 9614, 9712, 200, 2, 3, 1, '2024-03-01', 999),
      (9911, 9614, 9712, 200, 2, 301, 1, '2024-03-05', 10), (9912, 9614, 9712, 200, 2, 11, 1, '2024-06-01', 500),
      (9921, 9615, 9712, 220, 2, 11, 1, '2024-01-10', 100), (9922, 9615, 9712, 220, 2, 20, null, '2024-02-01', 30),
      (9923, 9615, 9712, 220, 2, 11, 2, '2024-03-01', 60), (9924, 9615, 9712, 220, 2, 20, 2, '2024-01-20', 5),
      (9925, null, 9712, 220, 2, 11, 1, '2024-01-12', 7), (9926, null, 9712, 220, 2, 20, 1, '2024-02-20', 11),
      (9931, 9616, 9712, 210, 2, 11, 1, '2024-01-10', 100), (9932, 9616, 9712, 210, 2, 20, 1, '2024-02-01', 40),
      (9933, 9616, 9712, 210, 2, 21, 1, '2024-03-01', 15), (9934, null, 9712, 210, 2, 20, 1, '2024-02-01', 3),
      (9935, null, 9712, 210, 2, 11, 1, '2024-01-01', 9);
)";

// The balance as first written: every row looks for its line's latest balance among all the rows. The
// routine that replaced it must give the same sums.
constexpr const char* kBalanceByRows = R"(
create function pg_temp.balance_by_rows(v_mode text, v_fi boolean, v_reestr integer, v_subj integer, v_arenda integer,
                                        v_dat date, v_kbk integer, v_kind integer) returns numeric
  language sql stable
as $$
  with r as (
    select n.Dat::date as Dat, n.Summa, t.SpMainNPType_ID as MainKind, n.SpUNPReestr_ID as Reestr,
           t.ForNach_ID as Line, case when v_fi then coalesce(n.Subj_ID, 0) else n.Subj_ID end as Subj,
           case when v_fi then coalesce(n.Arenda_ID, 0) else n.Arenda_ID end as Arenda,
           case when v_fi then coalesce(n.SpKBK_ID, 0) else n.SpKBK_ID end as KBK
      from UNachPlat n
      join SpUNPType t on t.ID = n.SpUNPType_ID
     where (n.SpUNPState_ID = 2 or (v_fi and n.SpUNPState_ID = 4))
       and n.Dat::date <= v_dat
       and (v_reestr = 0 or n.SpUNPReestr_ID = v_reestr)
       and (v_kbk = 0 or n.SpKBK_ID = v_kbk)
       and (v_kind = 0 or t.ForNach_ID = v_kind or ((v_fi or v_mode = 'R') and t.ID = v_kind))
       and case v_mode
             when 'C' then n.Arenda_ID = v_arenda
             when 'CS' then n.Arenda_ID = v_arenda
                            and (case when v_subj = -100 then n.Subj_ID is null else n.Subj_ID = v_subj end)
             else case when v_subj = -100 then n.Subj_ID is null else n.Subj_ID = v_subj end
           end
  )
  select coalesce(sum(case when r.MainKind in (1, 5) then r.Summa when r.MainKind in (2, 20) then -r.Summa else 0 end),
                  0)::numeric(18,2)
    from r
   where r.Dat >= coalesce((select max(b.Dat) from r b
                             where b.MainKind = 20
                               and b.Reestr is not distinct from r.Reestr and b.Line is not distinct from r.Line
                               and case v_mode
                                     when 'C' then b.Subj is not distinct from r.Subj
                                     when 'S' then b.Arenda is not distinct from r.Arenda
                                                   and (b.KBK is null or b.KBK is not distinct from r.KBK)
                                     when 'R' then b.Arenda = r.Arenda and b.KBK = r.KBK
                                     else true
                                   end), date '1900-01-01')
$$;
)";

class PaymentTotals : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

constexpr const char* kCalc = "select v_arsum || '|' || v_arlgotsum || '|' || v_artextsum || '|' || v_arstextsum || '|' "
                              "|| coalesce(v_errstr, '-') || '|' || v_warnstr || '|' || v_checkcode from UArCalcSum(";

} // namespace

TEST_F(PaymentTotals, DebtAccrualsAndPaymentsOfRegisterPayerContractAndKind)
{
    Check({
        {"select UGetDolgOnDat(200, 0, 9611, '2024-01-31', 0, 0)", "70.00"}, // the row not live leaves it
        {"select UGetDolgOnDat(200, 0, 9612, '2024-12-31', 0, 0)", "50.00"},
        {"select UGetDolgOnDat(0, 9711, 0, '2024-12-31', 0, 0)", "127.00"},
        {"select UGetDolgOnDat(200, 9711, 9611, '2024-12-31', 0, 11)", "7.00"},
        {"select UGetDolgOnDat(201, 9711, 9611, '2024-12-31', 0, 0)", "0.00"},
        {"select UGetDolgOnDat(200, 0, 9611, '2024-01-09', 0, 0)", "0.00"},
        {"select UGetDolgOnDat(200, 0, 9611, '2024-01-20 00:00', 0, 0)", "70.00"}, // the whole day counts
        {"select UGetDolgOnDat(200, 0, 0, '2024-12-31', 0, 0)", "0.00"}, // neither contract nor subject
        {"select UGetDolgOnDat(200, null, 9611, null, null, null)", "77.00"},
        // a balance row starts its line again; the February accrual lies before it
        {"select UGetDolgOnDat(200, 0, 9613, '2024-02-15', 0, 11)", "500.00"},
        {"select UGetDolgOnDat(200, 0, 9613, '2024-05-01', 0, 11)", "-500.00"},
        {"select UGetDolgOnDat(200, -100, 9613, '2024-05-01', 0, 0)", "-500.00"},
        {"select UGetDolgOnDat_FI(200, 0, 9613, '2024-05-01', 0, 11)", "-480.00"}, // state 4 counts too
        {"select UGetDolgOnDat_FI(200, 0, 9611, '2024-01-31', 0, 0)", "70.00"},
        {"select UGetNachForPeriod(200, 0, 9611, '2024-01-01', '2024-01-31', null, 0)", "100.00"},
        {"select UGetNachForPeriod(200, 0, 9611, '2024-01-01', '2024-03-01', null, 0)", "107.00"},
        {"select UGetNachForPeriod(200, 9711, 0, null, null, null, 11)", "7.00"},
        {"select UGetPlatForPeriod(200, 0, 9611, '2024-01-01', '2024-01-31', null, 0)", "30.00"},
        {"select UGetPlatForPeriod(200, 0, 9611, '2024-02-01', '2024-12-31', null, 0)", "0.00"},
    });
}

TEST_F(PaymentTotals, EachLineStartsAtItsLatestBalanceRow)
{
    Check({
        // per contract, each subject its own line: 9712 from its balance (-300 + 100 - 50 + 10, the kind-3
        // row counts nothing), 9713 and the rows without subject from the start (200 + 25)
        {"select UGetDolgOnDat(200, 0, 9614, '2024-05-01', 0, 11)", "-15.00"},
        {"select UGetDolgOnDat(200, 0, 9614, '2024-05-01', 0, 0)", "25.00"},
        {"select UGetDolgOnDat(200, 0, 9614, '2024-01-31', 0, 11)", "325.00"}, // the balance lies after the date
        {"select UGetDolgOnDat(200, 0, 9614, '2024-05-01', 2, 0)", "200.00"}, // a KBK
        // per contract and subject
        {"select UGetDolgOnDat(200, 9712, 9614, '2024-12-31', 0, 11)", "260.00"},
        {"select UGetDolgOnDat(200, 9713, 9614, '2024-12-31', 0, 0)", "240.00"}, // the cancelled balance resets nothing
        {"select UGetDolgOnDat(200, -100, 9614, '2024-12-31', 0, 0)", "25.00"},
        {"select UGetDolgOnDat_FI(200, -100, 9614, '2024-12-31', 0, 0)", "-70.00"}, // its state-4 balance counts
        // per subject: the balance without KBK covers both KBK of its contract; a line without contract
        {"select UGetDolgOnDat(220, 9712, 0, '2024-12-31', 0, 0)", "19.00"},
        {"select UGetDolgOnDat(220, 9712, 0, '2024-01-31', 0, 0)", "102.00"},
        // per subject of a per-contract register: a balance without contract never starts its line
        {"select UGetDolgOnDat(210, 9712, 0, '2024-12-31', 0, 0)", "-49.00"},
        // accruals (kinds 1 and 5) and payments of periods over the same rows
        {"select UGetNachForPeriod(200, 0, 9614, '2024-03-01', '2024-03-31', null, 11)", "110.00"},
        {"select UGetNachForPeriod(200, 9712, 0, null, null, 1, 0)", "710.00"},
        {"select UGetPlatForPeriod(210, 9712, 0, '2024-01-01', '2024-12-31', null, 0)", "15.00"},
        {"select UGetNachForPeriod(200, -100, 0, null, null, null, 0)", "0.00"},
        {"select UGetNachForPeriod(220, 0, 0, '2024-01-01', '2024-01-31', null, 0)", "107.00"}, // all of the register
    });
}

TEST_F(PaymentTotals, TheBalanceSumsAsTheRowByRowReadingDid)
{
    PgExec(Conn->get(), kBalanceByRows);
    const std::string differ = V(R"(
        with a as (
          select m.Mode, f.FI, g.Reestr, s.Subj, c.Arenda, d.Dat, k.KBK, l.Kind
            from (values ('C'), ('CS'), ('S'), ('R')) m(Mode)
            cross join (values (false), (true)) f(FI)
            cross join (values (0), (200), (210), (220)) g(Reestr)
            cross join (values (0), (-100), (9711), (9712), (9713)) s(Subj)
            cross join (values (0), (9611), (9613), (9614), (9615), (9616)) c(Arenda)
            cross join (values (date '2024-01-31'), (date '2024-02-15'), (date '2024-12-31')) d(Dat)
            cross join (values (0), (1), (2)) k(KBK)
            cross join (values (0), (11), (12), (20)) l(Kind)
           where (m.Mode in ('C', 'CS')) = (c.Arenda <> 0)
        )
        select count(*) filter (where core.UNPBalance(Mode, FI, Reestr, Subj, Arenda, Dat, KBK, Kind)
                                      is distinct from pg_temp.balance_by_rows(Mode, FI, Reestr, Subj, Arenda, Dat, KBK, Kind))
               || ' of ' || count(*) || ', ' || count(*) filter (where pg_temp.balance_by_rows(Mode, FI, Reestr, Subj, Arenda,
                                                                    Dat, KBK, Kind) <> 0) || ' not 0'
          from a)");
    // the cases that are not 0 are most of them: the comparison is not over empty lines
    EXPECT_EQ(differ.substr(0, differ.find(',')), "0 of 17280") << differ;
    EXPECT_GT(std::stoi(differ.substr(differ.find(", ") + 2)), 2000) << differ;
}

TEST_F(PaymentTotals, SeveralLinesInOnePassSumAsEachLineAlone)
{
    // a generated contract beside the fixture's: lines 10-13 and balances, cancelled and state-4 rows,
    // payments before and after the dates, rows on the dates themselves and on the balance days
    PgExec(Conn->get(), R"(
        insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID)
          values (9617, 9617, 9617, 0, 2, 'Т-6', 200) on conflict do nothing;
        insert into UNachPlat (ID, Arenda_ID, Subj_ID, SpUNPReestr_ID, SpUNPState_ID, SpUNPType_ID, SpKBK_ID, Dat, Summa)
        select 9650000 + g, 9617, (array[9712, 9713, null])[1 + g % 3], 200, (array[2, 2, 2, 1, 4])[1 + g % 5],
               (array[1, 2, 8, 11, 12, 20, 21, 9301, 9302])[1 + g % 9], (array[1, 2, null])[1 + g % 7 % 3],
               date '2024-01-01' + (g * 7) % 366, 10 + g % 13
          from generate_series(1, 400) g
        on conflict do nothing;)");
    // each argument set against every list of lines, the one-pass answer against the calls line by line
    const char* const compare = R"(
        with a as (
          select g.Reestr, s.Subj, c.Arenda, d.Dat, k.KBK, l.Lines
            from (values (0), (200), (210), (220)) g(Reestr)
            cross join (values (0), (-100), (9711), (9712), (9713)) s(Subj)
            cross join (values (0), (9611), (9613), (9614), (9615), (9616), (9617)) c(Arenda)
            cross join (values (timestamp '2024-01-10'), (timestamp '2024-02-01 12:00'), (timestamp '2024-03-01'),
                               (timestamp '2024-12-31')) d(Dat)
            cross join (values (0), (1)) k(KBK)
            cross join (values (array[10, 11, 12, 13, 0]), (array[11, 11, 20]), (array[null, 301, 9301]::integer[]),
                               (array[]::integer[])) l(Lines)
        ), r as (
          select UGetDolgOnDatLines(Reestr, Subj, Arenda, Dat, KBK, Lines) as Together,
                 array(select UGetDolgOnDat(Reestr, Subj, Arenda, Dat, KBK, u.Line)
                         from unnest(Lines) with ordinality u(Line, Pos) order by u.Pos)::numeric[] as Alone
            from a
        )
        select count(*) filter (where Together is distinct from Alone) || ' of ' || count(*) || ', '
               || count(*) filter (where exists (select 1 from unnest(Alone) x where x <> 0)) || ' not 0'
          from r)";
    for (const bool current : {false, true}) {
        PgExec(Conn->get(), current ? "select UGetDolgOnDatCurrentEnable(true)" : "select UGetDolgOnDatCurrentEnable(false)");
        const std::string differ = V(compare);
        EXPECT_EQ(differ.substr(0, differ.find(',')), "0 of 4480") << (current ? "current debts: " : "") << differ;
        EXPECT_GT(std::stoi(differ.substr(differ.find(", ") + 2)), 500) << differ;
    }
    PgExec(Conn->get(), "select UGetDolgOnDatCurrentEnable(false)");
    EXPECT_EQ(V("select UGetDolgOnDatLines(200, 0, 0, '2024-12-31', 0, array[11, 12])::text"), "{0.00,0.00}");
}

TEST_F(PaymentTotals, PlannedRentOfContractAndMainSubject)
{
    Check({
        {"select UGetPlanArSum(9611, '2024-06-01')", "1000.00"},
        {"select UGetPlanArSum(9611, '2025-06-01')", "2400.00"},
        {"select UGetPlanArSum(9611, '2023-06-01')", "0.00"},
        {"select UGetPlanArSumForSubj(200, 9711, '2024-06-01')", "1000.00"},
        {"select UGetPlanArSumForSubj(0, 9711, '2025-06-01')", "2400.00"},
        {"select UGetPlanArSumForSubj(210, 9711, '2024-06-01')", "0.00"}, // land leases only
        {"select UGetPlanArSumForSubj(300, 9711, '2024-06-01')", "0.00"},
    });
}

TEST_F(PaymentTotals, RentCalculationRunsTheRegistersProcedure)
{
    const std::string args = "9611, 9612, '2024-06-01', 0, 0, '', '', '', '', 5, 0)";
    Check({
        {(std::string(kCalc) + "9222, " + args).c_str(), "1234.5678|1000|S(9611) x K(5)|01.06.2024||W9612|1"},
        {(std::string(kCalc) + "9221, " + args).c_str(), "Ошибка! Не найден алгоритм автоматического расчета суммы", true},
        {(std::string(kCalc) + "9223, " + args).c_str(), "(процедура расчета суммы планируемой АП не найдена)", true},
        {(std::string(kCalc) + "9225, " + args).c_str(), "(процедура расчета суммы планируемой АП не найдена)", true},
        {(std::string(kCalc) + "9224, " + args).c_str(), "Обратитесь к администратору. (ошибка № 22012)", true},
        {"select count(*) from Arenda where ID = 9611", "1"},
    });
}

TEST_F(PaymentTotals, ExchangeSettingsCreateMissingConstantsAndKeysAreFresh)
{
    // the demo's exchange has them: five of them go to be made again
    Check({{"with d as (delete from Const where WorkName in ('GISGMP_StartDat', 'CodeGlavBuhAdmDohod', 'GISGMP_TOFK', "
            "'GISGMP_FOName', 'GISGMP_LSvFO') returning 1) select count(*) from d",
        "5"}});
    Check({
        {"select updUINSettings(1, 'УФК по области', '0100', '2024-03-01', 'Y', '123', '0101', 'Финорган', '02', '1')::text", ""},
        {"select KaznachName || '|' || KaznachCode || '|' || StartDat::date || '|' || IsActive || '|' || GISGMP_TOFK || '|' "
         "|| GISGMP_FOName || '|' || GISGMP_LSvFO || '|' || GISGMP_Version_Dialog || '|' || CodeGlavBuhAdmDohod "
         "from UINSettingsView",
            "УФК по области|0100|2024-03-01|Y|0101|Финорган|02|1|123"},
        // the five missing ones are new rows of type 13, one after the other; the two present are changed
        {"select count(*) from Const where SpConstType_ID = 13", "5"},
        {"select max(ID) - min(ID) from Const where SpConstType_ID = 13", "4"},
        {"select count(*) from Const where lower(WorkName) in ('gisgmp_activ', 'gisgmp_version_dialog')", "2"},
        {"select count(*) from SpDocIst where WorkName = 'Kaznach'", "1"},
        {"select length(ioSetUserLogin(1, 'GIS_datum')::text)", "36"},
        {"select ioSetUserLogin(1, 'GIS_datum') <> ioSetUserLogin(1, 'GIS_datum')", "t"},
        {"select count(*) from ioUserLogin where User_ID = 1 and Service = 'GIS_datum'", "3"},
        {"select ioSetUserLogin(424242, 'GIS_datum')", "Пользователь с кодом 424242 не найден", true},
    });
}
