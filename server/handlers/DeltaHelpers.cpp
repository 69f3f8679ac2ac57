/*
 * Reads operation codes and field values out of a change packet and puts the packet into edit
 * state for handlers that must alter it.
 */
#include "server/handlers/DeltaHelpers.h"

#include "core/OrmelError.h"

namespace ormel::server {

int GetDeltaOperKind(db::TDataSet& DeltaDS, db::TUpdateKind UpdateKind)
{
    switch (UpdateKind) {
    case db::ukInsert: return 1;
    case db::ukDelete: return 3;
    case db::ukModify: break;
    }
    // FindField ignores letter case
    if (const db::TField* f = DeltaDS.FindField(QStringLiteral("ISDel"))) {
        try {
            // The value is compared exactly: "Y" gives 3, while "y" leaves the modify at 2.
            const QString v = f->AsString();
            if (v == QLatin1String("Y") || v == QLatin1String("1"))
                return 3;
        } catch (const std::exception&) {
            // an unreadable mark is no soft delete
        }
    }
    return 2;
}

void GetDeltaFieldValue(db::TDataSet& DeltaDS, const QString& FieldName, Variant& Value)
{
    Value = Variant::Null();
    const db::TField* f = DeltaDS.FindField(FieldName);
    if (!f)
        throw EOrmelError(QStringLiteral("Поле ") + FieldName + QStringLiteral(" не найдено"));
    Value = f->NewValue();
    // Only Empty falls back to the old value. A new value of Null is a real change, a cleared
    // field, and is kept.
    if (Value.IsEmpty())
        Value = f->OldValue();
}

void DeltaEdit(db::TDataSet& DeltaDS)
{
    if (DeltaDS.State() != db::dsEdit && DeltaDS.State() != db::dsInsert)
        DeltaDS.Edit();
}

} // namespace ormel::server
