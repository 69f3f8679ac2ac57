#pragma once
// Memory for the arrays a search through a long list walks, on 2 MiB pages where the system gives
// them. A step in a list of millions touches a few lines far apart in tens of megabytes; with 4 KiB
// pages each of them also misses the address translation cache, and the walk of the page tables
// waits on memory before the line itself can. A 2 MiB page covers what 512 small ones did.
//
// Regions are mapped 2 MiB-aligned and marked for the kernel's transparent huge pages, which needs
// no privilege and no setting; where the kernel declines, they are ordinary pages and work the same.
// Small arrays stay on the ordinary heap: a large page is faulted in whole, and a dataset of ten rows
// must not cost megabytes.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace ormel::db {

constexpr size_t kLargePage = size_t {2} << 20;

// bytes rounded up to whole large pages, aligned to one and zeroed; throws std::bad_alloc
void* MapLargePages(size_t bytes);
void UnmapLargePages(void* p, size_t bytes); // bytes as given to MapLargePages

// For a vector that may grow to megabytes: from large pages from one large page on, else the heap.
template <typename T> struct TLargePageAllocator {
    using value_type = T;
    TLargePageAllocator() = default;
    template <typename U> TLargePageAllocator(const TLargePageAllocator<U>&) noexcept { }
    T* allocate(size_t n)
    {
        const size_t bytes = n * sizeof(T);
        if (bytes >= kLargePage)
            return static_cast<T*>(MapLargePages(bytes));
        return static_cast<T*>(::operator new (bytes, std::align_val_t {alignof(T)}));
    }
    void deallocate(T* p, size_t n) noexcept
    {
        const size_t bytes = n * sizeof(T);
        if (bytes >= kLargePage)
            UnmapLargePages(p, bytes);
        else
            ::operator delete (p, std::align_val_t {alignof(T)});
    }
    template <typename U> bool operator==(const TLargePageAllocator<U>&) const noexcept { return true; }
};

template <typename T> using TLargeVector = std::vector<T, TLargePageAllocator<T>>;

// Buffers of a few fixed sizes for one owner (a sorted list's blocks), taken from regions on large
// pages once the owner holds a large page's worth, from the heap before. A buffer given back to a
// region is kept for the next buffer of its size; the regions go with the pool. Buffers are aligned
// to a cache line. Not for use from two threads at once.
class TLargePagePool {
public:
    static constexpr size_t kAlign = 64;
    TLargePagePool() = default;
    ~TLargePagePool() { Release(); }
    TLargePagePool(const TLargePagePool&) = delete;
    TLargePagePool& operator=(const TLargePagePool&) = delete;

    void* Take(size_t bytes);
    void Give(void* p, size_t bytes); // bytes as taken
    // The owner is about to take this much: when it is a large page's worth or more, one region of
    // that size at once, so that a list built whole lies in one mapping.
    void Expect(size_t bytes);
    // Every buffer back at once: none may still be used.
    void Release();

    size_t BytesHeld() const; // buffers in use and kept for reuse
    size_t RegionCount() const { return FRegions.size(); }
    size_t FreeCount() const; // buffers kept for reuse

private:
    struct TRegion {
        std::byte* Begin;
        size_t Size;
    };
    struct TFree {
        size_t Bytes;
        std::vector<void*> Slots;
    };
    static size_t Rounded(size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }
    bool InRegion(const void* p) const;
    void Map(size_t bytes);
    std::vector<TRegion> FRegions;
    std::byte* FNext = nullptr; // the unused end of the last region
    std::byte* FEnd = nullptr;
    std::vector<TFree> FFree; // by size, a few sizes
    size_t FHeapBytes = 0; // in use from the heap
    size_t FCarved = 0; // of the regions, handed out at least once
};

} // namespace ormel::db
