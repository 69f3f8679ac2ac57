/*
 * Exercises the editing side of a dataset: inserting, editing, posting, cancelling and deleting
 * records, and the conversion of values written to fields. Every test builds its own TMemDataSet,
 * so no state passes between them; FillPeople leaves one open on the first of five records with ID
 * and Name required. Values go through a TField into the pending record, and Post or Cancel then
 * ends the edit. Events are observed or made to abort in between, so the order of calls inside a
 * test matters: each step starts from the state and cursor the previous one left.
 */
#include "DataSetFixture.h"

#include <QStringList>

using namespace ormel;
using namespace ormel::db;
using namespace ormel::db::test;

namespace {
// Records every event of a dataset by name.
struct EventLog {
    // Names in firing order since the last Take, so both the set of events and their sequence can
    // be compared as one string.
    QStringList Events;
    // The handlers keep a pointer to this log, so it must stay alive and in place for as long as
    // the dataset can fire these events.
    void Attach(TDataSet& ds)
    {
        // Assigning replaces whatever handler the event had. Capturing the bare name pointer is
        // enough because the names passed below are string literals, which live for the whole
        // program.
        auto add = [this](TDataSetNotifyEvent& ev, const char* name) {
            ev = [this, name](TDataSet&) { Events << QString::fromLatin1(name); };
        };
        add(ds.BeforeInsert, "BeforeInsert");
        add(ds.AfterInsert, "AfterInsert");
        add(ds.OnNewRecord, "OnNewRecord");
        add(ds.BeforeEdit, "BeforeEdit");
        add(ds.AfterEdit, "AfterEdit");
        add(ds.BeforePost, "BeforePost");
        add(ds.AfterPost, "AfterPost");
        add(ds.BeforeCancel, "BeforeCancel");
        add(ds.AfterCancel, "AfterCancel");
        add(ds.BeforeDelete, "BeforeDelete");
        add(ds.AfterDelete, "AfterDelete");
        add(ds.BeforeScroll, "BeforeScroll");
        add(ds.AfterScroll, "AfterScroll");
    }
    // Clears the log as it reads it, so an expectation covers just the steps since the previous
    // call.
    QString Take()
    {
        QString r = Events.join(QLatin1Char(','));
        Events.clear();
        return r;
    }
};
} // namespace

TEST(DataSetEdit, EventOrderOfInsertEditCancelDelete)
{
    TMemDataSet ds;
    FillPeople(ds);
    EventLog log;
    // Attached after the fill, otherwise the events of the five AppendRecord calls would be in the
    // first result.
    log.Attach(ds);
    ds.Append();
    // The scroll pair is interleaved with the insert pair, and OnNewRecord comes before
    // AfterInsert, so defaults set there are already present when AfterInsert runs.
    EXPECT_EQ(log.Take(), QStringLiteral("BeforeInsert,BeforeScroll,OnNewRecord,AfterInsert,AfterScroll"));
    EXPECT_EQ(ds.State(), dsInsert);
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(6);
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Ефим"));
    ds.Post();
    // Writing the two fields logs nothing, and posting adds no scroll events because the cursor
    // stays on the new record.
    EXPECT_EQ(log.Take(), QStringLiteral("BeforePost,AfterPost"));
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_EQ(ds.RecNo(), 6);

    ds.First();
    // Throws away the scroll events of First, which moved from record 6 to record 1.
    log.Take();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Иоанн"));
    // While the edit is open the field answers for both sides: the value from before Edit and the
    // pending one. Cancel brings the former back.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).OldValue(), Variant("Иван"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).NewValue(), Variant("Иоанн"));
    ds.Cancel();
    EXPECT_EQ(log.Take(), QStringLiteral("BeforeEdit,AfterEdit,BeforeCancel,AfterCancel"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Иван"));

    ds.Delete();
    EXPECT_EQ(log.Take(), QStringLiteral("BeforeDelete,BeforeScroll,AfterDelete,AfterScroll"));
    // Deleting ID 1 puts the cursor on the record that followed it, ID 2, which is why a delete
    // also reports a scroll. The count drops from 6 to 5.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST(DataSetEdit, InsertGoesBeforeTheCurrentRecordAndScrollingPosts)
{
    TMemDataSet ds;
    FillPeople(ds);
    // Record 3 holds ID 3, so the new ID 9 lands between 2 and 3 and the order becomes 1, 2, 9, 3,
    // 4, 5.
    ds.SetRecNo(3);
    ds.Insert();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(9);
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Вера"));
    ds.Next(); // leaving the record posts it
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(Ids(ds), (std::vector<int> {1, 2, 9, 3, 4, 5}));
    ds.Append(); // untouched: scrolling away drops it
    // The new record has neither ID nor Name, both required, so trying to post it here would
    // raise. The count of 6 is the five originals plus ID 9.
    ds.First();
    EXPECT_EQ(ds.RecordCount(), 6);
}

TEST(DataSetEdit, AbortInBeforeEventsLeavesTheDataSetAsItWas)
{
    // Each handler is reset to nullptr after its check, because a leftover one would abort the
    // later steps that need the same operation to succeed.
    TMemDataSet ds;
    FillPeople(ds);
    ds.SetRecNo(2);
    ds.BeforeEdit = [](TDataSet&) { Abort(); };
    EXPECT_THROW(ds.Edit(), EAbort);
    EXPECT_EQ(ds.State(), dsBrowse);
    ds.BeforeEdit = nullptr;

    ds.BeforeInsert = [](TDataSet&) { Abort(); };
    EXPECT_THROW(ds.Append(), EAbort);
    EXPECT_EQ(ds.State(), dsBrowse);
    // The abort comes before the cursor has moved, so the record that was current stays current.
    EXPECT_EQ(ds.RecNo(), 2);
    ds.BeforeInsert = nullptr;

    ds.BeforeDelete = [](TDataSet&) { Abort(); };
    EXPECT_THROW(ds.Delete(), EAbort);
    EXPECT_EQ(ds.RecordCount(), 5);
    ds.BeforeDelete = nullptr;

    ds.Edit();
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Пётр"));
    ds.BeforePost = [](TDataSet&) { Abort(); };
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(ds.State(), dsEdit); // the user's values stay for another try
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Пётр"));
    ds.BeforePost = nullptr;
    ds.BeforeCancel = [](TDataSet&) { Abort(); };
    EXPECT_THROW(ds.Cancel(), EAbort);
    EXPECT_EQ(ds.State(), dsEdit);
    ds.BeforeCancel = nullptr;
    // Succeeds with the value typed before the aborted Post and the aborted Cancel, which shows
    // that neither of them touched the pending record.
    ds.Post();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Пётр"));
}

TEST(DataSetEdit, BadInputIsRefusedWithTheFieldNamed)
{
    // Message is UTF-8 and compared in full, including the dataset name in front, so a change of
    // wording has to be made here too.
    struct Case {
        const char* Field;
        Variant Value;
        const char* Message;
    };
    // The refused inputs are near misses as well as nonsense: '1.5' is not truncated to 1, '12,3x'
    // is not read up to the x, and 31 February is not rolled over into March. The byte array fails
    // on its type, not its content.
    const Case cases[] = {
        {"ID", "abc", "PeopleCDS: 'abc' is not a valid integer value for field 'ID'"},
        {"ID", "1.5", "PeopleCDS: '1.5' is not a valid integer value for field 'ID'"},
        {"Sum", "12,3x", "PeopleCDS: '12,3x' is not a valid floating point value for field 'Sum'"},
        {"Born", "31.02.2020", "PeopleCDS: '31.02.2020' is not a valid date and time value for field 'Born'"},
        {"Born", QByteArray("\x01", 1), "PeopleCDS: Cannot access field 'Born' as type Array Byte"},
    };
    TMemDataSet ds;
    FillPeople(ds);
    ds.Edit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        TField& f = ds.FieldByName(QString::fromLatin1(c.Field));
        // Taken before the attempt, to show that a refused value leaves the field as it was and
        // the edit open.
        const Variant before = f.Value();
        try {
            f.SetValue(c.Value);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would end the
            // test.
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
        }
        EXPECT_EQ(f.Value(), before);
        EXPECT_EQ(ds.State(), dsEdit);
    }
    ds.Cancel();
    // The value 3 is valid for ID; it is refused because Cancel has put the dataset back into
    // browse state.
    try {
        ds.FieldByName(QStringLiteral("ID")).SetAsInteger(3);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("PeopleCDS: Dataset not in edit or insert mode"));
    }
}

TEST(DataSetEdit, TextsAreCutToTheFieldSize)
{
    TMemDataSet ds;
    FillPeople(ds);
    ds.Edit();
    // Name holds 10 characters and this text has 19, so the first 10 remain. The limit counts
    // letters and not UTF-8 bytes, since 10 Cyrillic letters take 20 bytes. The cut raises no
    // error.
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Константинопольский"));
    ds.Post();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Константин"));
}

TEST(DataSetEdit, RequiredFieldKeepsTheEditOpen)
{
    TMemDataSet ds;
    FillPeople(ds);
    // With the label equal to the field name, the expected message reads the same whichever of the
    // two it quotes.
    ds.FieldByName(QStringLiteral("Name")).SetDisplayLabel(QStringLiteral("Name"));
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(10);
    try {
        ds.Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("PeopleCDS: Field 'Name' must have a value"));
    }
    // A refused post keeps the insert open with ID 10 still in it, and the pending record is not
    // yet in RecordCount. Filling in the missing Name and posting again is then enough.
    EXPECT_EQ(ds.State(), dsInsert);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 10);
    EXPECT_EQ(ds.RecordCount(), 5);
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Зоя"));
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 6);
}

TEST(DataSetEdit, PostErrorEventDecidesWhatHappens)
{
    TMemDataSet ds;
    FillPeople(ds);
    ds.Append();
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(11);
    int calls = 0;
    QString seen;
    // retry after mending the record
    ds.OnPostError = [&](TDataSet& d, const EOrmelError& e, TDataAction& action) {
        ++calls;
        seen = e.Message();
        d.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Auto"));
        action = TDataAction::daRetry;
    };
    ds.Post();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen.contains(QStringLiteral("must have a value")));
    EXPECT_EQ(ds.State(), dsBrowse);
    // abort: silent, still inserting
    ds.Append();
    // Replaces the retrying handler. The new record lacks both required values, so Post fails
    // again, and daAbort turns that failure into EAbort.
    ds.OnPostError = [](TDataSet&, const EOrmelError&, TDataAction& action) { action = TDataAction::daAbort; };
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(ds.State(), dsInsert);
    ds.Cancel();

    ds.OnDeleteError = nullptr;
    int deletes = 0;
    ds.BeforeDelete = [&](TDataSet&) { ++deletes; };
    ds.SetReadOnly(true);
    // The read-only check comes before BeforeDelete, so a handler never runs for a delete that
    // cannot happen.
    EXPECT_THROW(ds.Delete(), EDatabaseError);
    EXPECT_EQ(deletes, 0);
}

TEST(DataSetEdit, ValidateAndChangeEventsOfFields)
{
    TMemDataSet ds;
    FillPeople(ds);
    TField& sum = ds.FieldByName(QStringLiteral("Sum"));
    int changes = 0;
    // The field already reads as the new value while this runs: the record holds 100.50, so a
    // negative amount can only be the -1 being written. Throwing rejects it.
    sum.OnValidate = [](TField& f) {
        if (f.AsCurrency() < Currency())
            throw EOrmelError(QStringLiteral("Сумма не может быть отрицательной"));
    };
    sum.OnChange = [&](TField&) { ++changes; };
    ds.Edit();
    EXPECT_THROW(sum.SetAsString(QStringLiteral("-1")), EOrmelError);
    // Currency units are ten-thousandths, so 1005000 is the original 100.50. OnChange does not
    // fire for a rejected value.
    EXPECT_EQ(sum.AsCurrency(), Currency::FromUnits(1005000));
    EXPECT_EQ(changes, 0);
    // The comma is the decimal separator here: 12,345 is stored as 123450 units, that is 12.345,
    // and not as twelve thousand.
    sum.SetAsString(QStringLiteral("12,345"));
    EXPECT_EQ(sum.AsCurrency(), Currency::FromUnits(123450));
    EXPECT_EQ(changes, 1);
    ds.Post();
}

TEST(DataSetEdit, TypedAccessAndDisplayFormats)
{
    TMemDataSet ds;
    // For this type the size argument is the scale, two decimals, while Precision is the total
    // number of digits.
    ds.FieldDefs().Add(QStringLiteral("Amount"), TFieldType::ftFMTBcd, 2).Precision = 15;
    ds.FieldDefs().Add(QStringLiteral("Flag"), TFieldType::ftBoolean);
    ds.FieldDefs().Add(QStringLiteral("At"), TFieldType::ftDateTime);
    ds.FieldDefs().Add(QStringLiteral("Small"), TFieldType::ftSmallint);
    ds.FieldDefs().Add(QStringLiteral("Big"), TFieldType::ftLargeint);
    ds.Open();
    ds.Append();
    TField& amount = ds.FieldByName(QStringLiteral("Amount"));
    amount.SetAsString(QStringLiteral("1234567.125"));
    EXPECT_EQ(amount.AsBCD().ToString(), QStringLiteral("1234567.12")); // scale 2, halves to even
    amount.SetDisplayFormat(QStringLiteral("#,##0.00"));
    // The format is written with ',' and '.', but the output uses a no-break space between groups
    // and a decimal comma.
    EXPECT_EQ(amount.DisplayText(), QStringLiteral("1\u00A0234\u00A0567,12"));
    amount.SetAsFloat(0.1 + 0.2);
    EXPECT_EQ(amount.AsBCD(), Decimal(30, 2)); // no binary noise in the stored decimal
    ds.FieldByName(QStringLiteral("Flag")).SetAsString(QStringLiteral("true"));
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Flag")).AsBoolean());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Flag")).AsString(), QStringLiteral("True"));
    TField& at = ds.FieldByName(QStringLiteral("At"));
    at.SetAsString(QStringLiteral("05.03.2024 14:30"));
    // The meaning of mm depends on its place: month after dd, minutes after hh. The format changes
    // DisplayText and leaves AsString with its full form, seconds included.
    at.SetDisplayFormat(QStringLiteral("dd.mm.yy hh:mm"));
    EXPECT_EQ(at.DisplayText(), QStringLiteral("05.03.24 14:30"));
    EXPECT_EQ(at.AsString(), QStringLiteral("05.03.2024 14:30:00"));
    try {
        // The range is checked at the assignment, without waiting for Post.
        ds.FieldByName(QStringLiteral("Small")).SetAsInteger(40000);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(
            e.Message(), QStringLiteral("40000 is not a valid value for field 'Small'. The allowed range is -32768 to 32767"));
    }
    // Nine thousand million does not fit in 32 bits, so this shows that text is parsed at the full
    // 64-bit width.
    ds.FieldByName(QStringLiteral("Big")).SetAsString(QStringLiteral("9000000000"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Big")).AsLargeInt(), 9000000000LL);
    // The text arrives already filled with the default form. The flag is true for DisplayText and
    // false for Text, so the prefix stays out of the editable text.
    ds.FieldByName(QStringLiteral("Big")).OnGetText = [](TField&, QString& t, bool display) {
        if (display)
            t = QStringLiteral("№") + t;
    };
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Big")).DisplayText(), QStringLiteral("№9000000000"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Big")).Text(), QStringLiteral("9000000000"));
    // An empty text clears the field to null instead of failing as a bad number, and a null then
    // reads as 0. Code that must tell the two apart has to ask IsNull.
    ds.FieldByName(QStringLiteral("Big")).SetText(QString());
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Big")).IsNull());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Big")).AsLargeInt(), 0);
    ds.Post();
}

TEST(DataSetEdit, DecimalsBeyondThePrecisionAreRefused)
{
    // Text goes in, and Stored is what must be read back.
    struct Case {
        const char* Text;
        const char* Stored; // null: refused
    };
    // precision 5, scale 2: three digits before the point
    const Case cases[] = {
        {"999.99", "999.99"}, {"-999.99", "-999.99"}, {"999.994", "999.99"}, // extra decimals are rounded away, as before
        {"0.001", "0.00"}, {"1000", nullptr}, {"-1000.00", nullptr}, {"999.995", nullptr}, // rounds up to 1000.00
    };
    TMemDataSet ds;
    ds.SetName(QStringLiteral("PriceCDS"));
    // Five digits with two decimals leave a maximum of 999.99. Rounding comes before the check:
    // 999.994 becomes 999.99 and fits, while 999.995 becomes 1000.00 and is refused.
    ds.FieldDefs().Add(QStringLiteral("PRICE"), TFieldType::ftFMTBcd, 2).Precision = 5;
    ds.Open();
    ds.Append();
    TField& price = ds.FieldByName(QStringLiteral("PRICE"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Starting from null lets the IsNull check after a refusal prove that nothing of the
        // refused value was stored.
        price.Clear();
        try {
            price.SetAsString(QString::fromLatin1(c.Text));
            EXPECT_TRUE(c.Stored) << "accepted";
            // Stored is null when an expected refusal did not happen; building a string to compare
            // would then report a misleading second failure.
            if (c.Stored) {
                EXPECT_EQ(price.AsBCD().ToString(), QString::fromLatin1(c.Stored));
            }
        } catch (const EDatabaseError& e) {
            EXPECT_FALSE(c.Stored) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("PriceCDS: "))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("'PRICE'"))) << e.Message().toStdString();
            EXPECT_TRUE(price.IsNull());
        }
    }
}

TEST(DataSetEdit, AppendRecordWithMoreValuesThanFieldsRaises)
{
    TMemDataSet ds;
    FillPeople(ds);
    // Appending and inserting have to refuse alike: six values for the five fields must leave
    // neither an open insert nor an extra record behind.
    for (bool append : {true, false}) {
        const std::vector<Variant> values = {6, "Олег", D(2000, 1, 1), Money("1"), 1, "лишнее"};
        EXPECT_THROW(append ? ds.AppendRecord(values) : ds.InsertRecord(values), EDatabaseError);
        EXPECT_EQ(ds.State(), dsBrowse);
        EXPECT_EQ(ds.RecordCount(), 5);
    }
    // Values are matched to fields by position, so these two fill ID and Name, and Born is the
    // first one left out.
    ds.AppendRecord({6, "Олег"}); // fewer values leave the rest null
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("Born")).IsNull());
}

// A value written without conversion is stored exactly as converted, and one the conversion changes
// (a short integer's range, a long text, a date's time) still goes through it.
TEST(DataSetEdit, AValueTakenAsGivenIsStoredAsTheConversionWould)
{
    TMemDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("I"), TFieldType::ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Small"), TFieldType::ftSmallint);
    ds.FieldDefs().Add(QStringLiteral("Big"), TFieldType::ftLargeint);
    ds.FieldDefs().Add(QStringLiteral("S"), TFieldType::ftString, 4);
    ds.FieldDefs().Add(QStringLiteral("M"), TFieldType::ftMemo);
    ds.FieldDefs().Add(QStringLiteral("D"), TFieldType::ftDate);
    ds.FieldDefs().Add(QStringLiteral("At"), TFieldType::ftDateTime);
    ds.FieldDefs().Add(QStringLiteral("F"), TFieldType::ftFloat);
    ds.FieldDefs().Add(QStringLiteral("C"), TFieldType::ftCurrency);
    ds.FieldDefs().Add(QStringLiteral("B"), TFieldType::ftBoolean);
    ds.FieldDefs().Add(QStringLiteral("Amount"), TFieldType::ftFMTBcd, 2).Precision = 15;
    ds.FieldDefs().Add(QStringLiteral("Blob"), TFieldType::ftBlob);
    ds.Open();
    // AsGiven is the expected answer of StoresAsGiven: true when the value may be stored without
    // going through Convert.
    struct Case {
        const char* Field;
        Variant Value;
        bool AsGiven;
    };
    // A matching type is not always enough: 'abcd' fits the 4 characters of S but 'abcde' must be
    // cut, and 45000.75 suits At but would lose its time part in D. A different type needs
    // conversion even when the number fits, as with the 32-bit 5 for Big.
    const Case cases[] = {
        {"I", Variant(int32_t(-7)), true},
        {"I", Variant(QStringLiteral("12")), false},
        {"I", Variant(), true},
        {"I", Variant::Null(), true},
        {"Small", Variant(int32_t(12)), false},
        {"Big", Variant(int64_t(9000000000LL)), true},
        {"Big", Variant(int32_t(5)), false},
        {"S", Variant(QStringLiteral("abcd")), true},
        {"S", Variant(QStringLiteral("abcde")), false},
        {"M", Variant(QStringLiteral("a long memo of many words")), true},
        {"D", Variant(TDateTime(45000.75)), false},
        {"At", Variant(TDateTime(45000.75)), true},
        {"F", Variant(0.25), true},
        {"F", Variant(int32_t(1)), false},
        {"C", Variant(Currency::FromUnits(12345)), true},
        {"B", Variant(true), true},
        {"B", Variant(QStringLiteral("Y")), false},
        {"Amount", Variant(Decimal(static_cast<Int128>(12345), 3)), false},
        {"Blob", Variant(QByteArray("\x01\x02")), true},
    };
    // One pending record serves all the cases, each overwriting its field, and Cancel drops it at
    // the end.
    ds.Append();
    for (const Case& c : cases) {
        TField& f = ds.FieldByName(QString::fromLatin1(c.Field));
        // Several cases share a field, so the value's type is added to tell them apart in a
        // failure.
        SCOPED_TRACE(std::string(c.Field) + ' ' + c.Value.TypeName().toStdString());
        EXPECT_EQ(f.StoresAsGiven(c.Value), c.AsGiven);
        // Convert gives the reference result, so SetValue is held to it whichever path it takes.
        const Variant converted = f.Convert(c.Value);
        f.SetValue(c.Value);
        EXPECT_EQ(f.Value(), converted);
        if (c.AsGiven) {
            // An unset Variant is stored as Null, so for that case the stored value is not
            // literally the one given.
            EXPECT_EQ(f.Value(), c.Value.IsEmptyOrNull() ? Variant::Null() : c.Value);
        }
    }
    ds.Cancel();
}
