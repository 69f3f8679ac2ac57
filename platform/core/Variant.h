#pragma once
// The tagged value every layer passes around: field values, parameters, remote arguments and results.
// It behaves as the platform's variant the domain code was written against: empty and null are
// distinct, conversions between kinds follow the platform's rules, and a failed conversion raises
// EVariantError naming both kinds.
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Decimal.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace ormel {

enum class VarType : uint8_t {
    Empty, // never assigned
    Null, // the database's null
    Boolean,
    Int32,
    Int64,
    Double,
    Currency, // 64-bit, four decimals
    Decimal, // exact, up to 38 digits (BCD)
    DateTime, // days since 30.12.1899
    String,
    Bytes, // an array of bytes (blobs, files)
    Array, // an array of variants
};

class Variant;
using VariantArray = std::vector<Variant>;

class Variant {
public:
    Variant() = default;
    Variant(bool v)
        : FData(v)
    {
    }
    Variant(int32_t v)
        : FData(v)
    {
    }
    Variant(int64_t v)
        : FData(v)
    {
    }
    Variant(double v)
        : FData(v)
    {
    }
    Variant(ormel::Currency v)
        : FData(v)
    {
    }
    Variant(const ormel::Decimal& v)
        : FData(v)
    {
    }
    Variant(TDateTime v)
        : FData(v)
    {
    }
    Variant(const QString& v)
        : FData(v)
    {
    }
    Variant(QString&& v)
        : FData(std::move(v))
    {
    }
    Variant(const char* utf8)
        : FData(QString::fromUtf8(utf8))
    {
    }
    Variant(const QByteArray& v)
        : FData(v)
    {
    }
    Variant(VariantArray v)
        : FData(std::make_shared<const VariantArray>(std::move(v)))
    {
    }
    // other integral kinds go to the nearest integer kind, not to bool
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int32_t> && !std::is_same_v<T, int64_t>)
        Variant(T v)
    {
        if constexpr (sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>))
            FData = static_cast<int32_t>(v);
        else
            FData = static_cast<int64_t>(v);
    }

    static Variant Null()
    {
        Variant v;
        v.FData = NullTag {};
        return v;
    }
    static Variant Empty() { return {}; }

    VarType Type() const { return static_cast<VarType>(FData.index()); }
    QString TypeName() const;
    static QString TypeName(VarType t);

    bool IsEmpty() const { return Type() == VarType::Empty; }
    bool IsNull() const { return Type() == VarType::Null; }
    bool IsEmptyOrNull() const { return Type() <= VarType::Null; }
    bool IsNumeric() const; // boolean excluded
    bool IsOrdinal() const { return Type() == VarType::Int32 || Type() == VarType::Int64; }
    bool IsString() const { return Type() == VarType::String; }
    bool IsArray() const { return Type() == VarType::Bytes || Type() == VarType::Array; }

    // Strict conversions: empty gives the kind's zero, null and unconvertible values raise EVariantError.
    bool AsBoolean() const;
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    double AsFloat() const;
    ormel::Currency AsCurrency() const;
    ormel::Decimal AsDecimal() const;
    TDateTime AsDateTime() const;
    QString AsString() const; // null gives the empty text, as the platform's VarToStr does
    QByteArray AsBytes() const; // bytes as they are, a variant array of integers 0..255, or a string's UTF-8
    const VariantArray& AsArray() const; // raises unless Type() is Array

    bool TryAsBoolean(bool& r) const;
    bool TryAsInteger(int32_t& r) const;
    bool TryAsInt64(int64_t& r) const;
    bool TryAsFloat(double& r) const;
    bool TryAsCurrency(ormel::Currency& r) const;
    bool TryAsDecimal(ormel::Decimal& r) const;
    bool TryAsDateTime(TDateTime& r) const;

    // Direct access for code that switched on Type().
    template <typename T> const T& Get() const { return std::get<T>(FData); }

    // Same kind and same value (a Decimal 1.50 equals 1.5); arrays element by element.
    bool operator==(const Variant& o) const;

    // Orders two values for sorting and comparing: nulls and empties first, numbers by value across
    // kinds, dates as numbers, texts by code point (CaseInsensitive folds case first). Values of
    // kinds that cannot be compared order by their kind.
    static int Compare(const Variant& a, const Variant& b, bool caseInsensitive = false);

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    using ArrayPtr = std::shared_ptr<const VariantArray>;
    std::variant<std::monostate, NullTag, bool, int32_t, int64_t, double, ormel::Currency, ormel::Decimal, TDateTime, QString,
        QByteArray, ArrayPtr>
        FData;

    [[noreturn]] void ThrowCast(VarType to) const;
};

} // namespace ormel
