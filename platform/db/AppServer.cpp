/*
 * Converts refused changes to nested variant arrays and back. The two functions mirror each other
 * by position, so a change to the item layout must be made in both. Each calls itself for the
 * errors of nested rows, and reading throws at the first bad item, so a partial list is not
 * returned.
 */
#include "db/AppServer.h"

#include "core/OrmelError.h"

namespace ormel::db {

Variant PackUpdateErrors(const std::vector<TUpdateError>& errors)
{
    if (errors.empty())
        return Variant::Null();
    VariantArray a;
    for (const TUpdateError& e : errors) {
        // Null holds the fifth place when there are no current values, so nested errors stay
        // sixth.
        VariantArray item {Variant(e.RecordId), Variant(static_cast<int32_t>(e.UpdateKind)), Variant(e.Message),
            Variant(e.ErrorCode), e.CurValues.empty() ? Variant::Null() : Variant(VariantArray(e.CurValues))};
        if (!e.Nested.empty()) {
            VariantArray nested;
            // A list here must not be empty: it would pack to Null, and unpacking accepts only an
            // array as the pair's second item.
            for (const auto& [field, list] : e.Nested)
                nested.push_back(VariantArray {Variant(field), PackUpdateErrors(list)});
            item.push_back(Variant(std::move(nested)));
        }
        a.push_back(Variant(std::move(item)));
    }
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
        // Checked before the fixed indexes below; five items mean no nested errors.
        if (item.Type() != VarType::Array || item.AsArray().size() < 5 || item.AsArray().size() > 6)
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
        // Null or empty leaves CurValues empty.
        if (a[4].Type() == VarType::Array)
            e.CurValues = a[4].AsArray();
        else if (!a[4].IsEmptyOrNull())
            throw EOrmelError(bad);
        if (a.size() == 6) {
            if (a[5].Type() != VarType::Array)
                throw EOrmelError(bad);
            for (const Variant& n : a[5].AsArray()) {
                // The size test must precede the look at item 1.
                if (n.Type() != VarType::Array || n.AsArray().size() != 2 || n.AsArray()[1].Type() != VarType::Array)
                    throw EOrmelError(bad);
                e.Nested.emplace_back(n.AsArray()[0].AsInteger(), UnpackUpdateErrors(n.AsArray()[1]));
            }
        }
        r.push_back(std::move(e));
    }
    return r;
}

} // namespace ormel::db
