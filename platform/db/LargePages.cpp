/*
 * Maps zeroed memory in whole 2 MiB pages and carves pool buffers out of it. A pool starts on the
 * heap and turns to mapped regions once its heap bytes would reach one large page. From then on a
 * buffer comes from a kept slot of its size or from the end of the last region. Give tells the two
 * origins apart by address, so a buffer needs no header.
 */
#include "db/LargePages.h"

#include <algorithm>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define ORMEL_HAVE_MMAP 1
#endif

namespace ormel::db {

namespace {
size_t WholePages(size_t bytes)
{
    // 2 MiB and one byte become 4 MiB, an exact multiple stays as it is. Mapping and unmapping
    // must round alike, or part of a mapping would be left behind.
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}
} // namespace

void* MapLargePages(size_t bytes)
{
    const size_t size = WholePages(bytes);
#ifdef ORMEL_HAVE_MMAP
    // a page's worth more than asked, then the ends cut off, leaves a mapping on a page boundary
    const size_t over = size + kLargePage;
    void* raw = mmap(nullptr, over, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    auto* const first = static_cast<std::byte*>(raw);
    // With raw 0.5 MiB past a boundary, 1.5 MiB are cut in front and 0.5 MiB behind; with raw on a
    // boundary, only a tail of one whole large page is cut.
    const auto at = (reinterpret_cast<uintptr_t>(first) + kLargePage - 1) & ~uintptr_t {kLargePage - 1};
    auto* const p = reinterpret_cast<std::byte*>(at);
    if (p != first)
        munmap(first, static_cast<size_t>(p - first));
    if (const size_t tail = over - static_cast<size_t>(p - first) - size; tail != 0)
        munmap(p + size, tail);
#ifdef MADV_HUGEPAGE
    madvise(p, size, MADV_HUGEPAGE); // a kernel without them leaves ordinary pages
#endif
    return p;
#else
    void* p = ::operator new (size, std::align_val_t {kLargePage});
    std::memset(p, 0, size);
    return p;
#endif
}

void UnmapLargePages(void* p, size_t bytes)
{
#ifdef ORMEL_HAVE_MMAP
    munmap(p, WholePages(bytes));
#else
    ::operator delete (p, std::align_val_t {kLargePage});
#endif
}

bool TLargePagePool::InRegion(const void* p) const
{
    const auto* b = static_cast<const std::byte*>(p);
    return std::any_of(FRegions.begin(), FRegions.end(), [&](const TRegion& r) { return b >= r.Begin && b < r.Begin + r.Size; });
}

void TLargePagePool::Map(size_t bytes)
{
    // each region about a quarter of what is mapped so far: few mappings for a list that keeps
    // growing, little mapped and untouched for one that stops
    size_t total = 0;
    for (const TRegion& r : FRegions)
        total += r.Size;
    // With 40 MiB mapped a small request maps 10 MiB; up to 8 MiB it maps a single large page.
    const size_t size = WholePages(std::max({bytes, total / 4, kLargePage}));
    auto* const p = static_cast<std::byte*>(MapLargePages(size));
    FRegions.push_back({p, size});
    FNext = p;
    FEnd = p + size;
}

void* TLargePagePool::Take(size_t bytes)
{
    bytes = Rounded(bytes);
    for (TFree& f : FFree)
        if (f.Bytes == bytes && !f.Slots.empty()) {
            void* p = f.Slots.back();
            f.Slots.pop_back();
            return p;
        }
    if (FRegions.empty() && FHeapBytes + bytes < kLargePage) {
        FHeapBytes += bytes;
        return ::operator new (bytes, std::align_val_t {kAlign});
    }
    if (static_cast<size_t>(FEnd - FNext) < bytes)
        Map(bytes); // the rest of the last region, less than a buffer, stays unused
    void* p = FNext;
    FNext += bytes;
    FCarved += bytes;
    return p;
}

void TLargePagePool::Give(void* p, size_t bytes)
{
    if (p == nullptr)
        return;
    bytes = Rounded(bytes);
    // A heap buffer may come back long after the first region was mapped, so its address decides,
    // not the pool's present state.
    if (!InRegion(p)) {
        FHeapBytes -= bytes;
        ::operator delete (p, std::align_val_t {kAlign});
        return;
    }
    for (TFree& f : FFree)
        if (f.Bytes == bytes) {
            f.Slots.push_back(p);
            return;
        }
    FFree.push_back({bytes, {p}});
}

void TLargePagePool::Expect(size_t bytes)
{
    if (FHeapBytes + bytes >= kLargePage && static_cast<size_t>(FEnd - FNext) < bytes)
        Map(bytes);
}

void TLargePagePool::Release()
{
    for (const TRegion& r : FRegions)
        UnmapLargePages(r.Begin, r.Size);
    FRegions.clear();
    FFree.clear();
    FNext = FEnd = nullptr;
    FCarved = 0;
}

size_t TLargePagePool::BytesHeld() const
{
    // FCarved does not drop when a buffer goes back to a region, as its slot stays with the pool;
    // heap buffers leave the count at once.
    return FHeapBytes + FCarved;
}

size_t TLargePagePool::FreeCount() const
{
    size_t n = 0;
    for (const TFree& f : FFree)
        n += f.Slots.size();
    return n;
}

} // namespace ormel::db
