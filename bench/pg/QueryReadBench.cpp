// Opening a TOrmelQuery on 10 000 and 100 000 rows x 20 mixed columns (records in the dataset's
// store, fields with origins; rows streamed and decoded as they arrive), against the bare libpq loop
// that converts every value into fresh Variants on one thread (BareLibpqTyped), on the whole result
// and streamed as ours. Process CPU time of all threads is reported beside wall time.
// The memory an opening takes at its peak is reported against the raw size of the values (texts
// as UTF-16, decimals as 17 bytes) and the loaded dataset's own size.
// Then 20 queries of 10 000 rows opening together on 20 threads against the same 20 opened one
// after another: the peak thread count of the process shows that no query starts threads of its own.
// The same cluster rules as bench_pg_read (BenchCluster.h).
//
// Run:  build/bench/pg/bench_query_read --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "BenchCluster.h"
#include "shared/OrmelQuery.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <atomic>
#include <fstream>
#include <malloc.h>
#include <thread>

using namespace ormel;
using namespace ormel::bench;
using namespace ormel::shared;

namespace {

int Rows(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

QString SelectText(int rows)
{
    return QStringLiteral("select * from %1.%2")
        .arg(TheCluster().Schema, rows == kSmallRows ? QStringLiteral("bench_rows_10k") : QStringLiteral("bench_rows"));
}

std::unique_ptr<TOrmelConnection> Connect()
{
    const Cluster& cl = TheCluster();
    auto conn = std::make_unique<TOrmelConnection>();
    conn->SetDBType(sqlPostgreSQL);
    conn->SetParamsPostgres({"DriverID=PG", "Server=" + cl.Host, "Port=" + cl.Port, "User_Name=" + cl.User, "Database=postgres"});
    conn->Open();
    return conn;
}

// Baseline: the bare libpq loop on the whole result, text form.
void BM_BareLibpqTyped(benchmark::State& state)
{
    BareLibpqTyped(state, SelectText(Rows(state)).toStdString(), Rows(state));
}

// Baseline of the same form as ours: from its second opening a query asks for binary results.
void BM_BareLibpqTypedBinary(benchmark::State& state)
{
    BareLibpqTyped(state, SelectText(Rows(state)).toStdString(), Rows(state), true);
}

// Baseline of the same form and the same streaming as ours: binary rows taken one at a time in
// libpq's single-row mode, so that the whole result is never held (what our peak memory needs).
void BM_BareLibpqTypedBinaryStreamed(benchmark::State& state)
{
    BareLibpqTyped(state, SelectText(Rows(state)).toStdString(), Rows(state), true, true);
}

double StatusMB(const char* key)
{
    std::ifstream status("/proc/self/status");
    const std::string k = std::string(key) + ':';
    for (std::string line; std::getline(status, line);)
        if (line.rfind(k, 0) == 0)
            return std::stod(line.substr(k.size())) / 1024.0;
    return 0;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The values of the dataset's records at their raw size.
double RawMB(const db::TDataSet& ds)
{
    const db::TRecordLayout& l = ds.Layout();
    double bytes = 0;
    for (db::TRecordId id : ds.VisibleRecords()) {
        const std::byte* rec = ds.Store().Buffer(id);
        for (int s = 0; s < l.SlotCount(); ++s) {
            if (l.IsNull(rec, s))
                continue;
            switch (l.Slot(s).Kind) {
            case db::TSlotKind::String: bytes += 2.0 * static_cast<double>(l.TextView(rec, s).size()); break;
            case db::TSlotKind::Bytes: bytes += static_cast<double>(l.Ref<QByteArray>(rec, s).size()); break;
            case db::TSlotKind::Decimal: bytes += 17; break;
            case db::TSlotKind::Int32: bytes += 4; break;
            case db::TSlotKind::Bool: bytes += 1; break;
            default: bytes += 8; break;
            }
        }
    }
    return bytes / 1e6;
}

// Arg 1: closing (freeing the records) is timed too; 0: only the reading, with its peak memory
void BM_OrmelQueryOpen(benchmark::State& state)
{
    const auto conn = Connect();
    TOrmelQuery q;
    q.SetConnection(conn.get());
    q.SetSQL(SelectText(Rows(state)));
    const bool measure = state.range(1) == 0;
    double peak = 0, raw = 0, dataset = 0, before = 0;
    for (auto _ : state) {
        if (measure) {
            state.PauseTiming();
            malloc_trim(0); // what the last pass freed goes back, so that the peak is this pass's own
            before = StatusMB("VmRSS");
            ResetPeak();
            state.ResumeTiming();
        }
        q.Open();
        if (measure)
            state.PauseTiming();
        if (q.RecordCount() != Rows(state))
            state.SkipWithError("wrong row count");
        if (measure) {
            peak = std::max(peak, StatusMB("VmHWM") - before);
            if (raw == 0) {
                raw = RawMB(q);
                dataset = static_cast<double>(q.BytesUsed()) / 1e6;
            }
        }
        q.Close();
        if (measure)
            state.ResumeTiming();
    }
    if (measure) {
        state.counters["peakMB"] = peak;
        state.counters["rawMB"] = raw;
        state.counters["datasetMB"] = dataset;
        state.counters["peak/raw"] = peak / raw;
    }
    state.SetItemsProcessed(state.iterations() * Rows(state));
}

int ThreadsNow()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return 0;
}

// Arg 1: the 20 open on 20 threads at once; 0, the baseline: one after another on this thread.
void BM_TwentyQueries(benchmark::State& state)
{
    constexpr int kQueries = 20;
    std::vector<std::unique_ptr<TOrmelConnection>> conns;
    std::vector<std::unique_ptr<TOrmelQuery>> queries;
    for (int i = 0; i < kQueries; ++i) {
        conns.push_back(Connect());
        queries.push_back(std::make_unique<TOrmelQuery>());
        queries.back()->SetConnection(conns.back().get());
        queries.back()->SetSQL(SelectText(kSmallRows));
    }
    const bool together = state.range(0) == 1;
    state.SetLabel(together ? "20 threads at once" : "one after another");
    int peak = 0;
    for (auto _ : state) {
        std::atomic<bool> running {true};
        std::thread watch([&] {
            while (running) {
                peak = std::max(peak, ThreadsNow());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        if (together) {
            std::vector<std::thread> threads;
            for (auto& q : queries)
                threads.emplace_back([&q] { q->Open(); });
            for (std::thread& t : threads)
                t.join();
        } else {
            for (auto& q : queries)
                q->Open();
        }
        running = false;
        watch.join();
        for (auto& q : queries) {
            if (q->RecordCount() != kSmallRows)
                state.SkipWithError("wrong row count");
            q->Close();
        }
    }
    state.counters["peak_threads"] = peak;
    state.SetItemsProcessed(state.iterations() * kQueries * kSmallRows);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

} // namespace

BENCHMARK(BM_BareLibpqTyped)->Arg(kSmallRows)->Arg(kRows)->Apply(Sizes);
BENCHMARK(BM_BareLibpqTypedBinary)->Arg(kSmallRows)->Arg(kRows)->Apply(Sizes);
BENCHMARK(BM_BareLibpqTypedBinaryStreamed)->Arg(kSmallRows)->Arg(kRows)->Apply(Sizes);
BENCHMARK(BM_OrmelQueryOpen)->Args({kSmallRows, 1})->Args({kRows, 1})->Args({kRows, 0})->Apply(Sizes);
BENCHMARK(BM_TwentyQueries)->Arg(0)->Arg(1)->Apply(Sizes);
