// The rent run over the whole register from the client's dialog against the same stored run alone
// (goal: within 1.2x). 10 000 contracts made from the demo's shop contract (130/2023-014: one tenant,
// one monthly scheme, one planned sum) are accrued for March 2024 in the mode that writes only where
// no accrual exists. The dialog's side goes through "Пуск": the run's driver with its progress
// window, ormhost's member with the operation row and its transaction, the stored run. The baseline
// writes the operation row and calls the stored run over a direct connection. Each run's rows are
// deleted untimed on both sides; ormhost's and the database backends' CPU are counters beside the
// process CPU.
//
// Run:  build/bench/client/bench_accrual_run --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include "BenchClientSession.h"
#include "client/payments/AccrualRunForms.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RefBookRows.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/LoginForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <benchmark/benchmark.h>
#include <unistd.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

struct ClientSide : BenchClient {
    ClientSide()
        : BenchClient(false)
    {
    }
};

// Copies of contract 2 with their tenant, scheme, object and planned sum, once per run of the program.
void MakeContracts(ClientSide& AClient, int ACount)
{
    static int made = 0;
    if (made >= ACount)
        return;
    const QString range = QStringLiteral("generate_series(%1, %2) g").arg(5000001 + made).arg(5000000 + ACount);
    auto copy = [&](const char* ATable, const char* AKeys) {
        AClient.Sql(QStringLiteral("insert into %1 select (jsonb_populate_record(t, jsonb_build_object(%2))).* from %1 t, %3 "
                                   "where t.%4")
                        .arg(QLatin1String(ATable), QLatin1String(AKeys), range,
                            QLatin1String(QByteArray(ATable) == "Arenda" ? "ID = 2" : "Arenda_ID = 2 and t.Key_ID = 2")));
    };
    copy("Arenda", "'id', g, 'main_id', g, 'group_id', g, 'dognum', 'Б-' || g");
    copy("ArSubj", "'id', g, 'key_id', g, 'arenda_id', g");
    copy("UNPThreme", "'id', g, 'key_id', g, 'arenda_id', g");
    copy("ArObj", "'id', g, 'key_id', g, 'arenda_id', g");
    copy("ArSum", "'id', g, 'key_id', g, 'arenda_id', g");
    AClient.Sql(QStringLiteral("analyze Arenda, ArSubj, UNPThreme, ArObj, ArSum"));
    made = ACount;
}

void UndoRun(ClientSide& AClient)
{
    AClient.Sql(QStringLiteral("delete from UNachPlat where UPlatOper_ID in (select ID from UPlatOper where SpPlatOperType_ID "
                               "in (100, 101) and ID > 3)"));
    AClient.Sql(QStringLiteral("delete from UArProtocol where UPlatOper_ID in (select ID from UPlatOper where SpPlatOperType_ID "
                               "in (100, 101) and ID > 3)"));
    AClient.Sql(QStringLiteral("delete from UPlatOper where SpPlatOperType_ID in (100, 101) and ID > 3"));
}

void BM_RentRunFromTheDialog(benchmark::State& state)
{
    ClientSide* session = Session<ClientSide>(state);
    if (!session)
        return;
    ClientSide& c = *session;
    MakeContracts(c, int(state.range(0)));
    UndoRun(c);
    double serverCpu = 0, dbCpu = 0;
    int accrued = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto backends = BackendsCpu();
        const double server = ServerCpuMs();
        client::services::SprChoice() = client::services::tSprCommonRecord();
        state.ResumeTiming();
        client::payments::TUAutoNachAPFrm dialog;
        dialog.Init(QString(), 200, 0, 0, 0, 0, 0, false, QString(), QString(), QString(), nullptr);
        dialog.UNPThremeEdit->setCurrentIndex(dialog.UNPThremeEdit->findData(1));
        dialog.PeriodCB->setCurrentIndex(dialog.PeriodCB->findData(3));
        dialog.EndPeriodCB->setCurrentIndex(dialog.EndPeriodCB->findData(3));
        dialog.GodEdit->setValue(2024);
        dialog.EndGodEdit->setValue(2024);
        dialog.DatEdit->setDate(QDate(2024, 3, 31));
        dialog.DoNachRB->setChecked(true);
        dialog.ProtocolCB->setChecked(false);
        dialog.OkBtn->click();
        state.PauseTiming();
        serverCpu += ServerCpuMs() - server;
        dbCpu += BackendsCpuSince(backends);
        if (!dialog.StartFlag) {
            state.SkipWithError(("the run failed: " + c.Last).toStdString().c_str());
            return;
        }
        shared::TOrmelConnection db;
        TheServer().Demo.Open(db);
        accrued = db.SqlConnection()
                      .Execute(QStringLiteral("select count(*) from UNachPlat where UPlatOper_ID = %1").arg(dialog.PlatOper_ID))
                      ->Value(0, 0)
                      .AsInteger();
        UndoRun(c);
        state.ResumeTiming();
    }
    state.counters["accruals"] = accrued;
    state.counters["ormhost_cpu_ms"] = serverCpu / double(state.iterations());
    state.counters["db_cpu_ms"] = dbCpu / double(state.iterations());
}

// Baseline: the operation row and the stored run over a direct connection, in one transaction.
void BM_RentStoredRunAlone(benchmark::State& state)
{
    ClientSide* session = Session<ClientSide>(state);
    if (!session)
        return;
    ClientSide& c = *session;
    MakeContracts(c, int(state.range(0)));
    UndoRun(c);
    shared::TOrmelConnection db;
    TheServer().Demo.Open(db);
    int run = 990300;
    double dbCpu = 0;
    int accrued = 0;
    for (auto _ : state) {
        ++run;
        state.PauseTiming();
        const auto backends = BackendsCpu();
        state.ResumeTiming();
        db.SqlConnection().Execute(QStringLiteral("begin"));
        db.SqlConnection().Execute(
            QStringLiteral("insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, SpUNPThreme_ID, "
                           "SpPeriod_ID, EndPeriod_ID, God, EndGod, Dat, SpUNPState_ID) "
                           "values (%1, 200, 1, now(), 100, 1, 3, 3, 2024, 2024, '2024-03-31', 2)")
                .arg(run));
        db.SqlConnection().Execute(
            QStringLiteral("select * from UAutoNachAP(200, 1, 0, 0, 0, 3, 3, 2024, '2024-03-31', 2, %1, 1, 1, "
                           "0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 2024, 0)")
                .arg(run));
        db.SqlConnection().Execute(QStringLiteral("commit"));
        state.PauseTiming();
        dbCpu += BackendsCpuSince(backends);
        accrued = db.SqlConnection()
                      .Execute(QStringLiteral("select count(*) from UNachPlat where UPlatOper_ID = %1").arg(run))
                      ->Value(0, 0)
                      .AsInteger();
        UndoRun(c);
        state.ResumeTiming();
    }
    state.counters["accruals"] = accrued;
    state.counters["db_cpu_ms"] = dbCpu / double(state.iterations());
}

} // namespace

BENCHMARK(BM_RentRunFromTheDialog)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RentStoredRunAlone)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
