/*
 * Does exact decimal arithmetic on a 128-bit mantissa, the value being mantissa / 10^scale.
 * Scaling up multiplies by a power of ten after an overflow test; scaling down divides and rounds.
 * The class's own methods round halves to even, while RoundedHalfAway and Quotient round them away
 * from zero, so the two families must not be mixed for one sum. The Try methods report failure as
 * false; the other conversions and the arithmetic throw.
 */
#include "core/Decimal.h"
#include "core/DecimalMath.h"
#include "core/OrmelError.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace ormel {

namespace {
using i128 = Int128;
// 2^127 - 1, about 1.7 * 10^38, put together from two parts because there is no 128-bit literal.
constexpr i128 kI128Max
    = (static_cast<i128>(std::numeric_limits<uint64_t>::max()) << 63) | std::numeric_limits<uint64_t>::max() >> 1;

// n may be at most 38: 10^38 still fits the 128 bits, 10^39 does not.
i128 pow10(int n)
{
    i128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// Divides by 10^n, rounding halves to the even neighbour.
i128 divRoundEven(i128 v, int n)
{
    if (n <= 0)
        return v;
    // The largest mantissa is about 1.7 * 10^38, so dividing by 10^39 or more leaves less than a
    // half, which rounds to 0.
    if (n > 38)
        return 0;
    i128 d = pow10(n);
    i128 q = v / d, r = v % d;
    i128 twice = (r < 0 ? -r : r) * 2;
    // 25 / 10 gives q = 2 with an exact half and stays 2; 35 / 10 gives the odd q = 3 and becomes
    // 4. Division truncates toward zero, so the step goes away from zero by the sign of v; q
    // itself may be 0 and carry no sign.
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += (v < 0 ? -1 : 1);
    return q;
}

// Divides by a positive d, rounding halves away from zero.
i128 divRoundAway(i128 v, i128 d)
{
    i128 q = v / d, r = v % d;
    if ((r < 0 ? -r : r) * 2 >= d)
        q += (v < 0 ? -1 : 1);
    return q;
}

// Tests by division, so the product is never formed. Zeros leave first, since bb is the divisor.
bool mulOverflows(i128 a, i128 b)
{
    if (a == 0 || b == 0)
        return false;
    i128 aa = a < 0 ? -a : a, bb = b < 0 ? -b : b;
    return aa > kI128Max / bb;
}
} // namespace

Decimal::Decimal(Int128 mantissa, int scale)
    : FScale(scale)
{
    SetMantissa(mantissa);
    if (scale < 0 || scale > kMaxScale)
        throw EOrmelError(QStringLiteral("Недопустимое число знаков после запятой: %1").arg(scale));
}

Decimal Decimal::FromDouble(double v, int scale)
{
    if (!std::isfinite(v))
        throw EVariantError(QStringLiteral("Недопустимое значение числа"));
    // Through the shortest text that reads back as the same double, so that 0.1 stays 0.1 and is not
    // taken for its binary neighbour 0.1000000000000000055...
    Decimal d;
    if (!TryParse(QString::number(v, 'f', QLocale::FloatingPointShortest), d))
        throw EVariantError(QStringLiteral("Переполнение числа"));
    return d.Rescaled(scale);
}

// Reads "-0,50" as sign, a skipped leading zero, then mantissa 50 with scale 2. A scale of -1
// means no point has been seen yet, so a second point or comma fails. The result is written only
// on success.
bool Decimal::TryParse(const QString& text, Decimal& result)
{
    const QString s = text.trimmed();
    int i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        neg = s[i++] == QLatin1Char('-');
    i128 m = 0;
    int scale = -1, digits = 0;
    for (; i < s.size(); ++i) {
        QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // Leading zeros add nothing to the mantissa but count as digits, so that "0" is
            // accepted as a number.
            if (m == 0 && c == QLatin1Char('0') && scale < 0) {
                ++digits;
                continue;
            }
            if (mulOverflows(m, 10) || (scale >= 0 && scale >= kMaxScale))
                return false;
            m = m * 10 + (c.unicode() - '0');
            ++digits;
            if (scale >= 0)
                ++scale;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && scale < 0) {
            scale = 0;
        } else {
            return false;
        }
    }
    // Refuses an empty text, a lone sign and a lone point; "5." and ".5" both pass.
    if (digits == 0 && scale <= 0)
        return false;
    result = Decimal(neg ? -m : m, scale < 0 ? 0 : scale);
    return true;
}

double Decimal::ToDouble() const
{
    // Via text, which gives the correctly rounded double.
    return ToString().toDouble();
}

Decimal Decimal::Rescaled(int scale) const
{
    if (scale == FScale)
        return *this;
    if (scale > FScale) {
        i128 f = pow10(scale - FScale);
        if (mulOverflows(Mantissa(), f))
            throw EVariantError(QStringLiteral("Переполнение числа"));
        return Decimal(Mantissa() * f, scale);
    }
    return Decimal(divRoundEven(Mantissa(), FScale - scale), scale);
}

Decimal RoundedHalfAway(const Decimal& AValue, int AScale)
{
    // With no digits to drop there is nothing to round, so both rounding rules agree.
    if (AScale >= AValue.Scale())
        return AValue.Rescaled(AScale);
    return Decimal(divRoundAway(AValue.Mantissa(), pow10(AValue.Scale() - AScale)), AScale);
}

Decimal Product(const Decimal& A, const Decimal& B)
{
    Decimal a = A, b = B;
    // Trailing zeros are dropped only when the scales would add up beyond 38; otherwise 1.50 * 2.0
    // keeps all three decimals, as 3.000.
    if (a.Scale() + b.Scale() > Decimal::kMaxScale) {
        a = a.Normalized();
        b = b.Normalized();
    }
    if (a.Scale() + b.Scale() > Decimal::kMaxScale || mulOverflows(a.Mantissa(), b.Mantissa()))
        throw EVariantError(QStringLiteral("Переполнение числа"));
    return Decimal(a.Mantissa() * b.Mantissa(), a.Scale() + b.Scale());
}

Decimal Quotient(const Decimal& A, const Decimal& ADivisor, int AScale)
{
    if (ADivisor.IsZero())
        throw EVariantError(QStringLiteral("Деление на ноль"));
    // A / divisor = (m * 10^(AScale + ds - s)) / dm, to AScale digits
    const Decimal a = A.Normalized(), b = ADivisor.Normalized();
    i128 num = a.Mantissa(), den = b.Mantissa();
    // For 2 / 0.03 to two digits the shift is 2 + 2 - 0 = 4: 20000 / 3 is 6666 with remainder 2,
    // rounded to 6667, which is 66.67.
    int shift = AScale + b.Scale() - a.Scale();
    if (shift >= 0) {
        if (shift > 38 || mulOverflows(num, pow10(shift)))
            throw EVariantError(QStringLiteral("Переполнение числа"));
        num *= pow10(shift);
    } else {
        // A dividend with more decimals than needed enlarges the divisor instead of being cut, so
        // rounding happens once, at the end. The limit of 38 is tested before pow10 is called.
        if (-shift > 38 || mulOverflows(den, pow10(-shift)))
            throw EVariantError(QStringLiteral("Переполнение числа"));
        den *= pow10(-shift);
    }
    // divRoundAway needs a positive divisor, so the sign moves to the numerator.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return Decimal(divRoundAway(num, den), AScale);
}

// Currency counts ten-thousandths: 1.23455 is mantissa 123455 at scale 5, which rounds to 12346
// units, or 1.2346. On false the result is left as it was.
bool Decimal::TryToCurrency(Currency& result) const
{
    i128 u = FScale >= 4 ? divRoundEven(Mantissa(), FScale - 4) : Mantissa();
    if (FScale < 4) {
        i128 f = pow10(4 - FScale);
        if (mulOverflows(u, f))
            return false;
        u *= f;
    }
    if (u > std::numeric_limits<int64_t>::max() || u < std::numeric_limits<int64_t>::min())
        return false;
    result = Currency::FromUnits(static_cast<int64_t>(u));
    return true;
}

bool Decimal::TryToInt64(int64_t& result) const
{
    i128 u = divRoundEven(Mantissa(), FScale);
    if (u > std::numeric_limits<int64_t>::max() || u < std::numeric_limits<int64_t>::min())
        return false;
    result = static_cast<int64_t>(u);
    return true;
}

QString Decimal::ToString(QChar sep) const
{
    i128 v = Mantissa();
    bool neg = v < 0;
    // digits of |v|, most significant last
    char buf[64];
    int n = 0;
    do {
        // The remainder takes the sign of v, so the sign is removed digit by digit and v itself is
        // never negated.
        int digit = static_cast<int>(v % 10);
        buf[n++] = static_cast<char>('0' + (digit < 0 ? -digit : digit));
        v /= 10;
    } while (v != 0);
    // Pads until a digit stands before the point: mantissa 5 with scale 2 becomes 005 and prints
    // as 0.05.
    while (n <= FScale)
        buf[n++] = '0';
    QString s;
    s.reserve(n + 2);
    if (neg)
        s += QLatin1Char('-');
    for (int i = n - 1; i >= 0; --i) {
        s += QLatin1Char(buf[i]);
        if (i == FScale && FScale > 0)
            s += sep;
    }
    return s;
}

// Zeros of the whole part stay, as the loop ends at scale 0; a zero of any scale ends up with
// scale 0.
Decimal Decimal::Normalized() const
{
    i128 m = Mantissa();
    int s = FScale;
    while (s > 0 && m % 10 == 0) {
        m /= 10;
        --s;
    }
    return Decimal(m, s);
}

int Decimal::Compare(const Decimal& o) const
{
    if ((Mantissa() < 0) != (o.Mantissa() < 0))
        return Mantissa() < 0 ? -1 : 1;
    Decimal a = *this, b = o;
    int scale = a.FScale > b.FScale ? a.FScale : b.FScale;
    // Rescaling up can overflow for huge values with large scale differences; compare the whole parts first.
    i128 wa = a.Mantissa() / pow10(a.FScale), wb = b.Mantissa() / pow10(b.FScale);
    if (wa != wb)
        return wa < wb ? -1 : 1;
    // The whole parts are equal here. Each remainder is below 10^FScale, so scaled up it stays
    // below 10^38 and fits. Remainders keep their sign: -1.2 against -1.25 compares -20 with -25,
    // so -1.2 is the greater.
    i128 fa = (a.Mantissa() % pow10(a.FScale)) * pow10(scale - a.FScale);
    i128 fb = (b.Mantissa() % pow10(b.FScale)) * pow10(scale - b.FScale);
    return fa == fb ? 0 : (fa < fb ? -1 : 1);
}

} // namespace ormel
