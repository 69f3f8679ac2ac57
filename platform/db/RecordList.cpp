#include "db/RecordList.h"

#include <algorithm>
#include <memory>

namespace ormel::db {

TRecordList& TRecordList::operator=(TRecordList&& o) noexcept
{
    // member by member, the pool would go before the blocks that give their buffers back to it
    if (this != &o) {
        std::destroy_at(this);
        std::construct_at(this, std::move(o));
    }
    return *this;
}

TLargePagePool* TRecordList::Pool()
{
    if (!FPool)
        FPool = std::make_unique<TLargePagePool>();
    return FPool.get();
}

void TRecordList::clear()
{
    FData.clear();
    FBlocks.clear();
    FSums.clear();
    FLast.clear();
    FKeys.clear();
    FLastKey.clear();
    FLastSample.clear();
    FSample.clear();
    FKeyed = false;
    FOrderOf.clear();
    FFree.clear();
    FPlaceOf.clear();
    FSize = 0;
    FHint = 0;
    Changed();
    if (FPool) // after the blocks: the regions go, and a shorter list is not left with a longer one's
        FPool->Release();
}

void TRecordList::Own(TRecordId id, uint32_t handle, size_t slot)
{
    FPlaceOf.Grow(static_cast<size_t>(id) + 1);
    FPlaceOf[id] = {handle, static_cast<uint32_t>(slot)};
}

void TRecordList::assign(const std::vector<TRecordId>& ids)
{
    Fill(ids, nullptr);
}

void TRecordList::assign(const std::vector<TRecordId>& ids, const std::vector<TListKey>& keys)
{
    Fill(ids, &keys);
}

void TRecordList::Fill(const std::vector<TRecordId>& ids, const std::vector<TListKey>* keyed)
{
    clear();
    FKeyed = keyed != nullptr;
    if (!ids.empty())
        FPlaceOf.Grow(size_t {*std::max_element(ids.begin(), ids.end())} + 1);
    const size_t blocks = (ids.size() + kBlock - 1) / kBlock;
    Pool()->Expect(blocks * kRoom * (sizeof(TRecordId) + (FKeyed ? sizeof(TListKey) : 0)));
    for (size_t at = 0; at < ids.size(); at += kBlock) {
        const auto handle = static_cast<uint32_t>(FData.size());
        const size_t end = std::min(ids.size(), at + kBlock);
        FData.emplace_back(FPool.get()).assign(ids.data() + at, ids.data() + end, kRoom);
        FLast.push_back(ids[end - 1]);
        if (FKeyed) {
            FKeys.emplace_back(FPool.get()).assign(keyed->data() + at, keyed->data() + end, kRoom);
            FLastKey.push_back((*keyed)[end - 1]);
        }
        FOrderOf.push_back(static_cast<uint32_t>(FBlocks.size()));
        FBlocks.push_back(handle);
        for (size_t i = at; i < end; ++i)
            Own(ids[i], handle, i - at);
    }
    FSize = ids.size();
    if (FKeyed) {
        FSample.resize(FKeys.size() * kSamples);
        for (uint32_t h = 0; h < FKeys.size(); ++h)
            Resample(h, 0, FKeys[h].size());
        ResampleLast(0);
    }
    Renumber(0);
    Changed();
}

void TRecordList::ResampleLast(size_t from)
{
    FLastSample.resize((FLastKey.size() + kGroup - 1) / kGroup);
    for (size_t at = (from + kGroup - 1) / kGroup * kGroup; at < FLastKey.size(); at += kGroup)
        FLastSample[at / kGroup] = FLastKey[at];
}

void TRecordList::Resample(uint32_t handle, size_t from, size_t to)
{
    const TGapArray<TListKey>& keys = FKeys[handle];
    Q_ASSERT_X(keys.capacity() <= kRoom, "TRecordList::Resample", "a block's buffer grew past its samples");
    TListKey* sample = FSample.data() + size_t {handle} * kSamples;
    const size_t front = keys.Front();
    for (size_t at = (front + from + kGroup - 1) / kGroup * kGroup; at < front + to; at += kGroup)
        sample[at / kGroup] = keys[at - front];
}

std::vector<TRecordId> TRecordList::ToVector() const
{
    std::vector<TRecordId> r;
    r.reserve(FSize);
    for (uint32_t h : FBlocks)
        r.insert(r.end(), FData[h].begin(), FData[h].end());
    return r;
}

TListKey TRecordList::KeyAt(size_t pos) const
{
    if (!FKeyed)
        return {};
    size_t start;
    const size_t b = BlockAt(pos, start);
    return FKeys[FBlocks[b]][pos - start];
}

size_t TRecordList::BlockAt(size_t pos, size_t& start) const
{
    if (FHintSize != 0 && pos - FHintStart < FHintSize) {
        start = FHintStart;
        return FHint;
    }
    // the last block whose start is not past pos: blocks are never empty
    const size_t n = FBlocks.size();
    size_t at = 0, rest = pos;
    for (size_t step = std::bit_floor(n); step != 0; step >>= 1)
        if (at + step <= n && FSums[at + step] <= rest) {
            at += step;
            rest -= FSums[at];
        }
    start = pos - rest;
    return at;
}

TRecordId TRecordList::Lookup(size_t pos) const
{
    size_t start;
    const size_t b = BlockAt(pos, start);
    const TGapArray<TRecordId>& ids = FData[FBlocks[b]];
    FHint = b;
    FHintData = ids.data();
    FHintStart = start;
    FHintSize = ids.size();
    return ids[pos - start];
}

size_t TRecordList::Start(size_t block) const
{
    size_t r = 0;
    for (size_t i = block; i != 0; i &= i - 1)
        r += FSums[i];
    return r;
}

void TRecordList::Grow(size_t block, ptrdiff_t by)
{
    for (size_t i = block + 1; i < FSums.size(); i += i & (~i + 1))
        FSums[i] = static_cast<size_t>(static_cast<ptrdiff_t>(FSums[i]) + by);
}

void TRecordList::Renumber(size_t fromBlock)
{
    const size_t n = FBlocks.size();
    for (size_t b = fromBlock; b < n; ++b)
        FOrderOf[FBlocks[b]] = static_cast<uint32_t>(b);
    // Only the tree's nodes from the block on are built again: a split in a list of millions would
    // otherwise rebuild all of them. The nodes before it cover blocks before it, which stayed; those
    // of them that are the largest below it add into nodes built again.
    const size_t from = std::min(fromBlock, n) + 1;
    FSums.resize(n + 1);
    for (size_t i = from; i <= n; ++i)
        FSums[i] = FData[FBlocks[i - 1]].size();
    for (size_t j = from - 1; j != 0; j &= j - 1)
        if (const size_t up = j + (j & (~j + 1)); up <= n)
            FSums[up] += FSums[j];
    for (size_t i = from; i <= n; ++i)
        if (const size_t up = i + (i & (~i + 1)); up <= n)
            FSums[up] += FSums[i];
}

void TRecordList::Split(size_t block)
{
    uint32_t handle;
    if (!FFree.empty()) {
        handle = FFree.back();
        FFree.pop_back();
    } else {
        handle = static_cast<uint32_t>(FData.size());
        FData.emplace_back(Pool());
        if (FKeyed) {
            FKeys.emplace_back(Pool());
            FSample.resize(FKeys.size() * kSamples);
        }
        FOrderOf.push_back(0);
    }
    TGapArray<TRecordId>& from = FData[FBlocks[block]];
    TGapArray<TRecordId>& to = FData[handle];
    to.assign(from.begin() + kBlock, from.end(), kRoom);
    from.resize(kBlock);
    if (FKeyed) {
        TGapArray<TListKey>& fromKeys = FKeys[FBlocks[block]];
        TGapArray<TListKey>& toKeys = FKeys[handle];
        toKeys.assign(fromKeys.begin() + kBlock, fromKeys.end(), kRoom);
        fromKeys.resize(kBlock);
        FLastKey.insert(FLastKey.begin() + static_cast<ptrdiff_t>(block) + 1, toKeys.back());
        ResampleLast(block + 1);
        Resample(handle, 0, toKeys.size()); // the first half stays where it was, and so does its sample
    }
    for (size_t i = 0; i < to.size(); ++i)
        FPlaceOf[to[i]] = {handle, static_cast<uint32_t>(i)};
    FBlocks.insert(FBlocks.begin() + static_cast<ptrdiff_t>(block) + 1, handle);
    FLast.insert(FLast.begin() + static_cast<ptrdiff_t>(block) + 1, to.back());
    KeepLast(block);
    Renumber(block); // the block split is shorter too
}

void TRecordList::insert(size_t pos, TRecordId id, TListKey key)
{
    if (FBlocks.empty()) {
        if (FKeyed)
            assign({id}, {key});
        else
            assign({id});
        return;
    }
    size_t b, start;
    if (pos >= FSize) {
        b = FBlocks.size() - 1;
        start = FSize - FData[FBlocks[b]].size();
    } else {
        b = BlockAt(pos, start);
    }
    InsertAt(b, pos - start, id, key);
}

void TRecordList::InsertAt(size_t b, size_t slot, TRecordId id, TListKey key)
{
    Changed();
    TGapArray<TRecordId>& ids = FData[FBlocks[b]];
    ids.insert(slot, id);
    Own(id, FBlocks[b], slot);
    if (FKeyed) {
        TGapArray<TListKey>& keys = FKeys[FBlocks[b]];
        const size_t front = keys.Front();
        keys.insert(slot, key);
        if (keys.Front() != front) // those before it moved
            Resample(FBlocks[b], 0, slot + 1);
        else
            Resample(FBlocks[b], slot, keys.size());
    }
    if (slot + 1 == ids.size())
        KeepLast(b);
    ++FSize;
    Grow(b, 1);
    if (ids.size() >= kRoom)
        Split(b);
}

void TRecordList::erase(size_t pos)
{
    size_t start;
    const size_t b = BlockAt(pos, start);
    EraseAt(b, pos - start);
}

void TRecordList::EraseAt(size_t b, size_t slot)
{
    Changed();
    const uint32_t handle = FBlocks[b];
    TGapArray<TRecordId>& ids = FData[handle];
    FPlaceOf[ids[slot]].Handle = kNone;
    ids.erase(slot);
    if (FKeyed) {
        TGapArray<TListKey>& keys = FKeys[handle];
        const size_t front = keys.Front();
        keys.erase(slot);
        if (keys.Front() != front)
            Resample(handle, 0, slot);
        else
            Resample(handle, slot, keys.size());
    }
    --FSize;
    if (ids.empty()) {
        Drop(b);
        Renumber(b);
        return;
    }
    KeepLast(b);
    Grow(b, -1);
    if (ids.size() < kBlock / 2)
        MergeSmall(b);
}

// The block leaves the order and gives its memory back: a list that grew and shrank again holds what
// its records need, not what its largest size did.
void TRecordList::Drop(size_t b)
{
    const uint32_t handle = FBlocks[b];
    FData[handle].release();
    if (FKeyed)
        FKeys[handle].release();
    FFree.push_back(handle);
    FBlocks.erase(FBlocks.begin() + static_cast<ptrdiff_t>(b));
    FLast.erase(FLast.begin() + static_cast<ptrdiff_t>(b));
    if (FKeyed) {
        FLastKey.erase(FLastKey.begin() + static_cast<ptrdiff_t>(b));
        ResampleLast(b);
    }
}

// A block that removals left under half full goes into its smaller neighbour when the two fit in
// one block and a half. Without it, records put in and taken out again (an edit cancelled, a filter
// undone) leave split blocks behind half empty, and each round makes the list longer to search.
void TRecordList::MergeSmall(size_t b)
{
    const size_t n = FBlocks.size();
    if (n < 2)
        return;
    const auto sizeOf = [&](size_t at) { return FData[FBlocks[at]].size(); };
    size_t left = b == 0 ? 0 : b - 1; // the pair (left, left + 1) becomes one block
    if (b != 0 && b + 1 < n && sizeOf(b + 1) < sizeOf(b - 1))
        left = b;
    if (sizeOf(left) + sizeOf(left + 1) > kBlock + kBlock / 2)
        return;
    TGapArray<TRecordId>& into = FData[FBlocks[left]];
    TGapArray<TRecordId>& from = FData[FBlocks[left + 1]];
    const uint32_t handle = FBlocks[left];
    for (size_t i = 0; i < from.size(); ++i)
        FPlaceOf[from[i]] = {handle, static_cast<uint32_t>(into.size() + i)};
    into.append(from.begin(), from.end());
    if (FKeyed) {
        TGapArray<TListKey>& keys = FKeys[handle];
        const TGapArray<TListKey>& more = FKeys[FBlocks[left + 1]];
        keys.append(more.begin(), more.end());
        Resample(handle, 0, keys.size()); // the block may have moved to the front of its buffer
    }
    Drop(left + 1);
    KeepLast(left);
    Renumber(left);
}

size_t TRecordList::SlotOf(TRecordId id) const
{
    TPlace& place = FPlaceOf[id];
    const TGapArray<TRecordId>& ids = FData[place.Handle];
    const size_t n = ids.size();
    const size_t hint = std::min<size_t>(place.Slot, n - 1);
    if (ids[hint] == id)
        return hint;
    // the changes since the record was put moved it a little either way: near the hint first, then
    // the whole block, which a plain scan reads faster than a widening one
    constexpr size_t kNear = 8;
    for (size_t d = 1; d <= kNear; ++d) {
        if (hint + d < n && ids[hint + d] == id) {
            place.Slot = static_cast<uint32_t>(hint + d);
            return hint + d;
        }
        if (d <= hint && ids[hint - d] == id) {
            place.Slot = static_cast<uint32_t>(hint - d);
            return hint - d;
        }
    }
    const auto at = static_cast<size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
    place.Slot = static_cast<uint32_t>(at);
    return at; // the size, never reached while the record is in the list
}

int TRecordList::find(TRecordId id) const
{
    if (!contains(id))
        return -1;
    const uint32_t handle = FPlaceOf[id].Handle;
    const size_t block = FOrderOf[handle], start = Start(block);
    // a record found is read next, as a rule: its block answers that read without a second walk
    const TGapArray<TRecordId>& ids = FData[handle];
    FHint = block;
    FHintData = ids.data();
    FHintStart = start;
    FHintSize = ids.size();
    return static_cast<int>(start + SlotOf(id));
}

bool TRecordList::remove(TRecordId id)
{
    if (!contains(id))
        return false;
    const size_t slot = SlotOf(id);
    EraseAt(FOrderOf[FPlaceOf[id].Handle], slot);
    return true;
}

void TRecordList::remove_all(const std::vector<TRecordId>& ids)
{
    // one by one, each removal costs a few blocks' worth of memory traffic; a pass over the whole
    // list costs about what a sixty-fourth of it removed one by one does
    if (ids.size() < FSize / 64 + 1) {
        for (TRecordId id : ids)
            remove(id);
        return;
    }
    // the ids taken out as bits: the pass reads them in the list's order, which is not the ids' order,
    // so a bit each stays in cache where a record's place would not
    std::vector<bool> gone(FPlaceOf.size());
    size_t count = 0;
    for (TRecordId id : ids)
        if (contains(id)) {
            gone[id] = true;
            FPlaceOf[id].Handle = kNone;
            ++count;
        }
    if (count == 0)
        return;
    Changed();
    // Each block keeps its records in place, so the records staying keep their block; their places move
    // back by the few taken out before them, which the place hint allows. A block left under half full
    // goes into the one before it when they fit in one and a half.
    TLargeVector<uint32_t> blocks;
    blocks.reserve(FBlocks.size());
    for (uint32_t h : FBlocks) {
        TGapArray<TRecordId>& b = FData[h];
        size_t out = 0;
        for (size_t i = 0; i < b.size(); ++i)
            if (!gone[b[i]]) {
                if (FKeyed)
                    FKeys[h][out] = FKeys[h][i];
                b[out++] = b[i];
            }
        b.resize(out);
        if (FKeyed)
            FKeys[h].resize(out);
        if (out != 0 && out < kBlock / 2 && !blocks.empty() && FData[blocks.back()].size() + out <= kBlock + kBlock / 2) {
            TGapArray<TRecordId>& into = FData[blocks.back()];
            for (size_t i = 0; i < out; ++i)
                FPlaceOf[b[i]] = {blocks.back(), static_cast<uint32_t>(into.size() + i)};
            into.append(b.begin(), b.end());
            if (FKeyed)
                FKeys[blocks.back()].append(FKeys[h].begin(), FKeys[h].end());
            out = 0;
        }
        if (out == 0) {
            b.release();
            if (FKeyed)
                FKeys[h].release();
            FFree.push_back(h);
            continue;
        }
        blocks.push_back(h);
    }
    FBlocks = std::move(blocks);
    if (FKeyed)
        for (uint32_t h : FBlocks)
            Resample(h, 0, FKeys[h].size());
    FSize -= count;
    FLast.resize(FBlocks.size());
    if (FKeyed)
        FLastKey.resize(FBlocks.size());
    for (size_t b = 0; b < FBlocks.size(); ++b)
        KeepLast(b);
    if (FKeyed)
        ResampleLast(0);
    Renumber(0);
}

size_t TRecordList::BlockCount() const
{
    return FBlocks.size();
}

size_t TRecordList::capacity() const
{
    // a key is four ids' room; the blocks' buffers as their pool holds them, those kept for reuse too
    size_t r = 2 * FPlaceOf.capacity() + FLast.capacity() + 2 * FSums.capacity()
        + 4 * (FLastKey.capacity() + FLastSample.capacity() + FSample.capacity());
    if (FPool)
        r += FPool->BytesHeld() / sizeof(TRecordId);
    return r;
}

} // namespace ormel::db
