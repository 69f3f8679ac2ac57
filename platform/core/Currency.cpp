/*
 * Conversions of money go through Decimal, while addition and subtraction work on the raw 64-bit
 * units. FromDouble and both operators throw EVariantError when a result does not fit; TryParse
 * answers false instead.
 */
#include "core/Currency.h"
#include "core/Decimal.h"
#include "core/OrmelError.h"

namespace ormel {

Currency Currency::FromDouble(double v)
{
    Currency c;
    if (!Decimal::FromDouble(v, 4).TryToCurrency(c))
        throw EVariantError(QStringLiteral("Переполнение денежной суммы"));
    return c;
}

bool Currency::TryParse(const QString& text, Currency& result)
{
    Decimal d;
    return Decimal::TryParse(text, d) && d.TryToCurrency(result);
}

QString Currency::ToString(QChar sep) const
{
    return Decimal::FromCurrency(*this).Normalized().ToString(sep);
}

Currency Currency::operator+(Currency o) const
{
    int64_t r;
    // Signed overflow is undefined in C++, so the builtin detects it: 1.5 + 2.25 adds 15000 and
    // 22500 units.
    if (__builtin_add_overflow(FUnits, o.FUnits, &r))
        throw EVariantError(QStringLiteral("Переполнение денежной суммы"));
    return FromUnits(r);
}

Currency Currency::operator-(Currency o) const
{
    int64_t r;
    if (__builtin_sub_overflow(FUnits, o.FUnits, &r))
        throw EVariantError(QStringLiteral("Переполнение денежной суммы"));
    return FromUnits(r);
}

} // namespace ormel
