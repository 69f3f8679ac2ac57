#pragma once
// The texts of the query library: parameter markers between delimiters taken out of a query's text
// (the parsed text and each parameter's 1-based insert position), a parameter value as an SQL
// literal, the query file (XML) written and read, and the query id a bulk-import file name carries.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace ormel::client::reports {

// The markers of a text one by one (trimmed name, 1-based position in the parsed text, number from 1);
// returns the parsed text, or raises at an unclosed delimiter after the markers before it. A null
// delimiter finds none.
QString ParseQueryMarkers(
    const QString& ABody, QChar ADelimiter, const std::function<void(const QString& AName, int AStrPos, int ANum)>& AOnMarker);

// A text value as SQL: every ' doubled, in single quotes when AQuote.
QString QueryParamLiteral(const QString& AValue, bool AQuote);

struct TQueryFileParam {
    QString Name, SpravSql, UseDelimiter, StrPos, TypeID, UseFlag, IsRequired, DefaultValue, Prim;
};
struct TQueryFile {
    QString Name, ThemeName, ObjTypeID, RepObjID, Delimiter, IDName, ResultFileName, Body, ParsedBody, Prim;
    std::vector<TQueryFileParam> Params;
};
QByteArray QueryFileToXML(const TQueryFile& AQuery);
// Character 31 read as a blank; raises for a text that is no query file.
TQueryFile QueryFileFromXML(const QByteArray& AXML);

// "17_name.xml" → 17; 0 without a whole number before the first "_".
int QueryIDOfFileName(const QString& AFileName);
QString QueryIDQuestion(const QString& AFileName);

} // namespace ormel::client::reports
