#pragma once
// Helpers that both programs link: the rewrite of a query text written for Microsoft SQL Server into
// the PostgreSQL dialect, named sections of a query text (comment markers "/*Begin_X*/" ..
// "/*End_X*/") that filter and paging code reads and replaces without parsing the SQL, the Boolean
// literal of the target dialect, and the names of attribute-group forms.
#include <QString>
#include <vector>

namespace ormel::db {
class TDataSet;
struct TPacketFieldDef;
} // namespace ormel::db

namespace ormel::shared {

// Process-wide: the database is PostgreSQL. Set once, right after the database type is known.
bool UsePostgreSQL();
void SetUsePostgreSQL(bool AValue);

// The whole rewrite: lock hints and dbo prefixes dropped, date functions and open-date bounds
// mapped, TOP turned into LIMIT, square brackets removed, type arguments of CONVERT and date parts
// of DateDiff/DateAdd/DatePart quoted. Never fails; what it does not recognise passes through.
// A text converted before is given as it came then: a server converts its providers' and cards' texts
// at every opening. Safe from any thread.
QString ConvertDefaultSQLToPostgreSQL(const QString& ASQL);
// The same rewrite made afresh, remembering nothing.
QString RewriteDefaultSQLToPostgreSQL(const QString& ASQL);

// The single steps of the rewrite.
QString ConvertTopToLimit(const QString& ASQL);
QString RemoveSquareBrackets(const QString& ASQL);
QString QuoteConvertTypes(const QString& ASQL);
QString QuoteDateParts(const QString& ASQL);

// Content of the first section of that name, markers added to a copy where the text lacks them.
// "Top" reads the "Limit" section on PostgreSQL and "Limit" the "Top" section otherwise. Keyword
// sections (Top, Limit, Where, Order By, Group By, From) come back without their keyword.
QString GetSQLSection(const QString& ASection, const QString& ASQL);
// Puts AText into the first section of that name (the keyword put in front where missing).
// Throws EOrmelError, leaving ASQL as it was, when the section cannot be found or placed.
void SetSQLSection(const QString& ASection, const QString& AText, QString& ASQL);
// Adds the markers of one of Top, Fields, Where, Order By, Limit, or of all five when ASection is
// empty. Trims ASQL. Throws EOrmelError, leaving ASQL as it was, when the section cannot be placed.
void AddSQLSectionMarkers(QString& ASQL, const QString& ASection = QString());
// Replaces a whole section, markers included, by " " + AText + " ": every section of that name
// when AText carries no begin marker of it, otherwise only the first.
QString ReplaceSQLSections(const QString& ASQL, const QString& ASection, const QString& AText);
bool HasSQLSection(const QString& ASection, const QString& ASQL);
bool IsKeywordSQLSection(const QString& ASection);

// "True"/"False" on PostgreSQL, "1"/"0" otherwise.
QString BoolToSQLText(bool AValue);

// Attribute-group forms: alias "Attributes_<group>", rights id group + 1000000, and back.
QString GetAttributesFormAlias(int AGroup);
int GetAttributesDockID(int AGroup);
int GetAttributeGroupByAlias(const QString& AAlias);

namespace detail {
// The TOP rewrite done literally, one edit of the whole text per clause (quadratic). The public
// routine uses it only for texts the one-pass form cannot follow; tests compare the two.
QString ConvertTopToLimitStepwise(const QString& ASQL);
// The one-pass form; false when the text needs the stepwise one.
bool TryConvertTopToLimitOnePass(const QString& ASQL, QString& AResult);
} // namespace detail

// After a reference book of the universal editor is opened: every field becomes writable; only the
// standard reference-book columns are written back, and all of them but LastAccess find the record.
void PrepareSprCardsFields(ormel::db::TDataSet& ADataSet);
// The same for the fields a server's list sends its clients.
void PrepareSprCardsFields(std::vector<ormel::db::TPacketFieldDef>& AFieldDefs);

} // namespace ormel::shared
