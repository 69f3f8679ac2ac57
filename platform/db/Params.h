#pragma once
// Parameters of queries, stored procedures and provider calls: a name, a data type, a direction and
// a value. Names are looked up ignoring letter case.
#include "core/FieldType.h"
#include "core/Variant.h"

#include <QString>
#include <memory>
#include <vector>

namespace ormel::db {

enum TParamType : uint8_t { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

class TParam {
public:
    TParam(const QString& name, TFieldType dataType = TFieldType::ftUnknown, TParamType paramType = ptInput)
        : FName(name)
        , FDataType(dataType)
        , FParamType(paramType)
    {
    }

    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    TFieldType DataType() const { return FDataType; }
    void SetDataType(TFieldType v) { FDataType = v; }
    TParamType ParamType() const { return FParamType; }
    void SetParamType(TParamType v) { FParamType = v; }
    int Size = 0;
    int Precision = 0;
    int NumericScale = 0; // digits after the point of an exact number

    const Variant& Value() const { return FValue; }
    void SetValue(const Variant& v); // an unknown data type is taken from the value's kind
    bool IsNull() const { return FValue.IsEmptyOrNull(); }
    void Clear() { FValue = Variant::Null(); }

    // The typed setters also set the data type, as a parameter's kind follows its last assignment.
    QString AsString() const { return FValue.AsString(); }
    void SetAsString(const QString& v) { Assign(TFieldType::ftString, Variant(v)); }
    int32_t AsInteger() const { return IsNull() ? 0 : FValue.AsInteger(); }
    void SetAsInteger(int32_t v) { Assign(TFieldType::ftInteger, Variant(v)); }
    int64_t AsLargeInt() const { return IsNull() ? 0 : FValue.AsInt64(); }
    void SetAsLargeInt(int64_t v) { Assign(TFieldType::ftLargeint, Variant(v)); }
    double AsFloat() const { return IsNull() ? 0.0 : FValue.AsFloat(); }
    void SetAsFloat(double v) { Assign(TFieldType::ftFloat, Variant(v)); }
    ormel::Currency AsCurrency() const { return IsNull() ? ormel::Currency() : FValue.AsCurrency(); }
    void SetAsCurrency(ormel::Currency v) { Assign(TFieldType::ftCurrency, Variant(v)); }
    ormel::Decimal AsBCD() const { return IsNull() ? ormel::Decimal() : FValue.AsDecimal(); }
    void SetAsBCD(const ormel::Decimal& v) { Assign(TFieldType::ftFMTBcd, Variant(v)); }
    TDateTime AsDateTime() const { return IsNull() ? TDateTime() : FValue.AsDateTime(); }
    void SetAsDateTime(TDateTime v) { Assign(TFieldType::ftDateTime, Variant(v)); }
    void SetAsDate(TDateTime v) { Assign(TFieldType::ftDate, Variant(v.DateOf())); }
    bool AsBoolean() const { return !IsNull() && FValue.AsBoolean(); }
    void SetAsBoolean(bool v) { Assign(TFieldType::ftBoolean, Variant(v)); }
    QByteArray AsBytes() const { return FValue.AsBytes(); }
    void SetAsBlob(const QByteArray& v) { Assign(TFieldType::ftBlob, Variant(v)); }
    void SetAsMemo(const QString& v) { Assign(TFieldType::ftMemo, Variant(v)); }

private:
    void Assign(TFieldType t, Variant v)
    {
        FDataType = t;
        FValue = std::move(v);
    }
    QString FName;
    TFieldType FDataType;
    TParamType FParamType;
    Variant FValue = Variant::Null();
};

class TParams {
public:
    TParams() = default;
    TParams(const TParams& o);
    TParams& operator=(const TParams& o);
    TParams(TParams&&) noexcept = default;
    TParams& operator=(TParams&&) noexcept = default;

    TParam& CreateParam(TFieldType dataType, const QString& name, TParamType paramType = ptInput);
    TParam& Add(const QString& name) { return CreateParam(TFieldType::ftUnknown, name); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TParam& operator[](int i) { return *FItems[static_cast<size_t>(i)]; }
    const TParam& operator[](int i) const { return *FItems[static_cast<size_t>(i)]; }
    TParam* FindParam(const QString& name) const;
    TParam& ParamByName(const QString& name) const; // raises "Parameter 'X' not found"
    Variant ParamValue(const QString& name) const { return ParamByName(name).Value(); }
    void Remove(const QString& name);
    void Clear() { FItems.clear(); }
    // Values of params with the same names are taken over; others are kept.
    void AssignValues(const TParams& source);

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};

// Params as provider calls carry them: an array of [name, data type name, direction, value] per
// parameter; no parameters travel as Null. A malformed value raises EOrmelError.
Variant PackParams(const TParams& params);
TParams UnpackParams(const Variant& packed);

} // namespace ormel::db
