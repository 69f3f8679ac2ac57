// The property objects' list window on a register of 100 000 generated premises (the department of a
// realistic size, db/functions/990_generate_department.sql): opened through ormhost into its grid, as the
// program opens it (the first packet of the grid's rows) and whole, beside the bare AS_GetRecords of the
// same provider, command text and packet size decoded into a dataset; then the whole list's grid sorted and
// filtered by a column beside std::stable_sort over the same column's keys taken out before the timing.
// Then the list read through a filter composed as a filter window and the dispatcher compose it (the criteria
// through the condition builders, merged, the register's condition under its header) of 100 and of 5 000
// premises by a range of codes, beside the same query written by hand: the list's system query with the same
// range typed into its Where section, read through the same provider of ormhost (the baseline); and that text
// as the client-side converter writes it for PostgreSQL, read through a cursor over bare libpq with every value
// read (for comparison only: it is not the text the server runs for the provider, and it plans far worse).
// Then the object filter window itself over the 100 000 premises: five criteria (state, year of building,
// date of inclusion, conditional number, a part of the full address) built by the window and read through the
// provider, beside the same five conditions typed by hand into the list's system query through the same
// provider (the goal: within 1.5x).
// Process CPU time is reported beside wall time: the server and the decoding use threads.
//
// The 100 000 premises are generated in the set-up, inside the demo database the run builds: their rows,
// addresses and balance holders made set by set by the database's generator (core.GenerateDepartment with
// few subjects and contracts: the lists and filters measured here read premises only), then analysed. The
// set-up's time is printed; it is not measured.
//
// Run:  build/bench/client/bench_appart_spis
//       ORMEL_BENCH_DATABASE=NAME build/bench/client/bench_appart_spis   (a database built before; the
//       premises are generated into it once, when it has fewer than 100 000 of them)
#include "BenchBareConnection.h"
#include "BenchLogIn.h"
#include "BenchRunningServer.h"
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/objects/AppartFilterForm.h"
#include "client/filters/objects/Fragments.h"
#include "client/objects/AppartSpisForm.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/LoginForm.h"
#include "db/ClientDataSet.h"
#include "db/RecordStore.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace ormel;
using namespace ormel::bench;

namespace {

constexpr int kReestr = 2; // the generated premises are non-residential
constexpr int kPremisesKind = 2; // the system query of the premises' lists

constexpr int kPremises = 100000;

// The register of 100 000 premises, generated in the database before the server is started.
void GenerateThePremises()
{
    DemoDatabase& demo = TheDemo();
    TPgConnectParams params = demo.Params;
    params.Set("dbname", demo.Name);
    TPgConnection db(params);
    db.Open();
    const auto count = [&db] {
        auto r = db.Execute(QStringLiteral("select count(*) from Appart where SpReestr_ID = %1").arg(kReestr));
        return r->RowCount() > 0 ? static_cast<int>(r->Value(0, 0).AsInt64()) : 0;
    };
    if (count() >= kPremises)
        return;
    QElapsedTimer t;
    t.start();
    db.ExecCommand(QStringLiteral("call core.GenerateDepartment(1, %1, 200, 100)").arg(kPremises));
    db.ExecCommand(QStringLiteral("analyze"));
    // the plans of the per-row sub-selects of the list's text are short; compiling them costs more than it saves
    db.ExecCommand(QStringLiteral("alter database %1 set jit = off").arg(demo.Name));
    std::fprintf(stderr, "set-up: %d premises generated in %.1f s\n", count(), t.elapsed() / 1000.0);
}

struct ClientSide {
    QTemporaryDir Home;
    client::TDM DM;
    std::unique_ptr<client::services::TClientServices> Services;
    std::unique_ptr<client::TMain> Main;
    bool Ready = false;

    ClientSide()
    {
        GenerateThePremises();
        QString connection;
        if (!LogInAsAdmin(DM, Home.path(), &connection))
            return;
        Services = std::make_unique<client::services::TClientServices>(DM);
        Services->UI.Warning = Services->UI.Error = Services->UI.Info = [](const QString&) {};
        client::services::SetServices(Services.get());
        client::services::InstallServiceHooks();
        client::InstallWindowHooks();
        Services->DirectConnectionText = connection;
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

// The premises list read whole with ASQL through its provider, as the list window reads it; -1 when it was
// not read.
int ReadWholeList(const QString& ASQL)
{
    std::unique_ptr<db::TDataSet> list = client::services::GetNewReestrDataSet(kPremisesKind);
    if (auto* c = dynamic_cast<db::TClientDataSet*>(list.get()))
        c->SetPacketRecords(-1);
    client::services::SetDataSetSQL(list.get(), ASQL);
    if (!client::services::RefreshDataSet(list.get(), false, kPremisesKind, false, 0))
        return -1;
    return list->RecordCount();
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

// The provider's rows of the command text decoded into a dataset; their count.
int ReadThroughProvider(db::IAppServer& AServer, const QString& AProvider, int APacket, const QString& AText)
{
    int32_t recs = 0;
    Variant params, owner;
    db::TClientDataSet decoded;
    decoded.SetData(AServer.AS_GetRecords(AProvider, APacket, recs, db::grMetaData | db::grReset, AText, params, owner));
    return decoded.RecordCount();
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
        for (auto _ : state)
            rows = ReadThroughProvider(server, provider, packet, text);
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

// The first generated premises' code: the ranges start there.
int FirstGeneratedPremises(benchmark::State& AState)
{
    TBareConnection c {AState};
    static const int first = std::stoi(c.Exec("select min(ID) from Appart where SpReestr_ID = 2 and ID > 1000"));
    return first;
}

// The range of range(0) codes as a filter window writes it, merged into the list's system query, with the
// dispatcher's register condition.
QString ComposedRangeText(int AFirst, int ACount)
{
    QString where, str;
    client::filters::AddFilterCondition(
        QStringLiteral("$M.ID"), QStringLiteral("Код"), QStringLiteral(">="), QString::number(AFirst), where, str);
    client::filters::AddFilterCondition(
        QStringLiteral("$M.ID"), QStringLiteral("Код"), QStringLiteral("<"), QString::number(AFirst + ACount), where, str);
    QString sql = client::services::GetSysQuery(kPremisesKind).EtalonSQL, final;
    client::filters::MergeFilterSQL(
        client::filters::TFilterType::FilterNone, QString(), client::filters::ResolveFilterPlaceholders(where), sql, str, final);
    client::filters::AddWhereToSQL(QStringLiteral("(M.SpReestr_ID = %1)").arg(kReestr), sql, client::filters::TWhereMode::And,
        QString::fromUtf8(client::filters::kSystemFilterHeader));
    return sql;
}

// The same question written by hand into the system query: its fetch guard taken out, the range typed in.
QString HandWrittenRangeText(int AFirst, int ACount)
{
    QString sql = client::services::GetSysQuery(kPremisesKind).EtalonSQL;
    sql.remove(QRegularExpression(QStringLiteral("/\\*Begin_FetchOptimize\\*/.*?/\\*End_FetchOptimize\\*/"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption));
    sql.replace(QStringLiteral("/*End_Where*/"),
        QStringLiteral(" And M.ID >= %1 And M.ID < %2 And M.SpReestr_ID = %3 /*End_Where*/")
            .arg(AFirst)
            .arg(AFirst + ACount)
            .arg(kReestr));
    return sql;
}

void BM_ListReadThroughAComposedFilter(benchmark::State& state)
{
    if (!Client().Ready) {
        state.SkipWithError("no session");
        return;
    }
    const QString text = ComposedRangeText(FirstGeneratedPremises(state), int(state.range(0)));
    int rows = 0;
    try {
        for (auto _ : state) {
            rows = ReadWholeList(text);
            if (rows < 0) {
                state.SkipWithError("the list was not read");
                return;
            }
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = rows;
}

// Baseline: the hand-written text through the same provider, decoded into a dataset.
void BM_HandWrittenQueryThroughTheSameProvider(benchmark::State& state)
{
    ClientSide& c = Client();
    if (!c.Ready) {
        state.SkipWithError("no session");
        return;
    }
    const QString text = HandWrittenRangeText(FirstGeneratedPremises(state), int(state.range(0)));
    std::unique_ptr<db::TDataSet> list = client::services::GetNewReestrDataSet(kPremisesKind);
    auto* cds = dynamic_cast<db::TClientDataSet*>(list.get());
    const QString provider = cds->ProviderName();
    db::IAppServer& server = c.Services->Providers();
    int rows = 0;
    try {
        for (auto _ : state)
            rows = ReadThroughProvider(server, provider, -1, text);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = rows;
}

// For comparison: the hand-written text converted on the client side, over bare libpq, every value read.
void BM_HandWrittenQueryOverBareLibpq(benchmark::State& state)
{
    if (!Client().Ready) {
        state.SkipWithError("no session");
        return;
    }
    QString text
        = shared::ConvertDefaultSQLToPostgreSQL(HandWrittenRangeText(FirstGeneratedPremises(state), int(state.range(0))));
    text.replace(
        QRegularExpression(QStringLiteral(":PARENT\\b"), QRegularExpression::CaseInsensitiveOption), QStringLiteral("0"));
    const std::string sql = text.toStdString();
    TBareConnection c {state};
    // through a cursor, as the server reads: a plain statement would be planned (and compiled by the JIT) for
    // the whole result, another plan
    const std::string declare = "declare bare no scroll cursor for " + sql;
    int rows = 0;
    for (auto _ : state) {
        c.Exec("begin");
        c.Exec(declare.c_str());
        PGresult* r = PQexec(c.C, "fetch all from bare");
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            state.SkipWithError(PQresultErrorMessage(r));
            PQclear(r);
            return;
        }
        size_t bytes = 0;
        rows = PQntuples(r);
        for (int i = 0; i < rows; ++i)
            for (int f = 0; f < PQnfields(r); ++f)
                bytes += std::strlen(PQgetvalue(r, i, f));
        benchmark::DoNotOptimize(bytes);
        PQclear(r);
        c.Exec("commit");
    }
    state.counters["rows"] = rows;
}

constexpr int kPremisesItem = 2; // "Нежилые помещения" of the register tree

// The five criteria as a user enters them into the object filter window; false when one cannot be entered.
bool EnterFiveCriteria(client::filters::objects::TAppartFilterFrm& F)
{
    using client::filters::objects::SelectWord;
    F.ClearFilterEdits(true);
    F.Criteria.FillReferenceLists(); // the lists a shown window offers
    SelectWord(F.Ed<QComboBox>(QStringLiteral("StateZEdit")), QStringLiteral("<>"));
    if (!client::filters::SetCheckComboStates(F.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("StateEdit")), {3}))
        return false;
    SelectWord(F.Ed<QComboBox>(QStringLiteral("BuildYearZEdit")), QStringLiteral(">="));
    F.Ed<ui::TOrmelCurrencyEdit>(QStringLiteral("BuildYearEdit"))->setValue(1990);
    SelectWord(F.Ed<QComboBox>(QStringLiteral("BegDatZEdit")), QStringLiteral(">"));
    F.Ed<ui::TOrmelDateEdit>(QStringLiteral("BegDatEdit"))->setDate(QDate(2010, 1, 1));
    SelectWord(F.Ed<QComboBox>(QStringLiteral("KadastrZEdit")), QString::fromUtf8("Начинается с"));
    F.Ed<QLineEdit>(QStringLiteral("KadastrEdit"))->setText(QStringLiteral("61:44:00001"));
    auto* adr = F.FilterAdrFrm;
    SelectWord(adr->Ed<QComboBox>(QStringLiteral("FullAdrZEdit")), QString::fromUtf8("Содержит"));
    adr->Ed<QLineEdit>(QStringLiteral("FullAdrEdit"))->setText(QString::fromUtf8("д. 1"));
    return true;
}

// The text the window builds, with the dispatcher's register condition, as the list reads it.
QString WindowText(client::filters::objects::TAppartFilterFrm& F)
{
    if (!F.BuildFilterProc(client::filters::TFilterType::FilterNone))
        return {};
    QString sql = F.FilterSQL;
    client::filters::AddWhereToSQL(QStringLiteral("(M.SpReestr_ID = %1)").arg(kReestr), sql, client::filters::TWhereMode::And,
        QString::fromUtf8(client::filters::kSystemFilterHeader));
    return sql;
}

void BM_ObjectFilterWindowWithFiveCriteria(benchmark::State& state)
{
    ClientSide& c = Client();
    if (!c.Ready) {
        state.SkipWithError("no session");
        return;
    }
    client::filters::objects::TAppartFilterFrm window;
    window.Init(kPremisesItem);
    if (!EnterFiveCriteria(window)) {
        state.SkipWithError("the archive state is not offered");
        return;
    }
    int rows = 0;
    try {
        for (auto _ : state) {
            const QString text = WindowText(window);
            rows = text.isEmpty() ? -1 : ReadWholeList(text);
            if (rows < 0) {
                state.SkipWithError("the list was not read");
                return;
            }
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = rows;
}

// Baseline: the same five conditions written by hand into the system query, through the same provider.
void BM_FiveCriteriaWrittenByHand(benchmark::State& state)
{
    ClientSide& c = Client();
    if (!c.Ready) {
        state.SkipWithError("no session");
        return;
    }
    QString text = client::services::GetSysQuery(kPremisesKind).EtalonSQL;
    text.remove(QRegularExpression(QStringLiteral("/\\*Begin_FetchOptimize\\*/.*?/\\*End_FetchOptimize\\*/"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption));
    text.replace(QStringLiteral("/*End_Where*/"),
        QString::fromUtf8(
            " And M.SpState_ID <> 3 And M.Build_Year >= 1990 And M.BegDat > '20100101'"
            " And M.Kadastr like '61:44:00001%' And M.SpReestr_ID = %1"
            " And exists (select 1 from Adr where Adr.Key_ID = M.ID and Adr.FullAdrStr like '%д. 1%') /*End_Where*/")
            .arg(kReestr));
    std::unique_ptr<db::TDataSet> list = client::services::GetNewReestrDataSet(kPremisesKind);
    auto* cds = dynamic_cast<db::TClientDataSet*>(list.get());
    const QString provider = cds->ProviderName();
    db::IAppServer& server = c.Services->Providers();
    int rows = 0;
    try {
        for (auto _ : state)
            rows = ReadThroughProvider(server, provider, -1, text);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = rows;
}

} // namespace

BENCHMARK(BM_ObjectFilterWindowWithFiveCriteria)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_FiveCriteriaWrittenByHand)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ObjectListOpensIntoItsGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_BareGetRecordsOfTheSameRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_GridSortsByAColumn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_GridFiltersByAColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_StableSortOverTheColumnsKeys)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_ListReadThroughAComposedFilter)
    ->Arg(100)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_HandWrittenQueryThroughTheSameProvider)
    ->Arg(100)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_HandWrittenQueryOverBareLibpq)
    ->Arg(100)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
