// Memory and speed of the in-memory dataset: 100 000 records of 20 mixed fields, built through the
// ordinary Append/Post path, sorted by two fields, and searched by Locate on the ordered key against
// a linear scan.
#include "db/MemDataSet.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace ormel;
using namespace ormel::db;

namespace {
constexpr int kRows = 100000;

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

// Fills the dataset; returns the raw size of the values (texts as UTF-16, decimals as 17 bytes).
size_t Fill(TMemDataSet& ds)
{
    std::mt19937 rng(42);
    size_t raw = 0;
    ds.DisableControls();
    std::vector<TField*> f;
    for (TField* x : ds.Fields())
        f.push_back(x);
    const QString names[]
        = {QStringLiteral("Иванов"), QStringLiteral("Петрова"), QStringLiteral("Сидоренко"), QStringLiteral("Ким")};
    for (int r = 0; r < kRows; ++r) {
        ds.Append();
        for (int i = 0; i < 5; ++i)
            f[static_cast<size_t>(i)]->SetAsInteger(i == 0 ? r : static_cast<int32_t>(rng() % 1000));
        f[5]->SetAsLargeInt(static_cast<int64_t>(rng()) * 1000);
        for (int i = 6; i < 9; ++i)
            f[static_cast<size_t>(i)]->SetAsFloat(rng() / 7.0);
        for (int i = 9; i < 11; ++i)
            f[static_cast<size_t>(i)]->SetAsCurrency(Currency::FromUnits(static_cast<int64_t>(rng() % 100000000)));
        f[11]->SetAsDateTime(TDateTime(40000 + rng() % 10000));
        f[12]->SetAsDateTime(TDateTime(40000 + (rng() % 10000000) / 1000.0));
        for (int i = 13; i < 15; ++i)
            f[static_cast<size_t>(i)]->SetAsBCD(Decimal(static_cast<Int128>(rng()), 4));
        f[15]->SetAsBoolean(rng() % 2);
        raw += 5 * 4 + 8 + 3 * 8 + 2 * 8 + 2 * 8 + 2 * 17 + 1;
        for (int i = 16; i < 19; ++i) {
            QString s = names[rng() % 4] + QString::number(rng() % 10000);
            raw += static_cast<size_t>(s.size()) * 2;
            f[static_cast<size_t>(i)]->SetAsString(s);
        }
        if (r % 10 == 0) { // a few notes, the rest null
            QString memo = QStringLiteral("Примечание к записи %1").arg(r);
            raw += static_cast<size_t>(memo.size()) * 2;
            f[19]->SetAsString(memo);
        }
        ds.Post();
    }
    ds.EnableControls();
    return raw;
}

Built& Shared()
{
    static Built b = [] {
        Built x;
        x.DS = std::make_unique<TMemDataSet>();
        Define(*x.DS);
        x.DS->Open();
        x.Raw = Fill(*x.DS);
        return x;
    }();
    return b;
}

void BM_Build100k(benchmark::State& state)
{
    size_t used = 0, raw = 0;
    for (auto _ : state) {
        TMemDataSet ds;
        Define(ds);
        ds.Open();
        raw = Fill(ds);
        used = ds.BytesUsed();
        benchmark::DoNotOptimize(used);
    }
    state.counters["bytes_used"] = static_cast<double>(used);
    state.counters["raw_bytes"] = static_cast<double>(raw);
    state.counters["ratio"] = static_cast<double>(used) / static_cast<double>(raw);
    state.counters["bytes_per_record"] = static_cast<double>(used) / kRows;
}
BENCHMARK(BM_Build100k)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();

void BM_SortTwoFields(benchmark::State& state)
{
    TMemDataSet& ds = *Shared().DS;
    for (auto _ : state) {
        ds.SetIndexFieldNames(QStringLiteral("Int1;Str0"));
        state.PauseTiming();
        ds.SetIndexFieldNames(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortTwoFields)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void LocateMany(benchmark::State& state, bool indexed)
{
    TMemDataSet& ds = *Shared().DS;
    ds.SetIndexFieldNames(indexed ? QStringLiteral("Int0") : QString());
    // ordered by another field, so that the linear scan cannot find keys early by luck
    if (!indexed)
        ds.SetIndexFieldNames(QStringLiteral("Int1"));
    std::mt19937 rng(7);
    int found = 0;
    for (auto _ : state) {
        found += ds.Locate(QStringLiteral("Int0"), static_cast<int32_t>(rng() % kRows)) ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
    state.counters["locates_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LocateOrderedKey(benchmark::State& state)
{
    LocateMany(state, true);
}
void BM_LocateLinearScan(benchmark::State& state)
{
    LocateMany(state, false);
}
BENCHMARK(BM_LocateOrderedKey)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LocateLinearScan)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ScrollAndRead(benchmark::State& state)
{
    TMemDataSet& ds = *Shared().DS;
    ds.SetIndexFieldNames(QString());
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
        = benchmark::Counter(static_cast<double>(state.iterations()) * kRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScrollAndRead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
} // namespace
