#include "RecordStore.h"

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

size_t HeapInUse()
{
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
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
        ASSERT_EQ(st.IdCount(), size_t{kCount} + 1);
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

} // namespace
