#pragma once
// The user-operation record of a save: what the client describes before it (SetUpdateInfo), what the
// update handlers add while it runs (AddUpdateTable), and the UserOper row written from it.
#include "core/Variant.h"
#include "server/module/QDM.h"
#include "sql/SqlDriver.h"

#include <QString>
#include <cstdint>

namespace ormel::server {

// Clears the description and sets ID; with ObjID not 0 every value that is neither Null nor Empty is
// stored as an integer (AMode as Oper). A value that is no integer raises and leaves it cleared.
void SetUpdateInfo(TUpdateInfoRec& ARec, int32_t AObjID, const Variant& AState, const Variant& ADocs_ID, const Variant& AMode,
    const Variant& ASpReports_ID, const Variant& AqlMain_ID, const Variant& AcfgSpMenu_ID);

// Appends ACaption and "," to the tables touched, unless they already hold it.
void AddUpdateTable(TUpdateInfoRec& ARec, const QString& ACaption);

// Writes one UserOper row from the session's description, by the session's user, stamped to the
// minute. Raises with the database's message.
void SaveUpdateInfo(sql::ISqlConnection& ADB, const TQDMItem& ASession);

// The member WriteUserOper: describes an operation that saved nothing through a provider and writes
// its row at once. 1 written (the description's ID becomes -1), 0 when a value is no integer or the
// write fails; then the description stays as it was.
int32_t WriteUserOper(sql::ISqlConnection& ADB, TQDMItem& ASession, int32_t AKey_ID, const Variant& AOper_ID,
    const Variant& ASpState_ID, const Variant& ADocs_ID, const QString& ATables, const Variant& ASpReports_ID,
    const Variant& AqlMain_ID, const Variant& AcfgSpMenu_ID);

} // namespace ormel::server
