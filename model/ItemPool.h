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

}  // namespace vorn
