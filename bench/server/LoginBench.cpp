// A log-in (account checks, the attempt count, the password against its stored form, the protocol
// row) beside the hash step alone, at a low iteration count and at the production one, so that the
// protocol's own cost shows next to the deliberate cost of the hash.
//
// Run:  build/bench/server/bench_login
// The demo database is built on the cluster of BenchPg (bench/pg/BenchCluster.h) and dropped at the end.
#include "BenchDemo.h"
#include "server/services/UserLogin.h"
#include "server/utils/PasswordHash.h"
#include "shared/OrmelConnection.h"

#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;
using namespace ormel::server;

namespace {

const QString kPassword = QStringLiteral("Пароль для замера 1");

void BM_HashStepAlone(benchmark::State& state)
{
    const QString stored = MakePasswordHash(kPassword, static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
        if (MatchStoredPassword(stored, kPassword) != TPasswordForm::pfHash)
            state.SkipWithError("no match");
}

void BM_Login(benchmark::State& state)
{
    const auto iterations = static_cast<int32_t>(state.range(0));
    shared::TOrmelConnection db;
    TheDemo().Open(db);
    db.SqlConnection().Execute(QStringLiteral("update AdmUsers set Password = :Password where ID = 1"),
        {{QStringLiteral("Password"), Variant(MakePasswordHash(kPassword, iterations)), TFieldType::ftString}});
    TQDMItem session(QStringLiteral("bench"), QByteArray("key"));
    const TWorkstation ws {QStringLiteral("127.0.0.1"), QStringLiteral("DOMAIN"), QStringLiteral("pc"), QStringLiteral("user")};
    for (auto _ : state) {
        TUserLogin login(db.SqlConnection(), session, iterations);
        QString err;
        if (login.Login(QStringLiteral("admin"), kPassword, ws, QString(), QString(), err) != 0)
            state.SkipWithError(err.toStdString().c_str());
    }
}

} // namespace

BENCHMARK(BM_HashStepAlone)->Arg(1000)->Arg(210000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Login)->Arg(1000)->Arg(210000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
