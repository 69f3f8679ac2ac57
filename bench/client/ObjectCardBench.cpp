// The premises card over a running ormhost and the demo database. Opening it on demo object 125 and showing every
// page of it (each detail form built and read when its page is first shown) beside the provider reads that opening
// makes, alone: the same providers with the same texts and parameters decoded into datasets; goal: within 1.5
// times. Saving a changed note through the card (its checks, the one-call save of the record and its details,
// the change log) beside the same statements sent bare; goal: within 2 times. Process CPU beside wall
// time: the server and the decoding use threads.
//
// Run:  build/bench/client/bench_object_card
#include "BenchBareConnection.h"
#include "BenchCardOpening.h"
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
#include <algorithm>

#include <QTimer>
#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::bench;

namespace {

constexpr int kObject = 125;

// The card as the program opens it from a register list: on the object's row, read as the card opener reads it.
struct OpenCard {
    std::unique_ptr<db::TDataSet> List;
    std::unique_ptr<client::objects::TAppartCardFrm> Card;
    bool Open(int AMode)
    {
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        if (!item)
            return false;
        // the object's row as the program's card opener reads it
        List = client::services::CreateObjectRowDataSet(kObject, item, AMode);
        Card = std::make_unique<client::objects::TAppartCardFrm>();
        return ShownWhenInitialised(
            *Card, Card->Init(List.get(), nullptr, AMode, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
    }
    // the datasets whose reads the opening made: the card's, which hold the list it was opened on (read once)
    std::vector<db::TDataSet*> ReadDataSets() { return WithTheRow(Card->GetAllCDSArray(), List.get()); }
};

void BM_CardOpensWithEveryPage(benchmark::State& state)
{
    CardOpening<OpenCard>(state, TCardTimed::Opening);
}

void BM_CardCloses(benchmark::State& state)
{
    CardOpening<OpenCard>(state, TCardTimed::Closing);
}

void BM_CardOpensAndCloses(benchmark::State& state)
{
    CardOpening<OpenCard>(state, TCardTimed::Both);
}

// Baseline: the reads of one opening, each decoded into a dataset, without the card.
void BM_TheCardsReadsAlone(benchmark::State& state)
{
    CardReadsAlone<OpenCard>(state);
}

// Baseline: the same controls built and shown by plain Qt, every page in turn.
void BM_TheCardsControlsBuiltByPlainQt(benchmark::State& state)
{
    CardControlsBuiltByPlainQt<OpenCard>(state);
}

// Baseline: the controls of the first page built and shown by plain Qt.
void BM_TheCardsFirstPageBuiltByPlainQt(benchmark::State& state)
{
    CardControlsBuiltByPlainQt<OpenCard>(state, TCardPages::First);
}

// The opening as a user sees it: the card on its first page, the other pages built when first shown.
void BM_CardOpensOnItsFirstPage(benchmark::State& state)
{
    CardOpening<OpenCard>(state, TCardTimed::Opening, TCardPages::First);
}

// Baseline: the reads of that opening alone.
void BM_TheReadsOfTheCardsFirstPageAlone(benchmark::State& state)
{
    CardReadsAlone<OpenCard>(state, TCardPages::First);
}

void BM_CardSavesAChangedNote(benchmark::State& state)
{
    if (!CardClient().Ready) {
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

// the catalogue's right on the premises' table, as the rights map's rule for it asks
const char* const kRightsQuestion
    = "select greatest(AdmUserCanMain($2, -1, -1, coalesce((select o.ID from AdmSpMainOper o where o.WorkName = $3), -2), "
      "-1, -1, $1, '', -1), AdmUserCanMain($2, -1, -1, coalesce((select o.ID from AdmSpMainOper o where o.WorkName = "
      "'Admin'), -2), -1, -1, $1, '', -1))";

// Baseline: the statements one save of the card comes to, as the database's statement log shows them, sent
// bare by libpq over one connection: the stored main address the card's checks read (in the server's read-only
// transaction) and the transaction of the one-call save (the rights question, the field audit, the update, the
// change-log row). The card reads its town's municipal formation once a session, not at each save.
void BM_BareStatementsOfTheSave(benchmark::State& state)
{
    TBareConnection db {state};
    const std::string adr = "select ID, SpAdrType_ID, SpArea_ID, SpGorod_ID, SpNP_ID, PostIndex, SpRai_ID, SpStreet_ID, Dom, "
                            "Litera, Korpus, Kv, AdrOther from Adr where Key_ID = 125 and SpAdrType_ID = 0 and "
                            "coalesce(IsDel, 'N') <> 'Y'";
    auto read = [&](const std::string& ASQL, std::initializer_list<std::string> AValues) {
        db.Exec("begin transaction isolation level read committed read only");
        db.Exec("select pg_catalog.set_config('statement_timeout', '60000', true), pg_catalog.set_config('role', "
                "'ormel_reader', true)");
        db.Exec(ASQL.c_str(), AValues);
        db.Exec("rollback");
        db.Exec("select pg_advisory_unlock_all()");
    };
    std::string old = db.Exec("select Prim from Appart where ID = 125");
    int n = 0;
    for (auto _ : state) {
        const std::string note = "Замер " + std::to_string(++n);
        read(adr, {});
        db.Exec("begin isolation level read committed");
        // the rights question of the save, as the server asks it
        db.Exec(kRightsQuestion, {"Appart", "1", "Edit"});
        db.Exec("select * from spAUDIT(v_fieldname => $1, v_tablename => $2, v_oper_id => $3, v_rec_id => $4, v_key_id => $5, "
                "v_user_id => $6, v_oldval => $7, v_newval => $8)",
            {"prim", "Appart", "2", "125", "125", "1", old, note});
        db.Exec("update Appart set Prim = $1 where ID = $2 returning *", {note, "125"});
        db.Exec("savepoint ormel_useroper");
        const std::string id = db.Exec("select GetGenValue('UserOper')");
        db.Exec("insert into UserOper (ID, Key_ID, User_ID, Oper_ID, Dat, Docs_ID, SpState_ID, SpReports_ID, qlMain_ID, "
                "cfgSpMenu_ID, Tables, LastAccess) values ($1, $2, $3, $4, date_trunc('minute', localtimestamp), $5, $6, $7, "
                "$8, $9, left($10, 512), date_trunc('minute', localtimestamp))",
            {id, "125", "1", "2", "0", "2", "0", "0", "0", "Общие"});
        db.Exec("release savepoint ormel_useroper");
        db.Exec("commit");
        old = note;
    }
}

} // namespace

BENCHMARK(BM_CardOpensWithEveryPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CardCloses)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CardOpensAndCloses)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TheCardsReadsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TheCardsControlsBuiltByPlainQt)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TheCardsFirstPageBuiltByPlainQt)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CardOpensOnItsFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_TheReadsOfTheCardsFirstPageAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CardSavesAChangedNote)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_BareStatementsOfTheSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
