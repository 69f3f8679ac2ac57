/*
 * Filters, sorts, groups and totals the rows of a TDataSetModel without copying its records. Build
 * does the work in a fixed order: it collects the source rows that pass into FRows, makes sort
 * keys, orders FRows, cuts it into a tree of groups and computes their totals. Each group is a
 * range of FRows, and each model index carries a pointer to the group that contains its row. Build
 * replaces that tree, so it has to run between the begin and end of a model reset once views are
 * attached. The item-model methods at the end translate between tree positions and source rows.
 */
#include "ui/DataSetProxy.h"

#include "db/DataSet.h"
#include "db/Field.h"
#include "db/FieldFormat.h"
#include "db/RecordStore.h"
#include "ui/Hooks.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <array>
#include <optional>

namespace ormel::ui {

// A running summary: exact for integers, money and decimals, as users expect of totals.
struct TDataSetProxy::TAccum {
    // The exact part of the sum is Mantissa divided by ten to the power of Scale; doubles are
    // gathered apart in Float. The two meet only in Sum, so adding a double does not spoil the
    // digits of the rest.
    Int128 Mantissa = 0;
    int Scale = 0;
    double Float = 0;
    bool AnyFloat = false, AnyMoney = false, AnyDecimal = false;
    int Count = 0;
    Variant Min, Max;
    bool MinMax = false; // kept only when asked for

    void Add(const Variant& v, const TDataSetProxy& p)
    {
        if (v.IsEmptyOrNull())
            return;
        // Empty and null values are left out of the count, and so out of the average as well.
        ++Count;
        if (MinMax) {
            // An Empty Min means that no value was seen yet. A real value can't be mistaken for
            // it, because empties were turned away above.
            if (Min.IsEmpty() || p.CompareValues(v, Min) < 0)
                Min = v;
            if (Max.IsEmpty() || p.CompareValues(v, Max) > 0)
                Max = v;
        }
        if (!v.IsNumeric())
            return;
        if (v.Type() == VarType::Double) {
            AnyFloat = true;
            Float += v.AsFloat();
            return;
        }
        AnyMoney = AnyMoney || v.Type() == VarType::Currency;
        AnyDecimal = AnyDecimal || v.Type() == VarType::Decimal;
        const Decimal d = v.Type() == VarType::Currency ? Decimal::FromCurrency(v.AsCurrency()) : v.AsDecimal();
        Int128 m = d.Mantissa();
        // Both numbers are brought to the larger scale before adding. For 1.5 and then 2.25, the
        // mantissa 15 at scale 1 becomes 150 at scale 2, and adding 225 gives 375, that is 3.75.
        for (; Scale < d.Scale(); ++Scale)
            Mantissa *= 10;
        for (int s = d.Scale(); s < Scale; ++s)
            m *= 10;
        Mantissa += m;
    }
    Variant Sum() const
    {
        if (Count == 0)
            return Variant::Null();
        // The result takes the widest type met: one double makes the whole sum a double, otherwise
        // a decimal wins over money and money over integers.
        if (AnyFloat)
            return Variant(Float + Decimal(Mantissa, Scale).ToDouble());
        if (AnyDecimal)
            return Variant(Decimal(Mantissa, Scale));
        if (AnyMoney) {
            Currency c;
            // A money total too large for Currency is returned as a Decimal instead of failing.
            if (Decimal(Mantissa, Scale).TryToCurrency(c))
                return Variant(c);
            return Variant(Decimal(Mantissa, Scale));
        }
        return Variant(static_cast<int64_t>(Mantissa));
    }
    Variant Result(TSummaryKind k) const
    {
        switch (k) {
        case TSummaryKind::skSum: return Sum();
        case TSummaryKind::skCount: return Variant(Count);
        // With no value counted the minimum is Null, not the Empty it starts from.
        case TSummaryKind::skMin: return Count ? Min : Variant::Null();
        case TSummaryKind::skMax: return Count ? Max : Variant::Null();
        case TSummaryKind::skAverage: {
            if (Count == 0)
                return Variant::Null();
            const Variant s = Sum();
            if (s.Type() == VarType::Double)
                return Variant(s.AsFloat() / Count);
            // The division goes through double, so an average is not exact as a sum is. Four more
            // places than the values are asked for: the integers 10, 0 and 0 give 3.3333, and
            // Normalized drops needless zeros.
            return Variant(Decimal::FromDouble(s.AsDecimal().ToDouble() / Count, Scale + 4).Normalized());
        }
        }
        return Variant::Null();
    }
};

// A node of the group tree, covering Count entries of FRows from First on. A node with no
// Subgroups has records as its child rows. Parents own their subgroups through unique_ptr, so a
// node keeps its address when the vector grows, which the raw Parent pointers and the model
// indexes rely on.
struct TDataSetProxy::TGroup {
    TGroup* Parent = nullptr;
    int RowInParent = 0;
    int Level = -1; // -1: the root of all records
    Variant Value;
    int First = 0, Count = 0; // the group's records in FRows
    std::vector<std::unique_ptr<TGroup>> Subgroups;
    std::vector<Variant> Totals; // one per summary item
};

TDataSetProxy::TDataSetProxy(TDataSetModel* ASource, QObject* AParent)
    : QAbstractItemModel(AParent)
    , FSource(ASource)
    , FRoot(std::make_unique<TGroup>())
    , FCollator(QLocale(QLocale::Russian, QLocale::Russia))
{
    FCollator.setCaseSensitivity(Qt::CaseInsensitive);
    // The source's reset is passed on in two halves. Build must wait for the second one, since the
    // source's rows and columns are in flux until then.
    connect(FSource, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(FSource, &QAbstractItemModel::modelReset, this, [this] {
        Build();
        endResetModel();
    });
    connect(FSource, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& tl, const QModelIndex& br) {
        // Rows next to each other in the source may lie far apart here, so each is mapped and
        // signalled alone; a row that the filter dropped maps to an invalid index and is skipped.
        // This only repaints: order, filter, groups and totals stay as the last Build left them.
        for (int r = tl.row(); r <= br.row(); ++r) {
            const QModelIndex a = mapFromSource(FSource->index(r, tl.column()));
            const QModelIndex b = mapFromSource(FSource->index(r, br.column()));
            if (a.isValid())
                emit dataChanged(a, b);
        }
    });
    connect(FSource, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    Build();
}

TDataSetProxy::~TDataSetProxy() = default;

void TDataSetProxy::SetSortColumns(std::vector<TSortColumn> AColumns)
{
    FSort = std::move(AColumns);
    Rebuild();
}

void TDataSetProxy::sort(int AColumn, Qt::SortOrder AOrder)
{
    // A negative column means no sorting, as Qt's views use it, and gives back the source's order.
    SetSortColumns(AColumn < 0 ? std::vector<TSortColumn> {} : std::vector<TSortColumn> {{AColumn, AOrder}});
}

void TDataSetProxy::SetRowFilter(TRowFilter AFilter)
{
    FFilter = std::move(AFilter);
    // The row filter and the text filter exclude each other: setting one clears the other. Build
    // looks at the text filter first, so one left behind would hide the new row filter.
    FTextFilter = nullptr;
    FTextFilterColumn = -1;
    Rebuild();
}

void TDataSetProxy::SetColumnFilter(int AColumn, TTextFilter AFilter)
{
    FFilter = nullptr;
    FTextFilter = AFilter ? std::move(AFilter) : nullptr;
    // An empty filter ends filtering, and the column goes back to -1 with it.
    FTextFilterColumn = FTextFilter ? AColumn : -1;
    Rebuild();
}

void TDataSetProxy::SetGroupColumns(std::vector<int> AColumns)
{
    FGroupColumns = std::move(AColumns);
    // The rebuild comes before the handlers, so they find the new groups in place. It also strikes
    // out columns the source lacks: with five columns, a list holding just 9 is empty afterwards
    // and no handler is called.
    Rebuild();
    if (FGroupColumns.empty())
        return;
    // The proxy's own handler replaces the global one; the two are not both called.
    if (OnGroupingChanged)
        OnGroupingChanged(*this);
    else if (!NotUseGlobalGroupingProc && Hooks().GlobalGroupingChangedProc)
        Hooks().GlobalGroupingChangedProc(*this);
}

void TDataSetProxy::SetSummaries(std::vector<TSummaryItem> AItems)
{
    FSummaries = std::move(AItems);
    Rebuild();
}

void TDataSetProxy::ClearAll()
{
    // Everything is cleared before one single rebuild. The formats set by SetSummaryFormat are
    // kept, and no grouping handler runs.
    FSort.clear();
    FGroupColumns.clear();
    FSummaries.clear();
    FFilter = nullptr;
    FTextFilter = nullptr;
    FTextFilterColumn = -1;
    Rebuild();
}

void TDataSetProxy::Rebuild()
{
    // Build frees the groups that existing indexes point to, so the reset is needed even when the
    // rows come out the same. An index kept from before must not be used afterwards.
    beginResetModel();
    Build();
    endResetModel();
}

int TDataSetProxy::CompareValues(const Variant& a, const Variant& b) const
{
    const bool an = a.IsEmptyOrNull(), bn = b.IsEmptyOrNull();
    // Nulls and empties are equal to each other and lower than any value, so they come first in
    // ascending order and last in descending order.
    if (an || bn)
        return an == bn ? 0 : an ? -1 : 1;
    if (a.IsString() && b.IsString())
        return FCollator.compare(a.Get<QString>(), b.Get<QString>());
    return Variant::Compare(a, b);
}

void TDataSetProxy::Build()
{
    FRows.clear();
    FRoot = std::make_unique<TGroup>();
    // The filter has to run before the keys are made, because MakeKey reads only the rows that
    // FRows holds.
    const int n = FSource->rowCount();
    FRows.reserve(size_t(n));
    if (FTextFilter)
        FilterByText();
    else
        for (int r = 0; r < n; ++r)
            if (!FFilter || FFilter(r))
                FRows.push_back(r);

    // grouped columns lead the order (in their own sort direction when also sorted), then the sort
    std::vector<TSortColumn> keys;
    // Grouping by column 2 with a sort on 0 and then 2, both descending, gives the keys 2
    // descending, 0 descending.
    for (int g : FGroupColumns) {
        auto it = std::find_if(FSort.begin(), FSort.end(), [g](const TSortColumn& s) { return s.Column == g; });
        keys.push_back({g, it == FSort.end() ? Qt::AscendingOrder : it->Order});
    }
    for (const TSortColumn& s : FSort)
        if (std::find(FGroupColumns.begin(), FGroupColumns.end(), s.Column) == FGroupColumns.end())
            keys.push_back(s);
    // Columns out of range are dropped here and, by the same test, from FGroupColumns below. That
    // keeps FKeys[i] the key of group level i, as BuildGroups expects.
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                   [&](const TSortColumn& k) { return k.Column < 0 || k.Column >= FSource->columnCount(); }),
        keys.end());
    FKeys.clear();
    for (const TSortColumn& k : keys)
        FKeys.push_back(MakeKey(k));
    if (FKeys.size() == 1 && FKeys[0].Ranked) {
        // one column of ranks: the rows go into their rank's bucket in their order, which keeps ties stable
        const TKey& k = FKeys[0];
        int top = -1;
        for (int r : FRows)
            top = std::max(top, k.Rank[size_t(r)]);
        // Counting goes one slot higher than the bucket, so that the running sum leaves each
        // bucket's first position in its own slot. Ranks 0, -1, 1, 0 count to 0, 1, 2, 1 and sum
        // to 0, 1, 3, 4: nulls start at 0, rank 0 at 1 and rank 1 at 3.
        std::vector<int> start(size_t(top) + 3, 0); // rank -1 (null) is bucket 0
        for (int r : FRows)
            ++start[size_t(k.Rank[size_t(r)] + 2)];
        const bool up = k.Order == Qt::AscendingOrder;
        if (up)
            for (size_t b = 1; b < start.size(); ++b)
                start[b] += start[b - 1];
        else { // the highest rank first, nulls last
            int sum = 0;
            // Here the sum runs from the top and each count is replaced in its own slot, which is
            // why the placing below adds 2 and not 1. The same ranks give rank 1 position 0, rank
            // 0 positions 1 and 2, and the null position 3.
            for (size_t b = start.size() - 1; b > 0; --b) {
                const int c = start[b];
                start[b] = sum;
                sum += c;
            }
            start[0] = sum;
        }
        std::vector<int> sorted(FRows.size());
        for (int r : FRows)
            sorted[size_t(start[size_t(k.Rank[size_t(r)] + (up ? 1 : 2))]++)] = r;
        FRows = std::move(sorted);
    } else if (!FKeys.empty())
        std::stable_sort(FRows.begin(), FRows.end(), [&](int a, int b) {
            // The next key is asked only on a tie. Descending order turns the comparison round and
            // not the finished list, so rows equal in all keys keep their source order either way.
            for (const TKey& k : FKeys) {
                const int c = k.Compare(a, b, *this);
                if (c != 0)
                    return k.Order == Qt::AscendingOrder ? c < 0 : c > 0;
            }
            return false;
        });
    // The root must know its range before BuildGroups divides it.
    FRoot->Count = static_cast<int>(FRows.size());
    FGroupColumns.erase(
        std::remove_if(FGroupColumns.begin(), FGroupColumns.end(), [&](int c) { return c < 0 || c >= FSource->columnCount(); }),
        FGroupColumns.end());
    BuildGroups(*FRoot, 0);
    // The keys are needed up to BuildGroups, which finds the group borders with them; after that
    // they would only take up memory.
    FKeys.clear();
    Summarise(*FRoot);
}

// The rows whose shown text in the filter's column passes. Where the field keeps in its record the
// very text the grid shows, the text is tested in place: the records and their text blocks lie apart in
// memory, so each chunk of rows is read in passes that fetch ahead what the next pass reads (as the sort
// does); a copy of every text would cost more than the test. Anything else, and the record being edited
// (it shows what was typed), is tested on the model's display text, as the grid paints it.
void TDataSetProxy::FilterByText()
{
    const int n = FSource->rowCount();
    const int col = FTextFilterColumn;
    const db::TField* f = FSource->Field(col);
    const db::TDataSet* ds = FSource->DataSet();
    if (!f) { // no such column: it shows nothing in every row
        if (n > 0 && FTextFilter(QStringView()))
            for (int r = 0; r < n; ++r)
                FRows.push_back(r);
        return;
    }
    // Four things must hold to test the stored text: the field has a slot, the slot holds a
    // string, the factory shows the text unchanged, and no edit mask reshapes it.
    const bool inPlace = ds && f->Slot() >= 0 && ds->Layout().Slot(f->Slot()).Kind == db::TSlotKind::String
        && FSource->Factory(col).ShowsOwnText() && f->EditMask().isEmpty();
    if (!inPlace) {
        for (int r = 0; r < n; ++r)
            if (FTextFilter(FSource->DisplayText(r, col)))
                FRows.push_back(r);
        return;
    }
    if (f->FieldKind() != db::TFieldKind::fkData)
        if (f->FieldKind() != db::TFieldKind::fkData)
            ds->SettleCalculatedFields(); // the stored texts are read below as they are
    const db::TRecordLayout& layout = ds->Layout();
    const db::TRecordStore& store = ds->Store();
    const int slot = f->Slot();
    const uint32_t offset = layout.Slot(slot).Offset;
    // Stays kNoRecord outside of editing, so that no stored record is mistaken for the edited one.
    const db::TRecordId editing = ds->State() == db::dsEdit ? ds->CurrentRecordId() : db::kNoRecord;
    const db::TRecordList& ids = ds->VisibleRecords();
    constexpr int chunk = 256;
    constexpr int ahead = 16;
    std::array<const std::byte*, chunk> recs;
    std::array<const db::TTextBlock*, chunk> blocks;
    // The chunk limits how much is fetched ahead, so the data of the first pass is still in the
    // cache when the last one needs it. The final chunk may be shorter.
    for (int first = 0; first < n; first += chunk) {
        const int m = std::min(chunk, n - first);
        for (int i = 0; i < m; ++i) {
            // past the stored records: the one being inserted
            const db::TRecordId id = size_t(first + i) < ids.size() ? ids[size_t(first + i)] : db::kNoRecord;
            // A null pointer marks the rows whose text isn't in the store, the inserted and the
            // edited one; the last pass takes their display text.
            recs[size_t(i)] = id == db::kNoRecord || id == editing ? nullptr : store.Buffer(id);
            if (recs[size_t(i)])
                __builtin_prefetch(recs[size_t(i)] + offset);
        }
        for (int i = 0; i < m; ++i) {
            blocks[size_t(i)] = recs[size_t(i)] ? layout.TextBlock(recs[size_t(i)], slot) : nullptr;
            if (blocks[size_t(i)])
                __builtin_prefetch(blocks[size_t(i)]);
        }
        for (int i = 0; i < m; ++i) {
            // The block's head was fetched in the pass before; this fetches the text 32
            // characters, or 64 bytes, further on.
            if (i + ahead < m && blocks[size_t(i + ahead)])
                __builtin_prefetch(blocks[size_t(i + ahead)]->Chars() + 32);
            const int r = first + i;
            bool pass;
            // Three cases are told apart: a text block is tested in place, a record without one
            // counts as empty text, and a row without a record pointer is tested on what the grid
            // shows.
            if (const db::TTextBlock* t = blocks[size_t(i)])
                pass = FTextFilter(QStringView(t->Chars(), t->Size));
            else if (recs[size_t(i)])
                pass = FTextFilter(QStringView()); // null and empty show alike
            else
                pass = FTextFilter(FSource->DisplayText(r, col));
            if (pass)
                FRows.push_back(r);
        }
    }
}

// Texts are ranked once: the texts are ordered by their collation keys, each record gets the rank of
// its text, and records compare by rank. Other values compare as they are.
TDataSetProxy::TKey TDataSetProxy::MakeKey(const TSortColumn& ASort) const
{
    TKey k;
    k.Column = ASort.Column;
    k.Order = ASort.Order;
    const int n = FSource->rowCount();
    // A text field's keys are the ones its stored texts keep: made by the first sort that needs them,
    // every later sort of the same records makes none.
    const db::TField* f = FSource->Field(k.Column);
    const db::TDataSet* ds = FSource->DataSet();
    if (f && ds && f->Slot() >= 0 && ds->Layout().Slot(f->Slot()).Kind == db::TSlotKind::String) {
        k.Ranked = true;
        // Rank is indexed by source row, so it covers all rows and not just those in FRows. A row
        // that gets no text below keeps -1, the rank of nulls; the inserted record is one of these
        // here.
        k.Rank.assign(size_t(n), -1);
        if (f->FieldKind() != db::TFieldKind::fkData)
            if (f->FieldKind() != db::TFieldKind::fkData)
                ds->SettleCalculatedFields(); // the stored texts are read below as they are
        const db::TRecordLayout& layout = ds->Layout();
        const db::TRecordStore& store = ds->Store();
        const int slot = f->Slot();
        const uint32_t offset = layout.Slot(slot).Offset;
        const db::TRecordId editing = ds->State() == db::dsEdit ? ds->CurrentRecordId() : db::kNoRecord;
        // The list of texts holds a pointer to this key, so it has to live until the sorting is
        // done. It is compared with the stored keys, so FCollator must order texts as the collator
        // behind those does.
        std::optional<QCollatorSortKey> typed; // the record being edited sorts by what was typed so far
        // The records, their texts and the texts' keys are read in passes, each fetching ahead what the
        // next pass reads: the records are far apart in memory, and a cache miss per step is most of a sort.
        const size_t m = FRows.size();
        constexpr size_t ahead = 16;
        std::vector<const std::byte*> recs(m);
        for (size_t i = 0; i < m; ++i) {
            const db::TRecordId id = FSource->RecordId(FRows[i]);
            recs[i] = id == db::kNoRecord || id == editing ? nullptr : store.Buffer(id);
            if (id == editing && id != db::kNoRecord) {
                const Variant v = f->Value();
                if (!v.IsEmptyOrNull())
                    typed.emplace(FCollator.sortKey(v.AsString()));
            }
        }
        std::vector<const db::TTextBlock*> blocks(m);
        for (size_t i = 0; i < m; ++i) {
            if (i + ahead < m && recs[i + ahead])
                __builtin_prefetch(recs[i + ahead] + offset);
            blocks[i] = recs[i] ? layout.TextBlock(recs[i], slot) : nullptr;
        }
        std::vector<std::pair<const QCollatorSortKey*, int>> texts; // key, source row; empty texts rank as nulls
        texts.reserve(m);
        for (size_t i = 0; i < m; ++i) {
            if (i + ahead < m && blocks[i + ahead])
                __builtin_prefetch(blocks[i + ahead]);
            if (const db::TTextBlock* t = blocks[i]; t && t->Size > 0)
                texts.emplace_back(&t->SortKey(true), FRows[i]);
            else if (!recs[i] && typed && FSource->RecordId(FRows[i]) == editing)
                texts.emplace_back(&*typed, FRows[i]);
        }
        // The sort need not be stable: equal texts get the same rank, and Build settles the order
        // of such rows.
        std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first->compare(*b.first) < 0; });
        int rank = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            // The rank rises only where the key changes, so three texts of which the first two
            // compare equal get 0, 0 and 1. Grouping relies on this, as it takes equal ranks for
            // one group.
            if (i > 0 && texts[i - 1].first->compare(*texts[i].first) != 0)
                ++rank;
            k.Rank[size_t(texts[i].second)] = rank;
        }
        return k;
    }
    bool text = true;
    // One value that is neither null nor a string is enough to compare the column by value. A
    // column of nothing but nulls passes as text, and its rows all keep rank -1.
    for (int r : FRows) {
        const Variant v = FSource->Value(r, k.Column);
        if (!v.IsEmptyOrNull() && !v.IsString()) {
            text = false;
            break;
        }
    }
    if (!text) {
        // Also indexed by source row; rows that were filtered out keep an empty value that is not
        // read.
        k.Values.resize(size_t(n));
        for (int r : FRows)
            k.Values[size_t(r)] = FSource->Value(r, k.Column);
        return k;
    }
    k.Ranked = true;
    k.Rank.assign(size_t(n), -1);
    // Maps each different text to its place in distinct, so a text repeated in many rows costs one
    // collation key.
    QHash<QString, int> index;
    std::vector<QString> distinct;
    for (int r : FRows) {
        const Variant v = FSource->Value(r, k.Column);
        if (v.IsEmptyOrNull())
            continue;
        const QString& t = v.Get<QString>();
        auto it = index.constFind(t);
        if (it == index.constEnd()) {
            it = index.insert(t, static_cast<int>(distinct.size()));
            distinct.push_back(t);
        }
        // For now this is the text's place in distinct; the last loop of the method turns it into
        // the rank.
        k.Rank[size_t(r)] = *it;
    }
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(distinct.size());
    for (const QString& t : distinct)
        sortKeys.push_back(FCollator.sortKey(t));
    std::vector<int> order(distinct.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return sortKeys[size_t(a)].compare(sortKeys[size_t(b)]) < 0; });
    std::vector<int> rankOf(distinct.size());
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // Texts that differ only in letter case are distinct in the hash but equal to the
        // collator: "Anna", "anna" and "Boris" end up as 0, 0 and 1.
        if (i > 0 && sortKeys[size_t(order[i - 1])].compare(sortKeys[size_t(order[i])]) != 0)
            ++rank;
        rankOf[size_t(order[i])] = rank;
    }
    for (int& r : k.Rank)
        if (r >= 0)
            r = rankOf[size_t(r)];
    return k;
}

int TDataSetProxy::TKey::Compare(int a, int b, const TDataSetProxy& p) const
{
    // Works on source rows, not on positions in FRows. The rank -1 needs no special case, as it is
    // lower than any text's rank.
    if (Ranked) {
        const int x = Rank[size_t(a)], y = Rank[size_t(b)];
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return p.CompareValues(Values[size_t(a)], Values[size_t(b)]);
}

void TDataSetProxy::BuildGroups(TGroup& AGroup, size_t ALevel)
{
    if (ALevel >= FGroupColumns.size())
        return;
    const int col = FGroupColumns[ALevel];
    int start = AGroup.First;
    const int end = AGroup.First + AGroup.Count;
    while (start < end) {
        auto g = std::make_unique<TGroup>();
        g->Parent = &AGroup;
        // The size before the push below is the row this group will have under its parent;
        // parent() depends on it.
        g->RowInParent = static_cast<int>(AGroup.Subgroups.size());
        g->Level = static_cast<int>(ALevel);
        // The group shows the value of its first row, so where "Anna" and "anna" fall together the
        // one sorted first names the group.
        g->Value = FSource->Value(FRows[size_t(start)], col);
        // the grouped columns lead the sort keys, so a group is a run of equal keys
        const TKey& key = FKeys[ALevel];
        int stop = start + 1;
        // A run of three equal keys from position 0 gives First 0 and Count 3, and the next group
        // starts at 3. Each group holds at least one record.
        while (stop < end && key.Compare(FRows[size_t(stop)], FRows[size_t(start)], *this) == 0)
            ++stop;
        g->First = start;
        g->Count = stop - start;
        BuildGroups(*g, ALevel + 1);
        AGroup.Subgroups.push_back(std::move(g));
        start = stop;
    }
}

void TDataSetProxy::Summarise(TGroup& AGroup)
{
    AGroup.Totals.clear();
    for (const TSummaryItem& s : FSummaries) {
        TAccum acc;
        acc.MinMax = s.Kind == TSummaryKind::skMin || s.Kind == TSummaryKind::skMax;
        // A column out of range adds nothing: its count is 0 and its other totals are Null. An
        // entry is stored all the same, because Totals is read with the index of FSummaries.
        if (s.Column >= 0 && s.Column < FSource->columnCount())
            for (int i = AGroup.First; i < AGroup.First + AGroup.Count; ++i)
                acc.Add(FSource->Value(FRows[size_t(i)], s.Column), *this);
        AGroup.Totals.push_back(acc.Result(s.Kind));
    }
    // Subgroups read their own records again and don't pass totals up, so with two group levels
    // each record is read three times per summary item.
    for (auto& g : AGroup.Subgroups)
        Summarise(*g);
}

TDataSetProxy::TGroup* TDataSetProxy::GroupOf(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid())
        return FRoot.get();
    // The pointer is the group that contains the row, not the one the row stands for. When that
    // group has no subgroups, its rows are records and the answer is null.
    auto* parent = static_cast<TGroup*>(AIndex.internalPointer());
    if (parent->Subgroups.empty() || AIndex.row() >= static_cast<int>(parent->Subgroups.size()))
        return nullptr;
    return parent->Subgroups[size_t(AIndex.row())].get();
}

bool TDataSetProxy::IsGroupRow(const QModelIndex& AIndex) const
{
    // The validity test is needed because GroupOf answers an invalid index with the root, which
    // has no row of its own.
    return AIndex.isValid() && GroupOf(AIndex) != nullptr;
}

Variant TDataSetProxy::GroupValue(const QModelIndex& AGroupRow) const
{
    const TGroup* g = AGroupRow.isValid() ? GroupOf(AGroupRow) : nullptr;
    return g ? g->Value : Variant::Null();
}

int TDataSetProxy::GroupRecordCount(const QModelIndex& AGroupRow) const
{
    // An invalid index stands for the root and gives the number of all records that passed the
    // filter.
    const TGroup* g = GroupOf(AGroupRow);
    return g ? g->Count : 0;
}

Variant TDataSetProxy::GroupSummary(const QModelIndex& AGroupRow, int AColumn) const
{
    const TGroup* g = GroupOf(AGroupRow);
    if (!g)
        return Variant::Null();
    for (size_t i = 0; i < FSummaries.size(); ++i)
        if (FSummaries[i].Column == AColumn)
            return g->Totals[i];
    return Variant::Null();
}

Variant TDataSetProxy::FooterValue(int AColumn) const
{
    return GroupSummary({}, AColumn);
}

TDataSetProxy::TSummaryFormat TDataSetProxy::SummaryFormat(int AColumn) const
{
    const auto it = FSummaryFormats.find(AColumn);
    return it == FSummaryFormats.end() ? TSummaryFormat() : it->second;
}

void TDataSetProxy::SetSummaryFormat(int AColumn, const TSummaryFormat& AFormat)
{
    // A format only affects how a total is written, and SummaryText reads it on demand, so a
    // repaint is enough and nothing is summed again.
    FSummaryFormats[AColumn] = AFormat;
    if (!FSummaries.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString TDataSetProxy::SummaryText(int AColumn, TSummaryKind AKind, const Variant& AValue, bool AInGroup) const
{
    if (AValue.IsEmptyOrNull())
        return {};
    // A count is a number of records and not a value of the column, so it is written plainly,
    // ahead of the column's format.
    if (AKind == TSummaryKind::skCount)
        return QString::number(AValue.AsInteger());
    if (const auto it = FSummaryFormats.find(AColumn); it != FSummaryFormats.end()) {
        const QString& format = AInGroup ? it->second.Group : it->second.Footer;
        if (!format.isEmpty())
            return db::FormatFloat(format, AValue.AsDecimal());
    }
    // The column is in range here: for one that isn't, Summarise leaves Null or a count, and both
    // have returned above.
    return FSource->Factory(AColumn).DisplayText(FSource->Field(AColumn), AValue);
}

QString TDataSetProxy::FooterText(int AColumn) const
{
    for (size_t i = 0; i < FSummaries.size(); ++i)
        if (FSummaries[i].Column == AColumn)
            return SummaryText(AColumn, FSummaries[i].Kind, FRoot->Totals[i], false);
    return {};
}

QString TDataSetProxy::GroupText(const TGroup& g) const
{
    // Must not be given the root, whose level of -1 is no place in FGroupColumns.
    const int col = FGroupColumns[size_t(g.Level)];
    const db::TField* f = FSource->Field(col);
    QString text = (f ? f->DisplayLabel() : QString()) + QStringLiteral(" : ") + FSource->Factory(col).DisplayText(f, g.Value);
    QStringList sums;
    // Every summary that has text is listed, giving for example "City : Omsk (3; Amount = 150)". A
    // column without a field is passed over.
    for (size_t i = 0; i < FSummaries.size(); ++i) {
        const db::TField* sf = FSource->Field(FSummaries[i].Column);
        const QString v = SummaryText(FSummaries[i].Column, FSummaries[i].Kind, g.Totals[i], true);
        if (sf && !v.isEmpty())
            sums << sf->DisplayLabel() + QStringLiteral(" = ") + v;
    }
    text += QStringLiteral(" (%1").arg(g.Count);
    if (!sums.isEmpty())
        text += QStringLiteral("; ") + sums.join(QStringLiteral("; "));
    return text + QLatin1Char(')');
}

int TDataSetProxy::SourceRow(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid() || IsGroupRow(AIndex))
        return -1;
    auto* parent = static_cast<TGroup*>(AIndex.internalPointer());
    // A record's row counts from the start of its group: row 2 in a group whose First is 4 is
    // entry 6 of FRows.
    return FRows[size_t(parent->First + AIndex.row())];
}

QModelIndex TDataSetProxy::mapToSource(const QModelIndex& AIndex) const
{
    const int r = SourceRow(AIndex);
    return r < 0 ? QModelIndex() : FSource->index(r, AIndex.column());
}

QModelIndex TDataSetProxy::mapFromSource(const QModelIndex& ASourceIndex) const
{
    if (!ASourceIndex.isValid())
        return {};
    // The search goes through FRows from the start, so one mapping costs time in proportion to the
    // rows shown.
    const auto it = std::find(FRows.begin(), FRows.end(), ASourceIndex.row());
    if (it == FRows.end())
        return {};
    const int pos = static_cast<int>(it - FRows.begin());
    TGroup* g = FRoot.get();
    while (!g->Subgroups.empty()) {
        // This finds the first subgroup that starts after the position, and the one before it
        // holds the record. With starts 0, 4 and 9, position 6 finds the one at 9, steps back to 4
        // and gives row 2. The first subgroup starts where its parent does, so there is always one
        // to step back to.
        auto sub = std::upper_bound(
            g->Subgroups.begin(), g->Subgroups.end(), pos, [](int p, const std::unique_ptr<TGroup>& s) { return p < s->First; });
        g = std::prev(sub)->get();
    }
    return createIndex(pos - g->First, ASourceIndex.column(), g);
}

QModelIndex TDataSetProxy::index(int ARow, int AColumn, const QModelIndex& AParent) const
{
    if (ARow < 0 || AColumn < 0 || AColumn >= columnCount())
        return {};
    TGroup* g = GroupOf(AParent);
    // Only column 0 has children, and a record has none; rowCount keeps to the same rule.
    if (!g || (AParent.isValid() && AParent.column() != 0))
        return {};
    const int rows = g->Subgroups.empty() ? g->Count : static_cast<int>(g->Subgroups.size());
    return ARow < rows ? createIndex(ARow, AColumn, g) : QModelIndex();
}

QModelIndex TDataSetProxy::parent(const QModelIndex& AChild) const
{
    if (!AChild.isValid())
        return {};
    auto* p = static_cast<TGroup*>(AChild.internalPointer());
    // Rows directly under the root are top-level rows, and Qt expects an invalid parent for them.
    if (p == FRoot.get())
        return {};
    return createIndex(p->RowInParent, 0, p->Parent);
}

int TDataSetProxy::rowCount(const QModelIndex& AParent) const
{
    if (AParent.isValid() && AParent.column() != 0)
        return 0;
    const TGroup* g = GroupOf(AParent);
    if (!g)
        return 0;
    return g->Subgroups.empty() ? g->Count : static_cast<int>(g->Subgroups.size());
}

int TDataSetProxy::columnCount(const QModelIndex&) const
{
    return FSource->columnCount();
}

QVariant TDataSetProxy::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid())
        return {};
    // Group rows exist only in this model, so they are answered here in full; only record rows are
    // passed on to the source.
    if (const TGroup* g = GroupOf(AIndex)) {
        switch (ARole) {
        case GroupRowRole: return true;
        case GroupLevelRole: return g->Level;
        case Qt::DisplayRole: {
            // Column 0 carries the group's title, which already lists the totals, so a summary on
            // column 0 gets no cell of its own.
            if (AIndex.column() == 0)
                return GroupText(*g);
            for (size_t i = 0; i < FSummaries.size(); ++i)
                if (FSummaries[i].Column == AIndex.column())
                    return SummaryText(AIndex.column(), FSummaries[i].Kind, g->Totals[i], true);
            return {};
        }
        default: return {};
        }
    }
    if (ARole == GroupRowRole)
        return false;
    return FSource->data(mapToSource(AIndex), ARole);
}

QVariant TDataSetProxy::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    // Columns are neither moved nor hidden here, so a section number means the same in both
    // models.
    return FSource->headerData(ASection, AOrientation, ARole);
}

Qt::ItemFlags TDataSetProxy::flags(const QModelIndex& AIndex) const
{
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    // A group row has no source index whose flags could be asked for.
    if (IsGroupRow(AIndex))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return FSource->flags(mapToSource(AIndex));
}

} // namespace ormel::ui
