#pragma once
// The kinds of dataset fields, as the domain code names them, and the provider flags that tell the
// resolver how a field takes part in writing changes back. Shared by datasets, data packets and the
// database layer, so that a kind means the same everywhere.
#include "core/Variant.h"

#include <QString>
#include <cstdint>

namespace ormel {

enum class TFieldType : uint8_t {
    ftUnknown,
    ftString, // text with a size in characters
    ftWideString,
    ftSmallint, // 16-bit
    ftInteger, // 32-bit
    ftWord, // 16-bit unsigned
    ftLargeint, // 64-bit
    ftAutoInc, // 32-bit, given by the database
    ftBoolean,
    ftFloat, // double
    ftCurrency, // money, exact to four decimals
    ftBCD, // exact decimal, precision up to 18 (kept as Decimal)
    ftFMTBcd, // exact decimal, precision up to 38
    ftDate,
    ftTime,
    ftDateTime,
    ftTimeStamp,
    ftMemo,
    ftWideMemo,
    ftBlob,
    ftGraphic,
    ftBytes,
    ftVarBytes,
    ftGuid, // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" text
    ftDataSet, // nested detail dataset
};

enum TProviderFlag : uint8_t {
    pfInUpdate = 1,
    pfInWhere = 2,
    pfInKey = 4,
    pfHidden = 8,
};
using TProviderFlags = uint8_t;
constexpr TProviderFlags kDefaultProviderFlags = pfInUpdate | pfInWhere;

// The variant kind a field of this type holds its values in.
constexpr VarType VarTypeOf(TFieldType t)
{
    switch (t) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo:
    case TFieldType::ftGuid: return VarType::String;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc: return VarType::Int32;
    case TFieldType::ftLargeint: return VarType::Int64;
    case TFieldType::ftBoolean: return VarType::Boolean;
    case TFieldType::ftFloat: return VarType::Double;
    case TFieldType::ftCurrency: return VarType::Currency;
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd: return VarType::Decimal;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp: return VarType::DateTime;
    case TFieldType::ftBlob:
    case TFieldType::ftGraphic:
    case TFieldType::ftBytes:
    case TFieldType::ftVarBytes: return VarType::Bytes;
    case TFieldType::ftDataSet: return VarType::Bytes; // the nested packet
    case TFieldType::ftUnknown: return VarType::Empty;
    }
    return VarType::Empty;
}

// Fields whose values are numbers, and those whose values are moments (dates, times or both).
constexpr bool IsNumericFieldType(TFieldType t)
{
    switch (VarTypeOf(t)) {
    case VarType::Int32:
    case VarType::Int64:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Decimal: return true;
    default: return false;
    }
}
constexpr bool IsDateTimeFieldType(TFieldType t)
{
    return VarTypeOf(t) == VarType::DateTime;
}

// The digits after the point of a fixed-point field whose definition gives none.
constexpr int DefaultFieldScale(TFieldType t)
{
    return t == TFieldType::ftBCD ? 4 : t == TFieldType::ftFMTBcd ? 8 : 0;
}

// "ftString", "ftInteger", ...: the names messages and packets use.
QString FieldTypeName(TFieldType t);
bool FieldTypeFromName(const QString& name, TFieldType& t);

} // namespace ormel
