/*
 * Sorts a target into a local path or an address and lets through only the listed schemes.
 */
#include "core/OpenableUrl.h"

namespace ormel {

std::optional<QUrl> OpenableUrl(const QString& ATarget, bool AAllowFile)
{
    const QString T = ATarget.trimmed();
    if (T.isEmpty())
        return std::nullopt;
    // a path: absolute, relative, or a drive letter of the other platform
    const bool Path = T.startsWith('/') || T.startsWith('.') || T.startsWith('~')
        || (T.size() > 1 && T[1] == ':' && T[0].isLetter()) || !T.contains(':');
    if (Path && !T.contains(QLatin1String("://")))
        return AAllowFile ? std::optional<QUrl>(QUrl::fromLocalFile(T)) : std::nullopt;
    const QUrl U(T, QUrl::StrictMode);
    if (!U.isValid())
        return std::nullopt;
    const QString S = U.scheme().toLower();
    // Anything not listed is refused, including schemes added to a desktop later.
    if (S == QLatin1String("http") || S == QLatin1String("https") || (AAllowFile && S == QLatin1String("file")))
        return U;
    return std::nullopt;
}

} // namespace ormel
