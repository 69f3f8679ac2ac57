// The money services side by side with the least work they stand on:
//  - the painting decisions of 10 000 and 100 000 register rows against a plain loop reading the same
//    cells;
//  - the ten totals columns of 1 and 10 contracts over 100 000 accrual rows (texts built from the
//    templates, each run on the totals connection read-only) against the same ten texts sent by bare
//    libpq;
//  - an xlsx and a JSON export of 10 000 and 100 000 rows against bare libxlsxwriter and QJsonDocument
//    loops over the same values.
//
// Run:  build/bench/client/bench_client_money
// On the cluster named by ORMEL_TEST_PGHOST / ORMEL_TEST_PGPORT / ORMEL_TEST_PGUSER, else on one of
// its own (bench/pg/BenchCluster.h); a database of its own is made there and dropped at the end.
#include "BenchCluster.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/exports/Exports.h"
#include "client/services/openers/ItogColumns.h"
#include "client/services/openers/ListPainting.h"
#include "sql/PgConnection.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <map>
#include <xlsxwriter.h>

using namespace ormel;
using namespace ormel::bench;
using namespace ormel::client;
using namespace ormel::client::services;

namespace {

constexpr int kListRows = 100000;
constexpr int kContracts = 10; // contracts whose totals one step reads, at the larger size

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// The cells of a register list as a grid's model holds them.
struct TCells {
    std::vector<int> State, Bankrot;
    std::vector<QString> Dolg, Zalog, Locked;
    std::vector<double> End, PlanEnd;
};

const TCells& Cells()
{
    static const TCells cells = [] {
        TCells c;
        const double today = TDateTime::Today().Value();
        for (int i = 0; i < kListRows; ++i) {
            c.State.push_back(i % 6);
            c.Bankrot.push_back(i % 13 == 0 ? 0 : -1);
            c.Dolg.push_back(i % 7 == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
            c.Zalog.push_back(i % 11 == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
            c.Locked.push_back(i % 17 == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
            c.End.push_back(i % 3 == 0 ? TDateTime::EncodeDate(2100, 1, 1).Value() : today + (i % 400) - 200);
            c.PlanEnd.push_back(today + (i % 90) - 45);
        }
        return c;
    }();
    return cells;
}

// The row values a painter takes, read from the cells of row i.
TReestrRowValues ReadRow(const TCells& c, int i)
{
    TReestrRowValues row;
    row.State = c.State[i];
    row.Bankrot = c.Bankrot[i];
    row.Dolg = c.Dolg[i];
    row.Zalog = c.Zalog[i];
    row.Locked = c.Locked[i];
    row.EndDat = TDateTime(c.End[i]);
    row.PlanEndDat = TDateTime(c.PlanEnd[i]);
    return row;
}

void BM_PaintDecisions(benchmark::State& state)
{
    const TCells& c = Cells();
    TPaintSettings s;
    s.DaysUntilEndContractForHighlight = 30;
    s.Today = TDateTime::Today();
    int64_t coloured = 0;
    const int rows = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < rows; ++i) {
            const TReestrRowValues row = ReadRow(c, i);
            const TCellLook look = PaintReestrCell(TReestrPainter::List, 5, row, false, s);
            coloured += look.Background.has_value();
        }
    }
    benchmark::DoNotOptimize(coloured);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The reading alone: the row values the painter takes, built from the same cells (the flag texts are
// copied, one reference-count step each way), no decision made.
void BM_RowReadsOnly(benchmark::State& state)
{
    const TCells& c = Cells();
    int64_t seen = 0;
    const int rows = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < rows; ++i) {
            TReestrRowValues row = ReadRow(c, i);
            benchmark::DoNotOptimize(row);
            seen += *row.State;
        }
    }
    benchmark::DoNotOptimize(seen);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: the same cells read, one comparison each.
void BM_PlainCellLoop(benchmark::State& state)
{
    const TCells& c = Cells();
    int64_t seen = 0;
    const int rows = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < rows; ++i)
            seen += c.State[i] + c.Bankrot[i] + (c.Dolg[i] == QLatin1String("Y")) + (c.Zalog[i] == QLatin1String("Y"))
                + (c.Locked[i] == QLatin1String("Y")) + (c.End[i] > c.PlanEnd[i]);
    }
    benchmark::DoNotOptimize(seen);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A database with 100 000 accrual rows and the functions of the totals over them.
struct TBenchDb : BenchOwnDatabase {
    TBenchDb()
        : BenchOwnDatabase(QStringLiteral("ormel_money_bench"))
    {
        TPgConnection c(Params);
        c.Open();
        // one statement at a time: a command goes as one prepared statement (no bodies here hold a ";")
        auto execAll = [&c](const QString& AScript) {
            for (const QString& statement : AScript.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!statement.trimmed().isEmpty())
                    c.ExecCommand(statement);
        };
        execAll(QStringLiteral("create table accr (reestr int, subj int, arenda int, kind int, dat date, summa numeric(19,2));"
                               "insert into accr select 200, g %% 50, g %% 500, 10 + g %% 4, date '2020-01-01' + g %% 1800, "
                               "(g %% 1000) / 7.0 - 50 from generate_series(1, %1) g;"
                               "create index on accr (reestr, arenda); analyze accr;")
                    .arg(kListRows)
                    .replace("%%", "%"));
        execAll(QStringLiteral(
            "create function UGetDolgOnDat(v_r int, v_s int, v_a int, v_d timestamp, v_k int, v_kind int) returns numeric "
            "language sql stable as $$ select coalesce(sum(summa), 0) from accr where reestr = v_r and (v_a = 0 or arenda = v_a) "
            "and (v_s = 0 or subj = v_s) and dat <= v_d and (v_kind = 0 or kind = v_kind) $$;"
            "create function UAutoNachPenja(int, int, int, int, date, int, int, int, int, int, int, int, int, numeric, numeric, "
            "varchar) returns table (V_RDatSumPenja numeric, V_RDatSumUV numeric) language sql stable as $$ select "
            "coalesce(sum(summa) * 0.001, 0), coalesce(count(*) * 0.01, 0) from accr where reestr = $1 and arenda = $4 $$;"
            "create function UGetPlanArSum(int, timestamp) returns numeric language sql stable as $$ select "
            "coalesce(avg(summa), 0) from accr where arenda = $1 $$;"
            "create function UGetPlanArSumForSubj(int, int, timestamp) returns numeric language sql stable as $$ select "
            "0::numeric $$;"
            "create function UGetNachForPeriod(int, int, int, timestamp, timestamp, int, int) returns numeric language sql "
            "stable "
            "as $$ select coalesce(sum(summa), 0) from accr where reestr = $1 and arenda = $3 and dat between $4 and $5 and kind "
            "= $7 $$;"
            "create function UGetPlatForPeriod(int, int, int, timestamp, timestamp, int, int) returns numeric language sql "
            "stable "
            "as $$ select coalesce(-sum(summa), 0) from accr where reestr = $1 and arenda = $3 and dat between $4 and $5 and "
            "kind = $7 $$;"));
    }
};

TBenchDb& Db()
{
    static TBenchDb db;
    return db;
}

void InitTotals()
{
    const char* const kinds[] = {"10", "11", "12", "13", "10,11,12,13", "PENJASUM", "PLANSUM", "NACHSUM", "PLATSUM", "PENJAONLY"};
    InitItogSaldoColumns(
        [&](const QString& AName) {
            const int n = AName.section(QLatin1Char('_'), 1).toInt();
            return n >= 1 && n <= 10 ? QStringLiteral("Итог%1_").arg(n) + QString::fromLatin1(kinds[n - 1]) : QString();
        },
        true, false);
}

QString TotalText(int AColumn, int AArenda)
{
    return ItogSQLForRun(
        GetItogSQL(AColumn, QStringLiteral("200"), QStringLiteral("0"), QString::number(AArenda), QStringLiteral("2"),
            QStringLiteral("'2024-06-01'"), QStringLiteral("'2024-01-01'"), QStringLiteral("0"), false),
        true);
}

// One total as the server's reader reads it for the totals thread: a read-only transaction rolled back.
Currency ReadTotal(TPgConnection& AConnection, const QString& ASQL)
{
    AConnection.StartTransaction();
    AConnection.ExecCommand(QStringLiteral("set transaction read only"));
    const sql::TPgResult r = AConnection.Exec(ASQL, {}, {QStringLiteral("ItogColumns"), -1});
    const Variant v = r.RowCount() > 0 && r.ColumnCount() > 0 ? r.Value(0, 0) : Variant();
    AConnection.Rollback();
    return v.IsEmptyOrNull() ? Currency() : Currency::FromDouble(v.AsFloat());
}

void BM_TenTotals(benchmark::State& state)
{
    InitTotals();
    TPgConnection c(Db().Params);
    c.Open();
    int arenda = 0;
    for (auto _ : state) {
        Currency sum;
        for (int64_t k = 0; k < state.range(0); ++k) {
            arenda = (arenda + 1) % 500;
            for (int n = 1; n <= 10; ++n)
                sum = sum + ReadTotal(c, TotalText(n, arenda));
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Baseline: the same ten texts, built once, sent by bare libpq in the same read-only transactions.
void BM_BareLibpqTotals(benchmark::State& state)
{
    InitTotals();
    std::vector<std::vector<std::string>> texts(500);
    for (int a = 0; a < 500; ++a)
        for (int n = 1; n <= 10; ++n)
            texts[std::size_t(a)].push_back(TotalText(n, a).toStdString());
    TPgConnection holder(Db().Params);
    holder.Open();
    PGconn* c = holder.Handle();
    int arenda = 0;
    for (auto _ : state) {
        double sum = 0;
        for (int64_t k = 0; k < state.range(0); ++k) {
            arenda = (arenda + 1) % 500;
            for (const std::string& t : texts[std::size_t(arenda)]) {
                PQclear(PQexec(c, "begin; set transaction read only"));
                PGresult* r = PQexec(c, t.c_str());
                if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
                    sum += std::atof(PQgetvalue(r, 0, 0));
                PQclear(r);
                PQclear(PQexec(c, "rollback"));
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

// One dataset per size, kept for the program's run.
TOrmelMemDataSet& ExportRows(int ARows)
{
    static std::map<int, TOrmelMemDataSet*> sets;
    TOrmelMemDataSet*& ds = sets[ARows];
    if (!ds) {
        auto* d = new TOrmelMemDataSet;
        d->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        d->AddField(QStringLiteral("Name"), TFieldType::ftString, 100);
        d->AddField(QStringLiteral("Summa"), TFieldType::ftCurrency);
        d->AddField(QStringLiteral("Dat"), TFieldType::ftDateTime);
        d->Open();
        for (int i = 0; i < ARows; ++i)
            d->AppendRecord({Variant(int32_t(i)), Variant(QStringLiteral("Договор аренды № %1").arg(i)),
                Variant(Currency::FromUnits(int64_t(i) * 12345)), Variant(TDateTime(45000.0 + i % 1000))});
        ds = d;
    }
    return *ds;
}

// The same values as plain vectors, for the baselines.
struct TPlainRows {
    std::vector<int> ID;
    std::vector<QString> Name;
    std::vector<double> Summa;
    std::vector<QString> Dat;
};

const TPlainRows& PlainRows(int ARows)
{
    static std::map<int, TPlainRows> sets;
    if (!sets.contains(ARows)) {
        TPlainRows& r = sets[ARows];
        TOrmelMemDataSet& ds = ExportRows(ARows);
        for (ds.First(); !ds.Eof(); ds.Next()) {
            r.ID.push_back(ds.Fields()[0]->AsInteger());
            r.Name.push_back(ds.Fields()[1]->AsString());
            r.Summa.push_back(ds.Fields()[2]->AsCurrency().ToDouble());
            r.Dat.push_back(ds.Fields()[3]->AsDateTime().ToString());
        }
    }
    return sets[ARows];
}

void BM_ExportXlsx(benchmark::State& state)
{
    App();
    QTemporaryDir dir;
    TOrmelMemDataSet& ds = ExportRows(int(state.range(0)));
    for (auto _ : state)
        WriteExportFile({&ds, {}}, efXlsx, dir.filePath(QStringLiteral("a.xlsx")));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: the same cells written by libxlsxwriter straight from vectors.
void BM_BareXlsx(benchmark::State& state)
{
    QTemporaryDir dir;
    const TPlainRows& r = PlainRows(int(state.range(0)));
    const QByteArray path = dir.filePath(QStringLiteral("b.xlsx")).toUtf8();
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(path.constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* money = workbook_add_format(book);
        format_set_num_format(money, "#,0.0#");
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "dd.mm.yyyy");
        for (int c = 0; c < 4; ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), "col", nullptr);
        for (int i = 0; i < int(r.ID.size()); ++i) {
            const lxw_row_t row = lxw_row_t(i + 1);
            worksheet_write_number(sheet, row, 0, r.ID[std::size_t(i)], nullptr);
            worksheet_write_string(sheet, row, 1, r.Name[std::size_t(i)].toUtf8().constData(), nullptr);
            worksheet_write_number(sheet, row, 2, r.Summa[std::size_t(i)], money);
            lxw_datetime dt {2023, 3, 1 + i % 28, 0, 0, 0};
            worksheet_write_datetime(sheet, row, 3, &dt, date);
        }
        workbook_close(book);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ExportJSON(benchmark::State& state)
{
    App();
    TOrmelMemDataSet& ds = ExportRows(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(DataSetToJSON(&ds));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: QJsonDocument over the same values from vectors.
void BM_BareJSON(benchmark::State& state)
{
    const TPlainRows& r = PlainRows(int(state.range(0)));
    for (auto _ : state) {
        QJsonArray rows;
        for (int i = 0; i < int(r.ID.size()); ++i) {
            QJsonObject o;
            o.insert(QStringLiteral("ID"), r.ID[std::size_t(i)]);
            o.insert(QStringLiteral("Name"), r.Name[std::size_t(i)]);
            o.insert(QStringLiteral("Summa"), r.Summa[std::size_t(i)]);
            o.insert(QStringLiteral("Dat"), r.Dat[std::size_t(i)]);
            rows.append(o);
        }
        benchmark::DoNotOptimize(QJsonDocument(rows).toJson(QJsonDocument::Compact));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both sides of a pair at the same two sizes, wall and process CPU.
void ListSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(kListRows / 10)->Arg(kListRows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

void ContractSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(kContracts)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

} // namespace

BENCHMARK(BM_PaintDecisions)->Apply(ListSizes);
BENCHMARK(BM_RowReadsOnly)->Apply(ListSizes);
BENCHMARK(BM_PlainCellLoop)->Apply(ListSizes);
BENCHMARK(BM_TenTotals)->Apply(ContractSizes);
BENCHMARK(BM_BareLibpqTotals)->Apply(ContractSizes);
BENCHMARK(BM_ExportXlsx)->Apply(ListSizes)->Iterations(3);
BENCHMARK(BM_BareXlsx)->Apply(ListSizes)->Iterations(3);
BENCHMARK(BM_ExportJSON)->Apply(ListSizes)->Iterations(3);
BENCHMARK(BM_BareJSON)->Apply(ListSizes)->Iterations(3);
