// Topography file speed: writing and reading a large bed file, against a bare
// std::from_chars loop over the same text in the same run.
//
//   topo_file_bench [--size N] [--breaklines N] [--reps N] [--seed S] [--file PATH]
//
// The TIN is a survey of --size nodes (1,000,000 by default) with --breaklines
// breakline segments (10,000) in chains of ten consecutive nodes along survey
// sections, and a thousand boundary segments; it is not triangulated.
// "write" formats the whole file in memory; "save" is the same plus writing
// it to --file through a temporary file and renaming it. "read" parses the text
// in memory into a fresh Tin: node records with their comments, breaklines with
// the crossing check, boundary records; "open" is the same plus loading the
// file. "bare" walks the same text, skips whitespace and converts every token
// with std::from_chars (skipping the words that are not numbers), summing the
// values; it allocates nothing and builds nothing. Times are wall-clock, best
// of --reps repetitions. MB/s counts the file's bytes.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bench/PointSets.h"
#include "model/Node.h"
#include "model/RivBound.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/ShallowNode.h"
#include "model/TextInput.h"
#include "model/Tin.h"
#include "model/TopographyFile.h"

namespace {

using Clock = std::chrono::steady_clock;
using vorn::bench::Point3;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Options {
    std::size_t size = 1'000'000;
    std::size_t breaklines = 10'000;
    int reps = 3;
    std::uint64_t seed = 7;
    std::string file =
        (std::filesystem::temp_directory_path() / "vorn_topo_file_bench.bed").string();
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (a == "--size") {
            o.size = std::strtoull(v, nullptr, 10);
        } else if (a == "--breaklines") {
            o.breaklines = std::strtoull(v, nullptr, 10);
        } else if (a == "--reps") {
            o.reps = std::max(1, std::atoi(v));
        } else if (a == "--seed") {
            o.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--file") {
            o.file = v;
        } else {
            return false;
        }
    }
    return o.size >= 2;
}

// Nodes as a bed editor holds them: some fixed or sliding, a few with comments.
void buildTin(vorn::Tin& tin, const std::vector<Point3>& points, std::size_t breaklineCount) {
    std::vector<vorn::Node*> nodes;
    nodes.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point3& p = points[i];
        vorn::Node* n = tin.physics->makeNode(static_cast<std::int32_t>(i + 1), p.x, p.y, p.z);
        static_cast<vorn::ShallowNode*>(n)->roughness = 0.03 + 0.001 * static_cast<double>(i % 40);
        if (i % 97 == 0) n->status = vorn::kFixed;
        if (i % 101 == 0) n->status = vorn::kSliding;
        if (i % 1000 == 0) n->setComment("bank pin");
        tin.nodes.append(n);
        nodes.push_back(n);
    }
    // Chains of ten segments between neighbours along one section: consecutive
    // survey points closer than 5 m.
    auto near = [&](std::size_t i) {
        return std::hypot(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y) < 5.0;
    };
    const std::size_t chains = (breaklineCount + 9) / 10;
    const std::size_t stride = chains > 0 ? points.size() / chains : points.size();
    std::int32_t number = 0;
    for (std::size_t c = 0; c < chains && static_cast<std::size_t>(number) < breaklineCount; ++c) {
        std::size_t start = c * stride;
        auto chainFits = [&](std::size_t s) {
            if (s + 11 > points.size()) return false;
            for (std::size_t k = 0; k < 10; ++k)
                if (!near(s + k)) return false;
            return true;
        };
        while (start + 11 < (c + 1) * stride && !chainFits(start)) ++start;
        if (!chainFits(start)) continue;
        for (std::size_t k = 0; k < 10 && static_cast<std::size_t>(number) < breaklineCount; ++k)
            tin.breaklines.append(
                new vorn::Segment(++number, nodes[start + k], nodes[start + k + 1]));
    }
    const vorn::RivBound inflow(0, nullptr, nullptr, 1, 12.5);
    for (std::int32_t i = 0; i < 1000 && static_cast<std::size_t>(i) + 1 < nodes.size(); ++i)
        tin.boundarySegments.append(
            tin.physics->makeBoundarySegment(i + 1, nodes[static_cast<std::size_t>(i)],
                                             nodes[static_cast<std::size_t>(i) + 1], &inflow));
}

struct ReadTimes {
    double nodes = 0, breaklines = 0, boundary = 0;
    double total() const { return nodes + breaklines + boundary; }
};

// Reads `text` into a fresh Tin; the Tin is destroyed outside the timing.
ReadTimes readOnce(const vorn::Shallow& shallow, const std::string& text, std::int32_t counts[3],
                   vorn::TopoReadReport& report) {
    auto tin = std::make_unique<vorn::Tin>(shallow);
    vorn::TextInput in = vorn::TextInput::view(text);
    ReadTimes t;
    auto start = Clock::now();
    counts[0] = tin->readNodes(in);
    t.nodes = secondsSince(start);
    start = Clock::now();
    counts[1] = tin->readBreaklines(in);
    t.breaklines = secondsSince(start);
    start = Clock::now();
    counts[2] = tin->readBoundary(in);
    t.boundary = secondsSince(start);
    report = tin->readReport;
    return t;
}

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Every whitespace-separated token through std::from_chars; words are skipped.
double bareLoop(const std::string& text, std::size_t& numbers) {
    const char* p = text.data();
    const char* end = p + text.size();
    double sum = 0;
    numbers = 0;
    while (p != end) {
        while (p != end && isBlank(*p)) ++p;
        if (p == end) break;
        double v;
        const auto [ptr, ec] = std::from_chars(p, end, v);
        if (ec == std::errc() && (ptr == end || isBlank(*ptr))) {
            sum += v;
            ++numbers;
            p = ptr;
        } else {
            while (p != end && !isBlank(*p)) ++p;
        }
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: topo_file_bench [--size N] [--breaklines N] [--reps N] [--seed S] "
                     "[--file PATH]\n");
        return 2;
    }
    const vorn::Shallow shallow;
    vorn::Tin tin(shallow);
    buildTin(tin, vorn::bench::surveyPoints(o.size, o.seed), o.breaklines);
    std::printf("bed TIN: %d nodes, %d breakline segments, %d boundary segments\n",
                tin.nodes.count(), tin.breaklines.count(), tin.boundarySegments.count());

    double write = 1e300, save = 1e300, read = 1e300, open = 1e300, bare = 1e300;
    ReadTimes best;
    std::string text;
    std::int32_t counts[3] = {0, 0, 0};
    vorn::TopoReadReport report;
    std::size_t numbers = 0;
    double checksum = 0;
    for (int rep = 0; rep < o.reps; ++rep) {
        auto start = Clock::now();
        text = vorn::topographyText(tin);
        write = std::min(write, secondsSince(start));

        start = Clock::now();
        const std::string error = vorn::writeTopographyFile(o.file, tin);
        save = std::min(save, secondsSince(start));
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }

        const ReadTimes t = readOnce(shallow, text, counts, report);
        if (t.total() < read) {
            read = t.total();
            best = t;
        }

        {
            auto back = std::make_unique<vorn::Tin>(shallow);
            start = Clock::now();
            const vorn::TopographyReadResult r = vorn::readTopographyFile(o.file, *back);
            open = std::min(open, secondsSince(start));
            if (!r.ok() || r.nodeCount != counts[0]) {
                std::fprintf(stderr, "reading %s failed: %s\n", o.file.c_str(), r.error.c_str());
                return 1;
            }
        }

        start = Clock::now();
        checksum = bareLoop(text, numbers);
        bare = std::min(bare, secondsSince(start));
    }
    std::filesystem::remove(o.file);

    const double mb = static_cast<double>(text.size()) / 1e6;
    std::printf("file: %.1f MB, %zu numbers (checksum %.6g)\n", mb, numbers, checksum);
    std::printf(
        "read back: %d nodes, %d breaklines, %d boundary segments; skipped %d nodes, "
        "refused %d breaklines, %d boundary records\n",
        counts[0], counts[1], counts[2], report.skippedNodeRecords, report.refusedBreaklines,
        report.skippedBoundaryRecords);
    std::printf("%-28s %9s %9s\n", "best of runs", "seconds", "MB/s");
    auto row = [&](const char* what, double s) {
        std::printf("%-28s %9.4f %9.1f\n", what, s, mb / s);
    };
    row("write (format in memory)", write);
    row("save (format + file)", save);
    row("read (parse in memory)", read);
    std::printf("  %-26s %9.4f\n", "node section", best.nodes);
    std::printf("  %-26s %9.4f\n", "breakline section", best.breaklines);
    std::printf("  %-26s %9.4f\n", "boundary section", best.boundary);
    row("open (load + parse)", open);
    row("bare from_chars loop", bare);
    std::printf("ratio read / bare: %.2f (target <= 1.5); read %.0f MB/s (target >= 200)\n",
                read / bare, mb / read);
    return 0;
}
