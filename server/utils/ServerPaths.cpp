/*
 * Works out the two folders the server uses, each returned with a closing slash so that callers
 * can append a file name directly.
 */
#include "server/utils/ServerPaths.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace ormel::server {

QString ServerStateFolder()
{
    QString configured = qEnvironmentVariable("ORMEL_STATE_DIR");
    if (!configured.isEmpty())
        return configured.endsWith(QLatin1Char('/')) ? configured : configured + QLatin1Char('/');
    // The effective user counts, not the one who started the program.
    if (::geteuid() == 0)
        return QStringLiteral("/var/lib/ormel/");
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/state");
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("ormel/");
}

QString ProgramFolder()
{
    // This link names the running binary itself, so the result does not depend on the working
    // folder; that folder serves only when the link yields none.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    QString dir = QFileInfo(exe.symLinkTarget()).absolutePath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return dir + QLatin1Char('/');
}

} // namespace ormel::server
