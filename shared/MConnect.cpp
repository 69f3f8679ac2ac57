#include "shared/MConnect.h"

#include "shared/CommonUnit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ormel {
namespace {

QString programPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
#ifdef Q_OS_LINUX
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#else
    return {};
#endif
}

bool ensureFolder(const QString& path)
{
    return QDir(path).exists() || QDir().mkpath(path);
}

} // namespace

QString GetProgramFolder()
{
    const QString exe = programPath();
    return exe.isEmpty() ? QString() : IncludePathDelimiter(QDir::toNativeSeparators(QFileInfo(exe).absolutePath()));
}

QString GetShellFolderPath(TShellFolder AFolderKind)
{
    QString path;
    switch (AFolderKind) {
    case TShellFolder::Personal: path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); break;
    case TShellFolder::Profile: path = QDir::homePath(); break;
    case TShellFolder::CommonDesktop: path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); break;
    case TShellFolder::AppData: path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); break;
    case TShellFolder::LocalAppData: path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); break;
    }
    return QDir::toNativeSeparators(path);
}

QString GetMyDocumentsFolder()
{
    return GetShellFolderPath(TShellFolder::Personal);
}

QString GetUserProfileFolder()
{
    return GetShellFolderPath(TShellFolder::Profile);
}

QString IncludePathDelimiter(const QString& APath)
{
    const QString path = TrimText(APath);
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QDir::separator();
}

QString GetUserDataFolder(const QString& AFolder, const QString& ASubFolder, const QString& ABaseFolder)
{
    if (!ABaseFolder.isEmpty() && !AFolder.isEmpty()) {
        const QString inBase = IncludePathDelimiter(ABaseFolder) + IncludePathDelimiter(AFolder) + ASubFolder;
        if (QDir(inBase).exists())
            return IncludePathDelimiter(inBase);
    }
    const QString profile = GetUserProfileFolder();
    if (profile.isEmpty())
        return {};
    QString result = IncludePathDelimiter(IncludePathDelimiter(profile) + AFolder);
    if (!ensureFolder(result))
        return {};
    if (!ASubFolder.isEmpty()) {
        result = IncludePathDelimiter(result + ASubFolder);
        if (!ensureFolder(result))
            return {};
    }
    return result;
}

QString GetAppSubFolder(const QString& AName, const QString& ASubFolder)
{
    const QString program = GetProgramFolder();
    if (!program.isEmpty() && QDir(program + ASubFolder).exists())
        return IncludePathDelimiter(program + ASubFolder);
    const QString name = AName.isEmpty() ? QFileInfo(programPath()).completeBaseName() : AName;
    if (name.isEmpty())
        return {};
    return GetUserDataFolder(name);
}

} // namespace ormel
