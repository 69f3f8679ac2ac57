/*
 * Answers the requests of a private URL scheme: the map page with its data embedded, four fixed
 * script and style files, or nothing. The scheme is registered for the process, then a handler is
 * installed on each profile, and that handler passes every request to GisMapReply. The page reads
 * its objects through the functions in GisMapData, which can be replaced. Serving a page only
 * reads; linking an object to a record is the separate call GisLinkSavedRecord.
 */
#include "client/integrations/GisMapPage.h"

#include "client/integrations/MapForm.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/TempDataSets.h"
#include "core/OrmelError.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace ormel::client::integrations {

namespace {

// A missing, non-numeric or overflowing value gives 0, which the callers take as "not given": "12"
// gives 12, "12a" gives 0.
int QueryInt(const QUrlQuery& AQuery, const char* AKey)
{
    bool ok = false;
    const int v = AQuery.queryItemValue(QLatin1String(AKey)).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Layer 0 leaves the condition out and so reads every layer. Ordering by ID keeps the list in the
// same order from one load to the next.
QJsonArray ReadObjects(int ALayer)
{
    QString sql = QStringLiteral("select ID, Obj_ID, Name, Lat, Lon, Outline from GisMapObjects");
    if (ALayer != 0)
        sql += QStringLiteral(" where SpSloi_ID = ") + QString::number(ALayer);
    sql += QStringLiteral(" order by ID");
    std::unique_ptr<TOrmelClientDataSet> ds = services::CreateTempDataSet(sql);
    QJsonArray list;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), ds->FieldByName(QStringLiteral("ID")).AsInteger());
        o.insert(QStringLiteral("obj"), ds->FieldByName(QStringLiteral("Obj_ID")).AsInteger());
        o.insert(QStringLiteral("name"), ds->FieldByName(QStringLiteral("Name")).AsString());
        o.insert(QStringLiteral("lat"), ds->FieldByName(QStringLiteral("Lat")).AsFloat());
        o.insert(QStringLiteral("lon"), ds->FieldByName(QStringLiteral("Lon")).AsFloat());
        // Text that is not valid JSON parses to a null document and fails the array test. An
        // outline needs at least three points to enclose an area; with two, the object is still
        // listed, by its coordinates alone.
        const QJsonDocument outline = QJsonDocument::fromJson(ds->FieldByName(QStringLiteral("Outline")).AsString().toUtf8());
        if (outline.isArray() && outline.array().size() >= 3)
            o.insert(QStringLiteral("outline"), outline.array());
        list.append(o);
    }
    return list;
}

// The procedure's arguments go by position: GIS object, record, layer. An exception passes through
// to GisLinkSavedRecord, which turns it into text.
void LinkObject(int ADatumID, int AObjID, int ALayer)
{
    services::ExecUniversalStoredProc(
        QStringLiteral("GisLinkObject"), {Variant(int32_t(ADatumID)), Variant(int32_t(AObjID)), Variant(int32_t(ALayer))});
}

QByteArray ResourceFile(const QString& AName)
{
    QFile f(QStringLiteral(":/gismap/") + AName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Only a web address template may become the page's tile source: a file or script address would make
// a setting reach into the page.
QString CheckedTiles(const QString& ATiles)
{
    const QUrl url(ATiles.trimmed());
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ? ATiles.trimmed() : QString();
}

QByteArray Page(const QUrlQuery& AQuery, const QString& ATiles)
{
    const int layer = QueryInt(AQuery, "active_layer");
    const int card = QueryInt(AQuery, "card_id");
    const int datum = QueryInt(AQuery, "datum_id");
    const int record = QueryInt(AQuery, "quorvan_id");
    QJsonObject data;
    data.insert(QStringLiteral("layer"), layer);
    // Either key may name the record, and card_id wins: "?datum_id=5&quorvan_id=9" gives card 9.
    data.insert(QStringLiteral("card"), card != 0 ? card : record);
    data.insert(QStringLiteral("datum"), datum);
    data.insert(QStringLiteral("tiles"), CheckedTiles(ATiles));
    data.insert(
        QStringLiteral("caption"), layer != 0 ? QStringLiteral("ГеоИС: слой %1").arg(layer) : QStringLiteral("ГеоИС: все слои"));
    QString error;
    QJsonArray objects;
    // A failed read must not cost the user the page, so the error travels inside the data next to
    // an empty object list.
    try {
        if (GisMapData().Objects)
            objects = GisMapData().Objects(layer);
    } catch (const std::exception& e) {
        error = QStringLiteral("Ошибка чтения объектов слоя: ") + QString::fromUtf8(e.what());
    }
    data.insert(QStringLiteral("objects"), objects);
    if (!error.isEmpty())
        data.insert(QStringLiteral("error"), error);
    // inside a script element: no "<" may end it early
    QByteArray json = QJsonDocument(data).toJson(QJsonDocument::Compact);
    // In compact JSON "<" occurs only inside strings, where the escape decodes to the same
    // character, so the data is unchanged for the script.
    json.replace('<', "\\u003c");
    QByteArray page = ResourceFile(QStringLiteral("index.html"));
    page.replace("@GISDATA@", json);
    return page;
}

class TGisMapSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* AJob) override
    {
        // The hosts are asked for on every request, so the tile source is the one in force when
        // the page is loaded.
        const TMapHosts hosts = MapFormCalls().Hosts ? MapFormCalls().Hosts() : TMapHosts();
        const TGisMapReply reply = GisMapReply(AJob->requestUrl(), hosts.GisTiles);
        if (reply.ContentType.isEmpty()) {
            // a talk-back address: the page stays where it is
            AJob->fail(QWebEngineUrlRequestJob::RequestAborted);
            return;
        }
        // The reply is read after this method returns. Having the job as parent keeps the buffer
        // alive for that time and frees it with the job.
        auto* body = new QBuffer(AJob);
        body->setData(reply.Body);
        body->open(QIODevice::ReadOnly);
        AJob->reply(reply.ContentType, body);
    }
};

} // namespace

TGisMapData& GisMapData()
{
    // The returned reference is writable, and an assignment takes effect for the next page load or
    // link. An empty Objects function gives a page without objects.
    static TGisMapData data {ReadObjects, LinkObject};
    return data;
}

// Turns an exception into a message, so the caller needs no handler and tests the returned text
// for being empty.
QString GisLinkSavedRecord(int ADatumID, int ARecordID, int ALayer)
{
    try {
        if (GisMapData().Link)
            GisMapData().Link(ADatumID, ARecordID, ALayer);
    } catch (const std::exception& e) {
        return QStringLiteral("Ошибка связи объекта ГеоИС с объектом учета: ") + QString::fromUtf8(e.what());
    }
    return {};
}

TGisMapReply GisMapReply(const QUrl& AURL, const QString& ATiles)
{
    const QString path = AURL.path();
    if (path.isEmpty() || path == QLatin1String("/"))
        return {"text/html;charset=utf-8", Page(QUrlQuery(AURL), ATiles)};
    // Only these exact paths reach the resources: "/leaflet.js" loses its slash and is read from
    // ":/gismap/leaflet.js". "/index.html" is not listed and gets the empty reply; the page is
    // reached through the bare path alone.
    static const QList<std::pair<QString, QByteArray>> kFiles {
        {QStringLiteral("/leaflet.js"), "text/javascript;charset=utf-8"},
        {QStringLiteral("/leaflet.css"), "text/css;charset=utf-8"},
        {QStringLiteral("/gismap.js"), "text/javascript;charset=utf-8"},
        {QStringLiteral("/gismap.css"), "text/css;charset=utf-8"},
    };
    for (const auto& [name, type] : kFiles)
        if (path == name)
            return {type, ResourceFile(name.mid(1))};
    return {};
}

void RegisterGisMapScheme()
{
    static bool done = false;
    // Called both at start-up and before the first view, so a repeat must do nothing. For an
    // unknown scheme schemeByName returns one with an empty name, which fails the comparison.
    if (done || QWebEngineUrlScheme::schemeByName(kGisMapScheme).name() == kGisMapScheme)
        return;
    done = true;
    QWebEngineUrlScheme scheme(kGisMapScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void InstallGisMapScheme(QWebEngineProfile* AProfile)
{
    // Views can share a profile, so a second browser finds the handler already there. The profile
    // is the new handler's parent and deletes it.
    if (!AProfile || AProfile->urlSchemeHandler(kGisMapScheme))
        return;
    AProfile->installUrlSchemeHandler(kGisMapScheme, new TGisMapSchemeHandler(AProfile));
}

} // namespace ormel::client::integrations
