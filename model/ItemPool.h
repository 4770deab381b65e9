#pragma once
#include <cstddef>

namespace vorn {

// Size-class free-list allocator behind Item::operator new. Single-threaded by
// design: the model is driven from one thread. Memory handed back is kept for
// reuse, never returned to the system. Builds with sanitizers use the plain heap
// so that use-after-free is still caught.
void* poolAllocate(std::size_t size);
void poolFree(void* p, std::size_t size) noexcept;

}  // namespace vorn
