/*
 * Checks how a dataset finds and arranges its records through key searches, look-ups, filters,
 * index orders and bookmarks. Each test builds its own in-memory dataset, so nothing carries over
 * from one test to another. The people that FillPeople loads form a small tree: 1 has no parent, 2
 * and 3 stand under 1, 4 and 5 under 2. They also hold nulls and equal values on purpose-relevant
 * fields (Born is null in 3, Sum is null in 4, Sum is 20 in both 2 and 3), and the expected lists
 * depend on these. Results are read as visible IDs in order, or as the cursor's place.
 */
#include "DataSetFixture.h"

using namespace ormel;
using namespace ormel::db;
using namespace ormel::db::test;

// Every case runs twice, in load order and under an index, and must give the same record. Where
// several records match, the expected one comes first in both orders: Parent_ID 2 fits 4 and 5,
// and 4 leads 5 either way.
TEST(DataSetSearch, LocateCases)
{
    // Fields may name several fields separated by semicolons; Values is then an array with one
    // value for each, in the same order.
    struct Case {
        const char* Fields;
        Variant Values;
        TLocateOptions Options;
        int Expected; // ID found, 0 for none
    };
    // With several fields all must match: Sum 20 fits records 2 and 3, and the birth date leaves
    // only 2. Without options a text must match whole and in its own letter case, so "Бор" finds
    // Борис only as a partial key.
    const Case cases[] = {
        {"ID", 3, 0, 3},
        {"ID", "4", 0, 4}, // a text key is converted to the field's kind
        {"ID", "x", 0, 0}, // one that cannot be converted matches nothing
        {"ID", 99, 0, 0},
        {"Name", "ПЕТР", 0, 0},
        {"Name", "ПЕТР", loCaseInsensitive, 2},
        {"Name", "Бор", 0, 0},
        {"Name", "Бор", loPartialKey, 4},
        {"Name", "бор", loPartialKey | loCaseInsensitive, 4},
        {"Sum;Born", Variant(VariantArray {Money("20"), D(1975, 1, 20)}), 0, 2},
        {"Parent_ID", 2, 0, 4},
        {"Parent_ID;Name", Variant(VariantArray {1, "петр"}), 0, 2},
        {"Parent_ID;Name", Variant(VariantArray {1, "Петр"}), 0, 0},
        {"Born;Sum", Variant(VariantArray {D(1980, 5, 1), Money("7.25")}), 0, 5},
        {"Born", "01.05.1980", 0, 1},
        {"Born", Variant::Null(), 0, 3}, // null matches null
        {"Parent_ID;Name", Variant(VariantArray {2, "яна"}), loCaseInsensitive, 5},
    };
    for (bool indexed : {false, true}) {
        TMemDataSet ds;
        FillPeople(ds);
        if (indexed)
            ds.SetIndexFieldNames(QStringLiteral("Parent_ID;Name")); // binary search where the keys allow
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 indexed=%2").arg(QLatin1String(c.Fields)).arg(indexed).toStdString());
            // The cursor starts on the last record in load order, so a hit on an earlier ID proves
            // that the search covers records before the cursor too.
            ds.SetRecNo(indexed ? 1 : 5);
            const TBookmark start = ds.GetBookmark();
            const bool found = ds.Locate(QString::fromLatin1(c.Fields), c.Values, c.Options);
            EXPECT_EQ(found, c.Expected != 0);
            if (found)
                EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), c.Expected);
            else
                EXPECT_EQ(ds.GetBookmark(), start); // not found: the cursor stays
        }
    }
}

// Sum is only the leading part of the index key, and records 2 and 3 share the value 20. The
// search must land on the first of the equal run, which ID puts at 2.
TEST(DataSetSearch, LocateFindsTheFirstInOrderOnTheIndexKey)
{
    TMemDataSet ds;
    FillPeople(ds);
    ds.SetIndexFieldNames(QStringLiteral("Sum;ID"));
    ASSERT_TRUE(ds.Locate(QStringLiteral("Sum"), Money("20")));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    EXPECT_THROW(ds.Locate(QStringLiteral("Sum;ID"), Money("20")), EDatabaseError); // two fields, one value
    EXPECT_THROW(ds.Locate(QStringLiteral("Nope"), 1), EDatabaseError);
}

TEST(DataSetSearch, ScansAcrossTheListsBlocksForEveryNumberKind)
{
    // more records than one block of the record list holds, in an order of another field, so that
    // a search without an index walks block after block; the keys are unique but for their nulls
    constexpr int kRows = 5000;
    // Ord is i * 7919 modulo 5000. The two numbers share no factor, so each value from 0 to 4999
    // occurs once and the order has no ties: record 5000 gets 0 and comes first, record 1 gets
    // 2919 and stands at place 2920. Big grows past the 32-bit range, hence the widening before
    // the multiplication.
    TMemDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Big"), TFieldType::ftLargeint);
    ds.AddField(QStringLiteral("Rate"), TFieldType::ftFloat);
    ds.AddField(QStringLiteral("Day"), TFieldType::ftDateTime);
    ds.AddField(QStringLiteral("Ord"), TFieldType::ftInteger);
    ds.Open();
    for (int i = 1; i <= kRows; ++i)
        ds.AppendRecord({Variant(i), i % 7 == 0 ? Variant::Null() : Variant(int64_t(i) * 1000003),
            i % 11 == 0 ? Variant::Null() : Variant(i * 0.5), Variant(TDateTime(40000 + i + 0.25)), Variant((i * 7919) % kRows)});
    ds.SetIndexFieldNames(QStringLiteral("Ord"));
    for (const char* field : {"ID", "Big", "Rate", "Day"}) {
        const QString name = QString::fromLatin1(field);
        // The places are the first and last ones and the neighbours on both sides of multiples of
        // 2048, where a walk over blocks could skip or repeat a record.
        for (int pos : {1, 2, 2048, 2049, 4096, 4097, kRows}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(name).arg(pos).toStdString());
            ds.SetRecNo(pos);
            const Variant key = ds.FieldByName(name).Value();
            const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
            // Null keys are shared by many records and null matches null, so a search for one
            // would stop at the first of them rather than at this place.
            if (key.IsNull())
                continue;
            // Moves the cursor to 2500, a place not among those tested, so that the RecNo check
            // below passes only if Locate really moved it.
            ds.SetRecNo(kRows / 2);
            ASSERT_TRUE(ds.Locate(name, key));
            EXPECT_EQ(ds.RecNo(), pos);
            EXPECT_EQ(ds.Lookup(name, key, QStringLiteral("ID")), Variant(id));
        }
    }
    // Keys that come near real ones: the Big of record 7 and the Rate of record 11 (11 * 0.5) are
    // the values those rows would have had, but both were stored as null. The Day 40001 lacks the
    // quarter of a day that record 1 carries.
    const std::pair<const char*, Variant> missing[] = {{"ID", Variant(kRows + 1)}, {"Big", Variant(int64_t(7) * 1000003)},
        {"Rate", Variant(5.5)}, {"Day", Variant(TDateTime(40001))}};
    for (const auto& [field, key] : missing) {
        SCOPED_TRACE(field);
        ds.SetRecNo(3);
        EXPECT_FALSE(ds.Locate(QString::fromLatin1(field), key));
        EXPECT_EQ(ds.RecNo(), 3);
        EXPECT_TRUE(ds.Lookup(QString::fromLatin1(field), key, QStringLiteral("ID")).IsNull());
    }
}

// The result is a single value for one result field and an array, in the order asked, for several.
// No match gives null, and the cursor stays at 4 through all the calls.
TEST(DataSetSearch, LookupDoesNotMove)
{
    TMemDataSet ds;
    FillPeople(ds);
    ds.SetRecNo(4);
    EXPECT_EQ(ds.Lookup(QStringLiteral("ID"), 3, QStringLiteral("Name")), Variant("Анна"));
    Variant two = ds.Lookup(QStringLiteral("Name"), "Яна", QStringLiteral("ID;Parent_ID"));
    ASSERT_EQ(two.Type(), VarType::Array);
    EXPECT_EQ(two.AsArray()[0], Variant(5));
    EXPECT_EQ(two.AsArray()[1], Variant(2));
    EXPECT_TRUE(ds.Lookup(QStringLiteral("ID"), 42, QStringLiteral("Name")).IsNull());
    EXPECT_EQ(ds.RecNo(), 4);
}

// The field lists of a look-up are kept between calls: fields made again on reopening (same names,
// another order) are found afresh, and a name no longer there is refused.
TEST(DataSetSearch, LookupFindsTheFieldsOfANewStructure)
{
    TMemDataSet ds;
    FillPeople(ds);
    // This first call comes before any reopening, so the field lists are already in use when the
    // structure changes.
    const Variant two = ds.Lookup(QStringLiteral("Name"), "Яна", QStringLiteral("ID;Parent_ID"));
    EXPECT_EQ(two.AsArray(), (VariantArray {5, 2}));
    // Fields and definitions are both cleared while the dataset is closed, so that opening makes
    // the fields anew from the list given here.
    auto reopen = [&ds](std::vector<std::pair<const char*, TFieldType>> AFields) {
        ds.Close();
        ds.ClearFields();
        ds.FieldDefs().Clear();
        for (const auto& [name, type] : AFields)
            ds.FieldDefs().Add(QString::fromLatin1(name), type, type == TFieldType::ftString ? 10 : 0);
        ds.Open();
    };
    reopen({{"Parent_ID", TFieldType::ftInteger}, {"ID", TFieldType::ftInteger}, {"Name", TFieldType::ftString}});
    ds.AppendRecord({7, 9, "Яна"});
    // The new row has Parent_ID 7 and ID 9. Fields taken by their old places would give 7 and 9
    // instead of 9 and 7.
    EXPECT_EQ(ds.Lookup(QStringLiteral("Name"), "Яна", QStringLiteral("ID;Parent_ID")).AsArray(), (VariantArray {9, 7}));
    reopen({{"ID", TFieldType::ftInteger}, {"Name", TFieldType::ftString}});
    ds.AppendRecord({1, "Яна"});
    EXPECT_THROW(ds.Lookup(QStringLiteral("Name"), "Яна", QStringLiteral("ID;Parent_ID")), EDatabaseError);
    // The refused call must not spoil later ones: the same key with a result field that still
    // exists works.
    EXPECT_EQ(ds.Lookup(QStringLiteral("Name"), "Яна", QStringLiteral("ID")), Variant(1));
}

TEST(DataSetSearch, FilterExpressions)
{
    struct Case {
        const char* Filter;
        TFilterOptions Options;
        std::vector<int> Ids;
    };
    // For precedence, "ID = 1 or ID = 2 and Parent_ID = 2" keeps 1, as record 2 has parent 1 and
    // fails the right side. With the brackets moved, record 1 fails because its parent is null,
    // and 2 remains. In a like pattern % stands for any run of characters and _ for exactly one,
    // so '_на' takes Яна but not Анна.
    const Case cases[] = {
        {"ID = 3", 0, {3}},
        {"ID <> 3", 0, {1, 2, 4, 5}},
        {"ID >= 4", 0, {4, 5}},
        {"ID > 1 and ID < 4", 0, {2, 3}},
        {"ID = 1 or ID = 2 and Parent_ID = 2", 0, {1}}, // and binds tighter than or
        {"(ID = 1 or ID = 2) and Parent_ID = 1", 0, {2}},
        {"not (ID = 1)", 0, {2, 3, 4, 5}},
        {"Parent_ID is null", 0, {1}},
        {"Parent_ID Is Not Null", 0, {2, 3, 4, 5}},
        {"Parent_ID <> 1", 0, {4, 5}}, // a null is neither equal nor unequal
        {"not (Parent_ID = 1)", 0, {4, 5}}, // and stays unknown under not
        {"Born = '01.05.1980'", 0, {1, 5}}, // date literal as text
        {"Born < '1980-01-01'", 0, {2}},
        {"Sum = 20", 0, {2, 3}},
        {"Sum > 20.5", 0, {1}},
        {"Name = 'Анна'", 0, {3}},
        {"Name = 'анна'", 0, {}},
        {"Name = 'анна'", foCaseInsensitive, {3}},
        {"Name = 'ПЕТР'", foCaseInsensitive, {2}},
        {"Name like '%н%'", 0, {1, 3, 5}},
        {"Name like 'и%'", foCaseInsensitive, {1}},
        {"Name not like '%а'", 0, {1, 2, 4}},
        {"Name like '_на'", 0, {5}},
        {"Name = 'Б*'", 0, {4}}, // a trailing star compares a prefix
        {"Name = 'Б*'", foNoPartialCompare, {}},
        {"ID in (1, 3, 5)", 0, {1, 3, 5}},
        {"[Parent_ID] = 2 AND Name <> 'Яна'", 0, {4}},
        {"Name = 'O''Brien'", 0, {}},
    };
    TMemDataSet ds;
    FillPeople(ds);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Filter);
        // Filtering is off while the options and the text change, so a case's two settings take
        // effect together and never mix with those of the case before.
        ds.SetFiltered(false);
        ds.SetFilterOptions(c.Options);
        ds.SetFilter(QString::fromUtf8(c.Filter));
        ds.SetFiltered(true);
        EXPECT_EQ(Ids(ds), c.Ids);
        EXPECT_EQ(ds.RecordCount(), static_cast<int>(c.Ids.size()));
    }
}

TEST(DataSetSearch, BadFiltersAreRefusedAndTheOldOneStays)
{
    TMemDataSet ds;
    FillPeople(ds);
    ds.SetFilter(QStringLiteral("ID < 3"));
    ds.SetFiltered(true);
    // An unfinished comparison, an unknown field, a dangling operator, an open bracket, an open
    // quote and a text that is no integer. SetFilter itself must throw, and both the stored text
    // and the records shown remain those of "ID < 3".
    for (const char* bad : {"ID = ", "Nope = 1", "ID = 1 and", "(ID = 1", "Name = 'x", "ID = 'abc'"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ds.SetFilter(QString::fromLatin1(bad)), EDatabaseError);
        EXPECT_EQ(ds.Filter(), QStringLiteral("ID < 3"));
        EXPECT_EQ(Ids(ds), (std::vector<int> {1, 2}));
    }
}

TEST(DataSetSearch, FilterRecordEventAndPostedRecordsLeavingTheFilter)
{
    TMemDataSet ds;
    FillPeople(ds);
    // The handler and the filter text both have to accept a record: the handler keeps odd IDs, the
    // text drops 1, so 3 and 5 remain.
    ds.OnFilterRecord = [](TDataSet& d, bool& accept) { accept = d.FieldByName(QStringLiteral("ID")).AsInteger() % 2 == 1; };
    ds.SetFilter(QStringLiteral("ID > 1"));
    ds.SetFiltered(true);
    EXPECT_EQ(Ids(ds), (std::vector<int> {3, 5}));
    ds.Edit();
    // The new ID 6 still passes "ID > 1" but is even, so the handler rejects it. Posting takes the
    // record out of view and the cursor goes on to 5; the record itself is kept, as the count of 5
    // without the filter shows.
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(6);
    ds.Post();
    EXPECT_EQ(Ids(ds), (std::vector<int> {5}));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 5);
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST(DataSetSearch, IndexOrderWithSeveralFieldsDescendingAndStable)
{
    TMemDataSet ds;
    FillPeople(ds);
    ds.SetIndexFieldNames(QStringLiteral("Sum"));
    EXPECT_EQ(Ids(ds), (std::vector<int> {4, 5, 2, 3, 1})); // null first; 2 before 3 as loaded
    ds.SetIndexFieldNames(QStringLiteral("Parent_ID;Name"));
    EXPECT_EQ(Ids(ds), (std::vector<int> {1, 3, 2, 4, 5})); // 'Анна' < 'петр' by code point
    // Only Parent_ID runs downwards here, while Name still rises within one parent: Борис and Яна
    // under 2, then Анна and петр under 1. The null parent, first in a rising order, comes last.
    ds.AddIndex(
        QStringLiteral("ByParentDesc"), QStringLiteral("Parent_ID;Name"), 0, QStringLiteral("Parent_ID"), QStringLiteral("Name"));
    ds.SetIndexName(QStringLiteral("ByParentDesc"));
    EXPECT_EQ(Ids(ds), (std::vector<int> {4, 5, 3, 2, 1}));
    // The option turns the whole index around. Records 1 and 5 have the same date and keep their
    // load order, so descending is not simply the rising list read backwards.
    ds.AddIndex(QStringLiteral("AllDesc"), QStringLiteral("Born"), ixDescending);
    ds.SetIndexName(QStringLiteral("AllDesc"));
    EXPECT_EQ(Ids(ds), (std::vector<int> {4, 1, 5, 2, 3})); // equal dates keep their order
    // An unknown index name is refused and the index in use stays chosen.
    EXPECT_THROW(ds.SetIndexName(QStringLiteral("Nope")), EDatabaseError);
    EXPECT_EQ(ds.IndexName(), QStringLiteral("AllDesc"));

    // a posted record takes its place in the order; the cursor follows it
    ds.SetIndexFieldNames(QStringLiteral("ID"));
    // The last record by ID is 5; given the key 0, it moves to the front when posted.
    ds.Last();
    ds.Edit();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(0);
    ds.Post();
    EXPECT_EQ(Ids(ds), (std::vector<int> {0, 1, 2, 3, 4}));
    EXPECT_EQ(ds.RecNo(), 1);
    ds.AppendRecord({2, "Дубль"});
    EXPECT_EQ(Ids(ds), (std::vector<int> {0, 1, 2, 2, 3, 4}));
    EXPECT_EQ(ds.RecNo(), 4); // after the equal key already there
    ds.SetIndexFieldNames(QString());
    // Without an index the records return to the order they were added in: the one changed from 5
    // to 0 is still fifth, and the appended one is last.
    EXPECT_EQ(Ids(ds), (std::vector<int> {1, 2, 3, 4, 0, 2}));
}

// A bookmark stands for a record, not for a place or for values. It holds through a new order, is
// invalid while the record is filtered out, becomes valid again when the filter goes, and ends
// with the record's deletion.
TEST(DataSetSearch, BookmarksSurviveSortingAndFiltering)
{
    TMemDataSet ds;
    FillPeople(ds);
    ds.SetRecNo(4);
    TBookmark b = ds.GetBookmark();
    EXPECT_TRUE(ds.BookmarkValid(b));
    ds.SetIndexFieldNames(QStringLiteral("Name"));
    ds.First();
    ds.GotoBookmark(b);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 4);
    // By name the order begins Анна, Борис, so the record marked at place 4 is now at place 2.
    EXPECT_EQ(ds.RecNo(), 2);
    // The marked record has parent 2, so this filter hides it.
    ds.SetFilter(QStringLiteral("Parent_ID = 1"));
    ds.SetFiltered(true);
    EXPECT_FALSE(ds.BookmarkValid(b)); // filtered out
    EXPECT_THROW(ds.GotoBookmark(b), EDatabaseError);
    ds.SetFiltered(false);
    EXPECT_TRUE(ds.BookmarkValid(b));
    ds.GotoBookmark(b);
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(b));
    ds.AppendRecord({4, "Борис"}); // same values, another record
    EXPECT_FALSE(ds.BookmarkValid(b));
    ds.FreeBookmark(b);
    EXPECT_FALSE(b.Assigned());
    EXPECT_FALSE(ds.BookmarkValid(TBookmark()));
}

// QTY integer, AMOUNT a scale-2 decimal, RATE a float: 1 -> 10 / 0.00 / 9.5, 2 -> 9 / 0.01 / 9.6
void FillQuantities(TMemDataSet& ds)
{
    ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.FieldDefs().Add(QStringLiteral("QTY"), TFieldType::ftInteger);
    ds.FieldDefs().Add(QStringLiteral("AMOUNT"), TFieldType::ftFMTBcd, 2).Precision = 10;
    ds.FieldDefs().Add(QStringLiteral("RATE"), TFieldType::ftFloat);
    ds.Open();
    // Decimal takes the digits and the scale: (0, 2) is 0.00 and (1, 2) is 0.01.
    ds.AppendRecord({1, 10, Variant(Decimal(0, 2)), 9.5});
    ds.AppendRecord({2, 9, Variant(Decimal(1, 2)), 9.6});
    ds.First();
}

TEST(DataSetSearch, LiteralsCompareInTheirOwnExactness)
{
    struct Case {
        const char* Filter;
        std::vector<int> Ids;
    };
    // A literal is never rounded to the field's kind. If 9.5 became 10 or 9, "QTY = 9.5" would
    // find a record; if 0.001 became 0.00, "AMOUNT < 0.001" would lose record 1. A quoted '9.5'
    // against the integer is a valid filter that matches nothing.
    const Case filters[] = {
        {"QTY > 9.5", {1}},
        {"QTY < 9.5", {2}},
        {"QTY = 9.5", {}},
        {"QTY = 10.0", {1}},
        {"QTY = '9.5'", {}},
        {"QTY = 9", {2}},
        {"AMOUNT = 0.001", {}},
        {"AMOUNT < 0.001", {1}},
        {"AMOUNT = 0.01", {2}},
        {"AMOUNT = 0", {1}},
        {"RATE = 9.5", {1}},
        {"RATE > 9.55", {2}},
    };
    TMemDataSet ds;
    FillQuantities(ds);
    for (const Case& c : filters) {
        SCOPED_TRACE(c.Filter);
        ds.SetFiltered(false);
        ds.SetFilter(QString::fromUtf8(c.Filter));
        ds.SetFiltered(true);
        EXPECT_EQ(Ids(ds), c.Ids);
    }
    ds.SetFiltered(false);
    struct LocateCase {
        const char* Field;
        Variant Value;
        int Found; // 0: none, and the cursor stays
    };
    // Keys follow the same rule: 9.6 must find neither quantity 9 nor 10. A different scale alone
    // does not matter, as Decimal(10, 3) is 0.010 and equals the stored 0.01.
    const LocateCase locates[] = {
        {"QTY", 9.6, 0},
        {"QTY", Variant(Decimal(95, 1)), 0},
        {"QTY", 10.0, 1},
        {"QTY", "9", 2},
        {"AMOUNT", Variant(Decimal(1, 3)), 0},
        {"AMOUNT", Variant(Decimal(10, 3)), 2},
        {"RATE", 9.6, 2},
    };
    for (bool indexed : {false, true}) {
        // The index puts record 2, with quantity 9, before record 1. It serves searches by QTY,
        // while AMOUNT and RATE are not its key, so the pass covers both kinds of search.
        ds.SetIndexFieldNames(indexed ? QStringLiteral("QTY") : QString());
        for (const LocateCase& c : locates) {
            SCOPED_TRACE(QStringLiteral("%1 indexed=%2").arg(QLatin1String(c.Field)).arg(indexed).toStdString());
            ds.First();
            const TBookmark start = ds.GetBookmark();
            EXPECT_EQ(ds.Locate(QString::fromLatin1(c.Field), c.Value), c.Found != 0);
            if (c.Found) {
                EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), c.Found);
            } else {
                EXPECT_EQ(ds.GetBookmark(), start);
            }
            const Variant looked = ds.Lookup(QString::fromLatin1(c.Field), c.Value, QStringLiteral("ID"));
            // IDs start at 1, so 0 can stand for a null result, and Lookup is held to the same
            // answer as Locate.
            EXPECT_EQ(looked.IsNull() ? 0 : looked.AsInteger(), c.Found);
        }
    }
}

// The order is not that of code points, where Ё stands before А and ё after я. For sorting, ё goes
// along with е, and texts that differ only in case put the small letter first.
TEST(DataSetSearch, TextsSortInTheRussianAlphabet)
{
    TMemDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftWideString, 20);
    ds.Open();
    for (const char* n : {"Яна", "Иванова", "ёж", "Жуков", "иванова", "Ежов", "Абрамов", "Ёлкин"})
        ds.AppendRecord({QString::fromUtf8(n)});
    auto names = [&] {
        QStringList r;
        for (TRecordId id : ds.VisibleRecords())
            r << ds.RecordValue(id, ds.FieldByName(QStringLiteral("Name"))).AsString();
        return r.join(QLatin1Char(' ')).toStdString();
    };
    ds.SetIndexFieldNames(QStringLiteral("Name"));
    EXPECT_EQ(names(), std::string("Абрамов ёж Ежов Ёлкин Жуков иванова Иванова Яна"));
    // a record posted under the index takes its place in the same order
    ds.AppendRecord({QStringLiteral("Еремеев")});
    // Еремеев comes after Ёлкин, because л precedes р once Ё is placed like Е.
    EXPECT_EQ(names(), std::string("Абрамов ёж Ежов Ёлкин Еремеев Жуков иванова Иванова Яна"));
    struct Case {
        const char* Key;
        TLocateOptions Options;
        const char* Found; // null: none
    };
    // Matching is stricter than sorting about Ё, so "ЕЖ" does not find ёж. Ignoring case,
    // "ИВАНОВА" fits two records, and the first in index order, иванова, is the one found.
    const Case cases[] = {
        {"Иванова", 0, "Иванова"},
        {"иванова", 0, "иванова"},
        {"ИВАНОВА", loCaseInsensitive, "иванова"},
        {"ЁЖ", loCaseInsensitive, "ёж"},
        {"ЕЖ", loCaseInsensitive, nullptr}, // Ё stays a letter of its own
        {"ёлк", loPartialKey | loCaseInsensitive, "Ёлкин"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        const bool found = ds.Locate(QStringLiteral("Name"), QString::fromUtf8(c.Key), c.Options);
        EXPECT_EQ(found, c.Found != nullptr);
        if (found) {
            EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).AsString(), QString::fromUtf8(c.Found));
        }
    }
}
