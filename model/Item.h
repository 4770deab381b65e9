#pragma once
#include <cstddef>
#include <cstdint>

#include "model/ItemLink.h"

namespace vorn {

// The record every node and element carries so that it can sit in one ItemList.
// Nodes and elements derive from Item, so the owner is recovered with a static_cast.
// Storage for all items comes from size-class pools (see ItemPool.h): a TIN of
// millions of nodes and triangles does not pay one heap call per object, and
// the links between items take 32 bits each (see ItemLink.h).
struct Item {
    std::int32_t number = 0;  // user-visible number; negative on a freshly read item = error code
    std::int32_t index = -1;  // 0-based position written by ItemList::rebuildIndex
    Link<Item> next;
    Link<Item> prev;

    Item() = default;
    explicit Item(std::int32_t n) : number(n) {}

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};

}  // namespace vorn
