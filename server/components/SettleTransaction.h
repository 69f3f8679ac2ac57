#pragma once
// The state a session's connection is put in before a call opens its own transaction.
#include "sql/SqlDriver.h"

namespace ormel::server {

// Whatever the session left open is committed first; what cannot be committed is dropped.
void SettleTransaction(sql::ISqlConnection& ADB);

} // namespace ormel::server
