#pragma once
// Sums of money on the server: whole cents held exactly in a Currency. The remote interface carries
// sums as doubles; a double is taken once, through its shortest decimal text, rounded to cents, and
// goes back from the exact value. The database gets and gives numeric.
#include "core/Currency.h"
#include "core/Variant.h"

#include <QString>

namespace ormel::server {

// The sum the client meant: the double's shortest text rounded to cents, halves away from zero (as the
// database rounds). A NaN, an infinity or a sum beyond the money range raises, naming AWhat.
Currency MoneyFromWire(double AValue, const QString& AWhat);
// The same for a variant argument: Null and Empty are 0, a text must be a number.
Currency MoneyFromVariant(const Variant& AValue, const QString& AWhat);
// A value read from the database (numeric); Null is 0.
Currency MoneyOf(const Variant& AValue);
// The nearest double to the exact sum, for the wire.
double MoneyToWire(Currency AValue);
// A numeric parameter value of the sum, two decimals.
Variant MoneyParam(Currency AValue);
// Two decimals, the server's decimal separator, no thousands separator: "1000,00", "-0,50".
QString MoneyText(Currency AValue);
// As few decimals as the sum needs: "500", "250,5".
QString MoneyShortText(Currency AValue);

} // namespace ormel::server
