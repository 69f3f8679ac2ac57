// The object card's plan over a real ormhost on the demo database: the viewer library is given no
// connection, reads the main object's rows through the card's host, read-only, and is refused once closed.
#include "AppartCardFixture.h"
#include "BuildPaths.h"
#include "MainWindowFixture.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/core/LibraryFolder.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "plugins/include/OrmelPluginApi.h"

#include <QPushButton>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::objects::TAppartCardFrm;

namespace {

class FloorPlanViewerTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        client::services::SetOutsideLibraryDir(OutsideLibsDir());
        // held, so what the viewer keeps outlives the card's unloading of it
        FLib = dlopen(client::services::ImageDllPath().toLocal8Bit().constData(), RTLD_NOW);
        ASSERT_TRUE(FLib) << dlerror();
        FArgs = reinterpret_cast<int32_t (*)(int32_t)>(dlsym(FLib, "LastFloorArgs"));
        FRows = reinterpret_cast<const char16_t* (*)()>(dlsym(FLib, "LastPlanRows"));
        FAgain = reinterpret_cast<int32_t (*)()>(dlsym(FLib, "ReadAgainAfterClose"));
        ASSERT_TRUE(FArgs && FRows && FAgain);
    }
    void TearDown() override
    {
        FCard.reset();
        FList.reset();
        FMain.reset();
        client::services::SetOutsideLibraryDir(QString());
        if (FLib)
            dlclose(FLib);
        MainWindowBaseTest::TearDown();
    }
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
    void* FLib = nullptr;
    int32_t (*FArgs)(int32_t) = nullptr;
    const char16_t* (*FRows)() = nullptr;
    int32_t (*FAgain)() = nullptr;
};

// Premises 125: the plan button reads the objects of its main object through the session, in view and in edit.
TEST_F(FloorPlanViewerTest, ThePlanReadsTheMainObjectsRowsThroughTheCardAndNothingAfterItCloses)
{
    MessageLog messages;
    const int mainID = std::stoi(Sql("select Main_ID from Appart where ID = 125"));
    const QString planRows = QString::fromStdString(
        Sql("select string_agg(ID::text, ',' order by ID) from Appart where Main_ID = " + std::to_string(mainID)));
    ASSERT_FALSE(planRows.isEmpty());
    struct Case {
        int Mode;
        bool ReadOnly;
    };
    for (const Case c : {Case {1, true}, Case {2, false}}) {
        SCOPED_TRACE(c.Mode);
        FCard = OpenAppartCard(125, c.Mode, FList);
        ASSERT_FALSE(FCard->PlanBtn->isHidden()) << "the viewer is there: the card offers the plan";
        const int32_t calls = FArgs(3);
        FCard->PlanBtn->click();
        ASSERT_EQ(FArgs(3), calls + 1);
        EXPECT_EQ(FArgs(0), 125);
        EXPECT_EQ(FArgs(1), 0) << "not a demonstration";
        EXPECT_EQ(FArgs(2) != 0, c.ReadOnly);
        EXPECT_EQ(FArgs(4), 1) << "the viewer gets the card's host, and no text at all";
        EXPECT_EQ(FArgs(5), mainID);
        EXPECT_EQ(FArgs(6), OP_S_OK);
        EXPECT_EQ(QString::fromUtf16(FRows()), planRows);
        EXPECT_TRUE(OPFailed(FArgs(7))) << "the rows it reads cannot be changed";
        EXPECT_EQ(FAgain(), OP_E_ACCESSDENIED) << "a host kept past the viewer's close answers nothing";
        FCard.reset();
        FList.reset();
    }
}

} // namespace
