#pragma once
// The program's version as texts: "major.minor" and the release text.
#include <QString>

namespace ormel::client {

QString AppVersionText();
QString AppReleaseText();

} // namespace ormel::client
