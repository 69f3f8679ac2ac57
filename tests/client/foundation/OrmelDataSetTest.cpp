/*
 * Checks what the client and memory datasets share and where they differ. The typed tests run once
 * for each class and cover the nested switching-off of events and the record count cached from a
 * program-wide hook. The plain tests then cover data copies, which the client dataset refuses and
 * the memory dataset makes, and posting, where the memory dataset ignores a post made from inside
 * another. The last test follows a data source through loading and designing. Define supplies the
 * same three rows throughout, and CountHook owns the global hook while a test needs it.
 */
#include "client/foundation/OrmelClientDataSet.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "db/LocalAppServer.h"
#include "shared/OrmelDataSource.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::db;
using namespace ormel::client;
using namespace ormel::shared;

namespace {

// Leaves three posted rows, r1 to r3. On a client dataset they count as three pending changes,
// which a later check relies on.
template <typename DS> void Define(DS& ds)
{
    ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 20);
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i)
        ds.AppendRecord({int32_t(i), QStringLiteral("r%1").arg(i)});
}

// The program-wide hook, set for one test and cleared after it.
struct CountHook {
    // How often the hook was really asked; a cached answer does not raise it.
    int Calls = 0;
    int32_t Result = 42;
    CountHook()
    {
        // Result is read at each call, so a test can change the next answer midway. The capture of
        // this is why the destructor has to clear the hook.
        GlobalGetRecordCountFunc = [this](TDataSet&) {
            ++Calls;
            return Result;
        };
    }
    ~CountHook() { GlobalGetRecordCountFunc = nullptr; }
};

template <typename DS> class OrmelDataSetTest : public ::testing::Test {
};
using Classes = ::testing::Types<TOrmelClientDataSet, TOrmelMemDataSet>;
// Each TYPED_TEST below runs once per class in the list, with TypeParam standing for that class.
TYPED_TEST_SUITE(OrmelDataSetTest, Classes);

TYPED_TEST(OrmelDataSetTest, NewDataSetAndTheDisableCounter)
{
    TypeParam ds;
    IOrmelBaseDataSet& i = ds;
    EXPECT_FALSE(i.EventsDisabled());
    EXPECT_EQ(i.ProcessignType(), dbpNone);
    EXPECT_EQ(i.DataCopy(), nullptr);
    EXPECT_FALSE(i.GetAutoDataCopy());
    Define(ds);
    // The calls nest: after two disables one enable is not enough, and only the second switches
    // events and controls on again.
    i.DisableControlsAndEvents();
    i.DisableControlsAndEvents();
    i.EnableControlsAndEvents();
    EXPECT_TRUE(i.EventsDisabled());
    EXPECT_TRUE(i.ControlsDisabled());
    i.EnableControlsAndEvents();
    EXPECT_FALSE(i.EventsDisabled());
    EXPECT_FALSE(i.ControlsDisabled());
    // A surplus enable must not take the counter to -1, or the disable that follows would only
    // bring it back to 0 and events would stay on.
    i.EnableControlsAndEvents(); // stays at 0
    EXPECT_FALSE(i.EventsDisabled());
    i.DisableControlsAndEvents();
    EXPECT_TRUE(i.EventsDisabled());
}

TYPED_TEST(OrmelDataSetTest, RealRecordCountIsCachedUntilClose)
{
    TypeParam ds;
    Define(ds);
    {
        // The inner handler checks the text and throws again, so that EXPECT_THROW still sees the
        // exception.
        EXPECT_THROW(
            try { ds.GetRealRecordCount(); } catch (const EOrmelError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Процедура \"GlobalGetRecordCountFunc\" не назначена"));
                throw;
            },
            EOrmelError);
    }
    CountHook hook;
    EXPECT_EQ(ds.GetRealRecordCount(), 42);
    // The new answer must not show yet: 42 is already kept.
    hook.Result = 7;
    EXPECT_EQ(ds.GetRealRecordCount(), 42);
    ds.Refresh(); // refreshing, posting and deleting keep the number
    ds.First();
    // The kept number is not adjusted either: it stays 42 with one row fewer.
    ds.Delete();
    EXPECT_EQ(ds.GetRealRecordCount(), 42);
    EXPECT_EQ(hook.Calls, 1);
    // Closing drops the number, so the next request asks the hook a second time and gets 7.
    ds.Close();
    ds.Open();
    EXPECT_EQ(ds.GetRealRecordCount(), 7);
    EXPECT_EQ(hook.Calls, 2);

    TypeParam other;
    Define(other);
    // Two requests mean two more calls, from 2 to 4.
    hook.Result = -1; // not kept: asked again
    EXPECT_EQ(other.GetRealRecordCount(), -1);
    EXPECT_EQ(other.GetRealRecordCount(), -1);
    EXPECT_EQ(hook.Calls, 4);
    // An exception from the hook reaches the caller and leaves nothing cached, as the 3 below
    // shows.
    GlobalGetRecordCountFunc = [](TDataSet&) -> int32_t { throw EOrmelError(QStringLiteral("нет связи")); };
    EXPECT_THROW(other.GetRealRecordCount(), EOrmelError);
    hook.Result = 3;
    GlobalGetRecordCountFunc = [&](TDataSet&) { return hook.Result; };
    EXPECT_EQ(other.GetRealRecordCount(), 3);
}

TEST(OrmelClientDataSetTest, AutoDataCopyMakesEditAndInsertFail)
{
    TOrmelClientDataSet ds;
    Define(ds);
    // The client dataset refuses a copy even before the automatic one is switched on.
    EXPECT_THROW(ds.CreateDataCopy(), EOrmelError);
    ds.SetAutoDataCopy(true);
    bool beforeEdit = false;
    ds.BeforeEdit = [&](TDataSet&) { beforeEdit = true; };
    for (auto op : {&TDataSet::Edit, &TDataSet::Insert}) {
        try {
            (ds.*op)();
            ADD_FAILURE() << "no error";
        } catch (const EOrmelError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Функционал в разработке"));
        }
        EXPECT_EQ(ds.State(), dsBrowse);
    }
    // The refusal comes before the BeforeEdit event. The three changes are the rows from Define,
    // so neither attempt left a record behind.
    EXPECT_FALSE(beforeEdit);
    EXPECT_EQ(ds.ChangeCount(), 3);
}

TEST(OrmelClientDataSetTest, EveryPostPosts)
{
    TOrmelClientDataSet ds;
    Define(ds);
    int afterPost = 0;
    // Attached after Define, so the posts of its rows are not counted.
    ds.AfterPost = [&](TDataSet&) { ++afterPost; };
    ds.Edit();
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("x"));
    ds.Post();
    EXPECT_EQ(afterPost, 1);
    EXPECT_EQ(ds.ProcessignType(), dbpNone);
}

TEST(OrmelMemDataSetTest, DataCopyHoldsStructureAndRecords)
{
    TOrmelMemDataSet ds;
    Define(ds);
    ds.CreateDataCopy();
    TDataSet* copy = ds.DataCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->RecordCount(), 3);
    // The copy stands on its first record, and its fields are found whatever the case of the name.
    EXPECT_EQ(copy->FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("r1"));
    ds.ClearDataCopy();
    EXPECT_EQ(ds.DataCopy(), nullptr);
}

TEST(OrmelMemDataSetTest, PostFromBeforePostIsIgnoredAndTheOuterPostCompletes)
{
    TOrmelMemDataSet ds;
    Define(ds);
    int inner = 0;
    // The handler posts the dataset that is already posting. Without the guard, Post would call
    // BeforePost and BeforePost would call Post without end; inner == 1 shows the second post did
    // nothing.
    ds.BeforePost = [&](TDataSet& d) {
        EXPECT_EQ(static_cast<TOrmelMemDataSet&>(d).ProcessignType(), dbpInPosting);
        ++inner;
        d.Post();
    };
    ds.Edit();
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("новое"));
    ds.Post();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("новое"));
    EXPECT_EQ(ds.ProcessignType(), dbpNone);
    // a failed post leaves the guard open
    ds.BeforePost = [](TDataSet&) { throw EOrmelError(QStringLiteral("нельзя")); };
    // If the state stayed at dbpInPosting after the exception, the next Post would be taken for a
    // nested one and ignored.
    ds.Edit();
    EXPECT_THROW(ds.Post(), EOrmelError);
    EXPECT_EQ(ds.ProcessignType(), dbpNone);
}

TEST(OrmelDataSourceTest, ClearDataSetOnLoad)
{
    TOrmelMemDataSet ds;
    Define(ds);
    TOrmelDataSource src;
    // An assignment is dropped here only while the source is loading outside the designer.
    src.SetClearDataSetOnLoad(true);
    src.SetLoading(true);
    src.SetDataSet(&ds); // the form's description at run time: ignored
    EXPECT_EQ(src.DataSet(), nullptr);
    src.SetDesigning(true);
    src.SetDataSet(&ds); // in the designer the link stays
    EXPECT_EQ(src.DataSet(), &ds);
    src.SetDesigning(false);
    src.SetLoading(false);
    // Unlinked first, so that the last check sees the new binding and not the one left from the
    // designer step.
    src.SetDataSet(nullptr);
    src.SetDataSet(&ds); // bound in code
    EXPECT_EQ(src.DataSet(), &ds);
}

} // namespace
