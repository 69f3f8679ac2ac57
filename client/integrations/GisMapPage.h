#pragma once
// The department's GIS web map as a page of the program's own: the scheme ormelgis ("ormelgis://map/"
// in the constant DatumMap) serves a page that draws a layer's objects, points and outlines from the
// database, with the map library the build installed; nothing is fetched at run time but the tiles of
// a tile source the client's settings name (Maps/GisTiles, none by default: TMapHosts::GisTiles).
//
// The page is addressed as the map window addresses the GIS web map: "?tervo=<key>&card_id=<record>
// &active_layer=<layer>" positions it; "&datum_id=<GIS object>&quorvan_id=<record>&active_layer=<layer>"
// shows a GIS object as the record saved from it. A page load never writes: the link itself is made by
// the map window when the record is saved (GisLinkSavedRecord). Its talk-back addresses (/tervo/opencard/..., /api/
// sample/?ids=..., /tervo/addcard/...) are answered with nothing, so the page stays while the map
// window carries them out.
#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QUrl>
#include <functional>

class QWebEngineProfile;

namespace ormel::client::integrations {

inline constexpr const char* kGisMapScheme = "ormelgis";

// What the page asks of the database; the program's own reads and writes through the server, tests
// may put theirs in.
struct TGisMapData {
    // {"id", "obj" (0: none), "name", "lat", "lon", "outline" ([[lat, lon], ...] or absent)} of the
    // layer (0: every layer)
    std::function<QJsonArray(int ALayer)> Objects;
    // Raises with the database's text when the link is refused.
    std::function<void(int ADatumID, int AObjID, int ALayer)> Link;
};
TGisMapData& GisMapData();

// The page's answer to a request of its scheme: the content type and body, or nothing (an empty
// type) for a talk-back address or a file the page does not have.
struct TGisMapReply {
    QByteArray ContentType;
    QByteArray Body;
};
// ATiles: the tile address template ({z}/{x}/{y}); anything but http(s) is dropped.
TGisMapReply GisMapReply(const QUrl& AURL, const QString& ATiles);

// Links the GIS object to the record saved from it on the layer, through the server; the error's text
// for the user, empty when linked.
QString GisLinkSavedRecord(int ADatumID, int ARecordID, int ALayer);

// Before the application object: the scheme is known to the engine.
void RegisterGisMapScheme();
// Once per profile, before its first page.
void InstallGisMapScheme(QWebEngineProfile* AProfile);

} // namespace ormel::client::integrations
