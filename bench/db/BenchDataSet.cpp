// Memory and speed of the in-memory dataset at 10 000 and 100 000 records of 20 mixed fields: built
// through the ordinary Append/Post path, sorted by two fields, searched by Locate on the ordered key
// and by a linear scan, and scrolled; each against the plain work named beside its baseline. All on
// one thread.
#include "db/MemDataSet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>

using namespace ormel;
using namespace ormel::db;

namespace {

int Rows(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

struct Built {
    std::unique_ptr<TMemDataSet> DS;
    size_t Raw = 0;
};

void Define(TMemDataSet& ds)
{
    auto& d = ds.FieldDefs();
    for (int i = 0; i < 5; ++i)
        d.Add(QStringLiteral("Int%1").arg(i), TFieldType::ftInteger);
    d.Add(QStringLiteral("Big"), TFieldType::ftLargeint);
    for (int i = 0; i < 3; ++i)
        d.Add(QStringLiteral("Float%1").arg(i), TFieldType::ftFloat);
    for (int i = 0; i < 2; ++i)
        d.Add(QStringLiteral("Money%1").arg(i), TFieldType::ftCurrency);
    d.Add(QStringLiteral("Dat"), TFieldType::ftDate);
    d.Add(QStringLiteral("Stamp"), TFieldType::ftDateTime);
    for (int i = 0; i < 2; ++i)
        d.Add(QStringLiteral("Dec%1").arg(i), TFieldType::ftFMTBcd, 4).Precision = 19;
    d.Add(QStringLiteral("Flag"), TFieldType::ftBoolean);
    for (int i = 0; i < 3; ++i)
        d.Add(QStringLiteral("Str%1").arg(i), TFieldType::ftString, 40);
    d.Add(QStringLiteral("Memo"), TFieldType::ftMemo);
}

// The values of one record, in field order; the memo is null on nine records of ten.
std::vector<Variant> Values(int r, std::mt19937& rng)
{
    static const QString names[]
        = {QStringLiteral("Иванов"), QStringLiteral("Петрова"), QStringLiteral("Сидоренко"), QStringLiteral("Ким")};
    std::vector<Variant> v;
    v.reserve(20);
    for (int i = 0; i < 5; ++i)
        v.emplace_back(i == 0 ? int32_t(r) : static_cast<int32_t>(rng() % 1000));
    v.emplace_back(static_cast<int64_t>(rng()) * 1000);
    for (int i = 6; i < 9; ++i)
        v.emplace_back(rng() / 7.0);
    for (int i = 9; i < 11; ++i)
        v.emplace_back(Currency::FromUnits(static_cast<int64_t>(rng() % 100000000)));
    v.emplace_back(TDateTime(40000 + rng() % 10000));
    v.emplace_back(TDateTime(40000 + (rng() % 10000000) / 1000.0));
    for (int i = 13; i < 15; ++i)
        v.emplace_back(Decimal(static_cast<Int128>(rng()), 4));
    v.emplace_back(rng() % 2 == 1);
    for (int i = 16; i < 19; ++i)
        v.emplace_back(names[rng() % 4] + QString::number(rng() % 10000));
    v.push_back(r % 10 == 0 ? Variant(QStringLiteral("Примечание к записи %1").arg(r)) : Variant::Null());
    return v;
}

// Fills the dataset; returns the raw size of the values (texts as UTF-16, decimals as 17 bytes).
size_t Fill(TMemDataSet& ds, int rows)
{
    std::mt19937 rng(42);
    size_t raw = 0;
    ds.DisableControls();
    std::vector<TField*> f;
    for (TField* x : ds.Fields())
        f.push_back(x);
    for (int r = 0; r < rows; ++r) {
        const std::vector<Variant> v = Values(r, rng);
        ds.Append();
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i].IsNull())
                continue;
            f[i]->SetValue(v[i]);
            if (v[i].Type() == VarType::String)
                raw += static_cast<size_t>(v[i].AsString().size()) * 2;
        }
        raw += 5 * 4 + 8 + 3 * 8 + 2 * 8 + 2 * 8 + 2 * 17 + 1;
        ds.Post();
    }
    ds.EnableControls();
    return raw;
}

Built& Shared(int rows)
{
    static std::map<int, Built> sizes;
    Built& x = sizes[rows];
    if (!x.DS) {
        x.DS = std::make_unique<TMemDataSet>();
        Define(*x.DS);
        x.DS->Open();
        x.Raw = Fill(*x.DS, rows);
    }
    x.DS->SetIndexFieldNames(QString());
    return x;
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()->UseRealTime();
}

void BM_Build(benchmark::State& state)
{
    size_t used = 0, raw = 0;
    for (auto _ : state) {
        TMemDataSet ds;
        Define(ds);
        ds.Open();
        raw = Fill(ds, Rows(state));
        used = ds.BytesUsed();
        benchmark::DoNotOptimize(used);
    }
    state.counters["bytes_used"] = static_cast<double>(used);
    state.counters["raw_bytes"] = static_cast<double>(raw);
    state.counters["ratio"] = static_cast<double>(used) / static_cast<double>(raw);
    state.counters["bytes_per_record"] = static_cast<double>(used) / Rows(state);
}
BENCHMARK(BM_Build)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline of the build: the same values made and kept as rows of Variants, no fields, no store;
// its memory baseline is the raw size of the values (raw_bytes above).
void BM_BuildVariantRows(benchmark::State& state)
{
    for (auto _ : state) {
        std::mt19937 rng(42);
        std::vector<std::vector<Variant>> rows;
        rows.reserve(static_cast<size_t>(Rows(state)));
        for (int r = 0; r < Rows(state); ++r)
            rows.push_back(Values(r, rng));
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_BuildVariantRows)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortTwoFields(benchmark::State& state)
{
    TMemDataSet& ds = *Shared(Rows(state)).DS;
    for (auto _ : state) {
        ds.SetIndexFieldNames(QStringLiteral("Int1;Str0"));
        state.PauseTiming();
        ds.SetIndexFieldNames(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortTwoFields)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// Baseline: the two keys taken out of the records once (the integer, a collation key of the text)
// and std::stable_sort of the row numbers over them: the least any sort of these records must do.
void BM_StableSortOverKeys(benchmark::State& state)
{
    TMemDataSet& ds = *Shared(Rows(state)).DS;
    const TRecordLayout& l = ds.Layout();
    const int num = ds.FieldByName(QStringLiteral("Int1")).Slot(), text = ds.FieldByName(QStringLiteral("Str0")).Slot();
    const std::vector<TRecordId> ids = ds.VisibleRecords().ToVector();
    for (auto _ : state) {
        std::vector<int32_t> nums;
        std::vector<TTextSortKey> texts;
        nums.reserve(ids.size());
        texts.reserve(ids.size());
        for (TRecordId id : ids) {
            nums.push_back(l.Ref<int32_t>(ds.Store().Buffer(id), num));
            texts.emplace_back(l.TextView(ds.Store().Buffer(id), text), false);
        }
        std::vector<uint32_t> at(ids.size());
        for (size_t i = 0; i < at.size(); ++i)
            at[i] = static_cast<uint32_t>(i);
        std::stable_sort(at.begin(), at.end(),
            [&](uint32_t a, uint32_t b) { return nums[a] != nums[b] ? nums[a] < nums[b] : texts[a].Compare(texts[b]) < 0; });
        benchmark::DoNotOptimize(at.data());
    }
}
BENCHMARK(BM_StableSortOverKeys)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// Keys drawn over the whole list, so that a scan reads half of it on average.
template <typename Find> void LocateMany(benchmark::State& state, Find find)
{
    std::mt19937 rng(7);
    int found = 0;
    for (auto _ : state)
        found += find(static_cast<int32_t>(rng() % static_cast<unsigned>(Rows(state)))) ? 1 : 0;
    benchmark::DoNotOptimize(found);
    state.counters["locates_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Its baseline is BM_LocateLinearScan: the same search without the index.
void BM_LocateOrderedKey(benchmark::State& state)
{
    TMemDataSet& ds = *Shared(Rows(state)).DS;
    ds.SetIndexFieldNames(QStringLiteral("Int0"));
    LocateMany(state, [&](int32_t key) { return ds.Locate(QStringLiteral("Int0"), key); });
}

// Ordered by another field, so that the scan cannot find keys early by luck.
void BM_LocateLinearScan(benchmark::State& state)
{
    TMemDataSet& ds = *Shared(Rows(state)).DS;
    ds.SetIndexFieldNames(QStringLiteral("Int1"));
    LocateMany(state, [&](int32_t key) { return ds.Locate(QStringLiteral("Int0"), key); });
}

// Baseline of the scan: the same visible records in the same order, the key compared in each
// record of the store, the first match's position.
void BM_LocatePlainLoop(benchmark::State& state)
{
    TMemDataSet& ds = *Shared(Rows(state)).DS;
    ds.SetIndexFieldNames(QStringLiteral("Int1"));
    const std::vector<TRecordId> ids = ds.VisibleRecords().ToVector();
    const TRecordLayout& l = ds.Layout();
    const int slot = ds.FieldByName(QStringLiteral("Int0")).Slot();
    LocateMany(state, [&](int32_t key) {
        for (TRecordId id : ids) {
            const std::byte* rec = ds.Store().Buffer(id);
            if (!l.IsNull(rec, slot) && l.Ref<int32_t>(rec, slot) == key)
                return true;
        }
        return false;
    });
}
BENCHMARK(BM_LocateOrderedKey)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocateLinearScan)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocatePlainLoop)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

void BM_ScrollAndRead(benchmark::State& state)
{
    TMemDataSet& ds = *Shared(Rows(state)).DS;
    TField& a = ds.FieldByName(QStringLiteral("Int2"));
    TField& m = ds.FieldByName(QStringLiteral("Money0"));
    TField& s = ds.FieldByName(QStringLiteral("Str1"));
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            sum += a.AsInteger() + m.AsCurrency().Units();
            chars += s.AsString().size();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.counters["records_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()) * Rows(state), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScrollAndRead)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// Baseline of the scroll: the same three values read from the same records of the store in a loop,
// the text copied out as the field's AsString does.
void BM_ReadPlainLoop(benchmark::State& state)
{
    TMemDataSet& ds = *Shared(Rows(state)).DS;
    const std::vector<TRecordId> ids = ds.VisibleRecords().ToVector();
    const TRecordLayout& l = ds.Layout();
    const int a = ds.FieldByName(QStringLiteral("Int2")).Slot(), m = ds.FieldByName(QStringLiteral("Money0")).Slot(),
              s = ds.FieldByName(QStringLiteral("Str1")).Slot();
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        for (TRecordId id : ids) {
            const std::byte* rec = ds.Store().Buffer(id);
            sum += l.Ref<int32_t>(rec, a) + l.Ref<int64_t>(rec, m);
            chars += l.TextView(rec, s).toString().size();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_ReadPlainLoop)->Apply(Sizes)->Unit(benchmark::kMillisecond);
} // namespace
