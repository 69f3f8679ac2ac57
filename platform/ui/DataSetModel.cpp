/*
 * Serves a dataset to Qt views as a flat table, reading each value at the moment it is asked for.
 * A private data link turns dataset events into model signals: opening, data and layout changes
 * lead to Rebuild, a changed record repaints its row, and a scroll calls OnCursorMoved. Rebuild
 * fills four vectors with one entry per column, so one column number indexes them all alike. Value
 * chooses between the stored record and the field's live value, and DisplayText and data build on
 * that choice.
 */
#include "ui/DataSetModel.h"

#include "db/DataSet.h"

#include <algorithm>

namespace ormel::ui {

class TDataSetModel::TLink : public db::TDataLink {
public:
    explicit TLink(TDataSetModel& m)
        : FModel(m)
    {
    }

protected:
    void ActiveChanged() override { FModel.Rebuild(); }
    void DataSetChanged() override { FModel.Rebuild(); }
    void LayoutChanged() override { FModel.Rebuild(); }
    void DataSetScrolled(int) override
    {
        if (FModel.OnCursorMoved)
            FModel.OnCursorMoved();
    }
    void RecordChanged(db::TField*) override { FModel.RecordChanged(); }

private:
    TDataSetModel& FModel;
};

TDataSetModel::TDataSetModel(db::TDataSet* ADataSet, QObject* AParent)
    : QAbstractTableModel(AParent)
    , FLink(std::make_unique<TLink>(*this))
{
    // The link is attached in the body, not in the initializer list: its events reach into the
    // model, and FSource is built after FLink.
    FLink->SetDataSource(&FSource);
    SetDataSet(ADataSet);
}

TDataSetModel::~TDataSetModel()
{
    // FSource is declared after FLink and is therefore destroyed before it. Detaching first keeps
    // the link from pointing at a source that is gone and keeps events out of a half-destroyed
    // model.
    FLink->SetDataSource(nullptr);
}

void TDataSetModel::SetDataSet(db::TDataSet* ADataSet)
{
    FSource.SetDataSet(ADataSet);
    Rebuild();
}

TValueKind TDataSetModel::FieldKind(const db::TField& AField) const
{
    // A kind set by SetFieldKind wins over the one derived from the field, and the first matching
    // entry ends the search.
    for (const auto& [name, kind] : FFieldKinds)
        if (name.compare(AField.FieldName(), Qt::CaseInsensitive) == 0)
            return kind;
    return ValueKindOf(AField);
}

void TDataSetModel::SetFieldKind(const QString& AFieldName, TValueKind AKind)
{
    // Dropping the old entry first keeps one entry per name, so the latest call is the one
    // FieldKind finds.
    std::erase_if(FFieldKinds, [&](const auto& k) { return k.first.compare(AFieldName, Qt::CaseInsensitive) == 0; });
    FFieldKinds.emplace_back(AFieldName, AKind);
    for (size_t c = 0; c < FColumns.size(); ++c)
        if (FColumns[c]->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0) {
            // The set of columns stays the same, so swapping the factory and repainting the column
            // is enough; no reset disturbs the view's selection.
            FFactories[c] = &FactoryOf(AKind);
            emit dataChanged(index(0, int(c)), index(std::max(0, rowCount() - 1), int(c)));
        }
}

namespace {

// The look-up field of the dataset over AKey alone: a column of the key shows its name, not its number. The
// record's own code is shown as it is.
db::TField* NameFieldOf(const db::TDataSet& ADataSet, const db::TField& AKey)
{
    if (AKey.FieldKind() != db::TFieldKind::fkData || db::SameName(AKey.FieldName(), QLatin1StringView("ID")))
        return nullptr;
    switch (AKey.DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftLargeint: break;
    default: return nullptr;
    }
    // KeyFields has to match the key's name as a whole: a look-up over "A;B" names neither A nor
    // B. With several look-ups over the same key the first in field order wins.
    for (db::TField* f : ADataSet.Fields())
        if (f->Lookup() && f->LookupDataSet() && db::SameName(f->KeyFields().trimmed(), AKey.FieldName()))
            return f;
    return nullptr;
}

} // namespace

void TDataSetModel::Rebuild()
{
    // The reset must be announced before the vectors are emptied. With a closed or absent dataset
    // they stay empty, and the model then has no rows and no columns.
    beginResetModel();
    FColumns.clear();
    FFactories.clear();
    FColumnNames.clear();
    FNameFields.clear();
    if (db::TDataSet* ds = DataSet(); ds && ds->Active())
        for (db::TField* f : ds->Fields())
            if (FAllFields || f->Visible()) {
                // These four pushes belong together: skipping one would shift the columns that
                // follow in that vector.
                FColumns.push_back(f);
                FFactories.push_back(&FactoryOf(FieldKind(*f)));
                FColumnNames.push_back(f->FieldName());
                FNameFields.push_back(NameFieldOf(*ds, *f));
            }
    endResetModel();
}

void TDataSetModel::RecordChanged()
{
    const int row = CurrentRow();
    if (row >= 0 && !FColumns.empty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

namespace {

int StoredRows(const db::TDataSet* ADataSet)
{
    return static_cast<int>(ADataSet->VisibleRecords().size());
}

} // namespace

void TDataSetModel::SetShowsInsertedRecord(bool AShows)
{
    if (FShowsInserted == AShows)
        return;
    // While an insert is under way the switch adds or removes a row at once, so views have to read
    // the row count again.
    beginResetModel();
    FShowsInserted = AShows;
    endResetModel();
}

void TDataSetModel::SetAllFields(bool AAll)
{
    if (FAllFields == AAll)
        return;
    FAllFields = AAll;
    Rebuild();
}

bool TDataSetModel::InsertedRowShown() const
{
    const db::TDataSet* ds = DataSet();
    return FShowsInserted && !FColumns.empty() && ds && ds->Active() && ds->State() == db::dsInsert;
}

int TDataSetModel::rowCount(const QModelIndex& AParent) const
{
    if (AParent.isValid() || FColumns.empty())
        return 0;
    return StoredRows(DataSet()) + (InsertedRowShown() ? 1 : 0);
}

int TDataSetModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

db::TField* TDataSetModel::Field(int AColumn) const
{
    return AColumn >= 0 && AColumn < static_cast<int>(FColumns.size()) ? FColumns[size_t(AColumn)] : nullptr;
}

int TDataSetModel::ColumnOfField(const QString& AFieldName) const
{
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i]->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

db::TRecordId TDataSetModel::RecordId(int ARow) const
{
    // Needs a dataset to be set, as only the row number is checked. The inserted record lies one
    // past the end of the list and so gives kNoRecord.
    const auto& rows = DataSet()->VisibleRecords();
    return ARow >= 0 && ARow < static_cast<int>(rows.size()) ? rows[size_t(ARow)] : db::kNoRecord;
}

Variant TDataSetModel::Value(int ARow, int AColumn) const
{
    db::TField* f = Field(AColumn);
    db::TDataSet* ds = DataSet();
    // This test has to come before the look-up by id: the inserted row has no id and would
    // otherwise read as Null.
    if (f && InsertedRowShown() && ARow == StoredRows(ds))
        return f->Value();
    const db::TRecordId id = RecordId(ARow);
    if (!f || id == db::kNoRecord)
        return Variant::Null();
    // the record being edited shows what the user typed so far
    if ((ds->State() == db::dsEdit) && ds->CurrentRecordId() == id)
        return f->Value();
    return ds->RecordValue(id, *f);
}

QString TDataSetModel::DisplayText(int ARow, int AColumn) const
{
    if (db::TField* name = AColumn >= 0 && AColumn < int(FNameFields.size()) ? FNameFields[size_t(AColumn)] : nullptr) {
        const Variant key = Value(ARow, AColumn);
        if (key.IsEmptyOrNull())
            return {};
        db::TDataSet* ds = DataSet();
        const db::TRecordId id = RecordId(ARow);
        // the record being edited or inserted reads its look-up as the field does
        const bool current
            = (ds->State() == db::dsEdit || ds->State() == db::dsInsert) && (id == db::kNoRecord || ds->CurrentRecordId() == id);
        const QString text = (current ? name->Value()
                : id == db::kNoRecord ? Variant::Null()
                                      : ds->RecordValue(id, *name))
                                 .AsString();
        // a key its book lacks is shown as it is
        return text.isEmpty() ? key.AsString() : text;
    }
    return Factory(AColumn).DisplayText(Field(AColumn), Value(ARow, AColumn));
}

int TDataSetModel::CurrentRow() const
{
    db::TDataSet* ds = DataSet();
    if (InsertedRowShown())
        return StoredRows(ds);
    if (!ds || !ds->Active() || ds->IsEmpty())
        return -1;
    // RecNo counts from 1 and rows from 0. With five stored records the first is row 0 and the
    // last row 4, while a shown insert is row 5.
    return ds->RecNo() - 1;
}

namespace {
bool OtherLetter(const db::TField* f, const Variant& v)
{
    // Only a string can be such a letter; nulls, Booleans and numbers stay with the check box.
    return v.IsString() && !IsFlagText(f, v.AsString());
}

QVariant ToQVariant(const Variant& v)
{
    switch (v.Type()) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::Boolean: return v.AsBoolean();
    case VarType::Int32: return v.AsInteger();
    case VarType::Int64: return static_cast<qlonglong>(v.AsInt64());
    case VarType::Double: return v.AsFloat();
    case VarType::DateTime: return v.AsDateTime().ToQDateTime();
    case VarType::Bytes: return v.AsBytes();
    // Currency and Decimal have no case above, so they reach the view as text and not as a rounded
    // double.
    default: return v.AsString();
    }
}
} // namespace

QVariant TDataSetModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid())
        return {};
    const int col = AIndex.column();
    switch (ARole) {
    // The flag test goes by the column's factory and runs before DisplayText, so a column set to
    // vkFlag gets its box even where a look-up field could name its value.
    case Qt::DisplayRole:
        // a box has no text beside it; a letter other than "Y"/"N" shows as it is
        if (Factory(col).Kind() == TValueKind::vkFlag)
            return OtherLetter(Field(col), Value(AIndex.row(), col)) ? QVariant(Value(AIndex.row(), col).AsString()) : QVariant();
        return DisplayText(AIndex.row(), col);
    case Qt::EditRole:
    case ValueRole: return ToQVariant(Value(AIndex.row(), col));
    case Qt::CheckStateRole: {
        if (Factory(col).Kind() != TValueKind::vkFlag)
            return {};
        const Variant v = Value(AIndex.row(), col);
        if (OtherLetter(Field(col), v))
            return {};
        return FlagIsOn(Field(col), v) ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
        // Such a column shows a name, so the right alignment of its numeric key must not apply.
        if (col < int(FNameFields.size()) && FNameFields[size_t(col)])
            return {};
        return Factory(col).RightAligned() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case RecordIdRole: return static_cast<qulonglong>(RecordId(AIndex.row()));
    case FieldNameRole: return Field(col)->FieldName();
    default: return {};
    }
}

QVariant TDataSetModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation != Qt::Horizontal)
        return {};
    db::TField* f = Field(ASection);
    if (!f)
        return {};
    const db::TDataSet* ds = DataSet();
    // The pointer is only compared with the dataset's present fields, not followed. After a
    // reopening the old field may be gone, and the header then comes from the name kept by
    // Rebuild.
    const bool live = ds && std::find(ds->Fields().begin(), ds->Fields().end(), f) != ds->Fields().end();
    if (ARole == Qt::DisplayRole)
        return live ? f->DisplayLabel() : FColumnNames[size_t(ASection)];
    if (ARole == FieldNameRole)
        return FColumnNames[size_t(ASection)];
    return {};
}

} // namespace ormel::ui
