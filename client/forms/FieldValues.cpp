/*
 * Reads and writes single fields of a dataset's current row by name. The readers share one lookup
 * that yields nothing without a dataset, a row or the field, and then fall back to 0 or an empty
 * text; the writer sets the value in the row being edited or inserted.
 */
#include "client/forms/FieldValues.h"

#include "core/Variant.h"
#include "db/DataSet.h"

namespace ormel::client::forms {

namespace {
const db::TField* CurrentField(const db::TDataSet* ADataSet, const char* AField)
{
    if (!ADataSet || ADataSet->IsEmpty()) // an inserted first row counts as a row
        return nullptr;
    return ADataSet->FindField(QString::fromLatin1(AField));
}
} // namespace

int IntOf(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = CurrentField(ADataSet, AField);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString TextOf(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = CurrentField(ADataSet, AField);
    return f ? f->AsString() : QString();
}

bool HasRow(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && (!ADataSet->IsEmpty() || ADataSet->State() == db::dsInsert);
}

void PutValue(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    // ADataSet must not be null here; a row being inserted stays in insert.
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
    ADataSet->FieldByName(QString::fromLatin1(AField)).SetValue(AValue.IsEmptyOrNull() ? Variant::Null() : AValue);
}

} // namespace ormel::client::forms
