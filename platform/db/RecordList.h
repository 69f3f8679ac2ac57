#pragma once
// One order of a cursor's records (natural, index, visible): record ids in blocks of a few hundred,
// so that a record put in or taken out shifts one block instead of the whole list, and the position
// of a record is found through the block it lives in. Every step costs about the square root of the
// length, also at a million records. An index's list can carry a key beside each record (a code of
// its leading value that orders as the value does): a search then compares the codes in the list and
// reaches into a record only where two codes cannot tell, so a step over millions of records does
// not wait for one record after another to come from memory. Each record knows its block and where
// in it it was put, so finding or removing it goes to its place instead of scanning the block.
#include "db/LargePages.h"
#include "db/RecordStore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace ormel::db {

// The key a keyed list keeps beside a record: two words, compared by whoever made them.
struct TListKey {
    uint64_t Hi = 0, Lo = 0;
    bool operator==(const TListKey&) const = default;
};

// A block's ids or keys with room at both ends: a change moves the shorter side, half of what a plain
// array moves on average. The ids and the keys of a block get the same calls, so they move alike.
// Its buffer comes from a pool when given one, else from the heap.
template <typename T> class TGapArray {
    static_assert(std::is_trivially_copyable_v<T>, "values are moved as bytes");

public:
    explicit TGapArray(TLargePagePool* pool = nullptr)
        : FPool(pool)
    {
    }
    ~TGapArray() { Free(); }
    TGapArray(TGapArray&& o) noexcept
        : FBuf(std::exchange(o.FBuf, nullptr))
        , FPool(o.FPool)
        , FBegin(std::exchange(o.FBegin, 0))
        , FEnd(std::exchange(o.FEnd, 0))
        , FCap(std::exchange(o.FCap, 0))
    {
    }
    TGapArray& operator=(TGapArray&& o) noexcept
    {
        if (this != &o) {
            Free();
            FBuf = std::exchange(o.FBuf, nullptr);
            FPool = o.FPool;
            FBegin = std::exchange(o.FBegin, 0);
            FEnd = std::exchange(o.FEnd, 0);
            FCap = std::exchange(o.FCap, 0);
        }
        return *this;
    }
    size_t size() const { return FEnd - FBegin; }
    bool empty() const { return FEnd == FBegin; }
    size_t capacity() const { return FCap; }
    size_t Front() const { return FBegin; } // where in the buffer the first value is
    T* begin() { return FBuf + FBegin; }
    T* end() { return FBuf + FEnd; }
    const T* begin() const { return FBuf + FBegin; }
    const T* end() const { return FBuf + FEnd; }
    const T* data() const { return begin(); }
    T& operator[](size_t at) { return FBuf[FBegin + at]; }
    const T& operator[](size_t at) const { return FBuf[FBegin + at]; }
    const T& back() const { return FBuf[FEnd - 1]; }
    void reserve(size_t room)
    {
        if (room > FCap)
            Move(room, size());
    }
    // the values, in the middle of room for at least room
    void assign(const T* first, const T* last, size_t room)
    {
        const auto n = static_cast<size_t>(last - first);
        if (FCap < std::max(room, n)) {
            Free();
            FBuf = Allocate(std::max(room, n));
            FCap = static_cast<uint32_t>(std::max(room, n));
        }
        FBegin = static_cast<uint32_t>((FCap - n) / 2);
        FEnd = FBegin + static_cast<uint32_t>(n);
        std::copy(first, last, begin());
    }
    void insert(size_t at, const T& value)
    {
        const size_t n = size();
        if (at == n && FEnd == FCap && FBegin != 0) {
            // appends (a list loaded in order): the room at the front goes to the back at once, where
            // moving the whole block to the front by one would repeat at every append until it splits
            std::copy(begin(), end(), FBuf);
            FEnd -= FBegin;
            FBegin = 0;
        }
        const bool front = FBegin != 0 && (at < n / 2 || FEnd == FCap);
        if (front) {
            std::copy(begin(), begin() + at, begin() - 1);
            --FBegin;
        } else {
            if (FEnd == FCap)
                Move(std::max<size_t>(2 * FCap, 8), n);
            std::copy_backward(begin() + at, end(), end() + 1);
            ++FEnd;
        }
        (*this)[at] = value;
    }
    void erase(size_t at)
    {
        if (at < size() / 2) {
            std::copy_backward(begin(), begin() + at, begin() + at + 1);
            ++FBegin;
        } else {
            std::copy(begin() + at + 1, end(), begin() + at);
            --FEnd;
        }
    }
    void append(const T* first, const T* last)
    {
        const auto n = static_cast<size_t>(last - first);
        if (FCap - FEnd < n) {
            if (FCap - size() < n)
                Move(std::max<size_t>(2 * FCap, size() + n), size());
            else { // the room at the front goes to the back
                std::copy(begin(), end(), FBuf);
                FEnd -= FBegin;
                FBegin = 0;
            }
        }
        std::copy(first, last, end());
        FEnd += static_cast<uint32_t>(n);
    }
    void resize(size_t n) { FEnd = FBegin + static_cast<uint32_t>(n); } // a shorter size only
    void release()
    {
        Free();
        FBuf = nullptr;
        FBegin = FEnd = FCap = 0;
    }

private:
    T* Allocate(size_t n)
    {
        void* p = FPool ? FPool->Take(n * sizeof(T)) : ::operator new (n * sizeof(T), std::align_val_t {alignof(T)});
        return static_cast<T*>(p);
    }
    void Free()
    {
        if (FBuf == nullptr)
            return;
        if (FPool)
            FPool->Give(FBuf, size_t {FCap} * sizeof(T));
        else
            ::operator delete (FBuf, std::align_val_t {alignof(T)});
    }
    void Move(size_t room, size_t n) // to a new buffer of room, in its middle
    {
        T* buf = Allocate(room);
        const size_t at = (room - n) / 2;
        if (n != 0)
            std::copy(begin(), end(), buf + at);
        Free();
        FBuf = buf;
        FCap = static_cast<uint32_t>(room);
        FBegin = static_cast<uint32_t>(at);
        FEnd = FBegin + static_cast<uint32_t>(n);
    }
    T* FBuf = nullptr;
    TLargePagePool* FPool; // null: the heap
    uint32_t FBegin = 0, FEnd = 0, FCap = 0;
};

class TRecordList {
public:
    struct TNoGroup {
        void operator()(TRecordId, const TListKey&) const { }
    };
    struct TNoTouch {
        void operator()(TRecordId, int) const { }
    };
    // A block is split when it reaches twice this. The blocks' starts are sums kept in a tree, so
    // their number costs a step little; what a small block saves is the move of the ids (and keys)
    // behind a change and the scan for a record, which at millions of records come from memory.
    static constexpr size_t kBlock = 256;
    // A block's buffer: the block splits on reaching it, so the buffer never grows past it, and the
    // samples, taken by place in the buffer, have room for every place.
    static constexpr size_t kRoom = 2 * kBlock;
    // A keyed block keeps every kGroup-th key apart as its sample, searched before the block's keys.
    static constexpr size_t kGroup = 16;
    static_assert(kRoom % kGroup == 0, "the samples cover every place of a buffer");
    static_assert(kBlock + kBlock / 2 < kRoom, "two small blocks merged fit in one buffer");
    static_assert(kRoom <= UINT32_MAX, "places in a buffer are 32-bit");

    TRecordList() = default;
    TRecordList(const TRecordList&) = delete; // the read hint points into the list's own blocks
    TRecordList& operator=(const TRecordList&) = delete;
    TRecordList(TRecordList&&) = default; // the blocks keep their pool, which does not move
    TRecordList& operator=(TRecordList&& o) noexcept;
    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    void clear();
    void assign(const std::vector<TRecordId>& ids);
    // a keyed list, a key per record (none when empty): it stays keyed until cleared or assigned without keys
    void assign(const std::vector<TRecordId>& ids, const std::vector<TListKey>& keys);
    bool Keyed() const { return FKeyed; }
    TListKey KeyAt(size_t pos) const; // {} in a list without keys
    std::vector<TRecordId> ToVector() const;

    TRecordId operator[](size_t pos) const
    {
        // a cursor reads near where it read last: the block of the last read answers at once
        if (pos - FHintStart < FHintSize)
            return FHintData[pos - FHintStart];
        return Lookup(pos);
    }
    void push_back(TRecordId id) { insert(FSize, id); }
    // Room for the places of the ids below n in one piece, ahead of many records put in one by one.
    void ReserveIds(size_t n) { FPlaceOf.Grow(n); }
    void insert(size_t pos, TRecordId id, TListKey key = {}); // the key is kept in a keyed list only
    void erase(size_t pos);
    bool contains(TRecordId id) const { return id < FPlaceOf.size() && FPlaceOf[id].Handle != kNone; }
    int find(TRecordId id) const; // position, -1 when absent
    bool remove(TRecordId id); // false when absent
    // Takes out those of ids that are in the list; many at once are taken out in one pass that leaves
    // the blocks as a fresh list has them.
    void remove_all(const std::vector<TRecordId>& ids);

    // The first position whose record does not satisfy pred; pred must hold for a leading run only.
    // touch(id, ahead) is told the records the next two steps may compare (ahead 1 and 2), so that
    // a caller can fetch them while this one is compared: in a list of millions each comparison is
    // a cache miss.
    template <typename Pred> size_t partition_point(Pred pred) const
    {
        return partition_point(pred, [](TRecordId, int) {});
    }
    template <typename Pred, typename Touch> size_t partition_point(Pred pred, Touch touch) const
    {
        size_t lo = 0, hi = FBlocks.size();
        while (lo < hi) { // the first block whose last record fails
            const size_t mid = (lo + hi) / 2;
            Ahead(lo, mid, hi, [&](size_t at, int ahead) { touch(FLast[at], ahead); });
            if (pred(FLast[mid]))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == FBlocks.size())
            return FSize;
        const TGapArray<TRecordId>& b = FData[FBlocks[lo]];
        size_t l = 0, h = b.size();
        while (l < h) {
            const size_t mid = (l + h) / 2;
            Ahead(l, mid, h, [&](size_t at, int ahead) { touch(b[at], ahead); });
            if (pred(b[mid]))
                l = mid + 1;
            else
                h = mid;
        }
        return Start(lo) + l;
    }

    // As partition_point, pred(id, key) told each record's key: a list with keys only. pred may take the
    // id by reference, so that it is read only where the keys tie.
    template <typename Pred, typename Touch> size_t partition_point_keyed(Pred pred, Touch touch) const
    {
        size_t slot = 0;
        const size_t block = SearchKeyed(pred, touch, slot, TNoGroup {});
        return block == FBlocks.size() ? FSize : Start(block) + slot;
    }
    // Puts the record with its key where partition_point_keyed(pred) is, without working out that
    // position: in a list of millions the blocks' running sums are one more walk through memory.
    // group(id, key) is told the records of the group of a block the search ends in, before it compares
    // them: a caller that will read some of them can ask for them all at once.
    template <typename Pred, typename Group = TNoGroup> void insert_keyed(Pred pred, TRecordId id, TListKey key, Group group = {})
    {
        size_t slot = 0;
        const size_t block = SearchKeyed(pred, TNoTouch {}, slot, group);
        Put(block, slot, id, key);
    }
    // One insert of insert_keyed_together: the record with its key into the list, where less puts it.
    template <typename Pred, typename Group = TNoGroup> struct TKeyedInsert {
        TRecordList* List = nullptr;
        Pred Less {};
        TRecordId Id = 0;
        TListKey Key;
        Group OnGroup {};
    };
    // As insert_keyed into each of several lists (a dataset's order and its clones'), with the searches
    // stepped together: at millions of records each search waits on memory a few times, and the waits
    // of searches in separate lists overlap. The lists must be distinct.
    template <typename Pred, typename Group> static void insert_keyed_together(std::span<const TKeyedInsert<Pred, Group>> inserts)
    {
        constexpr size_t kAtOnce = 4;
        for (size_t from = 0; from < inserts.size(); from += kAtOnce) {
            const size_t n = std::min(kAtOnce, inserts.size() - from);
            std::array<std::optional<TKeyedSearch<Pred, TNoTouch, Group>>, kAtOnce> search;
            for (size_t i = 0; i < n; ++i) {
                const TKeyedInsert<Pred, Group>& in = inserts[from + i];
                Q_ASSERT_X(in.List->Keyed(), "TRecordList::insert_keyed_together", "a list without keys");
                search[i].emplace(TKeyedSearch<Pred, TNoTouch, Group> {in.List, in.Less, TNoTouch {}, in.OnGroup});
            }
            for (bool done = false; !done;) {
                done = true;
                for (size_t i = 0; i < n; ++i)
                    if (!search[i]->Done && !(search[i]->Done = search[i]->Step()))
                        done = false;
            }
            for (size_t i = 0; i < n; ++i) {
                const TKeyedInsert<Pred, Group>& in = inserts[from + i];
                in.List->Put(search[i]->Block, search[i]->Slot, in.Id, in.Key);
            }
        }
    }

    class const_iterator {
    public:
        TRecordId operator*() const { return *FCur; }
        const_iterator& operator++()
        {
            if (++FCur == FEnd)
                Enter(FBlock + 1);
            return *this;
        }
        bool operator==(const const_iterator& o) const { return FCur == o.FCur && FBlock == o.FBlock; }

    private:
        friend class TRecordList;
        const_iterator(const TRecordList* list, size_t block)
            : FList(list)
        {
            Enter(block);
        }
        void Enter(size_t block)
        {
            FBlock = block;
            if (block < FList->FBlocks.size()) {
                const TGapArray<TRecordId>& ids = FList->FData[FList->FBlocks[block]];
                FCur = ids.data();
                FEnd = FCur + ids.size();
            } else {
                FCur = FEnd = nullptr;
            }
        }
        const TRecordList* FList;
        size_t FBlock = 0;
        const TRecordId* FCur = nullptr;
        const TRecordId* FEnd = nullptr;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, FBlocks.size()); }

    size_t capacity() const; // ids the list has room for, for memory accounting
    size_t BlockCount() const;

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr size_t kSamples = kRoom / kGroup;
    static constexpr size_t kKeysPerLine = 64 / sizeof(TListKey);

    // position in FBlocks of the block holding pos (pos < size), and that block's first position
    size_t BlockAt(size_t pos, size_t& start) const;
    TRecordId Lookup(size_t pos) const;
    void Changed() const { FHintSize = 0; }
    size_t Start(size_t block) const; // the first position of a block in order
    void Grow(size_t block, ptrdiff_t by); // the block's size changed by
    void Renumber(size_t fromBlock); // blocks were put in or taken out from there on
    void Split(size_t block);
    // The block and the place in it of the first record that fails pred; the number of blocks when none does.
    template <typename Pred, typename Touch, typename Group>
    size_t SearchKeyed(Pred pred, Touch touch, size_t& slot, Group group) const
    {
        TKeyedSearch<Pred, Touch, Group> s {this, pred, touch, group};
        while (!s.Step()) { }
        slot = s.Slot;
        return s.Block;
    }

    // A keyed search in rounds: each step compares what the step before asked for and asks for what the
    // next step compares. In a list of millions each round waits on memory, so searches of several lists
    // stepped together wait for their rounds at once instead of one after another.
    template <typename Pred, typename Touch, typename Group> struct TKeyedSearch {
        const TRecordList* L;
        Pred P;
        Touch T;
        Group G;
        int Round = 0;
        bool Done = false;
        size_t Lo = 0, Hi = 0, Block = 0, Slot = 0;
        bool Step() // true when Block and Slot are found
        {
            const TRecordList& l = *L;
            switch (Round++) {
            case 0: {
                // the blocks' last keys are sampled as a block's keys are: the sample stays in cache, and
                // narrows the search to a group of last keys asked for at once
                size_t lo = 0, hi = l.FLastSample.size();
                while (lo < hi) {
                    const size_t mid = (lo + hi) / 2;
                    if (P(l.FLast[mid * kGroup], l.FLastSample[mid]))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                Hi = lo == l.FLastSample.size() ? l.FBlocks.size() : lo * kGroup;
                Lo = lo == 0 ? 0 : (lo - 1) * kGroup + 1;
                for (size_t at = Lo; at < Hi; at += kKeysPerLine)
                    __builtin_prefetch(&l.FLastKey[at]);
                // the handles of those blocks too: the block the next round picks is read through its
                // handle, which would be one more wait after the keys'
                if (Lo < Hi) {
                    __builtin_prefetch(l.FBlocks.data() + Lo);
                    __builtin_prefetch(l.FBlocks.data() + Hi - 1);
                }
                return false;
            }
            case 1: {
                size_t lo = Lo, hi = Hi;
                while (lo < hi) {
                    const size_t mid = (lo + hi) / 2;
                    Ahead(lo, mid, hi, [&](size_t at, int ahead) { T(l.FLast[at], ahead); });
                    if (P(l.FLast[mid], l.FLastKey[mid]))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                Block = lo;
                if (lo == l.FBlocks.size())
                    return true;
                // The block's sample next: its lines, asked for at once, come in one wait where a search
                // over the block's keys waits at every step; the sample narrows it to one group's lines.
                const uint32_t handle = l.FBlocks[lo];
                const TListKey* sample = l.FSample.data() + size_t {handle} * kSamples;
                __builtin_prefetch(&l.FData[handle]);
                __builtin_prefetch(&l.FKeys[handle]);
                for (size_t at = 0; at < kSamples; at += kKeysPerLine)
                    __builtin_prefetch(sample + at);
                return false;
            }
            case 2: {
                const uint32_t handle = l.FBlocks[Block];
                const TListKey* sample = l.FSample.data() + size_t {handle} * kSamples;
                const TGapArray<TRecordId>& b = l.FData[handle];
                const TGapArray<TListKey>& k = l.FKeys[handle];
                const size_t n = b.size(), front = k.Front();
                // the sampled places of the buffer that hold records: first .. last - 1, times kGroup
                const size_t first = (front + kGroup - 1) / kGroup, last = (front + n + kGroup - 1) / kGroup;
                size_t lo = first, hi = last;
                while (lo < hi) { // the first sampled record that fails
                    const size_t mid = (lo + hi) / 2;
                    if (P(b[mid * kGroup - front], sample[mid]))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                // between the last sampled record that holds and the next sampled one, which fails (or the end)
                Hi = lo == last ? n : lo * kGroup - front;
                Lo = lo == first ? 0 : (lo - 1) * kGroup - front + 1;
                for (size_t at = Lo; at < Hi; at += kKeysPerLine)
                    __builtin_prefetch(&k[at]);
                // and the group's ids, where the record goes in and where a tie is read
                if (Lo < Hi) {
                    __builtin_prefetch(b.data() + Lo);
                    __builtin_prefetch(b.data() + Hi - 1);
                }
                return false;
            }
            default: {
                const uint32_t handle = l.FBlocks[Block];
                const TGapArray<TRecordId>& b = l.FData[handle];
                const TGapArray<TListKey>& k = l.FKeys[handle];
                bool grouped = !std::is_same_v<Group, TNoGroup>;
                if constexpr (std::is_constructible_v<bool, const Group&>)
                    grouped = grouped && static_cast<bool>(G); // a group that is false wants none
                if (grouped)
                    for (size_t at = Lo; at < Hi; ++at)
                        G(b[at], k[at]);
                size_t lo = Lo, hi = Hi;
                while (lo < hi) {
                    const size_t mid = (lo + hi) / 2;
                    Ahead(lo, mid, hi, [&](size_t at, int ahead) { T(b[at], ahead); });
                    if (P(b[mid], k[mid]))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                Slot = lo;
                return true;
            }
            }
        }
    };

    void InsertAt(size_t block, size_t slot, TRecordId id, TListKey key);
    void Put(size_t block, size_t slot, TRecordId id, TListKey key) // where a keyed search ended
    {
        if (block == FBlocks.size()) // after the last record, or the list is empty
            return insert(FSize, id, key);
        InsertAt(block, slot, id, key);
    }
    void Own(TRecordId id, uint32_t handle, size_t slot);
    // the record's block and its place there; the record must be in the list
    size_t SlotOf(TRecordId id) const;
    void EraseAt(size_t block, size_t slot);
    void Drop(size_t block); // an emptied block leaves the order; the caller renumbers
    void MergeSmall(size_t block);
    void Fill(const std::vector<TRecordId>& ids, const std::vector<TListKey>* keys); // keys null: a list without
    // The probes of the next two steps of a search of [lo, hi) that compares mid now.
    template <typename Touch> static void Ahead(size_t lo, size_t mid, size_t hi, Touch touch)
    {
        const auto step = [&](const auto& self, size_t l, size_t h, int ahead) -> void {
            if (l >= h || ahead > 2)
                return;
            const size_t m = (l + h) / 2;
            touch(m, ahead);
            self(self, l, m, ahead + 1);
            self(self, m + 1, h, ahead + 1);
        };
        step(step, lo, mid, 1);
        step(step, mid + 1, hi, 1);
    }
    void Resample(uint32_t handle, size_t from, size_t to); // the block's keys at [from, to) moved
    void KeepLast(size_t block)
    {
        FLast[block] = FData[FBlocks[block]].back();
        if (FKeyed) {
            FLastKey[block] = FKeys[FBlocks[block]].back();
            if (block % kGroup == 0 && block / kGroup < FLastSample.size())
                FLastSample[block / kGroup] = FLastKey[block];
        }
    }
    void ResampleLast(size_t from); // the blocks' last keys moved from the block from on

    TLargePagePool* Pool();

    // The blocks' buffers, on large pages once the list is long; declared first, so that it goes last.
    std::unique_ptr<TLargePagePool> FPool;
    TLargeVector<TGapArray<TRecordId>> FData; // by handle; an emptied block is kept for reuse
    TLargeVector<uint32_t> FBlocks; // handles in order
    TLargeVector<size_t> FSums; // the blocks' sizes in order as a Fenwick tree (1-based): their starts
    TLargeVector<TRecordId> FLast; // last record of each block in order: a search reads no block
    TLargeVector<TGapArray<TListKey>> FKeys; // by handle, beside FData: a keyed list's keys
    TLargeVector<TListKey> FLastKey; // the key of each block's last record, in order
    TLargeVector<TListKey> FLastSample; // every kGroup-th of FLastKey
    // By handle, kSamples each: the keys at every kGroup-th place of the block's buffer. Places of the
    // buffer rather than of the block, so that a change resamples only what it moved.
    TLargeVector<TListKey> FSample;
    bool FKeyed = false;
    TLargeVector<uint32_t> FOrderOf; // by handle: its place in FBlocks
    std::vector<uint32_t> FFree; // handles of emptied blocks
    // By record id: the handle of its block and where in the block it was put. The place is a hint a
    // change before it moves by one; a search starts there and is right in the common case, and
    // finding the record puts the hint right again. Handle and place share a line: one miss, not two.
    struct TPlace {
        uint32_t Handle = kNone;
        uint32_t Slot = 0;
    };
    // The places in pages that stay where they are. A store never reuses an id, so the ids outgrow the
    // list as records come and go; one array would copy itself into a larger one each time, and at
    // millions of records that stalls one insert for a good part of a second.
    class TPlaces {
    public:
        static constexpr size_t kPageBits = 18; // a large page of places
        static constexpr size_t kPage = size_t {1} << kPageBits;
        TPlaces() = default;
        TPlaces(TPlaces&& o) noexcept
            : FPages(std::move(o.FPages))
            , FSize(std::exchange(o.FSize, 0)) // a list moved from holds no record
        {
        }
        TPlaces& operator=(TPlaces&& o) noexcept
        {
            FPages = std::move(o.FPages);
            FSize = std::exchange(o.FSize, 0);
            return *this;
        }
        size_t size() const { return FSize; }
        TPlace& operator[](size_t id) { return FPages[id >> kPageBits][id & (kPage - 1)]; }
        const TPlace& operator[](size_t id) const { return FPages[id >> kPageBits][id & (kPage - 1)]; }
        void Grow(size_t n) // room for the ids below n at least
        {
            if (n <= FSize)
                return;
            if (n <= kPage) { // the first page grows as a vector, so a short list stays small
                if (FPages.empty())
                    FPages.emplace_back();
                // exactly this room: the vector's own doubling on top of the steps here held twice the places
                const size_t to = std::max(n, std::min(kPage, FSize * 3 / 2));
                FPages[0].reserve(to);
                FPages[0].resize(to);
                FSize = FPages[0].size();
                return;
            }
            FPages.resize(std::max<size_t>(FPages.size(), 1));
            FPages[0].resize(kPage);
            while (FPages.size() << kPageBits < n)
                FPages.emplace_back(kPage);
            FSize = FPages.size() << kPageBits;
        }
        void clear()
        {
            FPages.clear();
            FSize = 0;
        }
        size_t capacity() const
        {
            size_t r = 0;
            for (const auto& p : FPages)
                r += p.capacity();
            return r;
        }

    private:
        std::vector<TLargeVector<TPlace>> FPages;
        size_t FSize = 0;
    };
    mutable TPlaces FPlaceOf;
    size_t FSize = 0;
    mutable size_t FHint = 0; // the block of the last position read, valid until the list changes
    mutable const TRecordId* FHintData = nullptr; // and its ids
    mutable size_t FHintStart = 0, FHintSize = 0;
};

} // namespace ormel::db
