#pragma once
// One order of a cursor's records (natural, index, visible): record ids in blocks of a few hundred,
// so that a record put in or taken out shifts one block instead of the whole list, and the position
// of a record is found through the block it lives in. Every step costs about the square root of the
// length, also at a million records. An index's list can carry a key beside each record (a code of
// its leading value that orders as the value does): a search then compares the codes in the list and
// reaches into a record only where two codes cannot tell, so a step over millions of records does
// not wait for one record after another to come from memory.
#include "db/RecordStore.h"

#include <cstddef>
#include <vector>

namespace ormel::db {

class TRecordList {
public:
    // A block is split when it reaches twice this: at a million records the shift of the blocks'
    // starts and the scan of one block then cost about the same.
    static constexpr size_t kBlock = 2048;

    TRecordList() = default;
    TRecordList(const TRecordList&) = delete; // the read hint points into the list's own blocks
    TRecordList& operator=(const TRecordList&) = delete;
    TRecordList(TRecordList&&) = default;
    TRecordList& operator=(TRecordList&&) = default;
    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    void clear();
    void assign(const std::vector<TRecordId>& ids);
    // a keyed list, a key per record (none when empty): it stays keyed until cleared or assigned without keys
    void assign(const std::vector<TRecordId>& ids, const std::vector<uint64_t>& keys);
    bool Keyed() const { return FKeyed; }
    uint64_t KeyAt(size_t pos) const; // 0 in a list without keys
    std::vector<TRecordId> ToVector() const;

    TRecordId operator[](size_t pos) const
    {
        // a cursor reads near where it read last: the block of the last read answers at once
        if (pos - FHintStart < FHintSize)
            return FHintData[pos - FHintStart];
        return Lookup(pos);
    }
    void push_back(TRecordId id) { insert(FSize, id); }
    void insert(size_t pos, TRecordId id, uint64_t key = 0); // the key is kept in a keyed list only
    void erase(size_t pos);
    bool contains(TRecordId id) const { return id < FBlockOf.size() && FBlockOf[id] != kNone; }
    int find(TRecordId id) const; // position, -1 when absent
    bool remove(TRecordId id); // false when absent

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
        const std::vector<TRecordId>& b = FData[FBlocks[lo]];
        size_t l = 0, h = b.size();
        while (l < h) {
            const size_t mid = (l + h) / 2;
            Ahead(l, mid, h, [&](size_t at, int ahead) { touch(b[at], ahead); });
            if (pred(b[mid]))
                l = mid + 1;
            else
                h = mid;
        }
        return FStart[lo] + l;
    }

    // As partition_point, pred(id, key) told each record's key: a list with keys only.
    template <typename Pred, typename Touch> size_t partition_point_keyed(Pred pred, Touch touch) const
    {
        size_t lo = 0, hi = FBlocks.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            Ahead(lo, mid, hi, [&](size_t at, int ahead) { touch(FLast[at], ahead); });
            if (pred(FLast[mid], FLastKey[mid]))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == FBlocks.size())
            return FSize;
        const std::vector<TRecordId>& b = FData[FBlocks[lo]];
        const std::vector<uint64_t>& k = FKeys[FBlocks[lo]];
        size_t l = 0, h = b.size();
        while (l < h) {
            const size_t mid = (l + h) / 2;
            Ahead(l, mid, h, [&](size_t at, int ahead) { touch(b[at], ahead); });
            if (pred(b[mid], k[mid]))
                l = mid + 1;
            else
                h = mid;
        }
        return FStart[lo] + l;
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
                const std::vector<TRecordId>& ids = FList->FData[FList->FBlocks[block]];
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

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    size_t BlockAt(size_t pos) const; // position in FBlocks of the block holding pos (pos < size)
    TRecordId Lookup(size_t pos) const;
    void Changed() const { FHintSize = 0; }
    void Shift(size_t fromBlock, ptrdiff_t by);
    void Renumber(size_t fromBlock);
    void Split(size_t block);
    void Own(TRecordId id, uint32_t handle);
    void Fill(const std::vector<TRecordId>& ids, const std::vector<uint64_t>* keys); // keys null: a list without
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
    void KeepLast(size_t block)
    {
        FLast[block] = FData[FBlocks[block]].back();
        if (FKeyed)
            FLastKey[block] = FKeys[FBlocks[block]].back();
    }

    std::vector<std::vector<TRecordId>> FData; // by handle; an emptied block is kept for reuse
    std::vector<uint32_t> FBlocks; // handles in order
    std::vector<size_t> FStart; // first position of each block in order
    std::vector<TRecordId> FLast; // last record of each block in order: a search reads no block
    std::vector<std::vector<uint64_t>> FKeys; // by handle, beside FData: a keyed list's keys
    std::vector<uint64_t> FLastKey; // the key of each block's last record, in order
    bool FKeyed = false;
    std::vector<uint32_t> FOrderOf; // by handle: its place in FBlocks
    std::vector<uint32_t> FFree; // handles of emptied blocks
    std::vector<uint32_t> FBlockOf; // by record id: the handle of its block
    size_t FSize = 0;
    mutable size_t FHint = 0; // the block of the last position read
    mutable const TRecordId* FHintData = nullptr; // and its ids, valid until the list changes
    mutable size_t FHintStart = 0, FHintSize = 0;
};

} // namespace ormel::db
