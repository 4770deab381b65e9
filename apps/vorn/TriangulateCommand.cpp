#include "TriangulateCommand.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "model/Perturbation.h"
#include "model/PointReader.h"
#include "model/Shallow.h"
#include "model/Sms2dmWriter.h"
#include "model/Tin.h"

namespace vorn::cli {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

Perturbation perturbationFor(PerturbationRule rule) {
    switch (rule) {
        case PerturbationRule::ice:
            return Perturbation::iceEditor();
        case PerturbationRule::bed:
            return Perturbation::bedEditor();
        case PerturbationRule::mesh:
            break;
    }
    return Perturbation::meshGenerator();
}

// A progress line on a terminal, rewritten in place; redrawn only when the
// shown percentage or the stage changes.
class ProgressLine {
public:
    void update(const char* stage, double fraction) {
        const int percent = static_cast<int>(fraction * 100.0 + 0.5);
        if (percent == lastPercent_ && stage == lastStage_) return;
        lastPercent_ = percent;
        lastStage_ = stage;
        std::fprintf(stderr, "\r%-24s %3d%%", stage != nullptr ? stage : "", percent);
        std::fflush(stderr);
        shown_ = true;
    }
    void clear() {
        if (!shown_) return;
        std::fprintf(stderr, "\r%32s\r", "");
        std::fflush(stderr);
        shown_ = false;
    }

private:
    int lastPercent_ = -1;
    const char* lastStage_ = nullptr;
    bool shown_ = false;
};

}  // namespace

int runTriangulate(const TriangulateOptions& options) {
    Shallow physics;
    Tin tin(physics);

    const Clock::time_point readStart = Clock::now();
    const PointReadResult read = readPoints(options.input, tin);
    const double readSeconds = secondsSince(readStart);
    if (!read.ok()) {
        std::fprintf(stderr, "vorn: %s\n", read.error.c_str());
        return 1;
    }
    if (read.skipped > 0) {
        std::fprintf(stderr,
                     "vorn: warning: skipped %lld malformed line(s) in %s (first at line %lld)\n",
                     static_cast<long long>(read.skipped), options.input.c_str(),
                     static_cast<long long>(read.firstSkippedLine));
    }
    tin.commitNewNodes();
    if (!options.quiet) {
        std::printf("read: %lld points in %.3f s\n", static_cast<long long>(read.count),
                    readSeconds);
    }
    if (read.count < 3) {
        std::fprintf(stderr, "vorn: warning: %lld point(s) cannot be triangulated\n",
                     static_cast<long long>(read.count));
    }

    MinstdRandom seeded(options.seed.value_or(1));
    tin.perturbation = perturbationFor(options.rule);
    if (options.seed) {
        tin.perturbation.random = &seeded;
        tin.perturbation.reseedFromClock = false;
    }

    ProgressLine progress;
    if (!options.quiet && isatty(STDERR_FILENO) != 0) {
        tin.progress = [&progress](const char* stage, double fraction) {
            progress.update(stage, fraction);
        };
    }
    const Clock::time_point triangulateStart = Clock::now();
    const std::int32_t triangles = tin.triangulate();
    const double triangulateSeconds = secondsSince(triangulateStart);
    progress.clear();

    std::printf("nodes: %d  set aside: %d  triangles: %d  time: %.3f s\n", tin.nodes.count(),
                tin.setAsideNodes.count(), triangles, triangulateSeconds);

    if (!options.output.empty()) {
        const Clock::time_point writeStart = Clock::now();
        const Sms2dmResult written = writeSms2dm(tin, options.output);
        if (!written.ok()) {
            std::fprintf(stderr, "vorn: %s\n", written.error.c_str());
            return 1;
        }
        if (!options.quiet) {
            std::printf("wrote: %s (%d nodes, %d triangles) in %.3f s\n", options.output.c_str(),
                        written.nodes, written.triangles, secondsSince(writeStart));
        }
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace vorn::cli
