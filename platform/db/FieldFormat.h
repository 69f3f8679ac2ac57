#pragma once
// Display formats of fields: numbers by a picture such as "#,##0.00" (sections for positive;negative;
// zero, quoted literals) and date-times by "dd.mm.yyyy hh:nn:ss". Exact for decimals: a number is
// formatted from its Decimal digits, rounded half away from zero as users expect of money.
#include "core/DateTime.h"
#include "core/Decimal.h"

#include <QString>

namespace ormel::db {

QString FormatFloat(const QString& format, const ormel::Decimal& value);
QString FormatDateTime(const QString& format, TDateTime value);

} // namespace ormel::db
