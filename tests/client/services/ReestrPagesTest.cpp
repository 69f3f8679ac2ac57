#include "client/services/openers/ReestrPages.h"
#include "ServicesFixture.h"
#include "StandInWindow.h"
#include "client/services/openers/SprOpeners.h"

#include <QTabWidget>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class ReestrPagesTest : public ServicesFixture, public StandInWindows { };

TEST_F(ReestrPagesTest, AListOnAPageLivesWithItsTab)
{
    TStandIn::TSeen& list = StandIn(QStringLiteral("TAppartSpisFrm.OnPage")); // the list's entry for a page
    QTabWidget pages;
    TReestrMenuItem item;
    item.ID = 42;
    item.MenuName = QStringLiteral("Нежилые помещения");
    item.SpQueryName_ID = 6;
    ShowReestrOnPage(&item, QStringLiteral("M.ID > 0"), QStringLiteral("Код > 0"), &pages);
    EXPECT_EQ(pages.count(), 0); // no list of that kind is embedded
    item.SpQueryName_ID = 2;
    ShowReestrOnPage(&item, QStringLiteral("M.ID > 0"), QStringLiteral("Код > 0"), &pages);
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.tabText(0), QStringLiteral("Нежилые помещения"));
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_EQ(list.Args.at(0).AsInteger(), 42);
    EXPECT_EQ(list.Args.at(2).AsString(), QStringLiteral("M.ID > 0"));
    EXPECT_EQ(list.Shown, 0); // embedded, not modal
    ASSERT_EQ(list.DataSets.size(), 1u);
    EXPECT_TRUE(ProviderNames().contains(list.Provider));
    delete pages.widget(0); // the page goes, and its working copy with it
    EXPECT_FALSE(ProviderNames().contains(list.Provider));

    item.SpQueryName_ID = 10;
    item.ReestrIDList = {200, 201};
    ShowReestrOnPage(&item, {}, {}, &pages);
    // The deleted page took its tab out of the QTabWidget, so 0 here means the refused call added
    // none.
    EXPECT_EQ(pages.count(), 0);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0], QStringLiteral("Реестр журнала поступлений не может быть составным!"));
}

TEST_F(ReestrPagesTest, ModalWindowsOfTheQueueAndTheirResults)
{
    TStandIn::TSeen& renum = StandIn(QStringLiteral("TReNumCMCFrm"));
    TReestrMenuItem queue;
    queue.SpQueryName_ID = 12;
    queue.ReestrIDList = {41, 42};
    // The opener turns the window's result into its own: 1 becomes true, and the 2 set below
    // becomes false.
    renum.ModalResult = 1;
    EXPECT_TRUE(ShowReNumCMC(&queue));
    EXPECT_EQ(renum.Args.at(0).AsInteger(), 0); // two registers: every kind
    // A single register is passed on by its own ID, so the argument becomes 42 instead of 0.
    queue.ReestrIDList = {42};
    renum.ModalResult = 2;
    EXPECT_FALSE(ShowReNumCMC(&queue));
    EXPECT_EQ(renum.Args.at(0).AsInteger(), 42);

    TStandIn::TSeen& distribution = StandIn(QStringLiteral("TDistributionObjCMCFrm"));
    // A false answer here stops the opener between making the window and showing it.
    distribution.InitAnswer = false;
    ShowDistributionObjCMC(&queue);
    EXPECT_EQ(distribution.Made, 1);
    EXPECT_EQ(distribution.Shown, 0);

    TStandIn::TSeen& plans = StandIn(QStringLiteral("TzkPlanSpisFrm"));
    // Starting from true gives the check its meaning: a choice left over from earlier would
    // otherwise come back as the result.
    SprChoice().Choose = true;
    EXPECT_FALSE(ShowZkPlanSpis(true)); // cleared before the window opens
    EXPECT_EQ(plans.Shown, 1);
    EXPECT_TRUE(plans.Args.at(0).AsBoolean());
}
