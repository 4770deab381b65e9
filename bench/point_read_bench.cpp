// Reading an x y z point file into a Tin's pending nodes (what `vorn
// triangulate` times as "read") against a bare loop in the same run that reads
// the same file whole and parses three numbers a line with std::from_chars,
// summing them: it builds nothing and checks nothing. Wall-clock times, best
// of --reps, with the throughput of each.
//
//   point_read_bench [--points 1000000] [--sets uniform,survey,grid] [--reps 5]
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/PointSets.h"
#include "model/PointReader.h"
#include "model/SafeFile.h"
#include "model/Shallow.h"
#include "model/Tin.h"

namespace {

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bare loop: the file's bytes, then three numbers per line that is not a comment.
double bareRead(const std::string& path, long long& points) {
    // The clock starts before the file is opened, so the bare time includes reading the file from
    // disk as well as parsing it.
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    double sum = 0;
    points = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* eol = std::find(p, end, '\n');
        // Only a '#' in a line's first byte marks a comment. An empty line starts with '\n', so it
        // fails to parse and counts no point.
        if (*p != '#') {
            double v[3];
            const char* q = p;
            int got = 0;
            for (; got < 3; ++got) {
                while (q < eol && *q == ' ') ++q;
                const auto [next, ec] = std::from_chars(q, eol, v[got]);
                // Parsing stops at the first field that is not a number. For example, "1.5 2 x"
                // gives got = 2, and that line is not counted.
                if (ec != std::errc()) break;
                q = next;
            }
            // Text after the third number is ignored.
            if (got == 3) {
                sum += v[0] + v[1] + v[2];
                ++points;
            }
        }
        p = eol + 1;
    }
    const double elapsed = seconds(start);
    if (sum == 0.125) std::printf(" ");  // keeps the sum alive
    return elapsed;
}

// A fresh Tin is built each call, so pending nodes from earlier reps do not accumulate. Its
// construction falls outside the timed span.
double ourRead(const std::string& path, long long& points) {
    vorn::Shallow physics;
    vorn::Tin tin(physics);
    const auto start = std::chrono::steady_clock::now();
    const vorn::PointReadResult read = vorn::readPoints(path, tin);
    const double elapsed = seconds(start);
    // A failed read reports -1, which can never equal the bare count, so main stops with status 1.
    points = read.ok() ? read.count : -1;
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t count = 1000000;
    std::vector<std::string> sets = {"uniform", "survey", "grid"};
    int reps = 5;
    // Options are read in pairs, so a last option without a value is silently ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const std::string value = argv[i + 1];
        if (arg == "--points") {
            count = std::strtoull(value.c_str(), nullptr, 10);
        } else if (arg == "--reps") {
            reps = std::max(1, std::atoi(value.c_str()));
        } else if (arg == "--sets") {
            sets.clear();
            std::stringstream list(value);
            for (std::string set; std::getline(list, set, ',');) sets.push_back(set);
        } else {
            std::fprintf(stderr, "point_read_bench: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    // One path, named after the point count, is reused and overwritten for every set.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("point_read_bench." + std::to_string(count) + ".xyz"))
                                 .string();
    std::printf("%-8s %9s %8s %10s %10s %9s %9s %9s\n", "set", "points", "MB", "ours [s]",
                "bare [s]", "ours MB/s", "bare MB/s", "ours/bare");
    for (const std::string& set : sets) {
        {
            vorn::SafeFile file(path);
            if (!file.open()) return 1;
            std::fprintf(file.stream(), "# %s points\n", set.c_str());
            for (const auto& p : vorn::bench::makePoints(set, count, 1))
                std::fprintf(file.stream(), "%.3f %.3f %.3f\n", p.x, p.y, p.z);
            // finish is told whether the stream saw a write error; a false result ends the run
            // before anything is timed.
            if (!file.finish(std::ferror(file.stream()) == 0)) return 1;
        }
        const double megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
        // Starting at 1e30 lets the first rep's time become the minimum.
        double ours = 1e30, bare = 1e30;
        long long ourPoints = 0, barePoints = 0;
        // Ours and the bare loop alternate within each rep rather than running all of one and then
        // the other.
        for (int r = 0; r < reps; ++r) {
            ours = std::min(ours, ourRead(path, ourPoints));
            bare = std::min(bare, bareRead(path, barePoints));
        }
        // Only the counts from the last rep are compared.
        if (ourPoints != barePoints) {
            std::printf("%-8s points differ: %lld against %lld\n", set.c_str(), ourPoints,
                        barePoints);
            return 1;
        }
        // The ratio ours/bare is above 1 when ours is slower. For example, 40 MB read in 0.2 s
        // shows as 200 MB/s.
        std::printf("%-8s %9lld %8.1f %10.3f %10.3f %9.0f %9.0f %9.2f\n", set.c_str(), ourPoints,
                    megabytes, ours, bare, megabytes / ours, megabytes / bare, ours / bare);
    }
    // The file is removed only after every set has run; the early returns leave it in place.
    std::filesystem::remove(path);
    return 0;
}
