// The grids' dataset model with its proxy over 10 000 and 100 000 records x 10 fields against Qt's
// item model with its sort/filter proxy doing the same work: opening, sorting by a text column
// (Russian collation on both sides), filtering by a predicate, and grouping by a column with a sum.
// Qt's model is the baseline a grid of Qt's own would stand on; both sides run on one thread.
#include "db/MemDataSet.h"
#include "ui/DataSetProxy.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

#include <map>
#include <random>

using namespace ormel;
using namespace ormel::ui;

namespace {
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

// The values double as field indexes, so their order has to match the AddField calls and the value
// list in Data: cArea is 3, the fourth field. kCols closes the list and so equals the number of
// columns, 10.
enum Col { cID, cName, cDistrict, cArea, cRent, cSince, cActive, cKind, cNote, cCount, kCols };

int Rows(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

// Builds the records for a size once and keeps them for the whole run, so all benchmarks of that
// size, on both sides, read the same data.
db::TMemDataSet& Data(int ARows)
{
    static std::map<int, db::TMemDataSet*> sizes;
    // A reference to the map's own slot, null when the size is new; the assignment at the end of
    // the block stores the data set for later calls.
    db::TMemDataSet*& ds = sizes[ARows];
    if (!ds) {
        auto* d = new db::TMemDataSet;
        d->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        d->AddField(QStringLiteral("Name"), TFieldType::ftString, 60);
        d->AddField(QStringLiteral("District"), TFieldType::ftString, 30);
        d->AddField(QStringLiteral("Area"), TFieldType::ftBCD, 2);
        d->AddField(QStringLiteral("Rent"), TFieldType::ftCurrency);
        d->AddField(QStringLiteral("Since"), TFieldType::ftDate);
        d->AddField(QStringLiteral("Active"), TFieldType::ftBoolean);
        d->AddField(QStringLiteral("Kind"), TFieldType::ftInteger);
        d->AddField(QStringLiteral("Note"), TFieldType::ftString, 100);
        d->AddField(QStringLiteral("Count"), TFieldType::ftInteger);
        d->Open();
        // The fixed seed repeats the same sequence of numbers on every run, so timings of separate
        // runs compare like with like.
        std::mt19937 rng(42);
        const QString letters = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщыэюяАБВГДЕЁЖЗИКЛМНОПРСТУ");
        auto word = [&](int len) {
            QString s;
            for (int i = 0; i < len; ++i)
                s += letters[int(rng() % letters.size())];
            return s;
        };
        // IDs run from 1 in record order. The district is one of 20, "Район 0" to "Район 19", so
        // grouping yields at most 20 groups however many records there are.
        for (int i = 0; i < ARows; ++i)
            d->AppendRecord({i + 1, word(6) + QLatin1Char(' ') + word(8), QStringLiteral("Район %1").arg(rng() % 20),
                Variant(Decimal(Int128(rng() % 100000), 2)), Variant(Currency::FromUnits(int64_t(rng() % 10000000))),
                Variant(TDateTime(40000 + rng() % 5000)), bool(rng() % 2), int(rng() % 7), word(20), int(rng() % 1000)});
        d->First();
        ds = d;
    }
    return *ds;
}

// The same records as items, each value a QStandardItem with its text and its value.
std::unique_ptr<QStandardItemModel> BuildItems(TDataSetModel& m)
{
    const int rows = m.rowCount();
    auto items = std::make_unique<QStandardItemModel>(rows, kCols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kCols; ++c) {
            // Texts and values come through the dataset model, so both sides show and compare the
            // same content.
            const Variant v = m.Value(r, c);
            auto* it = new QStandardItem(m.DisplayText(r, c));
            double d = 0;
            if (v.Type() != VarType::String && v.TryAsFloat(d))
                it->setData(d, Qt::UserRole);
            // The model takes ownership of the item, so nothing here deletes it.
            items->setItem(r, c, it);
        }
    return items;
}

class TPredicateProxy : public QSortFilterProxyModel {
public:
    bool Filtering = false;
    double MinArea = 0;
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        if (!Filtering)
            return true;
        const QAbstractItemModel* s = sourceModel();
        // The active flag is compared by its displayed text, since the item holds that text; the
        // area is compared as the number stored under Qt::UserRole. The comparison is strict, as
        // in the other side's filter.
        return s->index(row, cActive, parent).data().toString() == QLatin1String("Да")
            && s->index(row, cArea, parent).data(Qt::UserRole).toDouble() > MinArea;
    }
    // invalidateFilter is protected in Qt's class. The proxy cannot notice a new MinArea by
    // itself, so this has to follow each change of it.
    void Refilter() { invalidateFilter(); }
};

// The items and Qt's proxy over them, sorting texts by the locale as our proxy does.
struct TBaseline {
    // The order is needed both ways: Items is built from Src, and P, declared last, is destroyed
    // before the model it refers to.
    TDataSetModel Src;
    std::unique_ptr<QStandardItemModel> Items;
    TPredicateProxy P;
    explicit TBaseline(int ARows, bool AFiltering = false)
        : Src(&Data(ARows))
        , Items(BuildItems(Src))
    {
        P.setSortLocaleAware(true);
        P.setSortCaseSensitivity(Qt::CaseInsensitive);
        // Keeps the proxy from sorting again by itself when source data changes; a sort happens
        // when the benchmark asks for one.
        P.setDynamicSortFilter(false);
        // Set before the source model, so the proxy's first mapping is already made with the
        // predicate switched on.
        P.Filtering = AFiltering;
        P.setSourceModel(Items.get());
    }
};

void BM_Open_DataSetModel(benchmark::State& state)
{
    db::TMemDataSet& ds = Data(Rows(state));
    for (auto _ : state) {
        // Model and proxy are made and destroyed within each pass; the records themselves were
        // loaded before the loop.
        TDataSetModel m(&ds);
        TDataSetProxy p(&m);
        benchmark::DoNotOptimize(p.rowCount());
    }
}
BENCHMARK(BM_Open_DataSetModel)->Apply(Sizes);

void BM_Open_StandardItemModel(benchmark::State& state)
{
    TDataSetModel src(&Data(Rows(state)));
    for (auto _ : state) {
        auto items = BuildItems(src);
        TPredicateProxy p;
        p.setSourceModel(items.get());
        // Qt's proxy builds its row mapping when first asked, so without this call the opening
        // would be timed without that work.
        benchmark::DoNotOptimize(p.rowCount());
    }
}
BENCHMARK(BM_Open_StandardItemModel)->Apply(Sizes);

void BM_SortText_DataSetModel(benchmark::State& state)
{
    TDataSetModel m(&Data(Rows(state)));
    TDataSetProxy p(&m);
    bool asc = true;
    for (auto _ : state) {
        p.sort(cName, asc ? Qt::AscendingOrder : Qt::DescendingOrder);
        // Turning the order round gives the next pass rows to move; sorting the same way again
        // would start from a finished order.
        asc = !asc;
        benchmark::DoNotOptimize(p.index(0, cName).data());
    }
}
BENCHMARK(BM_SortText_DataSetModel)->Apply(Sizes);

void BM_SortText_StandardItemModel(benchmark::State& state)
{
    TBaseline b(Rows(state));
    TPredicateProxy& p = b.P;
    bool asc = true;
    for (auto _ : state) {
        p.sort(cName, asc ? Qt::AscendingOrder : Qt::DescendingOrder);
        asc = !asc;
        benchmark::DoNotOptimize(p.index(0, cName).data());
    }
}
BENCHMARK(BM_SortText_StandardItemModel)->Apply(Sizes);

void BM_Filter_DataSetModel(benchmark::State& state)
{
    TDataSetModel m(&Data(Rows(state)));
    TDataSetProxy p(&m);
    double minArea = 0;
    for (auto _ : state) {
        // Alternates between 300 and 0, starting with 300, so each pass has a changed condition to
        // apply.
        minArea = minArea > 0 ? 0 : 300;
        const Decimal limit = Decimal::FromDouble(minArea, 2);
        // The limit is captured by value and converted once per pass, not per row. The model is
        // captured by reference and outlives the proxy, being declared before it.
        p.SetRowFilter([&m, limit](int row) {
            return m.Value(row, cActive).AsBoolean() && limit.Compare(m.Value(row, cArea).AsDecimal()) < 0;
        });
        benchmark::DoNotOptimize(p.rowCount());
    }
}
BENCHMARK(BM_Filter_DataSetModel)->Apply(Sizes);

void BM_Filter_StandardItemModel(benchmark::State& state)
{
    TBaseline b(Rows(state), true);
    TPredicateProxy& p = b.P;
    for (auto _ : state) {
        // The same sequence of limits as on the dataset side: 300 first, then 0, and so on.
        p.MinArea = p.MinArea > 0 ? 0 : 300;
        p.Refilter();
        benchmark::DoNotOptimize(p.rowCount());
    }
}
BENCHMARK(BM_Filter_StandardItemModel)->Apply(Sizes);

void BM_GroupSum_DataSetModel(benchmark::State& state)
{
    TDataSetModel m(&Data(Rows(state)));
    TDataSetProxy p(&m);
    // Set before grouping, so the sum by area is in place when GroupSummary asks for it.
    p.SetSummaries({{cArea, TSummaryKind::skSum}});
    for (auto _ : state) {
        p.SetGroupColumns({cDistrict});
        benchmark::DoNotOptimize(p.GroupSummary(p.index(0, 0), cArea));
        state.PauseTiming();
        // Grouping is undone with the clock stopped, so each pass starts from ungrouped rows.
        p.SetGroupColumns({});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GroupSum_DataSetModel)->Apply(Sizes);

// Qt's proxy has no groups: sort by the column, then walk the runs of equal values adding the area.
void BM_GroupSum_StandardItemModel(benchmark::State& state)
{
    TBaseline b(Rows(state));
    TPredicateProxy& p = b.P;
    for (auto _ : state) {
        p.sort(cDistrict);
        std::vector<std::pair<QString, double>> groups;
        for (int r = 0; r < p.rowCount(); ++r) {
            const QString g = p.index(r, cDistrict).data().toString();
            // Comparing with the last group alone suffices because the sort has put equal
            // districts next to each other; on unsorted rows one district would open several
            // groups.
            if (groups.empty() || groups.back().first != g)
                groups.emplace_back(g, 0.0);
            groups.back().second += p.index(r, cArea).data(Qt::UserRole).toDouble();
        }
        // front() needs at least one group, which the sizes of 10 000 and 100 000 rows ensure.
        benchmark::DoNotOptimize(groups.front().second);
        state.PauseTiming();
        // Column -1 returns Qt's proxy to the source order, so the next pass does a full sort
        // instead of meeting rows already sorted.
        p.sort(-1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GroupSum_StandardItemModel)->Apply(Sizes);

} // namespace
