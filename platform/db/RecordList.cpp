#include "db/RecordList.h"

#include <algorithm>

namespace ormel::db {

void TRecordList::clear()
{
    FData.clear();
    FBlocks.clear();
    FStart.clear();
    FLast.clear();
    FKeys.clear();
    FLastKey.clear();
    FKeyed = false;
    FOrderOf.clear();
    FFree.clear();
    FBlockOf.clear();
    FSize = 0;
    FHint = 0;
    Changed();
}

void TRecordList::Own(TRecordId id, uint32_t handle)
{
    if (id >= FBlockOf.size())
        FBlockOf.resize(std::max<size_t>(static_cast<size_t>(id) + 1, FBlockOf.size() * 3 / 2), kNone);
    FBlockOf[id] = handle;
}

void TRecordList::assign(const std::vector<TRecordId>& ids)
{
    Fill(ids, nullptr);
}

void TRecordList::assign(const std::vector<TRecordId>& ids, const std::vector<uint64_t>& keys)
{
    Fill(ids, &keys);
}

void TRecordList::Fill(const std::vector<TRecordId>& ids, const std::vector<uint64_t>* keyed)
{
    clear();
    FKeyed = keyed != nullptr;
    for (size_t at = 0; at < ids.size(); at += kBlock) {
        const auto handle = static_cast<uint32_t>(FData.size());
        const size_t end = std::min(ids.size(), at + kBlock);
        FData.emplace_back(ids.begin() + static_cast<ptrdiff_t>(at), ids.begin() + static_cast<ptrdiff_t>(end));
        FData.back().reserve(2 * kBlock);
        FStart.push_back(at);
        FLast.push_back(ids[end - 1]);
        if (FKeyed) {
            FKeys.emplace_back(keyed->begin() + static_cast<ptrdiff_t>(at), keyed->begin() + static_cast<ptrdiff_t>(end));
            FKeys.back().reserve(2 * kBlock);
            FLastKey.push_back((*keyed)[end - 1]);
        }
        FOrderOf.push_back(static_cast<uint32_t>(FBlocks.size()));
        FBlocks.push_back(handle);
        for (size_t i = at; i < end; ++i)
            Own(ids[i], handle);
    }
    FSize = ids.size();
    Changed();
}

std::vector<TRecordId> TRecordList::ToVector() const
{
    std::vector<TRecordId> r;
    r.reserve(FSize);
    for (uint32_t h : FBlocks)
        r.insert(r.end(), FData[h].begin(), FData[h].end());
    return r;
}

uint64_t TRecordList::KeyAt(size_t pos) const
{
    if (!FKeyed)
        return 0;
    const size_t b = BlockAt(pos);
    return FKeys[FBlocks[b]][pos - FStart[b]];
}

size_t TRecordList::BlockAt(size_t pos) const
{
    if (FHint < FBlocks.size() && pos >= FStart[FHint] && pos < FStart[FHint] + FData[FBlocks[FHint]].size())
        return FHint;
    FHint = static_cast<size_t>(std::upper_bound(FStart.begin(), FStart.end(), pos) - FStart.begin()) - 1;
    return FHint;
}

TRecordId TRecordList::Lookup(size_t pos) const
{
    const size_t b = BlockAt(pos);
    const std::vector<TRecordId>& ids = FData[FBlocks[b]];
    FHintData = ids.data();
    FHintStart = FStart[b];
    FHintSize = ids.size();
    return ids[pos - FHintStart];
}

void TRecordList::Shift(size_t fromBlock, ptrdiff_t by)
{
    for (size_t b = fromBlock; b < FStart.size(); ++b)
        FStart[b] = static_cast<size_t>(static_cast<ptrdiff_t>(FStart[b]) + by);
}

void TRecordList::Renumber(size_t fromBlock)
{
    for (size_t b = fromBlock; b < FBlocks.size(); ++b) {
        FOrderOf[FBlocks[b]] = static_cast<uint32_t>(b);
        FStart[b] = b == 0 ? 0 : FStart[b - 1] + FData[FBlocks[b - 1]].size();
    }
}

void TRecordList::Split(size_t block)
{
    uint32_t handle;
    if (!FFree.empty()) {
        handle = FFree.back();
        FFree.pop_back();
    } else {
        handle = static_cast<uint32_t>(FData.size());
        FData.emplace_back();
        if (FKeyed)
            FKeys.emplace_back();
        FOrderOf.push_back(0);
    }
    std::vector<TRecordId>& from = FData[FBlocks[block]];
    std::vector<TRecordId>& to = FData[handle];
    to.assign(from.begin() + static_cast<ptrdiff_t>(kBlock), from.end());
    to.reserve(2 * kBlock);
    from.resize(kBlock);
    if (FKeyed) {
        std::vector<uint64_t>& fromKeys = FKeys[FBlocks[block]];
        std::vector<uint64_t>& toKeys = FKeys[handle];
        toKeys.assign(fromKeys.begin() + static_cast<ptrdiff_t>(kBlock), fromKeys.end());
        toKeys.reserve(2 * kBlock);
        fromKeys.resize(kBlock);
        FLastKey.insert(FLastKey.begin() + static_cast<ptrdiff_t>(block) + 1, toKeys.back());
    }
    for (TRecordId id : to)
        FBlockOf[id] = handle;
    FBlocks.insert(FBlocks.begin() + static_cast<ptrdiff_t>(block) + 1, handle);
    FStart.insert(FStart.begin() + static_cast<ptrdiff_t>(block) + 1, 0);
    FLast.insert(FLast.begin() + static_cast<ptrdiff_t>(block) + 1, to.back());
    KeepLast(block);
    Renumber(block + 1);
}

void TRecordList::insert(size_t pos, TRecordId id, uint64_t key)
{
    if (FBlocks.empty()) {
        if (FKeyed)
            assign({id}, {key});
        else
            assign({id});
        return;
    }
    Changed();
    const size_t b = pos >= FSize ? FBlocks.size() - 1 : BlockAt(pos);
    std::vector<TRecordId>& ids = FData[FBlocks[b]];
    ids.insert(ids.begin() + static_cast<ptrdiff_t>(pos - FStart[b]), id);
    Own(id, FBlocks[b]);
    if (FKeyed) {
        std::vector<uint64_t>& keys = FKeys[FBlocks[b]];
        keys.insert(keys.begin() + static_cast<ptrdiff_t>(pos - FStart[b]), key);
    }
    if (pos - FStart[b] + 1 == ids.size())
        KeepLast(b);
    ++FSize;
    Shift(b + 1, 1);
    if (ids.size() >= 2 * kBlock)
        Split(b);
}

void TRecordList::erase(size_t pos)
{
    Changed();
    const size_t b = BlockAt(pos);
    const uint32_t handle = FBlocks[b];
    std::vector<TRecordId>& ids = FData[handle];
    FBlockOf[ids[pos - FStart[b]]] = kNone;
    ids.erase(ids.begin() + static_cast<ptrdiff_t>(pos - FStart[b]));
    if (FKeyed) {
        std::vector<uint64_t>& keys = FKeys[handle];
        keys.erase(keys.begin() + static_cast<ptrdiff_t>(pos - FStart[b]));
    }
    --FSize;
    if (!ids.empty()) {
        KeepLast(b);
        Shift(b + 1, -1);
        return;
    }
    FFree.push_back(handle);
    FBlocks.erase(FBlocks.begin() + static_cast<ptrdiff_t>(b));
    FStart.erase(FStart.begin() + static_cast<ptrdiff_t>(b));
    FLast.erase(FLast.begin() + static_cast<ptrdiff_t>(b));
    if (FKeyed)
        FLastKey.erase(FLastKey.begin() + static_cast<ptrdiff_t>(b));
    Renumber(b);
}

int TRecordList::find(TRecordId id) const
{
    if (!contains(id))
        return -1;
    const uint32_t handle = FBlockOf[id];
    const std::vector<TRecordId>& ids = FData[handle];
    const size_t b = FOrderOf[handle];
    return static_cast<int>(FStart[b] + static_cast<size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin()));
}

bool TRecordList::remove(TRecordId id)
{
    const int at = find(id);
    if (at < 0)
        return false;
    erase(static_cast<size_t>(at));
    return true;
}

size_t TRecordList::capacity() const
{
    size_t r = FBlockOf.capacity() + FLast.capacity() + 2 * FLastKey.capacity();
    for (const auto& b : FData)
        r += b.capacity();
    for (const auto& k : FKeys)
        r += 2 * k.capacity(); // a key is two ids' room
    return r;
}

} // namespace ormel::db
