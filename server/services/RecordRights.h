#pragma once
// The operation rights of a register's record in a save, asked on the server as a card asks them
// before it lets its user add, change, delete or give a new state: per register, base and state of
// the record (core.AdmReestrOperAllowed). The register, state and base of a changed or deleted record
// are the stored row's, not what the client says they were.
#include "db/Delta.h"
#include "sql/SqlDriver.h"

#include <QString>
#include <cstdint>

namespace ormel::server {

// A table whose rows are records of registers: the column naming the register, and for a row
// without one of its own (an additional agreement) the table of the main record it takes it from.
struct TRegisterTable {
    const char* Table;
    const char* ReestrField;
    bool FromMain = false; // a null register is the main record's (Main_ID)
};

// The row of the table (schema and letter case ignored); null for a table of no register's records.
const TRegisterTable* FindRegisterTable(const QString& ATable);

// Why the user may not make the record's change: empty when the rights allow it, else the refusal
// the card would show. A record of a table of no register is not asked here.
QString RecordOperRefusal(
    sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, const db::TDelta& ADelta, const db::TDeltaRecord& ARec);

// Why the user may not change the stored record AID (an object, a subject, a card, a contract) outside a
// save, as its card would let him edit it: the change right in the record's register, base and state.
// Empty when he may; a record of no register only a grand administrator changes. AArchive: sending it
// to the archive, which the right to give its register's records the archive state (3) allows too.
QString StoredRecordRefusal(sql::ISqlConnection& ADB, int32_t AUserID, int32_t AID, bool AArchive = false);

// Why the user may not read the stored record AID outside a list: the view right of the record's
// register in its base. Empty when he may, and for an id of no register's record.
QString StoredRecordViewRefusal(sql::ISqlConnection& ADB, int32_t AUserID, int32_t AID);

// Why a step of the mass operation may not run on the object (core.MassOperStepRefusal): the
// object's register is not among those of the operation, or the user lacks the operation's right in
// it; empty when it may.
QString MassOperStepRefusal(sql::ISqlConnection& ADB, int32_t AUserID, int32_t AOperation, int32_t AObject);

} // namespace ormel::server
