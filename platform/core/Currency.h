#pragma once
// Money in the platform's currency form: a 64-bit count of ten-thousandths. Exact for every sum of
// numeric(19,4); never a binary floating point value.
#include <QString>
#include <compare>
#include <cstdint>

namespace ormel {

class Currency {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromUnits(int64_t units)
    {
        Currency c;
        c.FUnits = units;
        return c;
    }
    static Currency FromDouble(double v); // rounded to 4 decimals, halves to even; throws on overflow
    static bool TryParse(const QString& text, Currency& result); // "-12,5", "12.5000", "1e3" are not all: no exponent

    constexpr int64_t Units() const { return FUnits; }
    double ToDouble() const { return static_cast<double>(FUnits) / kScale; }
    QString ToString(QChar decimalSeparator) const; // shortest exact form: "12,5", "-0,0001", "7"

    constexpr bool operator==(const Currency&) const = default;
    constexpr auto operator<=>(const Currency&) const = default;
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const { return FromUnits(-FUnits); }

private:
    int64_t FUnits = 0;
};

} // namespace ormel
