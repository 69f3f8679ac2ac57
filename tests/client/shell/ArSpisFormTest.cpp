// The contract lists over a real ormhost on the demo database, opened through the program's openers: a chooser
// refuses a closed contract and hands the chosen one's dates to its caller; the tree of a contract holds its
// supplementary agreements and opens every document in the contract card; embedded in a subject's card a list
// shows that subject's contracts only, the subject's ID bound to the query, never written into it.
#include "client/leases/ArSpisForm.h"
#include "MainWindowFixture.h"
#include "client/forms/CardForm.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/UrFizCardForm.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/DataSetModel.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>
#include <QPushButton>
#include <set>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using leases::TArSpisFrm;
using leases::TLArSpisFrm;

namespace {

// Adds the window hooks to the main window fixture, so that the program's openers can be called as
// they are from a menu.
class ArSpisTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // looked for here before anything is built on top of it.
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
    }
};

// A set serves here because the tests ask which contracts are listed and not in what order;
// repeated IDs fold into one. The cursor ends past the last row, so the tests call Locate before
// they act on a contract.
std::set<int> IDs(db::TDataSet& ADataSet)
{
    std::set<int> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        r.insert(ADataSet.FieldByName(QStringLiteral("ID")).AsInteger());
    return r;
}

const services::TReestrMenuItem* Item(const char* AWorkName)
{
    return services::GetReestrItemByWorkName(QString::fromLatin1(AWorkName));
}

} // namespace

TEST_F(ArSpisTest, TheChooserRefusesAClosedContractAndGivesTheChosenOnesDates)
{
    TMain main(*FDM);
    std::set<int> listed;
    QString title;
    bool chooseShown = false;
    // Armed before ShowArSpis, which returns only when the list has closed. What the checks need
    // is copied out inside the step, since the list belongs to the opener.
    StepInModal<TArSpisFrm>([&](TArSpisFrm& list) {
        listed = IDs(*list.CDS);
        title = list.windowTitle();
        chooseShown = !list.OkBtn->isHidden() && list.OkBtn->isEnabled();
        ASSERT_TRUE(list.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(5))));
        // The refusal must leave the list open, so that another contract can be chosen in the same
        // window.
        list.OkBtn->click(); // 130/2019-031 is closed
        EXPECT_TRUE(list.isVisible());
        ASSERT_TRUE(list.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
        list.OkBtn->click();
    });
    // The third argument makes the list a chooser with an OK button, and the fourth narrows it to
    // contracts 2 and 5, one open and one closed.
    const bool chosen = services::ShowArSpis(Item("sArenda"), 0, true, QStringLiteral("M.ID in (2, 5)"), QStringLiteral("два"));
    EXPECT_EQ(listed, (std::set<int> {2, 5}));
    EXPECT_TRUE(chooseShown);
    EXPECT_FALSE(title.isEmpty());
    // Exactly one warning: contract 5 was refused and contract 2 went through without a word.
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_EQ(Warnings[0], QStringLiteral("Договор \"Закрыт\".\rОперации с \"закрытым\" договором запрещены"));
    ASSERT_TRUE(chosen);
    // The opener itself returns only whether something was chosen; the contract and its dates are
    // read from this shared record afterwards.
    const services::tSprCommonRecord& choice = services::SprChoice();
    EXPECT_EQ(choice.ID, 2);
    EXPECT_EQ(choice.Other.AsDateTime().ToQDate(), QDate(2023, 7, 1)); // BegDat
    EXPECT_EQ(choice.Other1.AsDateTime().ToQDate(), QDate(2026, 6, 30)); // PlanEndDat
    // Contract 2 has no EndDat, and it arrives as an empty value, not as some date.
    EXPECT_TRUE(choice.Other2.IsEmptyOrNull()); // EndDat
}

TEST_F(ArSpisTest, AMainContractOpensInItsBlockCardAndItsTreeOpensEveryDocumentInTheContractCard)
{
    TMain main(*FDM);
    // 130/2022-001 (1) and its supplementary agreement 130/2022-001/1 (8): the tree of the contract from its row
    CardCalls cards;
    for (const char* name : {"TArCardFrm", "TArendaCardFrm.FirstInit"})
        services::RegisterServiceWindow(QString::fromLatin1(name), [&cards, name]() -> std::unique_ptr<services::IServiceWindow> {
            return std::make_unique<StandInCard>(cards, QString::fromLatin1(name));
        });
    std::set<int> treeRows, listRows;
    QString treeTitle;
    int treeTop = -1, treeChildren = -1;
    bool addHidden = false;
    StepInModal<TArSpisFrm>([&](TArSpisFrm& list) {
        listRows = IDs(*list.CDS);
        // Armed from inside the outer step because the tree is a second window of the same type.
        // The outer list has already been met, so this step waits for the one TreeBtn opens.
        StepInModal<TArSpisFrm>([&](TArSpisFrm& tree) {
            treeRows = IDs(*tree.CDS);
            treeTitle = tree.windowTitle();
            addHidden = tree.AddBtn->isHidden() && tree.FilterBtn->isHidden();
            ASSERT_TRUE(tree.ShowTree);
            ASSERT_FALSE(tree.ArTreeDBGrid->isHidden());
            EXPECT_TRUE(tree.cxDBGridContainer->isHidden());
            treeTop = tree.ArTreeDBGrid->model()->rowCount();
            // Counts the children of the first top row. Contract 1 stands at the top with
            // agreement 8 under it, which gives one and one.
            treeChildren = tree.ArTreeDBGrid->model()->rowCount(tree.ArTreeDBGrid->model()->index(0, 0));
            // the agreement and, inside the tree, the main contract too open in the contract card
            for (int id : {8, 1}) {
                // The agreement comes first and the main contract second; both go to the contract
                // card here, although contract 1 opens in the block card from the plain list.
                ASSERT_TRUE(tree.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id))));
                tree.CardBtn->click();
            }
            tree.close();
        });
        // outside the tree a main contract opens in its block card
        list.CardBtn->click();
        // Returns only when the tree has been closed by the inner step, so the list can be closed
        // right after it.
        list.TreeBtn->click();
        list.close();
    });
    // The condition M.ID=1 limits the list to one row, yet the tree still holds 1 and 8: it is
    // filled by contract and not by the list's condition.
    services::ShowArSpis(Item("sArenda"), 0, false, QStringLiteral("M.ID=1"), QStringLiteral("Код=1"));
    EXPECT_EQ(listRows, std::set<int> {1});
    EXPECT_EQ(treeRows, (std::set<int> {1, 8}));
    EXPECT_EQ(treeTitle, QStringLiteral("Дерево документов"));
    EXPECT_TRUE(addHidden);
    EXPECT_EQ(treeTop, 1);
    EXPECT_EQ(treeChildren, 1);
    QStringList called;
    for (const CardCalls::Call& c : cards.Calls)
        called << c.ClassName;
    // One call from the list and then two from the tree, in the order of the clicks.
    EXPECT_EQ(called,
        (QStringList {QStringLiteral("TArendaCardFrm.FirstInit"), QStringLiteral("TArCardFrm"), QStringLiteral("TArCardFrm")}));
    services::UnregisterServiceWindows();
}

TEST_F(ArSpisTest, EmbeddedInASubjectsCardTheListShowsThatSubjectsContractsOnly)
{
    TMain main(*FDM);
    // Takes the first subject of contract 1 from the database, so the list is sure to have a
    // contract to show for it.
    const int tenant = std::stoi(Sql("select Subj_ID from ArSubj where Key_ID = 1 and SpSubjType_ID = 1 order by ID limit 1"));
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(7) : nullptr; // "Юридические лица"
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    // The register list is put on the subject's row before the card is opened from that data set.
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(tenant))));
    subjects::TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7,
        std::stoi(Sql("select SpReestr_ID from UrFiz where ID = " + std::to_string(tenant))), 1));
    TArSpisFrm list;
    list.Init(card, QStringLiteral("UrFizArenda"));
    ASSERT_NE(list.CDS, nullptr);
    ASSERT_TRUE(list.CDS->Active());
    // Counts the same contracts independently of the list's query. The count is distinct because
    // one subject may appear in a contract more than once, and the Parent_ID condition keeps
    // supplementary agreements out.
    const std::string expected = "select count(distinct a.Main_ID) from Arenda a join ArSubj s on s.Key_ID = a.Main_ID "
                                 "where s.SpSubjType_ID in (1, 10) and s.Subj_ID = "
        + std::to_string(tenant) + " and a.Parent_ID is null and a.SpArDogType_ID in (113, 131, 133, 159, 161, 183, 186)";
    EXPECT_EQ(list.CDS->RecordCount(), std::stoi(Sql(expected)));
    // Rules out a match of zero with zero: the subject was taken from contract 1, so that contract
    // must be listed.
    EXPECT_TRUE(IDs(*list.CDS).contains(1));
    EXPECT_EQ(list.ParentCDSID, tenant);
    EXPECT_EQ(list.FilterSTR, QStringLiteral("Среди субъектов договора присутствует данное лицо"));
    EXPECT_TRUE(list.FilterBtn->isHidden());

    // Each alias this list supports must keep the placeholder in its condition, so the subject's
    // ID is passed as a parameter whichever alias is used.
    for (const char* alias : {"Zalog", "UrFizNalog", "UrFizArOther", "UrFizArenda"}) {
        const auto* e = list.EmbeddingOf(QString::fromLatin1(alias));
        ASSERT_TRUE(e) << alias;
        EXPECT_TRUE(QString::fromLatin1(e->WhereSQL).contains(QStringLiteral(":ParentCDSID"))) << alias;
    }
    // a foreign alias is refused, in each twin's words
    try {
        // Tried on the list already embedded under another alias. The failure line after it is
        // reached only if no error is thrown.
        list.Init(card, QStringLiteral("UrFizLArenda"));
        ADD_FAILURE() << "a land alias on the property list";
    } catch (const EOrmelError& err) {
        EXPECT_EQ(err.Message(), QStringLiteral("Инициализация формы под другим псевдонимом запрещена! Сообщите разработчикам!"));
    }
    TLArSpisFrm land;
    try {
        land.Init(card, QStringLiteral("Zalog"));
        ADD_FAILURE() << "a property alias on the land list";
    } catch (const EOrmelError& err) {
        EXPECT_EQ(err.Message(), QStringLiteral("Форма не поддерживает инициализацию с псевдонимом \"Zalog\""));
    }
}

TEST_F(ArSpisTest, TheLandListShowsItsContractsWithItsOwnColumns)
{
    TMain main(*FDM);
    std::set<int> listed;
    QString header;
    StepInModal<TLArSpisFrm>([&](TLArSpisFrm& list) {
        listed = IDs(*list.CDS);
        // A missing column gives a negative index and leaves header empty, so the comparison of
        // the caption at the end fails as well.
        const int c = ui::FindColumnIndexByFieldName(*list.View, QStringLiteral("DogPlanEndDat"));
        if (c >= 0)
            header = list.View->model()->headerData(c, Qt::Horizontal).toString();
        list.close();
    });
    services::ShowLArSpis(Item("sLArenda"), 0, false, QStringLiteral("M.ID in (700000001, 700000002)"), QStringLiteral("два"));
    EXPECT_EQ(listed, (std::set<int> {700000001, 700000002}));
    EXPECT_EQ(header, QStringLiteral("Планируемое расторжение с учетом продлений"));
}

// The pledge register of a department's tree: the query spells the pledger's small-business mark out ("Да" or
// nothing, thirty characters), and the main window's list shows it as the lease lists do, a box under "СМП"
// rather than the word.
TEST_F(ArSpisTest, ThePledgeRegisterShowsTheSmallBusinessMarkAsABox)
{
    // Hangs a pledge register under menu node 9, so that the tree has node 990 to open. It has to
    // be there before the main window is built.
    Sql("insert into cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, "
        "WorkName) values (990, 1, 9, 9, 3, false, 'Залоги', 'Реестр залогов', 'sZalogForm');"
        "insert into cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) values (990, 990, 127, 1); select 1");
    // A null mark is read as 'N', so the restoring update has a value to write.
    const std::string was = Sql("select coalesce(IsSMBusiness, 'N') from UrFiz where ID = 306");
    // pledge 127/2023-001 (7) is given by subject 306
    for (const char* mark : {"Y", "N"}) {
        SCOPED_TRACE(mark);
        Sql(std::string("update UrFiz set IsSMBusiness = '") + mark + "' where ID = 306; select 1");
        // A new main window in each round, after the update, so that the list reads the mark just
        // written.
        TMain main(*FDM);
        TMainReestrPage* page = main.Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(990) : nullptr;
        ASSERT_NE(node, nullptr);
        page->InitReestrMenuNode(node);
        ASSERT_TRUE(page->CDS && page->cxDBGrid);
        ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(7))));
        ui::TDataSetModel& model = page->cxDBGrid->Model();
        const int c = model.ColumnOfField(QStringLiteral("ArIsSMBusiness"));
        ASSERT_GE(c, 0);
        EXPECT_EQ(model.Factory(c).Kind(), ui::TValueKind::vkFlag);
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), QStringLiteral("СМП"));
        // RecNo counts from one and the model's rows from zero, so record 1 is row 0.
        const int row = page->CDS->RecNo() - 1;
        const bool on = std::string(mark) == "Y";
        // The check state carries the mark, while the display text must be empty, or the word
        // would be painted next to the box.
        EXPECT_EQ(model.index(row, c).data(Qt::CheckStateRole).toInt(), on ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(model.index(row, c).data().toString(), QString()) << "no word beside the box";
        // DisplayText still spells the value out, and gives "Нет" for an unset mark although the
        // query returns nothing for it.
        EXPECT_EQ(model.DisplayText(row, c), on ? QStringLiteral("Да") : QStringLiteral("Нет"));
    }
    // The mark goes back to its earlier value, and the register row is deleted before the menu
    // item it refers to.
    Sql("update UrFiz set IsSMBusiness = '" + was
        + "' where ID = 306; delete from cfg.SpMenuReestr where ID = 990; "
          "delete from cfg.SpMenu where ID = 990; select 1");
}
