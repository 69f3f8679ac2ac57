#pragma once
// Small routines the update handlers use on the change packet they are given (DeltaDS).
#include "core/Variant.h"
#include "db/DataSet.h"
#include "db/Delta.h"

#include <QString>

namespace ormel::server {

// The operation code of the upd stored procedures: 1 insert, 2 modify, 3 delete. A modify that sets
// the record's ISDel field (any letter case) to "Y" or "1" is a soft delete and gives 3; a field that
// cannot be read leaves the modify.
int GetDeltaOperKind(db::TDataSet& DeltaDS, db::TUpdateKind UpdateKind);

// The field's new value, or its old value when the change left the field alone (NewValue Empty).
// Value is Null first; a missing field raises "Поле <name> не найдено".
void GetDeltaFieldValue(db::TDataSet& DeltaDS, const QString& FieldName, Variant& Value);

// Puts DeltaDS into edit state unless it already is editing or inserting.
void DeltaEdit(db::TDataSet& DeltaDS);

} // namespace ormel::server
