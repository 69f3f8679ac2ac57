// The capital-repair contribution accrual of one month over 1 000 and 10 000 generated premises in the
// programme (flats of houses of 50, each house with its operator row, each flat with its area): the
// database function krAutoNach in mode 1 side by side with two set-based baselines over the same inputs:
// one INSERT ... SELECT writing the contributions alone (area x the general rate of the month), and one
// writing all the accrual writes, the operation, the contributions linked to it and one protocol row per
// contribution. All run in a transaction that is rolled back, so every iteration starts from the same
// data; before timing, the rows of each baseline are compared with the function's premises by premises.
//
// Run:  build/bench/dbfunc/bench_capital_repair_accrual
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

// ALAST is the last generated premises id.
constexpr const char* kGenerate = R"(
  insert into krSpSubj (ID, Name, Subj_ID, krSpReestr_ID, StartKapRemontDat) values (9501, 'Фонд', 306, 101, '2015-01-01');
  insert into Appart (ID, Main_ID, MainObj_ID, SpState_ID, SpReestr_ID, BegDat)
  select g, g, case when g % 50 = 0 then null else g - g % 50 end, 2, case when g % 50 = 0 then 61 else 1 end, '2010-01-01'
    from generate_series(80000000, ALAST) g;
  insert into krObj (ID, Obj_ID, krSpReestr_ID, krSpSubj_ID, BegDat)
  select g, g, 101, 9501, '2015-01-01' from generate_series(80000000, ALAST, 50) g;
  insert into Koef (ID, Key_ID, SpKoef_ID, Val, BegDat)
  select g, g, 1, 30 + g % 40 + (g % 7) / 10.0, '2010-01-01' from generate_series(80000000, ALAST) g where g % 50 <> 0;
  analyze;
)";

constexpr const char* kFunction = R"(
  insert into krPlatOper (ID, krSpReestr_ID, krSpSubj_ID, User_ID, DatOper, SpPlatOperType_ID) values (99999001, 101, 9501, 1, now(), 201);
  select * from krautonach(101, 9501, 0, 7, 2024, 99999001, 1, 1, 1, null, null, null, null, null, null, null, null, null, 0);
)";

// The same contributions written by one statement: each flat of a house in the programme, its area on
// the month's first day times the general rate in force then, for the whole month.
constexpr const char* kScript = R"(
  insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God, Dat, Summa,
                          SummaPrim, AddSumma, IsManual, IsBlocked, SpUnpState_id, AddUser_ID, AddDat, LastAccess)
  select nextval('gen.krnachplat'), a.ID, 306, 101, 9501, 11, 7, 2024, '2024-07-31', round(k.Val * r.Val, 2),
         k.Val || ' кв.м * ' || r.Val || ' руб.', 0, 'N', 'N', 2, 1, now(), now()
    from krObj o
    join Appart a on a.MainObj_ID = o.Obj_ID and a.ID <> o.Obj_ID and a.SpState_ID in (2, 21, 3)
    join Koef k on k.Key_ID = a.ID and k.SpKoef_ID = 1 and coalesce(k.IsDel, 'N') <> 'Y'
    join SpKoefK r on r.Sp_ID = (select ID from SpKoef where WorkName = 'krStavka') and r.BegDat <= '2024-07-01'
                  and coalesce(r.EndDat, '2079-01-01') >= '2024-07-01'
   where o.krSpReestr_ID = 101 and o.krSpSubj_ID = 9501;
)";

// The same rows the accrual writes, by INSERT ... SELECT: the operation, each contribution linked to it
// and its protocol row (the premises, the sum and its text, the contribution it names).
constexpr const char* kFullScript = R"(
  insert into krPlatOper (ID, krSpReestr_ID, krSpSubj_ID, User_ID, DatOper, SpPlatOperType_ID) values (99999001, 101, 9501, 1, now(), 201);
  with ins as (
    insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God, Dat, Summa,
                            SummaPrim, AddSumma, krPlatOper_ID, IsManual, IsBlocked, SpUnpState_id, AddUser_ID, AddDat,
                            ChangeUser_ID, ChangeDat, LastAccess)
    select nextval('gen.krnachplat'), a.ID, 306, 101, 9501, 11, 7, 2024, '2024-07-31', round(k.Val * r.Val, 2),
           k.Val || ' кв.м * ' || r.Val || ' руб.', 0, 99999001, 'N', 'N', 2, 1, now(), 1, now(), now()
      from krObj o
      join Appart a on a.MainObj_ID = o.Obj_ID and a.ID <> o.Obj_ID and a.SpState_ID in (2, 21, 3)
      join Koef k on k.Key_ID = a.ID and k.SpKoef_ID = 1 and coalesce(k.IsDel, 'N') <> 'Y'
      join SpKoefK r on r.Sp_ID = (select ID from SpKoef where WorkName = 'krStavka') and r.BegDat <= '2024-07-01'
                    and coalesce(r.EndDat, '2079-01-01') >= '2024-07-01'
     where o.krSpReestr_ID = 101 and o.krSpSubj_ID = 9501
    returning ID, Obj_ID, Subj_ID, krSpSubj_ID, Summa, SummaPrim)
  insert into krProtocol (ID, krPlatOper_ID, Obj_ID, Subj_ID, krSpSubj_ID, Rec_ID, Summa, SummaPrim, SpOperStatus_ID, LastAccess)
  select nextval('gen.krprotocol'), 99999001, i.Obj_ID, i.Subj_ID, i.krSpSubj_ID, i.ID, i.Summa, i.SummaPrim, 0, now() from ins i;
)";

constexpr const char* kResult = "select count(*) || ' ' || md5(string_agg(Obj_ID || ':' || Summa, ',' order by Obj_ID))"
                                " from krNachPlat where krSpSubj_ID = 9501 and SpPeriod_ID = 7 and God = 2024";

// the contributions with their operation, and the protocol rows with the contribution each names
constexpr const char* kFullResult
    = "select (select count(*) || ' ' || md5(string_agg(Obj_ID || ':' || Summa || ':' || coalesce(krPlatOper_ID, 0), ','"
      " order by Obj_ID)) from krNachPlat where krSpSubj_ID = 9501 and SpPeriod_ID = 7 and God = 2024)"
      " || ' / ' || (select count(*) || ' ' || md5(string_agg(p.Obj_ID || ':' || p.Summa || ':' || p.SpOperStatus_ID || ':'"
      " || coalesce(n.Obj_ID = p.Obj_ID and n.Summa = p.Summa, false), ',' order by p.Obj_ID))"
      " from krProtocol p left join krNachPlat n on n.ID = p.Rec_ID where p.krPlatOper_ID = 99999001)";

constexpr int kPremises = 10000;

std::string GenerateText(int APremises)
{
    QString text = QString::fromUtf8(kGenerate);
    text.replace(QStringLiteral("ALAST"), QString::number(80000000 + APremises * 50 / 49));
    return text.toStdString();
}

struct Data : BenchPg {
    QString Name = QStringLiteral("bench_kr_accrual_%1").arg(getpid());
    struct Sized {
        QString Name;
        TPgConnectParams Db;
        std::string FunctionResult, ScriptResult, FunctionFullResult, FullScriptResult;
    };
    std::map<int, Sized> Sizes;

    Data()
    {
        LoadDemo(Name);
        for (const int premises : {kPremises / 10, kPremises}) {
            Sized& sized = Sizes[premises];
            sized.Name = QStringLiteral("%1_%2").arg(Name).arg(premises);
            sized.Db = CopyDatabase(Name, sized.Name);
            TPgConnection c(sized.Db);
            c.Open();
            Exec(c.Handle(), GenerateText(premises).c_str());
            sized.FunctionResult = Run(c.Handle(), kFunction);
            sized.ScriptResult = Run(c.Handle(), kScript);
            sized.FunctionFullResult = Run(c.Handle(), kFunction, kFullResult);
            sized.FullScriptResult = Run(c.Handle(), kFullScript, kFullResult);
            std::fprintf(stderr,
                "%d premises, rows of the function: %s\n%d premises, rows of the script:   %s\n"
                "%d premises, all rows of the function:    %s\n%d premises, all rows of the full script: %s\n",
                premises, sized.FunctionResult.c_str(), premises, sized.ScriptResult.c_str(), premises,
                sized.FunctionFullResult.c_str(), premises, sized.FullScriptResult.c_str());
        }
    }
    ~Data()
    {
        for (const auto& [premises, sized] : Sizes)
            DropDatabase(sized.Name);
        DropDatabase(Name);
    }
    // runs the work in a transaction rolled back afterwards; gives back the rows it wrote
    static std::string Run(PGconn* c, const char* work, const char* result = kResult) { return RunRolledBack(c, work, result); }
};

Data& TheData()
{
    static Data d;
    return d;
}

void Measure(benchmark::State& state, const char* work)
{
    const Data::Sized& d = TheData().Sizes.at(int(state.range(0)));
    if (d.FunctionResult != d.ScriptResult || d.FunctionFullResult != d.FullScriptResult) {
        state.SkipWithError("the function and the scripts write different rows");
        return;
    }
    TPgConnection c(d.Db);
    c.Open();
    // one run untimed: the function's compilation and the connection's caches are paid once a session
    benchmark::DoNotOptimize(Data::Run(c.Handle(), work));
    const double cpu0 = BackendCpuMs(c.Handle());
    for (auto _ : state)
        benchmark::DoNotOptimize(Data::Run(c.Handle(), work));
    state.counters["db_cpu_ms"]
        = benchmark::Counter((BackendCpuMs(c.Handle()) - cpu0) / double(state.iterations()), benchmark::Counter::kDefaults);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_krAutoNach(benchmark::State& state)
{
    Measure(state, kFunction);
}

// Baseline: the same contributions written by one set-based statement over the same premises, in the
// same rolled-back transaction; it knows the data have no split dates, the function finds that out.
void BM_SetBasedInsert(benchmark::State& state)
{
    Measure(state, kScript);
}

// Baseline with every write of the accrual: the operation, the contributions linked to it (the foreign
// key checked) and their protocol rows, by INSERT ... SELECT over the same premises.
void BM_SetBasedInsertWithProtocol(benchmark::State& state)
{
    Measure(state, kFullScript);
}

// the work runs in the server process: wall time and the backend's CPU are what count; more runs than
// five on one connection, so that the plan the plan cache keeps after five is timed too
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(kPremises / 10)->Arg(kPremises)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
}

} // namespace

BENCHMARK(BM_SetBasedInsert)->Apply(Sizes);
BENCHMARK(BM_SetBasedInsertWithProtocol)->Apply(Sizes);
BENCHMARK(BM_krAutoNach)->Apply(Sizes);
