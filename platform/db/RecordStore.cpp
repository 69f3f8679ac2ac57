#include "db/RecordStore.h"
#include "db/KeptBlocks.h"
#include "db/TextSharing.h"

#include <QCollator>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_set>

namespace ormel::db {

TSlotKind SlotKindOf(TFieldType t)
{
    switch (VarTypeOf(t)) {
    case VarType::Int32: return TSlotKind::Int32;
    case VarType::Int64: return TSlotKind::Int64;
    case VarType::Boolean: return TSlotKind::Bool;
    case VarType::Double: return TSlotKind::Double;
    case VarType::Currency: return TSlotKind::Currency;
    case VarType::DateTime: return TSlotKind::DateTime;
    case VarType::Decimal: return TSlotKind::Decimal;
    case VarType::String: return TSlotKind::String;
    default: return TSlotKind::Bytes;
    }
}

namespace {
constexpr uint32_t kDecimalSize = sizeof(Int128) + 1; // mantissa and scale, unaligned

uint32_t SizeOf(TSlotKind k)
{
    switch (k) {
    case TSlotKind::Int32: return 4;
    case TSlotKind::Bool: return 1;
    case TSlotKind::Decimal: return kDecimalSize;
    case TSlotKind::String: return sizeof(TTextBlock*);
    case TSlotKind::Bytes: return sizeof(QByteArray);
    default: return 8;
    }
}

uint32_t AlignOf(TSlotKind k)
{
    switch (k) {
    case TSlotKind::Int32: return 4;
    case TSlotKind::Bool:
    case TSlotKind::Decimal: return 1;
    case TSlotKind::String: return alignof(TTextBlock*);
    case TSlotKind::Bytes: return alignof(QByteArray);
    default: return 8;
    }
}

template <typename T> int Cmp(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CmpText(QStringView a, QStringView b, bool ci)
{
    return CompareText(a, b, ci);
}

// A collator is not for two threads at once: each thread has its own pair.
QCollator& Collator(bool ci)
{
    auto make = [](Qt::CaseSensitivity cs) {
        QCollator c(QLocale(QLocale::Russian, QLocale::Russia));
        c.setCaseSensitivity(cs);
        return c;
    };
    thread_local QCollator sensitive = make(Qt::CaseSensitive), insensitive = make(Qt::CaseInsensitive);
    return ci ? insensitive : sensitive;
}

int Sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A block's reference count keeps this bit when the block lies in a chunk of a TTextArena; the
// count itself is the bits below it.
constexpr int32_t kInChunk = int32_t {1} << 30;
constexpr int32_t kRefCount = kInChunk - 1;

// The sharing of the load under way on this thread (TextSharing.h).
thread_local TTextSharing* tSharing = nullptr;

TTextBlock* NewTextBlock(qsizetype size)
{
    if (size > std::numeric_limits<int32_t>::max())
        throw std::length_error("text slot longer than 2^31 characters");
    void* p = std::malloc(sizeof(TTextBlock) + static_cast<size_t>(size) * sizeof(char16_t));
    if (!p)
        throw std::bad_alloc();
    auto* b = new (p) TTextBlock;
    b->Refs.store(1, std::memory_order_relaxed);
    b->Size = static_cast<int32_t>(size);
    return b;
}

void AddRef(TTextBlock* b)
{
    if (b)
        b->Refs.fetch_add(1, std::memory_order_relaxed);
}

// The block for one more holder: itself with one more reference, or, when its count is full, a new
// block with the same characters.
TTextBlock* Share(TTextBlock* b)
{
    if (!b || (b->Refs.load(std::memory_order_relaxed) & kRefCount) < kRefCount - 1024) {
        AddRef(b);
        return b;
    }
    TTextBlock* own = NewTextBlock(b->Size);
    std::memcpy(own->Chars(), b->Chars(), static_cast<size_t>(b->Size) * sizeof(char16_t));
    return own;
}
} // namespace

namespace {

// Blocks a closed list gave back, kept for the next list: a list read after another (a card's
// datasets, a list opened again) writes into memory its process already has, where fresh memory
// from the system costs a page fault for every 4 KiB. Blocks of the same size only, a few MB at
// most; any thread may give and take.
class TKeptBlocks {
public:
    explicit TKeptBlocks(size_t AMaxBytes)
        : FMaxBytes(AMaxBytes)
    {
    }
    void* Take(size_t ABytes)
    {
        std::lock_guard lock(FLock);
        for (size_t i = FBlocks.size(); i-- > 0;)
            if (FBlocks[i].Bytes == ABytes) {
                void* p = FBlocks[i].Block;
                FBlocks[i] = FBlocks.back();
                FBlocks.pop_back();
                FBytes -= ABytes;
                return p;
            }
        return nullptr;
    }
    size_t Bytes()
    {
        std::lock_guard lock(FLock);
        return FBytes;
    }
    bool Keep(void* ABlock, size_t ABytes)
    {
        std::lock_guard lock(FLock);
        if (FBytes + ABytes > FMaxBytes)
            return false;
        FBlocks.push_back({ABlock, ABytes});
        FBytes += ABytes;
        return true;
    }

private:
    struct TBlock {
        void* Block;
        size_t Bytes;
    };
    std::mutex FLock;
    std::vector<TBlock> FBlocks;
    size_t FBytes = 0;
    const size_t FMaxBytes;
};

// never destroyed: texts may be released by the last objects of the process
TKeptBlocks& KeptTextChunks() // from malloc
{
    static auto* kept = new TKeptBlocks(size_t {4} << 20);
    return *kept;
}
TKeptBlocks& KeptRecordChunks() // from new uint64_t[]
{
    static auto* kept = new TKeptBlocks(size_t {12} << 20);
    return *kept;
}

} // namespace

size_t KeptBlockBytes()
{
    return KeptTextChunks().Bytes() + KeptRecordChunks().Bytes();
}

// The head of a chunk of text blocks. Each block in it is preceded by its distance from the
// chunk's start (four bytes), so that the last reference of a block finds the chunk to count down.
struct TTextChunk {
    std::atomic<int64_t> Live; // blocks alive, and one while an arena still fills the chunk
    size_t Size; // the whole chunk, for the memory held
};

namespace {
constexpr size_t kChunkHead = (sizeof(TTextChunk) + 15) / 16 * 16;
constexpr size_t kFirstChunk = 4 * 1024, kLastChunk = 64 * 1024; // chunks grow from the first to the last size
constexpr size_t kLongestInChunk = kLastChunk / 8; // a longer text gets a heap block of its own

// A block's place in a chunk: the first one after `used` aligned for the block with room for its
// distance from the chunk's start just before it.
size_t BlockPlace(size_t used)
{
    return (used + sizeof(uint32_t) + alignof(TTextBlock) - 1) / alignof(TTextBlock) * alignof(TTextBlock);
}

size_t BlockBytes(int64_t units)
{
    return sizeof(TTextBlock) + static_cast<size_t>(units) * sizeof(char16_t);
}

TTextChunk* ChunkOf(const TTextBlock* b)
{
    uint32_t back;
    std::memcpy(&back, reinterpret_cast<const std::byte*>(b) - sizeof back, sizeof back);
    return reinterpret_cast<TTextChunk*>(const_cast<std::byte*>(reinterpret_cast<const std::byte*>(b) - back));
}

void DropChunk(TTextChunk* c)
{
    if (c->Live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const size_t size = c->Size;
        c->~TTextChunk();
        if (!KeptTextChunks().Keep(c, size))
            std::free(c);
    }
}

void ReleaseText(TTextBlock* b)
{
    if (!b)
        return;
    const int32_t was = b->Refs.fetch_sub(1, std::memory_order_acq_rel);
    if ((was & kRefCount) != 1)
        return;
    if (TTextBlock::TKeys* k = b->Keys.load(std::memory_order_acquire)) {
        delete k->Key[0].load(std::memory_order_relaxed);
        delete k->Key[1].load(std::memory_order_relaxed);
        delete k;
    }
    if (was & kInChunk) {
        TTextChunk* c = ChunkOf(b);
        b->~TTextBlock();
        DropChunk(c);
    } else {
        b->~TTextBlock();
        std::free(b);
    }
}
} // namespace

int CompareText(QStringView a, QStringView b, bool caseInsensitive)
{
    if (a == b)
        return 0;
    const int c = Collator(caseInsensitive).compare(a, b);
    // texts the collation holds equal but that differ still get an order of their own
    return Sign(c != 0 || caseInsensitive ? c : a.compare(b));
}

namespace {
// Printable ASCII and the basic Cyrillic letters: none is ignorable or combining, so two such texts
// are equal to the collation, letter case aside, exactly when they are equal letter case aside.
bool PlainText(QStringView s)
{
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if ((u < 0x20 || u > 0x7E) && (u < 0x0400 || u > 0x045F))
            return false;
    }
    return true;
}
} // namespace

bool SameText(QStringView a, QStringView b, bool caseInsensitive)
{
    if (a == b)
        return true;
    if (!caseInsensitive)
        return false; // differing texts are never equal
    if (PlainText(a) && PlainText(b))
        return a.compare(b, Qt::CaseInsensitive) == 0;
    return CompareText(a, b, true) == 0;
}

namespace {
QCollatorSortKey KeyOf(QStringView text, bool ci)
{
    return Collator(ci).sortKey(QString::fromRawData(reinterpret_cast<const QChar*>(text.utf16()), text.size()));
}

// the key of the empty text, for slots that hold none
const QCollatorSortKey& EmptyKey(bool ci)
{
    static const QCollatorSortKey sensitive = KeyOf(QStringView(), false), insensitive = KeyOf(QStringView(), true);
    return ci ? insensitive : sensitive;
}
} // namespace

const QCollatorSortKey& TTextBlock::SortKey(bool ci) const
{
    TKeys* k = Keys.load(std::memory_order_acquire);
    if (!k) {
        auto* made = new TKeys;
        if (Keys.compare_exchange_strong(k, made, std::memory_order_acq_rel))
            k = made;
        else
            delete made; // another thread's came first: k holds it
    }
    std::atomic<QCollatorSortKey*>& slot = k->Key[ci ? 1 : 0];
    QCollatorSortKey* key = slot.load(std::memory_order_acquire);
    if (!key) {
        auto* made = new QCollatorSortKey(KeyOf(QStringView(Chars(), Size), ci));
        if (slot.compare_exchange_strong(key, made, std::memory_order_acq_rel))
            key = made;
        else
            delete made;
    }
    return *key;
}

TTextSortKey::TTextSortKey(QStringView text, bool caseInsensitive, bool null)
    : FOwn(KeyOf(text, caseInsensitive))
    , FText(text)
    , FCaseInsensitive(caseInsensitive)
    , FNull(null)
{
}

TTextSortKey::TTextSortKey(const TTextBlock* text, bool caseInsensitive, bool null)
    : FKey(text ? &text->SortKey(caseInsensitive) : &EmptyKey(caseInsensitive))
    , FText(text ? QStringView(text->Chars(), text->Size) : QStringView())
    , FCaseInsensitive(caseInsensitive)
    , FNull(null)
{
}

int TTextSortKey::Compare(const TTextSortKey& o) const
{
    if (FNull || o.FNull)
        return FNull == o.FNull ? 0 : (FNull ? -1 : 1);
    const int c = Key().compare(o.Key());
    return Sign(c != 0 || FCaseInsensitive ? c : FText.compare(o.FText));
}

int TRecordLayout::Add(TSlotKind kind)
{
    FSlots.push_back({kind, 0});
    if (kind == TSlotKind::String || kind == TSlotKind::Bytes)
        FHasHeap = true;
    return static_cast<int>(FSlots.size()) - 1;
}

void TRecordLayout::Finish()
{
    // Widest alignment first so that no padding is needed between slots; flags and null bits last.
    std::vector<size_t> order(FSlots.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(
        order.begin(), order.end(), [&](size_t a, size_t b) { return AlignOf(FSlots[a].Kind) > AlignOf(FSlots[b].Kind); });
    uint32_t off = 0;
    for (size_t i : order) {
        uint32_t al = AlignOf(FSlots[i].Kind);
        off = (off + al - 1) / al * al;
        FSlots[i].Offset = off;
        off += SizeOf(FSlots[i].Kind);
    }
    FFlagsOffset = off;
    FNullOffset = off + 1;
    off = FNullOffset + (static_cast<uint32_t>(FSlots.size()) + 7) / 8;
    FSize = (off + 7) / 8 * 8;
}

void TRecordLayout::SetNullBit(std::byte* rec, int slot, bool null) const
{
    auto& b = reinterpret_cast<uint8_t&>(rec[FNullOffset + static_cast<uint32_t>(slot) / 8]);
    const uint8_t m = static_cast<uint8_t>(1u << (slot % 8));
    b = null ? static_cast<uint8_t>(b | m) : static_cast<uint8_t>(b & ~m);
}

void TRecordLayout::SetDeleted(std::byte* rec, bool v) const
{
    auto& b = reinterpret_cast<uint8_t&>(rec[FFlagsOffset]);
    b = v ? static_cast<uint8_t>(b | 1) : static_cast<uint8_t>(b & ~1);
}

void TRecordLayout::SetCalculated(std::byte* rec, bool v) const
{
    auto& b = reinterpret_cast<uint8_t&>(rec[FFlagsOffset]);
    b = v ? static_cast<uint8_t>(b | 2) : static_cast<uint8_t>(b & ~2);
}

ormel::Decimal TRecordLayout::GetDecimal(const std::byte* rec, int slot) const
{
    const std::byte* p = rec + FSlots[static_cast<size_t>(slot)].Offset;
    Int128 m;
    std::memcpy(&m, p, sizeof m);
    return ormel::Decimal(m, static_cast<int>(static_cast<uint8_t>(p[sizeof m])));
}

void TRecordLayout::PutDecimal(std::byte* rec, int slot, const ormel::Decimal& d) const
{
    std::byte* p = rec + FSlots[static_cast<size_t>(slot)].Offset;
    Int128 m = d.Mantissa();
    std::memcpy(p, &m, sizeof m);
    p[sizeof m] = static_cast<std::byte>(d.Scale());
}

void TRecordLayout::Init(std::byte* rec) const
{
    std::memset(rec, 0, FSize);
    for (size_t i = 0; i < FSlots.size(); ++i) {
        if (FSlots[i].Kind == TSlotKind::Bytes)
            new (rec + FSlots[i].Offset) QByteArray();
    }
    std::memset(rec + FNullOffset, 0xFF, FSize - FNullOffset);
}

void TRecordLayout::Destroy(std::byte* rec) const
{
    if (!FHasHeap)
        return;
    for (size_t i = 0; i < FSlots.size(); ++i) {
        if (FSlots[i].Kind == TSlotKind::String)
            ReleaseText(std::exchange(Ref<TTextBlock*>(rec, static_cast<int>(i)), nullptr));
        else if (FSlots[i].Kind == TSlotKind::Bytes)
            std::launder(reinterpret_cast<QByteArray*>(rec + FSlots[i].Offset))->~QByteArray();
    }
}

void TRecordLayout::Copy(std::byte* dst, const std::byte* src) const
{
    if (dst == src)
        return;
    if (!FHasHeap) {
        std::memcpy(dst, src, FSize);
        return;
    }
    for (size_t i = 0; i < FSlots.size(); ++i) {
        const int s = static_cast<int>(i);
        switch (FSlots[i].Kind) {
        case TSlotKind::String: {
            PutText(dst, s, Share(Ref<TTextBlock*>(src, s)));
            break;
        }
        case TSlotKind::Bytes: Ref<QByteArray>(dst, s) = Ref<QByteArray>(src, s); break;
        default: std::memcpy(dst + FSlots[i].Offset, src + FSlots[i].Offset, SizeOf(FSlots[i].Kind)); break;
        }
    }
    std::memcpy(dst + FFlagsOffset, src + FFlagsOffset, FSize - FFlagsOffset);
}

Variant TRecordLayout::Get(const std::byte* rec, int slot) const
{
    if (IsNull(rec, slot))
        return Variant::Null();
    switch (FSlots[static_cast<size_t>(slot)].Kind) {
    case TSlotKind::Int32: return Ref<int32_t>(rec, slot);
    case TSlotKind::Int64: return Ref<int64_t>(rec, slot);
    case TSlotKind::Bool: return Ref<bool>(rec, slot);
    case TSlotKind::Double: return Ref<double>(rec, slot);
    case TSlotKind::Currency: return Currency::FromUnits(Ref<int64_t>(rec, slot));
    case TSlotKind::DateTime: return TDateTime(Ref<double>(rec, slot));
    case TSlotKind::Decimal: return GetDecimal(rec, slot);
    case TSlotKind::String: return TextView(rec, slot).toString();
    case TSlotKind::Bytes: return Ref<QByteArray>(rec, slot);
    }
    return Variant::Null();
}

void TRecordLayout::Clear(std::byte* rec, int slot) const
{
    switch (FSlots[static_cast<size_t>(slot)].Kind) {
    case TSlotKind::String: PutText(rec, slot, nullptr); break;
    case TSlotKind::Bytes: Ref<QByteArray>(rec, slot) = QByteArray(); break;
    default: break;
    }
    SetNullBit(rec, slot, true);
}

void TRecordLayout::Set(std::byte* rec, int slot, const Variant& v) const
{
    if (v.IsEmptyOrNull()) {
        Clear(rec, slot);
        return;
    }
    switch (FSlots[static_cast<size_t>(slot)].Kind) {
    case TSlotKind::Int32: Ref<int32_t>(rec, slot) = v.AsInteger(); break;
    case TSlotKind::Int64: Ref<int64_t>(rec, slot) = v.AsInt64(); break;
    case TSlotKind::Bool: Ref<bool>(rec, slot) = v.AsBoolean(); break;
    case TSlotKind::Double: Ref<double>(rec, slot) = v.AsFloat(); break;
    case TSlotKind::Currency: Ref<int64_t>(rec, slot) = v.AsCurrency().Units(); break;
    case TSlotKind::DateTime: Ref<double>(rec, slot) = v.AsDateTime().Value(); break;
    case TSlotKind::Decimal: PutDecimal(rec, slot, v.AsDecimal()); break;
    case TSlotKind::String: SetText(rec, slot, v.AsString()); break;
    case TSlotKind::Bytes: Ref<QByteArray>(rec, slot) = v.AsBytes(); break;
    }
    SetNullBit(rec, slot, false);
}

bool TRecordLayout::SameStored(const std::byte* a, const std::byte* b, int slot) const
{
    const bool an = IsNull(a, slot);
    if (an != IsNull(b, slot))
        return false;
    if (an)
        return true;
    const TSlot& s = FSlots[static_cast<size_t>(slot)];
    switch (s.Kind) {
    case TSlotKind::String:
        return Ref<TTextBlock*>(a, slot) == Ref<TTextBlock*>(b, slot) || TextView(a, slot) == TextView(b, slot);
    case TSlotKind::Bytes: return Ref<QByteArray>(a, slot) == Ref<QByteArray>(b, slot);
    default: return std::memcmp(a + s.Offset, b + s.Offset, SizeOf(s.Kind)) == 0;
    }
}

int TRecordLayout::Compare(const std::byte* a, const std::byte* b, int slot, bool ci) const
{
    const bool an = IsNull(a, slot), bn = IsNull(b, slot);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (FSlots[static_cast<size_t>(slot)].Kind) {
    case TSlotKind::Int32: return Cmp(Ref<int32_t>(a, slot), Ref<int32_t>(b, slot));
    case TSlotKind::Int64:
    case TSlotKind::Currency: return Cmp(Ref<int64_t>(a, slot), Ref<int64_t>(b, slot));
    case TSlotKind::Bool: return Cmp(Ref<bool>(a, slot), Ref<bool>(b, slot));
    case TSlotKind::Double:
    case TSlotKind::DateTime: return Cmp(Ref<double>(a, slot), Ref<double>(b, slot));
    case TSlotKind::Decimal: return GetDecimal(a, slot).Compare(GetDecimal(b, slot));
    case TSlotKind::String: return CmpText(TextView(a, slot), TextView(b, slot), ci);
    case TSlotKind::Bytes: {
        int c = Ref<QByteArray>(a, slot).compare(Ref<QByteArray>(b, slot));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
    return 0;
}

int TRecordLayout::CompareValue(const std::byte* rec, int slot, const Variant& v, bool ci) const
{
    const bool an = IsNull(rec, slot), bn = v.IsEmptyOrNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (FSlots[static_cast<size_t>(slot)].Kind) {
    case TSlotKind::Int32:
        if (v.Type() == VarType::Int32)
            return Cmp(Ref<int32_t>(rec, slot), v.Get<int32_t>());
        break;
    case TSlotKind::Int64:
        if (v.Type() == VarType::Int64)
            return Cmp(Ref<int64_t>(rec, slot), v.Get<int64_t>());
        break;
    case TSlotKind::Currency:
        if (v.Type() == VarType::Currency)
            return Cmp(Ref<int64_t>(rec, slot), v.Get<Currency>().Units());
        break;
    case TSlotKind::Double:
        if (v.Type() == VarType::Double)
            return Cmp(Ref<double>(rec, slot), v.Get<double>());
        break;
    case TSlotKind::DateTime:
        if (v.Type() == VarType::DateTime)
            return Cmp(Ref<double>(rec, slot), v.Get<TDateTime>().Value());
        break;
    case TSlotKind::String:
        if (v.Type() == VarType::String)
            return CmpText(TextView(rec, slot), v.Get<QString>(), ci);
        break;
    case TSlotKind::Decimal:
        if (v.Type() == VarType::Decimal)
            return GetDecimal(rec, slot).Compare(v.Get<Decimal>());
        break;
    case TSlotKind::Bool:
        if (v.Type() == VarType::Boolean)
            return Cmp(Ref<bool>(rec, slot), v.Get<bool>());
        break;
    default: break;
    }
    return Variant::Compare(Get(rec, slot), v, ci);
}

QStringView TRecordLayout::TextView(const std::byte* rec, int slot) const
{
    static constexpr char16_t kEmpty[1] = {};
    const TTextBlock* b = Ref<TTextBlock*>(rec, slot);
    return b ? QStringView(b->Chars(), b->Size) : QStringView(kEmpty, 0);
}

void TRecordLayout::PutText(std::byte* rec, int slot, TTextBlock* block) const
{
    ReleaseText(std::exchange(Ref<TTextBlock*>(rec, slot), block));
}

void TRecordLayout::SetText(std::byte* rec, int slot, QStringView text) const
{
    TTextBlock* b = nullptr;
    if (!text.isEmpty()) {
        if (tSharing)
            b = tSharing->TakeText(slot, text.utf16(), text.size());
        if (!b) {
            b = tSharing ? tSharing->NewBlock(text.size()) : NewTextBlock(text.size());
            std::memcpy(b->Chars(), text.utf16(), static_cast<size_t>(text.size()) * sizeof(char16_t));
        }
    }
    PutText(rec, slot, b);
    SetNullBit(rec, slot, false);
}

namespace {
// The UTF-16 length of well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF), or
// -1 for anything else, which the general decoder then reads with its replacement characters.
qsizetype Utf16Length(const uint8_t* p, size_t size)
{
    qsizetype units = 0;
    size_t i = 0;
    while (i < size) {
        // eight ASCII bytes at a time
        while (i + 8 <= size) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ULL)
                break;
            i += 8;
            units += 8;
        }
        if (i >= size)
            break;
        const uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
            ++units;
        } else if (b >= 0xC2 && b <= 0xDF) {
            if (i + 1 >= size || (p[i + 1] & 0xC0) != 0x80)
                return -1;
            i += 2;
            ++units;
        } else if (b >= 0xE0 && b <= 0xEF) {
            if (i + 2 >= size || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80)
                return -1;
            const uint32_t c = (b & 0x0Fu) << 12 | (p[i + 1] & 0x3Fu) << 6 | (p[i + 2] & 0x3Fu);
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
                return -1;
            i += 3;
            ++units;
        } else if (b >= 0xF0 && b <= 0xF4) {
            if (i + 3 >= size || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80 || (p[i + 3] & 0xC0) != 0x80)
                return -1;
            const uint32_t c = (b & 0x07u) << 18 | (p[i + 1] & 0x3Fu) << 12 | (p[i + 2] & 0x3Fu) << 6 | (p[i + 3] & 0x3Fu);
            if (c < 0x10000 || c > 0x10FFFF)
                return -1;
            i += 4;
            units += 2;
        } else {
            return -1;
        }
    }
    return units;
}

// Decodes UTF-8 that Utf16Length accepted.
void DecodeUtf8(const uint8_t* p, size_t size, char16_t* out)
{
    size_t i = 0;
    while (i < size) {
        // eight ASCII bytes at a time, widened as they are
        while (i + 8 <= size) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ULL)
                break;
            for (int k = 0; k < 8; ++k)
                out[k] = p[i + static_cast<size_t>(k)];
            out += 8;
            i += 8;
        }
        if (i >= size)
            break;
        const uint8_t b = p[i];
        if (b < 0x80) {
            *out++ = b;
            ++i;
        } else if (b < 0xE0) {
            *out++ = static_cast<char16_t>((b & 0x1Fu) << 6 | (p[i + 1] & 0x3Fu));
            i += 2;
        } else if (b < 0xF0) {
            *out++ = static_cast<char16_t>((b & 0x0Fu) << 12 | (p[i + 1] & 0x3Fu) << 6 | (p[i + 2] & 0x3Fu));
            i += 3;
        } else {
            const uint32_t c
                = ((b & 0x07u) << 18 | (p[i + 1] & 0x3Fu) << 12 | (p[i + 2] & 0x3Fu) << 6 | (p[i + 3] & 0x3Fu)) - 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
            i += 4;
        }
    }
}
} // namespace

// ---- texts shared within a load ----

namespace {
constexpr size_t kSharingEntries = 4096; // a power of two
constexpr int kSharingSlots = 256; // the slots watched; later ones are always looked up
constexpr uint32_t kSharingTrial = 512; // looks after which a slot whose texts rarely repeat is left out

uint64_t HashBytes(const uint8_t* p, size_t size)
{
    uint64_t h = 0x9E3779B97F4A7C15ULL ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p + i, size - i);
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 29);
}
} // namespace

TTextBlock* TTextArena::New(int64_t AUnits)
{
    if (AUnits <= 0)
        return nullptr;
    const size_t bytes = BlockBytes(AUnits);
    if (bytes > kLongestInChunk)
        return nullptr;
    if (!FChunk || BlockPlace(FUsed) + bytes > FSize) {
        Close();
        // small loads take small chunks; a large one soon fills chunks of the last size
        size_t size = FNextSize ? FNextSize : kFirstChunk;
        while (size < BlockPlace(kChunkHead) + bytes) // a long text early in a load
            size *= 2;
        FNextSize = std::min(size * 2, kLastChunk);
        void* p = KeptTextChunks().Take(size);
        if (!p)
            p = std::malloc(size);
        if (!p)
            throw std::bad_alloc();
        FChunk = new (p) TTextChunk;
        FChunk->Live.store(1, std::memory_order_relaxed);
        FChunk->Size = size;
        FSize = size;
        FUsed = kChunkHead;
    }
    const size_t place = BlockPlace(FUsed);
    std::byte* at = reinterpret_cast<std::byte*>(FChunk) + place;
    const auto back = static_cast<uint32_t>(place);
    std::memcpy(at - sizeof back, &back, sizeof back);
    auto* b = new (at) TTextBlock;
    b->Refs.store(1 | kInChunk, std::memory_order_relaxed);
    b->Size = static_cast<int32_t>(AUnits);
    FChunk->Live.fetch_add(1, std::memory_order_relaxed);
    FUsed = place + bytes;
    return b;
}

void TTextArena::Close()
{
    if (FChunk)
        DropChunk(std::exchange(FChunk, nullptr));
    FUsed = FSize = 0;
}

TTextSharing::TTextSharing(TTextArena* AArena)
    : FOuter(tSharing)
    , FArena(AArena)
{
    tSharing = this;
}

TTextBlock* TTextSharing::NewBlock(int64_t AUnits)
{
    if (FArena)
        if (TTextBlock* b = FArena->New(AUnits))
            return b;
    return NewTextBlock(AUnits);
}

TTextSharing::~TTextSharing()
{
    tSharing = FOuter;
    if (FEntries)
        for (size_t i = 0; i < kSharingEntries; ++i)
            ReleaseText(FEntries[i].Block);
}

TTextSharing* TTextSharing::Current()
{
    return tSharing;
}

bool TTextSharing::Watched(int ASlot, TSlotStats*& AStats)
{
    AStats = nullptr;
    if (ASlot >= 0 && ASlot < kSharingSlots) {
        if (!FSlots)
            FSlots = std::make_unique<TSlotStats[]>(kSharingSlots);
        AStats = &FSlots[static_cast<size_t>(ASlot)];
        // fewer than one text in eight seen again: the column's texts are its rows' own
        if (AStats->Looks >= kSharingTrial && AStats->Hits * 8 < AStats->Looks)
            return false;
        ++AStats->Looks;
    }
    return true;
}

TTextBlock* TTextSharing::Keep(uint64_t AHash, const char16_t* AChars, int64_t AUnits, TSlotStats* AStats)
{
    if (!FEntries)
        FEntries = std::make_unique<TEntry[]>(kSharingEntries);
    TEntry& e = FEntries[AHash & (kSharingEntries - 1)];
    const size_t bytes = static_cast<size_t>(AUnits) * sizeof(char16_t);
    if (e.Block && e.Hash == AHash && e.Block->Size == AUnits && std::memcmp(e.Block->Chars(), AChars, bytes) == 0) {
        if (AStats)
            ++AStats->Hits;
        if (TTextBlock* b = Share(e.Block); b == e.Block)
            return b;
        else
            ReleaseText(b); // its count is full: the entry takes a new block below
    }
    TTextBlock* b = NewBlock(AUnits);
    std::memcpy(b->Chars(), AChars, bytes);
    ReleaseText(std::exchange(e.Block, b));
    AddRef(b); // the entry's
    e.Hash = AHash;
    return b;
}

TTextBlock* TTextSharing::Take(int ASlot, const uint8_t* AUtf8, size_t ASize, int64_t AUnits)
{
    TSlotStats* stats;
    if (AUnits <= 0 || AUnits > kUnits || !Watched(ASlot, stats))
        return nullptr;
    char16_t chars[kUnits];
    DecodeUtf8(AUtf8, ASize, chars);
    return Keep(HashBytes(AUtf8, ASize), chars, AUnits, stats);
}

TTextBlock* TTextSharing::TakeText(int ASlot, const char16_t* AChars, int64_t AUnits)
{
    TSlotStats* stats;
    if (AUnits <= 0 || AUnits > kUnits || !Watched(ASlot, stats))
        return nullptr;
    // its own hash: a UTF-8 text of the same characters only misses its entry
    return Keep(HashBytes(reinterpret_cast<const uint8_t*>(AChars), static_cast<size_t>(AUnits) * sizeof(char16_t)) ^ 1, AChars,
        AUnits, stats);
}

void TRecordLayout::SetTextUtf8(std::byte* rec, int slot, const char* utf8, size_t size) const
{
    // Well-formed text is measured, then decoded straight into its block; anything else goes
    // through the general decoder, which puts replacement characters where the bytes are bad.
    const auto* p = reinterpret_cast<const uint8_t*>(utf8);
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) { // a leading byte-order mark is no character, as Qt reads it
        p += 3;
        size -= 3;
    }
    if (const qsizetype units = Utf16Length(p, size); units >= 0) {
        TTextBlock* b = nullptr;
        if (units > 0) {
            if (tSharing)
                b = tSharing->Take(slot, p, size, units);
            if (!b) {
                b = tSharing ? tSharing->NewBlock(units) : NewTextBlock(units);
                DecodeUtf8(p, size, b->Chars());
            }
        }
        PutText(rec, slot, b);
        SetNullBit(rec, slot, false);
        return;
    }
    SetText(rec, slot, QString::fromUtf8(utf8, static_cast<qsizetype>(size)));
}

TRecordBuffer::TRecordBuffer(const TRecordLayout* layout)
    : FLayout(layout)
    , FData(new uint64_t[layout->RecordSize() / 8 + 1])
{
    FLayout->Init(Data());
}

TRecordBuffer::~TRecordBuffer()
{
    if (FData)
        FLayout->Destroy(Data());
}

TRecordBuffer::TRecordBuffer(TRecordBuffer&& o) noexcept
    : FLayout(o.FLayout)
    , FData(std::move(o.FData))
{
}

TRecordBuffer& TRecordBuffer::operator=(TRecordBuffer&& o) noexcept
{
    if (this != &o) {
        if (FData)
            FLayout->Destroy(Data());
        FLayout = o.FLayout;
        FData = std::move(o.FData);
    }
    return *this;
}

TRecordStore::TRecordStore(const TRecordLayout* layout)
    : FLayout(layout)
{
    // Full chunks of about 256 KiB: small datasets stay small, and the unused tail of the last
    // chunk stays small too.
    constexpr size_t kChunkBytes = 256 * 1024;
    while (FFullChunkBits < 16 && (size_t {2} << FFullChunkBits) * FLayout->RecordSize() <= kChunkBytes)
        ++FFullChunkBits;
    FFullChunk = TRecordId {1} << FFullChunkBits;
    FFirstFullChunk = FFullChunkBits - 3;
}

TRecordStore::~TRecordStore()
{
    Clear();
}

size_t TRecordStore::ChunkCapacity(size_t chunk) const
{
    if (chunk == 0)
        return 16;
    return chunk < FFirstFullChunk ? size_t {1} << (chunk + 3) : FFullChunk;
}

void TRecordStore::Clear()
{
    for (TRecordId id = 0; id < FCount; ++id)
        if (std::byte* r = Buffer(id); !FLayout->IsDeleted(r))
            FLayout->Destroy(r);
    FCount = 0;
    for (size_t c = 0; c < FChunks.size(); ++c)
        if (KeptRecordChunks().Keep(FChunks[c].get(), ChunkCapacity(c) * FLayout->RecordSize()))
            (void)FChunks[c].release();
    FChunks.clear();
    FRanks.clear();
    FNextRank = kRankStep;
}

uint64_t TRecordStore::RankBetween(TRecordId before, TRecordId after)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t lo = before == kNoRecord ? 0 : FRanks[before];
        const uint64_t hi = FRanks[after];
        if (hi > lo + 1)
            return lo + (hi - lo) / 2;
        // no room: every record gets an evenly spaced rank in the same order
        std::vector<TRecordId> ids(FCount);
        for (TRecordId id = 0; id < FCount; ++id)
            ids[id] = id;
        std::stable_sort(ids.begin(), ids.end(), [&](TRecordId a, TRecordId b) { return FRanks[a] < FRanks[b]; });
        FNextRank = kRankStep;
        for (TRecordId id : ids) {
            FRanks[id] = FNextRank;
            FNextRank += kRankStep;
        }
    }
    return FRanks[after] - 1;
}

void TRecordStore::Reserve(size_t records)
{
    size_t chunks = 0;
    for (size_t n = 0; n < records; n += ChunkCapacity(chunks))
        ++chunks;
    FChunks.reserve(chunks);
}

TRecordId TRecordStore::Allocate()
{
    // the id's chunk is new exactly when every chunk so far is full
    size_t held = 0;
    if (!FChunks.empty()) {
        const size_t last = FChunks.size() - 1;
        held = last < FFirstFullChunk ? (last == 0 ? 16 : size_t {1} << (last + 4)) : FFullChunk * (last - FFirstFullChunk + 2);
    }
    if (FCount == held) {
        const size_t bytes = ChunkCapacity(FChunks.size()) * FLayout->RecordSize();
        void* kept = KeptRecordChunks().Take(bytes);
        FChunks.emplace_back(kept ? static_cast<uint64_t*>(kept) : new uint64_t[bytes / 8]);
    }
    const TRecordId id = FCount++;
    FLayout->Init(Buffer(id));
    FRanks.push_back(FNextRank);
    FNextRank += kRankStep;
    return id;
}

TRecordId TRecordStore::Clone(TRecordId src)
{
    TRecordId id = Allocate();
    FLayout->Copy(Buffer(id), Buffer(src));
    FLayout->SetDeleted(Buffer(id), false);
    return id;
}

void TRecordStore::Release(TRecordId id)
{
    std::byte* r = Buffer(id);
    if (FLayout->IsDeleted(r))
        return;
    FLayout->Destroy(r);
    FLayout->SetDeleted(r, true);
}

namespace {
// What the allocator really holds for a request: its own word, rounded to its 16-byte granule, or
// whole pages for the large blocks it maps directly.
size_t AllocatorBlock(size_t bytes)
{
    constexpr size_t kWord = 8, kMapped = 128 * 1024, kPage = 4096;
    if (bytes >= kMapped)
        return (bytes + kWord + kPage - 1) / kPage * kPage;
    return std::max<size_t>(32, (bytes + kWord + 15) / 16 * 16);
}

// A shared blob: the array header, the terminator and the bytes.
size_t BlobBlock(qsizetype capacity)
{
    constexpr size_t kArrayHeader = 16, kTerminator = 1;
    return AllocatorBlock(kArrayHeader + kTerminator + static_cast<size_t>(capacity));
}
} // namespace

size_t TRecordStore::BytesUsed() const
{
    size_t total = FChunks.capacity() * sizeof(void*) + FRanks.capacity() * sizeof(uint64_t);
    for (size_t c = 0; c < FChunks.size(); ++c)
        total += AllocatorBlock(ChunkCapacity(c) * FLayout->RecordSize());
    std::vector<int> heapSlots;
    for (int i = 0; i < FLayout->SlotCount(); ++i)
        if (FLayout->Slot(i).Kind == TSlotKind::String || FLayout->Slot(i).Kind == TSlotKind::Bytes)
            heapSlots.push_back(i);
    if (heapSlots.empty())
        return total;
    std::unordered_set<const TTextBlock*> shared; // a text copied to several records is held once
    std::unordered_set<const TTextChunk*> chunks; // a chunk of texts counts whole, once
    std::unordered_set<const void*> blobs;
    for (TRecordId id = 0; id < FCount; ++id) {
        const std::byte* r = Buffer(id);
        if (FLayout->IsDeleted(r))
            continue;
        for (int s : heapSlots) {
            if (FLayout->Slot(s).Kind == TSlotKind::String) {
                const TTextBlock* b = FLayout->Ref<TTextBlock*>(r, s);
                if (!b)
                    continue;
                const int32_t refs = b->Refs.load(std::memory_order_relaxed);
                if (refs & kInChunk) {
                    if (const TTextChunk* c = ChunkOf(b); chunks.insert(c).second)
                        total += AllocatorBlock(c->Size);
                } else if ((refs & kRefCount) == 1 || shared.insert(b).second) {
                    total += AllocatorBlock(sizeof(TTextBlock) + static_cast<size_t>(b->Size) * sizeof(char16_t));
                }
            } else {
                // a block shared by several values (copies, the short values of a read) counts once, whole
                const auto* d = const_cast<QByteArray&>(FLayout->Ref<QByteArray>(r, s)).data_ptr().d_ptr();
                if (d && d->alloc > 0 && (!d->isShared() || blobs.insert(d).second))
                    total += BlobBlock(d->alloc);
            }
        }
    }
    return total;
}

} // namespace ormel::db
