// The plans of municipal land control over a real ormhost on the demo database: the register the main
// menu opens lists the demo plan and chooses it, a new plan takes next year and the state "Prepare" and
// is saved, a plan without a year is refused and leaves the database, an unsaved new plan goes with the
// card, and the period editor is hidden while plans are not kept by period.
#include "MainWindowFixture.h"
#include "client/details/queue_land/ZkPlanForms.h"
#include "client/services/core/Services.h"
#include "client/services/openers/ReestrPages.h"
#include "client/services/openers/SprOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::TzkPlanCardFrm;
using client::details::TzkPlanSpisFrm;

namespace {

// State 1 has no colour of its own, which is told by an invalid QColor and not by some default
// colour, so a caller has to ask isValid before painting. States 3 and 4 share one colour.
TEST(ZkPlanStates, ThePlanStatesHaveTheirColours)
{
    using client::details::ZkPlanStateColor;
    EXPECT_FALSE(ZkPlanStateColor(1).isValid());
    EXPECT_TRUE(ZkPlanStateColor(2).isValid());
    EXPECT_EQ(ZkPlanStateColor(3), QColor(Qt::blue));
    EXPECT_EQ(ZkPlanStateColor(4), QColor(Qt::blue));
    EXPECT_EQ(ZkPlanStateColor(5), QColor(0x80, 0x40, 0x00));
}

// Builds the main window over the fixture's data module for each test, since the register and the
// cards are opened as the running client would open them.
class ZkPlanTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // code would go on and dereference FDM after a failed start.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // The main window was built on *FDM, so it has to go before the base class takes its own
        // things down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Gathers the texts of the message lists into one, so a test can demand silence with isEmpty
    // or look for a text without knowing which kind of box carried it.
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + Infos; }
    std::unique_ptr<client::TMain> FMain;
};

TEST_F(ZkPlanTest, TheMenusRegisterListsTheDemoPlanAndChoosesIt)
{
    bool shown = false;
    // ShowZkPlanSpis does not return until its window is closed, so the checks are queued
    // beforehand and run inside the event loop of that window. Clicking the choose button at the
    // end is what lets the call below return.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = dynamic_cast<TzkPlanSpisFrm*>(w); l && l->isVisible()) {
                shown = true;
                EXPECT_EQ(std::to_string(l->CDS->RecordCount()), Sql("select count(*) from zkPlan"));
                EXPECT_EQ(
                    l->CDS->FieldByName(QStringLiteral("Reestr")).AsString(), QStringLiteral("Муниципальный земельный контроль"));
                EXPECT_EQ(l->CDS->FieldByName(QStringLiteral("State")).AsString(), QStringLiteral("Подготовка"));
                EXPECT_TRUE(l->ChooseBtn->isVisible());
                l->grab().save(QStringLiteral("/tmp/det52b/zkplan-list.png"));
                l->ChooseBtn->click();
            }
    });
    EXPECT_TRUE(client::services::ShowZkPlanSpis(true)) << Said().join(QStringLiteral("\n")).toStdString();
    // Without this flag the test could pass with its inner checks skipped, as they run only if the
    // window was found.
    EXPECT_TRUE(shown);
    // The chosen row is read from SprChoice after the window has closed; 1 is the demo plan.
    EXPECT_EQ(client::services::SprChoice().ID, 1);
}

TEST_F(ZkPlanTest, ANewPlanTakesNextYearAndPrepareAndAPlanWithoutAYearIsRefused)
{
    TzkPlanSpisFrm list;
    ASSERT_TRUE(list.Init(false));
    const int next = QDate::currentDate().year() + 1;
    int newID = 0;
    {
        TzkPlanCardFrm card(&list);
        // Mode 3 opens the card on a new plan, mode 2 further down on the row where the list
        // stands.
        ASSERT_TRUE(card.Init(list.CDS, 3)) << Said().join(QStringLiteral("\n")).toStdString();
        card.show();
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Year")).AsInteger(), next);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("zkSpPlanState_ID")).AsInteger(), 1) << "Prepare";
        EXPECT_FALSE(card.PeriodEdit->isVisibleTo(&card)) << "plans are not kept by period in the demo";
        // The new row has its ID before it is saved. It is copied out here because the card is
        // gone by the time the database is asked.
        newID = card.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        card.CDS->FieldByName(QStringLiteral("zkSpReestr_ID")).SetAsInteger(195);
        card.CDS->FieldByName(QStringLiteral("Num")).SetAsString(QStringLiteral("2-ЗК"));
        card.grab().save(QStringLiteral("/tmp/det52b/zkplan-card.png"));
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_EQ(Sql("select Year || '|' || Num || '|' || zkSpPlanState_ID || '|' || zkSpReestr_ID from zkPlan where ID = "
                  + std::to_string(newID)),
        std::to_string(next) + "|2-ЗК|1|195");

    // the demo plan with its year taken away: refused, and the database keeps it
    ASSERT_TRUE(list.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    {
        MessageLog boxes;
        TzkPlanCardFrm card(&list);
        ASSERT_TRUE(card.Init(list.CDS, 2));
        ASSERT_EQ(card.Mode(), 2);
        card.CDS->Edit();
        // The year 1900 counts as no year at all, which is how the test takes the year away
        // without writing a null.
        card.CDS->FieldByName(QStringLiteral("Year")).SetAsInteger(1900);
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().join(QStringLiteral("\n")).contains(QStringLiteral("Год должен быть указан!")))
            << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_TRUE(card.isVisible() || card.Mode() == 2);
    }
    // Asked from the database and not from the card: the refused 1900 was not written.
    EXPECT_EQ(Sql("select Year from zkPlan where ID = 1"), "2024");
}

TEST_F(ZkPlanTest, ANewPlanClosedUnsavedGoesWithTheCard)
{
    TzkPlanSpisFrm list;
    ASSERT_TRUE(list.Init(false));
    const int before = list.CDS->RecordCount();
    {
        MessageLog boxes; // the question about the changes: "Да", they are dropped
        TzkPlanCardFrm card(&list);
        ASSERT_TRUE(card.Init(list.CDS, 3));
        card.show();
        card.Press(card.ExitBtn);
    }
    // The list is read anew, so that a row left in its dataset by the card cannot hide or imitate
    // one in the table; both counts are then compared with the start.
    list.Load();
    EXPECT_EQ(list.CDS->RecordCount(), before);
    EXPECT_EQ(Sql("select count(*) from zkPlan"), std::to_string(before));
}

} // namespace
