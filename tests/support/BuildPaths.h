#pragma once
// The programs, plug-ins and folders of this build that the tests start or load. Their paths are compiled
// into one file only, so that no test source's flags name the build folder and builds in other folders
// share the compiler cache. Empty where the build has no such target.
#include <QString>

namespace ormel::test {

QString OrmhostPath();
QString OrmhostWrongMemberPath(); // the server built with one member bound wrongly on purpose
QString OrmelCallPath();
QString TestPluginPath();
QString NoInitPluginPath();
QString OutsideLibsDir(); // the stand-ins of the outside libraries
QString SyncZerevDir(); // the stand-ins of the outside registry's library, one folder per variant (suffix "_name")

} // namespace ormel::test
