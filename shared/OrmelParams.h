#pragma once
// Parameter routines of the data-access classes: finding a parameter whatever dialect named it,
// creating one with its value, the list of a statement text, and the list as it goes to the
// database.
#include "db/Params.h"
#include "sql/SqlDriver.h"

#include <QString>

namespace ormel::shared {

// The parameter AName; else its spelling of the other dialect ("@ID" <-> "v_ID"). nullptr when
// AName has neither prefix and is not in the list; raises "Parameter 'AName' not found" when it
// has one and neither spelling is there.
db::TParam* FindParamAnyDialect(const db::TParams& AParams, const QString& AName);

// A new parameter of that type, name and direction, with its size and value.
db::TParam& CreateParamWithValue(db::TParams& AParams, const QString& AName, TFieldType ADataType, const Variant& AValue,
    int ASize, db::TParamType AParamType);

// Rebuilds AParams as the ":Name" parameters of ASQL in order of first use (with AByOccurrence one
// per occurrence, in order); a parameter that was there before (the same name, the same
// occurrence of it) keeps its type, direction and value.
void UpdateParamsFromSQL(db::TParams& AParams, const QString& ASQL, bool AByOccurrence = false);

// The parameter of AParams that is the ANth (from 0) of its name; null when there are fewer.
db::TParam* FindParamOccurrence(const db::TParams& AParams, const QString& AName, int ANth);

// The parameters as bind values for the database.
sql::TSqlParams SqlParamsOf(const db::TParams& AParams);

// A statement time-out of the data-access classes (-1 the connection's, 0 and below -1 none) as
// the database layer takes it.
int SqlTimeoutOf(int ACmdExecTimeout);

} // namespace ormel::shared
