#include "model/ItemPool.h"

#include <new>

namespace vorn {

#ifdef VORN_PLAIN_HEAP

// Sanitizer builds: every block is its own heap allocation, so the sanitizer
// sees each use after free and each leak.
void* poolAllocate(std::size_t size) { return ::operator new(size); }

void poolFree(void* p, std::size_t) noexcept { ::operator delete(p); }

#else

namespace {

constexpr std::size_t kGranule = 16;         // every block size is a multiple of this
constexpr std::size_t kLargestPooled = 512;  // larger requests go to the heap
constexpr std::size_t kClassCount = kLargestPooled / kGranule;
constexpr std::size_t kSlabBytes = 256 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// A slab starts with this header so that every slab stays reachable from the
// pool (leak checkers report them as still in use, not lost).
struct alignas(kGranule) SlabHeader {
    SlabHeader* next;
};

// Plain zero-initialised state, no constructor or destructor: items may be
// created by static initialisers and destroyed by static destructors in any
// order relative to this file.
struct Pool {
    FreeBlock* freeLists[kClassCount];
    char* bump;     // next uncarved byte of the newest slab
    char* bumpEnd;  // end of the newest slab
    SlabHeader* slabs;
};

constinit Pool pool{};

std::size_t classOf(std::size_t size) {
    // size 1..16 -> class 0, 17..32 -> class 1, ...; a zero size counts as one granule
    return size == 0 ? 0 : (size - 1) / kGranule;
}

void* carve(std::size_t blockBytes) {
    if (static_cast<std::size_t>(pool.bumpEnd - pool.bump) < blockBytes) {
        // The tail of the previous slab is abandoned; at most 511 bytes per slab.
        auto* slab = ::new (::operator new(kSlabBytes)) SlabHeader{pool.slabs};
        pool.slabs = slab;
        pool.bump = reinterpret_cast<char*>(slab) + sizeof(SlabHeader);
        pool.bumpEnd = reinterpret_cast<char*>(slab) + kSlabBytes;
    }
    void* block = pool.bump;
    pool.bump += blockBytes;
    return block;
}

}  // namespace

void* poolAllocate(std::size_t size) {
    if (size > kLargestPooled) {
        return ::operator new(size);
    }
    const std::size_t c = classOf(size);
    if (FreeBlock* block = pool.freeLists[c]) {
        pool.freeLists[c] = block->next;
        return block;
    }
    return carve((c + 1) * kGranule);
}

void poolFree(void* p, std::size_t size) noexcept {
    if (p == nullptr) {
        return;
    }
    if (size > kLargestPooled) {
        ::operator delete(p);
        return;
    }
    const std::size_t c = classOf(size);
    pool.freeLists[c] = ::new (p) FreeBlock{pool.freeLists[c]};
}

#endif

}  // namespace vorn
