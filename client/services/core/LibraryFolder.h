#pragma once
// The folder the outside libraries are looked for in (the program's folder unless set) and a
// library's file there: the constants read at start ask for it before any export is loaded.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include <QString>

namespace ormel::client::services {

QString OutsideLibraryDir();
void SetOutsideLibraryDir(const QString& ADir);
QString OutsideLibraryPath(const QString& AName);

} // namespace ormel::client::services
