// What a dataset's opening settles: its field definitions (a repeated name refused) and the calculated
// and look-up values of the records it reads, which every later rule (edits, filters, sorts, refreshes)
// reads back.
#include "DataSetFixture.h"
#include "PackTestUtil.h"
#include "db/ClientDataSet.h"
#include "db/LocalAppServer.h"

#include <map>

using namespace ormel;
using namespace ormel::db;
using namespace ormel::db::test;
using ormel::db::testing::Def;

namespace {

QString DuplicateMessage(TFieldDefs& ADefs, const QString& AName)
{
    try {
        ADefs.Add(AName, TFieldType::ftInteger);
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return {};
}

} // namespace

TEST(DataSetOpening, ARepeatedFieldNameIsRefusedInAnyLetterCaseAmongManyDefinitions)
{
    struct Case {
        const char* Name;
        int Before; // distinct definitions added first
        const char* First;
        const char* Again;
    };
    const Case cases[] = {
        {"latin, alone", 0, "ID", "id"},
        {"cyrillic, alone", 0, "Улица", "УЛИЦА"},
        {"amid three hundred", 300, "Summa", "SUMMA"},
        {"cyrillic amid three hundred", 300, "ДатаНач", "датанач"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFieldDefs defs;
        for (int i = 0; i < c.Before / 2; ++i)
            defs.Add(QStringLiteral("F%1").arg(i), TFieldType::ftInteger);
        defs.Add(QString::fromUtf8(c.First), TFieldType::ftString, 10);
        for (int i = c.Before / 2; i < c.Before; ++i)
            defs.Add(QStringLiteral("F%1").arg(i), TFieldType::ftInteger);
        const QString again = QString::fromUtf8(c.Again);
        EXPECT_EQ(DuplicateMessage(defs, again), QStringLiteral("Duplicate field name '%1'").arg(again));
        EXPECT_EQ(defs.Count(), c.Before + 1); // nothing added
        // every name is found by any letter case, at its place; names merely alike are not
        EXPECT_EQ(defs.IndexOf(again), c.Before / 2);
        for (int i = 0; i < c.Before; ++i)
            ASSERT_EQ(defs.IndexOf(QStringLiteral("f%1").arg(i)), i < c.Before / 2 ? i : i + 1);
        EXPECT_EQ(defs.IndexOf(again + QLatin1Char('_')), -1);
        EXPECT_EQ(defs.Find(QStringLiteral("F%1").arg(c.Before)), nullptr);
        defs.Clear();
        EXPECT_EQ(defs.IndexOf(again), -1);
        EXPECT_NO_THROW(defs.Add(again, TFieldType::ftInteger)); // a cleared list takes the name again
    }
}

TEST(DataSetOpening, APacketRepeatingAColumnNameIsNotOpened)
{
    TDataPacket p;
    p.FieldDefs = {Def("ID", TFieldType::ftInteger), Def("Name", TFieldType::ftString, 20), Def("iD", TFieldType::ftInteger)};
    p.Rows = {{1, "a", 2}};
    TClientDataSet ds;
    try {
        ds.SetDataPacket(p);
        FAIL() << "opened";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Duplicate field name 'iD'"));
    }
    EXPECT_FALSE(ds.Active());
}

namespace {

// Operations of a book of kinds: each row's kind name is a look-up, its label a calculated field made
// from the look-up and the row's note. Notes and kinds repeat as they do in an accruals list; some
// kinds are unknown or empty.
struct Operations {
    TMemDataSet Kinds;
    TLocalAppServer Server;
    TClientDataSet Cds;
    int Calculations = 0; // the label's computations
    static constexpr int kRows = 1500;

    static TPacketRow Row(int AID)
    {
        const Variant kind = AID % 11 == 0 ? Variant::Null() : AID % 13 == 0 ? Variant(42) : Variant(AID % 3 + 1);
        const Variant note
            = AID % 7 == 0 ? Variant(QStringLiteral("особая %1").arg(AID)) : Variant(QStringLiteral("n%1").arg(AID % 5));
        return {Variant(AID), kind, note};
    }

    explicit Operations(int APacketRecords)
    {
        Kinds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Kinds.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 20);
        Kinds.Open();
        Kinds.AppendRecord({1, "Начисление"});
        Kinds.AppendRecord({2, "Оплата"});
        Kinds.AppendRecord({3, "Пени"});

        TDataPacket p;
        p.FieldDefs
            = {Def("ID", TFieldType::ftInteger), Def("Kind_ID", TFieldType::ftInteger), Def("Note", TFieldType::ftString, 40)};
        p.FieldDefs[0].ProviderFlags = pfInKey | pfInWhere | pfInUpdate;
        for (int i = 1; i <= kRows; ++i)
            p.Rows.push_back(Row(i));
        Server.AddProvider(QStringLiteral("OpsProv"), std::move(p));

        Cds.AddField(QStringLiteral("ID"), TFieldType::ftInteger).SetProviderFlags(pfInKey | pfInWhere | pfInUpdate);
        Cds.AddField(QStringLiteral("Kind_ID"), TFieldType::ftInteger);
        Cds.AddField(QStringLiteral("Note"), TFieldType::ftString, 40);
        TField& kind = Cds.AddField(QStringLiteral("KindName"), TFieldType::ftString, 20, TFieldKind::fkLookup);
        kind.SetLookupDataSet(&Kinds);
        kind.SetKeyFields(QStringLiteral("Kind_ID"));
        kind.SetLookupKeyFields(QStringLiteral("ID"));
        kind.SetLookupResultField(QStringLiteral("Name"));
        Cds.AddField(QStringLiteral("Label"), TFieldType::ftString, 80, TFieldKind::fkCalculated);
        Cds.OnCalcFields = [this](TDataSet& d) {
            ++Calculations;
            d.FieldByName(QStringLiteral("Label"))
                .SetAsString(d.FieldByName(QStringLiteral("KindName")).AsString() + QLatin1Char(':')
                    + d.FieldByName(QStringLiteral("Note")).AsString());
        };
        Cds.SetRemoteServer(&Server);
        Cds.SetProviderName(QStringLiteral("OpsProv"));
        Cds.SetPacketRecords(APacketRecords);
        Cds.Open();
    }

    Variant Value(TRecordId AId, const char* AField) const
    {
        return Cds.RecordValue(AId, Cds.FieldByName(QString::fromLatin1(AField)));
    }
    // The label a record should have, from its own data and the book as it is now.
    QString ExpectedLabel(TRecordId AId)
    {
        const Variant key = Value(AId, "Kind_ID");
        const Variant name = key.IsNull() ? Variant::Null() : Kinds.Lookup(QStringLiteral("ID"), key, QStringLiteral("Name"));
        return name.AsString() + QLatin1Char(':') + Value(AId, "Note").AsString();
    }
    ::testing::AssertionResult EveryRecordRight()
    {
        int n = 0;
        for (TRecordId id : Cds.VisibleRecords()) {
            ++n;
            const QString label = ExpectedLabel(id);
            const QString kind = label.left(label.indexOf(QLatin1Char(':')));
            if (Value(id, "KindName").AsString() != kind || Value(id, "KindName").IsNull() != kind.isEmpty()
                || Value(id, "Label").AsString() != label)
                return ::testing::AssertionFailure()
                    << "record " << Value(id, "ID").AsInteger() << ": " << Value(id, "KindName").AsString().toStdString() << " / "
                    << Value(id, "Label").AsString().toStdString() << ", expected " << label.toStdString();
        }
        if (n == 0)
            return ::testing::AssertionFailure() << "no records";
        return ::testing::AssertionSuccess();
    }
    std::vector<int> IdsWithLabel(const QString& ALabel)
    {
        std::vector<int> r;
        for (TRecordId id : Cds.VisibleRecords())
            if (ExpectedLabel(id) == ALabel)
                r.push_back(Value(id, "ID").AsInteger());
        return r;
    }
    void Change(int AID, const Variant& AKind, const char* ANote)
    {
        ASSERT_TRUE(Cds.Locate(QStringLiteral("ID"), AID));
        Cds.Edit();
        Cds.FieldByName(QStringLiteral("Kind_ID")).SetValue(AKind);
        Cds.FieldByName(QStringLiteral("Note")).SetAsString(QString::fromUtf8(ANote));
        Cds.Post();
    }
};

} // namespace

// The values are the rows' own after the opening, after rows fetched later, after an edit of their
// inputs (a value shared by many rows changed in one of them only), under a sort and a filter over
// the calculated field, and after a refresh that brings changed rows and a changed book.
TEST(DataSetOpening, CalculatedAndLookupValuesFollowEditsSortsFiltersAndRefreshes)
{
    for (int packet : {-1, 400}) {
        SCOPED_TRACE(packet);
        Operations ops(packet);
        EXPECT_TRUE(ops.EveryRecordRight());
        ops.Cds.Last(); // the rest of the rows, when they came in packets
        ASSERT_EQ(ops.Cds.RecordCount(), Operations::kRows);
        EXPECT_TRUE(ops.EveryRecordRight());

        ops.Change(2, 2, "n2"); // was "Пени:n2", as many others are
        EXPECT_EQ(ops.Cds.FieldByName(QStringLiteral("Label")).AsString(), QStringLiteral("Оплата:n2"));
        ops.Change(4, Variant::Null(), "");
        EXPECT_EQ(ops.Cds.FieldByName(QStringLiteral("Label")).AsString(), QStringLiteral(":"));
        EXPECT_TRUE(ops.Cds.FieldByName(QStringLiteral("KindName")).IsNull());
        EXPECT_TRUE(ops.EveryRecordRight());

        ops.Cds.SetIndexFieldNames(QStringLiteral("Label;ID"));
        EXPECT_TRUE(ops.EveryRecordRight());
        QString before;
        for (TRecordId id : ops.Cds.VisibleRecords()) {
            const QString label = ops.Value(id, "Label").AsString();
            ASSERT_LE(CompareText(before, label, false), 0) << label.toStdString();
            before = label;
        }

        const std::vector<int> penalties = ops.IdsWithLabel(QStringLiteral("Пени:n2"));
        ASSERT_GT(penalties.size(), 10u);
        ops.Cds.SetFilter(QStringLiteral("Label = 'Пени:n2'"));
        ops.Cds.SetFiltered(true);
        EXPECT_EQ(Ids(ops.Cds), penalties); // the order of the label, then the key

        // saved, then changed on the server; the book renames a kind
        ASSERT_EQ(ops.Cds.ApplyUpdates(0), 0);
        TDataPacket& rows = ops.Server.Provider(QStringLiteral("OpsProv")).Data;
        for (TPacketRow& r : rows.Rows)
            if (r[0].AsInteger() % 10 == 3) {
                r[1] = Variant(3);
                r[2] = Variant(QStringLiteral("n2"));
            }
        ASSERT_TRUE(ops.Kinds.Locate(QStringLiteral("ID"), 3));
        ops.Kinds.Edit();
        ops.Kinds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Пеня"));
        ops.Kinds.Post();
        ops.Cds.Refresh();
        ops.Cds.Last();
        EXPECT_TRUE(Ids(ops.Cds).empty()); // nothing is "Пени" any more
        ops.Cds.SetFilter(QStringLiteral("Label = 'Пеня:n2'"));
        const std::vector<int> shown = Ids(ops.Cds);
        ops.Cds.SetFiltered(false);
        ASSERT_EQ(ops.Cds.RecordCount(), Operations::kRows);
        EXPECT_TRUE(ops.EveryRecordRight());
        const std::vector<int> expected = ops.IdsWithLabel(QStringLiteral("Пеня:n2"));
        EXPECT_GT(expected.size(), penalties.size());
        EXPECT_EQ(shown, expected);
    }
}

// The records an opening reads compute their values when first read (a grid shows a screenful of
// thousands); whatever reads the values of every record (a sort, a filter or a search by them, another
// cursor on the same records) computes the rest first, each record once and with its own values.
TEST(DataSetOpening, CalculatedValuesAreComputedWhenARecordIsFirstRead)
{
    {
        Operations ops(-1);
        const int opened = ops.Calculations;
        EXPECT_LE(opened, 2); // the first record, shown at once
        const TRecordId far = ops.Cds.VisibleRecords()[1000];
        EXPECT_EQ(ops.Value(far, "Label").AsString(), ops.ExpectedLabel(far));
        (void)ops.Value(far, "KindName");
        EXPECT_EQ(ops.Calculations, opened + 1);
        ops.Cds.SetRecNo(1200); // the cursor's record, then edited
        ops.Cds.Edit();
        EXPECT_EQ(ops.Cds.FieldByName(QStringLiteral("Label")).AsString(), ops.ExpectedLabel(ops.Cds.CurrentRecordId()));
        ops.Cds.FieldByName(QStringLiteral("Note")).SetAsString(QStringLiteral("x"));
        ops.Cds.Post();
        EXPECT_TRUE(ops.Cds.FieldByName(QStringLiteral("Label")).AsString().endsWith(QLatin1String(":x")));
        EXPECT_LT(ops.Calculations, 10);
    }
    const QString label = QStringLiteral("Пени:n2");
    struct Case {
        const char* Name;
        std::function<void(Operations&)> Run;
        std::function<std::vector<int>(Operations&)> Shown; // the records the operation gives, in its order
    };
    auto byLabel = [&](Operations& o) { return o.IdsWithLabel(label); };
    const Case cases[] = {
        {"index on the label", [](Operations& o) { o.Cds.SetIndexFieldNames(QStringLiteral("Label;ID")); },
            [&](Operations& o) {
                std::vector<int> r;
                for (TRecordId id : o.Cds.VisibleRecords())
                    if (o.Value(id, "Label").AsString() == label)
                        r.push_back(o.Value(id, "ID").AsInteger());
                return r;
            }},
        {"filter expression",
            [&](Operations& o) {
                o.Cds.SetFilter(QStringLiteral("Label = '%1'").arg(label));
                o.Cds.SetFiltered(true);
            },
            [](Operations& o) { return Ids(o.Cds); }},
        {"filter handler",
            [&](Operations& o) {
                o.Cds.OnFilterRecord
                    = [&](TDataSet& d, bool& accept) { accept = d.FieldByName(QStringLiteral("Label")).AsString() == label; };
                o.Cds.SetFiltered(true);
            },
            [](Operations& o) { return Ids(o.Cds); }},
        {"locate", [](Operations&) {},
            [&](Operations& o) {
                return o.Cds.Locate(QStringLiteral("Label"), label)
                    ? std::vector<int> {o.Cds.FieldByName(QStringLiteral("ID")).AsInteger()}
                    : std::vector<int> {};
            }},
        {"lookup", [](Operations&) {},
            [&](Operations& o) {
                return std::vector<int> {o.Cds.Lookup(QStringLiteral("Label"), label, QStringLiteral("ID")).AsInteger()};
            }},
        {"another cursor",
            [](Operations& o) {
                TClientDataSet clone;
                clone.CloneCursor(o.Cds, false);
                ASSERT_EQ(clone.RecordCount(), Operations::kRows);
            },
            byLabel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Operations ops(-1);
        c.Run(ops);
        std::vector<int> expected = byLabel(ops);
        ASSERT_GT(expected.size(), 10u);
        if (std::string_view(c.Name) == "locate" || std::string_view(c.Name) == "lookup")
            expected.resize(1);
        EXPECT_EQ(c.Shown(ops), expected);
        const int settled = ops.Calculations;
        EXPECT_GE(settled, Operations::kRows - 1);
        EXPECT_TRUE(ops.EveryRecordRight());
        EXPECT_EQ(ops.Calculations, settled); // nothing left to compute
    }
}
