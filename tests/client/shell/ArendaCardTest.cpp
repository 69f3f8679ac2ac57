// The contract block cards over a real ormhost on the demo database: the former school leased to two
// entrepreneurs under two contracts of one group shows both contracts with their agreements, the embedded
// card follows the tree; the group operations refuse when the caller's row has moved to another group
// and leave the caller's row with the contract's new group; the contract list opens a main contract in
// its block card, where a changed contract is saved and found again; a buy-out makes the land contract
// under it from its block.
#include "MainWindowFixture.h"
#include "client/forms/FieldValues.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArSpisForm.h"
#include "client/leases/ArendaCardForm.h"
#include "client/leases/LArCardForm.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/OrmelDBTreeList.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidgetItem>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using leases::TArendaCardFrm;
using leases::TLArendaCardFrm;

namespace {

class ArendaCardTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
    }
    void TearDown() override
    {
        FLists.clear();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    std::string Value(const std::string& ASQL)
    {
        PgConn c = Db();
        return PgValue(c.get(), ASQL);
    }
    // The caller's list: the register item's rows under the condition, as the contract list opens them.
    db::TDataSet* List(const char* AWorkName, int AQueryKind, const QString& AWhere)
    {
        FLists.push_back(services::GetNewReestrDataSet(AQueryKind));
        QString text;
        services::TReestrFilterOptions options;
        options.WhereSQL = AWhere;
        EXPECT_TRUE(services::ApplyReestrMenuFilter(
            services::GetReestrItemByWorkName(QString::fromLatin1(AWorkName)), FLists.back().get(), text, options));
        return FLists.back().get();
    }
    int Item(const char* AWorkName) { return services::GetReestrItemByWorkName(QString::fromLatin1(AWorkName))->ID; }
    // The outer row moved to another group behind the block's back.
    static void MoveOuterRow(db::TDataSet* AOuter, int AGroup)
    {
        auto* c = dynamic_cast<db::TClientDataSet*>(AOuter);
        c->SetLogChanges(false);
        c->Edit();
        c->FieldByName(QStringLiteral("Group_ID")).SetValue(Variant(int32_t(AGroup)));
        c->Post();
        c->SetLogChanges(true);
    }
    std::unique_ptr<TMain> FMain;
    std::vector<std::unique_ptr<db::TDataSet>> FLists;
};

int ID(db::TDataSet* ADataSet)
{
    return forms::IntOf(ADataSet, "ID");
}

// The tree's shown column captions, left to right.
QStringList ShownColumns(ui::TOrmelDBTreeList& ATree)
{
    QStringList captions;
    const QHeaderView* header = ATree.header();
    for (int v = 0; v < header->count(); ++v)
        if (const int logical = header->logicalIndex(v); !header->isSectionHidden(logical))
            captions << ATree.model()->headerData(logical, Qt::Horizontal).toString();
    return captions;
}

} // namespace

TEST_F(ArendaCardTest, AGroupOfTwoContractsShowsBothWithTheirAgreementsAndTheCardFollowsTheTree)
{
    MessageLog messages;
    db::TDataSet* outer = List("sArenda", 5, QStringLiteral("M.ID = 5703"));
    ASSERT_EQ(outer->RecordCount(), 1);
    TArendaCardFrm card;
    ASSERT_TRUE(card.FirstInit(outer, Item("sArenda"), 1, true, nullptr));
    ASSERT_NE(card.TreeCDS, nullptr);
    EXPECT_EQ(card.TreeCDS->RecordCount(), 4);
    // two contracts at the top by their start, each with its agreement below it
    QAbstractItemModel& tree = *card.TreeDBGrid->model();
    ASSERT_EQ(tree.rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(tree.rowCount(tree.index(r, 0)), 1);
    QList<int> byStart;
    for (card.TreeCDS->First(); !card.TreeCDS->Eof(); card.TreeCDS->Next())
        byStart << ID(card.TreeCDS);
    EXPECT_EQ(byStart, (QList<int> {5701, 5703, 5702, 5704}));
    ASSERT_TRUE(card.TreeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(5703)))); // back where the walk began
    // the block stands on the caller's contract, shown for viewing in the embedded card
    card.show();
    ASSERT_NE(card.ArCardFrm, nullptr);
    EXPECT_EQ(ID(card.ArCardFrm->CDS), 5703);
    EXPECT_EQ(card.Mode, 1);
    EXPECT_FALSE(card.windowTitle().isEmpty());
    EXPECT_TRUE(card.EditBtn->isEnabled());
    EXPECT_FALSE(card.SaveBtn->isEnabled());
    EXPECT_TRUE(card.AddDSBtn->isEnabled());
    EXPECT_TRUE(card.OutGroupDogBtn->isEnabled());
    EXPECT_FALSE(card.IsClosedLabel->isVisible());
    // a move in the tree shows that document; an agreement offers neither an agreement nor a group move
    ASSERT_TRUE(card.TreeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(5704))));
    EXPECT_EQ(ID(card.ArCardFrm->CDS), 5704);
    EXPECT_EQ(card.ArCardFrm->Mode(), 1);
    EXPECT_FALSE(card.AddDSBtn->isEnabled());
    EXPECT_FALSE(card.InGroupDogBtn->isEnabled());
    // "как..." copies contracts only
    card.AddAsBtn->click();
    EXPECT_EQ(card.Mode, 1);
    // an agreement's "Добавить" prepares a document of the same contract
    card.AddBtn->click();
    EXPECT_EQ(card.Mode, 3);
    EXPECT_EQ(card.NewMainID, 5703);
    EXPECT_EQ(card.IsDopSogl, 1);
    card.CancelBtn->click();
    EXPECT_EQ(card.Mode, 1);
    EXPECT_EQ(std::stoi(Value("select count(*) from Arenda where Group_ID = 5701")), 4);
    if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
        card.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/ArendaCardFrm-group.png"));
    card.close();
}

TEST_F(ArendaCardTest, TheGroupOperationsRefuseWhenTheCallersRowMovedAndLeavingGivesItTheNewGroup)
{
    MessageLog messages;
    // the contract kind keeps no shares: joining is refused before anything else
    db::TDataSet* outer = List("sArenda", 5, QStringLiteral("M.ID = 5701"));
    {
        TArendaCardFrm card;
        ASSERT_TRUE(card.FirstInit(outer, Item("sArenda"), 1, true, nullptr));
        card.show();
        card.InGroupDogBtn->click();
        ASSERT_EQ(Warnings.size(), 1);
        EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("Для данного типа договора не активна опция работы с долями!")));
        // the caller's row moved meanwhile: leaving is refused with the reopen message, nothing changes
        MoveOuterRow(outer, 999);
        card.OutGroupDogBtn->click();
        ASSERT_EQ(Warnings.size(), 2);
        EXPECT_EQ(Warnings[1],
            QStringLiteral(
                "В настоящий момент операция невозможна.\r\nЗакройте карточку, откройте ее снова и повторите операцию."));
        EXPECT_EQ(Value("select Group_ID from Arenda where ID = 5701"), "5701");
        MoveOuterRow(outer, 5701);
        card.close();
    }
    {
        // leaving: the contract and its agreement get a group of their own, the caller's row carries it
        TArendaCardFrm card;
        ASSERT_TRUE(card.FirstInit(outer, Item("sArenda"), 1, true, nullptr));
        card.show();
        card.OutGroupDogBtn->click();
        EXPECT_EQ(Warnings.size(), 2);
        const std::string group = Value("select Group_ID from Arenda where ID = 5701");
        EXPECT_NE(group, "5701");
        EXPECT_EQ(Value("select Group_ID from Arenda where ID = 5702"), group);
        EXPECT_EQ(Value("select Group_ID from Arenda where ID = 5703"), "5701");
        EXPECT_EQ(card.TreeCDS->RecordCount(), 2); // the old group: the other contract and its agreement
        card.close();
        EXPECT_EQ(ID(outer), 5701);
        EXPECT_EQ(std::to_string(forms::IntOf(outer, "Group_ID")), group);
    }
}

TEST_F(ArendaCardTest, TheLandBlockRefusesToJoinWhenTheCallersRowMoved)
{
    db::TDataSet* outer = List("sLArenda", 8, QStringLiteral("M.ID = 700005701"));
    ASSERT_EQ(outer->RecordCount(), 1);
    MessageLog messages;
    TLArendaCardFrm card;
    ASSERT_TRUE(card.FirstInit(outer, Item("sLArenda"), 1, true));
    ASSERT_NE(card.LArCardFrm, nullptr);
    // two tenants' contracts, the first one's agreement and its continuation
    EXPECT_EQ(card.TreeCDS->RecordCount(), 4);
    EXPECT_EQ(card.TreeDBGrid->model()->rowCount(), 3);
    card.show();
    EXPECT_EQ(ID(card.LArCardFrm->CDS), 700005701);
    MoveOuterRow(outer, 999);
    card.InGroupDogBtn->click();
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_EQ(Warnings[0],
        QStringLiteral("В настоящий момент операция невозможна.\r\nЗакройте карточку, откройте ее снова и повторите операцию."));
    MoveOuterRow(outer, 700005701);
    card.close();
}

TEST_F(ArendaCardTest, TheContractListOpensAMainContractInItsBlockWhereAChangeIsSavedAndFoundAgain)
{
    MessageLog messages;
    QList<int> treeRows;
    QString prim;
    bool saved = false;
    QStringList columns, afterCancel;
    StepInModal<leases::TArSpisFrm>([&](leases::TArSpisFrm& list) {
        StepInModal<TArendaCardFrm>([&](TArendaCardFrm& block) {
            for (block.TreeCDS->First(); !block.TreeCDS->Eof(); block.TreeCDS->Next())
                treeRows << ID(block.TreeCDS);
            columns = ShownColumns(*block.TreeDBGrid);
            ASSERT_TRUE(block.TreeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(5701))));
            block.EditBtn->click();
            ASSERT_EQ(block.Mode, 2);
            forms::PutValue(block.ArCardFrm->CDS, "Prim", QStringLiteral("Первый этаж здания под учебный центр и библиотеку"));
            block.SaveBtn->click();
            saved = block.Mode == 1;
            // an edit given up reads the block again; its tree keeps its columns
            block.EditBtn->click();
            block.CancelBtn->click();
            afterCancel = ShownColumns(*block.TreeDBGrid);
            block.close();
        });
        list.CardBtn->click();
        prim = forms::TextOf(list.CDS, "Prim");
        list.close();
    });
    services::ShowArSpis(services::GetReestrItemByWorkName(QStringLiteral("sArenda")), 0, false, QStringLiteral("M.ID=5701"),
        QStringLiteral("Код=5701"));
    EXPECT_EQ(treeRows, (QList<int> {5701, 5703, 5702, 5704}));
    EXPECT_TRUE(columns.contains(QStringLiteral("Код"))) << columns.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(afterCancel, columns);
    EXPECT_TRUE(saved) << Errors.join(QStringLiteral(" | ")).toStdString() << Warnings.join(QStringLiteral(" | ")).toStdString()
                       << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Value("select Prim from Arenda where ID = 5701"), "Первый этаж здания под учебный центр и библиотеку");
    // the caller's row follows the saved contract
    EXPECT_EQ(prim, QStringLiteral("Первый этаж здания под учебный центр и библиотеку"));
}

// The buy-out of premises 125 opened from its register in the main window: its block's "+" makes the land
// contract under the bought-out property in its own block card (register 189), which takes over the
// sale's number, dates and conditions, its two buyers and its three documents under new keys; the sale
// is linked to the saved land contract, and a cancelled land block leaves no contract and no link.
TEST_F(ArendaCardTest, ThePlusOfASaleMakesTheLandContractUnderItWithTheSalesSubjectsAndDocuments)
{
    TMainReestrPage* page = FMain->Reestrs;
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* node = page->FindNode(6500);
    ASSERT_NE(node, nullptr) << "the register of buy-outs is in the demo tree";
    page->InitReestrMenuNode(node);
    ASSERT_TRUE(page->CDS && page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(6500))));
    MessageLog messages;
    const std::string landBefore = Value("select count(*) from LArenda");
    struct TSeen {
        int Reestr = 0, Subjects = -1, Documents = -1;
        QString Number, Tenant, Caption;
        bool Saved = false, BlockSaved = false;
        int Linked = 0;
    };
    // one pass over the block: the land block is saved, or cancelled
    auto pass = [&](bool ASave) {
        TSeen seen;
        StepInModal<TArendaCardFrm>([&](TArendaCardFrm& block) {
            ASSERT_FALSE(block.LArendaPanel->isHidden());
            EXPECT_FALSE(block.AddLArendaBtn->isEnabled()) << "viewing";
            block.EditBtn->click();
            ASSERT_TRUE(block.AddLArendaBtn->isEnabled());
            StepInModal<TLArendaCardFrm>([&](TLArendaCardFrm& land) {
                ASSERT_NE(land.LArCardFrm, nullptr);
                leases::TLArCardFrm& card = *land.LArCardFrm;
                seen.Reestr = land.Reestr();
                seen.Number = forms::TextOf(card.CDS, "DogNum");
                seen.Tenant = forms::TextOf(card.CDS, "ArID");
                card.ShowPage(QStringLiteral("ArSubjTab"));
                card.ShowPage(QStringLiteral("DocTab"));
                seen.Subjects = card.DetailDataSet(QStringLiteral("ArSubj"))->RecordCount();
                seen.Documents = card.DetailDataSet(QStringLiteral("Docs"))->RecordCount();
                if (ASave) {
                    card.AddUNPThremeRow(2);
                    card.SetUNPThremeToDog(2);
                    land.SaveBtn->click();
                    seen.Saved = land.Mode == 1;
                }
                land.CancelBtn->click();
                land.close();
            });
            block.AddLArendaBtn->click();
            seen.Linked = forms::IntOf(block.CDS, "LArenda_ID");
            if (seen.Linked != 0) {
                EXPECT_TRUE(block.AddLArendaBtn->isHidden());
                EXPECT_FALSE(block.DelLArendaBtn->isHidden());
                block.SaveBtn->click();
                seen.BlockSaved = block.Mode == 1;
            } else
                block.CancelBtn->click();
            block.close();
        });
        page->ShowCard(1);
        return seen;
    };

    const TSeen cancelled = pass(false);
    EXPECT_EQ(cancelled.Reestr, 189) << "a buy-out leads to the land register 189";
    EXPECT_EQ(cancelled.Number, QStringLiteral("182/2025-004"));
    EXPECT_EQ(cancelled.Subjects, 2);
    EXPECT_EQ(cancelled.Documents, 3);
    EXPECT_EQ(cancelled.Linked, 0);
    EXPECT_EQ(Value("select count(*) from LArenda"), landBefore);
    EXPECT_EQ(Value("select coalesce(LArenda_ID, 0) from Arenda where ID = 6500"), "0");

    const TSeen saved = pass(true);
    ASSERT_TRUE(saved.Saved) << Errors.join(QStringLiteral(" | ")).toStdString() << " / "
                             << Warnings.join(QStringLiteral(" | ")).toStdString() << " / "
                             << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    ASSERT_NE(saved.Linked, 0);
    EXPECT_TRUE(saved.BlockSaved) << Errors.join(QStringLiteral(" | ")).toStdString() << " / "
                                  << Warnings.join(QStringLiteral(" | ")).toStdString() << " / "
                                  << messages.Texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(saved.Tenant, QStringLiteral("307")) << "the main buyer";
    const std::string key = std::to_string(saved.Linked);
    EXPECT_EQ(Value("select coalesce(LArenda_ID, 0) from Arenda where ID = 6500"), key) << "the sale is linked";
    EXPECT_EQ(Value("select SpLArDogType_ID || '|' || DogNum || '|' || to_char(BegDat, 'YYYY-MM-DD') || '|' || UstRegNum || "
                    "'|' || Osob from LArenda where ID = "
                  + key),
        "189|182/2025-004|2025-02-10|66-01/2025-0311|Оплата в рассрочку на пять лет");
    EXPECT_EQ(Value("select string_agg(Subj_ID || ':' || SpSubjType_ID, ',' order by Subj_ID) from ArSubj where Key_ID = " + key
                  + " and ID not in (6500, 6501)"),
        "307:1,308:11");
    EXPECT_EQ(
        Value("select string_agg(NDoc, ',' order by NDoc) from Docs where Key_ID = " + key + " and ID not between 6500 and 6502"),
        "214-р,88,б/н");
    EXPECT_EQ(
        Value("select count(*) from Docs where Key_ID = 6500") + "|" + Value("select count(*) from ArSubj where Key_ID = 6500"),
        "3|2")
        << "the sale keeps its own rows";
}

// The block's operation buttons by mode, closing, lock and the document's place in the contract.
TEST(BlockCardStates, TheOperationsFollowTheModeTheClosingTheLockAndTheDocument)
{
    struct TCase {
        const char* Name;
        bool Land;
        int Mode;
        bool Closed, Locked, Agreement;
        // AddDS, AddNext, AddGroupDog, InGroupDog, OutGroupDog, AddNextGroup, closing operation
        bool AddDS, AddNext, AddGroup, InGroup, OutGroup, NextGroup;
        int ClosedOper;
    };
    const TCase cases[] = {
        {"an open contract viewed", false, 1, false, false, false, true, true, true, true, true, true, 141},
        {"in edit no group moves", false, 2, false, false, false, true, true, true, false, false, false, 141},
        {"a closed contract", false, 1, true, false, false, false, false, false, false, false, false, 142},
        {"a locked contract takes no agreement", false, 1, false, true, false, false, true, true, true, true, true, 141},
        {"an agreement", false, 1, false, false, true, false, false, false, false, false, false, 141},
        {"a closed land contract is still re-issued", true, 1, true, false, false, false, true, true, false, false, false, 142},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        leases::TBlockStateInput in;
        in.Land = c.Land;
        in.Mode = c.Mode;
        in.Closed = c.Closed;
        in.Locked = c.Locked;
        in.HasParent = c.Agreement;
        in.CardAddEnabled = true;
        in.Right = [](int) { return true; };
        in.DopSoglRight = [] { return true; };
        in.AddPredRight = [] { return true; };
        const leases::TBlockStates s = leases::ComputeBlockStates(in);
        EXPECT_EQ(s.AddDS, c.AddDS);
        EXPECT_EQ(s.AddNext, c.AddNext);
        EXPECT_EQ(s.AddGroupDog, c.AddGroup);
        EXPECT_EQ(s.InGroupDog, c.InGroup);
        EXPECT_EQ(s.OutGroupDog, c.OutGroup);
        EXPECT_EQ(s.AddNextGroup, c.NextGroup);
        EXPECT_EQ(s.ClosedOper, c.ClosedOper);
        EXPECT_EQ(s.ClosedShown, c.Closed);
    }
    // without the group right nothing moves into or out of a group
    leases::TBlockStateInput in;
    in.Right = [](int AOper) { return AOper != 36 && AOper != 37; };
    const leases::TBlockStates s = leases::ComputeBlockStates(in);
    EXPECT_FALSE(s.InGroupDog || s.OutGroupDog || s.AddGroupDog || s.AddNextGroup);
    EXPECT_TRUE(s.AddNext && s.AddDS);
}

// Inside a block a lease offers the other forms of contract (sale, exchange, gift) as a copy into the
// block, when viewing only; a lease card of its own does not.
TEST_F(ArendaCardTest, TheLeaseInABlockAddsAContractOfAnotherFormAsACopy)
{
    MessageLog messages;
    db::TDataSet* outer = List("sArenda", 5, QStringLiteral("M.ID = 5701"));
    ASSERT_EQ(outer->RecordCount(), 1);
    TArendaCardFrm card;
    ASSERT_TRUE(card.FirstInit(outer, Item("sArenda"), 1, true, nullptr));
    card.show();
    leases::TArCardFrm* lease = card.ArCardFrm;
    ASSERT_NE(lease, nullptr);
    ASSERT_NE(lease->NAddAsOther, nullptr);
    Q_EMIT lease->OperationPopupMenu->aboutToShow();
    QAction* item = lease->NAddAsOther->menuAction();
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isEnabled());
    QStringList captions;
    for (QAction* a : lease->NAddAsOther->actions())
        captions << a->text() + QLatin1Char('=') + a->property("Tag").toString();
    EXPECT_EQ(captions,
        (QStringList {QStringLiteral("Купля-продажа имущества=133"), QStringLiteral("Мена=183"), QStringLiteral("Дарение=186")}));
    lease->NAddAsOther->actions().at(2)->trigger();
    EXPECT_EQ(lease->Mode(), 3) << "the copy is a new row once opened";
    EXPECT_EQ(lease->Reestr(), 186);
    EXPECT_EQ(forms::IntOf(lease->CDS, "SpArDogType_ID"), 186);
    Q_EMIT lease->OperationPopupMenu->aboutToShow();
    EXPECT_FALSE(item->isEnabled()) << "while adding";
    lease->CancelUpdatesCDS();

    leases::TArCardFrm alone;
    ASSERT_TRUE(alone.Init(outer, outer, 113, 10, 1, true, true, 0, 0, 0, false, false, nullptr, false));
    Q_EMIT alone.OperationPopupMenu->aboutToShow();
    EXPECT_FALSE(alone.NAddAsOther->menuAction()->isVisible());
}
