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

// The one look of values wherever they are shown (grids, cards, reports, exports), by the format settings:
// money with two decimals and grouped thousands ("13 580,24"); any other number (an area) with two decimals and
// the further ones that are not zeros ("64,20", not "64,2000"); a date, with its time only when it has one.
QString MoneyText(const ormel::Decimal& value);
QString NumberText(const ormel::Decimal& value);
QString DateText(TDateTime value);

} // namespace ormel::db
