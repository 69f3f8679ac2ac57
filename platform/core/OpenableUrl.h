#pragma once
// What a program may hand to the desktop's opener: a local file, or an address of the web. Other schemes
// (a script, a mail client, a handler some program registered) would run whatever the address names.
#include <QString>
#include <QUrl>

#include <optional>

namespace ormel {

// ATarget as a path (no scheme) or an address; nullopt when its scheme is not http, https or, with
// AAllowFile, file
std::optional<QUrl> OpenableUrl(const QString& ATarget, bool AAllowFile = true);

} // namespace ormel
