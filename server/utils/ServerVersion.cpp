/*
 * Turns the build's version macros into display texts: GetServerVersionText() hands
 * BuildFileVersion() to its overload, which joins the version and release parts. The dates are
 * literals, so a new version number leaves them unchanged.
 */
#include "server/utils/ServerVersion.h"

#include "core/OrmelVersion.h"

namespace ormel::server {

TServerFileVersion BuildFileVersion()
{
    return {ORMEL_VERSION_MAJOR, ORMEL_VERSION_MINOR, ORMEL_VERSION_PATCH, 0};
}

QString BuildCommitText()
{
    return QStringLiteral(ORMEL_GIT_COMMIT);
}

QString ServerVersionTextOf(const std::optional<TServerFileVersion>& AVersion)
{
    if (!AVersion)
        return {};
    return QStringLiteral("%1.%2").arg(AVersion->Major).arg(AVersion->Minor);
}

QString ServerReleaseTextOf(const std::optional<TServerFileVersion>& AVersion)
{
    if (!AVersion)
        return {};
    // The second value is empty by design, which leaves two blanks before "от".
    return QStringLiteral("релиз %1 %2 от 18.07.2019").arg(QString::number(AVersion->Release), QString());
}

QString GetServerVersionText(const std::optional<TServerFileVersion>& AVersion)
{
    // Without a version both parts are empty but the fixed words remain, giving "сервер - версия
    // от 18.04.2019 " with its trailing blank.
    return QStringLiteral("сервер - версия ") + ServerVersionTextOf(AVersion) + QStringLiteral(" от 18.04.2019 ")
        + ServerReleaseTextOf(AVersion);
}

QString GetServerVersionText()
{
    return GetServerVersionText(BuildFileVersion());
}

} // namespace ormel::server
