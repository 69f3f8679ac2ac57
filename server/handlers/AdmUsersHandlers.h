#pragma once
// The update handlers of the administration: the accounts and groups of the users.
#include "server/handlers/UpdateHandlers.h"

namespace ormel::server {

// rUsersProv: only an administrator of the users writes; accounts are never removed but marked
// deleted with who and when; a new or changed password is stored as its salted hash, never as given.
void rUsersProvBeforeUpdateRecord(TUpdateRecordContext& AContext);

} // namespace ormel::server
