#include "db/IndexKeyCode.h"
#include "DataSetFixture.h"
#include "db/ClientDataSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace ormel;
using namespace ormel::db;

namespace {

// Letters the collation weighs alike or nearly (е ё, и й, case), digits, Latin, and characters the
// code does not weigh: a space, punctuation, a combining breve (и + breve is й to the collation).
const char16_t kAlphabet[] = {u'а', u'б', u'е', u'ё', u'Ё', u'Е', u'ж', u'и', u'й', u'Й', u'я', u'Я', u'a', u'B', u'b', u'z',
    u'0', u'9', u' ', u'-', u'.', 0x0306, u'ъ', u'ь'};

QString RandomText(std::mt19937& rng)
{
    QString s;
    const int n = static_cast<int>(rng() % 24);
    for (int i = 0; i < n; ++i)
        s += QChar(kAlphabet[rng() % std::size(kAlphabet)]);
    return s;
}

int Sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Wherever two texts' codes tell an order it is the collation's, with or without letter case; and
// texts that share their first letters leave it to the texts.
TEST(IndexKeyCode, ATextsCodeNeverContradictsTheCollation)
{
    std::mt19937 rng(11);
    int told = 0;
    for (int i = 0; i < 40000; ++i) {
        const QString a = RandomText(rng), b = RandomText(rng);
        const int byCode = CompareKeyCodes(TSlotKind::String, TextKeyCode(a), TextKeyCode(b));
        if (byCode == 0)
            continue;
        ++told;
        SCOPED_TRACE((a + QStringLiteral(" | ") + b).toStdString());
        ASSERT_EQ(byCode, Sign(CompareText(a, b, false)));
        ASSERT_EQ(byCode, Sign(CompareText(a, b, true)));
    }
    EXPECT_GT(told, 15000); // most pairs are told apart without the collation

    const struct {
        const char16_t *A, *B;
        int Want; // 0: the code must leave it to the texts
    } cases[] = {
        {u"Елкин", u"Ёлкин", 0}, // a second-level difference only
        {u"Ёлкин", u"Ежов", 1}, // ё weighs as е: л after ж decides
        {u"Иванов", u"иванов", 0},
        {u"и\u0306а", u"йб", 0}, // a letter before a mark is not weighed
        {u"Иван", u"Иванов", -1}, // the shorter first
        {u"", u"а", -1},
        {u"Петровский1", u"Петровский2", -1}, // the second word of the code
        {u"Константинопольский1", u"Константинопольский2", 0}, // past the eighteenth letter only the texts tell
        {u"Петрова", u"Петров2", 1}, // digits before letters
        {u"Zorro", u"Абрамов", 1}, // the Russian alphabet before the Latin one
        {u"Ким Ю", u"Ким-Ю", 0},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf16(c.A), b = QString::fromUtf16(c.B);
        SCOPED_TRACE((a + QStringLiteral(" | ") + b).toStdString());
        EXPECT_EQ(CompareKeyCodes(TSlotKind::String, TextKeyCode(a), TextKeyCode(b)), c.Want);
        EXPECT_EQ(CompareKeyCodes(TSlotKind::String, TextKeyCode(b), TextKeyCode(a)), -c.Want);
        if (c.Want != 0) {
            EXPECT_EQ(Sign(CompareText(a, b, false)), c.Want);
        }
    }
}

// Two texts whose codes say they are the same text let an index order them by the natural order
// without reading either: that must only ever be said of identical texts. A small alphabet of class
// mates (case, е and ё, и and й with a breve) makes codes collide often.
TEST(IndexKeyCode, TextCodesCallTwoTextsTheSameOnlyWhenTheyAre)
{
    const char16_t letters[] = {u'И', u'и', u'в', u'В', u'е', u'Е', u'ё', u'Ё', u'й', u'Й', 0x0306, u'1', u'2', u'a', u'A', u' '};
    std::mt19937 rng(5);
    const auto text = [&] {
        QString s;
        const int n = static_cast<int>(rng() % 5);
        for (int i = 0; i < n; ++i)
            s += QChar(letters[rng() % (i == 0 ? 4 : std::size(letters))]);
        return s;
    };
    int same = 0;
    for (int i = 0; i < 200000; ++i) {
        const QString a = text(), b = text();
        if (!SameValueByCodes(TSlotKind::String, TextKeyCode(a), TextKeyCode(b)))
            continue;
        ++same;
        ASSERT_EQ(a, b);
    }
    EXPECT_GT(same, 1000);

    const struct {
        const char16_t *A, *B;
        bool Same;
    } cases[] = {
        {u"Иванов12", u"Иванов12", true}, // a capital, then small letters and digits
        {u"", u"", true},
        {u"2024", u"2024", true},
        {u"Мельникова1234567", u"Мельникова1234567", true}, // seventeen letters: the code still ends
        {u"Мельникова12345678", u"Мельникова12345678", false}, // eighteen: a longer text has the same code
        {u"Ёлкин", u"Ёлкин", false}, // Ё shares its class with Е, which stands for it
        {u"Елкин", u"Елкин", true},
        {u"Пётр", u"Пётр", false},
        {u"Петр", u"Петр", true},
        {u"иванов", u"иванов", false}, // a small first letter shares its class with the capital
        {u"ИВАНОВ", u"ИВАНОВ", false},
        {u"Ким Ю", u"Ким Ю", false}, // a space is not in the code
        {u"И\u0306од", u"И\u0306од", false}, // a letter before a mark
        {u"Иванов", u"Иванова", false},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf16(c.A), b = QString::fromUtf16(c.B);
        SCOPED_TRACE(a.toStdString());
        EXPECT_EQ(SameValueByCodes(TSlotKind::String, TextKeyCode(a), TextKeyCode(b)), c.Same);
        // the mark of a whole text changes no order the codes tell
        EXPECT_EQ(CompareKeyCodes(TSlotKind::String, TextKeyCode(a), TextKeyCode(b)), a == b ? 0 : -1);
    }
    // a whole text beside a longer one of the same beginning
    EXPECT_EQ(CompareKeyCodes(TSlotKind::String, TextKeyCode(u"Иванов"), TextKeyCode(u"Иванов Пётр")), 0);
    EXPECT_FALSE(SameValueByCodes(TSlotKind::String, TextKeyCode(u"Елкин"), TextKeyCode(u"Ёлкин")));
    EXPECT_EQ(CompareKeyCodes(TSlotKind::String, TextKeyCode(u"Мельникова1234567"), TextKeyCode(u"Мельникова1234567ц")), -1);
}

// The codes of values stored in records: nulls first, -0 as 0, NaN left to the values, decimals of
// any scale by their value, the ends of the integer range.
TEST(IndexKeyCode, StoredValuesOrderByTheirCodesAsTheRecordsCompare)
{
    TRecordLayout layout;
    const int real = layout.Add(TSlotKind::Double), dec = layout.Add(TSlotKind::Decimal), big = layout.Add(TSlotKind::Int64),
              text = layout.Add(TSlotKind::String);
    layout.Finish();
    TRecordStore store(&layout);
    const auto record = [&](int slot, const Variant& v) {
        const TRecordId id = store.Allocate();
        if (!v.IsNull())
            layout.Set(store.Buffer(id), slot, v);
        return id;
    };
    const auto dc = [](Int128 m, int s) { return Variant(Decimal(m, s)); };
    const std::vector<std::pair<int, std::vector<Variant>>> columns = {
        {real,
            {Variant::Null(), Variant(-1e300), Variant(-1.5), Variant(-0.0), Variant(0.0), Variant(1e-300), Variant(2.0),
                Variant(std::nan("")), Variant(INFINITY)}},
        {dec,
            {Variant::Null(), dc(-100001, 5), dc(-1, 4), dc(-1, 5), dc(0, 2), dc(1, 5), dc(1, 4), dc(15, 1), dc(150, 2),
                dc(15001, 4), dc(Int128(1) << 100, 0), dc(Int128(1) << 101, 0)}},
        {big,
            {Variant::Null(), Variant(std::numeric_limits<int64_t>::min()), Variant(std::numeric_limits<int64_t>::min() + 1),
                Variant(int64_t(-1)), Variant(int64_t(0)), Variant(std::numeric_limits<int64_t>::max())}},
        {text, {Variant::Null(), Variant(QString()), Variant(QStringLiteral("а")), Variant(QStringLiteral("Б"))}},
    };
    for (const auto& [slot, values] : columns) {
        std::vector<TRecordId> ids;
        for (const Variant& v : values)
            ids.push_back(record(slot, v));
        const TSlotKind kind = layout.Slot(slot).Kind;
        int told = 0;
        for (TRecordId a : ids)
            for (TRecordId b : ids) {
                const int byCode = CompareKeyCodes(
                    kind, IndexKeyCode(layout, store.Buffer(a), slot), IndexKeyCode(layout, store.Buffer(b), slot));
                SCOPED_TRACE(testing::Message() << "slot " << slot << ": " << a << " against " << b);
                // codes that say the values are the same let a search skip the records: they must be
                if (SameValueByCodes(
                        kind, IndexKeyCode(layout, store.Buffer(a), slot), IndexKeyCode(layout, store.Buffer(b), slot))) {
                    EXPECT_EQ(layout.Compare(store.Buffer(a), store.Buffer(b), slot, false), 0);
                }
                if (byCode != 0) {
                    ++told;
                    EXPECT_EQ(byCode, Sign(layout.Compare(store.Buffer(a), store.Buffer(b), slot, false)));
                }
            }
        EXPECT_GT(told, static_cast<int>(values.size() * values.size()) / 2) << "slot " << slot;
    }
    const struct {
        int Slot;
        Variant A, B;
        bool Same;
    } same[] = {
        {real, Variant(-0.0), Variant(0.0), true},
        {dec, dc(15, 1), dc(150, 2), true},
        {big, Variant::Null(), Variant::Null(), true},
        {big, Variant(int64_t(7)), Variant(int64_t(7)), true},
        {real, Variant(std::nan("")), Variant(std::nan("")), false},
        {dec, dc(1, 5), dc(1, 5), false}, // past four places a code stands for many values
        {dec, dc(Int128(1) << 100, 0), dc(Int128(1) << 100, 0), false}, // clamped
        {big, Variant(std::numeric_limits<int64_t>::min()), Variant(std::numeric_limits<int64_t>::min()), false},
        {text, Variant(QStringLiteral("а")), Variant(QStringLiteral("а")), false},
        {text, Variant(QStringLiteral("Жуков7")), Variant(QStringLiteral("Жуков7")), true},
        {text, Variant::Null(), Variant::Null(), true},
        {text, Variant::Null(), Variant(QString()), false},
    };
    for (const auto& c : same) {
        SCOPED_TRACE(testing::Message() << "slot " << c.Slot << ": " << c.A.AsString().toStdString());
        const TSlotKind kind = layout.Slot(c.Slot).Kind;
        EXPECT_EQ(SameValueByCodes(kind, IndexKeyCode(layout, store.Buffer(record(c.Slot, c.A)), c.Slot),
                      IndexKeyCode(layout, store.Buffer(record(c.Slot, c.B)), c.Slot)),
            c.Same);
    }
}

void ExpectSortedByName(TDataSet& ds, bool desc, bool ci)
{
    const TField& name = ds.FieldByName(QStringLiteral("NAME"));
    const TField& key = ds.FieldByName(QStringLiteral("ID")); // rising in the natural order
    std::vector<TRecordId> want = ds.VisibleRecords().ToVector();
    std::sort(want.begin(), want.end(), [&](TRecordId a, TRecordId b) {
        const Variant va = ds.RecordValue(a, name), vb = ds.RecordValue(b, name);
        const int r
            = va.IsNull() || vb.IsNull() ? int(vb.IsNull()) - int(va.IsNull()) : CompareText(va.AsString(), vb.AsString(), ci);
        if (r != 0)
            return desc ? r > 0 : r < 0;
        return ds.RecordValue(a, key).AsInteger() < ds.RecordValue(b, key).AsInteger();
    });
    ASSERT_EQ(ds.VisibleRecords().ToVector(), want);
}

// An index kept by the codes through thousands of edits, inserts, deletes and undos, in every
// direction and letter case, stays the order a full sort gives: equal names in the natural order,
// also where their codes alone settle it (an undo puts a record back among equal names at its rank).
TEST(IndexKeyCode, AnIndexEditedAtRandomStaysInItsSortedOrder)
{
    struct Case {
        const char* Name;
        TIndexOptions Options;
        bool FewWords = false; // a few short names, most of them coded whole, each shared by many records
    } cases[] = {{"ascending", 0}, {"descending", ixDescending}, {"case aside", ixCaseInsensitive},
        {"descending, case aside", TIndexOptions(ixDescending | ixCaseInsensitive)}, {"few words", 0, true},
        {"few words, descending, case aside", TIndexOptions(ixDescending | ixCaseInsensitive), true}};
    const QString words[] = {QStringLiteral("Борисов"), QStringLiteral("Петр"), QStringLiteral("Пётр"), QStringLiteral("петр"),
        QStringLiteral("Ф7"), QStringLiteral("Ф12"), QString(), QStringLiteral("Ким Ю")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::mt19937 rng(5);
        const auto text = [&] { return c.FewWords ? words[rng() % std::size(words)] : RandomText(rng); };
        TClientDataSet ds;
        ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        ds.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 20);
        ds.CreateDataSet();
        int next = 0;
        for (; next < 5000; ++next)
            ds.AppendRecord({next, rng() % 50 ? Variant(text()) : Variant::Null()});
        ds.AddIndex(QStringLiteral("BY_NAME"), QStringLiteral("NAME"), c.Options);
        ds.SetIndexName(QStringLiteral("BY_NAME"));
        TField& name = ds.FieldByName(QStringLiteral("NAME"));
        const bool desc = c.Options & ixDescending, ci = c.Options & ixCaseInsensitive;
        const auto check = [&] { ExpectSortedByName(ds, desc, ci); };
        check();
        for (int step = 0; step < 3000; ++step) {
            switch (rng() % 5) {
            case 4: ds.UndoLastChange(false); break;
            case 0: ds.AppendRecord({next++, Variant(text())}); break;
            case 1:
                ds.SetRecNo(static_cast<int>(rng() % static_cast<unsigned>(ds.RecordCount())) + 1);
                ds.Delete();
                break;
            default:
                ds.SetRecNo(static_cast<int>(rng() % static_cast<unsigned>(ds.RecordCount())) + 1);
                ds.Edit();
                name.SetAsString(text());
                ds.Post();
            }
            if (step % 500 == 0) {
                ASSERT_NO_FATAL_FAILURE(check());
            }
        }
        ASSERT_NO_FATAL_FAILURE(check());
    }
    // emptied, the index fills again record by record
    TMemDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 20);
    ds.Open();
    ds.SetIndexFieldNames(QStringLiteral("NAME"));
    std::mt19937 rng(8);
    for (int i = 0; i < 100; ++i)
        ds.AppendRecord({i, Variant(RandomText(rng))});
    ds.EmptyDataSet();
    for (int i = 0; i < 5000; ++i)
        ds.AppendRecord({i, Variant(RandomText(rng))});
    ExpectSortedByName(ds, false, false);
}

} // namespace
