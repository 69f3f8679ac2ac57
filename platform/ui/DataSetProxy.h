#pragma once
// The one sort, filter and group layer every grid and tree list puts over its dataset model. A list
// window gives only its columns and its predicate:
//
//   TDataSetProxy proxy(&model);
//   proxy.SetRowFilter([&](int row) { return model.Value(row, stateCol).AsInteger() == 1; });
//   proxy.SetColumnFilter(nameCol, [](QStringView shown) { return shown.contains(u"склад"); });
//   proxy.SetSortColumns({{nameCol, Qt::AscendingOrder}});
//   proxy.SetGroupColumns({districtCol});          // group rows with their records beneath
//   proxy.SetSummaries({{areaCol, TSummaryKind::skSum}}); // in every group row and in the footer
//
// Texts sort by the Russian collation, other values by their order; nulls come first. The proxy holds
// one vector of row numbers and one node per group; the records stay in the dataset.
#include "ui/DataSetModel.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <map>

namespace ormel::ui {

enum class TSummaryKind : uint8_t { skSum, skCount, skMin, skMax, skAverage };

class TDataSetProxy : public QAbstractItemModel {
public:
    enum : int { GroupRowRole = Qt::UserRole + 20, GroupLevelRole };
    struct TSortColumn {
        int Column;
        Qt::SortOrder Order;
        bool operator==(const TSortColumn&) const = default;
    };
    struct TSummaryItem {
        int Column;
        TSummaryKind Kind;
        bool operator==(const TSummaryItem&) const = default;
    };
    using TRowFilter = std::function<bool(int ASourceRow)>;

    explicit TDataSetProxy(TDataSetModel* ASource, QObject* AParent = nullptr);
    ~TDataSetProxy() override;

    TDataSetModel* Source() const { return FSource; }
    void SetSortColumns(std::vector<TSortColumn> AColumns);
    const std::vector<TSortColumn>& SortColumns() const { return FSort; }
    void sort(int AColumn, Qt::SortOrder AOrder = Qt::AscendingOrder) override;
    void SetRowFilter(TRowFilter AFilter); // replaces any filter; an empty one shows every row
    // A filter on the text a column shows, as the grid shows it. The proxy reads the column itself: a
    // text kept in the record as it is shown is tested in place, read ahead of the test, never copied;
    // other kinds (numbers, dates, memos) are tested on their formatted text. Replaces any filter.
    using TTextFilter = std::function<bool(QStringView AShownText)>;
    void SetColumnFilter(int AColumn, TTextFilter AFilter);
    bool HasRowFilter() const { return static_cast<bool>(FFilter) || static_cast<bool>(FTextFilter); }
    void SetGroupColumns(std::vector<int> AColumns);
    const std::vector<int>& GroupColumns() const { return FGroupColumns; }
    void SetSummaries(std::vector<TSummaryItem> AItems);
    const std::vector<TSummaryItem>& Summaries() const { return FSummaries; }
    // The number format of a column's summary in the footer and in the group rows (FormatFloat;
    // empty: the column's own text).
    struct TSummaryFormat {
        QString Footer, Group;
    };
    TSummaryFormat SummaryFormat(int AColumn) const;
    void SetSummaryFormat(int AColumn, const TSummaryFormat& AFormat);
    void ClearAll(); // no sort, filter, grouping or summaries

    int VisibleRecordCount() const { return static_cast<int>(FRows.size()); }
    Variant FooterValue(int AColumn) const; // the summary of the column over all visible records
    QString FooterText(int AColumn) const;
    Variant GroupSummary(const QModelIndex& AGroupRow, int AColumn) const;
    bool IsGroupRow(const QModelIndex& AIndex) const;
    Variant GroupValue(const QModelIndex& AGroupRow) const;
    int GroupRecordCount(const QModelIndex& AGroupRow) const;

    QModelIndex mapToSource(const QModelIndex& AIndex) const;
    QModelIndex mapFromSource(const QModelIndex& ASourceIndex) const;
    int SourceRow(const QModelIndex& AIndex) const; // -1 for group rows

    // Grouping changed: the per-object event when assigned, else the program-wide hook (unless
    // NotUseGlobalGroupingProc), called only while at least one column is grouped.
    std::function<void(TDataSetProxy&)> OnGroupingChanged;
    bool NotUseGlobalGroupingProc = false;

    QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = {}) const override;
    QModelIndex parent(const QModelIndex& AChild) const override;
    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

private:
    struct TGroup;
    struct TAccum;
    struct TKey {
        int Column = 0;
        Qt::SortOrder Order = Qt::AscendingOrder;
        bool Ranked = false;
        std::vector<int> Rank; // per source row: the collation rank of its text, -1 for null
        std::vector<Variant> Values; // per source row, for values that are not texts
        int Compare(int a, int b, const TDataSetProxy& p) const;
    };
    TKey MakeKey(const TSortColumn& ASort) const;
    std::vector<TKey> FKeys; // while building
    void Rebuild();
    void Build();
    void FilterByText();
    void BuildGroups(TGroup& AGroup, size_t ALevel);
    void Summarise(TGroup& AGroup);
    TGroup* GroupOf(const QModelIndex& AIndex) const; // the group a group row stands for
    int CompareRows(int a, int b, const std::vector<TSortColumn>& keys) const;
    int CompareValues(const Variant& a, const Variant& b) const;
    QString GroupText(const TGroup& g) const;
    QString SummaryText(int AColumn, TSummaryKind AKind, const Variant& AValue, bool AInGroup) const;

    TDataSetModel* FSource;
    std::map<int, TSummaryFormat> FSummaryFormats;
    std::vector<TSortColumn> FSort;
    std::vector<int> FGroupColumns;
    std::vector<TSummaryItem> FSummaries;
    TRowFilter FFilter;
    TTextFilter FTextFilter;
    int FTextFilterColumn = -1;
    std::vector<int> FRows; // source rows, filtered, in shown order
    std::unique_ptr<TGroup> FRoot;
    QCollator FCollator;
};

} // namespace ormel::ui
