// 100 and 1 000 register numbers drawn through the server's member over the socket transport beside
// the same database function called over a bare connection, with 100 000 numbers of the family in
// use.
//
// Run:  build/bench/server/bench_register_number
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

int Calls(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

void Seed(shared::TOrmelConnection& ADB)
{
    for (const char* sql : {"insert into SpReestrCategoryNum (ID, Name, NCounter) values (9001, 'bench', 100000)",
             "insert into SpReestrCategory (ID, Name, NTemplate, SpReestrCategoryNum_ID) values (9001, 'bench', '[Н(6)][#]', "
             "9001)",
             "insert into SpReestr (ID, Name, SpReestrCategory_ID) values (9001, 'bench', 9001)",
             "insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name)"
             " values (990001, 990001, 2, 9001, 1, 'b', 'b')",
             "insert into NReestr (ID, Key_ID, NReestr, DReestr, SimpleNumber, SpReestrCategoryNum_ID)"
             " select 990000 + n, 990001, n::text, '2020-01-01', n, 9001 from generate_series(1, 100000) n",
             "analyze NReestr"})
        ADB.SqlConnection().Execute(QString::fromUtf8(sql));
}

shared::TOrmelConnection& Bare()
{
    static shared::TOrmelConnection db;
    static bool seeded = false;
    if (!seeded) {
        TheDemo().Open(db);
        Seed(db);
        seeded = true;
    }
    return db;
}

// The bare side seeds the numbers before the server opens its connections.
struct TSeeded {
    TSeeded() { Bare(); }
};
struct TServerSide : TSeeded, TBenchServerSide {
    TServerSide()
        : TBenchServerSide(TheDemo(), TheDemo().Name)
    {
    }
};

TServerSide& Side()
{
    static TServerSide s;
    return s;
}

// Each side starts from the same family: no freed numbers and no reservations left by the other.
void ClearTheFamily()
{
    Bare().SqlConnection().Execute(QStringLiteral("delete from ReestrCategoryNumHole where SpReestrCategoryNum_ID = 9001"));
    Bare().SqlConnection().Execute(
        QStringLiteral("delete from ObjectLock where Object like 'ReestrCategorySimpleNumber-9001-%'"));
}

void BM_DrawThroughTheServer(benchmark::State& state)
{
    TServerSide& side = Side();
    ClearTheFamily();
    for (auto _ : state)
        for (int i = 0; i < Calls(state); ++i) {
            QString number, error;
            int32_t simple = 0, category = 0, family = 0, code = 0;
            side.Client.AppServer().Call("GetReestrCategoryNumber", int32_t(990001), int32_t(0), int32_t(1), number, simple,
                category, family, code, error);
        }
    state.SetItemsProcessed(state.iterations() * Calls(state));
}

// Baseline: the database function the member calls, over a bare connection: the draw itself
// without the call's round trip and the session's work.
void BM_DrawOverABareConnection(benchmark::State& state)
{
    sql::ISqlConnection& db = Bare().SqlConnection();
    ClearTheFamily();
    for (auto _ : state)
        for (int i = 0; i < Calls(state); ++i)
            db.Execute(QStringLiteral("select * from GetReestrCategoryNumber(990001, 0, 1, '', 0, 0, 0, 0, '')"));
    state.SetItemsProcessed(state.iterations() * Calls(state));
}

} // namespace

void Draws(benchmark::internal::Benchmark* b)
{
    b->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();
}
BENCHMARK(BM_DrawOverABareConnection)->Apply(Draws);
BENCHMARK(BM_DrawThroughTheServer)->Apply(Draws);
