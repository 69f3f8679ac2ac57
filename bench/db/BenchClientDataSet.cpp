// Decoding a data packet of 10 000 and 100 000 rows x 20 mixed fields into a client dataset (the
// streaming reader writing straight into the record store) against two baselines: the plain loop
// that builds the same rows as vectors of Variants from rows already in memory (the ratio kept from
// before), and the packet's own decoder reading the same bytes into rows of Variants (the same
// input, fresh texts: the fair one where the first loop's texts stay in the cache). The dataset's
// memory is reported against the raw size of the values. Reading a list of 1 000 000 rows and closing
// it, each timed on its own (the dataset's texts are made as it reads and freed as it closes).
// Saving 100 000 rows to a file, streamed against building the packet first. One thread throughout.
#include "db/ClientDataSet.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <string>

using namespace ormel;
using namespace ormel::db;

namespace {
constexpr int kRows = 100000;
constexpr int kLargeList = 1000000;

struct Source {
    TPacketFieldDefs Defs;
    std::vector<TPacketRow> Rows;
    QByteArray Packet;
    size_t Raw = 0; // texts as UTF-16, decimals as 17 bytes
};

const Source& Data(int rows = kRows)
{
    static std::map<int, Source> made;
    auto [it, fresh] = made.try_emplace(rows);
    if (!fresh)
        return it->second;
    it->second = [rows] {
        Source r;
        auto def = [&](QString name, TFieldType t, int size = 0) {
            TPacketFieldDef d;
            d.Name = std::move(name);
            d.DataType = t;
            d.Size = size;
            if (t == TFieldType::ftFMTBcd) {
                d.Precision = 19;
                d.Scale = 4;
            }
            r.Defs.push_back(d);
        };
        for (int i = 0; i < 5; ++i)
            def(QStringLiteral("Int%1").arg(i), TFieldType::ftInteger);
        def(QStringLiteral("Big"), TFieldType::ftLargeint);
        for (int i = 0; i < 3; ++i)
            def(QStringLiteral("Float%1").arg(i), TFieldType::ftFloat);
        for (int i = 0; i < 2; ++i)
            def(QStringLiteral("Money%1").arg(i), TFieldType::ftCurrency);
        def(QStringLiteral("Dat"), TFieldType::ftDate);
        def(QStringLiteral("Stamp"), TFieldType::ftDateTime);
        for (int i = 0; i < 2; ++i)
            def(QStringLiteral("Dec%1").arg(i), TFieldType::ftFMTBcd);
        def(QStringLiteral("Flag"), TFieldType::ftBoolean);
        for (int i = 0; i < 3; ++i)
            def(QStringLiteral("Str%1").arg(i), TFieldType::ftString, 40);
        def(QStringLiteral("Memo"), TFieldType::ftMemo);

        std::mt19937 rng(42);
        const QString names[]
            = {QStringLiteral("Иванов"), QStringLiteral("Петрова"), QStringLiteral("Сидоренко"), QStringLiteral("Ким")};
        TPacketWriter w(r.Defs);
        for (int row = 0; row < rows; ++row) {
            TPacketRow v;
            for (int i = 0; i < 5; ++i)
                v.push_back(int32_t(i == 0 ? row : static_cast<int32_t>(rng() % 1000)));
            v.push_back(static_cast<int64_t>(rng()) * 1000);
            for (int i = 0; i < 3; ++i)
                v.push_back(rng() / 7.0);
            for (int i = 0; i < 2; ++i)
                v.push_back(Currency::FromUnits(static_cast<int64_t>(rng() % 100000000)));
            v.push_back(TDateTime(40000 + rng() % 10000));
            v.push_back(TDateTime(40000 + (rng() % 10000000) / 1000.0));
            for (int i = 0; i < 2; ++i)
                v.push_back(Decimal(static_cast<Int128>(rng()), 4));
            v.push_back(bool(rng() % 2));
            r.Raw += 5 * 4 + 8 + 3 * 8 + 2 * 8 + 2 * 8 + 2 * 17 + 1;
            for (int i = 0; i < 3; ++i) {
                QString s = names[rng() % 4] + QString::number(rng() % 10000);
                r.Raw += static_cast<size_t>(s.size()) * 2;
                v.push_back(s);
            }
            if (row % 10 == 0) {
                QString memo = QStringLiteral("Примечание к записи %1").arg(row);
                r.Raw += static_cast<size_t>(memo.size()) * 2;
                v.push_back(memo);
            } else {
                v.push_back(Variant::Null());
            }
            w.AddRow(v);
            if (rows <= kRows) // the large list is kept as its packet only
                r.Rows.push_back(std::move(v));
        }
        r.Packet = w.Finish();
        return r;
    }();
    return it->second;
}

int Rows(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

void BM_DecodeIntoClientDataSet(benchmark::State& state)
{
    const Source& s = Data(Rows(state));
    const Variant packet(s.Packet);
    size_t bytes = 0;
    for (auto _ : state) {
        TClientDataSet cds;
        cds.SetData(packet);
        benchmark::DoNotOptimize(cds.RecordCount());
        bytes = cds.BytesUsed();
    }
    state.counters["rows"] = Rows(state);
    state.counters["packetMB"] = static_cast<double>(s.Packet.size()) / 1e6;
    state.counters["datasetMB"] = static_cast<double>(bytes) / 1e6;
    state.counters["rawMB"] = static_cast<double>(s.Raw) / 1e6;
    state.counters["memory/raw"] = static_cast<double>(bytes) / static_cast<double>(s.Raw);
}

// Baseline kept from before: the rows built again as Variants from the rows in memory.
void BM_BuildVariantRows(benchmark::State& state)
{
    const Source& s = Data(Rows(state));
    for (auto _ : state) {
        std::vector<TPacketRow> rows;
        rows.reserve(s.Rows.size());
        for (const TPacketRow& src : s.Rows) {
            TPacketRow r;
            r.reserve(src.size());
            for (const Variant& v : src)
                r.push_back(v.Type() == VarType::String ? Variant(QString(v.AsString().data(), v.AsString().size())) : v);
            rows.push_back(std::move(r));
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = Rows(state);
}

// Baseline on the same input: the packet's bytes decoded into rows of Variants.
void BM_DecodeIntoVariantRows(benchmark::State& state)
{
    const Source& s = Data(Rows(state));
    for (auto _ : state) {
        const TDataPacket p = TDataPacket::Decode(s.Packet);
        benchmark::DoNotOptimize(p.Rows.data());
    }
    state.counters["rows"] = Rows(state);
}
// The ratio of the two decodings of the same packet (into the client dataset / into rows of
// Variants), taken pair by pair in one run, alternating which goes first: its median with the lowest
// and highest pair and the quartiles beside, so that the machine's noise is read beside the figure.
void BM_DecodeRatioSpread(benchmark::State& state)
{
    const Source& s = Data(Rows(state));
    const Variant packet(s.Packet);
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    bool datasetFirst = true;
    for (auto _ : state) {
        double dataset = 0, values = 0;
        for (int side = 0; side < 2; ++side) {
            const auto t0 = Clock::now();
            if ((side == 0) == datasetFirst) {
                TClientDataSet cds;
                cds.SetData(packet);
                benchmark::DoNotOptimize(cds.RecordCount());
                dataset = std::chrono::duration<double>(Clock::now() - t0).count();
            } else {
                const TDataPacket p = TDataPacket::Decode(s.Packet);
                benchmark::DoNotOptimize(p.Rows.data());
                values = std::chrono::duration<double>(Clock::now() - t0).count();
            }
        }
        datasetFirst = !datasetFirst;
        ratios.push_back(dataset / values);
    }
    std::sort(ratios.begin(), ratios.end());
    const auto at = [&](double q) { return ratios[static_cast<size_t>(q * static_cast<double>(ratios.size() - 1) + 0.5)]; };
    state.counters["ratio_median"] = at(0.5);
    state.counters["ratio_q1"] = at(0.25);
    state.counters["ratio_q3"] = at(0.75);
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
    state.counters["pairs"] = static_cast<double>(ratios.size());
}

// The large list read into a dataset (its closing not timed) and closed (its reading not timed).
void BM_ReadLargeList(benchmark::State& state)
{
    const Variant packet(Data(kLargeList).Packet);
    size_t bytes = 0;
    for (auto _ : state) {
        auto cds = std::make_unique<TClientDataSet>();
        cds->SetData(packet);
        benchmark::DoNotOptimize(cds->RecordCount());
        state.PauseTiming();
        bytes = cds->BytesUsed();
        cds.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = kLargeList;
    state.counters["datasetMB"] = static_cast<double>(bytes) / 1e6;
    state.counters["memory/raw"] = static_cast<double>(bytes) / static_cast<double>(Data(kLargeList).Raw);
}

void BM_CloseLargeList(benchmark::State& state)
{
    const Variant packet(Data(kLargeList).Packet);
    for (auto _ : state) {
        state.PauseTiming();
        auto cds = std::make_unique<TClientDataSet>();
        cds->SetData(packet);
        benchmark::DoNotOptimize(cds->RecordCount());
        state.ResumeTiming();
        cds.reset();
    }
    state.counters["rows"] = kLargeList;
}

// A memory figure of this process in MB: "VmRSS" now, "VmHWM" the peak since ResetPeak.
double StatusMB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ':', 0) == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Saving the 100 000 rows to a file: the rows go through the packet writer one by one, against
// building the whole packet as values first and encoding that. The memory the save takes on top
// of the dataset is the figure to watch.
template <typename Save> void SaveFile(benchmark::State& state, Save save)
{
    TClientDataSet cds;
    cds.SetData(Variant(Data().Packet));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rows.orpk"));
    double extra = 0;
    for (auto _ : state) {
        const double before = StatusMB("VmRSS");
        ResetPeak();
        save(cds, file);
        extra = std::max(extra, StatusMB("VmHWM") - before);
    }
    state.counters["extraMB"] = extra;
    state.counters["fileMB"] = static_cast<double>(QFile(file).size()) / 1e6;
}

void BM_SaveToFileStreamed(benchmark::State& state)
{
    SaveFile(state, [](TClientDataSet& cds, const QString& file) { cds.SaveToFile(file); });
}

void BM_SaveToFileThroughValues(benchmark::State& state)
{
    SaveFile(state, [](TClientDataSet& cds, const QString& file) {
        const QByteArray bytes = cds.DataPacket().Encode();
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    });
}
} // namespace

BENCHMARK(BM_SaveToFileStreamed)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_SaveToFileThroughValues)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_DecodeIntoClientDataSet)
    ->Arg(10000)
    ->Arg(kRows)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_DecodeRatioSpread)
    ->Arg(10000)
    ->Arg(kRows)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK(BM_ReadLargeList)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);
BENCHMARK(BM_CloseLargeList)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);
BENCHMARK(BM_BuildVariantRows)->Arg(10000)->Arg(kRows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_DecodeIntoVariantRows)
    ->Arg(10000)
    ->Arg(kRows)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
