#include "AppServer.h"

#include "OrmelError.h"

namespace ormel::db {

Variant PackUpdateErrors(const std::vector<TUpdateError>& errors)
{
    if (errors.empty())
        return Variant::Null();
    VariantArray a;
    for (const TUpdateError& e : errors)
        a.push_back(VariantArray{Variant(e.RecordId), Variant(static_cast<int32_t>(e.UpdateKind)), Variant(e.Message), Variant(e.ErrorCode),
                                 e.CurValues.empty() ? Variant::Null() : Variant(VariantArray(e.CurValues))});
    return Variant(std::move(a));
}

std::vector<TUpdateError> UnpackUpdateErrors(const Variant& packed)
{
    std::vector<TUpdateError> r;
    if (packed.IsEmptyOrNull())
        return r;
    const QString bad = QStringLiteral("Неверный формат ошибок сохранения");
    if (packed.Type() != VarType::Array)
        throw EOrmelError(bad);
    for (const Variant& item : packed.AsArray()) {
        if (item.Type() != VarType::Array || item.AsArray().size() != 5)
            throw EOrmelError(bad);
        const VariantArray& a = item.AsArray();
        TUpdateError e;
        e.RecordId = a[0].AsInt64();
        const int32_t kind = a[1].AsInteger();
        if (kind < ukModify || kind > ukDelete)
            throw EOrmelError(bad);
        e.UpdateKind = static_cast<TUpdateKind>(kind);
        e.Message = a[2].AsString();
        e.ErrorCode = a[3].AsInteger();
        if (a[4].Type() == VarType::Array)
            e.CurValues = a[4].AsArray();
        else if (!a[4].IsEmptyOrNull())
            throw EOrmelError(bad);
        r.push_back(std::move(e));
    }
    return r;
}

} // namespace ormel::db
