// Writes a synthetic point file (x y z per line) such as the bundled sample
// reach in examples/:
//   vorn_make_sample OUT [--kind survey|uniform|grid] [--points N] [--seed S]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/PointSets.h"
#include "model/SafeFile.h"

namespace {

int usage() {
    std::fprintf(
        stderr,
        "usage: vorn_make_sample OUT [--kind survey|uniform|grid] [--points N] [--seed S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    // Defaults used when an option is not given: survey kind, 30000 points, seed 1.
    std::string kind = "survey";
    unsigned long long points = 30000;
    unsigned long long seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A value option with nothing after it falls through and, starting with '-', ends in
        // usage.
        if ((arg == "--kind" || arg == "--points" || arg == "--seed") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--kind") {
                kind = value;
            } else if (arg == "--points") {
                // strtoull gives 0 for text that is not a number, so "--points x" asks for no
                // points.
                points = std::strtoull(value.c_str(), nullptr, 10);
            } else {
                seed = std::strtoull(value.c_str(), nullptr, 10);
            }
        } else if (out.empty() && !arg.empty() && arg[0] != '-') {
            out = arg;
        } else {
            return usage();
        }
    }
    if (out.empty()) return usage();

    const auto pts = vorn::bench::makePoints(kind, points, seed);
    // An empty result with points requested is taken as an unknown kind; with --points 0 the check
    // is skipped, so any kind name passes and the file gets only its header line.
    if (pts.empty() && points > 0) {
        std::fprintf(stderr, "vorn_make_sample: unknown kind '%s'\n", kind.c_str());
        return 2;
    }
    // The file is opened, written through stream() and then committed; a failure at either end is
    // reported from error() and exits with 1.
    vorn::SafeFile file(out);
    if (!file.open()) {
        std::fprintf(stderr, "vorn_make_sample: %s\n", file.error().c_str());
        return 1;
    }
    // The '#' header repeats the kind, count and seed, so the file records how to make it again.
    std::fprintf(file.stream(),
                 "# Synthetic %s points, x y z in metres (vorn_make_sample --kind %s --points %llu "
                 "--seed %llu)\n",
                 kind.c_str(), kind.c_str(), points, seed);
    // Each point is one line of three values with three decimals, in metres.
    for (const auto& p : pts) std::fprintf(file.stream(), "%.3f %.3f %.3f\n", p.x, p.y, p.z);
    if (!file.commit()) {
        std::fprintf(stderr, "vorn_make_sample: %s\n", file.error().c_str());
        return 1;
    }
    std::printf("wrote %zu points to %s\n", pts.size(), out.c_str());
    return 0;
}
