#pragma once
// What the benchmarks read of their own process: CPU time of this thread or of
// the whole process, and resident memory from /proc/self/status.
#include <time.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace vorn::bench {

// This thread's CPU time: on a machine shared with builds it varies less than
// the wall-clock.
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// CPU time of the whole process, all threads together.
inline double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// A field of /proc/self/status in bytes ("VmHWM:" peak resident set, "VmRSS:"
// current resident set); 0 when unknown.
inline long long statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0) {
            std::istringstream fields(line.substr(length));
            long long kib = 0;
            fields >> kib;
            return kib * 1024;
        }
    }
    return 0;
}

}  // namespace vorn::bench
