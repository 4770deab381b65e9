/*
 * Gives each array its own anonymous private mapping. The constructor maps it, and the destructor
 * and move assignment unmap it. release() gives whole pages back with madvise and keeps the
 * mapping.
 */
#include "model/ReleasableArray.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <utility>

namespace vorn {
namespace {

std::size_t pageBytes() {
    // Asked of the system once, on the first call, and then reused.
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

}  // namespace

// A zero size maps one byte, since mmap rejects a zero length.
ReleasedPages::ReleasedPages(std::size_t bytes) : size_(bytes == 0 ? 1 : bytes) {
    void* memory = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    memory_ = static_cast<char*>(memory);
}

ReleasedPages::~ReleasedPages() {
    if (memory_ != nullptr) munmap(memory_, size_);
}

ReleasedPages::ReleasedPages(ReleasedPages&& other) noexcept
    : memory_(std::exchange(other.memory_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ReleasedPages& ReleasedPages::operator=(ReleasedPages&& other) noexcept {
    if (this != &other) {
        if (memory_ != nullptr) munmap(memory_, size_);
        memory_ = std::exchange(other.memory_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void ReleasedPages::release(std::size_t from, std::size_t to) {
    const std::size_t page = pageBytes();
    // `from` rounds up and the clamped `to` rounds down to page boundaries. With 4096-byte pages,
    // [100, 9000) gives [4096, 8192), which is one page.
    const std::size_t first = (from + page - 1) / page * page;
    const std::size_t end = (to < size_ ? to : size_) / page * page;
    // The mapping stays: only its pages go, so no other allocation can land
    // in the gap before the whole array is unmapped.
    if (first < end) madvise(memory_ + first, end - first, MADV_DONTNEED);
}

}  // namespace vorn
