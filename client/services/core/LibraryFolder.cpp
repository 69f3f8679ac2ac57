/*
 * Builds the paths of outside libraries in a folder that can be set and otherwise falls back.
 */
#include "client/services/core/LibraryFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace ormel::client::services {

namespace {

QString GLibraryDir;

} // namespace

QString OutsideLibraryDir()
{
    if (!GLibraryDir.isEmpty())
        return GLibraryDir;
    // applicationDirPath needs an application object; before one exists the current folder serves.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

void SetOutsideLibraryDir(const QString& ADir)
{
    GLibraryDir = ADir;
}

QString OutsideLibraryPath(const QString& AName)
{
    // "abc" gives libabc.so in that folder.
    return QDir(OutsideLibraryDir()).filePath(QStringLiteral("lib") + AName + QStringLiteral(".so"));
}

} // namespace ormel::client::services
