#include "client/startup/ProgramVersion.h"

#include <QCoreApplication>

namespace ormel::client {

QString AppVersionText()
{
    const QString v = QCoreApplication::applicationVersion();
    const QStringList parts = v.split(QLatin1Char('.'));
    return parts.size() >= 2 ? parts[0] + QLatin1Char('.') + parts[1] : v;
}

QString AppReleaseText()
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    return QStringLiteral("релиз %1 %2 от 18.07.2019").arg(parts.size() >= 3 ? parts[2] : QString(), QString());
}

} // namespace ormel::client
