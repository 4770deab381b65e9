#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vorn {

// The codes behind Link (see below); the pool owns the address range and the
// slot table (ItemPool.cpp).
namespace links {

inline constexpr std::uint32_t kSlots = 1u << 20;  // codes below this are slots; 0 is null
inline constexpr std::uintptr_t kFirstPoolOffset = std::uintptr_t{kSlots} * 8;
inline constexpr std::uintptr_t kEndOffset = std::uintptr_t{1} << 35;  // 2^32 codes of 8 bytes
// Pool addresses are poolBase + 8 * code. Until the pool reserves its range
// poolBase lies where no address maps to a pool code.
extern std::uintptr_t poolBase;
extern void* const* slotTable;
std::uint32_t slotFor(const void* p);  // the slot of an address outside the pool

inline std::uint32_t encode(const void* p) {
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(p) - poolBase;
    if ((offset & 7) == 0 && offset - kFirstPoolOffset < kEndOffset - kFirstPoolOffset)
        return static_cast<std::uint32_t>(offset >> 3);
    return p == nullptr ? 0 : slotFor(p);
}

inline void* decode(std::uint32_t code) {
    return code < kSlots ? slotTable[code]
                         : reinterpret_cast<void*>(poolBase + (std::uintptr_t{code} << 3));
}

}  // namespace links

// A link between items (list neighbours, corners, neighbour elements, sides,
// hints) in 32 bits instead of a 64-bit pointer: a TIN holds about twenty of
// them per node. It reads and writes like a `T*`, and static_cast turns it
// into a pointer of a derived class, as it would the pointer.
//
// Items live in the pool's one reserved address range (ItemPool.h), so a link
// to one is its offset there in 8-byte units. Any other address (an item on
// the stack, a probe node) takes a slot of a small table, once per distinct
// address. Builds on the plain heap (sanitizers) keep the pointer itself, so
// that every use after free is still seen.
template <class T>
class Link {
public:
    Link() = default;
    // Explicit, so that `c ? link : pointer` has one meaning: the pointer.
    explicit Link(T* p) { set(p); }
    Link(std::nullptr_t) {}  // NOLINT: implicit, so that `c ? link : nullptr` is a link
    Link& operator=(T* p) {
        set(p);
        return *this;
    }

    T* get() const {
#ifdef VORN_PLAIN_HEAP
        return p_;
#else
        return static_cast<T*>(links::decode(code_));
#endif
    }
    operator T*() const { return get(); }  // NOLINT: implicit, as a pointer
    T* operator->() const { return get(); }
    template <class U>
    requires(!std::is_same_v<T, U> && std::is_base_of_v<T, U>) explicit operator U*() const {
        return static_cast<U*>(get());
    }

private:
#ifdef VORN_PLAIN_HEAP
    void set(T* p) { p_ = p; }
    T* p_ = nullptr;
#else
    void set(T* p) { code_ = links::encode(p); }
    std::uint32_t code_ = 0;
#endif
};

}  // namespace vorn
