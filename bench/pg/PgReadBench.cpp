// Reading a list of 10 000 and 100 000 rows x 20 mixed columns into Variants of their kinds: our
// result (TPgResult::ReadRow) in the text and in the binary form (as production asks once a text's
// columns are known) and our cursor stream, against the bare libpq loop that converts every value
// the same way into fresh Variants (BareLibpqTyped), in the text and in the binary form. The server
// backend's CPU time per pass is reported beside.
//
// Run:  build/bench/pg/bench_pg_read --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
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

int Rows(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

// Baseline: the bare libpq loop, text form.
void BM_BareLibpqTyped(benchmark::State& state)
{
    BareLibpqTyped(state, SelectOf(Rows(state)), Rows(state));
}

// The same loop on the binary form: what asking for binary results would save here and on the server.
void BM_BareLibpqTypedBinary(benchmark::State& state)
{
    BareLibpqTyped(state, SelectOf(Rows(state)), Rows(state), true);
}

// Ours, the text form (baseline BM_BareLibpqTyped: the same conversions into fresh Variants) and,
// with range(1) = 1, the binary form production asks for (baseline BM_BareLibpqTypedBinary).
void BM_ResultToVariants(benchmark::State& state)
{
    TPgConnection c(TheCluster().Params);
    c.Open();
    const QString sql = QString::fromStdString(SelectOf(Rows(state)));
    TSqlExecOptions options;
    options.BinaryResults = state.range(1) == 1;
    c.Exec(sql, {}, options); // the first run shows the columns; from the second the form is known
    const double serverBefore = BackendCpuMs(c.Handle());
    for (auto _ : state) {
        const TPgResult r = c.Exec(sql, {}, options);
        if (r.Binary() != options.BinaryResults)
            state.SkipWithError("not in the form asked for");
        const int rows = r.RowCount(), cols = r.ColumnCount();
        std::vector<Variant> cells(static_cast<size_t>(rows) * static_cast<size_t>(cols));
        for (int i = 0; i < rows; ++i)
            r.ReadRow(i, &cells[static_cast<size_t>(i) * static_cast<size_t>(cols)]);
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["server_cpu_ms"]
        = benchmark::Counter((BackendCpuMs(c.Handle()) - serverBefore) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * Rows(state));
}

// Ours through a cursor, text form (baseline BM_BareLibpqTyped).
void BM_StreamToVariants(benchmark::State& state)
{
    TPgConnection c(TheCluster().Params);
    c.Open();
    const QString sql = QString::fromStdString(SelectOf(Rows(state)));
    for (auto _ : state) {
        std::vector<Variant> cells;
        size_t k = 0;
        c.Stream(sql, {}, 5000, [&](const ISqlResult& b) {
            const auto& r = static_cast<const TPgResult&>(b);
            const size_t cols = static_cast<size_t>(r.ColumnCount());
            cells.resize(k + static_cast<size_t>(r.RowCount()) * cols);
            for (int i = 0; i < r.RowCount(); ++i, k += cols)
                r.ReadRow(i, &cells[k]);
            return true;
        });
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * Rows(state));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(kSmallRows)->Arg(kRows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

void SizesAndForms(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({{kSmallRows, kRows}, {0, 1}})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

} // namespace

BENCHMARK(BM_BareLibpqTyped)->Apply(Sizes);
BENCHMARK(BM_BareLibpqTypedBinary)->Apply(Sizes);
BENCHMARK(BM_ResultToVariants)->Apply(SizesAndForms);
BENCHMARK(BM_StreamToVariants)->Apply(Sizes);
