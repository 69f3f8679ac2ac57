/*
 * Turns path macros set at compile time into QStrings, one function for each path. A macro left
 * undefined becomes an empty text, so the code still compiles in a build without that target and
 * the caller receives an empty QString.
 */
#include "BuildPaths.h"

// Defined for this file alone by tests/CMakeLists.txt.
#ifndef ORMHOST_PATH
#define ORMHOST_PATH ""
#endif
#ifndef ORMHOST_WRONGMEMBER_PATH
#define ORMHOST_WRONGMEMBER_PATH ""
#endif
#ifndef ORMEL_CALL_PATH
#define ORMEL_CALL_PATH ""
#endif
#ifndef TESTPLUGIN_PATH
#define TESTPLUGIN_PATH ""
#endif
#ifndef NOINIT_PLUGIN_PATH
#define NOINIT_PLUGIN_PATH ""
#endif
#ifndef ORMEL_OUTSIDE_LIBS
#define ORMEL_OUTSIDE_LIBS ""
#endif
#ifndef ORMEL_SYNC_ZEREV_DIR
#define ORMEL_SYNC_ZEREV_DIR ""
#endif

namespace ormel::test {

QString OrmhostPath()
{
    // The macro must expand to a string literal; decoding it as UTF-8 keeps folder names outside
    // ASCII intact.
    return QString::fromUtf8(ORMHOST_PATH);
}

QString OrmhostWrongMemberPath()
{
    return QString::fromUtf8(ORMHOST_WRONGMEMBER_PATH);
}

QString OrmelCallPath()
{
    return QString::fromUtf8(ORMEL_CALL_PATH);
}

QString TestPluginPath()
{
    return QString::fromUtf8(TESTPLUGIN_PATH);
}

QString NoInitPluginPath()
{
    return QString::fromUtf8(NOINIT_PLUGIN_PATH);
}

QString OutsideLibsDir()
{
    return QString::fromUtf8(ORMEL_OUTSIDE_LIBS);
}

QString SyncZerevDir()
{
    return QString::fromUtf8(ORMEL_SYNC_ZEREV_DIR);
}

} // namespace ormel::test
