// What one step of a large sorted, editable list costs, side by side at 100 000, 1 000 000 and 4 000 000 rows
// with an index and a clone open: one undo, one revert, one post, one insert under the index. Each
// should cost about the same at both sizes. Then the change log's own work at 4 000 and 32 000
// changes on 100 000 indexed rows (merge after an apply, undo of every change, cancel): it should
// grow as the changes do, about 8 times. Last, sorting 100 000 rows by a Cyrillic surname with the
// collation against the plain sort by code unit of the same records.
#include "BenchNames.h"
#include "db/ClientDataSet.h"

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

QByteArray Packet(int rows)
{
    TPacketFieldDefs defs(3);
    defs[0].Name = QStringLiteral("ID");
    defs[0].DataType = TFieldType::ftInteger;
    defs[0].ProviderFlags = pfInKey | pfInWhere | pfInUpdate;
    defs[1].Name = QStringLiteral("NAME");
    defs[1].DataType = TFieldType::ftWideString;
    defs[1].Size = 60;
    defs[2].Name = QStringLiteral("SUMMA");
    defs[2].DataType = TFieldType::ftFMTBcd;
    defs[2].Precision = 18;
    defs[2].Scale = 2;
    TPacketWriter w(defs);
    std::mt19937 rng(42);
    for (int i = 0; i < rows; ++i)
        w.AddRow({int32_t(i), Surname(rng), Decimal(static_cast<Int128>(rng() % 10000000), 2)});
    return w.Finish();
}

// A list sorted by surname with a clone sorted by sum, as a register's list with a look-up beside it.
struct TList {
    TClientDataSet Data, Clone;
    std::mt19937 Rng {1};
    explicit TList(int rows)
    {
        Data.SetData(Variant(Packet(rows)));
        Data.SetIndexFieldNames(QStringLiteral("NAME"));
        Clone.CloneCursor(Data, true);
        Clone.SetIndexFieldNames(QStringLiteral("SUMMA"));
    }
    void EditOne()
    {
        Data.SetRecNo(static_cast<int>(Rng() % static_cast<unsigned>(Data.RecordCount())) + 1);
        Data.Edit();
        Data.FieldByName(QStringLiteral("NAME")).SetAsString(Surname(Rng));
        Data.FieldByName(QStringLiteral("SUMMA")).SetAsBCD(Decimal(static_cast<Int128>(Rng() % 10000000), 2));
        Data.Post();
    }
};

TList& List(int rows)
{
    static std::map<int, std::unique_ptr<TList>> lists;
    auto& l = lists[rows];
    if (!l)
        l = std::make_unique<TList>(rows);
    return *l;
}

// changes edits of the list of rows records, untimed, then op timed
template <typename Op> void AfterEdits(benchmark::State& state, int rows, int changes, Op op)
{
    TList& l = List(rows);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < changes; ++i)
            l.EditOne();
        state.ResumeTiming();
        op(l);
    }
}

// A batch of undos timed together: the clock's pause and resumption cost about a microsecond, as much
// as a step, and timed around each step they would hide how the step grows with the list. The edits
// are made untimed before each batch; every undo takes back the latest of them, as a user's would.
constexpr int kUndoBatch = 1000;

void BM_UndoStep(benchmark::State& state)
{
    TList& l = List(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kUndoBatch; ++i)
            l.EditOne();
        state.ResumeTiming();
        for (int i = 0; i < kUndoBatch; ++i)
            l.Data.UndoLastChange(true);
    }
    // the time of one step, as the line's own figure is a batch's
    state.counters["step"]
        = benchmark::Counter(double(kUndoBatch), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// As the runs before, one undo timed on its own (the timer's cost in every figure).
void BM_UndoStepTimedAlone(benchmark::State& state)
{
    AfterEdits(state, static_cast<int>(state.range(0)), 1, [](TList& l) { l.Data.UndoLastChange(true); });
}

void BM_RevertRecord(benchmark::State& state)
{
    AfterEdits(state, static_cast<int>(state.range(0)), 1, [](TList& l) { l.Data.RevertRecord(); });
}

void BM_PostWithCloneOpen(benchmark::State& state)
{
    TList& l = List(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        l.EditOne();
        state.PauseTiming();
        l.Data.UndoLastChange(false);
        state.ResumeTiming();
    }
}

void BM_InsertUnderIndex(benchmark::State& state)
{
    TList& l = List(static_cast<int>(state.range(0)));
    // The inserts are cancelled, untimed, every 1 000, so the list stays at its size: left to grow over a
    // few hundred thousand inserts, the small list would be measured at several times its size.
    constexpr int kBatch = 1000;
    int32_t id = 10000000;
    int pending = 0;
    for (auto _ : state) {
        l.Data.AppendRecord({id++, Surname(l.Rng), Variant(Decimal(static_cast<Int128>(l.Rng() % 10000000), 2))});
        if (++pending == kBatch) {
            state.PauseTiming();
            l.Data.CancelUpdates();
            pending = 0;
            state.ResumeTiming();
        }
    }
    l.Data.CancelUpdates();
}

// Cancelling inserts under the index: changes records appended untimed, then one CancelUpdates. It
// should cost less than the inserts did, and leave the next round's inserts as fast as the first's.
void BM_CancelInsertsUnderIndex(benchmark::State& state)
{
    TList& l = List(static_cast<int>(state.range(0)));
    int32_t id = 20000000;
    for (auto _ : state) {
        state.PauseTiming();
        for (int64_t i = 0; i < state.range(1); ++i)
            l.Data.AppendRecord({id++, Surname(l.Rng), Variant(Decimal(static_cast<Int128>(l.Rng() % 10000000), 2))});
        state.ResumeTiming();
        l.Data.CancelUpdates();
    }
}

// The goal's size, four million rows, beside the two others.
void ListSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(100000)->Arg(1000000)->Arg(4000000);
}
BENCHMARK(BM_UndoStep)->Apply(ListSizes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_UndoStepTimedAlone)->Apply(ListSizes)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_RevertRecord)->Apply(ListSizes)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_PostWithCloneOpen)->Apply(ListSizes)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_InsertUnderIndex)->Apply(ListSizes)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_CancelInsertsUnderIndex)
    ->ArgsProduct({{100000, 4000000}, {4000, 64000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// ---- the change log at 4 000 and 32 000 changes

void BM_MergeAppliedChanges(benchmark::State& state)
{
    const Variant noErrors = PackUpdateErrors({});
    // what ApplyUpdates does with the server's answer
    AfterEdits(state, 100000, static_cast<int>(state.range(0)), [&](TList& l) { l.Data.Reconcile(noErrors); });
}

void BM_UndoEveryChange(benchmark::State& state)
{
    AfterEdits(state, 100000, static_cast<int>(state.range(0)), [](TList& l) {
        while (l.Data.UndoLastChange(false)) { }
    });
}

void BM_CancelUpdates(benchmark::State& state)
{
    AfterEdits(state, 100000, static_cast<int>(state.range(0)), [](TList& l) { l.Data.CancelUpdates(); });
}

// 4 000 and 32 000 changes
void LogSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();
}
BENCHMARK(BM_MergeAppliedChanges)->Apply(LogSizes);
BENCHMARK(BM_UndoEveryChange)->Apply(LogSizes);
BENCHMARK(BM_CancelUpdates)->Apply(LogSizes);

// ---- sorting by surname

TClientDataSet& Unsorted()
{
    static TClientDataSet ds;
    if (!ds.Active())
        ds.SetData(Variant(Packet(100000)));
    return ds;
}

void BM_SortBySurnameCollated(benchmark::State& state)
{
    TClientDataSet& ds = Unsorted();
    for (auto _ : state) {
        ds.SetIndexFieldNames(QStringLiteral("NAME"));
        state.PauseTiming();
        ds.SetIndexFieldNames(QString());
        state.ResumeTiming();
    }
}

// The same records sorted the way texts were compared before: by UTF-16 code unit.
void BM_SortBySurnameCodeUnit(benchmark::State& state)
{
    TClientDataSet& ds = Unsorted();
    const TRecordLayout& layout = ds.Layout();
    const int slot = ds.FieldByName(QStringLiteral("NAME")).Slot();
    const std::vector<TRecordId> natural = ds.VisibleRecords().ToVector();
    for (auto _ : state) {
        std::vector<TRecordId> order = natural;
        std::stable_sort(order.begin(), order.end(), [&](TRecordId a, TRecordId b) {
            return layout.TextView(ds.Store().Buffer(a), slot).compare(layout.TextView(ds.Store().Buffer(b), slot)) < 0;
        });
        TRecordList list;
        list.assign(order);
        benchmark::DoNotOptimize(list.size());
    }
}

BENCHMARK(BM_SortBySurnameCollated)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_SortBySurnameCodeUnit)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
