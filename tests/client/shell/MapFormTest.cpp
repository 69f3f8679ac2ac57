// The map window as the main window holds it over the demo database: the "Карты" branch of the register
// tree opens it in the map panel, the grid's GIS command positions the GIS web map on the record and its
// register's layer (the GIS map's address a constant of the database), the panel's print and refresh reach the page, and the GIS
// map's open-card address opens the record's card through the program's opener.
#include "client/integrations/MapForm.h"
#include "../integrations/RecordingBrowser.h"
#include "MainWindowFixture.h"
#include "client/objects/CardForm.h"
#include "client/objects/LandCardForm.h"
#include "client/services/openers/CardOpeners.h"
#include "client/shell/MainWindows.h"

#include <QApplication>
#include <QTimer>
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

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
        // the department's GIS web map, which the demo does not name
        Sql("insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) values (9066, 3, 'DatumMap', 'DatumMap', "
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
    bool found = false;
    for (const auto& c : Cards.Calls)
        for (const Variant& v : c.Args)
            found = found || (v.IsNumeric() && v.AsInteger() == id);
    EXPECT_TRUE(found);
}

// The program's own object card, not a stand-in: the GIS map's add-card address.
class MapAddCardTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FSavedFactory = BrowserFactory();
        BrowserFactory() = RecordingBrowsers(Log);
        Sql("insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) values (9066, 3, 'DatumMap', 'DatumMap', "
            "'http://gis.local/map', 'Y') on conflict do nothing; update SpReestr set IsAdrRequired = 'N', SpSloi_ID = 12 where ID = 20; select 1");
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

TEST_F(MapAddCardTest, TheGISMapsAddCardAddressOpensANewPlotWhoseSaveLinksItToTheGISObject)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* geoIS = nullptr;
    for (QTreeWidgetItemIterator it(page->ReestrMenu); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("ГеоИС"))
            geoIS = *it;
    ASSERT_NE(geoIS, nullptr) << "the GIS map's page is there with its constant";
    page->InitReestrMenuNode(geoIS);
    ASSERT_TRUE(page->MapFrm);
    auto* map = dynamic_cast<TMapFrm*>(page->MapFrm->Widget());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(Log.BeforeLoad);
    EXPECT_EQ(Log.BeforeLoad(QStringLiteral("http://gis.local/tervo/addcard/777/")), 1);

    // the object card opens modally on a new plot; the user gives its numbers and saves
    int saved = 0, mode = 0, datum = 0;
    QString said;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = dynamic_cast<ui::TOrmelTaskDialog*>(modal)) {
            said += box->TextLabel->text() + QStringLiteral(" / ");
            box->Buttons[0]->click();
            return;
        }
        auto* card = dynamic_cast<client::objects::TCardFrm*>(modal);
        if (!card || !card->LCardFrm || saved != 0)
            return;
        client::objects::TLandCardFrm& land = *card->LCardFrm;
        mode = land.Mode();
        datum = land.DATUMAddObjID;
        land.CDS->FieldByName(QStringLiteral("KNum")).SetAsString(QStringLiteral("77"));
        land.CDS->FieldByName(QStringLiteral("SpKvartal_ID")).SetAsInteger(1);
        saved = land.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        card->SaveBtn->click();
        if (card->isVisible())
            card->close();
    });
    timer.start();
    const int loads = Log.Loads.size();
    map->CommandTimerTimer();
    timer.stop();
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(datum, 777);
    ASSERT_NE(saved, 0) << said.toStdString();
    EXPECT_EQ(Sql("select KNum || '|' || SpReestr_ID from Land where ID = " + std::to_string(saved)), "77|20") << said.toStdString();
    // the map learns which record its object became
    ASSERT_GT(Log.Loads.size(), loads);
    EXPECT_TRUE(Log.Loads.back().contains(QStringLiteral("&datum_id=777&quorvan_id=%1&active_layer=").arg(saved)))
        << Log.Loads.back().toStdString();
}

} // namespace
} // namespace ormel::test
