#pragma once
#include <functional>
#include <system_error>
#include <thread>

namespace vorn {

// Large sets are worth a second thread; below this many items it costs more
// than it gives.
constexpr int kParallelThreshold = 100000;

inline bool worthTwoThreads(std::size_t items) {
    return items >= static_cast<std::size_t>(kParallelThreshold) &&
           std::thread::hardware_concurrency() > 1;
}

// Runs `first` on a helper thread and `second` on this one, and returns when
// both are done. When no thread can be had, both run here, `first` first.
// The two must not touch the same data.
template <class First, class Second>
void inParallel(First&& first, Second&& second) {
    std::thread helper;
    try {
        helper = std::thread(std::ref(first));
    } catch (const std::system_error&) {
        first();
    }
    second();
    if (helper.joinable()) helper.join();
}

}  // namespace vorn
