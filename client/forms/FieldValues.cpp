#include "client/forms/FieldValues.h"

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

} // namespace ormel::client::forms
