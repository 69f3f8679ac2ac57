#pragma once
// The client's check of a list text built by a filter window before the list is opened with it (the
// server checks the same again, shared/UserSqlGuard.h): a refusal is shown with its code.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(2, "rights");

#include <QString>

namespace ormel::client::services {

// True when the text may be used. Texts of query kind 26 (the query library's, each its item's own)
// are checked for the words only; a kind without a registered query refuses every text.
bool CheckUserSqlSafety(const QString& ASQL, int AQueryKind);
// The code of the last refusal of CheckUserSqlSafety (0: none yet); the dispatcher names it.
int LastUserSqlRefusal();

} // namespace ormel::client::services
