/*
 * Converts a variant's value between kinds and compares variants. Each TryAs method switches on
 * the held kind and reports failure as false; the matching As method calls it and throws
 * EVariantError instead. An Empty value converts to zero, false or the date origin, while Null is
 * refused by these conversions and only becomes an empty result in AsString and AsBytes. Number
 * texts are read with either separator but written with the current thread's one.
 */
#include "core/Variant.h"
#include "core/FormatSettings.h"
#include "core/OrmelError.h"

#include <cmath>
#include <limits>

namespace ormel {

namespace {

// Only the decimal separator is unified. Thousand separators stay, so "1.234,5" turns into
// "1.234.5" and is then refused as a number.
QString normalizeNumberText(const QString& s)
{
    // Numbers typed by users or kept in texts use either separator.
    QString t = s.trimmed();
    t.replace(FormatSettings::Current().DecimalSeparator, QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

bool parseDouble(const QString& s, double& r)
{
    bool ok = false;
    r = normalizeNumberText(s).toDouble(&ok);
    return ok && std::isfinite(r);
}

// The platform rounds a floating value to an integer with halves to the even neighbour.
bool roundToInt64(double v, int64_t& r)
{
    // The literal is 2^63 as a double. That value is one too large for int64_t, hence >=, while
    // -2^63 still fits, hence < on the other side. The test must come before the cast, which is
    // undefined out of range.
    if (!std::isfinite(v) || v >= 9.2233720368547758e18 || v < -9.2233720368547758e18)
        return false;
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4.
    r = static_cast<int64_t>(std::nearbyint(v));
    return true;
}

QString floatToString(double v)
{
    // Negative zero also compares equal to 0, so it prints without a sign.
    if (v == 0)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3. Large values take the
    // exponent form, such as 1e+20.
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), FormatSettings::Current().DecimalSeparator);
    return s;
}

} // namespace

QString Variant::TypeName(VarType t)
{
    switch (t) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Boolean: return QStringLiteral("Boolean");
    case VarType::Int32: return QStringLiteral("Integer");
    case VarType::Int64: return QStringLiteral("Int64");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::Currency: return QStringLiteral("Currency");
    case VarType::Decimal: return QStringLiteral("FMTBcd");
    case VarType::DateTime: return QStringLiteral("Date");
    case VarType::String: return QStringLiteral("String");
    case VarType::Bytes: return QStringLiteral("Array Byte");
    case VarType::Array: return QStringLiteral("Array Variant");
    }
    return QStringLiteral("Unknown");
}

QString Variant::TypeName() const
{
    return TypeName(Type());
}

// The As methods rely on this not returning: after a failed TryAs their local r may be unset.
void Variant::ThrowCast(VarType to) const
{
    throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(TypeName(), TypeName(to)));
}

// Boolean and DateTime are left out although they convert to numbers; callers that accept them
// test for them separately.
bool Variant::IsNumeric() const
{
    switch (Type()) {
    case VarType::Int32:
    case VarType::Int64:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Decimal: return true;
    default: return false;
    }
}

// The base of TryAsInteger too. Fractions are rounded, not cut, with halves to even for every
// kind, so a date-time of 1.75 days gives 2. Null, Bytes and Array fall to the default and are
// refused.
bool Variant::TryAsInt64(int64_t& r) const
{
    switch (Type()) {
    case VarType::Empty: r = 0; return true;
    case VarType::Boolean: r = Get<bool>() ? -1 : 0; return true; // the platform's True is -1
    case VarType::Int32: r = Get<int32_t>(); return true;
    case VarType::Int64: r = Get<int64_t>(); return true;
    case VarType::Double: return roundToInt64(Get<double>(), r);
    case VarType::Currency: return ormel::Decimal::FromCurrency(Get<ormel::Currency>()).TryToInt64(r);
    case VarType::Decimal: return Get<ormel::Decimal>().TryToInt64(r);
    case VarType::DateTime: return roundToInt64(Get<TDateTime>().Value(), r);
    case VarType::String: {
        const QString t = Get<QString>().trimmed();
        bool ok = false;
        // Whole numbers are read directly first, because a double holds integers exactly only up
        // to 2^53: "9007199254740993" would lose its last digit. Texts like "2,5" fail here and go
        // through parseDouble, giving 2.
        r = t.toLongLong(&ok);
        if (ok)
            return true;
        double d;
        return parseDouble(t, d) && roundToInt64(d, r);
    }
    default: return false;
    }
}

bool Variant::TryAsInteger(int32_t& r) const
{
    int64_t v;
    // The order matters: v is read only once the conversion has succeeded.
    if (!TryAsInt64(v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    r = static_cast<int32_t>(v);
    return true;
}

bool Variant::TryAsFloat(double& r) const
{
    switch (Type()) {
    case VarType::Empty: r = 0; return true;
    case VarType::Boolean: r = Get<bool>() ? -1 : 0; return true;
    case VarType::Int32: r = Get<int32_t>(); return true;
    // Beyond 2^53 the nearest double is taken, so large values may lose their last digits;
    // TryAsInt64 and TryAsDecimal keep them.
    case VarType::Int64: r = static_cast<double>(Get<int64_t>()); return true;
    case VarType::Double: r = Get<double>(); return true;
    case VarType::Currency: r = Get<ormel::Currency>().ToDouble(); return true;
    case VarType::Decimal: r = Get<ormel::Decimal>().ToDouble(); return true;
    case VarType::DateTime: r = Get<TDateTime>().Value(); return true;
    case VarType::String: return parseDouble(Get<QString>(), r);
    default: return false;
    }
}

bool Variant::TryAsDecimal(ormel::Decimal& r) const
{
    switch (Type()) {
    case VarType::Empty: r = {}; return true;
    case VarType::Boolean: r = ormel::Decimal::FromInt(Get<bool>() ? -1 : 0); return true;
    case VarType::Int32: r = ormel::Decimal::FromInt(Get<int32_t>()); return true;
    case VarType::Int64: r = ormel::Decimal::FromInt(Get<int64_t>()); return true;
    case VarType::Currency: r = ormel::Decimal::FromCurrency(Get<ormel::Currency>()); return true;
    case VarType::Decimal: r = Get<ormel::Decimal>(); return true;
    case VarType::Double:
    case VarType::DateTime: {
        double d = Type() == VarType::Double ? Get<double>() : Get<TDateTime>().Value();
        if (!std::isfinite(d))
            return false;
        try {
            // A double of 0.1 becomes 0.100000000000000 and is then normalized to 0.1. The 15
            // decimals need room in the mantissa, so a value like 1e30 overflows, and the
            // exception is turned into false.
            r = ormel::Decimal::FromDouble(d, 15);
            r = r.Normalized();
            return true;
        } catch (const EOrmelError&) {
            return false;
        }
    }
    // Only plain digits pass here: "1e3" is refused, though TryAsFloat reads it as 1000.
    case VarType::String: return ormel::Decimal::TryParse(normalizeNumberText(Get<QString>()), r);
    default: return false;
    }
}

// Goes through Decimal so that rounding to four decimals is done in decimal digits, halves to
// even: 0.00005 gives 0. A value outside the currency's range returns false.
bool Variant::TryAsCurrency(ormel::Currency& r) const
{
    ormel::Decimal d;
    return TryAsDecimal(d) && d.TryToCurrency(r);
}

// Accepts the words AsString writes for a Boolean, in any case, and otherwise a number text, where
// anything but zero is true. "-1" is true, while "yes" is refused.
bool Variant::TryAsBoolean(bool& r) const
{
    switch (Type()) {
    case VarType::Empty: r = false; return true;
    case VarType::Boolean: r = Get<bool>(); return true;
    case VarType::String: {
        const QString t = Get<QString>().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            r = true;
            return true;
        }
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            r = false;
            return true;
        }
        double d;
        if (!parseDouble(t, d))
            return false;
        r = d != 0;
        return true;
    }
    default: {
        double d;
        if (!IsNumeric() && Type() != VarType::DateTime)
            return false;
        if (!TryAsFloat(d))
            return false;
        r = d != 0;
        return true;
    }
    }
}

// Numbers and Booleans are taken as days since the origin, so 1.25 is 31.12.1899 06:00. A text
// goes only through TryStrToDateTime and is not read as a count of days.
bool Variant::TryAsDateTime(TDateTime& r) const
{
    switch (Type()) {
    case VarType::Empty: r = TDateTime(0); return true;
    case VarType::DateTime: r = Get<TDateTime>(); return true;
    case VarType::String: return TryStrToDateTime(Get<QString>(), r);
    default: {
        double d;
        if ((!IsNumeric() && Type() != VarType::Boolean) || !TryAsFloat(d))
            return false;
        r = TDateTime(d);
        return true;
    }
    }
}

// Like the other As methods below, throws for Null but gives the zero value for Empty; callers
// that may meet Null must test for it or use the TryAs form.
bool Variant::AsBoolean() const
{
    bool r;
    if (!TryAsBoolean(r))
        ThrowCast(VarType::Boolean);
    return r;
}
int32_t Variant::AsInteger() const
{
    int32_t r;
    if (!TryAsInteger(r))
        ThrowCast(VarType::Int32);
    return r;
}
int64_t Variant::AsInt64() const
{
    int64_t r;
    if (!TryAsInt64(r))
        ThrowCast(VarType::Int64);
    return r;
}
double Variant::AsFloat() const
{
    double r;
    if (!TryAsFloat(r))
        ThrowCast(VarType::Double);
    return r;
}
ormel::Currency Variant::AsCurrency() const
{
    ormel::Currency r;
    if (!TryAsCurrency(r))
        ThrowCast(VarType::Currency);
    return r;
}
ormel::Decimal Variant::AsDecimal() const
{
    ormel::Decimal r;
    if (!TryAsDecimal(r))
        ThrowCast(VarType::Decimal);
    return r;
}
TDateTime Variant::AsDateTime() const
{
    TDateTime r;
    if (!TryAsDateTime(r))
        ThrowCast(VarType::DateTime);
    return r;
}

// The separator of the current thread applies to Double, Currency and Decimal, so the same value
// may read differently on another thread. Null and Empty both give an empty text and can't be told
// apart afterwards.
QString Variant::AsString() const
{
    const QChar sep = FormatSettings::Current().DecimalSeparator;
    switch (Type()) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::Boolean: return Get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Int32: return QString::number(Get<int32_t>());
    case VarType::Int64: return QString::number(Get<int64_t>());
    case VarType::Double: return floatToString(Get<double>());
    case VarType::Currency: return Get<ormel::Currency>().ToString(sep);
    case VarType::Decimal: return Get<ormel::Decimal>().ToString(sep);
    case VarType::DateTime: return Get<TDateTime>().ToString();
    case VarType::String: return Get<QString>();
    case VarType::Bytes:
    case VarType::Array: ThrowCast(VarType::String);
    }
    return {};
}

QByteArray Variant::AsBytes() const
{
    switch (Type()) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::Bytes: return Get<QByteArray>();
    case VarType::String: return Get<QString>().toUtf8();
    case VarType::Array: {
        const VariantArray& a = *Get<ArrayPtr>();
        QByteArray r;
        r.reserve(static_cast<qsizetype>(a.size()));
        for (const Variant& e : a) {
            int32_t b;
            // Each element must convert to a whole number from 0 to 255, otherwise the entire
            // conversion throws. An Empty element counts as 0, a Null one fails.
            if (!e.TryAsInteger(b) || b < 0 || b > 255)
                ThrowCast(VarType::Bytes);
            r.append(static_cast<char>(b));
        }
        return r;
    }
    default: ThrowCast(VarType::Bytes);
    }
}

// Returns a reference to the held array, not a copy, so it must not outlive that array.
const VariantArray& Variant::AsArray() const
{
    if (Type() != VarType::Array)
        ThrowCast(VarType::Array);
    return *Get<ArrayPtr>();
}

// Stricter than Compare: kinds must match, so an Int32 of 1 and an Int64 of 1 are unequal here,
// while Compare gives 0. Decimals are equal by value, 1.5 and 1.50 alike, and arrays by their
// elements, not by their pointers.
bool Variant::operator==(const Variant& o) const
{
    if (Type() != o.Type())
        return false;
    switch (Type()) {
    case VarType::Decimal: return Get<ormel::Decimal>() == o.Get<ormel::Decimal>();
    case VarType::Array: return *Get<ArrayPtr>() == *o.Get<ArrayPtr>();
    default: return FData == o.FData;
    }
}

// Tries the closest common ground first: missing values, two texts, two numbers, a text against
// something else, then two byte strings. caseInsensitive matters only between two strings.
int Variant::Compare(const Variant& a, const Variant& b, bool caseInsensitive)
{
    const bool an = a.IsEmptyOrNull(), bn = b.IsEmptyOrNull();
    // Empty and Null are equal to each other and sort before any value.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const VarType ta = a.Type(), tb = b.Type();
    auto numberLike
        = [](const Variant& v) { return v.IsNumeric() || v.Type() == VarType::DateTime || v.Type() == VarType::Boolean; };
    if (ta == VarType::String && tb == VarType::String) {
        int c = QString::compare(a.Get<QString>(), b.Get<QString>(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (numberLike(a) && numberLike(b)) {
        // Integers are compared as integers, since as doubles two neighbours above 2^53 could come
        // out equal.
        if ((ta == VarType::Int32 || ta == VarType::Int64) && (tb == VarType::Int32 || tb == VarType::Int64)) {
            int64_t x = a.AsInt64(), y = b.AsInt64();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // With no Double or DateTime involved both sides are exact, so they are compared as
        // decimals; otherwise both become doubles.
        if (ta != VarType::Double && tb != VarType::Double && ta != VarType::DateTime && tb != VarType::DateTime)
            return a.AsDecimal().Compare(b.AsDecimal());
        double x = a.AsFloat(), y = b.AsFloat();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A text against a number or date: compare as the text's value when it reads as one.
    if (ta == VarType::String || tb == VarType::String) {
        const Variant& s = ta == VarType::String ? a : b;
        const Variant& other = ta == VarType::String ? b : a;
        // The text's value is passed first, and the sign turns the answer back when the text was
        // b. Comparing 10 with "9" calls Compare(9, 10), gets -1 and returns 1, where a comparison
        // of texts would put "10" first. The recursion goes one level deep, as the new variant is
        // no longer a string.
        int sign = ta == VarType::String ? 1 : -1;
        if (other.Type() == VarType::DateTime) {
            TDateTime d;
            if (s.TryAsDateTime(d))
                return sign * Compare(Variant(d), other);
        } else if (numberLike(other)) {
            double d;
            if (s.TryAsFloat(d))
                return sign * Compare(Variant(d), other);
        }
        // The text didn't read as a number or date, so the texts themselves are compared. An array
        // has no text form and AsString would throw for it, so it stands as an empty text. Callers
        // should use only the sign of the result, as its size is not limited to 1 here.
        return sign * QString::compare(s.AsString(), other.IsArray() ? QString() : other.AsString());
    }
    if (ta == VarType::Bytes && tb == VarType::Bytes) {
        int c = a.Get<QByteArray>().compare(b.Get<QByteArray>());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Different kinds with nothing in common follow the order of VarType's values, so changing
    // that enum's order changes how such values sort.
    return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

} // namespace ormel
