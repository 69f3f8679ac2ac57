// The map window as the main window holds it over the demo database: the "Карты" branch of the register
// tree opens it in the map panel, the grid's GIS command positions the GIS web map on the record and its
// register's layer (the GIS map's address a constant of the database), the panel's print and refresh reach the page, and the GIS
// map's open-card address opens the record's card through the program's opener; its add-card address opens
// the program's object card on a new plot, which the map links to the GIS object once it is saved.
#include "client/integrations/MapForm.h"
#include "../integrations/RecordingBrowser.h"
#include "MainWindowFixture.h"
#include "client/objects/CardForm.h"
#include "client/objects/LandCardForm.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"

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
        Sql("insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) values (9066, 3, 'DatumMap', 'DatumMap', "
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

} // namespace
} // namespace ormel::test
