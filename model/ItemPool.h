#pragma once
#include <cstddef>

namespace vorn {

// Size-class free-list allocator behind Item::operator new. Single-threaded by
// design: the model is driven from one thread. Memory handed back is kept for
// reuse, never returned to the system. Builds with sanitizers use the plain heap
// so that use-after-free is still caught.
void* poolAllocate(std::size_t size);
void poolFree(void* p, std::size_t size) noexcept;
// Fills blocks[0 .. count) with blocks for `size`, contiguous and in order when
// the run is large (so that a bulk fill writes memory front to back).
void poolAllocateMany(std::size_t size, std::size_t count, void** blocks);

// `count` blocks for `size`, contiguous and in order, `stride` bytes apart,
// when the pool has no freed block of that size to give first and the run is
// large; else an empty run, and poolAllocateMany serves. A bulk fill then
// needs no table of block addresses.
struct PoolRun {
    char* begin = nullptr;
    std::size_t stride = 0;
};
PoolRun poolAllocateRun(std::size_t size, std::size_t count);

// What the pool holds: bytes of memory taken from the system for blocks, and
// bytes of blocks waiting on its free lists. Both 0 on the plain heap.
struct PoolUsage {
    std::size_t taken = 0;
    std::size_t free = 0;
};
PoolUsage poolUsage();

}  // namespace vorn
