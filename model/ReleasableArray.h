#pragma once
#include <cstddef>
#include <type_traits>
#include <utility>

namespace vorn {

// Memory mapped for one working array alone. Its pages come in zeroed as
// they are first touched, and go back to the system when it is freed, which
// heap memory of the same size often does not: the C library keeps freed
// blocks of up to tens of megabytes for reuse. Pages can also go back while
// the array is still in use: a pass that reads the records once, front to
// back, hands back what lies behind it, so the records and what the pass
// makes from them are never all resident at once.
class ReleasedPages {
public:
    ReleasedPages() = default;
    explicit ReleasedPages(std::size_t bytes);  // throws std::bad_alloc
    ~ReleasedPages();
    ReleasedPages(ReleasedPages&& other) noexcept;
    ReleasedPages& operator=(ReleasedPages&& other) noexcept;

    char* bytes() const { return memory_; }
    // Gives back the whole pages inside [from, to) (byte offsets); bytes on a
    // page that reaches outside the span are kept. Given-back pages read as
    // zero if touched again.
    void release(std::size_t from, std::size_t to);

private:
    char* memory_ = nullptr;
    std::size_t size_ = 0;
};

template <class Record>
class ReleasableArray {
    static_assert(std::is_trivially_copyable_v<Record> && std::is_trivially_destructible_v<Record>);

public:
    ReleasableArray() = default;  // empty; assigning an empty array frees one
    explicit ReleasableArray(std::size_t count) : pages_(count * sizeof(Record)), size_(count) {}
    ReleasableArray(ReleasableArray&& other) noexcept
        : pages_(std::move(other.pages_)), size_(std::exchange(other.size_, 0)) {}
    ReleasableArray& operator=(ReleasableArray&& other) noexcept {
        if (this != &other) {
            pages_ = std::move(other.pages_);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }

    Record& operator[](std::size_t i) { return data()[i]; }
    const Record& operator[](std::size_t i) const { return data()[i]; }
    Record* data() const { return reinterpret_cast<Record*>(pages_.bytes()); }
    std::size_t size() const { return size_; }
    // Records [from, to) are done with; their whole pages go back.
    void release(std::size_t from, std::size_t to) {
        pages_.release(from * sizeof(Record), to * sizeof(Record));
    }

private:
    ReleasedPages pages_;
    std::size_t size_ = 0;
};

}  // namespace vorn
