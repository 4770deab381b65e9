#include "model/Item.h"

#include "model/ItemPool.h"

namespace vorn {

void* Item::operator new(std::size_t size) { return poolAllocate(size); }

// Nodes and elements have virtual destructors, so `size` is the size of the
// most derived object and the block goes back to the class it came from.
void Item::operator delete(void* p, std::size_t size) noexcept { poolFree(p, size); }

}  // namespace vorn
