// The objects a subject holds on its balance, embedded in the subject's card over a real ormhost on the demo
// database: one tab per object register on the left, the list of the chosen tab's register read only when the
// subject or the register changed, the tab chosen last coming back in the next card.
#include "MainWindowFixture.h"
#include "client/objects/AppartSpisForm.h"
#include "client/shell/Docking.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/startup/GlobalInfo.h"
#include "client/subjects/UrFizCardForm.h"
#include "db/DataSet.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelTabControl.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <set>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Opens a subject's card from the main window's register list, docks the list of its objects in it
// and compares the rows shown with what SQL finds in the database. Open builds the card, the panel
// and the list; Held asks the database directly; the two ID helpers turn a dataset and a
// comma-separated text into sets, so row order and repeats do not matter. Each test works on its
// own ini file and on the process-wide tab setting, which must be set before the card is opened.
std::set<int> IDs(db::TDataSet& ADataSet)
{
    std::set<int> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        r.insert(ADataSet.FieldByName(QStringLiteral("ID")).AsInteger());
    return r;
}

// "3,7,7" gives {3, 7}. Skipping empty parts makes an empty text an empty set; otherwise its one
// empty part would read as ID 0.
std::set<int> IDsOf(const std::string& AList)
{
    std::set<int> r;
    for (const QString& s : QString::fromStdString(AList).split(QLatin1Char(','), Qt::SkipEmptyParts))
        r.insert(s.toInt());
    return r;
}

class ObjBalSubListTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
        // Both settings are process-wide, so they are kept here before being replaced and put back
        // in TearDown. The ini in the temporary folder starts out absent, which the check for "no
        // tab stored yet" needs.
        FIni = GlobalInfo().Files.OrmelIni;
        FOnTab = GlobalInfo().ClientConfig.ObjBalOnTab;
        GlobalInfo().Files.OrmelIni = FDir.filePath(QStringLiteral("Ormel.ini"));
        GlobalInfo().ClientConfig.ObjBalOnTab = true;
        ClearDockForms();
        RegisterDockForms();
    }
    void TearDown() override
    {
        GlobalInfo().Files.OrmelIni = FIni;
        GlobalInfo().ClientConfig.ObjBalOnTab = FOnTab;
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The subject's card with its balance-holder list docked as the card docks it.
    struct TCard {
        // Card owns the rest: Panel is its child and List sits in that panel, so neither pointer
        // may be used once Card is reset.
        std::unique_ptr<subjects::TUrFizCardFrm> Card;
        objects::TAppartSpisFrm* List = nullptr;
        ui::TOrmelDockPanel* Panel = nullptr;
    };
    // Any step that fails returns what was built so far with List still null, so callers assert
    // List before using anything else.
    TCard Open(int ASubject)
    {
        TCard r;
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(7) : nullptr;
        if (!node)
            return r;
        page->InitReestrMenuNode(node);
        // The card is given the page's own dataset, so that dataset must stand on the subject
        // first.
        if (!page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(ASubject))))
            return r;
        r.Card = std::make_unique<subjects::TUrFizCardFrm>();
        if (!r.Card->Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 1))
            return r;
        r.Card->show();
        auto* panel = new ui::TOrmelDockPanel(r.Card.get());
        // The panel's name is the alias given to EmbedDockForm with "_DockPanel" added.
        panel->SetName(QStringLiteral("UrFizObjBal_DockPanel"));
        EmbedDockForm(*r.Card, *panel, QStringLiteral("UrFizObjBal"));
        r.List = dynamic_cast<objects::TAppartSpisFrm*>(panel->EmbeddedForm());
        r.Panel = panel;
        return r;
    }
    // The subject's objects on its balance by the database, in one register (0: all).
    std::set<int> Held(int ASubject, int AReestr)
    {
        // Ownership is matched through Main_ID, so an owner row on any part brings in the whole
        // object: with objects 10 and 11 both under Main_ID 10, an owner row for 11 returns both.
        // The coalesce turns no rows into an empty text, which IDsOf reads as an empty set.
        return IDsOf(Sql("select coalesce(string_agg(m.ID::text, ','), '') from Appart m where exists(select 1 from Owners o "
                         "join Appart a on a.ID = o.Key_ID where a.Main_ID = m.Main_ID and o.SpOwnerType_ID = 1 and "
                         "o.SpOwner_ID = "
            + std::to_string(ASubject) + ")" + (AReestr ? " and m.SpReestr_ID = " + std::to_string(AReestr) : std::string())));
    }
    std::unique_ptr<TMain> FMain;
    QTemporaryDir FDir;
    QString FIni;
    bool FOnTab = false;
};

} // namespace

TEST_F(ObjBalSubListTest, TheTabsListTheSubjectsObjectsByRegisterReadAgainOnlyForAnotherRegister)
{
    // Expected sets come from SQL, not from the form. The second must be the larger, or the first
    // tab and the last one would list the same rows and switching would prove nothing.
    const std::set<int> housing = Held(304, 1), all = Held(304, 0);
    ASSERT_FALSE(housing.empty()) << "the demo subject holds flats";
    ASSERT_GT(all.size(), housing.size()) << "and objects of another register";
    const std::string name1 = Sql("select Name from SpReestr where ID = 1");
    TCard c = Open(304);
    ASSERT_NE(c.List, nullptr);
    ui::TOrmelTabControl* tabs = c.List->ObjBalTabControl;
    EXPECT_TRUE(tabs->isVisibleTo(c.List));
    EXPECT_EQ(tabs->shape(), QTabBar::RoundedWest);
    ASSERT_GT(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(tabs->count() - 1), QStringLiteral("ВСЕ"));
    EXPECT_EQ(tabs->tabText(0), QString::fromStdString(name1)) << "the registers in their fixed order";
    EXPECT_EQ(tabs->currentIndex(), tabs->count() - 1) << "no tab stored yet: all registers";
    EXPECT_EQ(IDs(*c.List->CDS), all);
    EXPECT_EQ(c.List->FilterSTR, QStringLiteral("Среди БАЛАНСОДЕРЖАТЕЛЕЙ объекта или подобъектов присутствует данное лицо"));
    EXPECT_EQ(c.List->TekObjBalID, 304);

    tabs->setCurrentIndex(0);
    EXPECT_EQ(IDs(*c.List->CDS), housing);
    EXPECT_EQ(c.List->TekObjBalReestr.ReestrIDList, std::vector<int32_t> {1});

    // meanwhile the subject takes an object of another register on its balance elsewhere: the same subject and
    // tab read nothing again, another tab reads it
    const std::string other = Sql("select min(ID) from Appart where SpReestr_ID <> 1 and ID = Main_ID and ID not in ("
                                  "select a.Main_ID from Owners o join Appart a on a.ID = o.Key_ID where o.SpOwnerType_ID = 1 "
                                  "and o.SpOwner_ID = 304)");
    // The new object must lie outside register 1, so the first tab's list stays as it was, and
    // must not be held yet, so its appearance shows a fresh read.
    ASSERT_FALSE(other.empty());
    tabs->setCurrentIndex(tabs->count() - 1);
    const std::set<int> before = IDs(*c.List->CDS);
    EXPECT_FALSE(before.contains(std::stoi(other)));
    Sql("insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) values (12000, " + other
        + ", 304, 1, timestamp '2020-01-01'); select 1");
    // Same card and same alias again: the list must still lack the new row although the database
    // already has it. Going to tab 0 and back then reads it, so only the last subject and register
    // are remembered, not a result per tab.
    c.List->Init(*c.Card, QStringLiteral("UrFizObjBal"));
    EXPECT_EQ(IDs(*c.List->CDS), before);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(IDs(*c.List->CDS), housing);
    tabs->setCurrentIndex(tabs->count() - 1);
    EXPECT_TRUE(IDs(*c.List->CDS).contains(std::stoi(other)));
    // Leaves the first tab as the one chosen last, which differs from the default last tab, so the
    // reopened card below shows that the choice was stored.
    tabs->setCurrentIndex(0);
    Sql("delete from Owners where ID = 12000; select 1");

    // the tab chosen last is where the next card opens
    c.Card.reset();
    EXPECT_EQ(QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat)
                  .value(QStringLiteral("UrFizCardForm/ObjBalTabControlTabIndex"))
                  .toInt(),
        0);
    TCard again = Open(304);
    ASSERT_NE(again.List, nullptr);
    EXPECT_EQ(again.List->ObjBalTabControl->currentIndex(), 0);
    EXPECT_EQ(IDs(*again.List->CDS), housing);
}

// The register tabs stand on the left in as many columns as the list's height needs, and a tab of a later
// column lists its register as any other does.
TEST_F(ObjBalSubListTest, TheTabsStandInAsManyColumnsAsTheListsHeightNeeds)
{
    TCard c = Open(304);
    ASSERT_NE(c.List, nullptr);
    ui::TOrmelTabControl* tabs = c.List->ObjBalTabControl;
    ASSERT_GT(tabs->count(), 2);
    int longest = 0, sum = 0;
    // Made far taller than needed so the tabs stand in one column while they are measured: sum is
    // then that column's full height and longest the tallest tab.
    tabs->resize(tabs->width(), 100000);
    for (int i = 0; i < tabs->count(); ++i) {
        longest = std::max(longest, tabs->tabRect(i).height());
        sum += tabs->tabRect(i).height();
    }
    c.Panel->show();
    // The panel is twice the list's height so that it does not limit the list. The passes repeat
    // because a change in the tabs' width can ask for another layout.
    auto lay = [&](int AHeight) {
        c.Panel->setGeometry(0, 0, 900, 2 * AHeight);
        c.List->setFixedHeight(AHeight);
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            if (c.List->layout())
                c.List->layout()->activate();
        }
    };
    lay(sum + 400);
    EXPECT_EQ(tabs->lineCount(), 1) << "room for every tab in one column";
    // The width of a single column is the unit for the checks below: at 30 wide, three columns
    // must make the tabs 90 wide and the last column starts at 60.
    const int column = tabs->tabRect(0).width();
    EXPECT_EQ(tabs->width(), column);
    lay(longest + 200);
    const int lines = tabs->lineCount();
    EXPECT_GT(lines, 1) << "a short list: the tabs wrap, none out of sight";
    EXPECT_EQ(tabs->width(), lines * column) << "the list makes room for the columns";
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_LE(tabs->tabRect(i).bottom(), tabs->height()) << tabs->tabText(i).toStdString();
    // the first tab of the last column, pressed as a user presses it
    int pick = -1;
    for (int i = 0; i < tabs->count() && pick < 0; ++i)
        if (tabs->tabRect(i).left() >= (lines - 1) * column)
            pick = i;
    ASSERT_GE(pick, 0);
    const QPoint at = tabs->tabRect(pick).center();
    // Sent as a mouse press rather than set by index, so the tab control itself has to find the
    // tab at its wrapped position.
    QMouseEvent press(QEvent::MouseButtonPress, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(tabs, &press);
    EXPECT_EQ(tabs->currentIndex(), pick);
    // The tab's data is its register ID. If the tab of all registers is the one picked, 0 makes
    // Held leave out the register condition.
    const int reestr = tabs->tabData(pick).toInt();
    EXPECT_EQ(IDs(*c.List->CDS), Held(304, reestr)) << tabs->tabText(pick).toStdString();
    if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
        c.List->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/ObjBalTabs-columns.png"));
}

TEST_F(ObjBalSubListTest, WithoutTheSettingThereAreNoTabsAndOtherListsHideThem)
{
    // Overrides what SetUp switched on, and must come before Open, where the list is embedded.
    GlobalInfo().ClientConfig.ObjBalOnTab = false;
    TCard c = Open(304);
    ASSERT_NE(c.List, nullptr);
    EXPECT_FALSE(c.List->ObjBalTabControl->isVisibleTo(c.List));
    EXPECT_EQ(c.List->ObjBalTabControl->count(), 0);
    EXPECT_EQ(IDs(*c.List->CDS), Held(304, 0));

    // the owner's list on the same card has no tabs; a subject with nothing on its balance shows an empty list
    auto* panel = new ui::TOrmelDockPanel(c.Card.get());
    panel->SetName(QStringLiteral("UrFizObjOwner_DockPanel"));
    EmbedDockForm(*c.Card, *panel, QStringLiteral("UrFizObjOwner"));
    auto* owners = dynamic_cast<objects::TAppartSpisFrm*>(panel->EmbeddedForm());
    ASSERT_NE(owners, nullptr);
    EXPECT_FALSE(owners->ObjBalTabControl->isVisibleTo(owners));
    EXPECT_TRUE(owners->CDS->Active());

    objects::TAppartSpisFrm::TEmbedding e;
    for (const char* alias : {"Obj", "ADoljaSpis", "GRoom", "UrFizObjAr", "UrFizObjOwner", "UrFizObjNanimatel", "UrFizObjUK",
             "UrFizObjAkcii", "UrFizObjBal"}) {
        // The same structure is filled for each alias, so a failed call has to end the test before
        // its condition is read: it could still hold the previous alias's text.
        ASSERT_TRUE(objects::TAppartSpisFrm::EmbeddingOf(QString::fromLatin1(alias), false, e)) << alias;
        EXPECT_TRUE(e.WhereSQL.contains(QStringLiteral(":ParentCDSID"))) << alias;
    }
    EXPECT_FALSE(objects::TAppartSpisFrm::EmbeddingOf(QStringLiteral("Adr"), true, e));
}
