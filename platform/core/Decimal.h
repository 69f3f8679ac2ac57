#pragma once
// An exact decimal of up to 38 digits (the database's numeric and the platform's BCD fields): a
// 128-bit mantissa and a scale, the number of digits after the point.
#include "core/Currency.h"

#include <QString>
#include <cstdint>

namespace ormel {

__extension__ typedef __int128 Int128; // the compilers we build with all have it
__extension__ typedef unsigned __int128 UInt128;

class Decimal {
public:
    static constexpr int kMaxScale = 38;

    constexpr Decimal() = default;
    Decimal(Int128 mantissa, int scale);
    static Decimal FromInt(int64_t v) { return Decimal(v, 0); }
    static Decimal FromCurrency(Currency c) { return Decimal(c.Units(), 4); }
    static Decimal FromDouble(double v, int scale); // rounded to scale digits, halves to even
    // Accepts an optional sign, digits, one point or comma, more digits. False on anything else.
    static bool TryParse(const QString& text, Decimal& result);

    Int128 Mantissa() const { return static_cast<Int128>(static_cast<UInt128>(static_cast<uint64_t>(FHi)) << 64 | FLo); }
    int Scale() const { return FScale; }
    bool IsZero() const { return FLo == 0 && FHi == 0; }

    double ToDouble() const;
    bool TryToCurrency(Currency& result) const; // rounds beyond 4 decimals; false on overflow
    bool TryToInt64(int64_t& result) const; // rounds to whole, halves to even; false on overflow
    Decimal Rescaled(int scale) const; // rounds, halves to even
    // Digits with the given separator, scale kept ("12,5000"); Normalized() drops trailing zeros.
    QString ToString(QChar decimalSeparator = QLatin1Char('.')) const;
    Decimal Normalized() const;

    int Compare(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return Compare(o) == 0; }
    bool operator<(const Decimal& o) const { return Compare(o) < 0; }

private:
    // Two halves instead of one 128-bit member keep the alignment at 8, so a Variant stays 32 bytes.
    uint64_t FLo = 0;
    int64_t FHi = 0;
    int32_t FScale = 0;
    void SetMantissa(Int128 m)
    {
        FLo = static_cast<uint64_t>(m);
        FHi = static_cast<int64_t>(m >> 64);
    }
};

} // namespace ormel
