// Opening a register of 10 000 generated flats and one of 100 000 generated premises on the main page
// of the main window until its first rows are painted (offscreen: the register's text, the provider read of the first packet into
// the data module's dataset, the grid painting its viewport; the record count follows the paint) beside the bare AS_GetRecords of
// the same provider with the same command text and packet size decoded into a dataset. Two more lines show the count's place: the
// opening with the count asked before the paint, as the page did before it followed the paint, and the opening until the count
// is in the status line, and the same with the event loop turning meanwhile (its longest turn); a call made while the count is on
// its way beside the same call with none running; each kind of list of the tree opened to its first paint beside its bare
// read. Process CPU time is reported beside wall time: the server and the decoding use threads.
//
// Run:  build/bench/client/bench_main_reestr
// The demo database is built on the cluster of BenchPg (bench/server/BenchDemo.h) and dropped at the end;
// ormhost runs on it on free ports for the run.
#include "BenchLogIn.h"
#include "BenchRunningServer.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/openers/ListCount.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainSysQueries.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/LoginForm.h"
#include "db/ClientDataSet.h"
#include "ui/OrmelGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QThread>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

// range(0): the register, range(1): the objects generated in it
void RegisterSizes(benchmark::internal::Benchmark* b)
{
    b->Args({1, 10000})->Args({2, 100000})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
constexpr int kRegisters[][2] = {{1, 10000}, {2, 100000}};

// range(0): a kind of list (cfg.SpQueryName) the tree has an item of
void ListKinds(benchmark::internal::Benchmark* b)
{
    for (int kind : {2, 3, 4, 5, 8, 11, 12, 20})
        b->Arg(kind);
    b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

struct ClientSide {
    QTemporaryDir Home;
    client::TDM DM;
    std::unique_ptr<client::services::TClientServices> Services;
    std::unique_ptr<client::TMain> Main;
    bool Ready = false;

    ClientSide()
    {
        RunningServer& server = TheServer();
        {
            shared::TOrmelConnection db;
            server.Demo.Open(db);
            for (const auto& [reestr, objects] : kRegisters)
                db.SqlConnection().Execute(QStringLiteral(
                    "insert into Appart (ID, Main_ID, NKar, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, BegDat) "
                    "select %1 + g, %1 + g, 'Б' || g, 'Помещение для замера № ' || g, 'Помещение ' || g, 2, %2, 1, "
                    "timestamp '2020-01-01' from generate_series(1, %3) g on conflict do nothing")
                                               .arg(1000000 * reestr)
                                               .arg(reestr)
                                               .arg(objects));
            db.SqlConnection().Execute(QStringLiteral("analyze Appart"));
        }
        QString connection;
        if (!LogInAsAdmin(DM, Home.path(), &connection))
            return;
        Services = std::make_unique<client::services::TClientServices>(DM);
        // a message box would wait for a click that never comes
        Services->UI.Warning = Services->UI.Error = Services->UI.Info = [](const QString&) {};
        Services->UI.Ask = [](const QString&, int, const QStringList&, int ADefault) { return ADefault; };
        Services->UI.Message = [](const QString&, const QString&) {};
        client::services::SetServices(Services.get());
        client::services::InstallServiceHooks();
        Services->DirectConnectionText = connection;
        Services->UserID = 1;
        client::GlobalInfo().ClientConfig.MainFilter = false;
        Main = std::make_unique<client::TMain>(DM);
        Main->resize(1280, 800);
        Ready = Main->Reestrs && Main->Reestrs->CDS && Main->Reestrs->CDS->Active();
    }
};

// The tree's list of the kind (cfg.SpQueryName) with the fewest registers, among those of the register
// when one is given.
const client::TReestrMenuItem* ItemOfKind(client::TMainReestrPage& APage, int AKind, int AReestr = 0)
{
    const client::TReestrMenuItem* best = nullptr;
    for (QTreeWidgetItemIterator it(APage.ReestrMenu); *it; ++it) {
        const client::TReestrMenuItem* item = APage.NodeItem(*it);
        if (!item || item->ShownAsFolder() || item->SpQueryName_ID != AKind
            || (AReestr != 0
                && std::find(item->ReestrIDList.begin(), item->ReestrIDList.end(), AReestr) == item->ReestrIDList.end()))
            continue;
        if (!best || item->ReestrIDList.size() < best->ReestrIDList.size())
            best = item;
    }
    return best;
}

ClientSide& Client()
{
    static ClientSide c;
    return c;
}

// The tree's list of range(0)'s kind with the fewest registers, of the register when one is given; null, the run
// skipped with the reason, without one.
const client::TReestrMenuItem* ListItem(benchmark::State& state, int AKind, int AReestr)
{
    ClientSide& c = Client();
    if (!c.Ready) {
        state.SkipWithError("the main window did not open its register");
        return nullptr;
    }
    const client::TReestrMenuItem* item = ItemOfKind(*c.Main->Reestrs, AKind, AReestr);
    if (!item)
        state.SkipWithError("no list item of the kind and register");
    return item;
}

// The premises list of the run's register (range(0)) on the main page.
const client::TReestrMenuItem* RegisterItem(benchmark::State& state)
{
    return ListItem(state, 2, static_cast<int>(state.range(0)));
}

// The list of range(0)'s kind, as the user finds it in the tree.
const client::TReestrMenuItem* KindItem(benchmark::State& state)
{
    const client::TReestrMenuItem* item = ListItem(state, static_cast<int>(state.range(0)), 0);
    if (item)
        state.SetLabel(item->MenuName.toStdString());
    return item;
}

// The opening of the item's list until its grid has painted its first rows.
void OpenToFirstPaint(benchmark::State& state, const client::TReestrMenuItem* item)
{
    if (!item)
        return;
    client::TMainReestrPage& page = *Client().Main->Reestrs;
    for (auto _ : state) {
        page.CDS->Close();
        page.Init(item);
        benchmark::DoNotOptimize(page.cxDBGrid->viewport()->grab());
        // the count the paint left on its way, untimed: the next opening starts from a quiet server
        state.PauseTiming();
        page.CountRequest()->RunNow();
        state.ResumeTiming();
    }
    state.counters["rows"] = page.CDS->RecordCount();
}

void BM_MainWindowOpensRegisterToFirstPaint(benchmark::State& state)
{
    OpenToFirstPaint(state, RegisterItem(state));
}

// Each kind of list of the tree (premises, land plots, subjects, leases, land leases, claims, the queue, the
// accruals sent out) to its first paint, on whatever database the run has (ORMEL_BENCH_DATABASE: the
// department's). The lists opened before stay open for a return to them: past the session's reads on
// backends of their own (TOrmelConnection::kMostReadBackends, fewer on a busy server) a list is read whole
// first, so run one kind a process to time each alone.
void BM_MainWindowOpensEachKindOfListToFirstPaint(benchmark::State& state)
{
    OpenToFirstPaint(state, KindItem(state));
}

// As the page opened before: the count asked before the grid paints (the same request, run at once).
void BM_MainWindowOpensRegisterCountBeforePaint(benchmark::State& state)
{
    const client::TReestrMenuItem* item = RegisterItem(state);
    if (!item)
        return;
    client::TMainReestrPage& page = *Client().Main->Reestrs;
    for (auto _ : state) {
        page.CDS->Close();
        page.Init(item);
        page.CountRequest()->RunNow();
        benchmark::DoNotOptimize(page.cxDBGrid->viewport()->grab());
    }
    state.counters["rows"] = page.CDS->RecordCount();
}

// The opening until the count is in the status line: the first paint, then the count.
void BM_MainWindowOpensRegisterToItsCount(benchmark::State& state)
{
    const client::TReestrMenuItem* item = RegisterItem(state);
    if (!item)
        return;
    client::TMainReestrPage& page = *Client().Main->Reestrs;
    for (auto _ : state) {
        page.CDS->Close();
        page.Init(item);
        benchmark::DoNotOptimize(page.cxDBGrid->viewport()->grab());
        page.CountRequest()->RunNow();
    }
    state.counters["rows"] = page.CDS->RecordCount();
    state.counters["counted"] = page.CountStatus->text().contains(QRegularExpression(QStringLiteral("\\d{4,}")));
}

// The main page, with what the main window's start left for the loop run before, untimed.
client::TMainReestrPage* SettledPage()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    return Client().Main->Reestrs;
}

// The opening until the count is in the status line with the event loop turning after the first paint, as a
// user's window does: longest_turn_ms is the longest one turn of the loop took meanwhile (the window held
// that long: the whole count when it is a call that waits, the taking of its answer when it was sent ahead).
void BM_MainWindowOpensRegisterLoopTurnsWhileCounting(benchmark::State& state)
{
    const client::TReestrMenuItem* item = RegisterItem(state);
    client::TMainReestrPage* page = item ? SettledPage() : nullptr;
    if (!page)
        return;
    double longestSum = 0, turns = 0;
    for (auto _ : state) {
        page->CDS->Close();
        page->Init(item);
        benchmark::DoNotOptimize(page->cxDBGrid->viewport()->grab());
        QElapsedTimer clock;
        qint64 longest = 0;
        while (page->CountRequest()->Pending()) {
            clock.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, clock.nsecsElapsed());
            ++turns;
            if (page->CountRequest()->Pending())
                QThread::usleep(200);
        }
        longestSum += double(longest) / 1e6;
    }
    state.counters["longest_turn_ms"] = benchmark::Counter(longestSum, benchmark::Counter::kAvgIterations);
    state.counters["turns"] = benchmark::Counter(turns, benchmark::Counter::kAvgIterations);
    state.counters["counted"] = page->CountStatus->text().contains(QRegularExpression(QStringLiteral("\\d{4,}")));
}

// A call the user makes once the page has painted and its count is on its way (a card opened at once, here
// the server's date on the same connection), timed alone: call_ms; the count then waited for, untimed.
// The baseline is the same call with no count running (BM_ACallWithNoCountRunning).
void BM_ACallWhileTheRegisterCounts(benchmark::State& state)
{
    const client::TReestrMenuItem* item = RegisterItem(state);
    client::TMainReestrPage* page = item ? SettledPage() : nullptr;
    if (!page)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        page->CDS->Close();
        page->Init(item);
        benchmark::DoNotOptimize(page->cxDBGrid->viewport()->grab());
        while (page->CountRequest()->Pending() && !page->CountRequest()->Sent())
            QCoreApplication::processEvents();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Client().DM.GetDMAppServer().Call(QStringLiteral("GetServerDate")));
        state.PauseTiming();
        while (page->CountRequest()->Pending()) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
        }
        state.ResumeTiming();
    }
}

void BM_ACallWithNoCountRunning(benchmark::State& state)
{
    const client::TReestrMenuItem* item = RegisterItem(state);
    if (!item)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(Client().DM.GetDMAppServer().Call(QStringLiteral("GetServerDate")));
}

// The provider read of the register's command text decoded into a dataset, in the page's packet size or every
// row in one packet.
void BareGetRecords(benchmark::State& state, const client::TReestrMenuItem* item, bool AEveryRow)
{
    if (!item)
        return;
    client::TMainReestrPage& page = *Client().Main->Reestrs;
    page.CDS->Close();
    page.Init(item);
    auto* cds = dynamic_cast<db::TClientDataSet*>(page.CDS);
    const QString text = cds->CommandText();
    const QString provider = cds->ProviderName();
    const int packet = AEveryRow ? -1 : cds->PacketRecords();
    db::IAppServer& server = Client().Services->Providers();
    int rows = 0;
    for (auto _ : state) {
        int32_t recs = 0;
        Variant params, owner;
        db::TClientDataSet decoded;
        decoded.SetData(server.AS_GetRecords(provider, packet, recs, db::grMetaData | db::grReset, text, params, owner));
        rows = decoded.RecordCount();
    }
    state.counters["rows"] = rows;
}

// Baseline: the provider read of the same command text and packet size decoded into a dataset: the
// work the page cannot avoid, without the page, its grid and the record count.
void BM_BareGetRecordsOfTheSameText(benchmark::State& state)
{
    BareGetRecords(state, RegisterItem(state), false);
}

// Baseline of each kind's first paint: the provider read of its list's text and packet size.
void BM_BareGetRecordsOfEachKindOfList(benchmark::State& state)
{
    BareGetRecords(state, KindItem(state), false);
}

// Moving to the end of the opened register (as Ctrl+End in its grid does): every packet after the first read
// into the page's dataset, the grid painted on its last rows. The opening itself is not timed.
void BM_MainWindowRegisterMovesToItsEnd(benchmark::State& state)
{
    const client::TReestrMenuItem* item = RegisterItem(state);
    if (!item)
        return;
    client::TMainReestrPage& page = *Client().Main->Reestrs;
    for (auto _ : state) {
        state.PauseTiming();
        page.CDS->Close();
        page.Init(item);
        page.CountRequest()->RunNow();
        state.ResumeTiming();
        page.CDS->Last();
        benchmark::DoNotOptimize(page.cxDBGrid->viewport()->grab());
    }
    state.counters["rows"] = page.CDS->RecordCount();
}

// Baseline of the move to the end: the same read, every row in one packet.
void BM_BareGetRecordsOfEveryRow(benchmark::State& state)
{
    BareGetRecords(state, RegisterItem(state), true);
}

} // namespace

BENCHMARK(BM_MainWindowOpensRegisterToFirstPaint)->Apply(RegisterSizes);
BENCHMARK(BM_MainWindowOpensEachKindOfListToFirstPaint)->Apply(ListKinds);
BENCHMARK(BM_BareGetRecordsOfEachKindOfList)->Apply(ListKinds);
BENCHMARK(BM_MainWindowOpensRegisterCountBeforePaint)->Apply(RegisterSizes);
BENCHMARK(BM_MainWindowOpensRegisterToItsCount)->Apply(RegisterSizes);
BENCHMARK(BM_MainWindowOpensRegisterLoopTurnsWhileCounting)->Apply(RegisterSizes);
BENCHMARK(BM_BareGetRecordsOfTheSameText)->Apply(RegisterSizes);
BENCHMARK(BM_MainWindowRegisterMovesToItsEnd)->Apply(RegisterSizes);
BENCHMARK(BM_BareGetRecordsOfEveryRow)->Apply(RegisterSizes);
// a fixed number of rounds: the count each round waits for is not timed
BENCHMARK(BM_ACallWhileTheRegisterCounts)->Apply(RegisterSizes)->Iterations(10);
BENCHMARK(BM_ACallWithNoCountRunning)->Apply(RegisterSizes)->Iterations(1000);
