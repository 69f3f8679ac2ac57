#pragma once
// The SQL expressions by which the server sorts and filters the columns of the register lists, by
// query kind: the module's field-expression table and the range of rows of each kind.
#include <QString>
#include <cstdint>
#include <span>

namespace ormel::client {

struct TFieldExpressionRow {
    int32_t QueryKind;
    const char* FieldName;
    const char* Expression; // null: "M." and the field name
};

// The first and last rows of a query kind; both -1 while the kind has none.
struct TFieldsPos {
    int16_t First = -1;
    int16_t Last = -1;
};

std::span<const TFieldExpressionRow> FieldExpressionRows();
// Fills the ranges of the kinds (once per run; a lookup before it fills them itself).
void InitFieldsPos();
// Kind 8 reads the rows of kind 5; kind 1 those from the first row of kind 2 to the last of kind 3.
TFieldsPos FieldsPos(int AQueryKind);
// The expression of the column's field (for a lookup field its key field names), compared trimmed
// and upper-cased, the first row of the kind winning; empty when the kind has none.
QString FieldSQLExpression(int AQueryKind, const QString& AFieldName);

} // namespace ormel::client
