#pragma once
// Statement texts for PostgreSQL: named parameters rewritten to positional ones, stored-procedure
// parameter names and the call of a function with in/out parameters. Pure text work.
#include "sql/SqlDriver.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

namespace ormel::sql {

struct TPgStatementText {
    std::string Text; // UTF-8, with $1..$n in place of the names
    QStringList Names; // Names[k] is $k+1, in order of first use
};

// Replaces every ":Name" outside literals, quoted identifiers and comments by "$k"; a name used
// again gets the same k (names compare case-insensitively), or with AByOccurrence a k of its own,
// so that Names holds the name once per occurrence. A name is a letter (any alphabet) or an
// underscore, then letters, digits and underscores. "::" is the cast operator and ":=" an
// assignment; neither starts a name.
TPgStatementText PgRewriteNamedParams(const QString& sql, bool AByOccurrence = false);
// The same, kept by text for the process: a server's sessions run the same few texts again and again (a register's
// is some 20 KB). A longer text, a statement of many rows, is made once and not kept.
TPgStatementText PgRewriteNamedParamsKept(const QString& sql, bool AByOccurrence = false);
// Each such ":Name" for which AValue gives a text written as that text; the others stay as they are.
QString PgWriteNamedParams(const QString& sql, const std::function<std::optional<QString>(const QString& AName)>& AValue);

// "@Name" runs on PostgreSQL as "v_name": the prefix replaced and the whole name lower-cased.
// Other names stay as they are.
QString PgProcParamName(const QString& name);

// The text that calls function `name` with its in and in/out parameters by name
// ("select * from fn(v_id => :v_id, ...)"); pure output parameters and the result are read back
// from the row by their names. Raises ESqlError (Client) when `name` is not a plain
// (optionally schema-qualified) identifier.
QString PgFunctionCallText(const QString& name, const TSqlProcParams& params);

} // namespace ormel::sql
