#pragma once
// The pass that fills the system constants of the run: it reads the constants, the reference books,
// the database and the user's registers, so it sits above the context that keeps the values.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(2, "rights");

#include "client/services/core/SystemConsts.h"

namespace ormel::client::services {

// The pass: every constant through ReadConstValue (cached per run), the derived values from the
// reference books and the database. An error of the server ends the pass and reaches the caller;
// the values read before it stay.
void ReadSystemConsts();

// UINJournalConstFieldsCDS read again and its four values copied into the record.
void GetGISGMPConstFields(TUINJournalConstFields& AFields);

} // namespace ormel::client::services
