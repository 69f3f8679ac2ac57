/*
 * Exercises how a dataset is read: moving the cursor, finding fields by name, and computing
 * calculated and lookup fields. Each test builds its own datasets, either filled by FillPeople or
 * given fields by hand when a calculated or lookup field has to stand beside the stored ones. Such
 * fields are set up before the data is opened, and their values then follow the records as these
 * are appended, edited, posted or scrolled. The later tests also guard shortcuts, namely hashed
 * names, remembered lookup answers and postponed calculation, by comparing them with the plain
 * result.
 */
#include "DataSetFixture.h"
#include "PackTestUtil.h"
#include "db/ClientDataSet.h"

using namespace ormel;
using namespace ormel::db;
using namespace ormel::db::test;

TEST(DataSetNavigation, WalksForwardAndBackWithBofEof)
{
    TMemDataSet ds;
    FillPeople(ds);
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    std::vector<int> seen;
    // The lower-case 'id' finds the field defined as 'ID'. The loop ends when Next fails to move
    // off record 5, which is what sets Eof.
    for (ds.First(); !ds.Eof(); ds.Next())
        seen.push_back(ds.FieldByName(QStringLiteral("id")).AsInteger());
    EXPECT_EQ(seen, (std::vector<int> {1, 2, 3, 4, 5}));
    EXPECT_EQ(ds.RecNo(), 5); // Next past the last record stays on it
    // Eof is a flag and not a position behind the last record, so Prior goes from record 5 to
    // record 4 and clears it.
    ds.Prior();
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_FALSE(ds.Eof());
    // MoveBy returns the distance really covered: from record 4 just three steps back are
    // possible, so asking for -10 gives -3 and sets Bof.
    EXPECT_EQ(ds.MoveBy(-10), -3);
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.MoveBy(2), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 3);
    ds.Last();
    // Last sets Eof at once, with no further Next needed.
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Яна"));
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
}

TEST(DataSetNavigation, EmptyAndClosedDataSets)
{
    TMemDataSet ds;
    // Defines the fields and the name without opening, so the first checks meet a closed dataset.
    DefinePeople(ds);
    EXPECT_EQ(ds.State(), dsInactive);
    EXPECT_TRUE(ds.IsEmpty());
    try {
        ds.First();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("PeopleCDS: Cannot perform this operation on a closed dataset"));
    }
    ds.Open();
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_TRUE(ds.IsEmpty());
    // With no records both ends are reached at once, the record number is 0 and fields read as
    // null, so reading needs no special case; Delete does raise.
    EXPECT_TRUE(ds.Bof() && ds.Eof());
    EXPECT_EQ(ds.RecNo(), 0);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("ID")).IsNull());
    EXPECT_THROW(ds.Delete(), EDatabaseError);
    ds.Insert();
    EXPECT_FALSE(ds.IsEmpty()); // a record being inserted counts
    ds.Cancel();
    EXPECT_TRUE(ds.IsEmpty());
    ds.Close();
    EXPECT_EQ(ds.Fields().Count(), 0); // default fields go with the data
}

TEST(DataSetNavigation, FieldLookupIgnoresCaseInAnyAlphabet)
{
    TMemDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Улица"), TFieldType::ftString, 30);
    ds.Open();
    // Folding case has to work for Cyrillic as well as ASCII, because field names may be in
    // either.
    EXPECT_NE(ds.FindField(QStringLiteral("УЛИЦА")), nullptr);
    EXPECT_NE(ds.FindField(QStringLiteral("улица")), nullptr);
    EXPECT_EQ(ds.FindField(QStringLiteral("Дом")), nullptr);
    try {
        ds.FieldByName(QStringLiteral("Дом"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'Дом' not found"));
    }
}

// The fields are found by a hash of their names: the look-up stays right as fields are added (past
// several growths of the table), renamed, refused, cleared and made again from the definitions, by a
// name in another letter case, written as a text or in the code's own Latin-1.
TEST(DataSetNavigation, FieldLookupFollowsFieldsAddedRenamedAndCleared)
{
    TMemDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("año"), TFieldType::ftInteger);
    // Makes 42 definitions in all: 'año' at index 0, F0 to F39 at 1 to 40, and 'Улица' at 41. The
    // indexes used below rely on this order.
    for (int i = 0; i < 40; ++i)
        ds.FieldDefs().Add(QStringLiteral("F%1").arg(i), TFieldType::ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Улица"), TFieldType::ftString, 30);
    // Looks up every current field in upper and lower case and expects the very same object back.
    // A failed ASSERT leaves the lambda alone, and the test goes on.
    auto expectAll = [&](int ACount) {
        ASSERT_EQ(ds.Fields().Count(), ACount);
        for (TField* f : ds.Fields()) {
            EXPECT_EQ(ds.FindField(f->FieldName().toUpper()), f) << f->FieldName().toStdString();
            EXPECT_EQ(ds.FindField(f->FieldName().toLower()), f) << f->FieldName().toStdString();
            const QByteArray latin = f->FieldName().toLower().toLatin1();
            // Characters outside Latin-1 are lost in the conversion, so the Latin-1 look-up is
            // tried just for names that survive the round trip; 'Улица' is skipped.
            if (QString::fromLatin1(latin) == f->FieldName().toLower()) {
                EXPECT_EQ(ds.FindField(QLatin1StringView(latin)), f) << f->FieldName().toStdString();
            }
        }
    };
    // persistent fields one by one
    for (int i = 0; i < ds.FieldDefs().Count(); ++i) {
        const TFieldDef& d = ds.FieldDefs()[i];
        ds.AddField(d.Name, d.DataType, d.Size);
        // Checking after each addition catches a look-up that breaks at one particular table size.
        expectAll(i + 1);
    }
    EXPECT_EQ(ds.FindField(QLatin1StringView("A\xd1O")), ds.Fields()[0]); // Latin-1 beyond ASCII folds as the text does
    EXPECT_EQ(ds.FindField(QStringLiteral("УЛИЦА")), ds.Fields()[41]);
    EXPECT_EQ(ds.FindField(QLatin1StringView("F40")), nullptr);
    EXPECT_EQ(ds.FindField(QStringLiteral("Дом")), nullptr);
    // The name differs from F7 in case alone, so it counts as a duplicate, and the refused field
    // must not be left in the list.
    EXPECT_THROW(ds.AddField(QStringLiteral("f7"), TFieldType::ftInteger), EDatabaseError);
    EXPECT_EQ(ds.Fields().Count(), 42);

    TField* seventh = ds.FindField(QLatin1StringView("F7"));
    // After a rename the old name must stop matching and the new one must match, in any case.
    seventh->SetFieldName(QStringLiteral("Седьмое"));
    EXPECT_EQ(ds.FindField(QLatin1StringView("f7")), nullptr);
    EXPECT_EQ(ds.FindField(QStringLiteral("СЕДЬМОЕ")), seventh);
    // A refused rename has to leave both sides intact: this field keeps its name, and F8 still
    // leads to the other field.
    EXPECT_THROW(seventh->SetFieldName(QStringLiteral("f8")), EDatabaseError); // another field's name
    EXPECT_EQ(seventh->FieldName(), QStringLiteral("Седьмое"));
    EXPECT_NE(ds.FindField(QLatin1StringView("F8")), seventh);
    seventh->SetFieldName(QStringLiteral("F7"));
    expectAll(42);

    // The definitions survive this call, which is why Open can make the same 42 fields from them
    // again.
    ds.ClearFields();
    EXPECT_EQ(ds.FindField(QLatin1StringView("F1")), nullptr);
    EXPECT_EQ(ds.FindField(QStringLiteral("улица")), nullptr);
    // the fields Open makes from the definitions, gone with the data and made again
    ds.Open();
    expectAll(42);
    ds.Close();
    EXPECT_EQ(ds.FindField(QLatin1StringView("F1")), nullptr);
    ds.Open();
    expectAll(42);
}

TEST(DataSetNavigation, ScrollEventsAndCalcFields)
{
    TMemDataSet ds;
    DefinePeople(ds);
    // The defined fields are added by hand so that the calculated Label can stand beside them
    // before Open.
    for (int i = 0; i < ds.FieldDefs().Count(); ++i)
        ds.AddField(ds.FieldDefs()[i].Name, ds.FieldDefs()[i].DataType, ds.FieldDefs()[i].Size);
    TField& label = ds.AddField(QStringLiteral("Label"), TFieldType::ftString, 40, TFieldKind::fkCalculated);
    int calcs = 0, before = 0, after = 0;
    // Label can be written while this handler runs; the same assignment from outside raises, as
    // checked below.
    ds.OnCalcFields = [&](TDataSet& d) {
        ++calcs;
        d.FieldByName(QStringLiteral("Label"))
            .SetAsString(d.FieldByName(QStringLiteral("ID")).AsString() + QStringLiteral(":")
                + d.FieldByName(QStringLiteral("Name")).AsString());
    };
    ds.BeforeScroll = [&](TDataSet&) { ++before; };
    ds.AfterScroll = [&](TDataSet&) { ++after; };
    ds.Open();
    ds.AppendRecord({7, "Ольга"});
    EXPECT_EQ(label.AsString(), QStringLiteral("7:Ольга"));
    EXPECT_THROW(label.SetAsString(QStringLiteral("x")), EDatabaseError); // not outside the calculation
    before = after = 0;
    // The dataset has a single record, so the cursor cannot really move, yet First still fires one
    // pair of scroll events. The counters were reset because AppendRecord had fired its own.
    ds.First();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    ds.Edit();
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Оля"));
    EXPECT_EQ(label.AsString(), QStringLiteral("7:Оля")); // recalculated while editing
    ds.Post();
    EXPECT_EQ(label.AsString(), QStringLiteral("7:Оля"));
    // Asks for at least one run and not an exact number, so how often a record is recalculated
    // stays open here.
    EXPECT_GT(calcs, 0);
}

TEST(DataSetNavigation, LookupFieldReadsTheOtherDataSet)
{
    TMemDataSet people;
    FillPeople(people);
    TMemDataSet kids;
    kids.AddField(QStringLiteral("Parent_ID"), TFieldType::ftInteger);
    TField& parent = kids.AddField(QStringLiteral("ParentName"), TFieldType::ftString, 10, TFieldKind::fkLookup);
    // The value of Parent_ID is searched for in the ID column of people, and the Name found there
    // becomes the field's value: 3 gives 'Анна'.
    parent.SetLookupDataSet(&people);
    parent.SetKeyFields(QStringLiteral("Parent_ID"));
    parent.SetLookupKeyFields(QStringLiteral("ID"));
    parent.SetLookupResultField(QStringLiteral("Name"));
    kids.Open();
    kids.AppendRecord({3});
    EXPECT_EQ(parent.AsString(), QStringLiteral("Анна"));
    kids.AppendRecord({42});
    // A key with no match gives null and raises nothing.
    EXPECT_TRUE(parent.IsNull());
    EXPECT_EQ(people.RecNo(), 1); // the lookup does not move the other dataset
}

TEST(DataSetNavigation, LookupFieldsOfOpenedRecordsAnswerAsTheOtherDataSetDoes)
{
    // Declared before the datasets that look into it, so it is destroyed after them and their
    // pointer to it stays valid.
    TMemDataSet people;
    FillPeople(people);
    // keys repeating (as types and states do), unknown, empty, then more distinct keys than are remembered
    TDataPacket p;
    p.FieldDefs = {db::testing::Def("Parent_ID", TFieldType::ftInteger)};
    // The remainder by 7 gives keys 1 to 5, then 42, which people lacks, then null, over and over
    // for 300 rows.
    for (int i = 0; i < 300; ++i)
        p.Rows.push_back({i % 7 == 5 ? Variant(42) : i % 7 == 6 ? Variant::Null() : Variant(i % 7 + 1)});
    for (int i = 0; i < 100; ++i)
        p.Rows.push_back({Variant(1000 + i)});
    // Asks for known keys once more after a hundred different ones, when earlier answers may have
    // been dropped.
    p.Rows.push_back({Variant(3)});
    p.Rows.push_back({Variant(5)});
    auto open = [&](TClientDataSet& AKids) {
        // The fields must exist before the packet is set, because the packet carries Parent_ID
        // alone and the lookup field would otherwise have no place.
        AKids.AddField(QStringLiteral("Parent_ID"), TFieldType::ftInteger);
        TField& name = AKids.AddField(QStringLiteral("ParentName"), TFieldType::ftString, 10, TFieldKind::fkLookup);
        name.SetLookupDataSet(&people);
        name.SetKeyFields(QStringLiteral("Parent_ID"));
        name.SetLookupKeyFields(QStringLiteral("ID"));
        name.SetLookupResultField(QStringLiteral("Name"));
        AKids.SetDataPacket(p);
    };
    // The reference answer comes from a separate Lookup on people for each row, so a wrong
    // remembered answer shows up as a difference. A null key is expected to give null without a
    // search.
    auto check = [&](TClientDataSet& AKids) {
        ASSERT_EQ(AKids.RecordCount(), int(p.Rows.size()));
        for (TRecordId id : AKids.VisibleRecords()) {
            const Variant key = AKids.RecordValue(id, AKids.FieldByName(QStringLiteral("Parent_ID")));
            const Variant expected
                = key.IsNull() ? Variant::Null() : people.Lookup(QStringLiteral("ID"), key, QStringLiteral("Name"));
            const Variant got = AKids.RecordValue(id, AKids.FieldByName(QStringLiteral("ParentName")));
            EXPECT_EQ(got.IsNull(), expected.IsNull()) << key.AsString().toStdString();
            if (!expected.IsNull()) {
                EXPECT_EQ(got.AsString(), expected.AsString()) << key.AsString().toStdString();
            }
        }
    };
    TClientDataSet kids;
    open(kids);
    check(kids);
    kids.Locate(QStringLiteral("Parent_ID"), 3);
    EXPECT_EQ(kids.FieldByName(QStringLiteral("ParentName")).AsString(), QStringLiteral("Анна"));

    // the other dataset changed: records opened afterwards show its new rows
    people.Locate(QStringLiteral("ID"), 3);
    people.Edit();
    people.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Аня"));
    people.Post();
    people.AppendRecord({1000, "Тысяча", Variant::Null(), Variant::Null(), Variant::Null()});
    // A new dataset with the same packet must not reuse what was remembered while opening the
    // first one.
    TClientDataSet again;
    open(again);
    check(again);
    again.Locate(QStringLiteral("Parent_ID"), 1000);
    EXPECT_EQ(again.FieldByName(QStringLiteral("ParentName")).AsString(), QStringLiteral("Тысяча"));
}

// A fill with the calculation left to the post: the calculated fields come out as with it on, each
// record computed once, and an edit computes again at its post.
TEST(DataSetNavigation, CalcFieldsLeftToThePostRunOncePerRecord)
{
    TMemDataSet ds;
    DefinePeople(ds);
    for (int i = 0; i < ds.FieldDefs().Count(); ++i)
        ds.AddField(ds.FieldDefs()[i].Name, ds.FieldDefs()[i].DataType, ds.FieldDefs()[i].Size);
    TField& label = ds.AddField(QStringLiteral("Label"), TFieldType::ftString, 40, TFieldKind::fkCalculated);
    int calcs = 0;
    ds.OnCalcFields = [&](TDataSet& d) {
        ++calcs;
        d.FieldByName(QStringLiteral("Label"))
            .SetAsString(d.FieldByName(QStringLiteral("ID")).AsString() + QStringLiteral(":")
                + d.FieldByName(QStringLiteral("Name")).AsString());
    };
    ds.Open();
    // With this off, writing ID and Name does not run the handler; the calculation waits for the
    // post.
    ds.SetAutoCalcFields(false);
    ds.DisableControls();
    const int rows = 50;
    for (int i = 1; i <= rows; ++i) {
        ds.Append(); // posts the row before it
        ds.FieldByName(QStringLiteral("ID")).SetAsInteger(i);
        ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("N%1").arg(i));
    }
    // The last row has no following Append to post it. The 49 posts made by Append and this one
    // give the 50 calculations expected.
    ds.Post();
    EXPECT_EQ(calcs, rows);
    ds.SetAutoCalcFields(true);
    ds.EnableControls();
    int seen = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ++seen;
        // Row 7, for example, must read '7:N7', so the postponed results match the stored fields
        // of their own record.
        EXPECT_EQ(label.AsString(),
            ds.FieldByName(QStringLiteral("ID")).AsString() + QStringLiteral(":N")
                + ds.FieldByName(QStringLiteral("ID")).AsString());
    }
    EXPECT_EQ(seen, rows);

    ds.SetAutoCalcFields(false);
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Оля"));
    // The label stays stale during the edit, so code that turns the setting off must not rely on
    // calculated fields until the post.
    EXPECT_EQ(label.AsString(), QStringLiteral("1:N1")); // not yet: left to the post
    calcs = 0;
    ds.Post();
    EXPECT_EQ(calcs, 1);
    EXPECT_EQ(label.AsString(), QStringLiteral("1:Оля"));
    ds.Cancel();
}
