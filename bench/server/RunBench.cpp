// A penalty run over 1 000 and 10 000 contracts through a running server (the member UAutoNachPenja:
// the operation row, the procedure call, the success test and the read-back in one transaction) beside
// the same statements sent by bare libpq. The procedure stands in for the database's: one accrual row
// per contract, over as many contracts as its contract-type parameter says. Goal: the server adds under 10 %. Process CPU beside
// wall time: the server has threads. Each run's rows are deleted untimed, so neither side writes into a table the other has
// grown.
//
// Run:  build/bench/server/bench_run --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true
#include "BenchBareConnection.h"
#include "BenchDemo.h"
#include "BenchServerSide.h"
#include "QtTestApp.h"
#include "rpc/DispatchConnection.h"
#include "server/module/ServerMain.h"
#include "shared/interface/IDMInterface.h"

#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

int Contracts(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

constexpr const char* kContractsTable = "create table if not exists b_run_contracts (id integer primary key)";
constexpr const char* kContracts10000
    = "insert into b_run_contracts select g from generate_series(1, 10000) g on conflict do nothing";
constexpr const char* kProcedure = R"(
create or replace function public.UAutoNachPenja(v_reestr integer, v_regim integer, v_forsubjid integer,
  v_forarendaid integer, v_rdat timestamp, v_platoper_id integer, v_user_id integer, v_realnach integer,
  inout v_allwork integer, inout v_allok integer, inout v_allwarn integer, inout v_allerr integer,
  inout v_allsubjsum integer, inout v_allsum numeric, inout v_rdatsum numeric, inout v_resstr text,
  v_protocolsession_id integer, v_withkbkmanual text, v_manualstartdat timestamp, v_spunpstate_id integer,
  inout v_allsumpenja numeric, inout v_allsumuv numeric, inout v_rdatsumpenja numeric, inout v_rdatsumuv numeric,
  inout v_unachplat_id integer, inout v_unachplat_poolcount integer, inout v_uarprotocol_id integer,
  inout v_uarprotocol_poolcount integer, v_unachplatlog_session_id integer, inout v_checkcode integer,
  v_spbase_id integer, v_forspardogtype_id integer) language plpgsql as $$
begin
  insert into UNachPlat (ID, Arenda_ID, SpUNPReestr_ID, SpUNPState_ID, SpUNPType_ID, UPlatOper_ID, Dat, Summa, User_ID)
  select nextval(gen.GenSequence('UNachPlat')), c.id, v_reestr, v_spunpstate_id, 3, v_platoper_id, v_rdat, 12.34, v_user_id
    from b_run_contracts c where c.id <= v_forspardogtype_id;
  get diagnostics v_allwork = row_count;
  v_allok := v_allwork; v_allsum := v_allwork * 12.34; v_resstr := 'Пени начислены'; v_checkcode := 1;
end $$;
)";

void Prepare()
{
    static const bool done = [] {
        shared::TOrmelConnection c;
        TheDemo().Open(c);
        for (const char* sql : {kContractsTable, kContracts10000, "analyze b_run_contracts", kProcedure})
            c.SqlConnection().Execute(QString::fromUtf8(sql));
        return true;
    }();
    (void)done;
}

struct TRunServer : TBenchServerSide {
    TRunServer()
        : TBenchServerSide(TheDemo(), TheDemo().Name)
    {
    }
};

// A bare libpq connection to the benchmark's database; a failed statement skips the benchmark.
// Untimed: the run's rows go again, so every run writes into a table of the same size whichever side
// runs first.
void Forget(TBareConnection& ABare, const std::string& AOperation)
{
    ABare.State.PauseTiming();
    ABare.Exec("delete from UNachPlat where UPlatOper_ID = $1", {AOperation});
    ABare.Exec("delete from UPlatOper where ID = $1", {AOperation});
    ABare.State.ResumeTiming();
}

void BM_PenaltyRunThroughOrmhost(benchmark::State& state)
{
    Prepare();
    static TRunServer side;
    TBareConnection bare {state};
    for (auto _ : state) {
        Variant oper {0}, work {0}, ok {0}, warn {0}, err {0}, subj {0}, sum {0.0}, res {QString()};
        const Variant r = side.Client.AppServer().Call("UAutoNachPenja", 200, 0, 0, 1, TDateTime::Now(), 2,
            QStringLiteral("bench"), QStringLiteral("N"), Contracts(state), oper, work, ok, warn, err, subj, sum, res);
        if (r.AsInteger() != 0 || work.AsInteger() != Contracts(state))
            state.SkipWithError("the run failed");
        Forget(bare, std::to_string(oper.AsInteger()));
    }
    state.SetItemsProcessed(state.iterations() * Contracts(state));
}

// Baseline: the statements the member comes to (the operation's id and row, the procedure, the
// commit), sent by bare libpq in one transaction; the procedure's own work is the same on both sides.
void BM_PenaltyRunBareStatements(benchmark::State& state)
{
    Prepare();
    TBareConnection bare {state};
    for (auto _ : state) {
        bare.Exec("begin");
        const std::string id = bare.Exec("select gen.GetGenValue('UPlatOper')");
        bare.Exec("insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, Dat, SpUNPState_ID, Prim, "
                  "LastAccess) values ($1, 200, 1, date_trunc('minute', localtimestamp), 151, date_trunc('minute', now()), 2, "
                  "'bench', date_trunc('minute', localtimestamp))",
            {id});
        bare.Exec("select * from UAutoNachPenja(v_reestr => 200, v_regim => 1, v_forsubjid => 0, v_forarendaid => 0, "
                  "v_rdat => now()::timestamp, v_platoper_id => $1, v_user_id => 1, v_realnach => 1, v_allwork => 0, "
                  "v_allok => 0, v_allwarn => 0, v_allerr => 0, v_allsubjsum => 0, v_allsum => 0, v_rdatsum => 0, "
                  "v_resstr => '', v_protocolsession_id => 0, v_withkbkmanual => 'N', v_manualstartdat => null, "
                  "v_spunpstate_id => 2, v_allsumpenja => 0, v_allsumuv => 0, v_rdatsumpenja => 0, v_rdatsumuv => 0, "
                  "v_unachplat_id => 0, v_unachplat_poolcount => 0, v_uarprotocol_id => 0, v_uarprotocol_poolcount => 0, "
                  "v_unachplatlog_session_id => 0, v_checkcode => 0, v_spbase_id => null, v_forspardogtype_id => $2)",
            {id, std::to_string(Contracts(state))});
        bare.Exec("commit");
        Forget(bare, id);
    }
    state.SetItemsProcessed(state.iterations() * Contracts(state));
}

} // namespace

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

BENCHMARK(BM_PenaltyRunBareStatements)->Apply(Sizes);
BENCHMARK(BM_PenaltyRunThroughOrmhost)->Apply(Sizes);
