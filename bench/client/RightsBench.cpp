// The rights questions and single values of the client's service layer through a running server,
// side by side with the same work sent by bare libpq:
//  - 100 and 1 000 distinct rights questions through AdmUserCan with the answer cache off (one server call
//    each) against the same AdmUserCanMain calls as bare SQL, then the same questions again with
//    the cache on (answered on the client);
//  - 1 and 10 GetSQLInt calls through a temporary dataset (a provider copy made, read and freed on
//    the server) against the same queries through bare libpq.
// The session is an ordinary user's (3), so that the server looks the grants up.
//
// Run:  build/bench/client/bench_client_rights
#include "BenchDemo.h"
#include "BenchServerSide.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/Adm.h"
#include "server/utils/ServerWorkLog.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace ormel;
using namespace ormel::bench;
using namespace ormel::client;
using namespace ormel::client::services;

namespace {

constexpr int kQuestions = 1000;
constexpr int kUser = 3;

struct TRightsSide {
    TBenchServerSide Server {TheDemo(), TheDemo().Name, kUser};
    TDM DM;
    std::unique_ptr<TClientServices> Services;
    TRightsSide()
    {
        DM.SConnection.SetAddress(QStringLiteral("127.0.0.1:%1").arg((*Server.Host)->SocketPort()));
        DM.SetCurrentConnection(&DM.SConnection);
        DM.SConnection.SetConnected(true);
        // the session's own connection to the database, as a login makes it
        DM.GetDMAppServer().Call(QStringLiteral("InitConnection"), QStringLiteral("bench"));
        Services = std::make_unique<TClientServices>(DM);
        Services->UI = {};
        Services->UI.Warning = [](const QString&) {};
        // a question that fails never reached the server's answer: the figures would be void
        Services->UI.Error = [](const QString& AText) {
            std::fprintf(stderr, "bench_client_rights: %s\n", AText.toLocal8Bit().constData());
            std::abort();
        };
        Services->UserID = kUser;
        Services->UserBaseID = 1;
        SetServices(Services.get());
    }
    ~TRightsSide() { SetServices(nullptr); }
};

TRightsSide& Side()
{
    static TRightsSide s;
    return s;
}

// 1 000 distinct questions: 10 registers x 4 main operations x 25 states.
TRightQuestion Question(int i)
{
    static const int registers[] = {1, 2, 16, 17, 18, 20, 21, 110, 130, 157};
    TRightQuestion q;
    q.SpBase_ID = 1;
    q.SpReestr_ID = registers[i % 10];
    q.AdmSpMainOper_ID = 1 + (i / 10) % 4;
    q.SpState_ID = i / 40;
    return q;
}

TRightAsk Quiet()
{
    TRightAsk a;
    a.ShowMessage = false;
    a.QueryKind = 2; // the kind is given, as the lists pass it
    return a;
}

void BM_AdmUserCanCacheOff(benchmark::State& state)
{
    Side(); // the context whose rights settings are set
    client::services::RightsSettings().WithAdmArr = false;
    int allowed = 0;
    const int questions = int(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < questions; ++i)
            allowed += AdmUserCan(Question(i), Quiet());
    state.counters["allowed"] = benchmark::Counter(allowed, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baselines' own connection to the demo database, beside the session's.
std::unique_ptr<TPgConnection> DemoConnection()
{
    TPgConnectParams params = TheDemo().Params;
    params.Set("dbname", TheDemo().Name);
    auto c = std::make_unique<TPgConnection>(params);
    c->Open();
    return c;
}

// Baseline: the procedure the server runs for each question, as bare SQL over the same database.
void BM_BareAdmUserCanMain(benchmark::State& state)
{
    const std::unique_ptr<TPgConnection> own = DemoConnection();
    TPgConnection& c = *own;
    int allowed = 0;
    const int questions = int(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < questions; ++i) {
            const TRightQuestion q = Question(i);
            allowed += c.Exec(QStringLiteral("select AdmUserCanMainProc(%1, %2, %3, %4, %5, -1, '', '', -1, 0)")
                                  .arg(kUser)
                                  .arg(q.SpBase_ID)
                                  .arg(q.SpReestr_ID)
                                  .arg(q.AdmSpMainOper_ID)
                                  .arg(q.SpState_ID))
                           .Value(0, 0)
                           .AsInteger();
        }
    state.counters["allowed"] = benchmark::Counter(allowed, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AdmUserCanCacheOn(benchmark::State& state)
{
    Side(); // the context whose rights settings are set
    client::services::RightsSettings().WithAdmArr = true;
    InitRightsCache();
    for (int i = 0; i < int(state.range(0)); ++i) // the first pass fills the cache
        AdmUserCan(Question(i), Quiet());
    int allowed = 0;
    const int questions = int(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < questions; ++i)
            allowed += AdmUserCan(Question(i), Quiet());
    state.counters["allowed"] = benchmark::Counter(allowed, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

const char* const kCountSQL = "select count(*) from SpState";

void BM_GetSQLIntThroughTempDataSet(benchmark::State& state)
{
    Side();
    int n = 0;
    for (auto _ : state)
        for (int64_t k = 0; k < state.range(0); ++k)
            n += GetSQLInt(QString::fromLatin1(kCountSQL));
    benchmark::DoNotOptimize(n);
}

// Baseline: the same query through bare libpq, its one value read.
void BM_BareLibpqSingleValue(benchmark::State& state)
{
    const std::unique_ptr<TPgConnection> own = DemoConnection();
    TPgConnection& c = *own;
    int n = 0;
    for (auto _ : state)
        for (int64_t k = 0; k < state.range(0); ++k)
            n += c.Exec(QString::fromLatin1(kCountSQL)).Value(0, 0).AsInteger();
    benchmark::DoNotOptimize(n);
}

} // namespace

BENCHMARK(BM_AdmUserCanCacheOff)
    ->Arg(kQuestions / 10)
    ->Arg(kQuestions)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_BareAdmUserCanMain)
    ->Arg(kQuestions / 10)
    ->Arg(kQuestions)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_AdmUserCanCacheOn)
    ->Arg(kQuestions / 10)
    ->Arg(kQuestions)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_GetSQLIntThroughTempDataSet)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_BareLibpqSingleValue)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
