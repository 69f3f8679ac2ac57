// The sub-object tree over a real ormhost on the demo database, opened by the program's opener: house 160 with
// its four flats and a room of flat 1 (162). The tree stands on the asked node, counts the sub-objects, chooses,
// opens a node's card read-only on a copy holding that node, and adds nodes to the main window's mass-operation
// list, asking about the house itself.
#include "client/objects/TreeForm.h"
#include "MainWindowFixture.h"
#include "client/forms/ReestrListForm.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelDBTreeList.h"

#include <QPushButton>
#include <QStatusBar>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using objects::TTreeFrm;

namespace {

// Every test builds a main window, leaves a step with StepInModal and then calls ShowSubObjTree,
// which returns only when the step has closed the tree. The step therefore copies what it sees
// into locals, and the checks follow the call. Those locals start at values the checks reject, so
// a step that never ran cannot pass. ShowSubObjTree takes the register item, the object's key, the
// node to stand on (0 when none is asked for) and whether the tree is opened for a choice.
class TreeFormTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
    }
};

} // namespace

TEST_F(TreeFormTest, TheTreeOfAHouseStandsOnTheAskedNodeAndChoosesIt)
{
    TMain main(*FDM);
    QString status;
    int top = -1, flats = -1;
    int current = 0;
    bool choose = false;
    StepInModal<TTreeFrm>([&](TTreeFrm& tree) {
        status = tree.StatusBar->currentMessage();
        top = tree.DBGrid->model()->rowCount();
        // Row 0 at the top level is the house, so the count under that index covers its direct
        // children and leaves out the room one level deeper.
        flats = tree.DBGrid->model()->rowCount(tree.DBGrid->model()->index(0, 0));
        // Read from the grid's data set, which shows that its current record is the asked node.
        current = tree.DBGrid->DataSet()->FieldByName(QStringLiteral("ID")).AsInteger();
        choose = tree.OkBtn->isEnabled();
        tree.OkBtn->click();
    });
    const bool chosen = services::ShowSubObjTree(nullptr, forms::ReestrItemOfArg(-61), 160, 165, true);
    // The status counts all levels below the house: four flats and one room make 5, while the
    // model gives only 4 rows directly under it.
    EXPECT_EQ(status, QStringLiteral("Количество подобъектов=5"));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(flats, 4);
    EXPECT_EQ(current, 165);
    EXPECT_TRUE(choose);
    EXPECT_TRUE(chosen);
    // The call returns just whether a choice was made; the chosen key is left in SprChoice.
    EXPECT_EQ(services::SprChoice().ID, 165);

    // not for a choice: "Выбрать" stays off and a double click opens the card
    bool chooseOff = false;
    StepInModal<TTreeFrm>([&](TTreeFrm& tree) {
        chooseOff = !tree.OkBtn->isEnabled();
        tree.close();
    });
    services::ShowSubObjTree(nullptr, forms::ReestrItemOfArg(-61), 160, 0, false);
    EXPECT_TRUE(chooseOff);
}

TEST_F(TreeFormTest, ANodesCardOpensReadOnlyOnACopyHoldingThatNode)
{
    TMain main(*FDM);
    CardCalls cards;
    services::RegisterServiceWindow(QStringLiteral("TAppartCardFrm"), [&cards]() -> std::unique_ptr<services::IServiceWindow> {
        return std::make_unique<StandInCard>(cards, QStringLiteral("TAppartCardFrm"));
    });
    int rowInCard = 0;
    // Looks at the copy during the call, while the tree's step is still running, and keeps just
    // the key. -1 stands for a copy that is absent, closed or empty.
    cards.OnCall = [&] {
        db::TDataSet* copy = cards.Calls.back().DataSets.empty() ? nullptr : cards.Calls.back().DataSets.front();
        rowInCard = copy && copy->Active() && !copy->IsEmpty() ? copy->FieldByName(QStringLiteral("ID")).AsInteger() : -1;
    };
    StepInModal<TTreeFrm>([&](TTreeFrm& tree) {
        tree.CardBtn->click();
        tree.close();
    });
    services::ShowSubObjTree(nullptr, forms::ReestrItemOfArg(-61), 160, 165, true);
    ASSERT_EQ(cards.Calls.size(), 1u);
    EXPECT_EQ(rowInCard, 165); // a sub-object of a sub-object, read through "Parent"
    services::UnregisterServiceWindows();
}

TEST_F(TreeFormTest, AllNodesGoToTheMassOperationListTheHouseOnlyWhenAskedFor)
{
    TMain main(*FDM);
    main.show();
    int withoutHouse = -1, withHouse = -1;
    StepInModal<TTreeFrm>([&](TTreeFrm& tree) {
        IMassOperWindow* list = MainMassOperList() ? MainMassOperList()() : nullptr;
        ASSERT_TRUE(list);
        // Emptied before each run, so that ObjCount gives what this one command added.
        list->ClearObjects();
        // The answer has to be in place before the trigger, because the question is put while the
        // command runs.
        Answers = {2}; // "Нет"
        tree.AddAllObjForMassOperN->trigger();
        withoutHouse = list->ObjCount();
        list->ClearObjects();
        Answers = {1}; // "Да"
        tree.AddAllObjForMassOperN->trigger();
        withHouse = list->ObjCount();
        tree.close();
    });
    services::ShowSubObjTree(nullptr, forms::ReestrItemOfArg(-61), 160, 0, false);
    // Four flats and the room make 5; with the house itself it is 6.
    EXPECT_EQ(withoutHouse, 5);
    EXPECT_EQ(withHouse, 6);
    ASSERT_FALSE(Questions.isEmpty());
    EXPECT_EQ(Questions.back(), QStringLiteral("Включая сам объект учета?"));
    main.close();
}

TEST_F(TreeFormTest, AnObjectWithoutSubObjectsIsATreeOfItsOwnNodeCountingNone)
{
    TMain main(*FDM);
    QString status;
    int top = -1, below = -1;
    StepInModal<TTreeFrm>([&](TTreeFrm& tree) {
        status = tree.StatusBar->currentMessage();
        top = tree.DBGrid->model()->rowCount();
        below = tree.DBGrid->model()->rowCount(tree.DBGrid->model()->index(0, 0));
        tree.close();
    });
    services::ShowSubObjTree(nullptr, forms::ReestrItemOfArg(-2), 125, 0, false);
    // The root node is the object itself and is not counted, so a tree with one row still reports
    // 0.
    EXPECT_EQ(status, QStringLiteral("Количество подобъектов=0"));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(below, 0);
}

TEST_F(TreeFormTest, TheResettlementHousesTreeHoldsItsFlatsAndTheRoomsOfItsSecondFlat)
{
    TMain main(*FDM);
    QString status;
    int top = -1, flats = -1, rooms = -1;
    StepInModal<TTreeFrm>([&](TTreeFrm& tree) {
        status = tree.StatusBar->currentMessage();
        const QAbstractItemModel* m = tree.DBGrid->model();
        top = m->rowCount();
        const QModelIndex house = m->index(0, 0);
        flats = m->rowCount(house);
        // by code: 709310, 709311 (the flat of two rooms), 709314
        rooms = m->rowCount(m->index(1, 0, house));
        tree.close();
    });
    services::ShowSubObjTree(nullptr, forms::ReestrItemOfArg(-61), 709300, 0, false);
    // Three flats and the two rooms of the second one make 5.
    EXPECT_EQ(status, QStringLiteral("Количество подобъектов=5"));
    EXPECT_EQ(top, 1);
    EXPECT_EQ(flats, 3);
    EXPECT_EQ(rooms, 2);
}
