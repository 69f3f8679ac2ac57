#pragma once
// The reader of the system constants: each work name is asked of the server once per run (GetConst,
// with an empty default) and its raw answer kept in the data module's CacheConstMDS; every reader
// applies its own default. The constants editor empties the cache when it saves.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include <QString>
#include <QStringList>

namespace ormel::client::services {

// The value, or ADefault when the constant is empty; upper-cased with the locale's rules when asked.
// Errors of the server call reach the caller.
QString ReadConstValue(const QString& AWorkName, const QString& ADefault = {}, bool AUpperCase = false);
// The names not yet kept, asked of the server together (as many at once as the connection sends ahead) and
// kept as ReadConstValue keeps them, so that a pass over many constants waits for the server a few times
// instead of once a name. A failure leaves the rest to their own reads, which report it.
void ReadConstsAhead(const QStringList& AWorkNames);
// "12,5" and "12.5" both read as 12.5; text that is no number shows why and gives ADefault.
double GetConstFloat(const QString& AWorkName, double ADefault);
// The value split at "|": "a||b" gives a, "", b; a final bar adds nothing. Always True.
bool GetConstStrings(QStringList& AItems, const QString& AWorkName, bool AUpperCase = false);
// The constants editor saved: later reads ask the server again.
void ClearConstCache();

} // namespace ormel::client::services
