#pragma once
// Stored procedures and scalar functions called by name, the client's direct database connection
// and the scalar queries of the service layer on it, and the dialect helpers of SQL text builders.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "core/FieldType.h"
#include "core/Variant.h"
#include "db/DataSet.h"
#include "shared/OrmelConnection.h"
#include "shared/OrmelQuery.h"

#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace ormel::client::services {

// Values of a statement by parameter name (":Name" in the text).
using TSQLParams = std::vector<std::pair<QString, Variant>>;

// Raises before any SQL unless the name is a plain, possibly schema-qualified identifier.
void CheckSQLIdentifier(const QString& AName);

// Runs a procedure or function through the server's universal stored-procedure provider. Input
// values by name, else by position; the result: the function's result (no output names), one
// output value, or an array 0..n-1 of the named ones. Errors read "Ошибка при вызове хранимой
// процедуры или функции "X" (...)".
Variant ExecUniversalStoredProc(const QString& AName, const VariantArray& AValues, const QStringList& AInParamNames = {},
    const QStringList& AOutParamNames = {});
Variant CallDBScalarFunction(const QString& AName, const VariantArray& AValues, const std::vector<TFieldType>& ADataTypes = {},
    const QStringList& AParamNames = {});
// The server's ExecStoredProc: named parameters, the named output values back.
Variant ExecStoredProcOnServer(
    const QString& AName, const QString& AParamNames, const Variant& AParamValues, const QString& AResultParamNames);

// A new, unconnected connection on the text the login received (PostgreSQL, no time-out).
std::unique_ptr<shared::TOrmelConnection> CreateDirectDBConnection();

// Sets a parameter of a query or client dataset when its value differs.
void SetDataSetParam(db::TDataSet* ADataSet, const QString& AParamName, const Variant& AValue);

void RequestIoFullSync(int AObjID, const QString& AObjName);
QString GetSQLSchemaPrefix();
QString GetSQLBoolLiteral(bool AValue);

// The query opened on the direct connection, for the callers that read its rows.
std::unique_ptr<shared::TOrmelQuery> OpenDirectQuery(const QString& ASQL, const TSQLParams& AParams = {});

// The client's one direct database connection, made on first use, connected, reading uncommitted.
shared::TOrmelConnection& GetDirectConnection();

} // namespace ormel::client::services
