// Future-income postings over 1 000 and 10 000 generated leases (half property, half land; yearly,
// quarterly and monthly schemes; three earlier postings each): the database function Buh_Future_Sum side by side
// with a hand-written set-based script doing the same steps with its own formula. Both run in a
// transaction that is rolled back, so every iteration starts from the same data; before timing, the
// postings of both are compared row for row.
//
// Run:  build/bench/dbfunc/bench_future_income
// The cluster rules are those of bench_pg_read (bench/pg/BenchCluster.h); the demo database is
// built on it with db/load.sh, copied once per size, and the copies dropped at the end.
#include "BenchCluster.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <map>
#include <string>

using namespace ormel;
using namespace ormel::sql;
using namespace ormel::bench;

namespace {

// Property leases take IDs from 1000001 and land leases from 700100001, and the ranges must stay
// apart because UNPThreme, ArSubj and buhTrans key both kinds by the same column. The remainder of
// the ID picks scheme, dates and sums: lease 1000002 is quarterly (remainder 0 of 3), runs from
// 2024-04-12 to 2030-12-31 and costs 100 + 2 + 0.3 = 102.3 a quarter. Old postings of the kinds
// under 1, 2 and 3 go first, so only generated ones are reversed. The final setval puts the
// sequence above the posting IDs given here, which start at 50000001.
constexpr const char* kGenerate = R"(
  insert into BuhSpTrans (ID, Name, BuhSpMainTrans_ID, DT_ID, KT_ID) values (9003, 'ДБП земля', 3, 2, 1);
  update Const set Val = 'N' where WorkName = 'NotDecreaseEndDat';
  delete from buhTrans where BuhSpTrans_ID in (select ID from BuhSpTrans where BuhSpMainTrans_ID in (1, 2, 3));
  insert into SpPeriodType (ID, Name, IsExcreteFullPeriod) values (9801, 'Квартал', 'Y'), (9802, 'Год', 'N'), (9803, 'Месяц', 'Y');
  insert into SpPeriod (ID, Name, SpPeriodType_ID, BegMes, EndMes)
  select 9810 + q, 'Q' || q, 9801, 3 * q - 2, 3 * q from generate_series(1, 4) q
  union all select 9815, 'Год', 9802, 1, 12
  union all select 9820 + m, 'M' || m, 9803, m, m from generate_series(1, 12) m;
  insert into SpUNPThreme (ID, Name, SpPeriodType_ID) values (9841, 'Квартал', 9801), (9842, 'Год', 9802), (9843, 'Месяц', 9803);
  insert into SpArDogType (ID, Name, SpUNPReestr_ID, ApForYear) values (113, 'Аренда', 200, 'N');
  insert into SpLArDogType (ID, Name, SpUNPReestr_ID, ApForYear) values (114, 'Аренда ЗУ', 210, 'Y');
  insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpKBK_ID, BegDat, EndDat, PlanEndDat)
  select g, g, g, 0, 2, 113, 1 + g % 2, date '2024-01-01' + g % 300,
         case g % 4 when 0 then null when 1 then date '2027-06-30' + g % 200 else date '2030-12-31' end,
         case when g % 8 = 0 then date '2025-06-30' end
    from generate_series(1000001, 1050000) g;
  insert into LArenda (ID, Main_ID, SpState_ID, SpLArDogType_ID, SpKBK_ID, BegDat, EndDat)
  select g, g, 2, 114, 3, date '2023-01-01' + g % 500, case when g % 3 = 0 then date '2028-03-31' + g % 90 end
    from generate_series(700100001, 700150000) g;
  insert into ArSum (ID, Key_ID, Arenda_ID, ArLgotSum, BegDat)
  select g, g, g, 100 + g % 1000 + (g % 7) / 10.0, date '2024-01-01' from generate_series(1000001, 1050000) g;
  insert into LArSum (ID, Key_ID, Arenda_ID, ArLgotSum, BegDat)
  select g - 699000000, g, g, 1000 + g % 5000, date '2023-01-01' from generate_series(700100001, 700150000) g;
  insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat)
  select row_number() over () + 9000000, g, 9841 + g % 3, date '2023-01-01'
    from (select generate_series(1000001, 1050000) g union all select generate_series(700100001, 700150000)) x;
  insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat)
  select row_number() over () + 9000000, g, 20000000 + g % 5000, 1, date '2023-01-01'
    from (select generate_series(1000001, 1050000) g union all select generate_series(700100001, 700150000)) x;
  insert into buhTrans (ID, SpUNPState_ID, SpUNPReestr_ID, DT_ID, KT_ID, Summa, Dat, Subj_ID, Arenda_ID, SpKBK_ID, BuhSpTrans_ID)
  select row_number() over () + 50000000, 2, case when c.L then 210 else 200 end, case when c.L then 2 else 1 end,
         case when c.L then 1 else 2 end, 10 + (c.g + d.n) % 90, d.dat, 20000000 + c.g % 5000, c.g,
         case when c.L then 3 else 1 + c.g % 2 end, case when c.L then 9003 else 1 end
    from (select generate_series(1000001, 1050000) g, false as L
          union all select generate_series(700100001, 700150000), true) c
   cross join (values (1, date '2025-01-15'), (2, date '2025-07-15'), (3, date '2026-01-15')) d(n, dat);
  select setval('gen.buhtrans', 60000000);
  analyze;
)";

// The date here is repeated as a literal throughout kScript and in kResult, and the script also
// spells it out as year 2026 and month 4 when it looks up the period. All of them have to change
// together, or the two sides post for different days and the comparison fails.
constexpr const char* kFunction = "select Buh_Future_Sum('2026-04-15', 0, 'N', 'N', 'N', 1, null)";

// The same steps written by hand over the whole set, with the formula spelled out in SQL.
constexpr const char* kScript = R"(
  create temporary table hs_kinds on commit drop as select ID from BuhSpTrans where BuhSpMainTrans_ID in (1, 2, 3);
  delete from buhTrans t using hs_kinds k where t.BuhSpTrans_ID = k.ID and t.SpUNPState_ID = 2 and t.Dat >= '2026-04-15';
  insert into buhTrans (ID, SpUNPState_ID, SpUNPReestr_ID, DT_ID, KT_ID, Summa, Dat, Subj_ID, Arenda_ID, SpKBK_ID, IsStorn,
                        BuhSpTrans_ID, AddUser_ID, AddDat, LastAccess)
  select nextval('gen.buhtrans'), 2, t.SpUNPReestr_ID, min(t.DT_ID), min(t.KT_ID), -sum(t.Summa), '2026-04-15', t.Subj_ID,
         t.Arenda_ID, t.SpKBK_ID, 'Y', t.BuhSpTrans_ID, 1, now(), now()
    from buhTrans t join hs_kinds k on k.ID = t.BuhSpTrans_ID
   where t.SpUNPState_ID = 2 and t.Dat < '2026-04-15'
   group by t.SpUNPReestr_ID, t.Subj_ID, t.Arenda_ID, t.SpKBK_ID, t.BuhSpTrans_ID;
  insert into buhTrans (ID, SpUNPState_ID, SpUNPReestr_ID, DT_ID, KT_ID, Summa, Dat, Subj_ID, Arenda_ID, SpKBK_ID,
                        BuhSpTrans_ID, AddUser_ID, AddDat, LastAccess)
  with c as (
    select a.ID, false as L, a.SpKBK_ID, a.BegDat, a.EndDat, t.ApForYear, t.SpUNPReestr_ID
      from Arenda a join SpArDogType t on t.ID = a.SpArDogType_ID
     where a.SpArDogType_ID in (113, 160, 164, 165, 166, 185) and a.SpState_ID in (2, 21)
       and coalesce(a.BegDat, '1900-01-01') <= '2026-04-15'
    union all
    select a.ID, true, a.SpKBK_ID, a.BegDat, a.EndDat, t.ApForYear, t.SpUNPReestr_ID
      from LArenda a join SpLArDogType t on t.ID = a.SpLArDogType_ID
     where a.SpLArDogType_ID in (114, 125, 157, 158, 167, 168, 175) and a.SpState_ID in (2, 21)
       and coalesce(a.BegDat, '1900-01-01') <= '2026-04-15'
  ),
  sch as (
    select u.Key_ID, m.SpPeriodType_ID, pt.IsExcreteFullPeriod as F,
           (select count(*) from SpPeriod p where p.SpPeriodType_ID = m.SpPeriodType_ID)::int as N,
           (select (make_date(2026, p.EndMes, 1) + interval '1 month')::date from SpPeriod p
             where p.SpPeriodType_ID = m.SpPeriodType_ID and 4 between p.BegMes and p.EndMes order by p.BegMes limit 1) as R
      from UNPThreme u join SpUNPThreme m on m.ID = u.SpUNPThreme_ID left join SpPeriodType pt on pt.ID = m.SpPeriodType_ID
     where '2026-04-15' between coalesce(u.BegDat, '1900-01-01') and coalesce(u.EndDat, '2079-01-01')
  ),
  sums as (
    select r.Key_ID, r.ArLgotSum, r.BegDat, r.EndDat, d.PlanEndDat from ArSum r join Arenda d on d.ID = r.Arenda_ID
    union all
    select r.Key_ID, r.ArLgotSum, r.BegDat, r.EndDat, d.PlanEndDat from LArSum r join LArenda d on d.ID = r.Arenda_ID
  ),
  k as (
    select c.*, s.N, case when c.L then s.F else coalesce(s.F, 'N') end as F, s.R,
           m.ArLgotSum * case when c.ApForYear = 'Y' then 1 else s.N end as A,
           (case when (c.EndDat is null and m.PlanEndDat is null) or (c.EndDat is null and m.PlanEndDat < s.R)
                 then s.R + interval '3 years' - interval '1 day'
                 else coalesce(c.EndDat - interval '1 day', m.PlanEndDat - interval '1 day') end)::date as E
      from c join sch s on s.Key_ID = c.ID
      join sums m on m.Key_ID = c.ID and s.R between coalesce(m.BegDat, '1900-01-01') and coalesce(m.EndDat, '2079-01-01')
     where s.R between coalesce(c.BegDat, '1900-01-01') and coalesce(c.EndDat, '2079-01-01')
  ),
  f as (
    select k.*, 12 / greatest(k.N, 1) as Len,
           extract(year from k.E)::int - 1 - extract(year from k.R)::int as W,
           (date_trunc('year', k.R) + interval '1 year')::date - date_trunc('year', k.R)::date as YR,
           (date_trunc('year', k.E) + interval '1 year')::date - date_trunc('year', k.E)::date as YE,
           (extract(month from k.R)::int - 1) / (12 / greatest(k.N, 1)) as PR,
           (extract(month from k.E)::int - 1) / (12 / greatest(k.N, 1)) as PE
      from k
  ),
  g as (
    select f.*,
           (date_trunc('year', f.R) + make_interval(months => f.PR * f.Len))::date as PS,
           (date_trunc('year', f.R) + make_interval(months => (f.PR + 1) * f.Len) - interval '1 day')::date as PEnd,
           (date_trunc('year', f.E) + make_interval(months => f.PE * f.Len))::date as QS,
           (date_trunc('year', f.E) + make_interval(months => (f.PE + 1) * f.Len) - interval '1 day')::date as QEnd
      from f
  ),
  v as (
    select g.*,
      case
        when g.E < g.R then 0
        when g.N in (0, 1) then round(
            (case when g.R = date_trunc('year', g.R)::date then g.A else round(g.A * (g.PEnd - g.R + 1) / g.YR, 4) end)
          + round(g.A * g.W, 4)
          + (case when g.E = g.QEnd then g.A else round(g.A * (g.E - g.QS + 1) / g.YE, 4) end), 2)
        when g.N not in (2, 4, 12) or g.F is null then 0
        else round(
            (case when g.N = 12 then
                    case when g.F = 'Y' then round(g.A / 12 * (1 - (extract(day from g.R) - 1) / (g.PEnd - g.PS + 1)), 4)
                         else round(g.A * (g.PEnd - g.R + 1) / g.YR, 4) end
                  when g.R = g.PS then round(g.A / g.N, 4)
                  when g.F = 'Y' then round(g.A / g.N * (g.PEnd - g.R + 1) / (g.PEnd - g.PS + 1), 4)
                  else round(g.A * (g.PEnd - g.R + 1) / g.YR, 4) end)
          + round(g.A / g.N * (g.N - g.PR - 1), 4) + round(g.A * g.W, 4) + round(g.A / g.N * g.PE, 4)
          + (case when g.N = 12 then
                    case when g.F = 'Y' then round(g.A / 12 * extract(day from g.E) / (g.QEnd - g.QS + 1), 4)
                         else round(g.A * extract(day from g.E) / g.YE, 4) end
                  when g.E = g.QEnd then round(g.A / g.N, 4)
                  when g.F = 'Y' then round(g.A / g.N * (g.E - g.QS + 1) / (g.QEnd - g.QS + 1), 4)
                  else round(g.A * (g.E - g.QS + 1) / g.YE, 4) end), 2)
      end as Summa
      from g
  )
  select nextval('gen.buhtrans'), 2, v.SpUNPReestr_ID, t.DT_ID, t.KT_ID, v.Summa, '2026-04-15', s.Subj_ID, v.ID, v.SpKBK_ID, t.ID,
         1, now(), now()
    from v
    join BuhSpTrans t on t.ID = (select min(x.ID) from BuhSpTrans x where x.BuhSpMainTrans_ID = case when v.L then 3 else 1 end)
    join ArSubj s on s.Key_ID = v.ID and s.SpSubjType_ID in (1, 10) and coalesce(s.IsDel, 'N') <> 'Y'
                 and '2026-04-15' between coalesce(s.BegDat, '1900-01-01') and coalesce(s.EndDat, '2079-01-01')
   where v.SpUNPReestr_ID is not null and v.Summa <> 0;
  update buhTrans t set SpUNPState_ID = 14 from hs_kinds k
   where t.BuhSpTrans_ID = k.ID and t.SpUNPState_ID = 2 and t.Dat = '2026-04-15';
  insert into buhTrans (ID, Key_ID, SpUNPState_ID, SpUNPReestr_ID, DT_ID, KT_ID, Summa, Dat, Subj_ID, Arenda_ID, SpKBK_ID,
                        BuhSpTrans_ID, Name, LastAccess)
  select nextval('gen.buhtrans'), t.Key_ID, 2, t.SpUNPReestr_ID, min(t.DT_ID), min(t.KT_ID), sum(t.Summa), t.Dat, t.Subj_ID,
         t.Arenda_ID, t.SpKBK_ID, t.BuhSpTrans_ID, min(t.Name), now()
    from buhTrans t where t.SpUNPState_ID = 14 and t.Dat = '2026-04-15'
   group by t.SpKBK_ID, t.BuhSpTrans_ID, t.Subj_ID, t.Arenda_ID, t.SpUNPReestr_ID, t.Dat, t.Key_ID
  having sum(t.Summa) <> 0;
  delete from buhTrans where SpUNPState_ID = 14 and Dat = '2026-04-15';
)";

// Condenses the postings of the day into a row count and one hash, so two runs can be compared as
// short texts. The order by inside string_agg is needed because the hash depends on row order. The
// posting ID is left out on purpose: it comes from a sequence, which a roll-back does not rewind,
// so it differs between runs that post the same thing.
constexpr const char* kResult
    = "select count(*) || ' ' || md5(string_agg(Arenda_ID || ':' || Subj_ID || ':' || Summa || ':' ||"
      " BuhSpTrans_ID || ':' || DT_ID || ':' || KT_ID || ':' || SpKBK_ID, ',' order by Arenda_ID, Subj_ID,"
      " BuhSpTrans_ID)) from buhTrans where SpUNPState_ID = 2 and Dat = '2026-04-15'";

// The smaller size is derived from this as a tenth, both in Data and in Sizes. Keep it divisible
// by 20, so that each size splits evenly into property and land.
constexpr int kLeases = 10000; // at the larger size, half property and half land

// The generating script for ALeases leases: the text above is written for 100 000.
std::string GenerateText(int ALeases)
{
    // The script holds Cyrillic names, so it is read as UTF-8 here and toStdString turns it back
    // into UTF-8 for libpq.
    QString text = QString::fromUtf8(kGenerate);
    // Only the upper bounds of the ID ranges are replaced; the lower ones stay. For 1000 leases
    // 1050000 becomes 1000500, which leaves 1000001 to 1000500, or 500 property leases. The
    // literal must be written the same way in every statement of kGenerate, otherwise a table gets
    // rows for leases that do not exist.
    text.replace(QStringLiteral("1050000"), QString::number(1000000 + ALeases / 2));
    // The same for land: 700150000 becomes 700100500 for 1000 leases and 700105000 for 10000.
    text.replace(QStringLiteral("700150000"), QString::number(700100000 + ALeases / 2));
    return text.toStdString();
}

// Owns the demo database and one filled copy of it per size. Because BenchPg is the base, the
// cluster is reachable before the constructor body runs and is still up while the destructor drops
// the databases.
struct Data : BenchPg {
    // The process ID keeps simultaneous runs on one cluster from colliding. The name goes unquoted
    // into the SQL that creates and drops the databases, so it has to remain a plain lower-case
    // identifier.
    QString Name = QStringLiteral("bench_future_%1").arg(getpid());
    struct Sized {
        QString Name;
        TPgConnectParams Db;
        std::string FunctionResult, ScriptResult;
    };
    // Keyed by the number of leases, the same number the benchmarks receive as their argument.
    std::map<int, Sized> Sizes;

    Data()
    {
        // Loaded once and then used only as the template, so that both sizes grow from the same
        // untouched base.
        LoadDemo(Name);
        for (const int leases : {kLeases / 10, kLeases}) {
            Sized& sized = Sizes[leases];
            sized.Name = QStringLiteral("%1_%2").arg(Name).arg(leases);
            // PostgreSQL refuses to copy a template that has other sessions, so no connection to
            // the base database may be open here. The one opened below goes to the copy.
            sized.Db = CopyDatabase(Name, sized.Name);
            TPgConnection c(sized.Db);
            c.Open();
            // This runs outside RunRolledBack and is therefore committed: it is the starting state
            // that each later run returns to. Sent as one query text, the statements form a single
            // transaction, and an error in one of them ends the program.
            Exec(c.Handle(), GenerateText(leases).c_str());
            // The function's changes are rolled back before the script runs on the same
            // connection, so both start from the same rows.
            sized.FunctionResult = Run(c.Handle(), kFunction);
            // The script reverses earlier postings, adds the new ones in state 2, moves the day's
            // rows to state 14, sums them into fresh rows in state 2 and deletes state 14. For
            // lease 1000002 income counts from 2026-07-01 to 2030-12-30, at 409.2 a year: 102.3
            // for the first quarter, 102.3 for the rest of 2026, 1227.6 for three whole years,
            // 306.9 for three quarters of 2030 and 102.3 * 91 / 92 = 101.188 for the last, which
            // rounds to 1840.29 before the reversal is added.
            sized.ScriptResult = Run(c.Handle(), kScript);
            // Goes to stderr to stay out of the benchmark report on stdout. When the two texts
            // differ, the leading row count tells whether postings are missing or only their
            // contents disagree.
            std::fprintf(stderr, "%d leases, postings of the function: %s\n%d leases, postings of the script:   %s\n", leases,
                sized.FunctionResult.c_str(), leases, sized.ScriptResult.c_str());
        }
    }
    ~Data()
    {
        // On a cluster named by the environment nothing else removes these databases, since the
        // base destructor stops only a cluster it started itself.
        for (const auto& [leases, sized] : Sizes)
            DropDatabase(sized.Name);
        DropDatabase(Name);
    }
    // runs the work in a transaction rolled back afterwards; gives back the postings it made
    static std::string Run(PGconn* c, const char* work) { return RunRolledBack(c, work, kResult); }
};

Data& TheData()
{
    // Built on first use, so the costly setup happens when a benchmark actually runs, and once for
    // both. It is destroyed at normal program exit, which is when the databases are dropped.
    static Data d;
    return d;
}

void Measure(benchmark::State& state, const char* work)
{
    // The first call builds the data for both sizes, ahead of the timed loop. An argument that is
    // not a key of the map makes at() throw.
    const Data::Sized& d = TheData().Sizes.at(int(state.range(0)));
    // Times of two sides that do different work mean nothing side by side, so a mismatch at a size
    // stops both benchmarks for that size.
    if (d.FunctionResult != d.ScriptResult) {
        state.SkipWithError("the function and the script give different postings");
        // SkipWithError only marks the run as failed; the return is what keeps the work from being
        // executed.
        return;
    }
    // Connecting happens before the loop and is not timed. All iterations share this one backend.
    TPgConnection c(d.Db);
    c.Open();
    // Each timed pass covers begin, the work, the kResult query and the roll-back, so both sides
    // carry the same fixed extra cost.
    for (auto _ : state)
        benchmark::DoNotOptimize(Data::Run(c.Handle(), work));
    // Makes the reported rate leases per second: three passes over 10000 leases count as 30000
    // items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BuhFutureSum(benchmark::State& state)
{
    Measure(state, kFunction);
}

// Baseline: the same steps written by hand as set-based SQL over the same leases, in the same rolled-back
// transaction.
void BM_HandWrittenScript(benchmark::State& state)
{
    Measure(state, kScript);
}

// the work runs in the server process: wall time is what counts, both sides use one backend
void Sizes(benchmark::internal::Benchmark* b)
{
    // The arguments must match the sizes Data builds. Iterations(3) fixes the number of passes
    // instead of letting the library search for one. The CPU time reported belongs to this client
    // process and does not include the server's.
    b->Arg(kLeases / 10)->Arg(kLeases)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->MeasureProcessCPUTime();
}

} // namespace

// Benchmarks run in the order they are registered by default, so the baseline comes first and its
// first call is the one that waits for the setup.
BENCHMARK(BM_HandWrittenScript)->Apply(Sizes);
BENCHMARK(BM_BuhFutureSum)->Apply(Sizes);
