// The dated-row rules over a client dataset beside the same tests over a plain array: 10 000 and
// 100 000 rows of one key, consecutive one-day periods with a share each, the last row checked against all the
// others. The difference is the cost of walking the dataset (field lookups, variants, the cursor).
//
// Run:  build/bench/client/bench_client_checks
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/checks/RowRules.h"
#include "client/services/core/CardInterfaces.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;

namespace {

constexpr int kRows = 10000;
const TDateTime kStart = TDateTime::EncodeDate(2000, 1, 1);

std::unique_ptr<TOrmelClientDataSet> MakeDataSet(int ARows)
{
    auto ds = std::make_unique<TOrmelClientDataSet>();
    ds->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds->AddField(QStringLiteral("Key_ID"), TFieldType::ftInteger);
    ds->AddField(QStringLiteral("BegDat"), TFieldType::ftDateTime);
    ds->AddField(QStringLiteral("EndDat"), TFieldType::ftDateTime);
    ds->AddField(QStringLiteral("Dolja_Up"), TFieldType::ftFloat);
    ds->AddField(QStringLiteral("Dolja_Down"), TFieldType::ftFloat);
    ds->CreateDataSet();
    for (int i = 0; i < ARows; ++i) {
        const TDateTime day(kStart.Value() + i);
        ds->AppendRecord({Variant(int32_t(i + 1)), Variant(int32_t(1)), Variant(day), Variant(day), Variant(1.0), Variant(2.0)});
    }
    ds->Last();
    return ds;
}

std::vector<TDatedRow> MakeRows(int ARows)
{
    std::vector<TDatedRow> rows;
    rows.reserve(ARows);
    for (int i = 0; i < ARows; ++i) {
        const int64_t day = TDateTime(kStart.Value() + i).DayNumber();
        rows.push_back({1, day, day, 1.0, 2.0});
    }
    return rows;
}

// Baseline: the same overlap test over a plain array of the same rows, no dataset walked.
void BM_ArrayPeriodsOverlap(benchmark::State& AState)
{
    const std::vector<TDatedRow> rows = MakeRows(int(AState.range(0)));
    for (auto _ : AState)
        benchmark::DoNotOptimize(PeriodsOverlapInRows(rows, rows.size() - 1));
    AState.SetItemsProcessed(AState.iterations() * AState.range(0));
}

void BM_DataSetPeriodsOverlap(benchmark::State& AState)
{
    CheckSettings().AutoCorrectCrossPeriods = false;
    auto ds = MakeDataSet(int(AState.range(0)));
    bool ok = true;
    for (auto _ : AState)
        ok = CheckPeriodsOverlap(ds.get(), QStringLiteral("Key_ID")) && ok;
    if (!ok)
        AState.SkipWithError("an overlap where there is none");
    AState.SetItemsProcessed(AState.iterations() * AState.range(0));
}

// Baseline: the same share sum over a plain array of the same rows, no dataset walked.
void BM_ArrayDoljaSum(benchmark::State& AState)
{
    const std::vector<TDatedRow> rows = MakeRows(int(AState.range(0)));
    for (auto _ : AState)
        benchmark::DoNotOptimize(DoljaSumInRows(rows, rows.size() - 1));
    AState.SetItemsProcessed(AState.iterations() * AState.range(0));
}

void BM_DataSetDoljaSum(benchmark::State& AState)
{
    auto ds = MakeDataSet(int(AState.range(0)));
    bool ok = true;
    for (auto _ : AState)
        ok = CheckSubjDoljaSum(ds.get(), QStringLiteral("Key_ID")) && ok;
    if (!ok)
        AState.SkipWithError("a share above one where there is none");
    AState.SetItemsProcessed(AState.iterations() * AState.range(0));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(kRows)->Arg(kRows * 10)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
}

} // namespace

BENCHMARK(BM_ArrayPeriodsOverlap)->Apply(Sizes);
BENCHMARK(BM_DataSetPeriodsOverlap)->Apply(Sizes);
BENCHMARK(BM_ArrayDoljaSum)->Apply(Sizes);
BENCHMARK(BM_DataSetDoljaSum)->Apply(Sizes);
