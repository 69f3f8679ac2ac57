#pragma once
// What the card benchmarks share: the client with its main window over the running server, every page of an opened
// card shown, and the measures — a card opened with every page, closed, or both, and the provider reads that
// opening made, alone (the same providers with the same texts and parameters, each decoded into a dataset).
#include "BenchLogIn.h"
#include "BenchRunningServer.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/shell/Main.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "db/AppServer.h"
#include "db/ClientDataSet.h"
#include "db/Params.h"
#include "ui/Dialogs.h"
#include "ui/OrmelPaintStyle.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <vector>

namespace ormel::bench {

struct CardBenchClient {
    QTemporaryDir Home;
    client::TDM DM;
    std::unique_ptr<client::services::TClientServices> Services;
    std::unique_ptr<client::TMain> Main;
    QTimer Chooser;
    bool Ready = false;

    CardBenchClient()
    {
        TheServer();
        ui::InstallProgramStyle(); // as the client does
        QString connection;
        if (!LogInAsAdmin(DM, Home.path(), &connection))
            return;
        Services = std::make_unique<client::services::TClientServices>(DM);
        // a message box would wait for a click that never comes
        Services->UI.Warning = Services->UI.Error = Services->UI.Info = [](const QString&) {};
        Services->UI.Ask = [](const QString&, int, const QStringList&, int) { return 1; };
        client::services::SetServices(Services.get());
        client::services::InstallServiceHooks();
        Services->DirectConnectionText = connection;
        Services->UserID = 1;
        client::GlobalInfo().ClientConfig.MainFilter = false;
        Main = std::make_unique<client::TMain>(DM);
        // an editing card asks for its basis document (not chosen), then what to do without one (the first answer)
        QObject::connect(&Chooser, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = dynamic_cast<ui::TOrmelTaskDialog*>(modal))
                box->Buttons[0]->click();
            else if (auto* d = qobject_cast<QDialog*>(modal); d && d->objectName() == QLatin1String("_DocFrm"))
                d->reject();
        });
        Chooser.start(20);
        Ready = true;
    }
};

inline CardBenchClient& CardClient()
{
    static CardBenchClient c;
    return c;
}

// a frame of its own, so that a profile can count the pages' showing apart from the card's destruction
[[gnu::noinline]] inline void ShowEveryPage(QTabWidget* APages)
{
    for (int i = 0; i < APages->count(); ++i)
        if (APages->isTabVisible(i)) {
            APages->setCurrentIndex(i);
            QApplication::processEvents();
        }
}

// What a round times: the opening alone (the card's destruction paused out), the closing alone, or both (the
// figure runs before the split gave).
enum class TCardTimed { Opening, Closing, Both };

// Which pages an opening shows: the first, as a user sees the card open, or every page in turn.
enum class TCardPages { First, Every };

// TOpenCard: Open(mode) opens and shows the card, Card is it (with its PageControl and GetAllCDSArray), and
// ReadDataSets() the datasets whose reads the opening made. Closing is destroying it, with the deferred deletes
// it leaves, so that none of them lands in the next round's opening.
template <class TOpenCard>
void CardOpening(benchmark::State& state, TCardTimed ATimed = TCardTimed::Opening, TCardPages APages = TCardPages::Every)
{
    if (!CardClient().Ready) {
        state.SkipWithError("no log-in");
        return;
    }
    int datasets = 0;
    const auto* style = dynamic_cast<const ui::TOrmelPaintStyle*>(QApplication::style());
    const int copied = style ? style->Copied() : 0, kept = style ? style->Kept() : 0;
    for (auto _ : state) {
        if (ATimed == TCardTimed::Closing)
            state.PauseTiming();
        std::optional<TOpenCard> c(std::in_place);
        if (!c->Open(1)) {
            state.SkipWithError("the card did not open");
            return;
        }
        if (APages == TCardPages::Every)
            ShowEveryPage(c->Card->PageControl);
        datasets = int(c->Card->GetAllCDSArray().size());
        if (ATimed == TCardTimed::Opening)
            state.PauseTiming();
        else if (ATimed == TCardTimed::Closing)
            state.ResumeTiming();
        c.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (ATimed == TCardTimed::Opening)
            state.ResumeTiming();
    }
    state.counters["datasets"] = datasets;
    // the controls' drawings copied and made, a round
    if (style && state.iterations() > 0) {
        state.counters["drawings_copied"] = double(style->Copied() - copied) / double(state.iterations());
        state.counters["drawings_made"] = double(style->Kept() - kept) / double(state.iterations());
    }
}

// Baseline: the reads of one opening, each decoded into a dataset, without the card.
template <class TOpenCard> void CardReadsAlone(benchmark::State& state, TCardPages APages = TCardPages::Every)
{
    if (!CardClient().Ready) {
        state.SkipWithError("no log-in");
        return;
    }
    // a read the card made: its provider, text and parameters
    struct Read {
        QString Provider, Text;
        Variant Params;
    };
    // the card stays open: some of its datasets read through provider copies that go with it
    std::vector<Read> reads;
    TOpenCard c;
    if (!c.Open(1)) {
        state.SkipWithError("the card did not open");
        return;
    }
    if (APages == TCardPages::Every)
        ShowEveryPage(c.Card->PageControl);
    for (db::TDataSet* d : c.ReadDataSets())
        if (auto* cds = dynamic_cast<db::TClientDataSet*>(d); cds && cds->Active() && !cds->ProviderName().isEmpty())
            reads.push_back({cds->ProviderName(), cds->CommandText(), db::PackParams(cds->Params())});
    db::IAppServer& server = CardClient().Services->Providers();
    for (auto _ : state)
        for (const Read& r : reads) {
            int32_t recs = 0;
            Variant params = r.Params, owner;
            db::TClientDataSet decoded;
            try {
                decoded.SetData(server.AS_GetRecords(r.Provider, -1, recs, db::grMetaData | db::grReset, r.Text, params, owner));
            } catch (const std::exception& e) {
                state.SkipWithError(e.what());
                return;
            }
            benchmark::DoNotOptimize(decoded.RecordCount());
        }
    state.counters["datasets"] = int(reads.size());
}

} // namespace ormel::bench
