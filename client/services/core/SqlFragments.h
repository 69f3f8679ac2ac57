#pragma once
// Pieces of SQL texts in the dialect of the database, the values of a field as a list for an "in"
// condition, and the text, date and file-name helpers of the service layer.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "core/DateTime.h"
#include "db/DataSet.h"

#include <QString>

namespace ormel::client::services {

// A text as a quoted SQL literal, its quotes doubled: a number from a payment file or a typed address
// stays a value and never ends the string.
QString SQLQuoted(const QString& AText);
QString SQLTop(int ACount); // "top N" on Microsoft SQL Server, empty on PostgreSQL
QString SQLLimit(int ACount); // "limit N" on PostgreSQL, empty on Microsoft SQL Server
// The condition followed by " And " unless its last three letters are already "and".
QString AddAndToWhere(const QString& AWhere);
QString CutTrailingAnd(const QString& AWhere);
void AppendWhereAndDescription(
    const QString& ACondition, const QString& ADescription, QString& AWhere, QString& ADescriptionText);
// The non-null values of the field joined by the separator; texts and dates quoted (a quote inside a
// text doubled), dates as 'yyyymmdd'. AToday (not empty): only the rows whose BegDat..EndDat hold it.
QString GetFieldValueList(db::TDataSet* ADataSet, const QString& AFieldName, const QString& ASeparator, bool AKeepPosition,
    TDateTime AToday = TDateTime());
QString GetIncludedObjWhere(int AObjID);
// The part of a stored query text after its parameter marker line.
QString ExtractFilterParams(const QString& AText);
QString GetPeriodCondSQL(const QString& AAlias, bool AWithAnd, TDateTime ADate, TDateTime AToday);
// The day lowered to the month's last when larger (31.02.2023 → 28.02.2023).
TDateTime EncodeDateClipped(int AYear, int AMonth, int ADay);
// AFolder (the temporary files folder when empty, made when missing) + "/" + a new GUID + AExt.
QString MakeTempFileName(const QString& AExt, const QString& AFolder = {});
// The size of the file in bytes; raises when it cannot be opened.
int32_t FileSizeByName(const QString& AFileName);
// One line of an identity document row: type, " серия ", " номер ", " выдан " (those given), the
// issuer and " (code)"; an error leaves AText as it was.
void GetPaspStr(db::TDataSet* APasp, QString& AText);
// The subject type of a new contract subject row in the tax-potential registers: always 1.
int32_t GetNPFormSubjTypeID(int AReestrID);

} // namespace ormel::client::services
