#pragma once

#include "db/DataSet.h"
#include "shared/CommonUnit.h"

// What the lease windows ask of a dataset and a card mode before they let a row be edited.
namespace ormel::client::leases {

inline bool HasRows(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

inline bool Editing(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

// The row put into edit unless it is being edited or added already.
inline void EditRow(db::TDataSet* ADataSet)
{
    if (!Editing(ADataSet))
        ADataSet->Edit();
}

// the card modes that only show: viewing and design
inline bool ViewMode(int AMode)
{
    return AMode == 1 || AMode == 7;
}

// AValue into the field when the dataset has it as a field of its own; a dataset without the field, or one that
// computes it (a register's read-only figures), is left as it is
inline void Put(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
        f && !f->ReadOnly() && f->FieldKind() != db::TFieldKind::fkCalculated && f->FieldKind() != db::TFieldKind::fkLookup)
        f->SetValue(AValue);
}

// A date bound into a row: none for an empty date, nor, when asked, for the open end (01.01.2079 or later).
inline Variant DateOrNull(TDateTime ADate, bool AOpenEndIsNull = false)
{
    if (IsEmptyDate(ADate) || (AOpenEndIsNull && ADate >= TDateTime::EncodeDate(2079, 1, 1)))
        return Variant::Null();
    return Variant(ADate);
}

// the card modes that edit: editing, adding and copying
inline bool EditableMode(int AMode)
{
    return AMode == 2 || AMode == 3 || AMode == 4;
}

} // namespace ormel::client::leases
