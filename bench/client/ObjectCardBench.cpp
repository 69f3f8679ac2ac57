// The premises card over a running ormhost and the demo database. Opening it on demo object 125 and showing every
// page of it (each detail form built and read when its page is first shown) beside the provider reads that opening
// makes, alone: the same providers with the same texts and parameters decoded into datasets; goal: within 1.5
// times. Saving a changed note through the card (its checks, the one-call save of the record and its details,
// the change log) beside the bare SQL update of the same column; goal: within 2 times. Process CPU beside wall
// time: the server and the decoding use threads.
//
// Run:  build/bench/client/bench_object_card
#include "BenchBareConnection.h"
#include "BenchLogIn.h"
#include "BenchRunningServer.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "db/AppServer.h"
#include "db/ClientDataSet.h"
#include "db/Params.h"
#include "ui/Dialogs.h"
#include "ui/OrmelPageControl.h"

#include <QPushButton>

#include <QTimer>
#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

constexpr int kObject = 125;

struct ClientSide {
    QTemporaryDir Home;
    client::TDM DM;
    std::unique_ptr<client::services::TClientServices> Services;
    std::unique_ptr<client::TMain> Main;
    QTimer Chooser;
    bool Ready = false;

    ClientSide()
    {
        TheServer();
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

ClientSide& Client()
{
    static ClientSide c;
    return c;
}

// The card as the register list opens it, on the list of the one object.
struct OpenCard {
    std::unique_ptr<db::TDataSet> List;
    std::unique_ptr<client::objects::TAppartCardFrm> Card;
    bool Open(int AMode)
    {
        List = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(kObject);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        if (!item || !client::services::ApplyReestrMenuFilter(item, List.get(), text, options))
            return false;
        Card = std::make_unique<client::objects::TAppartCardFrm>();
        if (!Card->Init(List.get(), nullptr, AMode, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr))
            return false;
        Card->show();
        QApplication::processEvents();
        return true;
    }
    void ShowEveryPage()
    {
        QTabWidget* pages = Card->PageControl;
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isTabVisible(i)) {
                pages->setCurrentIndex(i);
                QApplication::processEvents();
            }
    }
};

// A read the card made: its provider, text and parameters.
struct Read {
    QString Provider, Text;
    Variant Params;
};

void BM_CardOpensWithEveryPage(benchmark::State& state)
{
    if (!Client().Ready) {
        state.SkipWithError("no log-in");
        return;
    }
    int datasets = 0;
    for (auto _ : state) {
        OpenCard c;
        if (!c.Open(1)) {
            state.SkipWithError("the card did not open");
            return;
        }
        c.ShowEveryPage();
        datasets = int(c.Card->GetAllCDSArray().size());
    }
    state.counters["datasets"] = datasets;
}

// Baseline: the reads of one opening (the list's and every dataset the card and its pages opened), each
// decoded into a dataset, without the card.
void BM_TheCardsReadsAlone(benchmark::State& state)
{
    if (!Client().Ready) {
        state.SkipWithError("no log-in");
        return;
    }
    // the card stays open: some of its datasets read through provider copies that go with it
    std::vector<Read> reads;
    OpenCard c;
    if (!c.Open(1)) {
        state.SkipWithError("the card did not open");
        return;
    }
    c.ShowEveryPage();
    std::vector<db::TDataSet*> all = c.Card->GetAllCDSArray();
    all.push_back(c.List.get());
    for (db::TDataSet* d : all)
        if (auto* cds = dynamic_cast<db::TClientDataSet*>(d); cds && cds->Active() && !cds->ProviderName().isEmpty())
            reads.push_back({cds->ProviderName(), cds->CommandText(), db::PackParams(cds->Params())});
    db::IAppServer& server = Client().Services->Providers();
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

void BM_CardSavesAChangedNote(benchmark::State& state)
{
    if (!Client().Ready) {
        state.SkipWithError("no log-in");
        return;
    }
    OpenCard c;
    if (!c.Open(2)) {
        state.SkipWithError("the card did not open");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        db::TDataSet* record = c.Card->CDS;
        if (record->State() != db::dsEdit)
            record->Edit();
        record->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Замер %1").arg(++n));
        if (!c.Card->SaveInHost()) {
            state.SkipWithError("the card refused to save");
            return;
        }
    }
}

// Baseline: the same column written by the bare SQL update.
void BM_BareUpdateOfTheNote(benchmark::State& state)
{
    TBareConnection db {state};
    int n = 0;
    for (auto _ : state)
        db.Exec("update Appart set Prim = $1 where ID = 125", {"Замер " + std::to_string(++n)});
}

} // namespace

BENCHMARK(BM_CardOpensWithEveryPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TheCardsReadsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CardSavesAChangedNote)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_BareUpdateOfTheNote)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
