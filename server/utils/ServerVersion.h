#pragma once
// The server's version as the build stamps it, and the version text clients and the main window show.
#include <QString>
#include <cstdint>
#include <optional>

namespace ormel::server {

struct TServerFileVersion {
    uint16_t Major = 0;
    uint16_t Minor = 0;
    uint16_t Release = 0;
    uint16_t Build = 0;
};

// The version of this build (project version major.minor.patch; the build number is 0).
TServerFileVersion BuildFileVersion();
// The commit the build was made from.
QString BuildCommitText();

// "1.2" and "релиз 3  от 18.07.2019"; both empty without a version.
QString ServerVersionTextOf(const std::optional<TServerFileVersion>& AVersion);
QString ServerReleaseTextOf(const std::optional<TServerFileVersion>& AVersion);

// "сервер - версия 1.2 от 18.04.2019 релиз 3  от 18.07.2019" for the given version, and for this build.
QString GetServerVersionText(const std::optional<TServerFileVersion>& AVersion);
QString GetServerVersionText();

} // namespace ormel::server
