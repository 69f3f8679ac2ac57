/*
 * Cuts the application's dotted version into the short texts shown to people and sent to servers.
 */
#include "client/startup/ProgramVersion.h"

#include <QCoreApplication>

#ifndef ORMEL_BUILD_DATE
#define ORMEL_BUILD_DATE ""
#endif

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
    const QDate built = AppBuildDate();
    // The release number is the third part of the version, 3 in "4.7.3"; a shorter version leaves
    // its place empty.
    return QStringLiteral("релиз %1 %2 от %3")
        .arg(parts.size() >= 3 ? parts[2] : QString(), QString(),
            built.isValid() ? built.toString(QStringLiteral("dd.MM.yyyy")) : QString());
}

QDate AppBuildDate()
{
    return QDate::fromString(QString::fromLatin1(ORMEL_BUILD_DATE), Qt::ISODate);
}

} // namespace ormel::client
