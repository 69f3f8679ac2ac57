// The universal book window over the streets' book of 20 000 generated streets: opened (the provider read
// into the module's dataset, the set-up by book, the grid's columns), filtered by a town and by a part of the
// name, and sorted by name until the grid paints, beside the bare AS_GetRecords of the same provider decoded
// into a dataset. The window should stay under the bare read plus half of it.
//
// Run:  build/bench/client/bench_spr_form
#include "BenchLogIn.h"
#include "BenchRunningServer.h"
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/LoginForm.h"
#include "db/ClientDataSet.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

constexpr int kStreets = 20000;

struct ClientSide {
    QTemporaryDir Home;
    client::TDM DM;
    std::unique_ptr<client::services::TClientServices> Services;
    std::unique_ptr<client::refbooks::TSPDM> Module;
    bool Ready = false;

    ClientSide()
    {
        RunningServer& server = TheServer();
        {
            shared::TOrmelConnection db;
            server.Demo.Open(db);
            db.SqlConnection().Execute(
                QStringLiteral("insert into SpStreet (ID, Name, FullName, SpStreetPrefix_ID, SpGorod_ID) "
                               "select 1000 + g, 'Улица ' || g, 'ул. Улица ' || g, 1, 1 + g % 2 from generate_series(1, %1) g")
                    .arg(kStreets));
            db.SqlConnection().Execute(QStringLiteral("analyze SpStreet"));
        }
        if (!LogInAsAdmin(DM, Home.path()))
            return;
        Services = std::make_unique<client::services::TClientServices>(DM);
        Services->UI.Warning = Services->UI.Error = Services->UI.Info = [](const QString&) {};
        client::services::SetServices(Services.get());
        client::services::InstallServiceHooks();
        Services->UserID = 1;
        Module = std::make_unique<client::refbooks::TSPDM>(*Services);
        Ready = true;
    }
};

ClientSide& Client()
{
    static ClientSide c;
    return c;
}

void BM_SprFormOpensFiltersAndSortsTheStreets(benchmark::State& state)
{
    ClientSide& c = Client();
    if (!c.Ready) {
        state.SkipWithError("no session");
        return;
    }
    db::TDataSet& streets = c.Module->DataSet(QStringLiteral("SpStreetCDS"));
    int rows = 0;
    for (auto _ : state) {
        streets.Close();
        client::refbooks::TSprFrm w;
        w.resize(1000, 700);
        w.Init(QStringLiteral("SpStreet"), QStringLiteral("Улицы"), -1, false, 0, -1, -1, -1, &streets);
        w.MasterDBLEdit->SetKey(Variant(int32_t(2)));
        w.BuildMasterFilter();
        w.FindEdit->setText(QStringLiteral("99"));
        w.Grid->sortByColumn(w.Grid->Model().ColumnOfField(QStringLiteral("Name")), Qt::AscendingOrder);
        benchmark::DoNotOptimize(w.Grid->viewport()->grab());
        rows = w.GridRowCount();
        w.FindEdit->clear();
    }
    state.counters["rows"] = rows;
}

// Baseline: the provider read of the streets decoded into a dataset, the work the window cannot avoid.
void BM_BareGetRecordsOfTheStreets(benchmark::State& state)
{
    ClientSide& c = Client();
    if (!c.Ready) {
        state.SkipWithError("no session");
        return;
    }
    db::IAppServer& server = c.Services->Providers();
    int rows = 0;
    for (auto _ : state) {
        int32_t recs = 0;
        Variant params, owner;
        db::TClientDataSet decoded;
        decoded.SetData(server.AS_GetRecords(
            QStringLiteral("SpStreetProv"), -1, recs, db::grMetaData | db::grReset, QString(), params, owner));
        rows = decoded.RecordCount();
    }
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(BM_SprFormOpensFiltersAndSortsTheStreets)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_BareGetRecordsOfTheStreets)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
