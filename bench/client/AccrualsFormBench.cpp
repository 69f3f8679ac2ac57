// The accruals form of a contract opened on the lease card's "Платежи" page against the provider read
// of its rows alone (goal: within 1.5x). Contract 130/2022-001 of the demo gets 500, then 5 000
// generated rent accruals. The card is opened untimed (the main window's register of leases, view
// mode); the timed part is the page's first showing: the form made and initialised (books, rights,
// the rows' read through ormhost, the columns, the row look), the grid painted, and the ten totals
// computed on the form's own connection. The end point is the window's own first paint of the grid with
// its rows (paint_ms), then the totals' arrival (the wait after that paint is totals_after_paint_ms). The baseline reads the same
// provider with the same command text and params the form's dataset used, all rows, decoded into a dataset: the work the form
// cannot avoid. The datasets carry the program's rules, as in ormdesk (the rows' calculated year and period).
// Process CPU beside wall time; ormhost's CPU as a counter.
//
// Run:  build/bench/client/bench_accruals_form --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include "BenchClientSession.h"
#include "client/leases/ArCardForm.h"
#include "client/payments/UNachPlatForm.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "db/ClientDataSet.h"
#include "db/Params.h"
#include "ui/OrmelGrid.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <unistd.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

constexpr int kContract = 1;

struct ClientSide : BenchClient {
    int Rows = 0;

    // the rules as ormdesk has them: the rows' year and period columns are theirs
    ClientSide()
        : BenchClient(true, true)
    {
        Ready = Ready && Main->Reestrs != nullptr;
    }
    // The contract's generated accruals grow to ACount (the sizes run small to large).
    void MakeRows(int ACount)
    {
        if (Rows >= ACount)
            return;
        Sql(QStringLiteral("insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, UPlatOper_ID, "
                           "SpUNPType_ID, Dat, SpPeriod_ID, God, Summa, SpKBK_ID, IsManual, User_ID, ChangeDat, UseProcent, "
                           "UsePenja) select 7000000 + g, 200, %1, 300, 2, 1, 11, d, extract(month from d), "
                           "extract(year from d), 100 + g % 900, 1, 'N', 1, timestamp '2024-04-01', 'N', 'N' "
                           "from generate_series(%2, %3) g, lateral (select date '2010-01-01' + g as d) x")
                .arg(kContract)
                .arg(Rows + 1)
                .arg(ACount));
        // the first timed opening plans on the rows just written, not on the demo's few
        Sql(QStringLiteral("analyze UNachPlat"));
        Rows = ACount;
    }
    client::TMainReestrPage* LeaseList()
    {
        client::TMainReestrPage* page = Main->Reestrs;
        QTreeWidgetItem* node = page->FindNode(10);
        if (!node)
            return nullptr;
        page->InitReestrMenuNode(node);
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(kContract))))
            return nullptr;
        return page;
    }
};

bool WaitItog(client::payments::T_UNachPlatFrm& AForm)
{
    // sleeps until the thread's queued calls come (a timer wakes it for the time limit), so the wait
    // costs no process CPU of its own
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(50);
    while (!AForm.property("ItogReady").toBool() && t.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return AForm.property("ItogReady").toBool();
}

// Returns after the event-loop turn in which the widget took its first paint: the window's own flush paints the grid,
// as it does for a user, on the offscreen platform too, so no extra grab is counted.
bool WaitWindowPaint(QWidget& AWidget)
{
    struct PaintSeen : QObject {
        bool Seen = false;
        bool eventFilter(QObject*, QEvent* AEvent) override
        {
            if (AEvent->type() == QEvent::Paint)
                Seen = true;
            return false;
        }
    } seen;
    AWidget.installEventFilter(&seen);
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(50);
    while (!seen.Seen && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    AWidget.removeEventFilter(&seen);
    return seen.Seen;
}

// range(0): the generated operations.
void BM_AccrualsFormOpensOnTheLeaseCard(benchmark::State& state)
{
    ClientSide& c = Client<ClientSide>();
    if (!c.Ready) {
        state.SkipWithError("no main window");
        return;
    }
    c.MakeRows(int(state.range(0)));
    client::TMainReestrPage* page = c.LeaseList();
    if (!page) {
        state.SkipWithError("the register of leases does not hold the contract");
        return;
    }
    double serverCpu = 0, paintMs = 0, afterPaintMs = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto card = std::make_unique<client::leases::TArCardFrm>();
        if (!card->Init(page->CDS, page->CDS, 113, 10, 1, true, true, 0, 0, 0, false, false, nullptr, false)) {
            state.SkipWithError("the lease card did not open");
            return;
        }
        card->resize(1400, 900);
        card->show();
        QApplication::processEvents();
        const double server = ServerCpuMs();
        QElapsedTimer clock;
        state.ResumeTiming();
        clock.start();
        card->ShowPage(QStringLiteral("MainPlatTab"));
        auto* form = dynamic_cast<client::payments::T_UNachPlatFrm*>(card->SubForm(QStringLiteral("UNachPlat")));
        if (!form || !form->CDS_ || !form->CDS_->Active()) {
            state.SkipWithError("the accruals form did not open its rows");
            return;
        }
        if (!WaitWindowPaint(*form->cxGrid->ActiveView()->viewport())) {
            state.SkipWithError("the window did not paint its grid");
            return;
        }
        const qint64 painted = clock.nsecsElapsed();
        paintMs += double(painted) / 1e6;
        const bool totals = WaitItog(*form);
        afterPaintMs += double(clock.nsecsElapsed() - painted) / 1e6;
        state.PauseTiming();
        if (!totals) {
            state.SkipWithError("the totals did not come");
            return;
        }
        serverCpu += ServerCpuMs() - server;
        rows = form->CDS_->RecordCount();
        card.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["paint_ms"] = benchmark::Counter(paintMs, benchmark::Counter::kAvgIterations);
    state.counters["totals_after_paint_ms"] = benchmark::Counter(afterPaintMs, benchmark::Counter::kAvgIterations);
    state.counters["ormhost_cpu_ms"] = benchmark::Counter(serverCpu, benchmark::Counter::kAvgIterations);
}

// Baseline: the form's rows read once through the form, then the same provider, text and params read
// again and again, all rows, into a fresh dataset.
void BM_ProviderReadOfTheFormsRows(benchmark::State& state)
{
    ClientSide& c = Client<ClientSide>();
    if (!c.Ready) {
        state.SkipWithError("no main window");
        return;
    }
    c.MakeRows(int(state.range(0)));
    client::TMainReestrPage* page = c.LeaseList();
    auto card = std::make_unique<client::leases::TArCardFrm>();
    if (!page || !card->Init(page->CDS, page->CDS, 113, 10, 1, true, true, 0, 0, 0, false, false, nullptr, false)) {
        state.SkipWithError("the lease card did not open");
        return;
    }
    card->resize(1400, 900);
    card->show();
    QApplication::processEvents();
    card->ShowPage(QStringLiteral("MainPlatTab"));
    auto* form = dynamic_cast<client::payments::T_UNachPlatFrm*>(card->SubForm(QStringLiteral("UNachPlat")));
    auto* cds = form ? dynamic_cast<db::TClientDataSet*>(form->CDS_) : nullptr;
    if (!cds) {
        state.SkipWithError("the accruals form has no provider dataset");
        return;
    }
    WaitItog(*form);
    const QString provider = cds->ProviderName(), text = cds->CommandText();
    const Variant params = db::PackParams(cds->Params());
    db::IAppServer& server = c.Services->Providers();
    double serverCpu = 0;
    int rows = 0;
    for (auto _ : state) {
        const double before = ServerCpuMs();
        int32_t recs = 0;
        Variant p = params, owner;
        db::TClientDataSet decoded;
        decoded.SetData(server.AS_GetRecords(provider, -1, recs, db::grMetaData | db::grReset, text, p, owner));
        rows = decoded.RecordCount();
        serverCpu += ServerCpuMs() - before;
    }
    state.counters["rows"] = rows;
    state.counters["ormhost_cpu_ms"] = benchmark::Counter(serverCpu, benchmark::Counter::kAvgIterations);
}

void Sizes(benchmark::internal::Benchmark* b, int ARows)
{
    b->Arg(ARows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

} // namespace

// small before large: the generated rows only grow
BENCHMARK(BM_AccrualsFormOpensOnTheLeaseCard)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, 500); });
BENCHMARK(BM_ProviderReadOfTheFormsRows)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, 500); });
BENCHMARK(BM_AccrualsFormOpensOnTheLeaseCard)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, 5000); });
BENCHMARK(BM_ProviderReadOfTheFormsRows)->Apply([](benchmark::internal::Benchmark* b) { Sizes(b, 5000); });
