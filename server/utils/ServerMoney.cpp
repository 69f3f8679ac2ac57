/*
 * Turns doubles, variants and database values into a Currency of whole cents, and back into wire,
 * parameter and text forms. Incoming values become a Decimal first and pass through CentsOf, so
 * one rounding rule and one range check hold for all of them. Failures raise EOrmelError.
 */
#include "server/utils/ServerMoney.h"

#include "core/Decimal.h"
#include "core/FormatSettings.h"
#include "core/OrmelError.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace ormel::server {

namespace {

// Currency counts in units finer than or equal to a cent; this factor takes cents to those units.
constexpr int64_t kUnitsPerCent = Currency::kScale / 100;

[[noreturn]] void NotASum(const QString& AWhat, const QString& AText)
{
    throw EOrmelError(QStringLiteral("Недопустимое значение суммы %1: %2").arg(AWhat, AText));
}

// The decimal rounded to cents, halves away from zero.
Currency CentsOf(const Decimal& ADecimal, const QString& AWhat, const QString& AText)
{
    Int128 m = ADecimal.Mantissa();
    int scale = ADecimal.Scale();
    const bool negative = m < 0;
    // Rounding works on the size alone, which makes halves go away from zero on both sides.
    if (negative)
        m = -m;
    if (scale > 2) {
        Int128 divisor = 1;
        for (int i = 2; i < scale; ++i)
            divisor *= 10;
        // -1.005 has size 1005 at scale 3: divisor 10, whole 100, rest 5, and 5 * 2 reaches 10, so
        // 101 cents and in the end -1.01.
        const Int128 whole = m / divisor;
        const Int128 rest = m % divisor;
        m = whole + (rest * 2 >= divisor ? 1 : 0);
    } else {
        // Fewer than two decimals are padded: 12.5 is 125 at scale 1 and becomes 1250 cents.
        for (; scale < 2; ++scale)
            m *= 10;
    }
    // Checked before the narrowing cast, so neither it nor the multiplication by kUnitsPerCent can
    // overflow int64.
    constexpr Int128 limit = std::numeric_limits<int64_t>::max() / kUnitsPerCent;
    if (m > limit)
        NotASum(AWhat, AText);
    const int64_t cents = static_cast<int64_t>(negative ? -m : m);
    return Currency::FromUnits(cents * kUnitsPerCent);
}

} // namespace

Currency MoneyFromWire(double AValue, const QString& AWhat)
{
    if (!std::isfinite(AValue))
        NotASum(AWhat, QString::number(AValue));
    // The double nearest 1.005 lies just below it, yet its shortest text is "1.005", which rounds
    // to 1.01 and not 1.00.
    const QString text = QString::number(AValue, 'f', QLocale::FloatingPointShortest);
    Decimal d;
    if (!Decimal::TryParse(text, d))
        NotASum(AWhat, text);
    return CentsOf(d, AWhat, text);
}

Currency MoneyFromVariant(const Variant& AValue, const QString& AWhat)
{
    if (AValue.IsEmptyOrNull())
        return {};
    if (AValue.IsNumeric() && !AValue.IsString()) {
        Decimal d;
        // Exact numeric kinds go straight to Decimal; a Double is left for MoneyFromWire and its
        // shortest text.
        if (AValue.Type() != VarType::Double && AValue.TryAsDecimal(d))
            return CentsOf(d, AWhat, d.ToString());
        double v = 0;
        if (!AValue.TryAsFloat(v))
            NotASum(AWhat, AValue.AsString());
        return MoneyFromWire(v, AWhat);
    }
    Decimal d;
    if (!AValue.IsArray() && Decimal::TryParse(AValue.AsString(), d))
        return CentsOf(d, AWhat, AValue.AsString());
    NotASum(AWhat, AValue.IsArray() ? QStringLiteral("массив") : AValue.AsString());
}

Currency MoneyOf(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return {};
    Decimal d;
    if (!AValue.TryAsDecimal(d))
        throw EOrmelError(QStringLiteral("Недопустимое значение суммы: %1").arg(AValue.AsString()));
    return CentsOf(d, QString(), d.ToString());
}

double MoneyToWire(Currency AValue)
{
    return AValue.ToDouble();
}

Variant MoneyParam(Currency AValue)
{
    return Variant(Decimal::FromCurrency(AValue).Rescaled(2));
}

QString MoneyText(Currency AValue)
{
    return Decimal::FromCurrency(AValue).Rescaled(2).ToString(FormatSettings::Current().DecimalSeparator);
}

QString MoneyShortText(Currency AValue)
{
    return AValue.ToString(FormatSettings::Current().DecimalSeparator);
}

} // namespace ormel::server
