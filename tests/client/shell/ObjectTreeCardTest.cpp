// The object-tree card over a real ormhost on the demo database: a building shows its whole tree with the
// housing premises by flat; nothing opens on an empty list; a register of another kind is refused; the
// land plot card in it saves an edit that a new card finds again, and a refused save changes nothing; in
// layout design the design commands work on the embedded card's dock panels and bring back the defaults.
#include "MainWindowFixture.h"
#include "UiTestApp.h"
#include "client/forms/CardForm.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/AppartSpisForm.h"
#include "client/objects/CardForm.h"
#include "client/objects/LandCardForm.h"
#include "client/objects/NReestrForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/SqlText.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/CardSave.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Docking.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetTreeModel.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolBar>
#include <map>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class ObjectTreeCardTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM); // the system queries come with the main window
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
    // The outer list: the register item's rows under the condition, as a list window opens them.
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
    std::unique_ptr<TMain> FMain;
    std::vector<std::unique_ptr<db::TDataSet>> FLists;
};

TEST_F(ObjectTreeCardTest, ABuildingShowsItsWholeTreeAndHousingPremisesByFlat)
{
    db::TDataSet* houses = List("sAppartTable", 2, QStringLiteral("M.ID = 160"));
    ASSERT_EQ(houses->RecordCount(), 1);
    objects::TCardFrm card;
    ASSERT_TRUE(card.FirstInit(houses, Item("sAppartTable"), 1, true, 0, nullptr, nullptr, 0));
    ASSERT_NE(card.TreeCDS, nullptr);
    EXPECT_EQ(card.TreeCDS->RecordCount(), std::stoi(Value("select count(*) from Appart where Main_ID = 160")));
    EXPECT_EQ(card.TreeCDS->RecordCount(), 6);
    EXPECT_TRUE(card.TreeDBGrid->isEnabled());
    EXPECT_EQ(card.SysQueryID, 2);
    EXPECT_EQ(card.TreeCDS->FieldByName(QStringLiteral("ID")).AsInteger(), 160);
    // nested by the parents: the house alone at the top, its four flats under it, the room under its flat
    QAbstractItemModel& tree = *card.TreeDBGrid->model();
    ASSERT_EQ(tree.rowCount(), 1);
    const QModelIndex house = tree.index(0, 0);
    EXPECT_EQ(tree.rowCount(house), 4);
    int rooms = 0;
    for (int r = 0; r < tree.rowCount(house); ++r)
        rooms += tree.rowCount(tree.index(r, 0, house));
    EXPECT_EQ(rooms, 1);
    for (int c = 0; c < tree.columnCount(); ++c) {
        const bool shown = !card.TreeDBGrid->header()->isSectionHidden(c);
        EXPECT_FALSE(shown && tree.headerData(c, Qt::Horizontal).toString() == QStringLiteral("Parent_ID"));
    }

    // on a flat of the house (the tree reopened on it, as after a save): the housing premises by flat number
    card.ReOpenTree(160, 161);
    EXPECT_EQ(card.TreeCDS->FieldByName(QStringLiteral("ID")).AsInteger(), 161);
    QList<int> flats;
    for (card.TreeCDS->First(); !card.TreeCDS->Eof(); card.TreeCDS->Next())
        if (card.TreeCDS->FieldByName(QStringLiteral("SpReestr_ID")).AsInteger() == 1)
            flats << card.TreeCDS->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_EQ(flats, (QList<int> {162, 164, 161, 163}));
    if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty()) {
        card.show();
        card.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/CardFrm-house.png"));
    }
}

// After a save the tree stays on the sub-object saved: its row is the tree's current and selected one.
TEST_F(ObjectTreeCardTest, TheTreeKeepsTheSavedSubObjectSelected)
{
    db::TDataSet* houses = List("sAppartTable", 2, QStringLiteral("M.ID = 160"));
    ASSERT_EQ(houses->RecordCount(), 1);
    objects::TCardFrm card;
    ASSERT_TRUE(card.FirstInit(houses, Item("sAppartTable"), 1, true, 0, nullptr, nullptr, 0));
    card.show();
    ASSERT_NE(card.TreeCDS, nullptr);
    // the user picks flat 1 in the house's tree
    const QModelIndex flat = card.TreeDBGrid->TreeModel()->IndexOfKey(Variant(int32_t(162)));
    ASSERT_TRUE(flat.isValid());
    card.TreeDBGrid->setCurrentIndex(flat);
    ASSERT_NE(card.EmbeddedForm, nullptr);
    ASSERT_EQ(card.EmbeddedForm->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 162);
    auto selectedID = [&] {
        const QModelIndex current = card.TreeDBGrid->currentIndex();
        if (!current.isValid() || !card.TreeDBGrid->selectionModel()->isRowSelected(current.row(), current.parent()))
            return 0;
        const int column = card.TreeDBGrid->TreeModel()->Source()->ColumnOfField(QStringLiteral("ID"));
        return current.siblingAtColumn(column).data(Qt::EditRole).toInt();
    };
    EXPECT_EQ(selectedID(), 162) << "the picked flat";
    MessageLog messages;
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    db::TDataSet* row = card.EmbeddedForm->CDS;
    if (row->State() != db::dsEdit)
        row->Edit();
    row->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Квартира осмотрена"));
    card.SaveBtnClick();
    ASSERT_EQ(card.Mode(), 1) << (messages.Texts + ClientFixture::Errors + Errors).join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Value("select Prim from Appart where ID = 162"), "Квартира осмотрена");
    EXPECT_EQ(card.TreeCDS->FieldByName(QStringLiteral("ID")).AsInteger(), 162);
    EXPECT_EQ(selectedID(), 162) << "the saved flat is still the tree's selected row";
}

// The page of included objects lists every object its caption counts, whether the object names the card's record
// as its parent (house 160, flat 162 reached through the house's tree) or names no parent at all (house 110).
TEST_F(ObjectTreeCardTest, AHousesPremisesPageListsWhatItsCaptionCountsWhateverTheirParents)
{
    struct Case {
        int House, Object;
        QList<int> Included;
        const char* Word;
    };
    const Case cases[] = {{160, 160, {161, 162, 163, 164}, "Помещения"}, {110, 110, {112, 113, 114, 115, 116, 117}, "Помещения"},
        {160, 162, {165}, "Комнаты"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Object);
        db::TDataSet* houses = List("sAppartTable", 2, QStringLiteral("M.ID = %1").arg(c.House));
        ASSERT_EQ(houses->RecordCount(), 1);
        objects::TCardFrm card;
        ASSERT_TRUE(card.FirstInit(houses, Item("sAppartTable"), 1, true, 0, nullptr, nullptr, 0));
        card.show();
        QApplication::processEvents();
        // the user steps down the tree to the object
        for (card.TreeCDS->First(); !card.TreeCDS->Eof(); card.TreeCDS->Next())
            if (card.TreeCDS->FieldByName(QStringLiteral("ID")).AsInteger() == c.Object)
                break;
        QApplication::processEvents();
        objects::TAppartCardFrm* object = card.ApCardFrm;
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), c.Object);
        ui::TOrmelPageControl& pages = *object->PageControl;
        const int tab = pages.indexOf(object->GRoomTab);
        ASSERT_GE(tab, 0);
        EXPECT_TRUE(pages.isTabVisible(tab));
        pages.setCurrentIndex(tab);
        QApplication::processEvents();
        db::TDataSet* rows = object->DetailDataSet(QStringLiteral("GRoom"));
        ASSERT_NE(rows, nullptr);
        ASSERT_TRUE(rows->Active());
        QList<int> ids;
        for (rows->First(); !rows->Eof(); rows->Next())
            ids << rows->FieldByName(QStringLiteral("ID")).AsInteger();
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.Included);
        const QString caption = QString::fromUtf8(c.Word) + QStringLiteral(" (%1)").arg(c.Included.size());
        EXPECT_EQ(pages.tabText(tab), caption);
        EXPECT_EQ(object->GRoomLabel->text(), caption);
    }
    // a premises card of the non-residential register has no such page
    EXPECT_FALSE(objects::TAppartSpisFrm::IncludedObjectsAvailable(2));
}

// Ctrl+Tab steps house 160's card through the pages its register shows, in order and back to the first: none of the
// pages the card keeps hidden comes up empty between them.
TEST_F(ObjectTreeCardTest, CtrlTabStepsAHousesCardThroughItsShownPagesOnly)
{
    db::TDataSet* houses = List("sAppartTable", 2, QStringLiteral("M.ID = 160"));
    ASSERT_EQ(houses->RecordCount(), 1);
    objects::TCardFrm card;
    ASSERT_TRUE(card.FirstInit(houses, Item("sAppartTable"), 1, true, 0, nullptr, nullptr, 0));
    card.show();
    QApplication::processEvents();
    objects::TAppartCardFrm* object = card.ApCardFrm;
    ASSERT_NE(object, nullptr);
    ui::TOrmelPageControl& pages = *object->PageControl;
    QStringList shown;
    int first = -1;
    for (int i = 0; i < pages.count(); ++i)
        if (pages.isTabVisible(i)) {
            shown << pages.tabText(i);
            if (first < 0)
                first = i;
        }
    ASSERT_LT(shown.size(), pages.count()) << "the house's card keeps some pages hidden";
    pages.setCurrentIndex(first);
    QStringList stepped {pages.tabText(pages.currentIndex())};
    for (int i = 0; i < shown.size(); ++i) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
        QCoreApplication::sendEvent(&pages, &key);
        QApplication::processEvents();
        EXPECT_TRUE(pages.isTabVisible(pages.currentIndex())) << pages.tabText(pages.currentIndex()).toStdString();
        stepped << pages.tabText(pages.currentIndex());
    }
    EXPECT_EQ(stepped, shown + QStringList {shown.first()});
}

// A list read in part (in packets, or up to a limit) is counted by the server; the count takes the list's own
// parameters, so a list showing sub-objects counts the sub-objects it shows.
TEST_F(ObjectTreeCardTest, AListReadInPartCountsTheRowsOfItsOwnParameters)
{
    const QString where = QStringLiteral("M.Main_ID = 160");
    const int all = std::stoi(Value("select count(*) from Appart where Main_ID = 160"));
    const int mainOnly = std::stoi(Value("select count(*) from Appart where Main_ID = 160 and Parent_ID is null"));
    ASSERT_GT(all, mainOnly + 2);
    struct Case {
        int Parent, Packet, Top, Count;
    };
    const Case cases[] = {{2, 2, 0, all}, {2, 0, 2, all}, {0, 0, 1, mainOnly}, {1, 2, 0, all}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Parent " << c.Parent << " packet " << c.Packet << " top " << c.Top);
        db::TDataSet* list = List("sAppartTable", 2, where);
        auto* cds = dynamic_cast<db::TClientDataSet*>(list);
        ASSERT_NE(cds, nullptr);
        list->Close();
        services::SetDataSetParam(list, QStringLiteral("Parent"), Variant(int32_t(c.Parent)));
        if (c.Packet)
            cds->SetPacketRecords(c.Packet);
        if (c.Top)
            services::SetDataSetSQL(list, services::ApplyTopRecordsLimit(services::GetDataSetSQL(list), c.Top));
        list->Open();
        ASSERT_EQ(list->RecordCount(), c.Packet ? c.Packet : std::min(c.Top, c.Count));
        EXPECT_EQ(services::GetFullRecordCount(*list), c.Count);
    }
}

TEST_F(ObjectTreeCardTest, NothingOpensOnAnEmptyListAndAnotherKindIsRefused)
{
    db::TDataSet* none = List("sAppartTable", 2, QStringLiteral("1=0"));
    for (int mode : {1, 7}) {
        objects::TCardFrm card;
        EXPECT_FALSE(card.FirstInit(none, Item("sAppartTable"), mode, true, 0, nullptr, nullptr, 0));
    }
    // a contract of a lease register (query kind 5) has no card here
    db::TDataSet* leases = List("sArenda", 5, QString());
    ASSERT_GT(leases->RecordCount(), 0);
    objects::TCardFrm card;
    try {
        card.FirstInit(leases, Item("sArenda"), 1, true, 0, nullptr, nullptr, 0);
        ADD_FAILURE() << "opened";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Неправильно указан реестр записи"));
    }
    EXPECT_EQ(card.Mode(), 1);
}

TEST_F(ObjectTreeCardTest, TheLandPlotCardInItSavesAnEditThatANewCardFinds)
{
    const std::string plot = Value("select min(ID) from Land where Parent_ID is null and SpReestr_ID = 20");
    db::TDataSet* land = List("sLandTable", 3, QStringLiteral("M.ID = ") + QString::fromStdString(plot));
    ASSERT_EQ(land->RecordCount(), 1);
    const QString text = QStringLiteral("Участок под сквером, границы сверены на месте");
    {
        objects::TCardFrm card;
        ASSERT_TRUE(card.FirstInit(land, Item("sLandTable"), 1, true, 0, nullptr, nullptr, 0));
        ASSERT_NE(card.LCardFrm, nullptr);
        EXPECT_EQ(card.EmbeddedForm, card.LCardFrm);
        EXPECT_TRUE(card.LCardFrm->BtnPanel->isHidden()); // the tree card's buttons serve it
        card.EditBtnClick();
        ASSERT_EQ(card.Mode(), 2);
        EXPECT_TRUE(card.SaveBtn->isEnabled());
        db::TDataSet* row = card.LCardFrm->CDS;
        if (row->State() != db::dsEdit)
            row->Edit();
        row->FieldByName(QStringLiteral("Prim")).SetAsString(text);
        card.SaveBtnClick();
        EXPECT_TRUE(Errors.isEmpty() && Warnings.isEmpty()) << (Errors + Warnings).join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(card.Mode(), 1);
        EXPECT_TRUE(card.IsChanged);
        card.close(); // the outer row takes the saved values
        EXPECT_EQ(land->FieldByName(QStringLiteral("Prim")).AsString(), text);
    }
    EXPECT_EQ(QString::fromStdString(Value("select Prim from Land where ID = " + plot)), text);
    db::TDataSet* again = List("sLandTable", 3, QStringLiteral("M.ID = ") + QString::fromStdString(plot));
    objects::TCardFrm card;
    ASSERT_TRUE(card.FirstInit(again, Item("sLandTable"), 1, true, 0, nullptr, nullptr, 0));
    EXPECT_EQ(card.LCardFrm->CDS->FieldByName(QStringLiteral("Prim")).AsString(), text);

    // a save the rules refuse (the end before the begin) leaves the plot as it was and says why
    card.show(); // the rules act on a card the user sees
    const std::string before = Value("select coalesce(to_char(EndDat, 'YYYY-MM-DD'), '-') || Prim from Land where ID = " + plot);
    card.EditBtnClick();
    db::TDataSet* row = card.LCardFrm->CDS;
    if (row->State() != db::dsEdit)
        row->Edit();
    row->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("не сохранится"));
    row->FieldByName(QStringLiteral("EndDat"))
        .SetAsDateTime(TDateTime(row->FieldByName(QStringLiteral("BegDat")).AsDateTime().Value() - 1));
    try {
        card.SaveBtnClick();
    } catch (const EAbort&) {
    }
    const QStringList said = ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + TitledBoxes;
    EXPECT_TRUE(said.join(QStringLiteral("\n"))
                    .contains(QStringLiteral("Дата начала действия записи не может быть позже даты окончания действия!")))
        << said.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(card.Mode(), 2); // the card stays in its edit
    EXPECT_EQ(Value("select coalesce(to_char(EndDat, 'YYYY-MM-DD'), '-') || Prim from Land where ID = " + plot), before);
}

TEST_F(ObjectTreeCardTest, TheLayoutDesignerWorksOnTheEmbeddedCardsDocksAndBringsBackTheDefaults)
{
    const std::string plot = Value("select min(ID) from Land where Parent_ID is null and SpReestr_ID = 20");
    const std::string reestr = Value("select SpReestr_ID from Land where ID = " + plot);
    db::TDataSet* land = List("sLandTable", 3, QStringLiteral("M.ID = ") + QString::fromStdString(plot));
    ASSERT_EQ(land->RecordCount(), 1);
    objects::TCardFrm card;
    ASSERT_TRUE(card.FirstInit(land, Item("sLandTable"), 7, true, 0, nullptr, nullptr, 0));
    ASSERT_NE(card.LCardFrm, nullptr);
    EXPECT_FALSE(card.DesignToolBar->isHidden());
    EXPECT_FALSE(card.DesignBottomPanel->isHidden());
    EXPECT_TRUE(card.BtnPanel->isHidden());
    EXPECT_TRUE(card.dsgnactSaveMaket->isEnabled() && card.dsgnactResetMaket->isEnabled() && card.dsgnactAddDocks->isEnabled());
    EXPECT_FALSE(card.dsgnactDelDock->isEnabled()); // no dock panel chosen yet
    EXPECT_FALSE(card.dsgnSetupDock->isEnabled());

    // a panel of the embedded card activated: the docking unit tells the tree card, which closes it on request
    auto* panel = new ui::TOrmelDockPanel(card.LCardFrm);
    DockPanelActivated(*panel, true);
    EXPECT_EQ(card.InnerCurrentDock, panel);
    EXPECT_TRUE(card.dsgnactDelDock->isEnabled() && card.dsgnSetupDock->isEnabled());
    card.dsgnactDelDock->trigger();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(card.dsgnactDelDock->isEnabled());

    // the register's pages changed by a designer; "Восстановить макет" puts the defaults back, the card made afresh
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into design.PageLayoutsDef (ID, Reestr_ID, PageControlName, PageAlias, PageTitle, PageIndex) values (9901, "
                + reestr + ", 'PageControl', 'Page1', 'Основные', 0)");
        PgExec(c.get(),
            "insert into design.PageLayouts (ID, Reestr_ID, PageControlName, PageAlias, PageTitle, PageIndex) values (9902, "
                + reestr + ", 'PageControl', 'PageX', 'Лишняя', 5)");
    }
    // the old card is marked: a new one may be made where the old one lay
    card.LCardFrm->setProperty("ReplacedCard", true);
    {
        MessageLog answers; // "Да"
        card.dsgnactResetMaket->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(answers.Texts.contains(QStringLiteral("Вы действительно хотите восстановить настройки макета по умолчанию?")))
            << answers.Texts.join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_EQ(Value("select string_agg(PageAlias || ':' || PageTitle, ',' order by PageIndex) from design.PageLayouts"
                    " where Reestr_ID = "
                  + reestr),
        "Page1:Основные");
    ASSERT_NE(card.LCardFrm, nullptr);
    EXPECT_FALSE(card.LCardFrm->property("ReplacedCard").toBool()) << "the card made afresh";
    EXPECT_EQ(card.EmbeddedForm, card.LCardFrm);
    EXPECT_EQ(card.LCardFrm->CDS->FieldByName(QStringLiteral("ID")).AsString().toStdString(), plot);
    EXPECT_EQ(card.Mode(), 7);
}

// The tree card's "Запомнить" is the embedded card's own save command: its checks run on the main path of every
// register list. A plot without a land category, where one is required, is refused and nothing is written.
TEST_F(ObjectTreeCardTest, TheTreeCardSavesThroughTheEmbeddedCardsOwnChecks)
{
    const std::string plot = Value("select min(ID) from Land where Parent_ID is null and SpReestr_ID = 20");
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) select max(ID) + 1, 1, 'KatZemNotNull', "
            "'KatZemNotNull', 'Y', 'Y' from Const");
        PgExec(
            c.get(), "update KatZem set BegDat = timestamp '1999-01-01', EndDat = timestamp '2000-01-01' where Key_ID = " + plot);
    }
    services::ClearConstCache();
    db::TDataSet* land = List("sLandTable", 3, QStringLiteral("M.ID = ") + QString::fromStdString(plot));
    ASSERT_EQ(land->RecordCount(), 1);
    const std::string before = Value("select coalesce(Prim, '-') from Land where ID = " + plot);
    objects::TCardFrm card;
    ASSERT_TRUE(card.FirstInit(land, Item("sLandTable"), 1, true, 0, nullptr, nullptr, 0));
    ASSERT_NE(card.LCardFrm, nullptr);
    ASSERT_TRUE(card.LCardFrm->CDS->FieldByName(QStringLiteral("SpKatZem_ID")).IsNull());
    MessageLog messages;
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    db::TDataSet* row = card.LCardFrm->CDS;
    if (row->State() != db::dsEdit)
        row->Edit();
    row->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("без категории не сохранится"));
    card.SaveBtnClick();
    const QStringList said = messages.Texts + ClientFixture::Errors + Errors;
    EXPECT_TRUE(said.contains(QStringLiteral("Категория земель обязательно должна быть указана!")))
        << said.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(card.Mode(), 2); // the card stays in its edit
    EXPECT_TRUE(card.SaveBtn->isEnabled());
    EXPECT_EQ(Value("select coalesce(Prim, '-') from Land where ID = " + plot), before);
    card.LCardFrm->CancelUpdatesCDS();
}

// The tree card's add and delete buttons follow the embedded card: a sub-object is added beside or deleted only
// from a sub-object, never the main object from the tree's delete button, and nothing the user may not do.
TEST_F(ObjectTreeCardTest, TheTreeButtonsFollowTheEmbeddedCardsRightsAndNode)
{
    db::TDataSet* houses = List("sAppartTable", 2, QStringLiteral("M.ID = 160"));
    ASSERT_EQ(houses->RecordCount(), 1);
    objects::TCardFrm card;
    ASSERT_TRUE(card.FirstInit(houses, Item("sAppartTable"), 1, true, 0, nullptr, nullptr, 0));
    card.show();
    QApplication::processEvents();
    MessageLog messages;
    auto at = [&](int AID) {
        for (card.TreeCDS->First(); !card.TreeCDS->Eof(); card.TreeCDS->Next())
            if (card.TreeCDS->FieldByName(QStringLiteral("ID")).AsInteger() == AID)
                break;
        QApplication::processEvents();
        ASSERT_EQ(card.ApCardFrm->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), AID);
    };
    struct State {
        bool Add, Del, Child, Sibling, DelTree;
    };
    auto state = [&] {
        return State {card.AddBtn->isEnabled(), card.DelBtn->isEnabled(), card.AddChildBtn->isEnabled(),
            card.AddTreeBtn->isEnabled(), card.DelTreeBtn->isEnabled()};
    };
    // the house itself: no sibling, no delete from the tree
    at(160);
    State s = state();
    EXPECT_TRUE(s.Add && s.Del && s.Child);
    EXPECT_FALSE(s.Sibling);
    EXPECT_FALSE(s.DelTree) << "the main object is no sub-object";
    // a flat of it: a sibling and the tree's delete too
    at(161);
    s = state();
    EXPECT_TRUE(s.Add && s.Del && s.Child && s.Sibling && s.DelTree);
    // in an edit nothing is added or deleted
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    s = state();
    EXPECT_FALSE(s.Add || s.Del || s.Child || s.Sibling || s.DelTree);
    card.CancelBtnClick();
    ASSERT_EQ(card.Mode(), 1);
}

// The demo's clerks in their own sessions, on an office and a room inside it: the group may view and add premises
// and edit actual ones, nobody in it may delete; Petrov is personally denied editing, Ivanova here adding. The tree
// card offers each only that; its delete does nothing for them, and the card's own delete command refuses for want
// of the right before it looks at the record.
TEST_F(ObjectTreeCardTest, AClerksTreeCardOffersOnlyWhatTheRegistersRightsAllow)
{
    Sql("insert into Appart (ID, Main_ID, Parent_ID, Build_ID, NKar, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, "
        "SpPomType_ID, BegDat, SpCreateReason_ID, DocsIn_ID, Memorial, IsNoReg) select 990401, 125, 125, Build_ID, "
        "'000125/1', 'Кабинет в офисе', 'Кабинет', 2, 2, 1, SpPomType_ID, BegDat, SpCreateReason_ID, DocsIn_ID, 'N', 'N' "
        "from Appart where ID = 125; insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, "
        "AddUser_ID, AddDat) values (13549, 3, 15302, 0, 'Y', 1, 1, now()); select 1");
    struct Offered {
        bool Edit, Add, Child, Sibling, Del, DelTree;
    };
    const struct {
        int User;
        const char* Name;
        int Node;
        Offered Expected;
    } cases[] = {
        {1, "admin", 125, {true, true, true, false, true, false}}, // the main object: no sibling, no delete from the tree
        {1, "admin", 990401, {true, true, true, true, true, true}},
        {4, "petrov", 125, {false, true, true, false, false, false}},
        {3, "ivanova", 125, {true, false, false, false, false, false}},
    };
    MessageLog messages;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " on " + std::to_string(c.Node));
        if (c.User != 1) {
            FLists.clear();
            FMain.reset();
            LogInAs(c.User, QString::fromLatin1(c.Name));
            FMain = std::make_unique<TMain>(*FDM);
            ASSERT_FALSE(Svc().UserGrandAdmin);
        }
        db::TDataSet* list = List("sAppartTable", 2, QStringLiteral("M.ID = 125"));
        ASSERT_EQ(list->RecordCount(), 1);
        objects::TCardFrm card;
        ASSERT_TRUE(card.FirstInit(list, Item("sAppartTable"), 1, true, 0, nullptr, nullptr, 0));
        card.show();
        ASSERT_NE(card.TreeCDS, nullptr);
        ASSERT_TRUE(card.TreeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(c.Node))));
        QApplication::processEvents();
        ASSERT_EQ(card.ApCardFrm->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), c.Node);
        const Offered got {card.EditBtn->isEnabled(), card.AddBtn->isEnabled(), card.AddChildBtn->isEnabled(),
            card.AddTreeBtn->isEnabled(), card.DelBtn->isEnabled(), card.DelTreeBtn->isEnabled()};
        EXPECT_EQ(got.Edit, c.Expected.Edit);
        EXPECT_EQ(got.Add, c.Expected.Add);
        EXPECT_EQ(got.Child, c.Expected.Child);
        EXPECT_EQ(got.Sibling, c.Expected.Sibling);
        EXPECT_EQ(got.Del, c.Expected.Del);
        EXPECT_EQ(got.DelTree, c.Expected.DelTree);
        EXPECT_EQ(card.AddAsChildBtn->isEnabled(), c.Expected.Child) << "a copy asks the add right too";
        if (!c.Expected.Del) {
            card.DelBtnClick();
            Questions.clear();
            Warnings.clear();
            card.ApCardFrm->DelBtnClick(); // the card's own command asks the register's delete right itself
            EXPECT_TRUE(Warnings.join(QStringLiteral("\n")).contains(QStringLiteral("нет прав")))
                << Warnings.join(QStringLiteral(" / ")).toStdString();
            EXPECT_TRUE(Questions.isEmpty()) << Questions.join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(Sql("select count(*) from Appart where ID = " + std::to_string(c.Node)), "1");
        }
    }
}

// The tree card's delete on a room of the office deletes the room only, after the question, and the tree and the
// card go on with the office; the office itself cannot be deleted from the tree.
TEST_F(ObjectTreeCardTest, TheTreesDeleteRemovesTheSubObjectAndShowsItsMainObject)
{
    Sql("insert into Appart (ID, Main_ID, Parent_ID, Build_ID, NKar, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, "
        "SpPomType_ID, BegDat, SpCreateReason_ID, DocsIn_ID, Memorial, IsNoReg) select 990402, 125, 125, Build_ID, "
        "'000125/2', 'Кладовая офиса', 'Кладовая', 1, 2, 1, SpPomType_ID, BegDat, SpCreateReason_ID, DocsIn_ID, 'N', 'N' "
        "from Appart where ID = 125; select 1");
    db::TDataSet* list = List("sAppartTable", 2, QStringLiteral("M.ID = 125"));
    ASSERT_EQ(list->RecordCount(), 1);
    objects::TCardFrm card;
    ASSERT_TRUE(card.FirstInit(list, Item("sAppartTable"), 1, true, 0, nullptr, nullptr, 0));
    card.show();
    ASSERT_EQ(card.TreeCDS->RecordCount(), 2);
    ASSERT_TRUE(card.TreeCDS->Locate(QStringLiteral("ID"), Variant(int32_t(990402))));
    QApplication::processEvents();
    ASSERT_TRUE(card.DelTreeBtn->isEnabled());
    MessageLog messages;
    card.DelTreeBtn->click(); // "Да" to the question
    EXPECT_TRUE(Questions.join(QStringLiteral("\n")).contains(QStringLiteral("УДАЛИТЬ")))
        << Questions.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select count(*) from Appart where ID = 990402"), "0");
    EXPECT_EQ(Sql("select count(*) from Appart where ID = 125"), "1");
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.TreeCDS->RecordCount(), 1);
    EXPECT_EQ(card.ApCardFrm->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 125);
    EXPECT_FALSE(card.DelTreeBtn->isEnabled()) << "the office is no sub-object";
}

// "Запомнить" of the tree card asks the embedded card's number questions: an actual plot without a register
// number is offered one, and "Да" gives it; an office whose balance holder is not the holder its number was
// formed for is told that the number must change and is not saved.
TEST_F(ObjectTreeCardTest, TheTreeCardsSaveAsksTheEmbeddedCardsNumberQuestions)
{
    Sql("update Const set Val = 'Y' where WorkName = 'AutoCreateNReestr'; delete from NReestr where Key_ID = 208; "
        "update SpReestrCategory set NTemplate = '[ИНОБалансодержателя]-[Н(7)]' where ID = 1; "
        "update NReestr set UrFiz_ID = 302 where Key_ID = 125; select 1");
    services::ClearConstCache();
    {
        db::TDataSet* land = List("sLandTable", 3, QStringLiteral("M.ID = 208"));
        ASSERT_EQ(land->RecordCount(), 1);
        objects::TCardFrm card;
        ASSERT_TRUE(card.FirstInit(land, Item("sLandTable"), 1, true, 0, nullptr, nullptr, 0));
        ASSERT_NE(card.LCardFrm, nullptr);
        MessageLog messages; // "Да" to the offer
        card.EditBtnClick();
        ASSERT_EQ(card.Mode(), 2);
        db::TDataSet* row = card.LCardFrm->CDS;
        if (row->State() != db::dsEdit)
            row->Edit();
        row->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("номер при сохранении"));
        card.SaveBtnClick();
        EXPECT_TRUE(messages.Texts.join(QStringLiteral("\n")).contains(QStringLiteral("автоматическое формирование")))
            << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(card.Mode(), 1);
        EXPECT_EQ(Value("select Prim from Land where ID = 208"), "номер при сохранении");
        EXPECT_EQ(Value("select count(*) from NReestr where Key_ID = 208 and NReestr like 'З-%'"), "1");
    }
    {
        db::TDataSet* office = List("sAppartTable", 2, QStringLiteral("M.ID = 125"));
        ASSERT_EQ(office->RecordCount(), 1);
        objects::TCardFrm card;
        ASSERT_TRUE(card.FirstInit(office, Item("sAppartTable"), 1, true, 0, nullptr, nullptr, 0));
        ASSERT_NE(card.ApCardFrm, nullptr);
        const std::string before = Value("select coalesce(Prim, '-') from Appart where ID = 125");
        MessageLog messages;
        bool numbers = false;
        StepInModal<objects::T_NReestrFrm>([&](objects::T_NReestrFrm& f) {
            numbers = true;
            f.reject();
        });
        card.EditBtnClick();
        ASSERT_EQ(card.Mode(), 2);
        db::TDataSet* row = card.ApCardFrm->CDS;
        if (row->State() != db::dsEdit)
            row->Edit();
        row->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("не сохранится"));
        card.SaveBtnClick();
        CancelPendingSteps();
        EXPECT_TRUE(messages.Texts.join(QStringLiteral("\n")).contains(QStringLiteral("Смена балансодержателя")))
            << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(numbers) << "the numbers' window opens for the change";
        EXPECT_EQ(card.Mode(), 2);
        EXPECT_EQ(Value("select coalesce(Prim, '-') from Appart where ID = 125"), before);
        card.ApCardFrm->CancelUpdatesCDS();
    }
}

// "как..." on an office in the tree card makes a copy that keeps the rows behind the card's buttons: its sub-register
// periods, photos and history links are the copy's own after the save, and the office keeps its own.
TEST_F(ObjectTreeCardTest, ACopyOfAnObjectKeepsItsSubRegisterPeriodsPhotosAndHistory)
{
    Sql("insert into PodReestr (ID, Key_ID, SpPodReestr_ID, BegDat, EndDat, Docs_ID) values (990501, 125, 61, "
        "timestamp '2012-01-01', NULL, 31); insert into Pict (ID, Key_ID, Pict, PictDesc, PictDat, FileName, FileExt, "
        "IsPublic) select 990501, 125, Pict, PictDesc, PictDat, 'office125', FileExt, IsPublic from Pict where ID = 1; "
        "insert into Hist (ID, Key_ID, Hist_ID, Hist_Name, IsDel) values (990501, 125, 126, 'Нежилое помещение (склад)', "
        "'N'); select 1");
    const char* const kTables[] = {"PodReestr", "Pict", "Hist"};
    std::map<std::string, std::string> source;
    for (const char* t : kTables) {
        source[t] = Value(std::string("select count(*) from ") + t + " where Key_ID = 125");
        ASSERT_NE(source[t], "0") << t;
    }
    db::TDataSet* list = List("sAppartTable", 2, QStringLiteral("M.ID = 125"));
    ASSERT_EQ(list->RecordCount(), 1);
    objects::TCardFrm card;
    ASSERT_TRUE(card.FirstInit(list, Item("sAppartTable"), 1, true, 0, nullptr, nullptr, 0));
    card.show();
    QApplication::processEvents();
    MessageLog messages;
    ASSERT_TRUE(card.AddAsBtn->isEnabled());
    card.AddAsBtnClick();
    ASSERT_TRUE(card.SaveBtn->isEnabled()); // the copy is a new record being added
    const int copy = card.ApCardFrm->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_NE(copy, 125);
    card.SaveBtnClick();
    const std::string key = std::to_string(copy);
    ASSERT_EQ(Value("select count(*) from Appart where ID = " + key), "1")
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(card.Mode(), 1);
    for (const char* t : kTables) {
        EXPECT_EQ(Value(std::string("select count(*) from ") + t + " where Key_ID = " + key), source[t]) << t;
        EXPECT_EQ(Value(std::string("select count(*) from ") + t + " where Key_ID = 125"), source[t]) << t;
    }
    EXPECT_EQ(Value("select SpPodReestr_ID || '|' || to_char(BegDat, 'YYYY-MM-DD') from PodReestr where Key_ID = " + key),
        "61|2012-01-01");
    EXPECT_EQ(Value("select Hist_ID from Hist where Key_ID = " + key), "126");
}

// A room added under a store in the tree card is fitted out as the store: it takes the store's parts and its
// address, the store keeping its own.
TEST_F(ObjectTreeCardTest, ARoomAddedUnderAnObjectTakesItsPartsAndAddress)
{
    const std::string parts = Value("select count(*) from Parts where Key_ID = 126 and coalesce(IsDel, 'N') = 'N'");
    const std::string addresses = Value("select count(*) from Adr where Key_ID = 126");
    ASSERT_NE(parts, "0");
    ASSERT_NE(addresses, "0");
    db::TDataSet* list = List("sAppartTable", 2, QStringLiteral("M.ID = 126"));
    ASSERT_EQ(list->RecordCount(), 1);
    objects::TCardFrm card;
    ASSERT_TRUE(card.FirstInit(list, Item("sAppartTable"), 1, true, 0, nullptr, nullptr, 0));
    card.show();
    QApplication::processEvents();
    ASSERT_TRUE(card.AddChildBtn->isEnabled());
    MessageLog messages;
    card.AddChildBtnClick();
    ASSERT_EQ(card.Mode(), 3);
    db::TDataSet* row = card.ApCardFrm->CDS;
    const int child = row->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_EQ(row->FieldByName(QStringLiteral("Parent_ID")).AsInteger(), 126);
    if (row->State() != db::dsEdit && row->State() != db::dsInsert)
        row->Edit();
    row->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Секция склада"));
    card.SaveBtnClick();
    const std::string key = std::to_string(child);
    ASSERT_EQ(Value("select count(*) from Appart where Parent_ID = 126 and ID = " + key), "1")
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Value("select count(*) from Parts where coalesce(IsDel, 'N') = 'N' and Key_ID = " + key), parts);
    EXPECT_EQ(Value("select count(*) from Adr where Key_ID = " + key), addresses);
    EXPECT_EQ(Value("select count(*) from Parts where coalesce(IsDel, 'N') = 'N' and Key_ID = 126"), parts);
}

} // namespace
