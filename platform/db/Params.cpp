/*
 * Keeps an owned list of named parameters and converts it to and from a Variant array. Each
 * parameter is allocated on its own, so a reference from CreateParam stays valid while the list
 * grows, until that parameter is removed or the list is assigned over. PackParams and UnpackParams
 * share a positional item layout and must change together.
 */
#include "db/Params.h"

#include "db/DBConsts.h"
#include "db/Field.h"

#include <algorithm>

namespace ormel::db {

namespace {
TFieldType FieldTypeOfVar(VarType t)
{
    switch (t) {
    case VarType::Boolean: return TFieldType::ftBoolean;
    case VarType::Int32: return TFieldType::ftInteger;
    case VarType::Int64: return TFieldType::ftLargeint;
    case VarType::Double: return TFieldType::ftFloat;
    case VarType::Currency: return TFieldType::ftCurrency;
    case VarType::Decimal: return TFieldType::ftFMTBcd;
    case VarType::DateTime: return TFieldType::ftDateTime;
    case VarType::String: return TFieldType::ftString;
    case VarType::Bytes: return TFieldType::ftBlob;
    default: return TFieldType::ftUnknown;
    }
}
} // namespace

// An empty value is stored as null. An untyped parameter takes its type from the value and then
// keeps it: an Int32 makes it ftInteger, and a string set later does not change that.
void TParam::SetValue(const Variant& v)
{
    FValue = v.IsEmpty() ? Variant::Null() : v;
    if (FDataType == TFieldType::ftUnknown)
        FDataType = FieldTypeOfVar(v.Type());
}

TParams::TParams(const TParams& o)
{
    for (const auto& p : o.FItems)
        FItems.push_back(std::make_unique<TParam>(*p));
}

TParams& TParams::operator=(const TParams& o)
{
    if (this != &o) {
        // The copy is finished before the old items are released, so a failure while copying
        // leaves this list as it was.
        TParams copy(o);
        FItems = std::move(copy.FItems);
    }
    return *this;
}

TParam& TParams::CreateParam(TFieldType dataType, const QString& name, TParamType paramType)
{
    FItems.push_back(std::make_unique<TParam>(name, dataType, paramType));
    return *FItems.back();
}

TParam* TParams::FindParam(const QString& name) const
{
    for (const auto& p : FItems)
        if (SameName(p->Name(), name))
            return p.get();
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name) const
{
    TParam* p = FindParam(name);
    if (!p)
        DatabaseError(QLatin1String(msg::ParamNotFound).arg(name));
    return *p;
}

void TParams::Remove(const QString& name)
{
    std::erase_if(FItems, [&](const std::unique_ptr<TParam>& p) { return SameName(p->Name(), name); });
}

// Only type and value are taken over; size, precision and scale stay. Names found on one side only
// are passed over, so no parameter is added or cleared.
void TParams::AssignValues(const TParams& source)
{
    for (const auto& p : source.FItems)
        if (TParam* mine = FindParam(p->Name())) {
            // The type goes first, so SetValue derives one from the value only when the source is
            // untyped.
            mine->SetDataType(p->DataType());
            mine->SetValue(p->Value());
        }
}

Variant PackParams(const TParams& params)
{
    // An empty list travels as Null, which UnpackParams turns back into an empty list.
    if (params.Count() == 0)
        return Variant::Null();
    VariantArray a;
    for (int i = 0; i < params.Count(); ++i) {
        const TParam& p = params[i];
        VariantArray item {
            Variant(p.Name()), Variant(FieldTypeName(p.DataType())), Variant(static_cast<int32_t>(p.ParamType())), p.Value()};
        // the declared size, precision and scale go along only when one is set (the reference a checker compares with)
        if (p.Size != 0 || p.Precision != 0 || p.NumericScale != 0) {
            item.push_back(Variant(static_cast<int32_t>(p.Size)));
            item.push_back(Variant(static_cast<int32_t>(p.Precision)));
            item.push_back(Variant(static_cast<int32_t>(p.NumericScale)));
        }
        a.push_back(std::move(item));
    }
    return Variant(std::move(a));
}

TParams UnpackParams(const Variant& packed)
{
    TParams r;
    if (packed.IsEmptyOrNull())
        return r;
    const QString bad = QStringLiteral("Неверный формат параметров");
    if (packed.Type() != VarType::Array)
        throw EOrmelError(bad);
    for (const Variant& item : packed.AsArray()) {
        // Four items are the short form, seven the one with size, precision and scale; nothing
        // between is accepted, so the indexes used below exist.
        if (item.Type() != VarType::Array || (item.AsArray().size() != 4 && item.AsArray().size() != 7))
            throw EOrmelError(bad);
        const VariantArray& a = item.AsArray();
        TFieldType t = TFieldType::ftUnknown;
        const int32_t dir = a[2].AsInteger();
        // The direction is checked as a number before it is cast to the enum.
        if (!FieldTypeFromName(a[1].AsString(), t) || dir < ptUnknown || dir > ptResult)
            throw EOrmelError(bad);
        TParam& p = r.CreateParam(t, a[0].AsString(), static_cast<TParamType>(dir));
        p.SetValue(a[3]);
        p.SetDataType(t); // the type the sender declares, not its value's (an untyped one stays so)
        if (a.size() == 7) {
            p.Size = a[4].AsInteger();
            p.Precision = a[5].AsInteger();
            p.NumericScale = a[6].AsInteger();
        }
    }
    return r;
}

} // namespace ormel::db
