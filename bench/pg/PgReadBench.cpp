// Reading a list of 100 000 rows x 20 mixed columns: our results into Variants, against a bare
// libpq loop that copies the same result into std::string.
//
// Run:  build/bench/pg/bench_pg_read
// It uses the cluster named by ORMEL_TEST_PGHOST / ORMEL_TEST_PGPORT / ORMEL_TEST_PGUSER when
// ORMEL_TEST_PGHOST is set; otherwise it starts its own with tests/support/pgcluster.sh in
// /tmp/ormel-pgbench-<pid> on port 54339 and stops it at the end.
#include "BenchCluster.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

using namespace ormel;
using namespace ormel::sql;
using namespace ormel::bench;

namespace {

void BM_BareLibpqToStdString(benchmark::State& state)
{
    BareLibpqToStrings(state, kSelect);
}

void BM_ResultToVariants(benchmark::State& state)
{
    TPgConnection c(TheCluster().Params);
    c.Open();
    std::vector<Variant> cells;
    for (auto _ : state) {
        const TPgResult r = c.Exec(kSelect);
        const int rows = r.RowCount(), cols = r.ColumnCount();
        cells.resize(static_cast<size_t>(rows) * static_cast<size_t>(cols));
        for (int i = 0; i < rows; ++i)
            r.ReadRow(i, &cells[static_cast<size_t>(i) * static_cast<size_t>(cols)]);
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_StreamToVariants(benchmark::State& state)
{
    TPgConnection c(TheCluster().Params);
    c.Open();
    std::vector<Variant> cells;
    for (auto _ : state) {
        size_t k = 0;
        c.Stream(kSelect, {}, static_cast<int>(state.range(0)), [&](const ISqlResult& b) {
            const auto& r = static_cast<const TPgResult&>(b);
            const size_t cols = static_cast<size_t>(r.ColumnCount());
            cells.resize(k + static_cast<size_t>(r.RowCount()) * cols);
            for (int i = 0; i < r.RowCount(); ++i, k += cols)
                r.ReadRow(i, &cells[k]);
            return true;
        });
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_BareLibpqToStdString)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_ResultToVariants)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_StreamToVariants)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(3);
