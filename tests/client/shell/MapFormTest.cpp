// The map window as the main window holds it over the demo database: the "Карты" branch of the register
// tree opens it in the map panel, the grid's GIS command positions the GIS web map on the record and its
// register's layer (the GIS map's address a constant of the database), the panel's print and refresh reach the page, and the GIS
// map's open-card address opens the record's card through the program's opener; its add-card address opens
// the program's object card on a new plot, which the map links to the GIS object once it is saved.
#include "client/integrations/MapForm.h"
#include "../integrations/RecordingBrowser.h"
#include "EndApplicationAfterTests.h"
#include "MainWindowFixture.h"
#include "client/integrations/GisMapPage.h"
#include "client/objects/CardForm.h"
#include "client/objects/LandCardForm.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "ui/Children.h"
#include "ui/OrmelCardForm.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

namespace ormel::test {
namespace {

using namespace ormel::client;
using namespace ormel::client::integrations;

class MapFormTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        FSavedFactory = BrowserFactory();
        BrowserFactory() = RecordingBrowsers(Log);
        // an outside GIS web map in place of the demo's own page
        Sql("delete from Const where WorkName = 'DatumMap'; "
            "insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) values (9066, 3, 'DatumMap', 'DatumMap', "
            "'http://gis.local/map', 'Y') returning ID");
    }
    void TearDown() override
    {
        BrowserFactory() = FSavedFactory;
        MainWindowTest::TearDown();
    }
    TBrowserLog Log;

private:
    TBrowserFactory FSavedFactory;
};

TEST_F(MapFormTest, TheMapsBranchOpensTheMapWindowAndTheGISMapOpensTheRecordsCard)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* maps = nullptr;
    for (int i = 0; i < page->ReestrMenu->topLevelItemCount(); ++i)
        if (page->ReestrMenu->topLevelItem(i)->text(0) == QStringLiteral("Карты"))
            maps = page->ReestrMenu->topLevelItem(i);
    ASSERT_NE(maps, nullptr);
    QTreeWidgetItem* yandex = nullptr;
    for (int i = 0; i < maps->childCount(); ++i)
        if (maps->child(i)->text(0) == QStringLiteral("Яндекс.Карты"))
            yandex = maps->child(i);
    ASSERT_NE(yandex, nullptr);

    page->InitReestrMenuNode(yandex);
    EXPECT_EQ(page->ReestrPanel->currentWidget(), page->MapPanel);
    ASSERT_TRUE(page->MapFrm);
    auto* map = dynamic_cast<TMapFrm*>(page->MapFrm->Widget());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->parentWidget(), page->MapPanel);
    EXPECT_FALSE(map->PageControl->tabBar()->isVisible());
    // the first page a second after the window showed
    EXPECT_TRUE(Log.Loads.isEmpty());
    map->Timer1Timer();
    EXPECT_EQ(Log.Loads, QStringList({QStringLiteral("https://yandex.ru/maps/")}));

    // the grid's GIS command on a land plot of the demo: the GIS map on the plot and its layer
    QTreeWidgetItem* land = page->FindNode(5);
    ASSERT_NE(land, nullptr);
    page->InitReestrMenuNode(land);
    ASSERT_TRUE(page->CDS && page->CDS->RecordCount() > 0);
    const int id = page->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    const TReestrMenuItem* landItem = page->ReestrMenuItem;
    const std::string layer = Sql("select coalesce((select SpSloi_ID from cfg.SpMenu where ID = " + std::to_string(landItem->ID)
        + "), (select SpSloi_ID from SpReestr where ID = 3), 0)");
    services::ShowReestrForMapObjects(3, QString::number(id), landItem, 3);
    EXPECT_EQ(page->ReestrPanel->currentWidget(), page->MapPanel);
    EXPECT_EQ(map->MapKind, 3);
    ASSERT_EQ(Log.Loads.size(), 2);
    // the address with the user's key the database gave
    EXPECT_TRUE(Log.Loads[1].startsWith(QStringLiteral("http://gis.local/map/?tervo="))) << Log.Loads[1].toStdString();
    EXPECT_TRUE(Log.Loads[1].endsWith(QStringLiteral("&card_id=%1&active_layer=%2").arg(id).arg(QString::fromStdString(layer))))
        << Log.Loads[1].toStdString();

    // the panel's print and refresh act on the GIS page
    page->MapPrintBtn->click();
    page->MapRefreshBtn->click();
    EXPECT_EQ(Log.Prints, 1);
    EXPECT_EQ(Log.Refreshes, 1);

    // the GIS map's open-card address: the card of the record, its register found by the server
    ASSERT_TRUE(Log.BeforeLoad);
    EXPECT_EQ(Log.BeforeLoad(QStringLiteral("http://gis.local/tervo/opencard/%1/").arg(id)), 1);
    EXPECT_TRUE(Cards.Calls.empty());
    map->CommandTimerTimer();
    ASSERT_FALSE(Cards.Calls.empty());
    EXPECT_TRUE(CalledFor(id));
}

// The same window over the program's own cards: the GIS map's add-card address opens the object card on a
// new plot, and the plot saved there is linked to the GIS object through the map.
class MapFormCardsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FSavedFactory = BrowserFactory();
        BrowserFactory() = RecordingBrowsers(Log);
        Sql("delete from Const where WorkName = 'DatumMap'; "
            "insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) values (9066, 3, 'DatumMap', 'DatumMap', "
            "'http://gis.local/map', 'Y') returning ID");
        // the plots' layer of the GIS
        Sql("update SpReestr set IsAdrRequired = 'N', SpSloi_ID = 7 where ID = 20; select 1");
    }
    void TearDown() override
    {
        BrowserFactory() = FSavedFactory;
        MainWindowBaseTest::TearDown();
    }
    TBrowserLog Log;

private:
    TBrowserFactory FSavedFactory;
};

TEST_F(MapFormCardsTest, TheGISMapsAddCardAddressOpensANewPlotLinkedToTheGISObjectOnSave)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    // the GIS map from the maps branch of the register tree
    QTreeWidgetItem* gis = nullptr;
    for (int i = 0; i < page->ReestrMenu->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* maps = page->ReestrMenu->topLevelItem(i); maps->text(0) == QStringLiteral("Карты"))
            for (int j = 0; j < maps->childCount(); ++j)
                if (maps->child(j)->text(0).contains(QStringLiteral("ГеоИС")))
                    gis = maps->child(j);
    ASSERT_NE(gis, nullptr);
    page->InitReestrMenuNode(gis);
    ASSERT_TRUE(page->MapFrm);
    auto* map = dynamic_cast<TMapFrm*>(page->MapFrm->Widget());
    ASSERT_NE(map, nullptr);
    map->Timer1Timer();
    ASSERT_TRUE(Log.BeforeLoad);
    ASSERT_TRUE(services::MoneyWindows().DatumLinkObj) << "the map window links what the cards add";

    const std::string before = Sql("select coalesce(max(ID), 0) from Land");
    bool opened = false;
    QStringList said;
    StepInModal<objects::TCardFrm>([&](objects::TCardFrm& ACard) {
        opened = true;
        ASSERT_NE(ACard.LCardFrm, nullptr);
        EXPECT_EQ(ACard.LCardFrm->DATUMAddObjID, 77);
        db::TDataSet* row = ACard.LCardFrm->CDS;
        MessageLog shown;
        ASSERT_TRUE(row && (row->State() == db::dsInsert || row->State() == db::dsEdit));
        row->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("участок с карты ГеоИС"));
        // a plot needs a number or an address: the plot's own checks run in the object card too
        row->FieldByName(QStringLiteral("Kadastr")).SetAsString(QStringLiteral("ГИС-77"));
        ACard.SaveBtnClick();
        said = shown.Texts;
        ACard.reject();
    });
    EXPECT_EQ(Log.BeforeLoad(QStringLiteral("http://gis.local/tervo/addcard/77")), 1);
    const int loads = int(Log.Loads.size());
    MessageLog messages;
    map->CommandTimerTimer();
    EXPECT_TRUE(opened);
    const std::string id
        = Sql("select coalesce((select ID from Land where ID > " + before + " and Prim = 'участок с карты ГеоИС'), 0)");
    ASSERT_NE(id, "0") << (Errors + Warnings + said + messages.Texts).join(QLatin1Char('|')).toStdString();
    // the map tells the GIS which record the object became, on the register's layer
    const std::string layer = "7";
    ASSERT_GT(int(Log.Loads.size()), loads) << (Errors + messages.Texts).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Log.Loads.back().contains(QStringLiteral("&datum_id=77&quorvan_id=%1&active_layer=%2")
                                              .arg(QString::fromStdString(id), QString::fromStdString(layer))))
        << Log.Loads.back().toStdString();
}

// The program's own GIS map page over the demo database: a layer's points and outlines come from the
// database, the tile source is only ever a web address, and a saved record links its GIS object once.
class GisMapPageTest : public MainWindowBaseTest {
protected:
    static QJsonObject PageData(const QString& AURL, const QString& ATiles = {})
    {
        const TGisMapReply r = GisMapReply(QUrl(AURL), ATiles);
        EXPECT_EQ(r.ContentType, QByteArray("text/html;charset=utf-8"));
        const QByteArray start = "<script id=\"gis-data\" type=\"application/json\">";
        const qsizetype from = r.Body.indexOf(start) + start.size();
        const qsizetype to = r.Body.indexOf("</script>", from);
        return QJsonDocument::fromJson(r.Body.mid(from, to - from)).object();
    }
    static QJsonObject Find(const QJsonObject& AData, int AID)
    {
        for (const QJsonValue& v : AData[QStringLiteral("objects")].toArray())
            if (v.toObject()[QStringLiteral("id")].toInt() == AID)
                return v.toObject();
        return {};
    }
};

TEST_F(GisMapPageTest, TheLayersPointsAndOutlinesComeFromTheDatabase)
{
    const QJsonObject plots = PageData(QStringLiteral("ormelgis://map/?tervo=K&card_id=200&active_layer=1"));
    EXPECT_EQ(plots[QStringLiteral("objects")].toArray().size(),
        std::stoi(Sql("select count(*) from GisMapObjects where SpSloi_ID = 1")));
    EXPECT_EQ(plots[QStringLiteral("card")].toInt(), 200);
    EXPECT_EQ(plots[QStringLiteral("layer")].toInt(), 1);
    const QJsonObject plot = Find(plots, 6400);
    EXPECT_EQ(plot[QStringLiteral("obj")].toInt(), 200);
    EXPECT_NEAR(plot[QStringLiteral("lat")].toDouble(), 47.2221, 1e-6);
    const QJsonArray ring = plot[QStringLiteral("outline")].toArray();
    ASSERT_EQ(ring.size(), 4);
    EXPECT_NEAR(ring[1].toArray()[1].toDouble(), 39.7109, 1e-6) << "pairs are latitude, longitude";
    EXPECT_EQ(Find(plots, 6412)[QStringLiteral("obj")].toInt(), 0) << "a surveyed plot not in the register";
    EXPECT_TRUE(Find(plots, 6420).isEmpty()) << "a building is on the other layer";

    const QJsonObject points = PageData(QStringLiteral("ormelgis://map/?tervo=K&card_id=125&active_layer=2"));
    EXPECT_EQ(Find(points, 6426)[QStringLiteral("obj")].toInt(), 125);
    EXPECT_FALSE(Find(points, 6426).contains(QStringLiteral("outline")));
    EXPECT_EQ(PageData(QStringLiteral("ormelgis://map/?tervo=K"))[QStringLiteral("objects")].toArray().size(),
        std::stoi(Sql("select count(*) from GisMapObjects")))
        << "without a layer every layer";

    // the tile source: a web address template or none
    const struct {
        const char* Setting;
        const char* Tiles;
    } kTiles[] = {{"", ""}, {"https://tiles.local/{z}/{x}/{y}.png", "https://tiles.local/{z}/{x}/{y}.png"},
        {"http://10.0.0.5:8080/t/{z}/{x}/{y}", "http://10.0.0.5:8080/t/{z}/{x}/{y}"}, {"file:///etc/{z}", ""},
        {"javascript:alert(1)//{z}", ""}, {"tiles/{z}/{x}/{y}.png", ""}};
    for (const auto& c : kTiles)
        EXPECT_EQ(PageData(QStringLiteral("ormelgis://map/"), QString::fromUtf8(c.Setting))[QStringLiteral("tiles")].toString(),
            QString::fromUtf8(c.Tiles))
            << c.Setting;

    // a name that would end the page's data early stays a name
    Sql("update GisMapObjects set Name = '</script><script>alert(1)</script>' where ID = 6413; select 1");
    const TGisMapReply page = GisMapReply(QUrl(QStringLiteral("ormelgis://map/?active_layer=1")), {});
    EXPECT_FALSE(page.Body.contains("<script>alert(1)"));
    EXPECT_EQ(Find(PageData(QStringLiteral("ormelgis://map/?active_layer=1")), 6413)[QStringLiteral("name")].toString(),
        QStringLiteral("</script><script>alert(1)</script>"));

    // the library the build installed, the page's own files, and nothing for a talk-back address
    EXPECT_TRUE(GisMapReply(QUrl(QStringLiteral("ormelgis://map/leaflet.js")), {}).Body.contains("Leaflet"));
    EXPECT_FALSE(GisMapReply(QUrl(QStringLiteral("ormelgis://map/leaflet.css")), {}).Body.isEmpty());
    EXPECT_TRUE(GisMapReply(QUrl(QStringLiteral("ormelgis://map/gismap.js")), {}).Body.contains("/tervo/opencard/"));
    for (const char* path : {"/tervo/opencard/200/", "/api/sample/?ids=200,201", "/tervo/addcard/6412", "/../etc/passwd"})
        EXPECT_TRUE(GisMapReply(QUrl(QStringLiteral("ormelgis://map") + QLatin1String(path)), {}).ContentType.isEmpty()) << path;
}

TEST_F(GisMapPageTest, ASavedRecordLinksItsGISObjectAndAConflictingLinkIsRefused)
{
    const struct {
        const char* Query; // datum_id, quorvan_id, active_layer
        const char* Error; // part of the page's error; empty: linked
    } kCases[] = {
        {"datum_id=6412&quorvan_id=7001&active_layer=1", ""},
        {"datum_id=6412&quorvan_id=7001&active_layer=1", ""}, // again: nothing changes
        {"datum_id=6412&quorvan_id=7002&active_layer=1", "Объект ГеоИС с кодом 6412 уже связан с объектом учета 7001!"},
        {"datum_id=6413&quorvan_id=200&active_layer=1", "Объект учета 200 уже связан с объектом ГеоИС 6400!"},
        {"datum_id=6413&quorvan_id=7003&active_layer=2", "Объект ГеоИС с кодом 6413 лежит на слое 1, а не на слое 2!"},
        {"datum_id=9999&quorvan_id=7004&active_layer=1", "Объект ГеоИС с кодом 9999 не найден!"},
    };
    // a page load alone, as any address in the map could make it, writes nothing
    const std::string before = Sql("select coalesce(string_agg(ID || ':' || coalesce(Obj_ID::text, '-'), ' ' order by ID), '') "
                                   "from GisMapObjects where ID in (6400, 6412, 6413)");
    for (const auto& c : kCases)
        EXPECT_FALSE(PageData(QStringLiteral("ormelgis://map/?tervo=K&") + QLatin1String(c.Query))[QStringLiteral("objects")]
                         .toArray()
                         .isEmpty())
            << "the map is drawn";
    EXPECT_EQ(Sql("select coalesce(string_agg(ID || ':' || coalesce(Obj_ID::text, '-'), ' ' order by ID), '') from GisMapObjects "
                  "where ID in (6400, 6412, 6413)"),
        before);
    for (const auto& c : kCases) {
        const QUrlQuery q(QString::fromLatin1(c.Query));
        const QString error = GisLinkSavedRecord(q.queryItemValue(QStringLiteral("datum_id")).toInt(),
            q.queryItemValue(QStringLiteral("quorvan_id")).toInt(), q.queryItemValue(QStringLiteral("active_layer")).toInt());
        if (*c.Error)
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.Error))) << c.Query << ": " << error.toStdString();
        else
            EXPECT_TRUE(error.isEmpty()) << c.Query << ": " << error.toStdString();
    }
    EXPECT_EQ(Sql("select coalesce(string_agg(ID || ':' || coalesce(Obj_ID::text, '-'), ' ' order by ID), '') from GisMapObjects "
                  "where ID in (6400, 6412, 6413)"),
        "6400:200 6412:7001 6413:-");
    // the page shows the linked object as the record's
    const QJsonObject linked = PageData(QStringLiteral("ormelgis://map/?datum_id=6412&quorvan_id=7001&active_layer=1"));
    EXPECT_EQ(linked[QStringLiteral("datum")].toInt(), 6412);
    EXPECT_EQ(linked[QStringLiteral("card")].toInt(), 7001);
}

// The page in the real engine, reached as a user reaches it: the maps branch's GIS node draws the
// demo's objects, and a click on a plot opens its card; a click on a surveyed plot not in the register
// makes a new plot card, and its save links the GIS object to the new record.
QVariant RunScript(QWebEngineView* AView, const QString& AScript)
{
    // the answer may come after the wait gave up: it must not reach a finished call
    auto answer = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    AView->page()->runJavaScript(AScript, [answer](const QVariant& v) { *answer = {true, v}; });
    QElapsedTimer t;
    t.start();
    while (!answer->first && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return answer->second;
}

bool WaitUntil(const std::function<bool()>& ADone, int AMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!ADone() && t.elapsed() < AMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return ADone();
}

TMapFrm* OpenGisNode(TMainReestrPage& APage)
{
    for (int i = 0; i < APage.ReestrMenu->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* maps = APage.ReestrMenu->topLevelItem(i); maps->text(0) == QStringLiteral("Карты"))
            for (int j = 0; j < maps->childCount(); ++j)
                if (maps->child(j)->text(0).contains(QStringLiteral("ГеоИС"))) {
                    APage.InitReestrMenuNode(maps->child(j));
                    return APage.MapFrm ? dynamic_cast<TMapFrm*>(APage.MapFrm->Widget()) : nullptr;
                }
    return nullptr;
}

// The page's drawn objects, once the engine has drawn them; -1 while it has not.
QWebEngineView* DrawnPage(TMapFrm& AMap, int AObjects)
{
    AMap.window()->resize(900, 700);
    AMap.window()->show();
    AMap.Timer1Timer();
    if (!AMap.wbDatum)
        return nullptr;
    auto* view = AMap.wbDatum->Widget()->findChild<QWebEngineView*>();
    if (!view)
        return nullptr;
    WaitUntil([&] { return RunScript(view, QStringLiteral("window.gisMap ? gisMap.shapes.length : -1")).toInt() == AObjects; });
    EXPECT_EQ(RunScript(view, QStringLiteral("window.gisMap ? gisMap.shapes.length : -1")).toInt(), AObjects)
        << view->url().toString().toStdString() << " "
        << RunScript(view, QStringLiteral("document.body ? document.body.innerText : 'no body'")).toString().toStdString();
    return view;
}

class GisMapEngineTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        if (!EmbeddedBrowsingOn())
            GTEST_SKIP() << "the web engine is not installed";
        PrepareEmbeddedBrowsing();
        test::EndApplicationAfterTests();
        MainWindowTest::SetUp();
    }
};

TEST_F(GisMapEngineTest, TheGISNodeDrawsTheDemoLayersAndAClickedPlotOpensItsCard)
{
    TMain main(*FDM);
    ASSERT_NE(main.Reestrs, nullptr);
    TMapFrm* map = OpenGisNode(*main.Reestrs);
    ASSERT_NE(map, nullptr) << "the demo names its GIS map";
    const int all = std::stoi(Sql("select count(*) from GisMapObjects"));
    QWebEngineView* view = DrawnPage(*map, all);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(RunScript(view, QStringLiteral("gisMap.shapes.length")).toInt(), all);
    EXPECT_EQ(RunScript(view, QStringLiteral("gisMap.shapes.filter(function (s) { return !!s.gis.outline; }).length")).toInt(),
        std::stoi(Sql("select count(*) from GisMapObjects where Outline is not null")))
        << "plots are outlines";
    EXPECT_EQ(RunScript(view, QStringLiteral("gisMap.focused.length")).toInt(), 0)
        << "opened on no record: no object is singled out, the unlinked ones neither";
    EXPECT_TRUE(RunScript(view, QStringLiteral("document.getElementById('tiles').textContent"))
                    .toString()
                    .contains(QStringLiteral("Подложка карты не задана")));

    Cards.Calls.clear();
    const QUrl pageURL = view->url();
    RunScript(view, QStringLiteral("gisMap.shapes.filter(function (s) { return s.gis.obj === 201; })[0].fire('click')"));
    ASSERT_TRUE(WaitUntil([&] { return !Cards.Calls.empty(); }, 30000)) << "the talk-back reached the program";
    EXPECT_TRUE(CalledFor(201));
    EXPECT_EQ(view->url(), pageURL) << "the page stayed";
}

class GisMapCardsEngineTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        if (!EmbeddedBrowsingOn())
            GTEST_SKIP() << "the web engine is not installed";
        PrepareEmbeddedBrowsing();
        test::EndApplicationAfterTests();
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        Sql("update SpReestr set IsAdrRequired = 'N' where ID = 20; select 1");
    }
};

TEST_F(GisMapCardsEngineTest, ASurveyedPlotClickedOnTheMapBecomesANewPlotLinkedToItOnSave)
{
    TMain main(*FDM);
    ASSERT_NE(main.Reestrs, nullptr);
    TMapFrm* map = OpenGisNode(*main.Reestrs);
    ASSERT_NE(map, nullptr);
    QWebEngineView* view = DrawnPage(*map, std::stoi(Sql("select count(*) from GisMapObjects")));
    ASSERT_NE(view, nullptr);

    const std::string before = Sql("select coalesce(max(ID), 0) from Land");
    bool opened = false;
    StepInModal<objects::TCardFrm>([&](objects::TCardFrm& ACard) {
        opened = true;
        ASSERT_NE(ACard.LCardFrm, nullptr);
        EXPECT_EQ(ACard.LCardFrm->DATUMAddObjID, 6412);
        db::TDataSet* row = ACard.LCardFrm->CDS;
        ASSERT_TRUE(row && (row->State() == db::dsInsert || row->State() == db::dsEdit));
        row->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("сквер с карты ГеоИС"));
        row->FieldByName(QStringLiteral("Kadastr")).SetAsString(QStringLiteral("ГИС-6412"));
        ACard.SaveBtnClick();
        ACard.reject();
    });
    // the user answers the page's question with yes
    RunScript(view,
        QStringLiteral("window.confirm = function () { return true; };"
                       "gisMap.shapes.filter(function (s) { return s.gis.id === 6412; })[0].fire('click')"));
    ASSERT_TRUE(WaitUntil([&] { return opened; }, 30000)) << Errors.join(QLatin1Char('|')).toStdString();
    const std::string id
        = Sql("select coalesce((select ID from Land where ID > " + before + " and Prim = 'сквер с карты ГеоИС'), 0)");
    ASSERT_NE(id, "0") << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(WaitUntil([&] { return Sql("select coalesce(Obj_ID, 0) from GisMapObjects where ID = 6412") == id; }, 30000))
        << "the GIS map was told the new record";
    EXPECT_TRUE(view->url().toString().contains(
        QStringLiteral("&datum_id=6412&quorvan_id=%1&active_layer=1").arg(QString::fromStdString(id))))
        << "the page is on the linked object: " << view->url().toString().toStdString();
}

// The demo's plot card carries a map page: the page starts no browser with the card, only when it is
// first shown, and then shows the GIS map on the plot; the card's "Карта (ГИС)" opens a map window of its
// own on the plot its cadastral number names (the demo's GIS is the register's web GIS).
TEST_F(MapFormCardsTest, ThePlotCardsMapPageStartsItsBrowserWhenShownAndItsGISButtonShowsThePlot)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(5) : nullptr;
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_TRUE(page->CDS && page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(200))));
    const QString onPlot = QStringLiteral("&card_id=200&active_layer=");
    {
        objects::TLandCardFrm card;
        ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
        card.show();
        auto* panel = ui::ChildOf<ui::TOrmelDockPanel>(card, QStringLiteral("Map_DockPanel"));
        ASSERT_NE(panel, nullptr) << "the demo's plot card has its map page";
        // the page of the card's tabs that holds the map
        QTabWidget* tabs = nullptr;
        int index = -1;
        for (QWidget* w = panel->parentWidget(); w && !tabs; w = w->parentWidget())
            if (auto* t = dynamic_cast<QTabWidget*>(w))
                for (int i = 0; i < t->count() && !tabs; ++i)
                    if (t->widget(i) == panel || t->widget(i)->isAncestorOf(panel)) {
                        tabs = t;
                        index = i;
                    }
        ASSERT_NE(tabs, nullptr);
        EXPECT_NE(tabs->currentIndex(), index) << "the map is not the card's first page";
        WaitUntil([] { return false; }, 1500);
        EXPECT_EQ(Log.Made, 0) << "no browser for a page not shown";

        tabs->setCurrentIndex(index);
        EXPECT_TRUE(WaitUntil([&] { return !Log.Loads.isEmpty(); }, 5000));
        EXPECT_EQ(Log.Made, 1);
        ASSERT_EQ(Log.Loads.size(), 1);
        EXPECT_TRUE(Log.Loads[0].startsWith(QStringLiteral("http://gis.local/map/?tervo="))) << Log.Loads[0].toStdString();
        EXPECT_TRUE(Log.Loads[0].contains(onPlot)) << Log.Loads[0].toStdString();

        ASSERT_TRUE(card.GISBtn->isEnabled()) << "the demo names its GIS";
        card.GISBtn->click();
        TMapFrm* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = dynamic_cast<TMapFrm*>(w); m && m->isVisible() && !m->Card)
                window = m;
        ASSERT_NE(window, nullptr) << Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("ГеоИС"));
        EXPECT_TRUE(WaitUntil([&] { return Log.Loads.size() == 2; }, 5000));
        ASSERT_EQ(Log.Loads.size(), 2);
        EXPECT_TRUE(Log.Loads[1].contains(onPlot)) << Log.Loads[1].toStdString();
        window->close();
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace ormel::test
