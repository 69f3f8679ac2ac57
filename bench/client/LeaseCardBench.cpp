// The lease card over a running ormhost and the demo database. Opening it from the register of leases on demo
// contract 1 and showing every page of it (each detail form built and read when its page is first shown), closing
// it, and both, beside the provider reads that opening makes, alone: the same providers with the same texts and parameters
// decoded into datasets; goal: within 1.5 times. Process CPU beside wall time: the server and the decoding use threads.
//
// Run:  build/bench/client/bench_lease_card
#include "BenchCardOpening.h"
#include "client/leases/ArCardForm.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardLayoutReads.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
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

// The card as the register of leases opens it, on the register's row of the contract.
struct OpenCard {
    std::unique_ptr<client::leases::TArCardFrm> Card;
    db::TDataSet* List = nullptr;
    // the register opened on the contract's row: before the card, untimed, as its reads are not the card's
    bool OpenList()
    {
        client::TMainReestrPage* page = CardClient().Main->Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(kLeaseNode) : nullptr;
        if (!node)
            return false;
        page->InitReestrMenuNode(node);
        List = page->CDS;
        return List && List->Locate(QStringLiteral("ID"), Variant(int32_t(kContract)));
    }
    bool Open(int AMode)
    {
        if (!List && !OpenList())
            return false;
        // as the register sends them when it opens a card: the reads of the row, before the card is made
        const auto early = client::services::SendReadsBeforeMaking(
            QStringLiteral("TArCardFrm"), List, client::services::GetDataSetReestrID(List, 0), kLeaseNode, AMode);
        Card = std::make_unique<client::leases::TArCardFrm>();
        return ShownWhenInitialised(
            *Card, Card->Init(List, List, 113, kLeaseNode, AMode, true, true, 0, 0, 0, false, false, nullptr, false));
    }
    // the datasets whose reads the opening made: not the register's list, read before it
    std::vector<db::TDataSet*> ReadDataSets()
    {
        std::vector<db::TDataSet*> all = Card->GetAllCDSArray();
        all.erase(std::remove(all.begin(), all.end(), List), all.end());
        return all;
    }
};

// The card as the program opens a contract by its key (a found contract, a claim's or an object's contract): on the
// contract's row read as the card opener reads it.
struct OpenCardByKey {
    std::unique_ptr<db::TDataSet> Row;
    std::unique_ptr<client::leases::TArCardFrm> Card;
    bool Open(int AMode)
    {
        client::services::TReestrMenuItem item;
        client::services::GetReestrItemByReestrID(113, QString(), item);
        Row = client::services::CreateObjectRowDataSet(kContract, &item, AMode);
        Card = std::make_unique<client::leases::TArCardFrm>();
        return ShownWhenInitialised(
            *Card, Card->Init(Row.get(), Row.get(), 113, item.ID, AMode, true, true, 0, 0, 0, false, false, nullptr, false));
    }
    std::vector<db::TDataSet*> ReadDataSets() { return WithTheRow(Card->GetAllCDSArray(), Row.get()); }
};

void BM_LeaseCardOpensWithEveryPage(benchmark::State& state)
{
    CardOpening<OpenCard>(state, TCardTimed::Opening);
}

void BM_LeaseCardCloses(benchmark::State& state)
{
    CardOpening<OpenCard>(state, TCardTimed::Closing);
}

void BM_LeaseCardOpensAndCloses(benchmark::State& state)
{
    CardOpening<OpenCard>(state, TCardTimed::Both);
}

// Baseline: the reads of one opening, each decoded into a dataset, without the card.
void BM_TheLeaseCardsReadsAlone(benchmark::State& state)
{
    CardReadsAlone<OpenCard>(state);
}

// Baseline: the same controls built and shown by plain Qt, every page in turn.
void BM_TheLeaseCardsControlsBuiltByPlainQt(benchmark::State& state)
{
    CardControlsBuiltByPlainQt<OpenCard>(state);
}

// Baseline: the controls of the first page built and shown by plain Qt.
void BM_TheLeaseCardsFirstPageBuiltByPlainQt(benchmark::State& state)
{
    CardControlsBuiltByPlainQt<OpenCard>(state, TCardPages::First);
}

// The opening as a user sees it: the card on its first page, the other pages built when first shown.
void BM_LeaseCardOpensOnItsFirstPage(benchmark::State& state)
{
    CardOpening<OpenCard>(state, TCardTimed::Opening, TCardPages::First);
}

// Baseline: the reads of that opening alone.
void BM_TheReadsOfTheLeaseCardsFirstPageAlone(benchmark::State& state)
{
    CardReadsAlone<OpenCard>(state, TCardPages::First);
}

// The same opened by the contract's key, its row read in the opening.
void BM_LeaseCardOpenedByItsKeyOnItsFirstPage(benchmark::State& state)
{
    CardOpening<OpenCardByKey>(state, TCardTimed::Opening, TCardPages::First);
}

// Baseline: the reads of that opening alone.
void BM_TheReadsOfTheLeaseCardOpenedByItsKeyAlone(benchmark::State& state)
{
    CardReadsAlone<OpenCardByKey>(state, TCardPages::First);
}

} // namespace

BENCHMARK(BM_LeaseCardOpensWithEveryPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_LeaseCardCloses)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_LeaseCardOpensAndCloses)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TheLeaseCardsReadsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TheLeaseCardsControlsBuiltByPlainQt)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TheLeaseCardsFirstPageBuiltByPlainQt)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_LeaseCardOpensOnItsFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TheReadsOfTheLeaseCardsFirstPageAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_LeaseCardOpenedByItsKeyOnItsFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TheReadsOfTheLeaseCardOpenedByItsKeyAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
