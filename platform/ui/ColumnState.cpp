/*
 * Carries a grid's column arrangement between a live header with its proxy, a TGridLayout, and a
 * byte array. Capture takes places, widths and hiding through CaptureColumns, then adds the
 * proxy's sorting, grouping and summaries; Apply runs the same two stages the other way. Columns
 * are matched by field name without regard to case, so a stored layout still fits after columns
 * were added, dropped or renumbered. Write and Read are a pair that must agree field by field.
 * LayoutVersion is carried along but not compared with anything here.
 */
#include "ui/ColumnState.h"

#include "core/OrmelError.h"

#include <QDataStream>
#include <QHash>
#include <QHeaderView>
#include <QIODevice>
#include <algorithm>

namespace ormel::ui {

namespace {
constexpr quint32 kMagic = 0x4F47524C; // "OGRL"
// Read accepts formats 1 up to this one, so raising it obliges Read to go on understanding the
// older ones.
constexpr quint16 kFormat = 1;

QString FieldNameOf(const QAbstractItemModel& m, int column)
{
    return m.headerData(column, Qt::Horizontal, TDataSetModel::FieldNameRole).toString();
}

// The source's column number, which Apply hands to the proxy as its own: the two must number their
// columns alike. Negative when the field is absent.
int ColumnOf(const TDataSetProxy& p, const QString& name)
{
    return p.Source()->ColumnOfField(name);
}

[[noreturn]] void Unreadable()
{
    throw EOrmelError(QStringLiteral("Неверный формат настроек таблицы"));
}
} // namespace

// Turns updates off only where they were on, so an inner scope on the same header does not turn
// them back on before the outer one ends.
THeaderSizing::THeaderSizing(QHeaderView& AHeader)
    : FHeader(AHeader)
    , FUpdates(AHeader.updatesEnabled())
{
    if (FUpdates)
        FHeader.setUpdatesEnabled(false);
}

THeaderSizing::~THeaderSizing()
{
    if (FUpdates)
        FHeader.setUpdatesEnabled(true);
}

const TColumnLayout* TGridLayout::Find(const QString& AFieldName) const
{
    for (const TColumnLayout& c : Columns)
        if (c.FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Entries stand in the model's column order, not in the order on screen, so entry c describes
// column c; Capture relies on this.
TGridLayout ColumnState::CaptureColumns(const QHeaderView& AHeader, const QAbstractItemModel& AModel, int ALayoutVersion)
{
    TGridLayout l;
    l.LayoutVersion = ALayoutVersion;
    for (int c = 0; c < AModel.columnCount(); ++c) {
        TColumnLayout col;
        col.FieldName = FieldNameOf(AModel, c);
        col.VisualIndex = AHeader.visualIndex(c);
        col.Width = AHeader.sectionSize(c);
        col.Hidden = AHeader.isSectionHidden(c);
        l.Columns.push_back(col);
    }
    return l;
}

void ColumnState::ApplyColumns(const TGridLayout& ALayout, QHeaderView& AHeader, const QAbstractItemModel& AModel)
{
    const int count = AModel.columnCount();
    // each column's stored layout, found through the names once: a search per column was quadratic in a grid's
    // columns, and a card's grids are laid out again at each read
    QHash<QString, const TColumnLayout*> byName;
    byName.reserve(qsizetype(ALayout.Columns.size()));
    for (const TColumnLayout& l : ALayout.Columns)
        if (const QString key = l.FieldName.toCaseFolded(); !byName.contains(key))
            byName.insert(key, &l);
    // Pointers into ALayout.Columns, null for a column the layout does not know. Where a name
    // occurs twice the first entry wins, as in Find.
    std::vector<const TColumnLayout*> stored(size_t(count), nullptr);
    for (int c = 0; c < count; ++c)
        stored[size_t(c)] = byName.value(FieldNameOf(AModel, c).toCaseFolded(), nullptr);
    // order: the known columns at their stored places, the others where the design put them
    std::vector<int> order;
    for (int v = 0; v < count; ++v)
        order.push_back(AHeader.logicalIndex(v));
    std::vector<std::pair<int, int>> known; // stored visual index, logical column
    for (int c = 0; c < count; ++c)
        if (const TColumnLayout* s = stored[size_t(c)])
            known.emplace_back(s->VisualIndex, c);
    // Ascending, so that a later insertion never pushes an already placed column off its place.
    // With columns 0 to 3, column 2 stored at place 0 and column 0 at place 2, order shrinks to 1,
    // 3, then becomes 2, 1, 3 and finally 2, 1, 0, 3.
    std::sort(known.begin(), known.end());
    // The range test is for logicalIndex, which gives -1 for a place the header does not have.
    std::erase_if(order, [&](int c) { return c >= 0 && c < count && stored[size_t(c)] != nullptr; });
    for (const auto& [visual, c] : known)
        order.insert(order.begin() + std::clamp(visual, 0, static_cast<int>(order.size())), c);
    const THeaderSizing sizing(AHeader);
    // Filled from the left: each section comes from place v or further right, so the places before
    // v stay as they are.
    for (int v = 0; v < count; ++v)
        AHeader.moveSection(AHeader.visualIndex(order[size_t(v)]), v);
    for (int c = 0; c < count; ++c)
        if (const TColumnLayout* s = stored[size_t(c)]) {
            // A hidden section reports size 0 and is captured so; skipping it leaves the header's
            // own width for when the column is shown again.
            if (s->Width > 0)
                AHeader.resizeSection(c, s->Width);
            AHeader.setSectionHidden(c, s->Hidden);
        }
}

TGridLayout ColumnState::Capture(const QHeaderView& AHeader, const TDataSetProxy& AProxy, int ALayoutVersion, bool AWithSummaries)
{
    TGridLayout l = CaptureColumns(AHeader, AProxy, ALayoutVersion);
    for (int c = 0; c < AProxy.columnCount(); ++c) {
        TColumnLayout& col = l.Columns[size_t(c)];
        const auto& sort = AProxy.SortColumns();
        for (size_t i = 0; i < sort.size(); ++i)
            if (sort[i].Column == c) {
                col.SortIndex = static_cast<int>(i);
                col.SortOrder = sort[i].Order;
            }
        const auto& groups = AProxy.GroupColumns();
        const auto g = std::find(groups.begin(), groups.end(), c);
        col.GroupIndex = g == groups.end() ? -1 : static_cast<int>(g - groups.begin());
    }
    l.HasSummaries = AWithSummaries;
    if (AWithSummaries)
        for (const auto& s : AProxy.Summaries())
            l.Summaries.push_back({FieldNameOf(AProxy, s.Column), s.Kind});
    return l;
}

void ColumnState::Apply(const TGridLayout& ALayout, QHeaderView& AHeader, TDataSetProxy& AProxy)
{
    const int count = AProxy.columnCount();
    ApplyColumns(ALayout, AHeader, AProxy);
    std::vector<std::pair<int, TDataSetProxy::TSortColumn>> sorts;
    std::vector<std::pair<int, int>> groups;
    for (int c = 0; c < count; ++c) {
        const TColumnLayout* s = ALayout.Find(FieldNameOf(AProxy, c));
        if (!s)
            continue;
        if (s->SortIndex >= 0)
            sorts.push_back({s->SortIndex, {c, s->SortOrder}});
        if (s->GroupIndex >= 0)
            groups.emplace_back(s->GroupIndex, c);
    }
    // Stored indexes give only the order and may have gaps: if 0 and 2 remain because the field
    // sorted at 1 is gone, they become first and second.
    std::sort(sorts.begin(), sorts.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::sort(groups.begin(), groups.end());
    std::vector<TDataSetProxy::TSortColumn> sortCols;
    for (auto& s : sorts)
        sortCols.push_back(s.second);
    std::vector<int> groupCols;
    for (auto& g : groups)
        groupCols.push_back(g.second);
    // Set even when empty: a column without a stored sort index, or unknown to the layout, loses
    // its sorting.
    AProxy.SetSortColumns(sortCols);
    if (groupCols != AProxy.GroupColumns())
        AProxy.SetGroupColumns(groupCols);
    // A layout captured without summaries leaves the proxy's alone, while one captured with an
    // empty list clears them. Summaries of fields that are gone are dropped.
    if (ALayout.HasSummaries) {
        std::vector<TDataSetProxy::TSummaryItem> items;
        for (const auto& s : ALayout.Summaries)
            if (const int c = ColumnOf(AProxy, s.FieldName); c >= 0)
                items.push_back({c, s.Kind});
        AProxy.SetSummaries(items);
    }
}

QByteArray ColumnState::Write(const TGridLayout& ALayout)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixes how Qt encodes the values, whatever Qt release runs; Read must set the same version.
    out.setVersion(QDataStream::Qt_6_0);
    // The casts fix each number's width in the bytes, 14 for this header (4 + 2 + 4 + 4); Read
    // extracts variables of the same widths.
    out << kMagic << kFormat << qint32(ALayout.LayoutVersion) << quint32(ALayout.Columns.size());
    for (const TColumnLayout& c : ALayout.Columns)
        out << c.FieldName << qint32(c.VisualIndex) << qint32(c.Width) << c.Hidden << qint32(c.SortIndex) << quint8(c.SortOrder)
            << qint32(c.GroupIndex);
    out << ALayout.HasSummaries << quint32(ALayout.Summaries.size());
    for (const TSummaryLayout& s : ALayout.Summaries)
        out << s.FieldName << quint8(s.Kind);
    return bytes;
}

TGridLayout ColumnState::Read(const QByteArray& ABytes)
{
    QDataStream in(ABytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, count = 0;
    quint16 format = 0;
    qint32 version = 0;
    in >> magic >> format >> version >> count;
    // The limit on count keeps damaged bytes from driving a long loop that appends empty columns.
    if (in.status() != QDataStream::Ok || magic != kMagic || format > kFormat || format == 0 || count > 10000)
        Unreadable();
    TGridLayout l;
    l.LayoutVersion = version;
    for (quint32 i = 0; i < count; ++i) {
        TColumnLayout c;
        qint32 visual, width, sort, group;
        quint8 order;
        in >> c.FieldName >> visual >> width >> c.Hidden >> sort >> order >> group;
        c.VisualIndex = visual;
        c.Width = width;
        c.SortIndex = sort;
        c.SortOrder = order ? Qt::DescendingOrder : Qt::AscendingOrder;
        c.GroupIndex = group;
        l.Columns.push_back(c);
    }
    quint32 sums = 0;
    in >> l.HasSummaries >> sums;
    // Also covers the column loop: a failed read yields zeros and the stream keeps its error
    // status, so one check after the loop is enough.
    if (in.status() != QDataStream::Ok || sums > 10000)
        Unreadable();
    for (quint32 i = 0; i < sums; ++i) {
        TSummaryLayout s;
        quint8 kind;
        in >> s.FieldName >> kind;
        // Checked before the cast, so no value beyond the last known kind reaches the layout. A
        // kind added after skAverage needs this bound moved.
        if (kind > quint8(TSummaryKind::skAverage))
            Unreadable();
        s.Kind = TSummaryKind(kind);
        l.Summaries.push_back(s);
    }
    if (in.status() != QDataStream::Ok)
        Unreadable();
    return l;
}

} // namespace ormel::ui
