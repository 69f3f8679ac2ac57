#include "db/LargePages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

using namespace ormel::db;

namespace {

bool Aligned(const void* p, size_t to)
{
    return reinterpret_cast<uintptr_t>(p) % to == 0;
}

#ifdef __linux__
// whether an address lies in a mapping of this process
bool Mapped(const void* p)
{
    std::ifstream maps("/proc/self/maps");
    const auto at = reinterpret_cast<uintptr_t>(p);
    for (std::string line; std::getline(maps, line);) {
        const uintptr_t from = std::stoull(line, nullptr, 16);
        const uintptr_t to = std::stoull(line.substr(line.find('-') + 1), nullptr, 16);
        if (at >= from && at < to)
            return true;
    }
    return false;
}
#endif

// A list's two buffer sizes taken in turn: the first page's worth from the heap, then from regions
// on page boundaries, none overlapping another, each on a cache line; a buffer given back is the
// next one of its size and never one of another size; the regions go with the pool.
TEST(LargePagePool, BuffersComeFromRegionsOnceAPagesWorthIsHeldAndAreTakenAgainWhenGivenBack)
{
    constexpr size_t kIds = 2048, kKeys = 8192;
    TLargePagePool pool;
    struct TTaken {
        std::byte* At;
        size_t Bytes;
    };
    std::vector<TTaken> taken;
    size_t heapBuffers = 0;
    while (pool.RegionCount() < 4) {
        const size_t bytes = taken.size() % 2 ? kKeys : kIds;
        const size_t held = pool.BytesHeld();
        auto* p = static_cast<std::byte*>(pool.Take(bytes));
        ASSERT_TRUE(Aligned(p, TLargePagePool::kAlign));
        if (pool.RegionCount() == 0) {
            ++heapBuffers;
            EXPECT_LT(held + bytes, kLargePage);
        }
        EXPECT_EQ(pool.BytesHeld(), held + bytes);
        std::memset(p, static_cast<int>(taken.size() & 0xff), bytes);
        taken.push_back({p, bytes});
    }
    EXPECT_GT(heapBuffers, 100u);
    for (size_t i = 0; i < taken.size(); ++i)
        for (size_t b = 0; b < taken[i].Bytes; b += 512)
            ASSERT_EQ(taken[i].At[b], static_cast<std::byte>(i & 0xff)) << "buffer " << i << " overwritten";

    // a buffer of a region given back: the next of its size takes it, one of the other size does not
    const TTaken keys = taken.back().Bytes == kKeys ? taken.back() : taken[taken.size() - 2];
    const size_t held = pool.BytesHeld();
    pool.Give(keys.At, keys.Bytes);
    EXPECT_EQ(pool.FreeCount(), 1u);
    EXPECT_EQ(pool.BytesHeld(), held); // kept for reuse
    EXPECT_NE(pool.Take(kIds), keys.At);
    EXPECT_EQ(pool.Take(kKeys), keys.At);
    EXPECT_EQ(pool.FreeCount(), 0u);
    // one of the heap goes back to it
    const size_t before = pool.BytesHeld();
    pool.Give(taken.front().At, taken.front().Bytes);
    EXPECT_EQ(pool.BytesHeld(), before - taken.front().Bytes);
    EXPECT_EQ(pool.FreeCount(), 0u);

    const std::byte* inRegion = taken.back().At;
    for (size_t i = 1; i < heapBuffers; ++i)
        pool.Give(taken[i].At, taken[i].Bytes);
    pool.Release();
    EXPECT_EQ(pool.RegionCount(), 0u);
    EXPECT_EQ(pool.BytesHeld(), 0u);
#ifdef __linux__
    EXPECT_FALSE(Mapped(inRegion));
#endif
    (void)inRegion;
}

// A vector that reaches a large page lies on a page boundary, whatever it grew from.
TEST(LargePagePool, AVectorOfALargePageOrMoreStartsOnAPageBoundary)
{
    TLargeVector<uint64_t> v;
    for (uint64_t i = 0; i < 3 * kLargePage / sizeof(uint64_t); ++i)
        v.push_back(i);
    EXPECT_TRUE(Aligned(v.data(), kLargePage));
    for (uint64_t i = 0; i < v.size(); i += 4093)
        ASSERT_EQ(v[i], i);
    TLargeVector<uint64_t> small(10, 7);
    EXPECT_EQ(small[9], 7u);
}

} // namespace
