#include "db/RecordStore.h"
#include "db/KeptBlocks.h"
#include "db/TextSharing.h"

#include <gtest/gtest.h>

#include <malloc.h>

using namespace ormel;
using namespace ormel::db;

namespace {

struct Layouts {
    TRecordLayout Narrow, Wide; // few records per chunk for the wide one, many for the narrow one
    Layouts()
    {
        Narrow.Add(TSlotKind::Int32);
        Narrow.Add(TSlotKind::String);
        Narrow.Finish();
        Wide.Add(TSlotKind::Int32);
        Wide.Add(TSlotKind::String);
        for (int i = 0; i < 200; ++i)
            Wide.Add(i % 2 ? TSlotKind::Decimal : TSlotKind::Double);
        Wide.Finish();
    }
};

// The address sanitizer's allocator reports no figures to mallinfo2, so the heap tests cannot weigh.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapFigures = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kHeapFigures = false;
#else
constexpr bool kHeapFigures = true;
#endif
#else
constexpr bool kHeapFigures = true;
#endif
constexpr const char* kNoHeapFigures = "the address sanitizer's allocator reports no heap figures";

// what the records and texts hold, without the blocks kept for the next lists
size_t HeapInUse()
{
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd - db::KeptBlockBytes();
}

// Every id keeps its own buffer across chunk boundaries, for records of very different sizes.
TEST(RecordStoreTest, RecordsKeepTheirValuesAcrossChunks)
{
    Layouts l;
    for (const TRecordLayout* layout : {&l.Narrow, &l.Wide}) {
        TRecordStore st(layout);
        constexpr int kCount = 70000;
        for (int i = 0; i < kCount; ++i) {
            TRecordId id = st.Allocate();
            ASSERT_EQ(id, static_cast<TRecordId>(i));
            layout->Set(st.Buffer(id), 0, int32_t(i));
            if (i % 7 == 0)
                layout->Set(st.Buffer(id), 1, QStringLiteral("запись %1").arg(i));
        }
        st.Release(5);
        const TRecordId copy = st.Clone(kCount - 7 * 3);
        ASSERT_EQ(st.IdCount(), size_t {kCount} + 1);
        EXPECT_FALSE(st.IsLive(5));
        EXPECT_TRUE(st.IsLive(copy));
        EXPECT_FALSE(st.IsLive(copy + 1));
        for (int i = 0; i < kCount; ++i) {
            if (i == 5)
                continue;
            const std::byte* r = st.Buffer(static_cast<TRecordId>(i));
            ASSERT_EQ(layout->Get(r, 0).AsInteger(), i) << "record " << i;
            ASSERT_EQ(layout->Get(r, 1), i % 7 == 0 ? Variant(QStringLiteral("запись %1").arg(i)) : Variant::Null());
        }
        EXPECT_EQ(layout->Get(st.Buffer(copy), 1).AsString(), QStringLiteral("запись %1").arg(kCount - 21));
    }
}

// The reported size covers what the allocator really holds for the store, without inflating it.
TEST(RecordStoreTest, BytesUsedCoversTheHeap)
{
    if (!kHeapFigures)
        GTEST_SKIP() << kNoHeapFigures;
    Layouts l;
    for (const TRecordLayout* layout : {&l.Narrow, &l.Wide}) {
        for (int count : {10, 3000, 50000}) {
            const size_t before = HeapInUse();
            auto st = std::make_unique<TRecordStore>(layout);
            for (int i = 0; i < count; ++i) {
                TRecordId id = st->Allocate();
                QString s = QStringLiteral("Иванов");
                s += QString::number(i); // grown, so capacity exceeds size
                layout->Set(st->Buffer(id), 1, s);
            }
            const size_t held = HeapInUse() - before, used = st->BytesUsed();
            EXPECT_GE(used, held) << count << " records";
            EXPECT_LE(used, held + held / 10 + 1024) << count << " records";
        }
    }
}

// Copies share a text until one of them is overwritten or released; every block is freed with its
// last record, and a shared one is counted once.
TEST(RecordStoreTest, TextsAreSharedBetweenCopiesAndFreedWithTheLast)
{
    if (!kHeapFigures)
        GTEST_SKIP() << kNoHeapFigures;
    Layouts l;
    const TRecordLayout& layout = l.Narrow;
    constexpr int kCount = 20000;
    const size_t before = HeapInUse();
    {
        TRecordStore st(&layout);
        for (int i = 0; i < kCount; ++i)
            layout.Set(st.Buffer(st.Allocate()), 1, QStringLiteral("Сидоренко %1").arg(i));
        const size_t single = st.BytesUsed();
        for (int i = 0; i < kCount; ++i) {
            TRecordId a = st.Clone(static_cast<TRecordId>(i)), b = st.Clone(a);
            if (i % 3 == 0)
                layout.Set(st.Buffer(b), 1, QStringLiteral("Ким"));
            if (i % 2 == 0)
                st.Release(static_cast<TRecordId>(i));
        }
        TRecordBuffer edit(&layout);
        layout.Copy(edit.Data(), st.Buffer(1));
        st.Release(1);
        EXPECT_EQ(layout.Get(edit.Data(), 1).AsString(), QStringLiteral("Сидоренко 1"));
        for (int i = 0; i < kCount; ++i) {
            const TRecordId a = static_cast<TRecordId>(kCount + 2 * i), b = a + 1;
            const QString text = QStringLiteral("Сидоренко %1").arg(i);
            ASSERT_EQ(layout.TextView(st.Buffer(a), 1), text) << i;
            ASSERT_EQ(layout.TextView(st.Buffer(b), 1), i % 3 == 0 ? QStringLiteral("Ким") : text) << i;
        }
        // the clones add their record buffers and the new short texts, not copies of the old ones
        const size_t held = HeapInUse() - before, used = st.BytesUsed();
        EXPECT_GE(used, held - sizeof(uint64_t) * (layout.RecordSize() / 8 + 1) - 64);
        EXPECT_LE(used, held + held / 10 + 1024);
        EXPECT_LT(used - single, 2 * size_t {kCount} * layout.RecordSize() + kCount / 3 * 64 + 64 * 1024);
    }
    EXPECT_LE(HeapInUse(), before + 64 * 1024); // the allocator's per-thread caches count as in use
}

// Texts read under an arena lie in its shared chunks: a chunk goes with the last text in it, whichever
// store holds that text, and once every text is gone nothing of the chunks is left. Texts longer
// than a chunk, four-byte characters and a byte-order mark read as they do without an arena.
TEST(RecordStoreTest, AChunkOfTextsGoesWithItsLastTextWhereverItWasCopied)
{
    Layouts l;
    const TRecordLayout& layout = l.Narrow;
    constexpr int kCount = 100000, kEvery = 5000;
    const auto text = [](int i) -> QByteArray {
        switch (i % 5) {
        case 0: // the first a text longer than the first chunk
            return i % 2000 == 0 ? QByteArray(3000, 'y') + QByteArray::number(i) : "Petrov " + QByteArray::number(i);
        case 1: return QStringLiteral("Сидоренко-%1").arg(i).toUtf8();
        case 2: return QStringLiteral("нота \U0001D11E %1").arg(i).toUtf8();
        case 3:
            return i % 1000 == 3 ? QByteArray(20000, 'x') + QByteArray::number(i) : "\xEF\xBB\xBFplain" + QByteArray::number(i);
        default: return QByteArray("ул. Ленина, д. ") + QByteArray::number(i % 7); // repeats: shared within the load
        }
    };
    const auto expected = [&](int i) { return QString::fromUtf8(text(i)); };
    const size_t before = HeapInUse();
    TRecordStore kept(&layout);
    {
        auto read = std::make_unique<TRecordStore>(&layout);
        {
            TTextArena arena;
            TTextSharing sharing(&arena);
            for (int i = 0; i < kCount; ++i) {
                const QByteArray t = text(i);
                layout.SetTextUtf8(read->Buffer(read->Allocate()), 1, t.constData(), static_cast<size_t>(t.size()));
            }
        } // the arena lets go first: from here the chunks live on their texts alone
        for (int i = 0; i < kCount; ++i)
            ASSERT_EQ(layout.TextView(read->Buffer(static_cast<TRecordId>(i)), 1), expected(i)) << i;
        // a copy in another store shares the block; a sort key made on it goes with the block
        for (int i = 0; i < kCount; i += kEvery) {
            layout.Copy(kept.Buffer(kept.Allocate()), read->Buffer(static_cast<TRecordId>(i)));
            (void)TTextSortKey(layout.TextBlock(kept.Buffer(kept.IdCount() - 1), 1), true);
        }
        for (int i = 1; i < kCount; i += kEvery + 1)
            (void)TTextSortKey(layout.TextBlock(read->Buffer(static_cast<TRecordId>(i)), 1), false);
        const size_t whole = HeapInUse() - before;
        read.reset();
        if (kHeapFigures) {
            EXPECT_LT(HeapInUse() - before, whole / 4) << "only the chunks of the copied texts stay";
        }
    }
    for (int i = 0; i < kCount; i += kEvery) {
        const TRecordId id = static_cast<TRecordId>(i / kEvery);
        ASSERT_EQ(layout.TextView(kept.Buffer(id), 1), expected(i)) << i;
        ASSERT_EQ(layout.Get(kept.Buffer(id), 1).AsString(), expected(i)) << i;
    }
    kept.Clear();
    if (kHeapFigures) {
        EXPECT_LE(HeapInUse(), before + 64 * 1024); // the allocator's per-thread caches count as in use
    }
}

// What is written is read back unchanged: decoded UTF-8 as Qt decodes it, an empty text stored as
// not null, and texts ordered by code point or folded case.
TEST(RecordStoreTest, TextSlotsKeepWhatIsWritten)
{
    Layouts l;
    const TRecordLayout& layout = l.Narrow;
    TRecordBuffer a(&layout), b(&layout);
    const QByteArray long1000 = QByteArray("ж").repeated(600);
    for (const QByteArray& utf8 : {QByteArray("Иванов 12"),
             QByteArray("\xEF\xBB\xBF"
                        "bom"),
             QByteArray("bad \xFF\xC3"), QByteArray("\xF0\x9F\x98\x80 smile"), long1000, QByteArray(), QByteArray("12345678ё9 €"),
             QByteArray("\xC0\x80 overlong"), QByteArray("\xED\xA0\x80 surrogate"), QByteArray("cut \xE2\x82"),
             QByteArray("\xF4\x90\x80\x80 past the last"), QByteArray("\xF4\x8F\xBF\xBF")}) {
        layout.SetTextUtf8(a.Data(), 1, utf8.constData(), static_cast<size_t>(utf8.size()));
        EXPECT_FALSE(layout.IsNull(a.Data(), 1));
        EXPECT_EQ(layout.TextView(a.Data(), 1), QString::fromUtf8(utf8)) << utf8.toHex().toStdString();
        EXPECT_EQ(layout.Get(a.Data(), 1), Variant(QString::fromUtf8(utf8)));
    }
    // an empty stored text still starts with the empty prefix, as a text of the database would
    EXPECT_TRUE(layout.TextView(a.Data(), 1).startsWith(QString(), Qt::CaseInsensitive));

    struct Case {
        QString A, B;
        int Cs, Ci;
    };
    // the Russian alphabet, small letters just before their capitals
    for (const Case& c :
        {Case {QStringLiteral("абв"), QStringLiteral("АБВ"), -1, 0}, Case {QStringLiteral("аб"), QStringLiteral("абв"), -1, -1},
            Case {QStringLiteral("Ёлка"), QStringLiteral("ёлка"), 1, 0}, Case {QStringLiteral("b"), QStringLiteral("A"), 1, 1},
            Case {QStringLiteral("Е"), QStringLiteral("Ё"), -1, -1}, Case {QStringLiteral("Ё"), QStringLiteral("Ж"), -1, -1},
            Case {QStringLiteral("Я"), QStringLiteral("ёж"), 1, 1},
            Case {QStringLiteral("иванова"), QStringLiteral("Иванов"), 1, 1},
            Case {QStringLiteral("иванова"), QStringLiteral("Петров"), -1, -1}}) {
        layout.SetText(a.Data(), 1, c.A);
        layout.SetText(b.Data(), 1, c.B);
        EXPECT_EQ(layout.Compare(a.Data(), b.Data(), 1, false), c.Cs) << c.A.toStdString();
        EXPECT_EQ(layout.Compare(a.Data(), b.Data(), 1, true), c.Ci) << c.A.toStdString();
        EXPECT_EQ(layout.CompareValue(a.Data(), 1, Variant(c.B), true), c.Ci) << c.A.toStdString();
    }
    layout.Clear(b.Data(), 1);
    EXPECT_EQ(layout.Compare(a.Data(), b.Data(), 1, false), 1); // nulls first
}

} // namespace

TEST(RecordStoreTest, SameTextAgreesWithTheCollation)
{
    // the short way for plain texts, the collation for the rest: the answer is the collation's
    const char16_t combining[] = {u'и', 0x0306, u'к', 0}; // й written as и and a breve
    const char16_t ignorable[] = {u'К', 0x0001, u'и', u'м', 0};
    const QString texts[] = {QStringLiteral("Иванова"), QStringLiteral("иванова"), QStringLiteral("ИВАНОВА"),
        QStringLiteral("Ёлкин"), QStringLiteral("ёлкин"), QStringLiteral("Елкин"), QStringLiteral("Ivanov 12"),
        QStringLiteral("IVANOV 12"), QStringLiteral("ivanov  12"), QStringLiteral("Éclair"), QStringLiteral("eclair"),
        QStringLiteral("ÉCLAIR"), QStringLiteral("йк"), QString::fromUtf16(combining), QStringLiteral("Ким"),
        QString::fromUtf16(ignorable), QString(), QStringLiteral("Ѐ"), QStringLiteral("Е")};
    for (const QString& a : texts)
        for (const QString& b : texts)
            for (bool ci : {false, true})
                EXPECT_EQ(SameText(a, b, ci), CompareText(a, b, ci) == 0)
                    << a.toStdString() << " / " << b.toStdString() << (ci ? " ignoring case" : "");
}

// Whether a slot holds the same stored value in two records: what a change log trusts to skip the
// fields a post did not write. Equal values in their own texts are the same; a collation's equals
// (a case, a combining mark) are not.
TEST(RecordStoreTest, SameStoredTellsEveryKindsValuesApart)
{
    TRecordLayout layout;
    const TSlotKind kinds[] = {TSlotKind::Int32, TSlotKind::Int64, TSlotKind::Bool, TSlotKind::Double, TSlotKind::Currency,
        TSlotKind::DateTime, TSlotKind::Decimal, TSlotKind::String, TSlotKind::Bytes};
    for (TSlotKind k : kinds)
        layout.Add(k);
    layout.Finish();
    struct Case {
        int Slot;
        Variant A, B;
        bool Same;
    };
    const Case cases[] = {
        {0, int32_t(7), int32_t(7), true},
        {0, int32_t(7), int32_t(8), false},
        {1, int64_t(1) << 40, int64_t(1) << 40, true},
        {1, int64_t(1) << 40, (int64_t(1) << 40) + 1, false},
        {2, true, true, true},
        {2, true, false, false},
        {3, 0.25, 0.25, true},
        {3, 0.25, 0.5, false},
        {4, Currency::FromUnits(12345), Currency::FromUnits(12345), true},
        {4, Currency::FromUnits(12345), Currency::FromUnits(12346), false},
        {5, TDateTime(45000.5), TDateTime(45000.5), true},
        {5, TDateTime(45000.5), TDateTime(45001.5), false},
        {6, Decimal(static_cast<Int128>(1999), 2), Decimal(static_cast<Int128>(1999), 2), true},
        {6, Decimal(static_cast<Int128>(1999), 2), Decimal(static_cast<Int128>(2000), 2), false},
        {7, QStringLiteral("Иванов"), QStringLiteral("Иванов"), true},
        {7, QStringLiteral("Иванов"), QStringLiteral("иванов"), false},
        {7, QStringLiteral("Иванов"), QStringLiteral("Иванов "), false},
        {7, QString(), QString(), true},
        {7, QString(), QStringLiteral("а"), false},
        {8, QByteArray("\x01\x02"), QByteArray("\x01\x02"), true},
        {8, QByteArray("\x01\x02"), QByteArray("\x01\x03"), false},
    };
    for (const Case& c : cases) {
        TRecordBuffer a(&layout), b(&layout);
        layout.Set(a.Data(), c.Slot, c.A);
        layout.Set(b.Data(), c.Slot, c.B);
        EXPECT_EQ(layout.SameStored(a.Data(), b.Data(), c.Slot), c.Same) << c.Slot << ' ' << c.A.AsString().toStdString();
        EXPECT_TRUE(layout.SameStored(a.Data(), a.Data(), c.Slot));
        // a value and null differ; two nulls are the same
        layout.Clear(b.Data(), c.Slot);
        EXPECT_FALSE(layout.SameStored(a.Data(), b.Data(), c.Slot)) << c.Slot;
        layout.Clear(a.Data(), c.Slot);
        EXPECT_TRUE(layout.SameStored(a.Data(), b.Data(), c.Slot)) << c.Slot;
    }
    // a copy shares its text; an equal text written apart is the same too
    TRecordBuffer a(&layout), b(&layout);
    layout.SetText(a.Data(), 7, QStringLiteral("Склад"));
    layout.Copy(b.Data(), a.Data());
    EXPECT_TRUE(layout.SameStored(a.Data(), b.Data(), 7));
    layout.SetText(b.Data(), 7, QString(QStringLiteral("Скла")) + QStringLiteral("д"));
    EXPECT_TRUE(layout.SameStored(a.Data(), b.Data(), 7));
}
