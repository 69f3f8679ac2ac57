// 1 000 and 10 000 steps of a mass operation through a running server (the member MassOperChecks: the
// check that the procedure is its operation's, the procedure's declaration once a run, one transaction per object,
// the status and text back) beside the same number of calls of the database function massoperchecks, each in
// a transaction of its own, sent by bare libpq. Goal: within 1.5x. Process CPU beside wall time: the
// server has threads. Each run's check marks and protocol rows are deleted untimed.
//
// Run:  build/bench/server/bench_massoper_steps --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include "BenchBareConnection.h"
#include "BenchDemo.h"
#include "BenchServerSide.h"
#include "QtTestApp.h"

#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

constexpr int kSteps = 10000;
constexpr int kFirstObject = 800000001;
constexpr int kRun = 800000001; // the journal row the steps write their protocol to
constexpr int kOperation = 4; // "Установка признака", procedure MassOperChecks
constexpr int kCheckName = 1;

// 10 000 premises in the register, a run of the operation.
constexpr const char* kObjects
    = "insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) select g, g, 2, "
      "1, 1, 'bench', 'bench' from generate_series(800000001, 800010000) g on conflict do nothing";
constexpr const char* kRunRow = "insert into MassOper (ID, SpMassOper_ID, User_ID, DatOper) values (800000001, 4, 1, now()) on "
                                "conflict do nothing";

void Prepare()
{
    static const bool done = [] {
        shared::TOrmelConnection c;
        TheDemo().Open(c);
        for (const char* sql : {kObjects, kRunRow, "analyze Appart"})
            c.SqlConnection().Execute(QString::fromUtf8(sql));
        return true;
    }();
    (void)done;
}

// Every run starts from objects without the mark and an empty protocol.
void Clean(TBareConnection& ABare)
{
    ABare.Exec("delete from Checks where Key_ID between 800000001 and 800010000");
    ABare.Exec("delete from MassOperProtocol where MassOper_ID = 800000001");
    ABare.Exec("delete from Audit where Key_ID between 800000001 and 800010000");
}

// The same between two timed runs, untimed.
void Forget(TBareConnection& ABare)
{
    ABare.State.PauseTiming();
    Clean(ABare);
    ABare.State.ResumeTiming();
}

void BM_MassOperStepsThroughOrmhost(benchmark::State& state)
{
    Prepare();
    static TBenchServerSide side(TheDemo(), TheDemo().Name);
    TBareConnection bare {state};
    Clean(bare);
    for (auto _ : state) {
        for (int i = 0; i < int(state.range(0)); ++i) {
            Variant status {0}, text {QString()};
            side.Client.AppServer().Call("MassOperChecks", 1, kOperation, QStringLiteral("MassOperChecks"), 1, kFirstObject + i,
                kCheckName, Variant::Null(), QStringLiteral("N"), kRun, status, text);
            if (status.AsInteger() != 0) {
                state.SkipWithError(text.AsString().toStdString().c_str());
                break;
            }
        }
        Forget(bare);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: the database function the member runs, called by bare libpq in a transaction per object.
void BM_MassOperStepsBareCalls(benchmark::State& state)
{
    Prepare();
    TBareConnection bare {state};
    Clean(bare);
    for (auto _ : state) {
        for (int i = 0; i < int(state.range(0)); ++i) {
            bare.Exec("begin");
            const std::string status = bare.Exec(
                "select v_spoperstatus_id from massoperchecks(v_userid => 1, v_spmassoper_id => 4, v_massoper_id => 800000001, "
                "v_opertype => 1, v_key_id => $1, v_spcheckname_id => 1, v_prim => null, v_isdel => 'N', v_spoperstatus_id => 0, "
                "v_resstr => '')",
                {std::to_string(kFirstObject + i)});
            bare.Exec("commit");
            if (status != "0") {
                state.SkipWithError("the step was refused");
                break;
            }
        }
        Forget(bare);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_MassOperStepsBareCalls)
    ->Arg(kSteps / 10)
    ->Arg(kSteps)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_MassOperStepsThroughOrmhost)
    ->Arg(kSteps / 10)
    ->Arg(kSteps)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
