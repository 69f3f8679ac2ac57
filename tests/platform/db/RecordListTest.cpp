#include "db/RecordList.h"
#include "db/ClientDataSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>

using namespace ormel;
using namespace ormel::db;

namespace {

// Thousands of inserts and erases at random places, long enough to split and empty many blocks,
// checked step by step against a plain vector.
TEST(RecordList, KeepsTheSequenceOfAPlainVector)
{
    std::mt19937 rng(3);
    std::vector<TRecordId> want;
    TRecordList list;
    constexpr size_t kStart = 3 * TRecordList::kBlock;
    constexpr int kSteps = 6 * static_cast<int>(TRecordList::kBlock);
    std::vector<TRecordId> start(kStart);
    for (TRecordId i = 0; i < start.size(); ++i)
        start[i] = i;
    want = start;
    list.assign(start);
    TRecordId next = kStart;
    for (int step = 0; step < kSteps; ++step) {
        SCOPED_TRACE(step);
        const bool grow = want.size() < 200 || (step < kSteps * 2 / 3 ? rng() % 3 != 0 : rng() % 3 == 0);
        if (grow) {
            // half of them near the front, so that the first blocks fill up and split
            const size_t at = rng() % 2 ? rng() % (want.size() + 1) : rng() % std::min<size_t>(want.size() + 1, 100);
            want.insert(want.begin() + static_cast<ptrdiff_t>(at), next);
            list.insert(at, next++);
        } else if (rng() % 2 == 0) {
            const size_t at = rng() % want.size();
            want.erase(want.begin() + static_cast<ptrdiff_t>(at));
            list.erase(at);
        } else {
            const TRecordId id = want[rng() % want.size()];
            want.erase(std::find(want.begin(), want.end(), id));
            ASSERT_TRUE(list.remove(id));
            ASSERT_FALSE(list.remove(id));
        }
        ASSERT_EQ(list.size(), want.size());
        if (step % 197 == 0) {
            ASSERT_EQ(list.ToVector(), want);
            // every record is found where it is, however far the changes in its block moved it
            for (size_t i = 0; i < want.size(); ++i)
                ASSERT_EQ(list.find(want[i]), static_cast<int>(i));
            // a search after the blocks' ends have moved (splits, a block's last record gone, emptied
            // blocks) still finds every place, and is told ahead only records of the list
            std::vector<size_t> posOf(next, SIZE_MAX);
            for (size_t i = 0; i < want.size(); ++i)
                posOf[want[i]] = i;
            for (size_t k : {size_t(0), want.size() / 3, want.size() - 1, want.size()}) {
                bool foreign = false;
                const size_t at = list.partition_point([&](TRecordId id) { return posOf[id] < k; },
                    [&](TRecordId id, int ahead) { foreign |= id >= next || posOf[id] == SIZE_MAX || ahead < 1; });
                ASSERT_EQ(at, k);
                ASSERT_FALSE(foreign);
            }
        }
        const size_t probe = rng() % want.size();
        ASSERT_EQ(list[probe], want[probe]);
        ASSERT_EQ(list.find(want[probe]), static_cast<int>(probe));
        ASSERT_TRUE(list.contains(want[probe]));
        // a find leaves its block to answer the next read, near it or in another block
        const size_t other = rng() % 2 ? rng() % want.size() : std::min(want.size() - 1, probe + rng() % 300);
        ASSERT_GE(list.find(want[rng() % want.size()]), 0);
        ASSERT_EQ(list[other], want[other]);
    }
    std::vector<TRecordId> walked;
    for (TRecordId id : list)
        walked.push_back(id);
    EXPECT_EQ(walked, want);
    EXPECT_EQ(list.find(next), -1);
    EXPECT_FALSE(list.contains(next + 1000));
    while (!want.empty()) { // down to nothing and up again
        list.erase(0);
        want.erase(want.begin());
    }
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.begin() == list.end());
    list.push_back(7);
    EXPECT_EQ(list.ToVector(), std::vector<TRecordId> {7});
}

TEST(RecordList, PartitionPointFindsTheFirstFailingPosition)
{
    TRecordList list;
    std::vector<TRecordId> ids;
    for (TRecordId i = 0; i < 5000; ++i)
        ids.push_back(i * 2); // sorted, so "less than x" holds for a leading run
    list.assign(ids);
    for (TRecordId x : {0u, 1u, 2u, 1023u, 1024u, 2047u, 5000u, 9998u, 9999u, 20000u}) {
        SCOPED_TRACE(x);
        const size_t want = static_cast<size_t>(std::lower_bound(ids.begin(), ids.end(), x) - ids.begin());
        EXPECT_EQ(list.partition_point([&](TRecordId id) { return id < x; }), want);
    }
    EXPECT_EQ(TRecordList().partition_point([](TRecordId) { return true; }), 0u);
}

// A block's array with room at both ends against a plain vector: inserts and erases at the front, the
// middle and the back, appends that need the front's room moved to the back, and shrinking. It takes
// more memory only when both ends are full, so a block split at its room never moves to a new buffer.
TEST(RecordList, ABlockWithRoomAtBothEndsKeepsTheSequenceOfAPlainVector)
{
    std::mt19937 rng(11);
    constexpr size_t kRoom = 64;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint32_t> want(rng() % 40);
        for (auto& v : want)
            v = rng();
        TGapArray<uint32_t> a;
        a.assign(want.data(), want.data() + want.size(), kRoom);
        for (int step = 0; step < 400; ++step) {
            const size_t n = want.size();
            const unsigned what = rng() % 10;
            if (what < 5 && n < kRoom) {
                // the ends and their neighbours most, where a side of nothing or of one moves
                const size_t at = rng() % 3 == 0 ? std::min<size_t>(n, rng() % 2)
                    : rng() % 2                  ? n - std::min<size_t>(n, rng() % 2)
                                                 : rng() % (n + 1);
                const uint32_t v = rng();
                const size_t room = a.capacity();
                a.insert(at, v);
                want.insert(want.begin() + static_cast<ptrdiff_t>(at), v);
                ASSERT_EQ(a.capacity(), room) << "grew with room left at " << at;
            } else if (what < 8 && n != 0) {
                const size_t at = rng() % 2 ? (rng() % 2 ? 0 : n - 1) : rng() % n;
                a.erase(at);
                want.erase(want.begin() + static_cast<ptrdiff_t>(at));
            } else if (what == 8) {
                std::vector<uint32_t> more(rng() % (kRoom - std::min(n, kRoom) + 1));
                for (auto& v : more)
                    v = rng();
                const size_t room = a.capacity();
                a.append(more.data(), more.data() + more.size());
                want.insert(want.end(), more.begin(), more.end());
                ASSERT_EQ(a.capacity(), room) << "appended " << more.size() << " to " << n;
            } else if (n != 0) {
                const size_t keep = rng() % n;
                a.resize(keep);
                want.resize(keep);
            }
            ASSERT_EQ(std::vector<uint32_t>(a.begin(), a.end()), want) << step;
        }
        a.insert(a.size(), 1); // past its room when full: it grows
        for (size_t i = a.size(); i <= kRoom; ++i)
            a.insert(i % 2 ? 0 : a.size(), static_cast<uint32_t>(i));
        EXPECT_EQ(a.size(), kRoom + 1);
        EXPECT_GT(a.capacity(), kRoom);
        a.release();
        EXPECT_TRUE(a.empty());
    }
}

// Lists loaded by appends (a dataset reading its rows), of lengths either side of a block's size, its
// room and a split, with and without keys, first built whole or from nothing, against a plain vector.
// Their ids are far apart, so that the ids' places span several pages. Every record is then found at
// its position with its key, and inserts and removals in the middle leave the order right.
TEST(RecordList, AppendedListsAcrossBlockSizesKeepEveryRecordAtItsPlace)
{
    constexpr size_t kBlock = TRecordList::kBlock, kRoom = TRecordList::kRoom;
    constexpr TRecordId kApart = 257; // a new page of places every thousand records or so
    const auto keyOf = [](TRecordId id) { return TListKey {uint64_t {id} ^ 0x5555, uint64_t {id} * 3}; };
    struct TCase {
        size_t Built; // assigned whole before the appends
        size_t Appended;
    };
    const TCase cases[] = {{0, 1}, {0, kBlock - 1}, {0, kBlock}, {0, kBlock + 1}, {0, kRoom - 1}, {0, kRoom}, {0, kRoom + 1},
        {0, 5 * kRoom + 7}, {kBlock, kBlock / 2}, {kBlock, kBlock}, {kBlock + 1, kRoom}, {3 * kBlock, 4 * kRoom + 3}};
    std::mt19937 rng(5);
    for (const bool keyed : {false, true})
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "keyed " << keyed << ", built " << c.Built << ", appended " << c.Appended);
            std::vector<TRecordId> want;
            std::vector<TListKey> keys;
            for (size_t i = 0; i < c.Built; ++i) {
                want.push_back(static_cast<TRecordId>(want.size()) * kApart);
                keys.push_back(keyOf(want.back()));
            }
            TRecordList list;
            if (keyed)
                list.assign(want, keys);
            else
                list.assign(want);
            for (size_t i = 0; i < c.Appended; ++i) {
                want.push_back(static_cast<TRecordId>(want.size()) * kApart);
                list.insert(list.size(), want.back(), keyOf(want.back()));
            }
            const auto checkAll = [&] {
                ASSERT_EQ(list.ToVector(), want);
                for (size_t i = 0; i < want.size(); ++i) {
                    ASSERT_EQ(list[i], want[i]) << i;
                    ASSERT_EQ(list.find(want[i]), static_cast<int>(i)) << i;
                    ASSERT_EQ(list.KeyAt(i), keyed ? keyOf(want[i]) : TListKey {}) << i;
                }
                for (TRecordId id : {TRecordId {1}, kApart + 1, static_cast<TRecordId>(want.size() + 1) * kApart})
                    ASSERT_FALSE(list.contains(id)) << id;
            };
            checkAll();
            auto next = static_cast<TRecordId>(want.size()) * kApart + 1;
            for (int step = 0; step < 40; ++step) {
                if (rng() % 3 != 0 || want.empty()) {
                    const size_t at = rng() % (want.size() + 1);
                    list.insert(at, next, keyOf(next));
                    want.insert(want.begin() + static_cast<ptrdiff_t>(at), next++);
                } else {
                    const size_t at = rng() % want.size();
                    ASSERT_TRUE(list.remove(want[at]));
                    want.erase(want.begin() + static_cast<ptrdiff_t>(at));
                }
            }
            checkAll();
        }
}

// A keyed list keeps each key beside its record through splits, erases, merges, a removal of many at
// once and emptied blocks, and a keyed search is told the key of the record it asks about. The search
// narrows a block through a sample of its keys first: every place is asked for, so a sample left
// behind by a change, or a group boundary missed, shows as a wrong place.
TEST(RecordList, AKeyedListKeepsEachKeyBesideItsRecord)
{
    std::mt19937 rng(4);
    const auto keyOf = [](TRecordId id) { return TListKey {uint64_t {id} * 7 + 1, ~uint64_t {id}}; };
    // forty blocks, so that the blocks' last keys have a sample of more than one group
    std::vector<TRecordId> want(40 * TRecordList::kBlock);
    std::vector<TListKey> keys;
    for (TRecordId i = 0; i < want.size(); ++i) {
        want[i] = i;
        keys.push_back(keyOf(i));
    }
    TRecordList list;
    list.assign({}, {});
    EXPECT_EQ(list.partition_point_keyed([](TRecordId, const TListKey&) { return true; }, [](TRecordId, int) {}), 0u);
    list.assign(want, keys);
    auto next = static_cast<TRecordId>(want.size());
    std::vector<size_t> posOf;
    const auto placeAll = [&] {
        posOf.assign(next + 1, SIZE_MAX);
        for (size_t i = 0; i < want.size(); ++i)
            posOf[want[i]] = i;
    };
    constexpr int kSteps = 12 * static_cast<int>(TRecordList::kBlock);
    for (int step = 0; step < kSteps; ++step) {
        if (step == kSteps / 2) { // a third taken out in one pass
            std::vector<TRecordId> out;
            for (size_t i = 0; i < want.size(); ++i)
                if (rng() % 3 == 0)
                    out.push_back(want[i]);
            list.remove_all(out);
            std::erase_if(want, [&](TRecordId id) { return std::find(out.begin(), out.end(), id) != out.end(); });
        } else if (want.empty() || rng() % 3 != 0) {
            const size_t at = rng() % 2 ? rng() % (want.size() + 1) : rng() % std::min<size_t>(want.size() + 1, 50);
            if (rng() % 4 == 0) { // put where a search ends, as an index does
                placeAll();
                list.insert_keyed([&](const TRecordId& id, const TListKey&) { return posOf[id] < at; }, next, keyOf(next));
            } else {
                list.insert(at, next, keyOf(next));
            }
            want.insert(want.begin() + static_cast<ptrdiff_t>(at), next);
            ++next;
        } else if (rng() % 2) {
            const size_t at = rng() % want.size();
            want.erase(want.begin() + static_cast<ptrdiff_t>(at));
            list.erase(at);
        } else {
            const TRecordId id = want[rng() % want.size()];
            want.erase(std::find(want.begin(), want.end(), id));
            ASSERT_TRUE(list.remove(id));
        }
        if ((step % 311 == 0 || step == kSteps / 2) && !want.empty()) {
            ASSERT_EQ(list.ToVector(), want);
            for (size_t i = 0; i < want.size(); i += 13)
                ASSERT_EQ(list.KeyAt(i), keyOf(want[i])) << i;
            placeAll();
            for (size_t k = 0; k <= want.size(); ++k) {
                bool wrongKey = false;
                const size_t at = list.partition_point_keyed(
                    [&](TRecordId id, const TListKey& key) {
                        wrongKey |= key != keyOf(id);
                        return posOf[id] < k;
                    },
                    [](TRecordId, int) {});
                ASSERT_EQ(at, k) << step;
                ASSERT_FALSE(wrongKey) << k;
            }
        }
    }
    ASSERT_TRUE(list.Keyed());
    while (!list.empty())
        list.erase(0);
    list.insert(0, 3, keyOf(3)); // emptied, still keyed
    EXPECT_TRUE(list.Keyed());
    EXPECT_EQ(list.KeyAt(0), keyOf(3));
    list.assign({1, 2});
    EXPECT_FALSE(list.Keyed());
    EXPECT_EQ(list.KeyAt(1), TListKey {});
}

// One record put into several keyed lists at once (a dataset's order and its clones'), more lists than
// are searched together and of every length from empty to many blocks: each ends where its own search
// does, its key beside it, and a group that is false is told nothing.
TEST(RecordList, InsertsIntoSeveralListsAtOnceLandWhereEachListsOwnSearchEnds)
{
    struct TLess {
        uint64_t Value = 0;
        bool operator()(const TRecordId&, const TListKey& key) const { return key.Hi <= Value; } // after equals
    };
    struct TGroup {
        std::vector<TRecordId>* Told = nullptr;
        explicit operator bool() const { return Told != nullptr; }
        void operator()(TRecordId id, const TListKey&) const { Told->push_back(id); }
    };
    using TInsert = TRecordList::TKeyedInsert<TLess, TGroup>;
    std::mt19937 rng(7);
    const std::vector<size_t> lengths = {0, 1, TRecordList::kBlock, 3 * TRecordList::kBlock + 5, 40 * TRecordList::kBlock, 7};
    std::vector<TRecordList> lists(lengths.size());
    std::vector<std::vector<std::pair<uint64_t, TRecordId>>> want(lengths.size());
    TRecordId next = 0;
    for (size_t l = 0; l < lists.size(); ++l) {
        for (size_t i = 0; i < lengths[l]; ++i)
            want[l].emplace_back(rng() % 5000, next++);
        std::stable_sort(want[l].begin(), want[l].end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<TRecordId> ids;
        std::vector<TListKey> keys;
        for (const auto& [value, id] : want[l]) {
            ids.push_back(id);
            keys.push_back({value, 0});
        }
        lists[l].assign(ids, keys);
    }
    std::vector<TRecordId> told;
    for (int step = 0; step < 3000; ++step) {
        std::vector<TInsert> inserts;
        for (size_t l = 0; l < lists.size(); ++l) {
            const uint64_t value = rng() % 5000;
            const TRecordId id = next++;
            // the group of the even lists only: the odd ones' group is false
            inserts.push_back({&lists[l], {value}, id, {value, 0}, {l % 2 == 0 ? &told : nullptr}});
            auto& w = want[l];
            const auto at = std::upper_bound(w.begin(), w.end(), value, [](uint64_t v, const auto& e) { return v < e.first; });
            w.insert(at, {value, id});
        }
        told.clear();
        TRecordList::insert_keyed_together(std::span<const TInsert>(inserts));
        for (TRecordId id : told) {
            const auto isEven = [&](size_t l) { return lists[l].contains(id) && l % 2 == 0; };
            ASSERT_TRUE(isEven(0) || isEven(2) || isEven(4)) << id << " told from a list whose group is false";
        }
        if (step % 500 != 0 && step != 2999)
            continue;
        for (size_t l = 0; l < lists.size(); ++l) {
            std::vector<TRecordId> ids;
            for (const auto& [value, id] : want[l])
                ids.push_back(id);
            ASSERT_EQ(lists[l].ToVector(), ids) << "list " << l << ", step " << step;
            for (size_t i = 0; i < ids.size(); i += 7)
                ASSERT_EQ(lists[l].KeyAt(i).Hi, want[l][i].first) << "list " << l;
        }
    }
}

// A list whose inserts are all taken out again, round after round (a user's edits cancelled), ends
// as long as a fresh one: its blocks no more and no emptier than a fresh list's give or take the
// merging's slack, its memory back, every record and key at its place. Each round puts in as many
// records as the list holds, at random places, so that every block splits; every other round takes
// them out all at once.
TEST(RecordList, RoundsOfInsertsTakenOutAgainLeaveTheBlocksOfAFreshList)
{
    constexpr size_t kRows = 40 * TRecordList::kBlock;
    const auto keyOf = [](TRecordId id) { return TListKey {uint64_t {id} * 3, uint64_t {id}}; };
    std::vector<TRecordId> ids(kRows);
    std::vector<TListKey> keys(kRows);
    for (TRecordId i = 0; i < kRows; ++i) {
        ids[i] = i;
        keys[i] = keyOf(i);
    }
    for (const bool keyed : {true, false}) {
        SCOPED_TRACE(keyed);
        TRecordList list;
        if (keyed)
            list.assign(ids, keys);
        else
            list.assign(ids);
        const size_t freshBlocks = list.BlockCount(), freshRoom = list.capacity();
        std::mt19937 rng(11);
        for (int round = 0; round < 8; ++round) {
            SCOPED_TRACE(round);
            std::vector<TRecordId> added;
            for (size_t i = 0; i < kRows; ++i) {
                const auto id = static_cast<TRecordId>(kRows + i); // the same ids each round
                list.insert(rng() % (list.size() + 1), id, keyOf(id));
                added.push_back(id);
            }
            ASSERT_GT(list.BlockCount(), freshBlocks * 5 / 4); // blocks split
            std::shuffle(added.begin(), added.end(), rng);
            if (round % 2 == 0) {
                for (TRecordId id : added)
                    ASSERT_TRUE(list.remove(id));
            } else { // all at once, with ids never put in among them
                added.push_back(static_cast<TRecordId>(3 * kRows));
                added.push_back(static_cast<TRecordId>(10 * kRows));
                list.remove_all(added);
                ASSERT_EQ(list.Keyed(), keyed);
            }
            ASSERT_EQ(list.ToVector(), ids);
            EXPECT_LE(list.BlockCount(), freshBlocks * 3 / 2);
            EXPECT_LE(list.capacity(), freshRoom * 3 / 2 + 5 * kRows); // and the places kept for the ids taken out
        }
        for (size_t i = 0; i < kRows; ++i) {
            ASSERT_EQ(list.find(ids[i]), static_cast<int>(i));
            ASSERT_EQ(list.KeyAt(i), keyed ? keys[i] : TListKey {});
        }
        const size_t at = list.partition_point([&](TRecordId id) { return id < kRows / 3; });
        EXPECT_EQ(at, kRows / 3);
    }
}

// A keyed list grown by searches to far more than a large page's worth of blocks lies on the heap
// and in several regions; records taken out give their blocks' buffers back, and putting them in
// again takes those buffers instead of more memory. Every record and key stays at its place.
TEST(RecordList, AListOfManyRegionsTakesTheBuffersItsBlocksGaveBackAgain)
{
    const auto keyOf = [](TRecordId id) { return TListKey {uint64_t {id} * 0x9E3779B97F4A7C15ULL, id}; };
    TRecordList list;
    list.assign({}, {});
    const auto put = [&](TRecordId id) {
        const TListKey key = keyOf(id);
        list.insert_keyed([&](TRecordId, const TListKey& x) { return x.Hi < key.Hi; }, id, key);
    };
    const auto inOrder = [&](size_t n) {
        ASSERT_EQ(list.size(), n);
        std::vector<TRecordId> ids = list.ToVector();
        for (size_t i = 0; i < n; ++i) {
            if (i != 0) {
                ASSERT_LT(keyOf(ids[i - 1]).Hi, keyOf(ids[i]).Hi) << i;
            }
            if (i % 97 == 0) {
                ASSERT_EQ(list.find(ids[i]), static_cast<int>(i));
                ASSERT_EQ(list.KeyAt(i), keyOf(ids[i]));
            }
        }
    };
    constexpr TRecordId kRows = 200000; // some 500 blocks of 10 KiB each
    for (TRecordId id = 0; id < kRows; ++id)
        put(id);
    inOrder(kRows);
    const size_t peak = list.capacity();
    std::vector<TRecordId> out(kRows);
    for (TRecordId id = 0; id < kRows; ++id)
        out[id] = id;
    std::shuffle(out.begin(), out.end(), std::mt19937(8));
    out.resize(kRows / 4 * 3);
    const size_t blocks = list.BlockCount();
    for (TRecordId id : out)
        ASSERT_TRUE(list.remove(id));
    EXPECT_LT(list.BlockCount(), blocks / 2);
    inOrder(kRows / 4);
    for (TRecordId id : out)
        put(id);
    inOrder(kRows);
    // more than the blocks added since the peak would be buffers taken anew while others lay unused
    constexpr size_t kBlockRoom = TRecordList::kRoom * (1 + sizeof(TListKey) / sizeof(TRecordId));
    ASSERT_GE(list.BlockCount(), blocks);
    EXPECT_LE(list.capacity(), peak + (list.BlockCount() - blocks) * kBlockRoom + peak / 20);
    const size_t before = list.capacity(), held = list.BlockCount();
    list.clear();
    EXPECT_LE(list.capacity(), before - held * kBlockRoom); // the arrays' room stays
}

// Each list of a dataset and its clones (natural order, index, filtered view) finds every record at
// its position, and a sum's ties keep the natural order through edits, inserts, deletes, undos and changes of the sort. Many
// changes go to one name, so that one stretch of a list takes most inserts and its records drift from where they were put.
TEST(RecordList, ADatasetFindsEachRecordAtItsPlaceThroughEditsUndosAndSorts)
{
    std::mt19937 rng(11);
    const auto name = [&] { return rng() % 3 == 0 ? QStringLiteral("Борисов") : QStringLiteral("Ф%1").arg(rng() % 400); };
    TClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.FieldDefs().Add(QStringLiteral("NAME"), TFieldType::ftWideString, 20);
    ds.FieldDefs().Add(QStringLiteral("SUMMA"), TFieldType::ftInteger);
    ds.CreateDataSet();
    int next = 0;
    for (; next < 3000; ++next)
        ds.AppendRecord({next, name(), int(rng() % 1000)});
    ds.MergeChangeLog();
    TClientDataSet clone;
    clone.CloneCursor(ds, true);
    clone.SetIndexFieldNames(QStringLiteral("SUMMA"));
    TClientDataSet filtered;
    filtered.CloneCursor(ds, true);
    filtered.SetIndexFieldNames(QStringLiteral("NAME"));
    filtered.SetFilter(QStringLiteral("SUMMA >= 300"));
    filtered.SetFiltered(true);
    TClientDataSet natural; // its list is the natural order, which breaks the ties of a sum
    natural.CloneCursor(ds, true);
    const auto checkOrder = [&] {
        std::vector<int> rankOf(static_cast<size_t>(next) * 2, -1);
        int rank = 0;
        for (TRecordId id : natural.VisibleRecords()) {
            if (id >= rankOf.size())
                rankOf.resize(id + 1, -1);
            rankOf[id] = rank++;
        }
        const TField& summa = clone.FieldByName(QStringLiteral("SUMMA"));
        const std::vector<TRecordId> order = clone.VisibleRecords().ToVector();
        for (size_t i = 1; i < order.size(); ++i) {
            const int a = clone.RecordValue(order[i - 1], summa).AsInteger(), b = clone.RecordValue(order[i], summa).AsInteger();
            ASSERT_TRUE(a < b || (a == b && rankOf[order[i - 1]] < rankOf[order[i]])) << "position " << i;
        }
    };

    const auto check = [](const TDataSet& d) {
        const TRecordList& list = d.VisibleRecords();
        ASSERT_EQ(list.size(), static_cast<size_t>(d.RecordCount()));
        for (size_t i = 0; i < list.size(); ++i)
            ASSERT_EQ(list.find(list[i]), static_cast<int>(i)) << "position " << i;
    };
    const auto pick = [&] { ds.SetRecNo(static_cast<int>(rng() % static_cast<unsigned>(ds.RecordCount())) + 1); };
    const QString sorts[] = {QStringLiteral("NAME"), QStringLiteral("SUMMA;NAME"), QString()};
    for (int step = 0; step < 6000; ++step) {
        SCOPED_TRACE(step);
        switch (rng() % 9) {
        case 0: ds.AppendRecord({next++, name(), int(rng() % 1000)}); break;
        case 1:
            pick();
            ds.InsertRecord({next++, name(), int(rng() % 1000)});
            break;
        case 2:
            pick();
            ds.Delete();
            break;
        case 3:
        case 4: ds.UndoLastChange(true); break;
        case 5:
            if (step % 10 == 0) // now and then, and not while the undos are catching up
                ds.SetIndexFieldNames(sorts[rng() % std::size(sorts)]);
            [[fallthrough]];
        default:
            pick();
            ds.Edit();
            ds.FieldByName(QStringLiteral("NAME")).SetAsString(name());
            if (rng() % 2)
                ds.FieldByName(QStringLiteral("SUMMA")).SetAsInteger(int(rng() % 1000));
            ds.Post();
        }
        if (step % 250 == 0) {
            ASSERT_NO_FATAL_FAILURE(check(ds));
            ASSERT_NO_FATAL_FAILURE(check(clone));
            ASSERT_NO_FATAL_FAILURE(check(filtered));
            ASSERT_NO_FATAL_FAILURE(checkOrder());
        }
        if (step == 3000) { // the filtered view is the dataset's list from here on
            ds.SetFilter(QStringLiteral("SUMMA < 700"));
            ds.SetFiltered(true);
        }
    }
    ASSERT_NO_FATAL_FAILURE(check(ds));
    ASSERT_NO_FATAL_FAILURE(check(clone));
    ASSERT_NO_FATAL_FAILURE(check(filtered));
    ASSERT_NO_FATAL_FAILURE(checkOrder());
    ASSERT_NO_FATAL_FAILURE(check(natural));
}

} // namespace
