#pragma once
// The program's version as texts: "major.minor" and the release text.
#include <QDate>
#include <QString>

namespace ormel::client {

QString AppVersionText();
// "релиз 3  от dd.mm.yyyy": the build's release number and the day it was built
QString AppReleaseText();
// the day the program was configured for building; invalid when unknown
QDate AppBuildDate();

} // namespace ormel::client
