// The lease card over a running ormhost and the demo database. Opening it from the register of leases on demo
// contract 1 and showing every page of it (each detail form built and read when its page is first shown) beside
// the provider reads that opening makes, alone: the same providers with the same texts and parameters decoded
// into datasets; goal: within 1.5 times. Process CPU beside wall time: the server and the decoding use threads.
//
// Run:  build/bench/client/bench_lease_card
#include "BenchLogIn.h"
#include "BenchRunningServer.h"
#include "client/leases/ArCardForm.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "db/AppServer.h"
#include "db/ClientDataSet.h"
#include "db/Params.h"
#include "ui/Dialogs.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

constexpr int kContract = 1;
constexpr int kLeaseNode = 10; // the register of property leases (113)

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

// The card as the register of leases opens it, on the register's row of the contract.
struct OpenCard {
    std::unique_ptr<client::leases::TArCardFrm> Card;
    db::TDataSet* List = nullptr;
    bool Open(int AMode)
    {
        client::TMainReestrPage* page = Client().Main->Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(kLeaseNode) : nullptr;
        if (!node)
            return false;
        page->InitReestrMenuNode(node);
        List = page->CDS;
        if (!List || !List->Locate(QStringLiteral("ID"), Variant(int32_t(kContract))))
            return false;
        Card = std::make_unique<client::leases::TArCardFrm>();
        if (!Card->Init(List, List, 113, kLeaseNode, AMode, true, true, 0, 0, 0, false, false, nullptr, false))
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

void BM_LeaseCardOpensWithEveryPage(benchmark::State& state)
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

// Baseline: the reads of one opening (every dataset the card and its pages opened), each decoded into a
// dataset, without the card.
void BM_TheLeaseCardsReadsAlone(benchmark::State& state)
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
    for (db::TDataSet* d : c.Card->GetAllCDSArray())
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

} // namespace

BENCHMARK(BM_LeaseCardOpensWithEveryPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TheLeaseCardsReadsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
