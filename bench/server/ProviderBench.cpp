// The provider calls through a running server, side by side with the same work done directly:
//   - reading 100 000 rows x 20 columns into a client dataset (AS_GetRecords over the socket
//     transport, an answer of about 20 MB, the packet decoded into the dataset's records) against
//     a bare libpq loop that converts every value to its type into fresh Variants;
//   - applying a delta of 1 000 modified rows (AS_ApplyUpdates) against the same 1 000 UPDATE
//     statements sent directly in one transaction.
// Process CPU time is reported beside wall time: the server decodes on its own threads.
// The cluster rules are those of the read benchmarks (BenchCluster.h).
//
// Run:  build/bench/server/bench_provider
#include "BenchCluster.h"
#include "BenchServerSide.h"
#include "QtTestApp.h"
#include "db/ClientDataSet.h"
#include "rpc/DispatchConnection.h"
#include "rpc/RemoteAppServer.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/interface/IDMInterface.h"
#include "sql/PgTypes.h"

#include <QTemporaryDir>

using namespace ormel;
using namespace ormel::bench;

namespace {

constexpr int kUpdateRows = 1000;

// The server's work log goes to a folder of its own, set before the server starts.
struct TLogFolder {
    QTemporaryDir Dir;
    TLogFolder() { server::SetWorkLogFolder(Dir.path()); }
};
struct TServerSide : TLogFolder, TBenchServerSide {
    TServerSide()
        : TBenchServerSide(TheCluster(), QStringLiteral("postgres"))
    {
    }
};

TServerSide& Side()
{
    static TServerSide s;
    return s;
}

QString Table(const char* AName)
{
    return TheCluster().Schema + QLatin1Char('.') + QLatin1String(AName);
}

// A client dataset over a provider of the server that reads the table with its own command text.
void ReadingTable(db::TClientDataSet& ADataSet, const char* ATable)
{
    ADataSet.SetRemoteServer(Side().AppServer.get());
    ADataSet.SetProviderName(QStringLiteral("SpWallMaterialProv"));
    ADataSet.SetCommandText(QStringLiteral("select * from ") + Table(ATable));
}

void BM_GetRecordsThroughOrmhost(benchmark::State& state)
{
    db::TClientDataSet cds;
    ReadingTable(cds, "bench_rows");
    for (auto _ : state) {
        cds.Open();
        if (cds.RecordCount() != kRows)
            state.SkipWithError("wrong row count");
        cds.Close();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    cds.Open(); // the size of the answer, untimed
    state.counters["answerMB"] = static_cast<double>(cds.Data().AsBytes().size()) / 1e6;
    cds.Close();
}

// Baseline: the bare libpq loop converting every value into fresh Variants on one thread.
void BM_BareLibpqTyped(benchmark::State& state)
{
    BareLibpqTyped(state, kSelect, kRows);
}

void PrepareUpdateTable()
{
    static bool done = false;
    if (done)
        return;
    TPgConnection c(TheCluster().Params);
    c.Open();
    c.ExecCommand("create table bench_upd (id int4 primary key, name varchar(100), amount numeric(15,2))");
    c.ExecCommand(
        QStringLiteral("insert into bench_upd select g, 'Строка ' || g, g from generate_series(1, %1) g").arg(kUpdateRows));
    done = true;
}

void BM_ApplyUpdatesThroughOrmhost(benchmark::State& state)
{
    PrepareUpdateTable();
    db::TClientDataSet cds;
    ReadingTable(cds, "bench_upd");
    for (auto _ : state) {
        state.PauseTiming();
        cds.Close();
        cds.Open();
        for (cds.First(); !cds.Eof(); cds.Next()) {
            cds.Edit();
            db::TField& f = cds.FieldByName(QStringLiteral("amount"));
            f.SetValue(Variant(Decimal::FromDouble(f.Value().AsFloat() + 1, 2)));
            cds.Post();
        }
        state.ResumeTiming();
        if (cds.ApplyUpdates(0) != 0)
            state.SkipWithError("refused records");
    }
    state.SetItemsProcessed(state.iterations() * kUpdateRows);
}

// The statements the provider sends for the same delta (the key and every compared field in the
// WHERE), in one transaction, without the values read back.
void BM_DirectUpdates(benchmark::State& state)
{
    PrepareUpdateTable();
    TPgConnection holder(TheCluster().Params);
    holder.Open();
    PGconn* c = holder.Handle();
    const std::string text = "update " + TheCluster().Schema.toStdString()
        + ".bench_upd set amount = $1 where id = $2 and name = $3 and amount = $4";
    for (auto _ : state) {
        state.PauseTiming();
        PGresult* rows = PQexec(c, "select id, name, amount from bench_upd order by id");
        std::vector<std::array<std::string, 4>> args(static_cast<size_t>(PQntuples(rows)));
        for (int i = 0; i < PQntuples(rows); ++i)
            args[static_cast<size_t>(i)] = {std::to_string(std::stod(PQgetvalue(rows, i, 2)) + 1), PQgetvalue(rows, i, 0),
                PQgetvalue(rows, i, 1), PQgetvalue(rows, i, 2)};
        PQclear(rows);
        state.ResumeTiming();
        PQclear(PQexec(c, "begin"));
        for (const auto& a : args) {
            const char* values[4] = {a[0].c_str(), a[1].c_str(), a[2].c_str(), a[3].c_str()};
            PGresult* r = PQexecParams(c, text.c_str(), 4, nullptr, values, nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_COMMAND_OK || std::string(PQcmdTuples(r)) != "1")
                state.SkipWithError("update failed");
            PQclear(r);
        }
        PQclear(PQexec(c, "commit"));
    }
    state.SetItemsProcessed(state.iterations() * kUpdateRows);
}

} // namespace

BENCHMARK(BM_BareLibpqTyped)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);
BENCHMARK(BM_GetRecordsThroughOrmhost)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);
BENCHMARK(BM_DirectUpdates)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);
BENCHMARK(BM_ApplyUpdatesThroughOrmhost)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3);
