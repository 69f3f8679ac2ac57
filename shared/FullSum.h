#pragma once
// Sums of money in Russian words, as payment documents and report forms print them.
#include <QString>

namespace ormel {

// Roubles in words followed by the kopecks in two digits and the kopeck word:
// 1002.07 gives "одна тысяча два рубля 07 копеек", 0.25 gives "25 копеек".
// A negative amount is written as its absolute value after "минус ".
QString AmountToWords(double AValue);

} // namespace ormel
