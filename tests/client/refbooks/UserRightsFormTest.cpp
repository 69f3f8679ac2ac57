// The rights window over a real ormhost on the demo database: the demo group "Специалисты учета" (2)
// may view, add and edit actual non-residential premises in base 1; its member petrov (4) is denied
// editing, ivanova (3) is its other member. What the window switches reaches AdmUserRights only when
// saved, in the form the server keeps it (a denial against a group's grant, a denial lifted).
#include "client/refbooks/UserRightsForm.h"
#include "RefBooksFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/refbooks/UserRightsDynamicForm.h"
#include "client/refbooks/UsersForm.h"
#include "client/services/data/WorkingCopies.h"
#include "db/ClientDataSet.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSet>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TUserRightsFrm;
using client::refbooks::TUsersFrm;

namespace {

using R = TUserRightsFrm;

// Finds a node by depth-first search, or returns null. A node whose LookColumn8 is 1 is an element
// listed under a right and is known by the right's ID in ParentIDColumn plus its own SpIDColumn;
// another node is known by its IDColumn and only when ASpID is 0. So (tree, 15305) gives the
// documents right and (tree, 15305, 1) the direction 1 below it.
QTreeWidgetItem* NodeByID(QTreeWidget* ATree, int AID, int ASpID = 0)
{
    QTreeWidgetItem* found = nullptr;
    // A std::function is used so that the lambda can call itself. The walk goes on after a match,
    // but the test of found keeps the first one.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* n) {
        const bool element = R::Int(n, R::LookColumn8) == 1;
        if (!found
            && (element ? R::Int(n, R::ParentIDColumn) == AID && R::Int(n, R::SpIDColumn) == ASpID
                        : ASpID == 0 && R::Int(n, R::IDColumn) == AID))
            found = n;
        for (int i = 0; i < n->childCount(); ++i)
            walk(n->child(i));
    };
    for (int i = 0; i < ATree->topLevelItemCount(); ++i)
        walk(ATree->topLevelItem(i));
    return found;
}

// A row of the flat table of the premises' auction rights, given per purpose ("… по целям").
bool IsAuctionRow(const TUserRightsFrm& AForm, int ARow)
{
    return AForm.GridRights->item(ARow, R::RightTableFullName)->text().contains(QStringLiteral(" по целям"));
}

// Lets a test take the auction rows off the row count of the table, as they lie outside the branch
// 15300 it checks.
int AuctionRows(const TUserRightsFrm& AForm)
{
    int n = 0;
    for (int r = 0; r < AForm.GridRights->rowCount(); ++r)
        n += IsAuctionRow(AForm, r) ? 1 : 0;
    return n;
}

// Nal, FromGroup, Individual, IsDeny of a node.
std::string States(const QTreeWidgetItem* ANode)
{
    // No expected state equals this text, so a missing node ends in a readable mismatch and not in
    // a crash.
    if (!ANode)
        return "no node";
    // The four letters are read in this order: "YYNN" is granted through the group, "YNYN" granted
    // individually, "NNYY" taken away by the user's own denial, "NNNN" never granted.
    return (R::Text(ANode, R::NalColumn) + R::Text(ANode, R::FromGroupColumn) + R::Text(ANode, R::IndividualColumn)
        + R::Text(ANode, R::IsDenyColumn))
        .toStdString();
}

// A mouse click in the node's cell of the column, as a user gives it.
void ClickCell(QTreeWidget* ATree, QTreeWidgetItem* ANode, int AColumn)
{
    // The node is scrolled into view first, as the rectangle taken next is in coordinates of the
    // viewport and is of use for a click only when the row is visible.
    ATree->scrollToItem(ANode);
    const QRect row = ATree->visualItemRect(ANode);
    // The point lies 8 pixels inside the left edge of the column and halfway down the row.
    const QPoint at(ATree->header()->sectionViewportPosition(AColumn) + 8, row.center().y());
    QMouseEvent press(
        QEvent::MouseButtonPress, at, ATree->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Item views take mouse input through their viewport. Both events are needed, since Qt's item
    // delegate switches a check box on the release and not on the press.
    QApplication::sendEvent(ATree->viewport(), &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, ATree->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ATree->viewport(), &release);
}

} // namespace

// Keeps a users' journal beside the rights window, because opening a rights window uses the
// journal's progress panel and the rights tree cached in it. The data sets are copies owned by the
// fixture, and the windows get plain pointers to them.
class UserRightsFormTest : public RefBooksFixture {
protected:
    void SetUp() override
    {
        RefBooksFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so its result is asked for
        // here before anything is built on it.
        if (HasFatalFailure())
            return;
        FUsers = Copy("rUsersCDS");
        FJournal = std::make_unique<TUsersFrm>();
        ASSERT_TRUE(FJournal->Init(true, false, QString(), 0, false, FUsers.get(), nullptr, nullptr));
    }
    void TearDown() override
    {
        // The journal works on FUsers, so it is destroyed before the data set is freed.
        FJournal.reset();
        // The loop takes the addresses of the pointers because FreeCDS is given the owning pointer
        // itself; those that were never filled are passed over.
        for (auto* c : {&FRights, &FUsers})
            if (*c)
                services::FreeCDS(*c);
        RefBooksFixture::TearDown();
    }
    // Clones a data set of the program by name, so that a window has rows of its own to change.
    // Gives null when the cloning fails.
    std::unique_ptr<TOrmelClientDataSet> Copy(const char* AName)
    {
        auto copy = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(0, &Svc().DataSets().ClientDataSet(QLatin1String(AName)), copy.get(), true, false))
            return nullptr;
        return copy;
    }
    // The rights window of the user (or group) in the base, as the journal opens it.
    std::unique_ptr<TUserRightsFrm> Open(int AUser, int ABase, bool AIsUser = true, bool AViewOnly = false)
    {
        // The data set of the previous window is freed here, so a test must reset that window
        // before it calls Open again.
        if (FRights)
            services::FreeCDS(FRights);
        FRights = Copy("rUserRightsCDS");
        // The journal is put on the row of the user or group before the window is initialised.
        FJournal->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AUser)));
        auto w = std::make_unique<TUserRightsFrm>();
        if (!w->Init(AUser, AViewOnly, AIsUser, ABase, FRights.get()))
            return nullptr;
        return w;
    }
    // Gives IsDeny and IsDel of the stored rows in the order of their IDs: "YN" is a denial in
    // force, "YY" a denial marked deleted, "NN" a grant in force, "NY" a withdrawn grant. Several
    // rows are joined by commas, and no rows give an empty string.
    std::string Rights(int AUser, int ARight)
    {
        return Sql("select coalesce(string_agg(IsDeny || IsDel, ',' order by ID), '') from AdmUserRights where AdmUser_ID = "
            + std::to_string(AUser) + " and AdmSpUserRight_ID = " + std::to_string(ARight));
    }
    // Both must outlive the windows opened on them; FRights is replaced with each opening, FUsers
    // serves the journal for the whole test.
    std::unique_ptr<TOrmelClientDataSet> FUsers, FRights;
    std::unique_ptr<TUsersFrm> FJournal;
};

TEST_F(UserRightsFormTest, TheTreeShowsGrantsInheritedAndDeniedAndRollsThemUp)
{
    auto w = Open(4, 1);
    ASSERT_TRUE(w) << (Errors + Warnings).join('|').toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Права и разрешения пользователя PETROV"));
    EXPECT_FALSE(FJournal->BuildTreeStatusPanel->isVisibleTo(FJournal.get())) << "the journal's progress is hidden again";
    EXPECT_TRUE(FJournal->isEnabled());
    EXPECT_EQ(States(NodeByID(w->Tree, 15301)), "YYNN") << "viewing: the group's";
    EXPECT_EQ(States(NodeByID(w->Tree, 15303)), "NNYY") << "editing: his own denial against the group's grant";
    EXPECT_EQ(States(NodeByID(w->Tree, 15304)), "NNNN");
    // the documents right is given per direction: one node per direction, the first granted by the group and
    // denied to him as editing is
    QTreeWidgetItem* docs = NodeByID(w->Tree, 15305);
    ASSERT_TRUE(docs);
    // With a single direction the totals below could not tell a count of directions from a count
    // of rights.
    ASSERT_GT(docs->childCount(), 1);
    EXPECT_EQ(States(NodeByID(w->Tree, 15305, 1)), "NNYY");
    QTreeWidgetItem* root = NodeByID(w->Tree, 15300);
    ASSERT_TRUE(root);
    // A branch shows "Y" when all its leaves are granted, "N" when none is and "G" when only some
    // are, which the check box draws as partial.
    EXPECT_EQ(R::Text(root, R::NalColumn), QStringLiteral("G"));
    // Only leaves are counted: the four rights 15301 to 15304 and one for each direction, while
    // 15305 itself is a branch and adds nothing. The two that are set are viewing and adding.
    EXPECT_EQ(R::Int(root, R::AllChecksColumn), 4 + docs->childCount());
    EXPECT_EQ(R::Int(root, R::SetChecksColumn), 2);
    EXPECT_EQ(root->checkState(R::NalColumn), Qt::PartiallyChecked);
    // the flat table: a row per leaf, named by its path from the register's menu name (the premises' auction
    // rights, given per purpose, are a branch of their own)
    EXPECT_EQ(w->GridRights->rowCount() - AuctionRows(*w), 4 + docs->childCount());
    bool named = false;
    // The rows are searched by name and state together, so the test does not depend on the order
    // of the table.
    for (int r = 0; r < w->GridRights->rowCount(); ++r)
        named = named
            || (w->GridRights->item(r, R::RightTableFullName)->text() == QStringLiteral("Нежилые.Удаление")
                && w->GridRights->item(r, R::RightTableCheck)->text() == QStringLiteral("Нет"));
    EXPECT_TRUE(named);
}

TEST_F(UserRightsFormTest, GrantingBackADeniedRightLiftsTheDenialAndTakingAnInheritedOneStoresADenial)
{
    auto w = Open(4, 1);
    ASSERT_TRUE(w);
    QTreeWidgetItem* edit = NodeByID(w->Tree, 15303);
    w->Tree->setCurrentItem(edit);
    // The handler switches the current node of the tree, which is why the node is made current
    // first.
    w->NalColumnPropertiesChange();
    EXPECT_EQ(States(edit), "YYNN") << "granted back, now the group's again";
    EXPECT_EQ(Rights(4, 15303), "YN") << "nothing saved yet";
    w->SaveBtnClick();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    // Lifting a denial does not remove its row: IsDel goes from "N" to "Y" and IsDeny stays.
    EXPECT_EQ(Rights(4, 15303), "YY") << "the denial is marked deleted";
    w.reset();

    // ivanova's inherited viewing taken away: a denial of her own is stored; the group keeps its grant
    w = Open(3, 1);
    ASSERT_TRUE(w);
    QTreeWidgetItem* view = NodeByID(w->Tree, 15301);
    EXPECT_EQ(States(view), "YYNN");
    w->Tree->setCurrentItem(view);
    w->NalColumnPropertiesChange();
    EXPECT_EQ(States(view), "NNYY");
    // Viewing is gone, but adding is still inherited, so the branch remains partly granted.
    EXPECT_EQ(R::Text(NodeByID(w->Tree, 15300), R::NalColumn), QStringLiteral("G"));
    w->SaveBtnClick();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    EXPECT_EQ(Rights(3, 15301), "YN");
    // The member's denial is a row of the member; the group's own row for the right stays as it
    // was.
    EXPECT_EQ(Rights(2, 15301), "NN");
    w.reset();
    w = Open(3, 1);
    EXPECT_EQ(States(NodeByID(w->Tree, 15301)), "NNYY") << "reopened as saved";
}

TEST_F(UserRightsFormTest, AnInheritedRightTurnsIndividualFromItsColumnAndBackAndOnlyThatOne)
{
    auto w = Open(4, 1);
    ASSERT_TRUE(w);
    // The clicks below are sent to positions on the screen, so the window has to be laid out and
    // the nested nodes expanded.
    w->show();
    w->Tree->expandAll();
    // a right that is not inherited cannot be switched in the column, by a click or otherwise
    for (int right : {15303, 15304}) {
        // 15303 is denied (NNYY) and 15304 was never granted (NNNN); in both the FromGroup letter
        // is "N", and that is what bars the switch.
        QTreeWidgetItem* n = NodeByID(w->Tree, right);
        const std::string before = States(n);
        w->Tree->setCurrentItem(n);
        EXPECT_FALSE(w->IndividualEditable()) << right;
        ClickCell(w->Tree, n, R::IndividualColumn);
        // The handler is also called directly, so the refusal is shown to be in the handler and
        // not only in the treatment of the mouse.
        w->IndividualColumnChange();
        EXPECT_EQ(States(n), before) << right;
        // A click could make Qt switch the check box by itself, so the drawn state is compared
        // with the letter kept in the column.
        EXPECT_EQ(n->checkState(R::IndividualColumn) == Qt::Checked, R::Text(n, R::IndividualColumn) == "Y") << right;
    }
    EXPECT_FALSE(w->Modified());

    QTreeWidgetItem* view = NodeByID(w->Tree, 15301);
    ASSERT_EQ(States(view), "YYNN");
    w->Tree->setCurrentItem(view);
    EXPECT_TRUE(w->IndividualEditable());
    // Here the click alone does the switching, from YYNN to YYYN, with no direct call of the
    // handler.
    ClickCell(w->Tree, view, R::IndividualColumn);
    EXPECT_EQ(States(view), "YYYN") << "his own grant beside the group's";
    EXPECT_EQ(view->checkState(R::IndividualColumn), Qt::Checked);
    EXPECT_TRUE(view->font(R::NameColumn).bold());
    EXPECT_EQ(Rights(4, 15301), "") << "nothing saved yet";
    w->SaveBtnClick();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    EXPECT_EQ(Rights(4, 15301), "NN");
    w.reset();

    w = Open(4, 1);
    ASSERT_TRUE(w);
    view = NodeByID(w->Tree, 15301);
    EXPECT_EQ(States(view), "YYYN") << "reopened as saved";
    w->Tree->setCurrentItem(view);
    w->IndividualColumnChange(); // back to the group's alone
    EXPECT_EQ(States(view), "YYNN");
    EXPECT_FALSE(view->font(R::NameColumn).bold());
    w->SaveBtnClick();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    EXPECT_EQ(Rights(4, 15301), "NY") << "his grant withdrawn, no denial written: the group's grant holds";
    w.reset();
    w = Open(4, 1);
    ASSERT_TRUE(w);
    view = NodeByID(w->Tree, 15301);
    EXPECT_EQ(States(view), "YYNN");

    // individual and inherited, then taken away: one denial stands, whichever row the server meets first
    w->Tree->setCurrentItem(view);
    // The right is made individual once more after its first grant was withdrawn, so the table
    // gets a second grant row beside the deleted one.
    w->IndividualColumnChange();
    w->SaveBtnClick();
    w.reset();
    w = Open(4, 1);
    ASSERT_TRUE(w);
    view = NodeByID(w->Tree, 15301);
    ASSERT_EQ(States(view), "YYYN");
    w->Tree->setCurrentItem(view);
    w->NalColumnPropertiesChange();
    EXPECT_EQ(States(view), "NNYY");
    EXPECT_FALSE(w->IndividualEditable()) << "a denied right is no longer inherited";
    w->SaveBtnClick();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    // In the order of IDs: the grant withdrawn earlier, the second grant withdrawn by this save,
    // and the new denial, the only one of the three in force.
    EXPECT_EQ(Rights(4, 15301), "NY,NY,YN");
    w.reset();
    w = Open(4, 1);
    ASSERT_TRUE(w);
    EXPECT_EQ(States(NodeByID(w->Tree, 15301)), "NNYY");
    w.reset();

    // view only: the column stays as it is
    w = Open(3, 1, true, true);
    ASSERT_TRUE(w);
    view = NodeByID(w->Tree, 15301);
    ASSERT_EQ(States(view), "YYNN");
    w->Tree->setCurrentItem(view);
    EXPECT_FALSE(w->IndividualEditable());
    // The right is inherited and could be switched in an editable window, so only the view-only
    // mode holds the handler back here.
    w->IndividualColumnChange();
    EXPECT_EQ(States(view), "YYNN");
    EXPECT_FALSE(w->Modified());
}

TEST_F(UserRightsFormTest, TheTablesColumnMenuHidesShowsAndRestoresButNeverShowsTheIndex)
{
    auto w = Open(3, 1);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->GPM_cxGrid1);
    const QList<QAction*> items = w->GPM_cxGrid1->actions();
    // The actions are used by position below: 0 restores the layout, 1 shows the columns, 2 hides
    // them.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Восстановить настройки полей по умолчанию"));
    QHeaderView* h = w->GridRights->horizontalHeader();
    // The width is taken before any change, as it is what the restored layout must come back to.
    const int width = h->sectionSize(R::RightTableFullName);
    items[2]->trigger(); // hide all
    for (int c = 0; c < R::TableColumnCount; ++c)
        EXPECT_TRUE(h->isSectionHidden(c)) << c;
    items[1]->trigger(); // show all
    for (int c = 0; c < R::TableColumnCount; ++c)
        EXPECT_EQ(h->isSectionHidden(c), c == R::RightTableIdx) << c;
    // Width, position and visibility are changed on different columns, so restoring has to bring
    // back all three and not just one of them.
    h->resizeSection(R::RightTableFullName, width + 50);
    h->moveSection(h->visualIndex(R::RightTable_Name), 0);
    h->hideSection(R::RightTable_Reestr);
    items[0]->trigger(); // the default layout
    EXPECT_EQ(h->sectionSize(R::RightTableFullName), width);
    // In the default layout a column's place on the screen equals its own index, which is how an
    // undone move is recognised.
    EXPECT_EQ(h->visualIndex(R::RightTable_Name), int(R::RightTable_Name));
    EXPECT_FALSE(h->isSectionHidden(R::RightTable_Reestr));
    EXPECT_TRUE(h->isSectionHidden(R::RightTableIdx));
}

TEST_F(UserRightsFormTest, AGroupLosesARightWithoutADenialAndAWholeBranchSwitchesAtOnce)
{
    // The third argument opens the window for a group instead of a user; 2 is the group both
    // members belong to.
    auto w = Open(2, 1, false);
    ASSERT_TRUE(w);
    QTreeWidgetItem* root = NodeByID(w->Tree, 15300);
    ASSERT_EQ(R::Text(root, R::NalColumn), QStringLiteral("G"));
    w->Tree->setCurrentItem(root);
    // A branch goes from "G" to "Y" on the first switch and from "Y" to "N" on the second, and its
    // leaves follow each time.
    w->NalColumnPropertiesChange(); // 'G' grants every leaf
    EXPECT_EQ(R::Text(root, R::NalColumn), QStringLiteral("Y"));
    EXPECT_EQ(R::Int(root, R::SetChecksColumn), R::Int(root, R::AllChecksColumn));
    // The auction rows belong to another branch and are not touched by a switch made on 15300.
    for (int r = 0; r < w->GridRights->rowCount(); ++r)
        if (!IsAuctionRow(*w, r)) {
            EXPECT_EQ(w->GridRights->item(r, R::RightTableCheck)->text(), QStringLiteral("Да")) << r;
        }
    w->NalColumnPropertiesChange(); // 'Y' takes all away
    EXPECT_EQ(R::Text(root, R::NalColumn), QStringLiteral("N"));
    EXPECT_EQ(States(NodeByID(w->Tree, 15301)), "NNNN") << "a group is never given a denial";
    w->SaveBtnClick();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    // Withdrawn rights stay in the table with IsDel set to "Y", so they have to be left out of the
    // count. Main_ID takes in the whole register and not just the rights named in this test.
    EXPECT_EQ(Sql("select count(*) from AdmUserRights u join AdmSpUserRights r on r.ID = u.AdmSpUserRight_ID "
                  "where u.AdmUser_ID = 2 and u.IsDel <> 'Y' and r.Main_ID = 15300"),
        "0");
    EXPECT_EQ(Sql("select count(*) from AdmUserRights where AdmUser_ID = 2 and IsDeny = 'Y'"), "0");
    // the members now hold nothing from the group in the base; petrov's own denial is left as it was
    EXPECT_EQ(Rights(4, 15303), "YN");
}

TEST_F(UserRightsFormTest, EnterOnSelectedTableRowsGivesThemTheOppositeOfTheFirst)
{
    auto w = Open(3, 1);
    ASSERT_TRUE(w);
    // Changes from the tree to the flat table; the two show the same rights, and a change made in
    // the table is later read from the tree.
    w->N4Click();
    EXPECT_TRUE(w->GridRights->isVisibleTo(w.get()));
    EXPECT_FALSE(w->Tree->isVisibleTo(w.get()));
    // the first selected row is granted (viewing): all selected granted rows are taken away
    QList<int> selected;
    // The rows are picked by the name of the right, and the count of three asserted after the loop
    // makes sure that no other branch has a right of the same name.
    for (int r = 0; r < w->GridRights->rowCount(); ++r) {
        const QString name = w->GridRights->item(r, R::RightTable_Name)->text();
        if (name == QStringLiteral("Просмотр") || name == QStringLiteral("Добавление") || name == QStringLiteral("Удаление"))
            selected << r;
    }
    ASSERT_EQ(selected.size(), 3);
    w->GridRights->clearSelection();
    // The rows were gathered from top to bottom. The first selected one decides what the whole
    // selection is given, and here it is the granted viewing.
    for (int r : selected)
        w->GridRights->selectionModel()->select(
            w->GridRights->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->GridRights, &enter);
    // Viewing was granted, so the target is "N" for all three rows. Viewing and adding go from
    // YYNN to NNYY, while deleting already has the target state and gets no denial.
    EXPECT_EQ(w->FirstCheckState, QStringLiteral("N"));
    for (int r : selected)
        EXPECT_EQ(w->GridRights->item(r, R::RightTableCheck)->text(), QStringLiteral("Нет")) << r;
    EXPECT_EQ(States(NodeByID(w->Tree, 15301)), "NNYY");
    EXPECT_EQ(States(NodeByID(w->Tree, 15302)), "NNYY");
    EXPECT_EQ(States(NodeByID(w->Tree, 15304)), "NNNN") << "not granted, left alone";
}

TEST_F(UserRightsFormTest, ViewOnlyChangesNothingAndTheBaseTreeIsKeptPerKind)
{
    auto w = Open(4, 1, true, true);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" (ТОЛЬКО ПРОСМОТР)")));
    // CacheSpBase tells which kind of tree the journal keeps: false after opening a base, true
    // after opening the common rights with base 0.
    EXPECT_TRUE(FJournal->CacheSpBase == false && !FJournal->CacheBaseRightsTree.isEmpty());
    w->Tree->setCurrentItem(NodeByID(w->Tree, 15304));
    w->NalColumnPropertiesChange();
    // The right is tried through the table as well as through the tree, because both can switch it
    // when the window is editable.
    w->GridRightsCellClick(0, R::RightTableCheck);
    EXPECT_EQ(States(NodeByID(w->Tree, 15304)), "NNNN");
    EXPECT_FALSE(w->Modified());
    w.reset();

    // the common rights rebuild the tree from their own catalogue rows; a book with WithAdm lists its
    // administered elements and the others as one node
    Exec("update SpReportTheme set WithAdm = 'Y' where ID = 1");
    w = Open(3, 0);
    ASSERT_TRUE(w);
    EXPECT_TRUE(FJournal->CacheSpBase);
    // The rights of a register are given per base, so their branch has no place among the common
    // rights.
    EXPECT_FALSE(NodeByID(w->Tree, 15300));
    QTreeWidgetItem* admin = NodeByID(w->Tree, 100);
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->childCount(), 13);
    EXPECT_EQ(States(NodeByID(w->Tree, 101)), "NNNN");
    QTreeWidgetItem* themes = NodeByID(w->Tree, 112);
    ASSERT_TRUE(themes);
    ASSERT_EQ(themes->childCount(), 2);
    EXPECT_EQ(States(NodeByID(w->Tree, 112, 1)), "YNYN") << "ivanova's report theme 1";
    EXPECT_EQ(themes->child(1)->text(R::NameColumn), QStringLiteral("ОСТАЛЬНЫЕ ЭЛЕМЕНТЫ КЛАССИФИКАТОРА"));
    // The node that gathers the remaining elements has no element of its own to refer to and
    // carries -2 instead.
    EXPECT_EQ(R::Int(themes->child(1), R::SpIDColumn), -2);
    w.reset();
    // back to a base: built again; another base then reuses it (a catalogue row added since does not show)
    w = Open(3, 1);
    ASSERT_TRUE(w);
    EXPECT_FALSE(FJournal->CacheSpBase);
    w.reset();
    // The added right is a marker: it could show in the next window only if the catalogue were
    // read again.
    Exec("insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, SpReestr_ID, Icon_ID, WithBase) "
         "values (15306, 15300, 15300, 'Печать', 2, 26, 1)");
    w = Open(4, 1);
    ASSERT_TRUE(w);
    EXPECT_TRUE(NodeByID(w->Tree, 15305));
    EXPECT_FALSE(NodeByID(w->Tree, 15306)) << "the kept tree is used";
}

// Which elements of a book a right lists: a mass operation only under the registers it serves, and only
// the administered elements of a book that marks them.
TEST(UserRightsElementTest, MassOperationsOfTheRegisterAndOnlyAdministeredElements)
{
    // The check needs just a current record with the right fields, so it runs on an in-memory data
    // set without a server.
    client::TOrmelMemDataSet ops;
    ops.AddField(QStringLiteral("ID"), TFieldType::ftInteger, 0);
    ops.AddField(QStringLiteral("SpReestrIDList"), TFieldType::ftString, 64);
    ops.AddField(QStringLiteral("WithAdm"), TFieldType::ftString, 1);
    ops.Open();
    struct TCase {
        const char* List;
        const char* WithAdm;
        const char* Table;
        int Register;
        bool Offered;
    } const cases[] = {
        {"1, 2 ,12", "Y", "SpMassOper", 2, true}, // blanks do not count
        {"1,12", "Y", "SpMassOper", 2, false}, // 12 is not 2
        {"", "Y", "SpMassOper", 2, false},
        {"1,12", "Y", "Appart", 2, true}, // another right's table: the list does not apply
        {"2", "N", "SpMassOper", 2, false}, // not administered
        {"2", "", "SpMassOper", 2, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.List) + "/" + c.WithAdm + "/" + c.Table);
        // The records pile up with the same ID, so each case depends on the check reading the
        // record just appended.
        ops.AppendRecord({Variant(int32_t(1)), Variant(QString::fromUtf8(c.List)), Variant(QString::fromUtf8(c.WithAdm))});
        // The table of mass operations is passed in lower case while the cases spell it
        // "SpMassOper". The comparison must ignore case, or the second case would skip the list
        // and be offered.
        EXPECT_EQ(
            TUserRightsFrm::IsElementAdministered(ops, QString::fromUtf8(c.Table), QStringLiteral("spmassoper"), c.Register),
            c.Offered);
    }
    client::TOrmelMemDataSet plain; // a book without the marks gives every element
    plain.AddField(QStringLiteral("ID"), TFieldType::ftInteger, 0);
    plain.Open();
    plain.AppendRecord({Variant(int32_t(1))});
    // The table names match here, but the data set has neither a list of registers nor a mark, and
    // the missing fields must not turn the element away.
    EXPECT_TRUE(TUserRightsFrm::IsElementAdministered(plain, QStringLiteral("SpMassOper"), QStringLiteral("SpMassOper"), 2));
}

// The dynamic form: the generator texts as they are run, then the demo's generated catalogue.
TEST(UserRightsDynamicTest, AGeneratorTextBindsItsKeysAndTakesOnlyIdentifiersAsNames)
{
    using D = client::refbooks::TUserRightsDynamicFrm;
    // SpTableName is left unset on purpose, as one of the cases needs an empty name.
    D::TContext c;
    c.SpType_ID = 2;
    c.SpMainOper_ID = 3;
    c.TableName = QStringLiteral("Appart");
    // Text is the generator as stored, Runs whether it is accepted, and SQL and Params what it
    // must turn into. A bare table name becomes a "Select *", keys become bound parameters, and
    // table names are put into the text itself. A key is found in any case but bound under one
    // spelling: @spmainoper_id@ gives :SpMainOper_ID.
    struct TCase {
        const char* Text;
        bool Runs;
        const char* SQL;
        int Params;
    } const cases[] = {
        {"SpReestr", true, "Select * From SpReestr", 0},
        {"select ID, Name from X where A = @SpType_ID@ and B = @spmainoper_id@", true,
            "select ID, Name from X where A = :SpType_ID and B = :SpMainOper_ID", 2},
        {"Select ID From @TableName@", true, "Select ID From Appart", 0}, {"SpReestr; delete from AdmUsers", false, "", 0},
        {"Select ID From @SpTableName@", false, "", 0}, // an empty name is no identifier
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Text);
        QString sql;
        std::vector<std::pair<QString, Variant>> params;
        EXPECT_EQ(D::GeneratorSQL(QString::fromUtf8(t.Text), c, sql, params), t.Runs);
        // A refused text has no result to compare; only the refusal counts.
        if (!t.Runs)
            continue;
        EXPECT_EQ(sql, QString::fromUtf8(t.SQL));
        EXPECT_EQ(int(params.size()), t.Params);
    }
    // The same generator ran above with "Appart", so the refusal comes from the value of the name
    // and not from the text around it.
    c.TableName = QStringLiteral("Appart; drop table AdmUsers");
    QString sql;
    std::vector<std::pair<QString, Variant>> params;
    EXPECT_FALSE(D::GeneratorSQL(QStringLiteral("Select ID From @TableName@"), c, sql, params));
}

// Repeats the checks for the window whose tree is made by generators, with the journal, the copies
// and the Rights query of the base fixture.
class UserRightsDynamicFormTest : public UserRightsFormTest {
protected:
    // Differs from Open in the window and in the data set it works on, and it always opens a user
    // for editing. As there, the previous window must be gone before its data set is freed.
    std::unique_ptr<client::refbooks::TUserRightsDynamicFrm> OpenDynamic(int AUser, int ABase)
    {
        if (FRights)
            services::FreeCDS(FRights);
        FRights = Copy("Adm_UserRightsCDS");
        FJournal->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AUser)));
        auto w = std::make_unique<client::refbooks::TUserRightsDynamicFrm>();
        if (!w->Init(AUser, false, true, ABase, FRights.get()))
            return nullptr;
        return w;
    }
    // Looks among the direct children by the name shown. A null parent gives null, so calls can be
    // nested and only the last result needs a check.
    static QTreeWidgetItem* Child(QTreeWidgetItem* AParent, const QString& AName)
    {
        for (int i = 0; AParent && i < AParent->childCount(); ++i)
            if (AParent->child(i)->text(R::NameColumn) == AName)
                return AParent->child(i);
        return nullptr;
    }
};

TEST_F(UserRightsDynamicFormTest, GeneratedNodesCarryTheRightsOfTheirContextAndSaveAsTheClassicOnes)
{
    auto w = OpenDynamic(4, 1);
    ASSERT_TRUE(w) << (Errors + Warnings).join('|').toStdString();
    ASSERT_EQ(w->Tree->topLevelItemCount(), 1);
    QTreeWidgetItem* premises = Child(w->Tree->topLevelItem(0), QStringLiteral("Нежилые помещения"));
    ASSERT_TRUE(premises);
    EXPECT_EQ(R::Int(premises, R::SpTypeIDColumn), 2);
    // Generated nodes have no ID in the catalogue and get negative ones, so the right they stand
    // for is read from RightIDColumn.
    EXPECT_LT(R::Int(premises, R::IDColumn), 0);
    // viewing, editing and deleting are given per state: the generated state under the mode carries them
    QTreeWidgetItem* view = Child(Child(premises, QStringLiteral("Просмотр")), QStringLiteral("Актуальный"));
    ASSERT_TRUE(view);
    EXPECT_EQ(R::Int(view, R::RightIDColumn), 15301);
    EXPECT_EQ(States(view), "YYNN");
    QTreeWidgetItem* edit = Child(premises, QStringLiteral("Изменение"));
    ASSERT_TRUE(edit);
    // The mode alone is not a right: RightIDColumn is 0 here and 15303 on the state below, where
    // type, mode and state are all known.
    EXPECT_EQ(R::Int(edit, R::RightIDColumn), 0);
    QTreeWidgetItem* actual = Child(edit, QStringLiteral("Актуальный"));
    ASSERT_TRUE(actual);
    EXPECT_EQ(R::Int(actual, R::SpMainOperIDColumn), 2) << "the mode of the enclosing generated node";
    EXPECT_EQ(R::Int(actual, R::RightIDColumn), 15303);
    EXPECT_EQ(States(actual), "NNYY");
    // every generated key is its own
    QSet<int> keys;
    int negatives = 0;
    for (QTreeWidgetItemIterator i(w->Tree); *i; ++i)
        if (const int id = R::Int(*i, R::IDColumn); id < 0) {
            ++negatives;
            keys.insert(id);
        }
    EXPECT_EQ(keys.size(), negatives);

    QTreeWidgetItem* del = Child(Child(premises, QStringLiteral("Удаление")), QStringLiteral("Актуальный"));
    ASSERT_TRUE(del);
    EXPECT_EQ(R::Int(del, R::RightIDColumn), 15304);
    w->Tree->setCurrentItem(del);
    w->NalColumnPropertiesChange();
    // The group does not grant deleting, so switching it on gives an individual grant: NNNN
    // becomes YNYN.
    EXPECT_EQ(States(del), "YNYN");
    w->SaveBtnClick();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    EXPECT_EQ(Rights(4, 15304), "NN") << "stored under the classic right of the context";
}

TEST_F(UserRightsDynamicFormTest, ATableGeneratorGivesANodePerRowWithTheRowsBelowItRepeated)
{
    // The catalogue is replaced by four rows. Row 10 makes a node for each register, 11 is a plain
    // node below it, 12 lists operations below 11, and 13 reads a table that does not exist. The
    // window is opened after this, as the tree is built from these rows.
    Exec("delete from adm.SpUserRights;"
         "insert into adm.SpUserRights (ID, Main_ID, Parent_ID, Name, SpTypeTableName, SpOperTableName, SpElementTableName, "
         "Left_ID, WithBase) values (10, 10, 0, null, 'SpReestr', null, null, 1, true),"
         "(11, 10, 10, 'Печать', null, null, null, 2, true),"
         "(12, 10, 11, null, null, null, 'Select ID From AdmSpOper', 3, true),"
         "(13, 10, 10, null, null, null, 'Select ID, Name From NoSuchTable', 4, true)");
    auto w = OpenDynamic(4, 1);
    ASSERT_TRUE(w) << (Errors + Warnings).join('|').toStdString();
    EXPECT_EQ(std::to_string(w->Tree->topLevelItemCount()), Sql("select count(*) from SpReestr"));
    QStringList names;
    for (int i = 0; i < w->Tree->topLevelItemCount(); ++i)
        names << w->Tree->topLevelItem(i)->text(R::NameColumn);
    // The order of the nodes is not under test, so both sides are sorted. The "C" collation
    // compares codes and not the rules of a language, as the sort of the string list does.
    names.sort();
    EXPECT_EQ(names.join('|').toStdString(), Sql("select string_agg(Name, '|' order by Name collate \"C\") from SpReestr"));
    for (int i = 0; i < w->Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* reg = w->Tree->topLevelItem(i);
        // Rows 11 and 13 both lie under row 10, but 13 fails and adds no node, so one child is
        // left under each register.
        ASSERT_EQ(reg->childCount(), 1) << "the failing generator is skipped";
        QTreeWidgetItem* print = reg->child(0);
        EXPECT_EQ(print->text(R::NameColumn), QStringLiteral("Печать"));
        // Row 12 is run again under each copy of the plain node, so each register has the full
        // list of operations.
        ASSERT_EQ(std::to_string(print->childCount()), Sql("select count(*) from AdmSpOper"));
        EXPECT_EQ(print->child(0)->text(R::NameColumn), QStringLiteral("Select ID From AdmSpOper"))
            << "a row without a name shows the generator";
    }
}
