#pragma once
// Arithmetic of exact decimals for money: a product kept exact, then rounded once the way the database's
// numeric rounds, halves away from zero (0.575 -> 0.58); Decimal::Rescaled keeps halves to even.
#include "core/Decimal.h"

namespace ormel {

Decimal RoundedHalfAway(const Decimal& AValue, int AScale);
// The exact product (its scale the sum of both, trailing zeros dropped beyond 38); throws on overflow.
Decimal Product(const Decimal& A, const Decimal& B);
// A divided by ADivisor to AScale digits, halves away from zero; throws on a zero divisor or overflow.
Decimal Quotient(const Decimal& A, const Decimal& ADivisor, int AScale);

} // namespace ormel
