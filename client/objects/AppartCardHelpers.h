#pragma once
// What the source files of the property object card share: the flag of a system constant, a value put into
// a field the dataset may lack, the row put into edit, and the empty value of a quick-entry editor's field.
#include "client/services/core/Constants.h"
#include "core/Variant.h"
#include "db/DataSet.h"

#include <QString>

namespace ormel::client::objects::appartcard {

inline bool Yes(const char* AConst)
{
    return services::ReadConstValue(QString::fromLatin1(AConst), QStringLiteral("N"), true) == QLatin1String("Y");
}

inline void Put(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField)))
        f->SetValue(AValue);
}

inline void EnsureEdit(db::TDataSet* ADataSet)
{
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
}

inline bool FastValueEmpty(const db::TField* AField)
{
    return !AField || AField->IsNull() || AField->AsString().isEmpty();
}

} // namespace ormel::client::objects::appartcard
