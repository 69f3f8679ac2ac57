// Reading a list of 100 000 rows x 20 mixed columns into a TOrmelQuery (records in the dataset's
// store, fields with origins), side by side with a bare libpq loop that reads the same result into
// std::string. The same cluster rules as bench_pg_read (BenchCluster.h).
//
// Run:  build/bench/pg/bench_query_read
#include "BenchCluster.h"
#include "shared/OrmelQuery.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

using namespace ormel;
using namespace ormel::bench;
using namespace ormel::shared;

namespace {

QString SelectText()
{
    return QStringLiteral("select * from %1.bench_rows").arg(TheCluster().Schema);
}

void BM_BareLibpqToStdString(benchmark::State& state)
{
    BareLibpqToStrings(state, SelectText().toStdString().c_str());
}

void BM_OrmelQueryOpen(benchmark::State& state)
{
    const Cluster& cl = TheCluster();
    TOrmelConnection conn;
    conn.SetDBType(sqlPostgreSQL);
    conn.SetParamsPostgres({"DriverID=PG", "Server=" + cl.Host, "Port=" + cl.Port, "User_Name=" + cl.User, "Database=postgres"});
    conn.Open();
    TOrmelQuery q;
    q.SetConnection(&conn);
    q.SetSQL(SelectText());
    for (auto _ : state) {
        q.Open();
        if (q.RecordCount() != kRows)
            state.SkipWithError("wrong row count");
        if (state.range(0) == 0)
            state.PauseTiming();
        q.Close();
        if (state.range(0) == 0)
            state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_BareLibpqToStdString)->Unit(benchmark::kMillisecond)->MinTime(3);
// Arg 1: closing (freeing the records) is timed too; 0: only the reading
BENCHMARK(BM_OrmelQueryOpen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);
