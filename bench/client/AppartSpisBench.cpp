// The property objects' list window on a register of 100 000 generated premises (the department of a
// realistic size, db/functions/990_generate_department.sql): opened through ormhost into its grid, as the
// program opens it (the first packet of the grid's rows) and whole, beside the bare AS_GetRecords of the
// same provider, command text and packet size decoded into a dataset; then the whole list's grid sorted and
// filtered by a column beside std::stable_sort over the same column's keys taken out before the timing.
// Process CPU time is reported beside wall time: the server and the decoding use threads.
//
// Run:  build/bench/client/bench_appart_spis   (the large department is generated for the run)
#include "BenchRunningServer.h"
#include "client/objects/AppartSpisForm.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/LoginForm.h"
#include "db/ClientDataSet.h"
#include "db/RecordStore.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

constexpr int kReestr = 2; // the generated premises are non-residential

struct ClientSide {
    QTemporaryDir Home;
    client::TDM DM;
    std::unique_ptr<client::services::TClientServices> Services;
    std::unique_ptr<client::TMain> Main;
    bool Ready = false;

    ClientSide()
    {
        qputenv("ORMEL_BENCH_SIZE", "large"); // the register of 100 000 objects comes from the generator
        RunningServer& server = TheServer();
        qputenv("PGHOST", server.Demo.Host.toUtf8());
        qputenv("PGPORT", server.Demo.Port.toUtf8());
        client::InitDirs(Home.path());
        DM.UserInterface().Warning = [](const QString&, const QString&) {};
        client::TLoginForm login(DM);
        login.SetConnection(&DM.SConnection, &DM.DConnection, &DM.WConnection);
        login.SConnRBtn->setChecked(true);
        login.CompNameEdit->setText(QStringLiteral("127.0.0.1:%1").arg(server.Port));
        login.UserNameComboBox->setEditText(QStringLiteral("admin"));
        login.PasswordEdit->setText(kPassword);
        login.ConnectBtnClick();
        if (login.result() != QDialog::Accepted)
            return;
        Services = std::make_unique<client::services::TClientServices>(DM);
        Services->UI.Warning = Services->UI.Error = Services->UI.Info = [](const QString&) {};
        client::services::SetServices(Services.get());
        client::services::InstallServiceHooks();
        client::InstallWindowHooks();
        Services->DirectConnectionText = login.ConnectionString();
        Services->UserID = 1;
        client::GlobalInfo().ClientConfig.MainFilter = false;
        Main = std::make_unique<client::TMain>(DM); // the system queries
        Ready = true;
    }
};

ClientSide& Client()
{
    static ClientSide c;
    return c;
}

// The list window opened on a new dataset of the register query; AWhole: every row read (no packets).
struct OpenedList {
    std::unique_ptr<db::TDataSet> Data = client::services::GetNewReestrDataSet(2);
    std::unique_ptr<client::objects::TAppartSpisFrm> List = std::make_unique<client::objects::TAppartSpisFrm>();
    explicit OpenedList(bool AWhole)
    {
        if (AWhole)
            if (auto* c = dynamic_cast<db::TClientDataSet*>(Data.get()))
                c->SetPacketRecords(-1);
        List->resize(1280, 800);
        List->InitByContract(-kReestr, 0, false, false, {}, {}, Data.get());
    }
};

void BM_ObjectListOpensIntoItsGrid(benchmark::State& state)
{
    ClientSide& c = Client();
    if (!c.Ready) {
        state.SkipWithError("no session");
        return;
    }
    int rows = 0;
    try {
        for (auto _ : state) {
            OpenedList l(state.range(0) == 1);
            benchmark::DoNotOptimize(l.List->View->viewport()->grab());
            rows = l.Data->RecordCount();
        }
    } catch (const std::exception& e) { // the server's statement time-out, say
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = rows;
    state.SetLabel(state.range(0) == 1 ? "whole list" : "as opened (packets)");
}

// Baseline: the provider read of the list's own command text and packet size, decoded into a dataset.
void BM_BareGetRecordsOfTheSameRows(benchmark::State& state)
{
    ClientSide& c = Client();
    if (!c.Ready) {
        state.SkipWithError("no session");
        return;
    }
    OpenedList l(state.range(0) == 1);
    auto* cds = dynamic_cast<db::TClientDataSet*>(l.Data.get());
    const QString text = cds->CommandText(), provider = cds->ProviderName();
    const int packet = cds->PacketRecords();
    db::IAppServer& server = c.Services->Providers();
    int rows = 0;
    try {
        for (auto _ : state) {
            int32_t recs = 0;
            Variant params, owner;
            db::TClientDataSet decoded;
            decoded.SetData(server.AS_GetRecords(provider, packet, recs, db::grMetaData | db::grReset, text, params, owner));
            rows = decoded.RecordCount();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = rows;
    state.SetLabel(state.range(0) == 1 ? "whole list" : "as opened (packets)");
}

OpenedList& WholeList()
{
    static OpenedList l(true);
    return l;
}

// The grid of the whole list sorted by the name column, ascending and descending in turn.
void BM_GridSortsByAColumn(benchmark::State& state)
{
    if (!Client().Ready) {
        state.SkipWithError("no session");
        return;
    }
    ui::TOrmelGridDBTableView& view = *WholeList().List->View;
    const int column = view.Model().ColumnOfField(QStringLiteral("Name"));
    bool up = true;
    for (auto _ : state) {
        view.DataController().sort(column, up ? Qt::AscendingOrder : Qt::DescendingOrder);
        up = !up;
    }
    view.DataController().SetSortColumns({});
    state.counters["rows"] = view.DataController().VisibleRecordCount();
}

// The grid of the whole list filtered by a text in the name column (the generated premises are numbered: about
// one row in nine stays), as the grid filters a column: on the text each row shows, read by the proxy itself.
// Arg 1: the same test written as a row predicate over the model's display text (a copy of every text), for
// comparison.
void BM_GridFiltersByAColumn(benchmark::State& state)
{
    if (!Client().Ready) {
        state.SkipWithError("no session");
        return;
    }
    ui::TOrmelGridDBTableView& view = *WholeList().List->View;
    ui::TDataSetModel& model = view.Model();
    const int column = model.ColumnOfField(QStringLiteral("Name"));
    if (column < 0) {
        state.SkipWithError("the list shows no name column");
        return;
    }
    const bool byRow = state.range(0) == 1;
    int shown = 0;
    for (auto _ : state) {
        if (byRow)
            view.DataController().SetRowFilter(
                [&model, column](int ARow) { return model.DisplayText(ARow, column).contains(QStringLiteral("№ 1")); });
        else
            view.DataController().SetColumnFilter(column, [](QStringView AText) { return AText.contains(u"№ 1"); });
        shown = view.DataController().VisibleRecordCount();
        view.DataController().SetRowFilter({});
    }
    state.counters["shown"] = shown;
    state.SetLabel(byRow ? "row predicate over display texts" : "column filter");
}

// Baseline of both: std::stable_sort of the rows over the name column's keys, taken out before timing.
void BM_StableSortOverTheColumnsKeys(benchmark::State& state)
{
    if (!Client().Ready) {
        state.SkipWithError("no session");
        return;
    }
    ui::TDataSetModel& model = WholeList().List->View->Model();
    const int column = model.ColumnOfField(QStringLiteral("Name"));
    std::vector<QString> texts;
    texts.reserve(size_t(model.rowCount()));
    for (int r = 0; r < model.rowCount(); ++r)
        texts.push_back(model.DisplayText(r, column));
    std::vector<db::TTextSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& t : texts)
        keys.emplace_back(QStringView(t), false);
    for (auto _ : state) {
        std::vector<uint32_t> at(keys.size());
        for (size_t i = 0; i < at.size(); ++i)
            at[i] = uint32_t(i);
        std::stable_sort(at.begin(), at.end(), [&](uint32_t a, uint32_t b) { return keys[a].Compare(keys[b]) < 0; });
        benchmark::DoNotOptimize(at.data());
    }
    state.counters["rows"] = double(keys.size());
}

} // namespace

BENCHMARK(BM_ObjectListOpensIntoItsGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_BareGetRecordsOfTheSameRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_GridSortsByAColumn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_GridFiltersByAColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_StableSortOverTheColumnsKeys)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
