// The penalty walk's stretches against CalcPenja, the routine that counts one stretch with its own
// look-ups: over six years of monthly rent, payments on the days a rate changes and the day before,
// on 29 February and around the new year, a coefficient with a gap, a year-long denominator across leap
// years, a rate fixed on the stretch's end, the 30-day months, interest for actual use and after the
// contract's end, and each register's contract with rates of its own beside one without. Every stretch
// the protocol records must carry CalcPenja's sum and explanation, and the estimate their total as the
// walk rounds it.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace ormel::test;

namespace {

// Coefficient 19871 changes every 47 days from 01.01.2019 (no value for the 21st period); the
// refinancing rate (30) gets values every 61 days from 2019 on. Registers 19401-19405 (by contract):
// 300 floating, a year-long denominator, fixed on the end, the refinancing rate, and interest (actual
// use and after the end) at a year-long denominator. Each has contract 196r1 without rates of its own and
// 196r2 with two own penalty rates (and, on 19405, an own interest rate); 19651 ends on 30.06.2023.
constexpr const char* kFixture = R"(
    insert into SpKoef (ID, Name, Litera, Ur) values (19871, 'Ставка г', 'Сг', 5), (19872, 'Своя ставка г', 'Св', 10);
    insert into SpKoefK (ID, Sp_ID, Val, BegDat, EndDat)
      select 19000 + g, 19871, 4.25 + (g % 11) * 0.5, date '2019-01-01' + 47 * g,
             case when g < 54 then date '2019-01-01' + 47 * g + 46 end
        from generate_series(0, 54) g where g <> 20;
    insert into SpKoefK (ID, Sp_ID, Val, BegDat, EndDat)
      select 19100 + g, 30, 5 + (g % 7) * 0.25, date '2019-01-01' + 61 * g, date '2019-01-01' + 61 * g + 60
        from generate_series(0, 28) g;
    insert into SpUNPReestr (ID, Name, UNP_Ar, SpKoef_ID, Down, FixStavkaOnRDat, WithFI, SpKoef_ID_FI, Down_FI) values
      (19401, 'Пени 300 г', 'Y', 19871, 300, 'N', 'N', null, null),
      (19402, 'Пени год г', 'Y', 19871, 0, 'N', 'N', null, null),
      (19403, 'Пени на дату г', 'Y', 19871, 300, 'Y', 'N', null, null),
      (19404, 'Пени ставка ЦБ г', 'Y', 30, 300, 'N', 'N', null, null),
      (19405, 'Пени и проценты г', 'Y', 19871, 300, 'N', 'Y', 19871, 0);
    insert into SpUNPType (ID, Name, SpMainNPType_ID, ForNach_ID) values (19511, 'Оплата факт г', 2, 10);
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID)
      select 19700 + 10 * r + k, 19700 + 10 * r + k, 'ООО Г' || r || k, 'Г' || r || k, 2
        from generate_series(1, 5) r, generate_series(1, 2) k;
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID, SpArDogType_ID,
                        BegDat, EndDat)
      select 19600 + 10 * r + k, 19600 + 10 * r + k, 19600 + 10 * r + k, 0, 2, 'Г-' || r || k, 19400 + r, null, 130,
             '2019-01-01', case when r = 5 and k = 1 then date '2023-06-30' end
        from generate_series(1, 5) r, generate_series(1, 2) k;
    insert into Koef (ID, Key_ID, Arenda_ID, SpKoef_ID, Val, S, RoundedTo, BegDat, EndDat, sysSpGroup_ID)
      select 19800 + 10 * r + x.N, 19600 + 10 * r + 2, 19600 + 10 * r + 2, 19872, x.Val, x.S, x.Rnd, x.B, x.E, x.G
        from generate_series(1, 5) r,
             (values (1, 36.0, 360, 4, date '2020-02-10', date '2020-03-31', 1),
                     (2, 18.5, 0, 6, date '2023-12-30', date '2024-03-01', 1),
                     (3, 9.0, 0, 8, date '2021-01-01', date '2022-06-30', 2)) x(N, Val, S, Rnd, B, E, G)
       where x.G = 1 or r = 5;
    -- rent on the 10th of each month, and on 19405 actual use on the 20th
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID)
      select 3000000 + 1000 * (10 * r + k) + m, 19400 + r, 19600 + 10 * r + k, 19700 + 10 * r + k, 2, 8,
             date '2019-02-10' + make_interval(months => m), 1000 + (m * 37) % 500, 1
        from generate_series(1, 5) r, generate_series(1, 2) k, generate_series(0, 75) m;
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID)
      select 3100000 + 1000 * k + m, 19405, 19650 + k, 19750 + k, 2, 10, date '2019-02-20' + make_interval(months => m),
             300 + (m * 53) % 200, 1
        from generate_series(1, 2) k, generate_series(0, 75) m;
    -- payments on the days the rate changes (or the day before), some paying off all that is owed
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID)
      select 3200000 + 1000 * (10 * r + k) + g, 19400 + r, 19600 + 10 * r + k, 19700 + 10 * r + k, 2, 21,
             date '2019-01-01' + 47 * g - g % 2, 400 + (g % 5) * 500, 1
        from generate_series(1, 5) r, generate_series(1, 2) k, generate_series(1, 52) g;
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID)
      select 3300000 + 1000 * (10 * r + k) + x.N, 19400 + r, 19600 + 10 * r + k, 19700 + 10 * r + k, 2, 21, x.D, 900, 1
        from generate_series(1, 5) r, generate_series(1, 2) k,
             (values (1, date '2020-02-29'), (2, date '2024-02-29'), (3, date '2021-12-31'), (4, date '2023-01-01'),
                     (5, date '2020-03-01')) x(N, D);
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID)
      select 3400000 + 1000 * k + g, 19405, 19650 + k, 19750 + k, 2, 19511, date '2019-01-01' + 61 * g - g % 3,
             300 + (g % 4) * 300, 1
        from generate_series(1, 2) k, generate_series(1, 38) g;
)";

class PenaltyStretches : public RolledBackFixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static void SetConst(const std::string& AName, const std::string& AVal)
    {
        PgExec(Conn->get(),
            "delete from Const where WorkName = '" + AName
                + "'; insert into Const (ID, SpConstType_ID, WorkName, Name, Val, "
                  "CanModify) select max(ID) + 1, 1, '"
                + AName + "', '" + AName + "', '" + AVal + "', 'Y' from Const");
    }
};

// The estimate of a contract on 30.06.2025, the stretches protocolled under the session.
std::string Estimate(int AReestr, int AContract, int ASession)
{
    return "select coalesce(v_rdatsumpenja, 0) + coalesce(v_rdatsumuv, 0) from UAutoNachPenja(" + std::to_string(AReestr)
        + ", 0, " + std::to_string(AContract + 100) + ", " + std::to_string(AContract)
        + ", '2025-06-30', -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, '', " + std::to_string(ASession)
        + ", 'N', null, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)";
}

// The session's stretches, those whose sum or explanation differ from CalcPenja's, and whether the
// estimate is the total of CalcPenja's sums rounded as the walk rounds them ('=' when it is).
std::string Compare(int ASession, const std::string& AEstimate)
{
    return R"(with recursive p as (
          select p.ID, p.SpUNPType_ID as Kind, p.PenjaSum, p.PenjaSumStr, c.v_penja + c.v_vice as Ref,
                 left(c.v_text, 1024) as RefText
            from Penja_Protocol p
            join SpUNPReestr r on r.ID = p.SpUNPReestr_ID
            cross join lateral CalcPenja(p.DolgSum, p.BegDat::date, p.EndDat::date, p.Arenda_ID, p.Subj_ID,
                p.SpUNPType_ID = 13, case when p.SpUNPType_ID = 13 then coalesce(r.SpKoef_ID_FI, r.SpKoef_ID) else r.SpKoef_ID end,
                case when p.SpUNPType_ID = 13 then coalesce(r.Down_FI, 300) else coalesce(r.Down, 300) end,
                case when p.SpUNPType_ID = 13 then r.FixStavkaOnRDat_FI else r.FixStavkaOnRDat end is not distinct from 'Y',
                10, GetConst('Equal_Parts', '0') = '1') c
           where p.Session_ID = )"
        + std::to_string(ASession) + R"(),
        o as (select Kind, Ref, row_number() over (partition by Kind order by ID) as N from p),
        acc(Kind, N, S) as (
          select distinct Kind, 0::bigint, 0::numeric from o
          union all
          select a.Kind, o.N, round(a.S, 2) + o.Ref from acc a join o on o.Kind = a.Kind and o.N = a.N + 1),
        total as (select coalesce(sum(round(x.S, 2)), 0) as S
                    from (select distinct on (Kind) S from acc order by Kind, N desc) x)
      select concat_ws('|', (select count(*) from p),
                       (select count(*) from p where PenjaSum <> round(Ref, 2) or PenjaSumStr is distinct from RefText),
                       (select case when S = )"
        + AEstimate + " then '=' else S || '<>' || " + AEstimate + " end from total))";
}

} // namespace

TEST_F(PenaltyStretches, EachStretchCountsAsCalcPenjaCountsIt)
{
    struct TCase {
        int Reestr;
        std::vector<std::pair<const char*, const char*>> Consts; // set for the case only
        int MinStretches;
    };
    const TCase cases[] = {
        {19401, {}, 100},
        {19401, {{"show_transcript_penalties", "1"}, {"Penja_Hrono_UnachPlat_Prim", "Y"}}, 100},
        {19402, {}, 100},
        {19403, {}, 100},
        {19404, {{"Equal_Parts", "1"}}, 100},
        {19404, {}, 100},
        {19405, {{"Equal_Parts", "1"}}, 100},
        {19405, {{"CanIndividualPenjaStavka", "Y"}}, 100},
    };
    int session = 19001;
    for (const TCase& c : cases) {
        PgExec(Conn->get(), "savepoint c");
        std::string consts;
        for (const auto& [name, value] : c.Consts) {
            SetConst(name, value);
            consts += std::string(name) + "=" + value + " ";
        }
        for (int k = 1; k <= 2; ++k) {
            const int contract = 19600 + 10 * (c.Reestr - 19400) + k;
            const std::string estimate = V(Estimate(c.Reestr, contract, session));
            const std::string got = V(Compare(session++, estimate));
            const std::size_t bar = got.find('|');
            EXPECT_GE(std::stoi(got.substr(0, bar)), c.MinStretches) << c.Reestr << " " << consts << contract;
            EXPECT_EQ(got.substr(bar + 1), "0|=") << got << " " << c.Reestr << " " << consts << contract;
        }
        PgExec(Conn->get(), "rollback to savepoint c");
    }
}

// Every contract's estimate, with its stretches' protocol, alike on the plans of a database whose tables
// were never analyzed (as one loaded before its statistics were gathered) and on the plans its statistics
// give: besides the contracts above, the demo's contracts, one paid on its first penalty day, one whose
// payment in advance leaves a credit, one accrued on 29 February and one without operations.
TEST_F(PenaltyStretches, TheEstimatesAreTheSameWithAndWithoutTheTablesStatistics)
{
    PgExec(Conn->get(), R"(
        insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID)
          select 19790 + k, 19790 + k, 'ООО Д' || k, 'Д' || k, 2 from generate_series(1, 4) k;
        insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID,
                            SpArDogType_ID, BegDat)
          select 19690 + k, 19690 + k, 19690 + k, 0, 2, 'Д-' || k, 19401, null, 130, '2023-01-01'
            from generate_series(1, 4) k;
        insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID)
          values (3500001, 19401, 19692, 19792, 2, 8, '2024-03-10', 1000, 1),
                 (3500002, 19401, 19692, 19792, 2, 21, '2024-03-10', 1000, 1),
                 (3500003, 19401, 19692, 19792, 2, 8, '2024-04-10', 500, 1),
                 (3500004, 19401, 19692, 19792, 2, 21, '2024-04-11', 200, 1),
                 (3500011, 19401, 19693, 19793, 2, 21, '2024-01-15', 3000, 1),
                 (3500012, 19401, 19693, 19793, 2, 8, '2024-02-10', 1000, 1),
                 (3500013, 19401, 19693, 19793, 2, 8, '2024-03-10', 1000, 1),
                 (3500014, 19401, 19693, 19793, 2, 8, '2024-04-10', 1000, 1),
                 (3500015, 19401, 19693, 19793, 2, 8, '2024-05-10', 1000, 1),
                 (3500021, 19401, 19694, 19794, 2, 8, '2024-02-29', 1000, 1),
                 (3500022, 19401, 19694, 19794, 2, 21, '2024-03-29', 400, 1);
    )");
    // each reading numbers its sessions from its own base, the contracts in one order
    const auto estimates = [&](int ASessions) {
        return V(R"(with c as (
              select x.*, row_number() over (order by x.R, x.A, x.S) as N
                from (select distinct n.SpUNPReestr_ID as R, coalesce(n.Arenda_ID, 0) as A, n.Subj_ID as S
                        from UNachPlat n where n.SpUNPReestr_ID is not null and n.Subj_ID is not null
                      union select 19401, 19691, 19791) x)
            select string_agg(concat_ws('|', c.R, c.A, c.S, e.Row,
                                        (select string_agg(concat_ws(',', p.SpUNPType_ID, p.Nach_ID, p.Plat_ID, p.BegDat::date,
                                                                     p.EndDat::date, p.Days, p.DolgSum, p.PlatSum, p.PenjaSum,
                                                                     p.PenjaSumStr), ';' order by p.ID)
                                           from Penja_Protocol p where p.Session_ID = c.N + )"
            + std::to_string(ASessions) + R"()), E'\n' order by c.N)
              from c
              cross join lateral (
                select concat_ws('|', v_allsum, v_rdatsum, v_rdatsumpenja, v_rdatsumuv, v_resstr) as Row
                  from UAutoNachPenja(c.R, 0, c.S, c.A, '2025-06-30', -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, '', (c.N + )"
            + std::to_string(ASessions) + R"()::integer, 'N', null, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)) e)");
    };
    PgExec(Conn->get(), "analyze");
    const std::string analyzed = estimates(19100);
    PgExec(Conn->get(), R"(
        savepoint nostats;
        delete from pg_statistic;
        update pg_class set reltuples = -1, relpages = 0, relallvisible = 0
         where relkind in ('r', 'i') and relnamespace not in (select oid from pg_namespace where nspname in ('pg_catalog', 'information_schema', 'pg_toast'));
    )");
    EXPECT_EQ(V("select count(*) from pg_class where relname = 'unachplat' and relkind = 'r' and reltuples >= 0"), "0");
    const std::string unanalyzed = estimates(19500);
    PgExec(Conn->get(), "rollback to savepoint nostats");
    // the fixture's debts are counted: the paid-on-the-day, credit, leap-day and empty contracts are there
    for (const char* contract : {"19401|19691|19791|", "19401|19692|19792|", "19401|19693|19793|", "19401|19694|19794|"})
        EXPECT_NE(analyzed.find(contract), std::string::npos) << contract;
    EXPECT_GT(std::count(analyzed.begin(), analyzed.end(), '\n'), 12);
    EXPECT_EQ(unanalyzed, analyzed);
}

// Debts that share a first penalty day: three accruals dated before the contract's start (they all
// start on it), a payment on that day, a refund and accruals of two kinds on one day, a payment that
// pays off all that is owed, then two accruals on one day after it. The stretches carry the debts'
// total, and the first debt of the walk's current run (by kind, then key) with its own sum.
TEST_F(PenaltyStretches, DebtsSharingAFirstDayAreWalkedTogether)
{
    PgExec(Conn->get(), R"(
        insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (19781, 19781, 'ООО Е1', 'Е1', 2);
        insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID,
                            SpArDogType_ID, BegDat)
          values (19681, 19681, 19681, 0, 2, 'Е-1', 19401, null, 130, '2024-03-01');
        insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID)
          values (3600001, 19401, 19681, 19781, 2, 8, '2023-11-10', 1000, 1),
                 (3600002, 19401, 19681, 19781, 2, 11, '2023-12-10', 1100, 1),
                 (3600003, 19401, 19681, 19781, 2, 8, '2024-01-10', 1200, 1),
                 (3600004, 19401, 19681, 19781, 2, 21, '2024-03-01', 500, 1),
                 (3600005, 19401, 19681, 19781, 2, 8, '2024-04-10', 500, 1),
                 (3600006, 19401, 19681, 19781, 2, 11, '2024-04-10', 300, 1),
                 (3600007, 19401, 19681, 19781, 2, 21, '2024-04-10', -250, 1),
                 (3600008, 19401, 19681, 19781, 2, 8, '2024-04-10', 150, 1),
                 (3600009, 19401, 19681, 19781, 2, 21, '2024-05-02', 4000, 1),
                 (3600010, 19401, 19681, 19781, 2, 8, '2024-06-10', 700, 1),
                 (3600011, 19401, 19681, 19781, 2, 11, '2024-06-10', 800, 1),
                 (3600012, 19401, 19681, 19781, 2, 21, '2024-07-15', 200, 1),
                 (3600013, 19401, 19681, 19781, 2, 8, '2024-07-15', 400, 1);
    )");
    const std::string estimate = V(Estimate(19401, 19681, 19902));
    EXPECT_EQ(estimate, "189.85");
    EXPECT_EQ(V(R"(select string_agg(concat_ws(',', p.Nach_ID, p.AllNachSum, p.Plat_ID, p.AllPlatSum, p.BegDat::date,
                                            p.EndDat::date, p.Days, p.DolgSum, p.PlatSum, p.PenjaSum, p.IsFirstNachRec),
                                  E'\n' order by p.ID)
                   from Penja_Protocol p where p.Session_ID = 19902)"),
        "3600002,1100.00,2024-03-01,2024-04-09,40,2800.00,0.00,28.93,Y\n"
        "3600002,1100.00,3600009,4000.00,2024-04-10,2024-05-01,22,4000.00,4000.00,24.13,N\n"
        "3600011,800.00,3600012,200.00,2024-06-10,2024-07-14,35,1500.00,200.00,15.34,Y\n"
        "3600011,800.00,2024-07-15,2025-06-30,351,1700.00,0.00,121.45,N");
    EXPECT_EQ(V(Compare(19902, estimate)), "4|0|=");
}

// The start's warnings where the run splits by budget code: a balance under one code leaves the other
// code's earlier rent unknown, and is told; a unit that starts from its first rent row has nothing before
// its start to tell of.
TEST_F(PenaltyStretches, AStartWithoutTheCodesBalanceIsToldOnlyWhereRentLiesBeforeIt)
{
    PgExec(Conn->get(), R"(
        update SpUNPType set Use_SpKBK_ID_ForPenja = 'N';
        insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID)
          values (19782, 19782, 'ООО Е2', 'Е2', 2), (19783, 19783, 'ООО Е3', 'Е3', 2);
        insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, SpUNPReestr_ID, SpUNPThreme_ID,
                            SpArDogType_ID, BegDat)
          values (19682, 19682, 19682, 0, 2, 'Е-2', 200, null, 130, '2023-01-01'),
                 (19683, 19683, 19683, 0, 2, 'Е-3', 200, null, 130, '2023-01-01');
        insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID)
          values (3610001, 200, 19682, 19782, 2, 8, '2023-05-10', 1000, 2),
                 (3610002, 200, 19682, 19782, 2, 20, '2024-01-01', -700, 1),
                 (3610003, 200, 19682, 19782, 2, 8, '2024-02-10', 1200, 2),
                 (3610004, 200, 19682, 19782, 2, 8, '2024-02-10', 900, 1),
                 (3610005, 200, 19682, 19782, 2, 21, '2024-03-11', 500, 1),
                 (3610011, 200, 19683, 19783, 2, 8, '2023-05-10', 1000, 2),
                 (3610012, 200, 19683, 19783, 2, 8, '2024-02-10', 900, 1);
    )");
    const auto run = [](int AContract) {
        return V("select concat_ws('|', v_rdatsum, v_resstr) from UAutoNachPenja(200, 0, " + std::to_string(AContract + 100)
            + ", " + std::to_string(AContract)
            + ", '2025-06-30', -1, -1, 0, 0, 0, 0, 0, 0, 0, 0, '', 0, 'N', null, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    };
    const std::string fromBalance = run(19682);
    EXPECT_NE(
        fromBalance.find("НЕ НАЙДЕНО сальдо на 01.01.2024 по АП с КБК 90211105012040000120, однако найдены"), std::string::npos)
        << fromBalance;
    EXPECT_EQ(fromBalance.find("по АП с КБК 90211105074040000120"), std::string::npos) << fromBalance;
    const std::string fromFirst = run(19683);
    EXPECT_EQ(fromFirst.find("по АП"), std::string::npos) << fromFirst;
    EXPECT_NE(fromFirst.find("Период расчета - с 10.05.2023 по 30.06.2025"), std::string::npos) << fromFirst;
}
