#pragma once
// The one helper that keeps a grid's column state: order, width, visibility, sorting, grouping and,
// where asked, the summaries, keyed by field name (never by position) and stamped with the grid's
// layout version. A layout saved before a column was renamed or added restores every column it still
// knows by name; the others keep their design state.
#include "ui/DataSetProxy.h"

#include <QByteArray>
#include <QString>
#include <vector>

class QHeaderView;

namespace ormel::ui {

struct TColumnLayout {
    QString FieldName;
    int VisualIndex = 0;
    int Width = 0;
    bool Hidden = false;
    int SortIndex = -1; // position among the sorted columns; -1 not sorted
    Qt::SortOrder SortOrder = Qt::AscendingOrder;
    int GroupIndex = -1; // position among the grouped columns; -1 not grouped
    bool operator==(const TColumnLayout&) const = default;
};

struct TSummaryLayout {
    QString FieldName;
    TSummaryKind Kind = TSummaryKind::skSum;
    bool operator==(const TSummaryLayout&) const = default;
};

struct TGridLayout {
    int LayoutVersion = 0;
    std::vector<TColumnLayout> Columns;
    bool HasSummaries = false; // false: restoring leaves the summaries as they are
    std::vector<TSummaryLayout> Summaries;
    bool operator==(const TGridLayout&) const = default;
    const TColumnLayout* Find(const QString& AFieldName) const;
};

// Sections resized in a row without the header painting: a header that paints places every section anew
// after each resize, which made sizing a grid's columns quadratic in their number. It repaints once after.
class THeaderSizing {
public:
    explicit THeaderSizing(QHeaderView& AHeader);
    ~THeaderSizing();
    THeaderSizing(const THeaderSizing&) = delete;
    THeaderSizing& operator=(const THeaderSizing&) = delete;

private:
    QHeaderView& FHeader;
    bool FUpdates;
};

namespace ColumnState {
// Order, widths and visibility only, for views without sorting, grouping or summaries (tree lists).
TGridLayout CaptureColumns(const QHeaderView& AHeader, const QAbstractItemModel& AModel, int ALayoutVersion);
void ApplyColumns(const TGridLayout& ALayout, QHeaderView& AHeader, const QAbstractItemModel& AModel);
TGridLayout Capture(const QHeaderView& AHeader, const TDataSetProxy& AProxy, int ALayoutVersion, bool AWithSummaries);
void Apply(const TGridLayout& ALayout, QHeaderView& AHeader, TDataSetProxy& AProxy);
QByteArray Write(const TGridLayout& ALayout);
// Raises EOrmelError for bytes that are not a layout of ours (a layout of the original program, a
// damaged file).
TGridLayout Read(const QByteArray& ABytes);
} // namespace ColumnState

} // namespace ormel::ui
