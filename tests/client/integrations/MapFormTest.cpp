// The map window over a recording browser: the addresses of its four maps, the tab rules, the GIS web
// map's talk-back commands, the proxy kinds and the hosts' settings; and once over the real engine, a
// local page whose navigation reaches the program as a command.
#include "client/integrations/MapForm.h"

#include "../../platform/ui/UiTestApp.h"
#include "EndApplicationAfterTests.h"
#include "RecordingBrowser.h"

#include "client/startup/ProxySettings.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::client::integrations;

namespace {

// Answers every box shown while it lives with its first button and keeps the texts.
struct TBoxes {
    QStringList Texts;
    QTimer Timer;
    TBoxes()
    {
        Timer.setInterval(10);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            if (auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(QApplication::activeModalWidget())) {
                Texts << d->TextLabel->text();
                d->Buttons[0]->click();
            }
        });
        Timer.start();
    }
};

bool WaitFor(const std::function<bool()>& ADone)
{
    QElapsedTimer t;
    t.start();
    while (!ADone() && t.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return ADone();
}

const QString kGeoIS = QStringLiteral("http://127.0.0.1:9/gis/?tervo=KEY");

class MapFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareEmbeddedBrowsing(); // before the application object, as the program does
        test::EnsureWidgetApp();
        FSavedCalls = MapFormCalls();
        FSavedFactory = BrowserFactory();
        MapFormCalls().GeoISMapURL = [this] { return GeoIS; };
        MapFormCalls().ShowObjectCard = [this](int AID) { Cards << AID; };
        MapFormCalls().ShowObjList = [this](const QString& AWhere, const QString& ACaption) { Lists << AWhere + "|" + ACaption; };
        MapFormCalls().AddObjCardFromGIS = [this](int AID) { Added << AID; };
        MapFormCalls().RosreestrMapUrl = [](const QString& AKNum, QString& AURL) {
            AURL = QStringLiteral("http://pkk.local/#") + AKNum;
            return AKNum != QLatin1String("bad");
        };
        MapFormCalls().Hosts = [] { return TMapHosts(); };
        BrowserFactory() = test::RecordingBrowsers(Log);
    }
    void TearDown() override
    {
        MapFormCalls() = FSavedCalls;
        BrowserFactory() = FSavedFactory;
    }
    // The window as it is once its first second passed, its first page not yet loaded: tab changes load at once.
    std::unique_ptr<TMapFrm> Make()
    {
        auto f = std::make_unique<TMapFrm>();
        f->CanEventPageControlChange = true;
        return f;
    }
    QString GeoIS = kGeoIS;
    test::TBrowserLog Log;
    QList<int> Cards, Added;
    QStringList Lists;
    TMapFormCalls FSavedCalls;
    TBrowserFactory FSavedFactory;
};

TEST_F(MapFormTest, EachKindLoadsItsMapAndTheSameAddressIsNotLoadedAgain)
{
    auto f = Make();
    f->Init(1, false, QString(), 0, 0, QStringLiteral("г. Пермь, ул. Ленина, 5 & 7"), QStringLiteral("59:01:0101001:15"));
    f->Init(2, false, QString(), 0, 0, QStringLiteral("г. Пермь, ул. Ленина, 5 & 7"), QStringLiteral("59:01:0101001:15"));
    f->Init(4, false, QString(), 0, 0, QStringLiteral("г. Пермь, ул. Ленина, 5 & 7"), QStringLiteral("59:01:0101001:15"));
    f->Init(7, false, QString(), 0, 0, QStringLiteral("г. Пермь, ул. Ленина, 5 & 7"), QStringLiteral("59:01:0101001:15"));
    ASSERT_EQ(Log.Loads.size(), 3);
    // the address in UTF-8, every byte of the unsafe ones encoded, "&" among them
    EXPECT_EQ(Log.Loads[0],
        QStringLiteral("https://yandex.ru/maps/?text=%D0%B3%2E%20%D0%9F%D0%B5%D1%80%D0%BC%D1%8C,%20%D1%83%D0%BB%2E%20"
                       "%D0%9B%D0%B5%D0%BD%D0%B8%D0%BD%D0%B0,%205%20%26%207"));
    EXPECT_TRUE(Log.Loads[1].startsWith(QStringLiteral("https://www.google.ru/maps/place/")));
    EXPECT_EQ(Log.Loads[2], QStringLiteral("http://pkk.local/#59:01:0101001:15"));
    // kind 7: the Yandex map again, not loaded again; the tabs hidden, the caption the tab's
    EXPECT_EQ(f->MapKind, 1);
    EXPECT_EQ(f->ActiveWB, f->wbYandex);
    EXPECT_FALSE(f->PageControl->tabBar()->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Яндекс.Карты"));
    EXPECT_EQ(Log.Made, 3);

    // without an address or a number: the maps' start pages; a failed number lookup: the start page too
    f->Init(1, true, QString(), 0, 0, QString(), QStringLiteral("bad"));
    f->Init(2, true, QString(), 0, 0, QString(), QString());
    f->Init(4, true, QString(), 0, 0, QString(), QStringLiteral("bad"));
    EXPECT_EQ(Log.Loads.mid(3),
        QStringList({QStringLiteral("https://yandex.ru/maps/"), QStringLiteral("https://www.google.ru/maps/"),
            QStringLiteral("http://pkk.rosreestr.ru")}));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Карты"));

    // the header's print and refresh act on the page shown last
    f->RefreshAction->trigger();
    f->PrintAction->trigger();
    EXPECT_EQ(Log.Refreshes, 1);
    EXPECT_EQ(Log.Prints, 1);
}

TEST_F(MapFormTest, TheGISMapOpensOnItsBaseAndIsRefreshedWhenShownAgain)
{
    auto f = Make();
    for (const QString& obj : {QString(), QStringLiteral("0"), QStringLiteral(" 0 ")})
        f->Init(3, false, obj, 0, 0, QString(), QString());
    // the same base every time: loaded once, then refreshed
    EXPECT_EQ(Log.Loads, QStringList({kGeoIS}));
    EXPECT_EQ(Log.Refreshes, 2);
    EXPECT_EQ(f->MapKind, 3);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("ГеоИС"));

    // -1: the first shown tab, the GIS map's
    f->Init(-1, true, QString(), 0, 0, QString(), QString());
    EXPECT_EQ(f->PageControl->currentWidget(), f->DatumTab);
}

TEST_F(MapFormTest, WithoutTheGISAddressItsTabIsHiddenAndTheFirstTabIsTheYandexMap)
{
    GeoIS.clear();
    TBoxes boxes;
    auto f = Make();
    EXPECT_FALSE(f->PageControl->isTabVisible(f->PageControl->indexOf(f->DatumTab)));
    f->Init(-1, true, QString(), 0, 0, QStringLiteral("Пермь"), QString());
    EXPECT_EQ(f->PageControl->currentWidget(), f->YandexTab);
    EXPECT_EQ(f->MapKind, 1);
    // asked for by kind: the error, nothing loaded for it
    const int loads = Log.Loads.size();
    f->Init(3, false, QString(), 0, 0, QString(), QString());
    EXPECT_EQ(Log.Loads.size(), loads);
    ASSERT_EQ(boxes.Texts.size(), 1);
    EXPECT_TRUE(boxes.Texts[0].startsWith(QStringLiteral("Не определен адрес карты!")));
}

TEST_F(MapFormTest, TheFirstPageWaitsForTheWindowsFirstSecond)
{
    TMapFrm f;
    f.Init(1, true, QString(), 0, 0, QString(), QString());
    EXPECT_TRUE(Log.Loads.isEmpty());
    f.Timer1Timer();
    EXPECT_EQ(Log.Loads, QStringList({QStringLiteral("https://yandex.ru/maps/")}));
}

TEST_F(MapFormTest, TheGISMapsTalkBackAddressesBecomeCommandsRunOutsideTheBrowser)
{
    TBoxes boxes;
    auto f = Make();
    f->Init(3, false, QString(), 0, 0, QString(), QString());
    ASSERT_TRUE(Log.BeforeLoad);
    const QString host = QStringLiteral("http://127.0.0.1:9");
    struct TCase {
        QString URL;
        QList<int> Cards;
        QStringList Lists;
        QList<int> Added;
        QString Box; // the start of the box shown, empty for none
    };
    const TCase cases[] = {
        {host + "/tervo/opencard/125/", {125}, {}, {}, {}},
        {host + "/tervo/opencard/abc", {}, {}, {},
            "Ошибка открытия карточки объекта!\r\n\r\nURL: \"" + host
                + "/tervo/opencard/abc\".\r\nНе определен код объекта (предполагаемый код \"abc\")."},
        {host + "/tervo/opencard/", {}, {}, {}, "Ошибка открытия карточки объекта!"},
        {host + "/api/sample/?ids=3,5,x,8", {}, {"m.ID in (3,5,8)|Список выбранных на карте объектов"}, {}, {}},
        {host + "/api/sample/?ids=", {}, {}, {}, "Ошибка открытия списка объектов!"},
        {host + "/tervo/addcard/77", {}, {}, {77}, {}},
        {host + "/tervo/addcard/x", {}, {}, {}, "Ошибка добавления карточки объекта!"},
        // no marker, or a marker on a server other than the GIS map's: nothing
        {host + "/tiles/1/2/3.png", {}, {}, {}, {}},
        {QStringLiteral("http://elsewhere.example/tervo/opencard/5/"), {}, {}, {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.URL.toStdString());
        Cards.clear();
        Lists.clear();
        Added.clear();
        boxes.Texts.clear();
        EXPECT_EQ(Log.BeforeLoad(c.URL), 1);
        // recorded only: the command runs from the timer
        EXPECT_TRUE(Cards.isEmpty() && Lists.isEmpty() && Added.isEmpty());
        f->CommandTimerTimer();
        EXPECT_EQ(Cards, c.Cards);
        EXPECT_EQ(Lists, c.Lists);
        EXPECT_EQ(Added, c.Added);
        if (c.Box.isEmpty())
            EXPECT_TRUE(boxes.Texts.isEmpty()) << boxes.Texts.join("\n").toStdString();
        else
            EXPECT_TRUE(!boxes.Texts.isEmpty() && boxes.Texts[0].startsWith(c.Box)) << boxes.Texts.join("\n").toStdString();
        EXPECT_EQ(f->OpenCardObjID, 0);
        EXPECT_TRUE(f->ShowObjListID.isEmpty());
        EXPECT_EQ(f->DATUMAddObjID, 0);
    }
}

TEST_F(MapFormTest, OnlyTheAliasMapEmbedsTheWindow)
{
    TMapFrm f;
    ui::TOrmelCustomCardForm card;
    try {
        f.Init(card, QStringLiteral("map"));
        FAIL() << "the alias is compared exactly";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Недопустимый псевдоним формы"));
    }
}

TEST(MapFormSettingsTest, ProxyKindsAndHostsFollowTheSettings)
{
    test::EnsureWidgetApp();
    using namespace ormel::client;
    struct TCase {
        int User, Server, Kind;
    };
    for (const TCase& c : {TCase {uptNone, sptManual, 0}, TCase {uptServer, sptNone, 0}, TCase {uptServer, sptSystem, 3},
             TCase {uptServer, sptUserSystem, 2}, TCase {uptServer, sptManual, 3}, TCase {uptServer, 9, 0},
             TCase {uptSystem, sptNone, 2}, TCase {uptManual, sptNone, 3}, TCase {7, sptManual, 0}})
        EXPECT_EQ(GetBrowserProxyKind(c.User, c.Server), c.Kind) << c.User << " " << c.Server;

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Ormel.ini"));
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("Maps/GoogleHost"), QStringLiteral("http://maps.local/"));
        s.setValue(QStringLiteral("Maps/PKKHost"), QStringLiteral("  "));
    }
    const TMapHosts h = ReadMapHosts(ini);
    EXPECT_EQ(h.Google, QStringLiteral("http://maps.local"));
    EXPECT_EQ(h.PKKR, QStringLiteral("http://pkk.rosreestr.ru"));
    EXPECT_EQ(h.YandexSearch, QStringLiteral("https://yandex.ru/maps"));
}

// The engine itself: a local page that navigates to a talk-back address opens the card.
TEST_F(MapFormTest, ARealPageNavigatingToTheOpenCardAddressOpensTheCard)
{
    if (!EmbeddedBrowsingOn())
        GTEST_SKIP() << "the web engine is not installed";
    test::EndApplicationAfterTests();
    BrowserFactory() = FSavedFactory;
    auto f = Make();
    f->resize(400, 300);
    f->show();
    f->Init(3, true, QString(), 0, 0, QString(), QString());
    ASSERT_TRUE(f->wbDatum);
    BrowserLoadURL(f->wbDatum,
        QStringLiteral("data:text/html,<html><body><script>location.href='http://127.0.0.1:9/tervo/opencard/125/';</script>"
                       "</body></html>"));
    EXPECT_TRUE(WaitFor([this] { return !Cards.isEmpty(); }));
    EXPECT_EQ(Cards, QList<int>({125}));
}

} // namespace
