// Grid dump speed: the bed editor's "Dump grid csv file" on a surveyed reach,
// sampling, formatting and writing included, against a bare loop over the
// same grid points that only locates them, in the same run.
//
//   csv_bench [--size N] [--points N] [--set survey|uniform|grid] [--reps N] [--seed S]
//             [--file PATH]
//
// The bed has --size nodes (1,000,000 by default), made from --seed. The grid covers the box the
// editor offers (computeBounds(0.01)) with the spacing that gives about --points sample points
// (1,000,000). "ours" is sampleGrid (nodes made in a Tin of their own, located, interpolated) and
// writeCsvFile (rows formatted, written to a temporary file and renamed over --file); the samples
// are freed outside the timing. "bare" computes the same coordinates by the same repeated addition
// and calls Tin::locate on each, row by row west to east, counting the
// triangles found; it makes, formats and writes nothing. "bare, back and forth"
// is the same loop with every other row located east to west, the order ours
// uses. Times are wall-clock, best of --reps runs, run alternately.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bench/PointSets.h"
#include "editors/CsvExtracts.h"
#include "model/Node.h"
#include "model/Shallow.h"
#include "model/ShallowNode.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int usage() {
    std::fprintf(stderr,
                 "usage: csv_bench [--size N] [--points N] [--set survey|uniform|grid] "
                 "[--reps N] [--seed S] [--file PATH]\n");
    return 2;
}

struct Box {
    double x1, y1, x2, y2, s;
};

// Located points in active triangles.
std::size_t bareLocate(vorn::Tin& tin, const Box& box, bool backAndForth) {
    std::vector<double> xs;
    for (double x = box.x1; x < box.x2; x += box.s) xs.push_back(x);
    std::size_t found = 0;
    bool eastward = true;
    for (double y = box.y1; y < box.y2; y += box.s) {
        if (eastward) {
            for (const double x : xs) {
                const vorn::Triangle* t = tin.locate(x, y);
                found += t != nullptr && t->status == 1;
            }
        } else {
            for (auto it = xs.rbegin(); it != xs.rend(); ++it) {
                const vorn::Triangle* t = tin.locate(*it, y);
                found += t != nullptr && t->status == 1;
            }
        }
        if (backAndForth) eastward = !eastward;
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t size = 1000000;
    double wanted = 1000000;
    std::string kind = "survey";
    int reps = 3;
    std::uint64_t seed = 1;
    std::string file =
        (std::filesystem::temp_directory_path() / "vorn_csv_bench_grid.csv").string();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--size") {
            size = std::strtoull(value, nullptr, 10);
        } else if (arg == "--points") {
            wanted = std::strtod(value, nullptr);
        } else if (arg == "--set") {
            kind = value;
        } else if (arg == "--reps") {
            reps = std::max(1, std::atoi(value));
        } else if (arg == "--seed") {
            seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--file") {
            file = value;
        } else {
            return usage();
        }
    }
    const std::vector<vorn::bench::Point3> points = vorn::bench::makePoints(kind, size, seed);
    if (points.size() < 3 || !(wanted >= 1)) return usage();

    vorn::Shallow physics;
    vorn::Tin tin(physics);
    std::int32_t number = 0;
    for (const vorn::bench::Point3& p : points) {
        ++number;
        tin.nodes.append(
            new vorn::ShallowNode(number, p.x, p.y, p.z, 0.03 + 0.001 * (number % 40), 1.0, 0, 0));
    }
    const Clock::time_point triangulateStart = Clock::now();
    tin.triangulate();
    const double triangulateSeconds = secondsSince(triangulateStart);

    const std::array<double, 4> b = tin.computeBounds(0.01);
    Box box{b[0], b[1], b[2], b[3], std::sqrt((b[2] - b[0]) * (b[3] - b[1]) / wanted)};
    std::printf("bed: %zu %s nodes, %d triangles (triangulated in %.3f s)\n", points.size(),
                kind.c_str(), tin.triangles.count(), triangulateSeconds);
    std::printf("grid: x %.3f .. %.3f, y %.3f .. %.3f, spacing %.4f\n", box.x1, box.x2, box.y1,
                box.y2, box.s);

    double ours = std::numeric_limits<double>::infinity(), sampling = ours, writing = ours;
    double bare = ours, bareBackAndForth = ours;
    std::int32_t sampled = 0, outside = 0;
    std::size_t found = 0, foundBackAndForth = 0;
    for (int rep = 0; rep < reps; ++rep) {
        const Clock::time_point start = Clock::now();
        vorn::CsvSamples samples =
            vorn::sampleGrid(tin, vorn::CsvEditor::bed, box.x1, box.y1, box.x2, box.y2, box.s);
        const double sampleSeconds = secondsSince(start);
        if (!samples.ok()) {
            std::fprintf(stderr, "csv_bench: the grid was refused\n");
            return 1;
        }
        const Clock::time_point writeStart = Clock::now();
        const std::string error =
            vorn::writeCsvFile(file, samples.points->nodes, vorn::CsvColumns{});
        const double writeSeconds = secondsSince(writeStart);
        const double total = secondsSince(start);
        if (!error.empty()) {
            std::fprintf(stderr, "csv_bench: %s\n", error.c_str());
            return 1;
        }
        sampled = samples.points->nodes.count();
        outside = samples.outside;
        samples.points.reset();
        sampling = std::min(sampling, sampleSeconds);
        writing = std::min(writing, writeSeconds);
        ours = std::min(ours, total);

        Clock::time_point bareStart = Clock::now();
        found = bareLocate(tin, box, false);
        bare = std::min(bare, secondsSince(bareStart));
        bareStart = Clock::now();
        foundBackAndForth = bareLocate(tin, box, true);
        bareBackAndForth = std::min(bareBackAndForth, secondsSince(bareStart));
    }

    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    std::printf("points: %d sampled, %d outside the triangulation; bare found %zu and %zu\n",
                sampled, outside, found, foundBackAndForth);
    std::printf("file: %s, %.1f MB\n", file.c_str(), ec ? 0.0 : static_cast<double>(bytes) / 1e6);
    std::printf("ours (grid dump)        %.3f s   (sampling %.3f, formatting and writing %.3f)\n",
                ours, sampling, writing);
    std::printf("bare locate             %.3f s\n", bare);
    std::printf("bare, back and forth    %.3f s\n", bareBackAndForth);
    std::printf("ratio ours / bare       %.2f\n", ours / bare);
    std::filesystem::remove(file, ec);
    return 0;
}
