// The dataset operations a person waits for, on 100 000 and 1 000 000 rows x 12 fields, each side by
// side with a plain loop doing the same work over the same record store:
//   - sort by one and two fields (a Cyrillic surname, a date, an exact sum) against std::stable_sort
//     over the same keys extracted once (collation keys of the texts, the dates, the decimals);
//   - Locate and Lookup without an index against a loop comparing the same field in the records;
//   - a filter of the filter language with its count against a loop evaluating the same predicate;
//   - a second cursor over the records (CloneCursor) against building one list of the same ids;
//   - 10 000 edits and posts with the change log on, off, and the same values written straight
//     into the records;
//   - saving to and loading from a file of 10 000 and 100 000 rows with a change pending on one row
//     in ten, against writing and reading the same rows as one packet of Variants.
// All run on one thread: wall and CPU time are the same figure.
//
// Run:  build/bench/db/bench_data_ops --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "BenchNames.h"
#include "db/ClientDataSet.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>

using namespace ormel;
using namespace ormel::db;
using ormel::bench::kSurnames;
using ormel::bench::Surname;

namespace {

TPacketFieldDefs Defs()
{
    TPacketFieldDefs d;
    auto add = [&](const char* name, TFieldType t, int size = 0, int precision = 0, int scale = 0) {
        TPacketFieldDef f;
        f.Name = QLatin1String(name);
        f.DataType = t;
        f.Size = size;
        f.Precision = precision;
        f.Scale = scale;
        d.push_back(f);
    };
    add("ID", TFieldType::ftInteger);
    add("NAME", TFieldType::ftWideString, 60);
    add("DAT", TFieldType::ftDate);
    add("SUMMA", TFieldType::ftFMTBcd, 0, 18, 2);
    add("KIND", TFieldType::ftInteger);
    add("RENT", TFieldType::ftCurrency);
    add("AREA", TFieldType::ftFloat);
    add("STAMP", TFieldType::ftDateTime);
    add("CODE", TFieldType::ftString, 20);
    add("NOTE", TFieldType::ftWideString, 200);
    add("ACTIVE", TFieldType::ftBoolean);
    add("BIG", TFieldType::ftLargeint);
    d[0].ProviderFlags = pfInKey | pfInWhere | pfInUpdate;
    return d;
}

TPacketRow Row(int i, std::mt19937& rng)
{
    return {int32_t(i), Surname(rng), TDateTime(36526 + rng() % 9000), Decimal(static_cast<Int128>(rng() % 10000000), 2),
        int32_t(rng() % 50), Currency::FromUnits(static_cast<int64_t>(rng() % 100000000)), rng() / 1000.0,
        TDateTime(43831 + (rng() % 1000000) / 1000.0), QStringLiteral("K%1").arg(rng() % 1000),
        i % 4 == 0 ? Variant(QStringLiteral("Примечание к договору %1").arg(i)) : Variant::Null(), bool(rng() % 2),
        static_cast<int64_t>(rng()) * 1000};
}

QByteArray Packet(int rows)
{
    TPacketWriter w(Defs());
    std::mt19937 rng(42);
    for (int i = 0; i < rows; ++i)
        w.AddRow(Row(i, rng));
    return w.Finish();
}

TClientDataSet& Data(int rows)
{
    static std::map<int, std::unique_ptr<TClientDataSet>> sets;
    auto& ds = sets[rows];
    if (!ds) {
        ds = std::make_unique<TClientDataSet>();
        ds->SetData(Variant(Packet(rows)));
    }
    ds->SetFiltered(false);
    ds->SetIndexFieldNames(QString());
    return *ds;
}

int Rows(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

// ---- sort

const char* const kSortKeys[] = {"NAME", "DAT;NAME", "SUMMA;NAME"};

void BM_Sort_DataSet(benchmark::State& state)
{
    TClientDataSet& ds = Data(Rows(state));
    const QString keys = QLatin1String(kSortKeys[state.range(1)]);
    state.SetLabel(kSortKeys[state.range(1)]);
    for (auto _ : state) {
        ds.SetIndexFieldNames(keys);
        state.PauseTiming();
        ds.SetIndexFieldNames(QString());
        state.ResumeTiming();
    }
}

// The sort keys of the visible records: a collation key per surname, and the dates or the decimals
// when the case sorts by them too.
struct TSortKeys {
    std::vector<TRecordId> Ids;
    std::vector<TTextSortKey> Names;
    std::vector<double> Dates;
    std::vector<Decimal> Sums;
};

TSortKeys TakeSortKeys(TClientDataSet& ds, int64_t keyCase)
{
    const TRecordLayout& l = ds.Layout();
    const int name = ds.FieldByName(QStringLiteral("NAME")).Slot(), dat = ds.FieldByName(QStringLiteral("DAT")).Slot(),
              sum = ds.FieldByName(QStringLiteral("SUMMA")).Slot();
    TSortKeys k;
    k.Ids = ds.VisibleRecords().ToVector();
    k.Names.reserve(k.Ids.size());
    for (TRecordId id : k.Ids)
        k.Names.emplace_back(l.TextView(ds.Store().Buffer(id), name), false);
    for (TRecordId id : k.Ids) {
        if (keyCase == 1)
            k.Dates.push_back(l.Ref<double>(ds.Store().Buffer(id), dat));
        else if (keyCase == 2)
            k.Sums.push_back(l.GetDecimal(ds.Store().Buffer(id), sum));
    }
    return k;
}

// std::stable_sort of the row numbers comparing the keys; the order as record ids.
void StableSortByKeys(const TSortKeys& k)
{
    const size_t n = k.Ids.size();
    std::vector<uint32_t> at(n);
    for (size_t i = 0; i < n; ++i)
        at[i] = static_cast<uint32_t>(i);
    std::stable_sort(at.begin(), at.end(), [&](uint32_t a, uint32_t b) {
        if (!k.Dates.empty() && k.Dates[a] != k.Dates[b])
            return k.Dates[a] < k.Dates[b];
        if (!k.Sums.empty())
            if (const int c = k.Sums[a].Compare(k.Sums[b]))
                return c < 0;
        return k.Names[a].Compare(k.Names[b]) < 0;
    });
    std::vector<TRecordId> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = k.Ids[at[i]];
    benchmark::DoNotOptimize(order.data());
}

// Baseline: the keys taken out of the records once (a collation key per surname, the dates, the
// decimals), then std::stable_sort of the row numbers comparing them; the order as record ids.
void BM_Sort_StableSortOverKeys(benchmark::State& state)
{
    TClientDataSet& ds = Data(Rows(state));
    state.SetLabel(kSortKeys[state.range(1)]);
    for (auto _ : state)
        StableSortByKeys(TakeSortKeys(ds, state.range(1)));
}

// Baseline of the goal: the same std::stable_sort over keys taken out before the timing starts, as a
// store that keeps its collation keys with its texts could sort; the timed work is the sort alone.
void BM_Sort_StableSortOverPrecomputedKeys(benchmark::State& state)
{
    TClientDataSet& ds = Data(Rows(state));
    state.SetLabel(kSortKeys[state.range(1)]);
    const TSortKeys keys = TakeSortKeys(ds, state.range(1));
    for (auto _ : state)
        StableSortByKeys(keys);
}

void SortArgs(benchmark::internal::Benchmark* b)
{
    for (int rows : {100000, 1000000})
        for (int keys = 0; keys < 3; ++keys)
            b->Args({rows, keys});
}
BENCHMARK(BM_Sort_DataSet)->Apply(SortArgs)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Sort_StableSortOverKeys)->Apply(SortArgs)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Sort_StableSortOverPrecomputedKeys)
    ->Apply(SortArgs)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// ---- Locate and Lookup without an index
// Keys of records spread over the list, so that a search scans half of it on average; the figure
// to compare is the time per record scanned.

template <typename Find> void Searches(benchmark::State& state, Find find)
{
    TClientDataSet& ds = Data(Rows(state));
    ds.SetIndexFieldNames(QStringLiteral("KIND")); // the key field is in no order
    std::mt19937 rng(7);
    std::vector<int> positions(64);
    for (int& p : positions)
        p = static_cast<int>(rng() % static_cast<unsigned>(ds.RecordCount()));
    std::vector<QString> names;
    std::vector<int32_t> idsAt;
    for (int p : positions) {
        ds.SetRecNo(p + 1);
        names.push_back(ds.FieldByName(QStringLiteral("NAME")).AsString());
        idsAt.push_back(ds.FieldByName(QStringLiteral("ID")).AsInteger());
    }
    int64_t scanned = 0;
    size_t k = 0;
    for (auto _ : state) {
        const size_t i = k++ % positions.size();
        benchmark::DoNotOptimize(find(ds, names[i], idsAt[i]));
        scanned += positions[i] + 1;
    }
    state.counters["ns_per_row"]
        = benchmark::Counter(static_cast<double>(scanned), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ds.SetIndexFieldNames(QString());
}

void BM_Locate_DataSet(benchmark::State& state)
{
    const bool text = state.range(1) == 1;
    state.SetLabel(text ? "NAME" : "ID");
    Searches(state, [&](TClientDataSet& ds, const QString& name, int32_t id) {
        return text ? ds.Locate(QStringLiteral("NAME"), name) : ds.Locate(QStringLiteral("ID"), id);
    });
}

void BM_Lookup_DataSet(benchmark::State& state)
{
    const bool text = state.range(1) == 1;
    state.SetLabel(text ? "NAME" : "ID");
    Searches(state, [&](TClientDataSet& ds, const QString& name, int32_t id) {
        return text ? ds.Lookup(QStringLiteral("NAME"), name, QStringLiteral("SUMMA"))
                    : ds.Lookup(QStringLiteral("ID"), id, QStringLiteral("SUMMA"));
    });
}

// Baseline: the visible records in order, the key field compared in each record (a text by its
// characters, as a case-sensitive search must), the position of the first match.
void BM_Locate_PlainLoop(benchmark::State& state)
{
    const bool text = state.range(1) == 1;
    state.SetLabel(text ? "NAME" : "ID");
    std::vector<TRecordId> ids;
    const TRecordLayout* l = nullptr;
    int slot = -1;
    Searches(state, [&](TClientDataSet& ds, const QString& name, int32_t id) {
        if (!l) {
            ids = ds.VisibleRecords().ToVector();
            l = &ds.Layout();
            slot = ds.FieldByName(text ? QStringLiteral("NAME") : QStringLiteral("ID")).Slot();
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            const std::byte* rec = ds.Store().Buffer(ids[i]);
            if (l->IsNull(rec, slot))
                continue;
            if (text ? l->TextView(rec, slot) == name : l->Ref<int32_t>(rec, slot) == id)
                return static_cast<int>(i);
        }
        return -1;
    });
}

void SearchArgs(benchmark::internal::Benchmark* b)
{
    for (int rows : {100000, 1000000})
        for (int text = 0; text < 2; ++text)
            b->Args({rows, text});
}
BENCHMARK(BM_Locate_DataSet)->Apply(SearchArgs)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Lookup_DataSet)->Apply(SearchArgs)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Locate_PlainLoop)->Apply(SearchArgs)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// ---- filter and the filtered count

const char* const kFilter = "DAT >= '01.01.2010' and SUMMA > 25000 and NAME like 'Ив%'";

void BM_Filter_DataSet(benchmark::State& state)
{
    TClientDataSet& ds = Data(Rows(state));
    ds.SetFilter(QString::fromUtf8(kFilter));
    int count = 0;
    for (auto _ : state) {
        ds.SetFiltered(true);
        count = ds.RecordCount();
        state.PauseTiming();
        ds.SetFiltered(false);
        state.ResumeTiming();
    }
    state.counters["passed"] = count;
}

// Baseline: the same predicate written out over the records (the date, the decimal, the prefix),
// collecting the ids that pass.
void BM_Filter_PlainLoop(benchmark::State& state)
{
    TClientDataSet& ds = Data(Rows(state));
    const TRecordLayout& l = ds.Layout();
    const int name = ds.FieldByName(QStringLiteral("NAME")).Slot(), dat = ds.FieldByName(QStringLiteral("DAT")).Slot(),
              sum = ds.FieldByName(QStringLiteral("SUMMA")).Slot();
    const double from = TDateTime::EncodeDate(2010, 1, 1).Value();
    const Decimal limit(2500000, 2);
    const QString prefix = QStringLiteral("Ив");
    const std::vector<TRecordId> ids = ds.VisibleRecords().ToVector();
    size_t count = 0;
    for (auto _ : state) {
        std::vector<TRecordId> passed;
        for (TRecordId id : ids) {
            const std::byte* rec = ds.Store().Buffer(id);
            if (!l.IsNull(rec, dat) && l.Ref<double>(rec, dat) >= from && !l.IsNull(rec, sum)
                && l.GetDecimal(rec, sum).Compare(limit) > 0 && !l.IsNull(rec, name) && l.TextView(rec, name).startsWith(prefix))
                passed.push_back(id);
        }
        TRecordList view;
        view.assign(passed);
        count = view.size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["passed"] = static_cast<double>(count);
}
BENCHMARK(BM_Filter_DataSet)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Filter_PlainLoop)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// ---- a second cursor

void BM_CloneCursor_DataSet(benchmark::State& state)
{
    TClientDataSet& ds = Data(Rows(state));
    for (auto _ : state) {
        TClientDataSet clone;
        clone.CloneCursor(ds, true);
        benchmark::DoNotOptimize(clone.RecordCount());
        state.PauseTiming(); // closing the clone is not the figure
        clone.Close();
        state.ResumeTiming();
    }
}

// Baseline: one list of the same record ids, which is the least a cursor of its own holds.
void BM_CloneCursor_OneList(benchmark::State& state)
{
    TClientDataSet& ds = Data(Rows(state));
    for (auto _ : state) {
        TRecordList list;
        list.assign(ds.VisibleRecords().ToVector());
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_CloneCursor_DataSet)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_CloneCursor_OneList)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// ---- edits and posts of 10 000 rows

constexpr int kEdits = 10000;

// Arg 1: 0 change log off, 1 on. The dataset is rebuilt untimed for every pass.
void BM_EditPost10k_DataSet(benchmark::State& state)
{
    const QByteArray packet = Packet(Rows(state));
    state.SetLabel(state.range(1) ? "log on" : "log off");
    for (auto _ : state) {
        state.PauseTiming();
        TClientDataSet ds;
        ds.SetData(Variant(packet));
        ds.SetLogChanges(state.range(1) != 0);
        TField& name = ds.FieldByName(QStringLiteral("NAME"));
        TField& sum = ds.FieldByName(QStringLiteral("SUMMA"));
        TField& dat = ds.FieldByName(QStringLiteral("DAT"));
        std::mt19937 rng(3);
        ds.DisableControls();
        state.ResumeTiming();
        for (int i = 0; i < kEdits; ++i) {
            ds.SetRecNo(static_cast<int>(rng() % static_cast<unsigned>(ds.RecordCount())) + 1);
            ds.Edit();
            name.SetAsString(kSurnames[i % 16]);
            sum.SetAsBCD(Decimal(static_cast<Int128>(i), 2));
            dat.SetAsDateTime(TDateTime(40000 + i % 1000));
            ds.Post();
        }
        state.PauseTiming();
        ds.EnableControls();
        ds.Close();
        state.ResumeTiming();
    }
}

// Baseline: the same three values written straight into the same records, converted as the fields
// convert them; no old values kept.
void BM_EditPost10k_IntoRecords(benchmark::State& state)
{
    const QByteArray packet = Packet(Rows(state));
    for (auto _ : state) {
        state.PauseTiming();
        TClientDataSet ds;
        ds.SetData(Variant(packet));
        const TRecordLayout& l = ds.Layout();
        const int name = ds.FieldByName(QStringLiteral("NAME")).Slot(), dat = ds.FieldByName(QStringLiteral("DAT")).Slot(),
                  sum = ds.FieldByName(QStringLiteral("SUMMA")).Slot();
        const std::vector<TRecordId> ids = ds.VisibleRecords().ToVector();
        auto& store = const_cast<TRecordStore&>(ds.Store());
        std::mt19937 rng(3);
        state.ResumeTiming();
        for (int i = 0; i < kEdits; ++i) {
            std::byte* rec = store.Buffer(ids[rng() % ids.size()]);
            l.SetText(rec, name, kSurnames[i % 16]);
            l.Set(rec, sum, Variant(Decimal(static_cast<Int128>(i), 2)));
            l.Set(rec, dat, Variant(TDateTime(40000 + i % 1000)));
        }
        state.PauseTiming();
        ds.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditPost10k_DataSet)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_EditPost10k_IntoRecords)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// ---- a file of 10 000 and 100 000 rows with a change pending on one row in ten

struct TPending {
    QTemporaryDir Dir;
    QString File;
    TClientDataSet DS;
    explicit TPending(int rows)
        : File(Dir.filePath(QStringLiteral("rows.orpk")))
    {
        DS.SetData(Variant(Packet(rows)));
        TField& name = DS.FieldByName(QStringLiteral("NAME"));
        std::mt19937 rng(5);
        DS.DisableControls();
        for (int i = 0; i < rows / 10; ++i) {
            DS.SetRecNo(static_cast<int>(rng() % static_cast<unsigned>(rows)) + 1);
            DS.Edit();
            name.SetAsString(Surname(rng));
            DS.Post();
        }
        DS.EnableControls();
        DS.SaveToFile(File);
    }
};

TPending& Pending(int rows)
{
    static std::map<int, std::unique_ptr<TPending>> sizes;
    auto& p = sizes[rows];
    if (!p)
        p = std::make_unique<TPending>(rows);
    return *p;
}

void BM_SaveToFile_DataSet(benchmark::State& state)
{
    TPending& p = Pending(Rows(state));
    for (auto _ : state)
        p.DS.SaveToFile(p.File);
    state.counters["fileMB"] = static_cast<double>(QFile(p.File).size()) / 1e6;
    state.counters["changes"] = p.DS.ChangeCount();
}

void BM_LoadFromFile_DataSet(benchmark::State& state)
{
    TPending& p = Pending(Rows(state));
    for (auto _ : state) {
        TClientDataSet ds;
        ds.LoadFromFile(p.File);
        if (ds.ChangeCount() != p.DS.ChangeCount())
            state.SkipWithError("the pending changes did not come back");
        state.PauseTiming();
        ds.Close();
        state.ResumeTiming();
    }
}

// Baseline of the save: the same rows (as they are now) as one packet, encoded through Variants
// and written in one piece; no change log goes with it, so the dataset carries more.
void BM_SaveToFile_PacketOfValues(benchmark::State& state)
{
    TPending& p = Pending(Rows(state));
    const QString file = p.Dir.filePath(QStringLiteral("values.orpk"));
    for (auto _ : state) {
        const QByteArray bytes = p.DS.DataPacket().Encode();
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
}

// Baseline of the load: the file's bytes read in one piece and decoded into rows of Variants.
void BM_LoadFromFile_RowsOfValues(benchmark::State& state)
{
    TPending& p = Pending(Rows(state));
    const QString file = p.Dir.filePath(QStringLiteral("values.orpk"));
    {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(p.DS.DataPacket().Encode());
    }
    for (auto _ : state) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("no file");
        const TDataPacket packet = TDataPacket::Decode(f.readAll());
        benchmark::DoNotOptimize(packet.Rows.size());
    }
}
void FileSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
BENCHMARK(BM_SaveToFile_DataSet)->Apply(FileSizes);
BENCHMARK(BM_SaveToFile_PacketOfValues)->Apply(FileSizes);
BENCHMARK(BM_LoadFromFile_DataSet)->Apply(FileSizes);
BENCHMARK(BM_LoadFromFile_RowsOfValues)->Apply(FileSizes);

} // namespace
