#include "model/ItemPool.h"

#include <cstdlib>
#include <new>

#include "model/ItemLink.h"

#ifndef VORN_PLAIN_HEAP
#include <sys/mman.h>

#include <mutex>
#include <unordered_map>
#endif

namespace vorn {

#ifdef VORN_PLAIN_HEAP

// Sanitizer builds: every block is its own heap allocation, so the sanitizer
// sees each use after free and each leak.
void* poolAllocate(std::size_t size) { return ::operator new(size); }

void poolFree(void* p, std::size_t) noexcept { ::operator delete(p); }

void poolAllocateMany(std::size_t size, std::size_t count, void** blocks) {
    for (std::size_t i = 0; i < count; ++i) blocks[i] = ::operator new(size);
}

PoolRun poolAllocateRun(std::size_t, std::size_t) { return {}; }

PoolUsage poolUsage() { return {}; }

#else

namespace {

constexpr std::size_t kGranule = 8;          // every block size is a multiple of this
constexpr std::size_t kLargestPooled = 512;  // larger requests go to the heap
constexpr std::size_t kClassCount = kLargestPooled / kGranule;
// Slabs of 2 MiB, aligned so that the system may back them with huge pages.
constexpr std::size_t kHugePage = 2 * 1024 * 1024;
constexpr std::size_t kSlabBytes = kHugePage;

struct FreeBlock {
    FreeBlock* next;
};

// A slab starts with this header so that every slab stays reachable from the
// pool (leak checkers report them as still in use, not lost).
struct alignas(16) SlabHeader {
    SlabHeader* next;
};

// Plain zero-initialised state, no constructor or destructor: items may be
// created by static initialisers and destroyed by static destructors in any
// order relative to this file.
struct Pool {
    FreeBlock* freeLists[kClassCount];
    std::size_t freeCounts[kClassCount];
    char* bump;     // next uncarved byte of the newest slab
    char* bumpEnd;  // end of the newest slab
    SlabHeader* slabs;
    std::size_t taken;  // bytes of all slabs
    char* rangeNext;    // the reserved range not yet taken by slabs
    char* rangeEnd;
};

constinit Pool pool{};

std::size_t classOf(std::size_t size) {
    // size 1..16 -> class 0, 17..32 -> class 1, ...; a zero size counts as one granule
    return size == 0 ? 0 : (size - 1) / kGranule;
}

// The one address range that every slab comes from, so that a Link can name
// an item by its offset (ItemLink.h). Reserved without memory behind it; each
// slab is made usable as it is taken.
constexpr std::size_t kRangeBytes = links::kEndOffset - links::kFirstPoolOffset;

char* reserveRange() {
    void* memory = mmap(nullptr, kRangeBytes + kHugePage, PROT_NONE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
    return reinterpret_cast<char*>((address + kHugePage - 1) / kHugePage * kHugePage);
}

// A new slab of at least `bytes`, in whole 2 MiB units, linked into the slab list.
SlabHeader* newSlab(std::size_t bytes) {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (pool.rangeEnd == nullptr) {
        pool.rangeNext = reserveRange();
        pool.rangeEnd = pool.rangeNext + kRangeBytes;
        links::poolBase =
            reinterpret_cast<std::uintptr_t>(pool.rangeNext) - links::kFirstPoolOffset;
    }
    if (static_cast<std::size_t>(pool.rangeEnd - pool.rangeNext) < rounded ||
        mprotect(pool.rangeNext, rounded, PROT_READ | PROT_WRITE) != 0)
        throw std::bad_alloc();
    void* memory = pool.rangeNext;
    pool.rangeNext += rounded;
    auto* slab = ::new (memory) SlabHeader{pool.slabs};
    pool.slabs = slab;
    pool.taken += rounded;
    return slab;
}

void* carve(std::size_t blockBytes) {
    if (static_cast<std::size_t>(pool.bumpEnd - pool.bump) < blockBytes) {
        // The tail of the previous slab is abandoned; at most 511 bytes per slab.
        SlabHeader* slab = newSlab(kSlabBytes);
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
        --pool.freeCounts[c];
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
    ++pool.freeCounts[c];
}

namespace {

bool runWorthwhile(std::size_t size, std::size_t blocks) {
    return size <= kLargestPooled && blocks * (classOf(size) + 1) * kGranule >= kSlabBytes / 2;
}

}  // namespace

PoolRun poolAllocateRun(std::size_t size, std::size_t count) {
    const std::size_t c = classOf(size);
    if (!runWorthwhile(size, count) || pool.freeLists[c] != nullptr) return {};
    const std::size_t blockBytes = (c + 1) * kGranule;
    char* run = reinterpret_cast<char*>(newSlab(sizeof(SlabHeader) + count * blockBytes)) +
                sizeof(SlabHeader);
    return {run, blockBytes};
}

void poolAllocateMany(std::size_t size, std::size_t count, void** blocks) {
    if (!runWorthwhile(size, count)) {
        for (std::size_t i = 0; i < count; ++i) blocks[i] = poolAllocate(size);
        return;
    }
    // Blocks freed earlier come first, so that a TIN triangulated again and again
    // keeps reusing its memory; the rest is a run, contiguous and in order, whose
    // blocks are freed one by one later.
    const std::size_t c = classOf(size);
    const std::size_t blockBytes = (c + 1) * kGranule;
    std::size_t i = 0;
    for (; i < count && pool.freeLists[c]; ++i) {
        blocks[i] = pool.freeLists[c];
        pool.freeLists[c] = pool.freeLists[c]->next;
        --pool.freeCounts[c];
    }
    if (i == count) return;
    char* block = reinterpret_cast<char*>(newSlab(sizeof(SlabHeader) + (count - i) * blockBytes)) +
                  sizeof(SlabHeader);
    for (; i < count; ++i, block += blockBytes) blocks[i] = block;
}

namespace links {

namespace {
// Slot 0 is null; the table itself is made at the first address outside the pool.
constinit void* const nullSlot[1] = {nullptr};
}  // namespace

constinit std::uintptr_t poolBase = std::uintptr_t{1} << 63;
constinit void* const* slotTable = nullSlot;

std::uint32_t slotFor(const void* p) {
    // Few distinct addresses come here (items on the stack of tests and
    // probes), each once; the lock keeps the table whole should two threads
    // ever meet here.
    static std::mutex lock;
    static auto* known = new std::unordered_map<const void*, std::uint32_t>;  // kept to the end
    static void** table = nullptr;
    const std::lock_guard<std::mutex> held(lock);
    if (const auto found = known->find(p); found != known->end()) return found->second;
    if (table == nullptr) {
        void* memory = mmap(nullptr, kSlots * sizeof(void*), PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        table = static_cast<void**>(memory);
        slotTable = table;
    }
    const auto code = static_cast<std::uint32_t>(known->size() + 1);
    if (code >= kSlots) throw std::bad_alloc();
    table[code] = const_cast<void*>(p);
    known->emplace(p, code);
    return code;
}

}  // namespace links

PoolUsage poolUsage() {
    PoolUsage usage{pool.taken, 0};
    for (std::size_t c = 0; c < kClassCount; ++c)
        usage.free += pool.freeCounts[c] * (c + 1) * kGranule;
    return usage;
}

#endif

}  // namespace vorn
