#include "DataSetFixture.h"

using namespace ormel;
using namespace ormel::db;
using namespace ormel::db::test;

namespace {
struct CountingLink : TDataLink {
    int Changed = 0, Scrolled = 0, Records = 0, Activations = 0, Editing = 0;
    void ActiveChanged() override { ++Activations; }
    void EditingChanged() override { ++Editing; }
    void DataSetChanged() override { ++Changed; }
    void DataSetScrolled(int) override { ++Scrolled; }
    void RecordChanged(TField*) override { ++Records; }
    int Total() const { return Changed + Scrolled + Records; }
};
} // namespace

TEST(DataSource, LinksHearOfEachChangeOnce)
{
    TMemDataSet ds;
    DefinePeople(ds);
    TDataSource src;
    CountingLink link;
    link.SetDataSource(&src);
    src.SetDataSet(&ds);
    ds.Open();
    EXPECT_EQ(link.Activations, 1);
    EXPECT_TRUE(link.Active());
    ds.AppendRecord({1, "Иван"});
    ds.AppendRecord({2, "Анна"});
    link.Changed = link.Scrolled = link.Records = link.Editing = 0;
    ds.First();
    ds.Next();
    EXPECT_EQ(link.Changed, 1);
    EXPECT_EQ(link.Scrolled, 1);
    ds.Edit();
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Аня"));
    EXPECT_EQ(link.Editing, 1);
    EXPECT_EQ(link.Records, 2); // edit started, one field written
    ds.Post();
    EXPECT_EQ(link.Editing, 2);
    ds.Close();
    EXPECT_FALSE(link.Active());
}

TEST(DataSource, DisabledControlsGetOneChangeAtTheEnd)
{
    TMemDataSet ds;
    FillPeople(ds);
    int sourceChanges = 0, stateChanges = 0; // before the source, whose handlers count into them until it goes
    TDataSource src;
    src.SetDataSet(&ds);
    CountingLink link;
    link.SetDataSource(&src);
    src.OnDataChange = [&](TDataSource&, TField*) { ++sourceChanges; };
    src.OnStateChange = [&](TDataSource&) { ++stateChanges; };
    ds.DisableControls();
    ds.DisableControls();
    EXPECT_TRUE(ds.ControlsDisabled());
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("Sum")).SetAsInteger(1);
        ds.FieldByName(QStringLiteral("Parent_ID")).SetAsInteger(7);
        ds.Post();
    }
    ds.EnableControls();
    EXPECT_EQ(link.Total(), 0);
    EXPECT_EQ(sourceChanges, 0);
    ds.EnableControls();
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(link.Changed, 1);
    EXPECT_EQ(link.Total(), 1);
    EXPECT_EQ(sourceChanges, 1);
    EXPECT_EQ(stateChanges, 0); // browse before, browse after
    ds.EnableControls(); // an extra call changes nothing
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(link.Total(), 1);

    ds.DisableControls(); // nothing happened: nothing to tell
    ds.EnableControls();
    EXPECT_EQ(link.Total(), 1);
}

TEST(DataSource, FieldDataLinkShowsAndWritesItsField)
{
    TMemDataSet ds;
    FillPeople(ds);
    TDataSource src;
    src.SetDataSet(&ds);
    TFieldDataLink link;
    QString shown;
    QString typed;
    int shows = 0;
    link.OnDataChange = [&] {
        ++shows;
        shown = link.Field() ? link.Field()->DisplayText() : QString();
    };
    link.OnUpdateData = [&] { link.Field()->SetText(typed); };
    link.SetDataSource(&src);
    link.SetFieldName(QStringLiteral("Name"));
    EXPECT_EQ(shown, QStringLiteral("Иван"));
    ds.Next();
    EXPECT_EQ(shown, QStringLiteral("петр"));
    shows = 0;
    ds.Edit();
    ds.FieldByName(QStringLiteral("Sum")).SetAsInteger(5); // another field: the editor is not told
    EXPECT_EQ(shows, 1); // only the edit start
    // the user types, the control is modified; posting asks it for its value first
    ASSERT_TRUE(link.Edit());
    typed = QStringLiteral("Пётр");
    link.Modify();
    ds.Post();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Пётр"));
    EXPECT_EQ(shown, QStringLiteral("Пётр"));
    EXPECT_FALSE(link.Modified());
}

TEST(DataSource, DetailFollowsTheMaster)
{
    TMemDataSet master;
    FillPeople(master);
    TDataSource masterSrc;
    masterSrc.SetDataSet(&master);

    TMemDataSet detail;
    detail.SetName(QStringLiteral("_KidsCDS"));
    detail.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    detail.FieldDefs().Add(QStringLiteral("Key_ID"), TFieldType::ftInteger);
    detail.Open();
    const int rows[][2] = {{10, 2}, {11, 1}, {12, 2}, {13, 4}, {14, 1}, {15, 2}};
    for (auto& r : rows)
        detail.AppendRecord({r[0], r[1]});
    detail.SetIndexFieldNames(QStringLiteral("Key_ID"));
    detail.SetMasterFields(QStringLiteral("ID"));
    detail.SetMasterSource(&masterSrc);
    int detailScrolls = 0;
    detail.AfterScroll = [&](TDataSet&) { ++detailScrolls; };

    EXPECT_EQ(Ids(detail), (std::vector<int> {11, 14})); // master on ID 1
    master.Next();
    EXPECT_EQ(Ids(detail), (std::vector<int> {10, 12, 15}));
    EXPECT_EQ(detail.FieldByName(QStringLiteral("ID")).AsInteger(), 10);
    master.Next();
    EXPECT_TRUE(detail.IsEmpty());
    // a new detail record takes the master's key
    detail.Append();
    detail.FieldByName(QStringLiteral("ID")).SetAsInteger(16);
    detail.Post();
    EXPECT_EQ(Ids(detail), (std::vector<int> {16}));
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Key_ID")).AsInteger(), 3);

    // editing the master's key moves the detail along; other fields do not
    detailScrolls = 0;
    master.Edit();
    master.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Ася"));
    EXPECT_EQ(detailScrolls, 0);
    master.FieldByName(QStringLiteral("ID")).SetAsInteger(4);
    EXPECT_EQ(Ids(detail), (std::vector<int> {13}));
    master.Cancel();
    EXPECT_EQ(Ids(detail), (std::vector<int> {16}));

    // with the master's controls off the detail waits, then catches up once
    master.DisableControls();
    master.First();
    EXPECT_EQ(Ids(detail), (std::vector<int> {16}));
    master.EnableControls();
    EXPECT_EQ(Ids(detail), (std::vector<int> {11, 14}));

    ASSERT_EQ(master.GetDetailDataSets().size(), 1u);
    EXPECT_EQ(master.GetDetailDataSets()[0], &detail);
    TDataSource detailSrc;
    detailSrc.SetDataSet(&detail);
    EXPECT_THROW(master.SetMasterSource(&detailSrc), EDatabaseError); // a circle
    detail.SetMasterSource(nullptr);
    EXPECT_EQ(detail.RecordCount(), 7);
}

// A dataset closed and opened again while its controls were off has new fields of its own: the
// links find them before they are told of the records, whatever the state before and after.
TEST(DataSource, AReopenWhileControlsAreOffBindsTheLinksToTheNewFields)
{
    TMemDataSet ds;
    FillPeople(ds);
    TDataSource src;
    src.SetDataSet(&ds);
    TFieldDataLink name;
    name.SetDataSource(&src);
    name.SetFieldName(QStringLiteral("Name"));
    CountingLink counting;
    counting.SetDataSource(&src);
    const TField* before = name.Field();
    ASSERT_NE(before, nullptr);
    int shown = 0;
    QString seen;
    name.OnDataChange = [&] {
        ++shown;
        seen = name.Field() ? name.Field()->AsString() : QString();
    };
    ds.DisableControls();
    ds.Close();
    ds.Open();
    ds.AppendRecord({9, "Вера", Variant::Null(), Variant::Null(), Variant::Null()});
    ds.EnableControls();
    EXPECT_EQ(name.Field(), &ds.FieldByName(QStringLiteral("Name")));
    EXPECT_GT(shown, 0);
    EXPECT_EQ(seen, QStringLiteral("Вера"));
    EXPECT_TRUE(counting.Active());

    // closed and left closed: the links hear that it is inactive
    ds.DisableControls();
    ds.Close();
    ds.EnableControls();
    EXPECT_FALSE(counting.Active());
    EXPECT_EQ(name.Field(), nullptr);
}
