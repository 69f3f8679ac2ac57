#pragma once
// The one item model over a dataset, for every grid and tree list: a row per visible record in the
// dataset's order, a column per visible field. Nothing is copied: each value is read from the record
// store when the view asks, and the text comes from the field's value-kind factory. Opening the model
// costs nothing per row; a change of the dataset resets it, a change of the current record repaints
// that row.
#include "db/DataSource.h"
#include "ui/ValueKind.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>
#include <vector>

namespace ormel::ui {

class TDataSetModel : public QAbstractTableModel {
public:
    enum : int { ValueRole = Qt::UserRole + 1, RecordIdRole, FieldNameRole };

    explicit TDataSetModel(db::TDataSet* ADataSet = nullptr, QObject* AParent = nullptr);
    ~TDataSetModel() override;

    db::TDataSet* DataSet() const { return FSource.DataSet(); }
    void SetDataSet(db::TDataSet* ADataSet);
    db::TDataSource& DataSource() { return FSource; }

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole = Qt::DisplayRole) const override;

    db::TField* Field(int AColumn) const;
    int ColumnOfField(const QString& AFieldName) const; // letter case ignored; -1 when none
    db::TRecordId RecordId(int ARow) const;
    Variant Value(int ARow, int AColumn) const;
    QString DisplayText(int ARow, int AColumn) const;
    int CurrentRow() const; // the row of the dataset's current record, -1 when none
    const TValueKindFactory& Factory(int AColumn) const { return *FFactories[size_t(AColumn)]; }
    // Shows the field (letter case ignored) as a value of AKind instead of its type's own: a "Y"/"N" text
    // as a check box. Kept for the datasets the model shows later.
    void SetFieldKind(const QString& AFieldName, TValueKind AKind);
    // Shows a record being inserted as a row of its own after the others until it is posted or cancelled.
    // Off by default: that row has no stored record, and the grids that read their rows' records by id
    // (their painters, their selections) know of none.
    void SetShowsInsertedRecord(bool AShows);
    // True while the last row is the record being inserted.
    bool InsertedRowShown() const;
    // A column for every field, shown or not: a list that finds its rows by key and parent (a tree drop-down)
    // still finds them after a window showing the same dataset hid those fields from its grid.
    void SetAllFields(bool AAll);

    std::function<void()> OnCursorMoved;

private:
    class TLink;
    void Rebuild();
    TValueKind FieldKind(const db::TField& AField) const;
    void RecordChanged();
    std::unique_ptr<TLink> FLink;
    db::TDataSource FSource;
    std::vector<db::TField*> FColumns;
    // the columns' field names as they were built: a dataset reopened while its controls were off has
    // new fields already when the views ask for the old columns' headers before the reset
    std::vector<QString> FColumnNames;
    std::vector<const TValueKindFactory*> FFactories;
    // per column: the look-up field that names the column's key (its book's name for it), or none
    std::vector<db::TField*> FNameFields;
    std::vector<std::pair<QString, TValueKind>> FFieldKinds;
    bool FShowsInserted = false;
    bool FAllFields = false;
};

} // namespace ormel::ui
