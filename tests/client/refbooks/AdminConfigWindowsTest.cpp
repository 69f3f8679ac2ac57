// The configuration windows of the administrator over a real ormhost on the demo database: the extra
// columns of the registers and the cards' attribute groups; their checks, their saves, and what the
// server refuses to anyone but an administrator.
#include "RefBooksFixture.h"
#include "client/refbooks/ConfigReestrMenuForm.h"
#include "client/refbooks/SpAttributesForm.h"
#include "client/refbooks/SpDefFilterForm.h"
#include "client/refbooks/SprMoreFieldsForm.h"
#include "client/services/data/CardSave.h"
#include "db/ClientDataSet.h"
#include "db/MemDataSet.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::refbooks::TConfigReestrMenuFrm;
using client::refbooks::TSpAttributesFrm;
using client::refbooks::TSprMoreFieldsFrm;

namespace {

// Runs AWith on the window of class T the next step shows modally (the step runs in AOpen).
template <class T> bool OnModal(const std::function<void()>& AOpen, const std::function<void(T&)>& AWith)
{
    // Set before AWith is called, so a tick that arrives while AWith runs an event loop of its own
    // does not call it a second time. It is also the result: a step that showed no window of class
    // T gives false.
    bool seen = false;
    // AOpen blocks while the modal window runs its own event loop, so the window can be reached
    // from here just through an event delivered in that loop. The repeating timer supplies it, and
    // it has to be running before AOpen is called.
    QTimer poll;
    poll.setInterval(30);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A tick may come before the window is up, or while a modal window of another class is
        // active; the cast then gives null and the next tick tries again.
        if (auto* w = dynamic_cast<T*>(QApplication::activeModalWidget()); w && !seen) {
            seen = true;
            AWith(*w);
        }
    });
    poll.start();
    // Comes back once the modal window has ended, so AWith has to close it, by a button or by
    // reject().
    AOpen();
    poll.stop();
    return seen;
}

// Leaves the row unposted, so a test can look at what the field change alone does and then see
// Post refuse or accept the row. A row still being inserted or edited is taken as it is, which
// lets several calls fill one row.
void SetInt(db::TDataSet& ADataSet, const char* AField, int AValue)
{
    if (ADataSet.State() != db::dsEdit && ADataSet.State() != db::dsInsert)
        ADataSet.Edit();
    ADataSet.FieldByName(QLatin1String(AField)).SetAsInteger(AValue);
}

// The text counterpart of SetInt, with the same rule: the caller posts.
void SetText(db::TDataSet& ADataSet, const char* AField, const QString& AValue)
{
    if (ADataSet.State() != db::dsEdit && ADataSet.State() != db::dsInsert)
        ADataSet.Edit();
    ADataSet.FieldByName(QLatin1String(AField)).SetAsString(AValue);
}

} // namespace

// Adds nothing to RefBooksFixture but a suite name. The tests index Errors, Questions and Infos
// from the first message of the test, so a new step that raises a message shifts the indexes after
// it.
class AdminConfigWindowsTest : public RefBooksFixture { };

// Takes one new column from its defaults through the refused posts to the saved rows. The steps
// build on each other: the same row stays current throughout, and its value list can be opened
// once the row has been posted with the colour kind.
TEST_F(AdminConfigWindowsTest, ExtraColumnsFollowTheirQueryTheirDataTypeAndAreSaved)
{
    TSprMoreFieldsFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    // Moving QueryNameCDS is enough to change the rows of FieldsCDS. The expected number is
    // counted in the table, so it follows the demo data.
    ASSERT_TRUE(w.QueryNameCDS->Locate(QStringLiteral("ID"), Variant(int32_t(14))));
    EXPECT_EQ(
        std::to_string(w.FieldsCDS->RecordCount()), Sql("select count(*) from cfg.SpMoreFields where cfgSpQueryName_ID = 14"));
    ASSERT_TRUE(w.QueryNameCDS->Locate(QStringLiteral("ID"), Variant(int32_t(4))));
    EXPECT_EQ(w.FieldsCDS->RecordCount(), 0) << "the subjects have no extra columns";
    EXPECT_FALSE(w.DelBtn->isEnabled());
    ASSERT_TRUE(w.QueryNameCDS->Locate(QStringLiteral("ID"), Variant(int32_t(14))));

    w.AddBtnClick();
    db::TClientDataSet& f = *w.FieldsCDS;
    // The new row has its ID before it is saved, and the row is stored under that ID, so the
    // queries below can find it by this value.
    const int id = f.FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_GT(id, 2);
    EXPECT_EQ(f.FieldByName(QStringLiteral("coreSpColumnKind_ID")).AsInteger(), 1);
    EXPECT_FALSE(f.FieldByName(QStringLiteral("Visible")).AsBoolean());
    // the sizes that go with a data type
    struct TCase {
        // The sizes are what choosing the type writes into the row, the flags whether the user may
        // then change them. Type 2 gives 18 and 4, both open; type 3 gives 256 and 0 with the
        // precision open; type 1 gives zeros, both closed. Having 1 follow 3 shows that the 256 is
        // cleared and not left over.
        int Type, Precision, Size;
        bool PrecisionEditable, SizeEditable;
    } cases[] = {{2, 18, 4, true, true}, {3, 256, 0, true, false}, {1, 0, 0, false, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Type);
        // There is no Post here: the sizes and the editors have to follow the change of the field
        // itself.
        SetInt(f, "coreSpDataType_ID", c.Type);
        EXPECT_EQ(f.FieldByName(QStringLiteral("Precision")).AsInteger(), c.Precision);
        EXPECT_EQ(f.FieldByName(QStringLiteral("Size")).AsInteger(), c.Size);
        // An editor may be locked by being disabled or by being read-only; either counts as not
        // editable.
        EXPECT_EQ(w.PrecisionEdit->isEnabled() && !w.PrecisionEdit->ReadOnly(), c.PrecisionEditable);
        EXPECT_EQ(w.SizeEdit->isEnabled() && !w.SizeEdit->ReadOnly(), c.SizeEditable);
    }
    // The loop ended on type 1 with zero sizes, so going back to type 2 has to bring 18 and 4
    // again, which the label shows as numeric(18,4). The column's text is still empty, and
    // <"Fields"> stands in its place.
    SetInt(f, "coreSpDataType_ID", 2);
    EXPECT_EQ(w.CastFormatLabel->text(), QStringLiteral("cast(<\"Fields\"> as numeric(18,4))"));

    // the checks of a posted column, in their order
    SetText(f, "Caption", QStringLiteral(" "));
    // A caption of one blank counts as empty. FieldText is empty as well, yet its message comes
    // last, so the checks stop at the first failure: three refusals leave three messages, at 0, 1
    // and 2. A refused Post keeps the row in editing, and the next lines mend one field at a time.
    EXPECT_THROW(f.Post(), EAbort);
    EXPECT_EQ(Errors.value(0), QStringLiteral("Заголовок колонки обязательно должен быть указан!"));
    SetText(f, "Caption", QStringLiteral("Год ввода (цвет)"));
    SetInt(f, "coreSpDataType_ID", 3);
    SetInt(f, "coreSpColumnKind_ID", 2);
    // Kind 2 with type 3 is refused; the same kind with type 1 passes this check and reaches the
    // one for FieldText.
    EXPECT_THROW(f.Post(), EAbort);
    EXPECT_EQ(Errors.value(1), QStringLiteral("Данный вид колонки допустим только для целочисленного типа данных!"));
    SetInt(f, "coreSpDataType_ID", 1);
    EXPECT_THROW(f.Post(), EAbort);
    EXPECT_EQ(Errors.value(2), QStringLiteral("Значение секции \"Fields\" обязательно должно быть указано!"));
    EXPECT_EQ(Sql("select count(*) from cfg.SpMoreFields where ID = " + std::to_string(id)), "0");
    SetText(f, "FieldText", QStringLiteral("M.Build_Year"));
    f.Post();
    EXPECT_TRUE(w.ItemsBtn->isEnabled()) << "the colour kind has its value list";
    EXPECT_TRUE(w.SaveBtn->isEnabled());

    // two pairs added in "Параметры" and the dialog cancelled: both go again
    const bool seen = OnModal<refbooks::TSprMoreFieldsItemsFrm>([&] { w.ItemsBtnClick(); },
        [&](refbooks::TSprMoreFieldsItemsFrm& AItems) {
            // Both pairs are posted before the dialog is cancelled, so cancelling has to take back
            // posted rows and not just an open edit: the count goes from 2 to 0.
            for (int v : {1990, 2000}) {
                AItems.AddItemBtnClick();
                SetInt(*w.ItemsCDS, "DataValueInt", v);
                SetInt(*w.ItemsCDS, "ItemValueInt", 255);
                w.ItemsCDS->Post();
            }
            EXPECT_EQ(w.ItemsCDS->RecordCount(), 2);
            AItems.ExitBtn->click();
        });
    ASSERT_TRUE(seen);
    EXPECT_EQ(w.ItemsCDS->RecordCount(), 0);
    // and kept when it ends with "Выполнить"
    ASSERT_TRUE(OnModal<refbooks::TSprMoreFieldsItemsFrm>([&] { w.ItemsBtnClick(); },
        [&](refbooks::TSprMoreFieldsItemsFrm& AItems) {
            AItems.AddItemBtnClick();
            SetInt(*w.ItemsCDS, "DataValueInt", 1990);
            EXPECT_THROW(w.ItemsCDS->Post(), EAbort) << "a pair needs its colour";
            SetInt(*w.ItemsCDS, "ItemValueInt", 255);
            // The row is still being edited here, since its Post was refused and not repeated. The
            // button has to post it, or the pair 1990:255 would be missing from the table below.
            AItems.OkBtn->click();
        }));
    // One save writes the column and its value pairs together.
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(
        Sql("select concat_ws('|', Caption, FieldText, coreSpDataType_ID, coreSpColumnKind_ID, Visible) from cfg.SpMoreFields "
            "where ID = "
            + std::to_string(id)),
        "Год ввода (цвет)|M.Build_Year|1|2|f");
    // The single pair also shows that nothing of the cancelled dialog, such as 2000:255, was
    // saved.
    EXPECT_EQ(
        Sql("select string_agg(DataValueInt || ':' || ItemValueInt, ',') from cfg.SpMoreFieldsItems where SpMoreFields_ID = "
            + std::to_string(id)),
        "1990:255");
    // The window lives on the stack and close() merely hides it, so its data set can still be
    // asked afterwards.
    w.close();
    EXPECT_FALSE(w.FieldsCDS->Filtered());
}

// Runs the same close twice over one posted change, first refused and then confirmed.
TEST_F(AdminConfigWindowsTest, ClosingWithChangesAsksAndNoKeepsThemWhileYesDropsThem)
{
    TSprMoreFieldsFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    ASSERT_TRUE(w.QueryNameCDS->Locate(QStringLiteral("ID"), Variant(int32_t(14))));
    ASSERT_TRUE(w.FieldsCDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    SetText(*w.FieldsCDS, "Caption", QStringLiteral("Помещений"));
    // Posts to the local data set; the table keeps its old caption, as the last check reads it.
    w.FieldsCDS->Post();
    // The answer has to be set before the step that asks. 2 stands for No and 1 for Yes to
    // dropping the changes, so close() is refused first and succeeds the second time.
    Answers = {2};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(Questions.value(0), QStringLiteral("Имеются изменения!\r\n\r\nОтменить произведенные изменения?"));
    EXPECT_TRUE(w.isVisible());
    Answers = {1};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(w.FieldsCDS->ChangeCount(), 0);
    EXPECT_EQ(Sql("select Caption from cfg.SpMoreFields where ID = 1"), "Количество помещений");
}

// Follows the order of a group from four attributes to seven, through a duplicate, a removal and
// two moves, and compares it with the saved rows.
TEST_F(AdminConfigWindowsTest, DroppedAttributesJoinTheGroupAtItsEndAndTheGroupIsSavedWithThem)
{
    TSpAttributesFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    ASSERT_TRUE(w.GroupCDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    ASSERT_EQ(w.AttributeCDS->RecordCount(), 4);
    // An attribute's ID is its kind times 100000000 plus its code, as the queries below compute
    // it: 100000001 is code 1 of kind 1, 100000002 is code 2 of the same kind.
    EXPECT_TRUE(w.IsUsed(100000001)) << "the group's coefficient 1 is marked";
    EXPECT_FALSE(w.IsUsed(100000002));
    // a coefficient and a technical indicator of one code, a third attribute, and one the group has
    const std::string codes
        = Sql("select string_agg(ID::text, ',' order by ID) from (select ID from sysSpAttributesView v "
              "where v.sysSpAttributesKind_ID in (1, 2) and v.Sp_ID in (select Sp_ID from sysSpAttributesView "
              "group by Sp_ID having count(distinct sysSpAttributesKind_ID) = 2 and min(sysSpAttributesKind_ID) = 1) "
              "and v.ID not in (select sysSpAttributesKind_ID * 100000000 + Sp_ID from cfgSpAttributesInGroup) "
              "order by v.Sp_ID, v.ID limit 2) s");
    // The IDs come in ascending order, and AddAttributes gets them in that order, which the last
    // check expects again in OrderBy. The size check must stop the test, because pair[1] is read
    // right after it.
    const QStringList pair = QString::fromStdString(codes).split(QLatin1Char(','));
    ASSERT_EQ(pair.size(), 2) << codes;
    const int third = std::stoi(Sql("select min(ID) from sysSpAttributesView where sysSpAttributesKind_ID = 4"));
    // Four IDs are passed and one is in the group already, so 4 + 3 gives 7 rows.
    w.AddAttributes({pair[0].toInt(), pair[1].toInt(), third, 100000001});
    EXPECT_EQ(w.AttributeCDS->RecordCount(), 7) << "the attribute the group had is not added again";
    for (const QString& p : pair)
        EXPECT_TRUE(w.IsUsed(p.toInt())) << p.toStdString();
    EXPECT_TRUE(w.IsUsed(third));
    // the attribute dragged back goes and loses its mark
    ASSERT_TRUE(w.AttributeCDS->Locate(QStringLiteral("sysSpAttributesView_ID"), Variant(int32_t(third))));
    // With the grid's selection emptied, RemoveAttribute has to fall back on the row Locate has
    // just made current.
    w.AttributeGridView->selectionModel()->clear();
    w.RemoveAttribute();
    EXPECT_FALSE(w.IsUsed(third));
    EXPECT_EQ(w.AttributeCDS->RecordCount(), 6);
    w.AddAttributes({third});
    // the last one up: the order stays 1..n
    ASSERT_TRUE(w.AttributeCDS->Locate(QStringLiteral("sysSpAttributesView_ID"), Variant(int32_t(third))));
    // The attribute added again stands last, at 7, behind the pair at 5 and 6. Two moves take it
    // from 7 to 6 to 5 and push the pair to 6 and 7.
    w.MoveAttribute(-1);
    w.MoveAttribute(-1);
    ASSERT_TRUE(w.SaveExitBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select string_agg(OrderBy::text, ',' order by OrderBy) from cfgSpAttributesInGroup where "
                  "cfgSpAttributeGroups_ID = 1"),
        "1,2,3,4,5,6,7");
    // The first four places still belong to the attributes the group had, so OrderBy > 4 picks out
    // the added ones: the moved attribute, then the pair in its old order.
    EXPECT_EQ(Sql("select string_agg((sysSpAttributesKind_ID * 100000000 + Sp_ID)::text, ',' order by OrderBy) "
                  "from cfgSpAttributesInGroup where cfgSpAttributeGroups_ID = 1 and OrderBy > 4"),
        std::to_string(third) + "," + pair[0].toStdString() + "," + pair[1].toStdString());
}

// Shows a new group refused for want of a name, then saved together with the deletion of another
// group.
TEST_F(AdminConfigWindowsTest, AGroupNeedsANameAndDeletingItTakesItsAttributes)
{
    TSpAttributesFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    w.AddBtnClick();
    const int id = w.GroupCDS->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_THROW(w.GroupCDS->Post(), EAbort);
    EXPECT_EQ(Errors.value(0), QStringLiteral("Наименование группы должно быть заполнено!"));
    // The unnamed row is still being edited, so saving meets the same check, returns false and
    // writes nothing.
    EXPECT_FALSE(w.SaveExitBtnClick());
    EXPECT_EQ(Sql("select count(*) from cfgSpAttributeGroups where ID = " + std::to_string(id)), "0");
    SetText(*w.GroupCDS, "Name", QStringLiteral("Экономика"));
    w.GroupCDS->Post();
    // the demo group goes with its four attributes
    ASSERT_TRUE(w.GroupCDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    Answers = {1};
    // The group is deleted locally after the Yes; the table loses it with the save below, which
    // also writes the new group.
    EXPECT_TRUE(w.DelBtnClick());
    EXPECT_EQ(Questions.value(0), QStringLiteral("Вы действительно хотите удалить группу?"));
    ASSERT_TRUE(w.SaveExitBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select string_agg(Name, ',') from cfgSpAttributeGroups"), "Экономика");
    // The whole table can be counted because the remaining group was given no attributes.
    EXPECT_EQ(Sql("select count(*) from cfgSpAttributesInGroup"), "0");
}

namespace {

// The register types the node's register list shows now, in their order.
std::vector<int> ShownTypes(TConfigReestrMenuFrm& AWindow)
{
    std::vector<int> r;
    db::TDataSet& links = *AWindow.SpMenuReestrCDS;
    // Moves the cursor of the link list to its end; the current node of SpMenuCDS is not touched.
    for (links.First(); !links.Eof(); links.Next())
        r.push_back(links.FieldByName(QStringLiteral("cfgSpType_ID")).AsInteger());
    // Sorted by number, so the tests do not depend on the row order. Duplicates are kept: a type
    // linked twice would show up twice and fail the comparison.
    std::sort(r.begin(), r.end());
    return r;
}

// ASSERT_TRUE returns from the function it stands in, which is why this helper must be void. When
// the node is not found, the failure is recorded and the calling test goes on.
void Select(TConfigReestrMenuFrm& AWindow, int ANode)
{
    ASSERT_TRUE(AWindow.SpMenuCDS->Locate(QStringLiteral("ID"), Variant(int32_t(ANode)))) << ANode;
}

} // namespace

// Reads the tree first, then changes it by drops and moves, and compares the saved rows at the
// end. Later checks depend on earlier drops: node 102 cannot be deleted because type 61 became its
// child.
TEST_F(AdminConfigWindowsTest, ANodeShowsItsOwnLinksOrThoseOfItsBranchAndDroppedTypesBecomeNodes)
{
    TConfigReestrMenuFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    EXPECT_EQ(w.MenuGroupID, 101);
    EXPECT_EQ(std::to_string(w.SpMenuCDS->RecordCount()), Sql("select count(*) from cfg.SpMenu where cfgSpMenuGroup_ID = 101"));
    // the folder without links of its own shows its registers' links; a register its own
    Select(w, 101);
    EXPECT_EQ(ShownTypes(w), (std::vector<int> {1, 2, 20, 21}));
    Select(w, 103);
    EXPECT_EQ(ShownTypes(w), (std::vector<int> {1, 21}));
    // IsSelectedMenuUsed asks about the selected node, IsUsed looks further: type 113 counts as
    // used although node 103 shows just 1 and 21.
    EXPECT_TRUE(w.IsSelectedMenuUsed(21));
    EXPECT_TRUE(w.IsUsed(113));
    EXPECT_FALSE(w.IsUsed(157));
    // The query kind follows from the types the node shows: 1 and 21 give 2 here, while the wider
    // set of the folder gives 1 further down.
    EXPECT_EQ(w.GetMenuQueryNameID(), 2);
    w.AddMenuReestr(21);
    EXPECT_EQ(ShownTypes(w), (std::vector<int> {1, 21})) << "a type the node has already is not linked again";

    // three types dropped on the non-residential premises: the first under it, the others beside it
    const int before = std::stoi(Sql("select max(ID) from cfg.SpMenu"));
    const std::string newer = "ID > " + std::to_string(before);
    Select(w, 102);
    w.DropTypesOnTree({61, 8, 5}, 102);
    std::map<int, std::pair<int, QString>> added; // type -> (parent, name)
    for (w.SpMenuCDS->First(); !w.SpMenuCDS->Eof(); w.SpMenuCDS->Next()) {
        const int id = w.SpMenuCDS->FieldByName(QStringLiteral("ID")).AsInteger();
        if (id > before) {
            // Locates the row the loop already stands on, so Next() carries on from the same
            // place.
            Select(w, id);
            const std::vector<int> types = ShownTypes(w);
            ASSERT_EQ(types.size(), 1u) << id;
            added[types[0]] = {w.SpMenuCDS->FieldByName(QStringLiteral("Parent_ID")).AsInteger(),
                w.SpMenuCDS->FieldByName(QStringLiteral("MenuName")).AsString()};
        }
    }
    // The map is keyed by type, so two new nodes for one type would fall together and leave fewer
    // than three entries.
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[61].first, 102);
    EXPECT_EQ(added[8].first, 101);
    EXPECT_EQ(added[5].first, 101);
    // The node takes its name from the register type, cut to 64 characters.
    EXPECT_EQ(added[61].second.toStdString(), Sql("select left(Name, 64) from cfg.SpType where ID = 61"));
    // the premises node keeps its own link only; the folder now shows the new siblings' too, not the child's
    Select(w, 102);
    EXPECT_EQ(ShownTypes(w), (std::vector<int> {2}));
    Select(w, 101);
    // Types 5 and 8 join the 1, 2, 20 and 21 from before. Type 61 hangs below 102, which has a
    // link of its own and so stands for its branch with that link alone.
    EXPECT_EQ(ShownTypes(w), (std::vector<int> {1, 2, 5, 8, 20, 21}));
    EXPECT_EQ(w.GetMenuQueryNameID(), 1) << "property and land plots together are all objects";

    // a node with a child stays; the first sibling goes no higher; a move renumbers the siblings
    Select(w, 102);
    w.DeleteMenuItem();
    EXPECT_EQ(Infos.value(0),
        QStringLiteral(
            "Запрещено удаление вершины при наличии вложенных элементов!\r\n\r\nУдаление должно производиться снизу вверх."));
    // Node 102 is the first of its siblings, so the move changes nothing and OrderBy stays 1.
    w.MoveMenuItem(-1);
    EXPECT_EQ(w.SpMenuCDS->FieldByName(QStringLiteral("OrderBy")).AsInteger(), 1);
    Select(w, 104);
    // Node 104 changes places with 103: the order 102, 103, 104 becomes 102, 104, 103.
    w.MoveMenuItem(-1);
    // a node never goes into its own branch
    EXPECT_FALSE(w.MoveNodeUnder(101, 102));
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    // The two new siblings come after the old ones. Their order between themselves is read from
    // the table and so is not tested; the new node under 102 has another parent and is not in the
    // list.
    EXPECT_EQ(Sql("select string_agg(ID::text, ',' order by OrderBy) from cfg.SpMenu where Parent_ID = 101"),
        Sql("select concat_ws(',', 102, 104, 103, (select string_agg(ID::text, ',' order by OrderBy) from cfg.SpMenu where "
            "Parent_ID = 101 and "
            + newer + "))"));
    EXPECT_EQ(Sql("select count(*) from cfg.SpMenuReestr r join cfg.SpMenu m on m.ID = r.cfgSpMenu_ID where m." + newer
                  + " and "
                    "m.cfgSpMenuGroup_ID = 101 and r.cfgSpType_ID in (61, 8, 5)"),
        "3");
    // Main_ID is 101 for the new child of 102 as well, so it holds the top of the branch and not
    // the direct parent.
    EXPECT_EQ(Sql("select count(*) from cfg.SpMenu where cfgSpMenuGroup_ID = 101 and " + newer + " and Main_ID = 101"), "3");
    // the configuration read back as the main window reads it
    EXPECT_EQ(Sql("select cfg.GetQueryNameIDForMenu(101)"), "1");
}

// Keeps one edit pending through a refused switch and two deletions, then saves them together and
// reads the result in a second window.
TEST_F(AdminConfigWindowsTest, SwitchingConfigurationsAsksAboutChangesAndADeletedNodeGoesWithItsLinks)
{
    TConfigReestrMenuFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    Select(w, 104);
    w.SpMenuCDS->Edit();
    w.SpMenuCDS->FieldByName(QStringLiteral("FilterSQL")).SetAsString(QStringLiteral("M.Total_S > 100"));
    w.SpMenuCDS->Post();
    Answers = {2};
    // The refused switch returns false and must leave both the loaded group and the pending filter
    // as they were.
    EXPECT_FALSE(w.LoadMenuGroup(1));
    EXPECT_EQ(Questions.value(0), QStringLiteral("Имеются изменения!\r\n\r\nОтменить произведенные изменения?"));
    EXPECT_EQ(w.MenuGroupID, 101) << "\"Нет\" keeps the tree loaded";
    EXPECT_TRUE(w.HasMenuChanges());
    // a register without children: its link goes with it after the question
    Select(w, 106);
    Answers = {1};
    w.DeleteMenuItem();
    // This is the second question of the test, hence index 1; the refused switch asked the first.
    EXPECT_EQ(Questions.value(1), QStringLiteral("Вы действительно хотите удалить элемент меню?"));
    EXPECT_FALSE(w.SpMenuCDS->Locate(QStringLiteral("ID"), Variant(int32_t(106))));
    // a new node without links goes without a question
    Select(w, 105);
    // The new node is left current, so DeleteMenuItem takes it without a Select. Node 105 itself
    // stays and is selected again in the second window.
    const int fresh = w.AppendMenuItem(105, true);
    ASSERT_GT(fresh, 0);
    w.DeleteMenuItem();
    // Still the two questions from before, so this deletion asked nothing.
    EXPECT_EQ(Questions.size(), 2);
    ASSERT_TRUE(w.SaveBtnClick()) << Errors.join('|').toStdString();
    EXPECT_EQ(Sql("select FilterSQL from cfg.SpMenu where ID = 104"), "M.Total_S > 100");
    EXPECT_EQ(Sql("select count(*) from cfg.SpMenu where ID in (106, " + std::to_string(fresh) + ")"), "0");
    EXPECT_EQ(Sql("select count(*) from cfg.SpMenuReestr where cfgSpMenu_ID = 106"), "0");
    // the next window shows the configuration as saved
    TConfigReestrMenuFrm again;
    ASSERT_TRUE(again.Init());
    Select(again, 104);
    EXPECT_EQ(again.SpMenuCDS->FieldByName(QStringLiteral("FilterSQL")).AsString(), QStringLiteral("M.Total_S > 100"));
    Select(again, 105);
    // Node 105 has no links of its own and none below it, so the list is empty and does not borrow
    // from another node.
    EXPECT_TRUE(ShownTypes(again).empty());
}

// A preset hangs either on a register node or on a query kind. The test looks at existing presets
// of a node first, then adds one for a kind and checks the owner in both saved tables.
TEST_F(AdminConfigWindowsTest, PresetsBelongToARegisterNodeOrAQueryKindAndGoToTheChosenUsers)
{
    client::refbooks::TSpDefFilterFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    // the leases' register with its two presets and the user who has the first by default
    ASSERT_TRUE(w.SelectNode(10));
    EXPECT_EQ(w.ReestrNameLabel->text(), QStringLiteral("Аренда имущества"));
    EXPECT_EQ(std::to_string(w.CDS->RecordCount()), Sql("select count(*) from cfg.SpDefFilter where cfgSpMenu_ID = 10"));
    EXPECT_TRUE(w.AddBtn->isEnabled());
    // UsersCDS follows the current preset, so the preset has to be located before its users are
    // counted.
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    ASSERT_EQ(w.UsersCDS->RecordCount(), 1);
    EXPECT_EQ(w.UsersCDS->FieldByName(QStringLiteral("FullName")).AsString(), QStringLiteral("Иванова Мария Сергеевна"));
    EXPECT_TRUE(w.DelUserBtn->isEnabled());
    // a folder has no register to filter
    ASSERT_TRUE(w.SelectNode(9));
    EXPECT_FALSE(w.AddBtn->isEnabled());
    EXPECT_EQ(w.CDS->RecordCount(), 0);

    // a preset of a query kind: no node, and the users' rows copy the kind
    w.PageControl->setCurrentWidget(w.QueryNameTab);
    ASSERT_TRUE(w.SelectKind(8));
    EXPECT_TRUE(w.AddBtn->isEnabled());
    w.AddBtnClick();
    const int id = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    SetText(*w.CDS, "Name", QStringLiteral(" "));
    EXPECT_THROW(w.CDS->Post(), EAbort);
    EXPECT_EQ(Errors.value(0), QStringLiteral("Поле НАИМЕНОВАНИЕ должно быть заполнено!"));
    SetText(*w.CDS, "Name", QStringLiteral("Договоры с долгом"));
    SetText(*w.CDS, "FilterSQL", QStringLiteral("M.SpState_ID = 2"));
    w.CDS->Post();
    // An empty choice is refused with a message and adds no rows, which is why the next call ends
    // with exactly two.
    EXPECT_FALSE(w.AddUsers({})) << "nobody ticked";
    EXPECT_EQ(Errors.value(1), QStringLiteral("Ни один из пользователей не помечен для выбора!"));
    ASSERT_TRUE(w.AddUsers({3, 4}));
    EXPECT_EQ(w.UsersCDS->RecordCount(), 2);
    ASSERT_TRUE(w.SaveExitBtnClick()) << Errors.join('|').toStdString();
    // concat_ws skips nulls, so a text that begins with the kind 8 proves that cfgSpMenu_ID is
    // null; a node would stand in front of it.
    EXPECT_EQ(Sql("select concat_ws('|', cfgSpMenu_ID, cfgSpQueryName_ID, Name, FilterSQL) from cfg.SpDefFilter where ID = "
                  + std::to_string(id)),
        "8|Договоры с долгом|M.SpState_ID = 2");
    // The same holds for the users' rows: 3:8 is user 3, no node, kind 8.
    EXPECT_EQ(Sql("select string_agg(concat_ws(':', AdmUsers_ID, cfgSpMenu_ID, cfgSpQueryName_ID), ',' order by AdmUsers_ID) "
                  "from cfg.DefFilter where cfgSpDefFilter_ID = "
                  + std::to_string(id)),
        "3:8,4:8");
}

// Opens the chooser without choosing, then removes a user locally and closes the window without
// saving.
TEST_F(AdminConfigWindowsTest, TheUserChooserLeavesOutThoseWhoHaveThePresetAndClosingDropsTheEdits)
{
    client::refbooks::TSpDefFilterFrm w;
    ASSERT_TRUE(w.Init());
    w.show();
    ASSERT_TRUE(w.SelectNode(10));
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    QStringList offered;
    ASSERT_TRUE(OnModal<QDialog>([&] { w.AddUserBtnClick(); },
        [&](QDialog& APanel) {
            // SpUsersCDS is read while the chooser is open, when its rows are the users on offer.
            // reject() then ends the panel without adding anyone and lets AddUserBtnClick return.
            for (w.SpUsersCDS->First(); !w.SpUsersCDS->Eof(); w.SpUsersCDS->Next())
                offered << w.SpUsersCDS->FieldByName(QStringLiteral("FullName")).AsString();
            APanel.reject();
        }));
    EXPECT_EQ(offered, (QStringList {QStringLiteral("Администратор системы"), QStringLiteral("Петров Алексей Николаевич")}))
        << "ivanova has it already, the group is no user";
    Answers = {1};
    EXPECT_TRUE(w.DelUserBtnClick());
    EXPECT_EQ(
        Questions.value(0), QStringLiteral("Вы действительно хотите удалить из списка пользователя Иванова Мария Сергеевна?"));
    // After the Yes the user's row is gone just from UsersCDS. Closing throws that deletion away,
    // so no change is left pending and the table still has its one row.
    w.close();
    EXPECT_EQ(w.UsersCDS->ChangeCount(), 0) << "the title bar's close drops the edits";
    EXPECT_EQ(Sql("select count(*) from cfg.DefFilter where cfgSpDefFilter_ID = 1"), "1");
}

// The same fixture, signed in as a user who is not an administrator.
class AdminConfigAsClerkTest : public AsOrdinaryUser<RefBooksFixture> { };

// Stored SQL conditions and column texts run in other users' register lists: only an administrator saves them.
TEST_F(AdminConfigAsClerkTest, TheServerRefusesTheConditionsAndColumnsOfAnyoneButAnAdministrator)
{
    // The data sets are changed directly, without the configuration windows, so the refusal has to
    // come from the server and not from a disabled button.
    for (const char* name : {"SpMoreFieldsCDS", "SpMenuCDS"}) {
        SCOPED_TRACE(name);
        db::TClientDataSet& ds = Svc().DataSets().ClientDataSet(QString::fromLatin1(name));
        // The menu is loaded for one group, so its parameter must be set before Open().
        if (QString::fromLatin1(name) == QLatin1String("SpMenuCDS"))
            ds.Params().ParamByName(QStringLiteral("MenuGroupID")).SetValue(Variant(int32_t(1)));
        ds.Open();
        ASSERT_FALSE(ds.IsEmpty());
        ds.First();
        // FindField gives null for a column the data set lacks, so one loop body serves both:
        // FilterSQL where it exists, otherwise FieldText.
        const QString field
            = ds.FindField(QStringLiteral("FilterSQL")) ? QStringLiteral("FilterSQL") : QStringLiteral("FieldText");
        ds.Edit();
        ds.FieldByName(field).SetAsString(QStringLiteral("1=1"));
        // The local Post goes through; the refusal comes when ApplyCDS sends the change.
        ds.Post();
        EXPECT_FALSE(client::services::ApplyCDS(&ds));
        EXPECT_FALSE(Errors.isEmpty());
        // Drops the refused change, which would otherwise stay pending in the data set.
        ds.CancelUpdates();
        // Without this the message of the first pass would satisfy the check of the second.
        Errors.clear();
    }
    EXPECT_EQ(Sql("select count(*) from cfg.SpMenu where FilterSQL = '1=1'"), "0");
    EXPECT_EQ(Sql("select count(*) from cfg.SpMoreFields where FieldText = '1=1'"), "0");
}
