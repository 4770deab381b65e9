// Writes the bed topography file of a generated river reach (survey points,
// bank breaklines, exterior and island boundary loops), such as the bundled
// examples/reach.bed:
//   vorn_make_reach OUT.bed [--points N] [--breaklines N] [--seed S] [--no-boundary]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/Reach.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/TopographyFile.h"

namespace {

// Prints the usage line and returns 2, the exit code main hands back for any argument it cannot
// use and for a missing output path, kept apart from the 1 of a failed write.
int usage() {
    std::fprintf(stderr,
                 "usage: vorn_make_reach OUT.bed [--points N] [--breaklines N] [--seed S] "
                 "[--no-boundary]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    vorn::bench::ReachOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A value option needs an argument after it; when it is last, it falls through to the
        // branches below and, since it starts with '-', ends in usage. strtoull reads non-numeric
        // text as 0, so "--points abc" asks for zero points.
        if ((arg == "--points" || arg == "--breaklines" || arg == "--seed") && i + 1 < argc) {
            const unsigned long long value = std::strtoull(argv[++i], nullptr, 10);
            if (arg == "--points") {
                options.points = value;
            } else if (arg == "--breaklines") {
                options.breaklineSegments = value;
            } else {
                options.seed = value;
            }
        } else if (arg == "--no-boundary") {
            options.boundary = false;
        } else if (out.empty() && !arg.empty() && arg[0] != '-') {
            out = arg;
        } else {
            return usage();
        }
    }
    if (out.empty()) return usage();

    // shallow is declared before tin, which is built from it, so it exists for tin's whole life.
    vorn::Shallow shallow;
    vorn::Tin tin(shallow);
    vorn::bench::buildReach(tin, options);
    // An empty string means the file was written; any other text is the message printed before
    // exiting with 1.
    const std::string error = vorn::writeTopographyFile(out, tin);
    if (!error.empty()) {
        std::fprintf(stderr, "vorn_make_reach: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %d nodes, %d breaklines, %d boundary segments to %s\n", tin.nodes.count(),
                tin.breaklines.count(), tin.boundarySegments.count(), out.c_str());
    return 0;
}
