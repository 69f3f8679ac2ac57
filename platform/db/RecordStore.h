#pragma once
// The compact record store under every in-memory dataset: one fixed-layout buffer per record (a null
// bit and the raw value per slot), offsets computed once. Records are addressed by a stable id that is
// never reused while the store lives, so bookmarks and a change log can refer to them.
#include "core/FieldType.h"
#include "core/Variant.h"
#include "db/LargePages.h"

#include <QByteArray>
#include <QCollatorSortKey>
#include <QString>
#include <QStringView>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ormel::db {

using TRecordId = uint32_t;
constexpr TRecordId kNoRecord = UINT32_MAX;

// The order of texts in every dataset: the Russian alphabet (Е before Ё before Ж), letter case a
// secondary difference ("иванова" next to "Иванова"); the database sorts with the same collation.
// Case-sensitive, texts that differ are never equal.
int CompareText(QStringView a, QStringView b, bool caseInsensitive);
// CompareText(a, b, caseInsensitive) == 0, without the collation where the characters decide it.
bool SameText(QStringView a, QStringView b, bool caseInsensitive);

struct TTextBlock;

// A text's sort key: comparing two keys orders as CompareText does, a null before every text. Made
// from a stored text it is the key the text keeps (made by the first sort that needs it and kept
// until the text changes); made from other characters it is computed here. The text must outlive
// the key.
class TTextSortKey {
public:
    TTextSortKey(QStringView text, bool caseInsensitive, bool null = false);
    TTextSortKey(const TTextBlock* text, bool caseInsensitive, bool null = false);
    int Compare(const TTextSortKey& o) const;

private:
    const QCollatorSortKey& Key() const { return FOwn ? *FOwn : *FKey; }
    const QCollatorSortKey* FKey = nullptr;
    std::optional<QCollatorSortKey> FOwn;
    QStringView FText;
    bool FCaseInsensitive, FNull;
};

enum class TSlotKind : uint8_t { Int32, Int64, Bool, Double, Currency, DateTime, Decimal, String, Bytes };

TSlotKind SlotKindOf(TFieldType t);

// A text slot holds one pointer to an immutable block of exactly its characters, shared between the
// records it was copied to and freed with the last of them: a QString would cost 24 bytes in every
// record and a header and spare room on the heap. An empty text is a null pointer. The blocks of
// rows read together lie in shared chunks that go with their last text (TextSharing.h).
struct TTextBlock {
    std::atomic<int32_t> Refs; // the holders, and a bit telling a block in a chunk (RecordStore.cpp)
    int32_t Size;
    // The text's collation keys (case-sensitive, case-insensitive) once a sort has asked for one;
    // freed with the block. A text that changes is another block, so a kept key is never stale.
    struct TKeys {
        std::atomic<QCollatorSortKey*> Key[2] = {nullptr, nullptr};
    };
    mutable std::atomic<TKeys*> Keys {nullptr};
    // The collation key of the text, made on first use (from any thread).
    const QCollatorSortKey& SortKey(bool caseInsensitive) const;
    const char16_t* Chars() const { return reinterpret_cast<const char16_t*>(this + 1); }
    char16_t* Chars() { return reinterpret_cast<char16_t*>(this + 1); }
};

struct TSlot {
    TSlotKind Kind;
    uint32_t Offset;
};

class TRecordLayout {
public:
    int Add(TSlotKind kind); // slot index
    void Finish(); // computes offsets; no Add afterwards
    int SlotCount() const { return static_cast<int>(FSlots.size()); }
    const TSlot& Slot(int i) const { return FSlots[static_cast<size_t>(i)]; }
    uint32_t RecordSize() const { return FSize; }

    // Raw access to one buffer of this layout.
    bool IsNull(const std::byte* rec, int slot) const
    {
        return (static_cast<uint8_t>(rec[FNullOffset + static_cast<uint32_t>(slot) / 8]) >> (slot % 8) & 1) != 0;
    }
    void SetNullBit(std::byte* rec, int slot, bool null) const;
    bool IsDeleted(const std::byte* rec) const { return (static_cast<uint8_t>(rec[FFlagsOffset]) & 1) != 0; }
    void SetDeleted(std::byte* rec, bool v) const;
    // The record's calculated and look-up slots hold its values: a dataset computes them when a record is first read.
    bool IsCalculated(const std::byte* rec) const { return (static_cast<uint8_t>(rec[FFlagsOffset]) & 2) != 0; }
    void SetCalculated(std::byte* rec, bool v) const;

    template <typename T> const T& Ref(const std::byte* rec, int slot) const
    {
        return *reinterpret_cast<const T*>(rec + FSlots[static_cast<size_t>(slot)].Offset);
    }
    template <typename T> T& Ref(std::byte* rec, int slot) const
    {
        return *reinterpret_cast<T*>(rec + FSlots[static_cast<size_t>(slot)].Offset);
    }
    // The characters of a text slot, valid while the record keeps them; empty (not null) when unset.
    QStringView TextView(const std::byte* rec, int slot) const;
    // The stored block of a text slot; null for an empty or unset text.
    const TTextBlock* TextBlock(const std::byte* rec, int slot) const { return Ref<TTextBlock*>(rec, slot); }
    // Store a text and mark the slot not null, even when the text is empty.
    void SetText(std::byte* rec, int slot, QStringView text) const;
    void SetTextUtf8(std::byte* rec, int slot, const char* utf8, size_t size) const;

    ormel::Decimal GetDecimal(const std::byte* rec, int slot) const;
    void PutDecimal(std::byte* rec, int slot, const ormel::Decimal& d) const;

    void Init(std::byte* rec) const; // all slots null, blobs constructed
    void Destroy(std::byte* rec) const; // releases strings and blobs
    void Copy(std::byte* dst, const std::byte* src) const; // both initialised

    // The value of a slot as a variant (null gives Variant::Null()); a text is copied out.
    Variant Get(const std::byte* rec, int slot) const;
    // Stores v, which must already be of the slot's kind (the field converted it); empty or null clears.
    void Set(std::byte* rec, int slot, const Variant& v) const;
    void Clear(std::byte* rec, int slot) const;

    // True where the slot holds the same stored value in both records (both null, the same text, the
    // same bytes). False may still be equal values to a comparison of values (a double's two zeros).
    bool SameStored(const std::byte* a, const std::byte* b, int slot) const;
    // Orders two records by one slot; nulls first. Texts by CompareText.
    int Compare(const std::byte* a, const std::byte* b, int slot, bool caseInsensitive) const;
    // Orders the record's slot against a value already converted to the slot's kind.
    int CompareValue(const std::byte* rec, int slot, const Variant& v, bool caseInsensitive) const;

private:
    void PutText(std::byte* rec, int slot, TTextBlock* block) const; // takes over the reference

    std::vector<TSlot> FSlots;
    uint32_t FFlagsOffset = 0, FNullOffset = 0, FSize = 0;
    bool FHasHeap = false; // any string or blob slot
};

// An owned buffer of a layout, for the edit buffer and for old values kept aside.
class TRecordBuffer {
public:
    TRecordBuffer() = default;
    explicit TRecordBuffer(const TRecordLayout* layout);
    ~TRecordBuffer();
    TRecordBuffer(const TRecordBuffer&) = delete;
    TRecordBuffer& operator=(const TRecordBuffer&) = delete;
    TRecordBuffer(TRecordBuffer&& o) noexcept;
    TRecordBuffer& operator=(TRecordBuffer&& o) noexcept;
    std::byte* Data() { return reinterpret_cast<std::byte*>(FData.get()); }
    const std::byte* Data() const { return reinterpret_cast<const std::byte*>(FData.get()); }
    explicit operator bool() const { return FData != nullptr; }

private:
    const TRecordLayout* FLayout = nullptr;
    std::unique_ptr<uint64_t[]> FData;
};

class TRecordStore {
public:
    explicit TRecordStore(const TRecordLayout* layout);
    ~TRecordStore();
    TRecordStore(const TRecordStore&) = delete;
    TRecordStore& operator=(const TRecordStore&) = delete;

    const TRecordLayout& Layout() const { return *FLayout; }
    TRecordId Allocate(); // a new record, all null
    TRecordId Clone(TRecordId src); // a new record with the same values
    void Release(TRecordId id); // values freed, the id stays dead
    bool IsLive(TRecordId id) const { return id < FCount && !FLayout->IsDeleted(Buffer(id)); }
    std::byte* Buffer(TRecordId id) { return const_cast<std::byte*>(std::as_const(*this).Buffer(id)); }
    const std::byte* Buffer(TRecordId id) const
    {
        // Chunks of 16, 16, 32, 64 .. FFullChunk records, then FFullChunk each: the address follows
        // from the id alone, so no table of record pointers is kept.
        size_t chunk, index;
        if (id < 16) {
            chunk = 0;
            index = id;
        } else if (id < FFullChunk) {
            const unsigned w = static_cast<unsigned>(std::bit_width(id));
            chunk = w - 4;
            index = id - (TRecordId {1} << (w - 1));
        } else {
            chunk = FFirstFullChunk + (id >> FFullChunkBits) - 1;
            index = id & (FFullChunk - 1);
        }
        return reinterpret_cast<const std::byte*>(FChunks[chunk].get()) + index * FLayout->RecordSize();
    }
    size_t IdCount() const { return FCount; }
    // The natural order of the records is the order of their ranks: a new record ranks after all
    // others, a record put between two gets a rank between theirs.
    uint64_t Rank(TRecordId id) const { return FRanks[id]; }
    void FetchRank(TRecordId id) const { __builtin_prefetch(&FRanks[id]); } // for a search that will compare it
    void SetRank(TRecordId id, uint64_t rank) { FRanks[id] = rank; }
    // A rank strictly between two (after for kNoRecord before): the ranks are spread anew when
    // there is no room left between them.
    uint64_t RankBetween(TRecordId before, TRecordId after);
    void Clear();
    void Reserve(size_t records);

    // Memory held: record chunks, the chunk table and the heap parts of texts and blobs.
    size_t BytesUsed() const;

private:
    size_t ChunkCapacity(size_t chunk) const;

    const TRecordLayout* FLayout;
    unsigned FFullChunkBits = 4;
    TRecordId FFullChunk = 16;
    size_t FFirstFullChunk = 1; // index of the first chunk of FFullChunk records
    std::vector<std::unique_ptr<uint64_t[]>> FChunks;
    TRecordId FCount = 0;
    TLargeVector<uint64_t> FRanks; // read at random by the searches of long lists
    uint64_t FNextRank = kRankStep;
    static constexpr uint64_t kRankStep = uint64_t {1} << 24;
};

} // namespace ormel::db
