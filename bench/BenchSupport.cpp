/*
 * Helpers shared by the reach benchmarks: timing a piece of work, printing doubles exactly,
 * writing the generated reach as a bed file, and working out the fill spacing for a wanted node
 * count.
 */
#include "bench/BenchSupport.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "bench/PointSets.h"
#include "bench/Reach.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/TopographyFile.h"

namespace vorn::bench {

double secondsOf(const std::function<void()>& work) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string exactText(double v) {
    char text[64];
    // Seventeen significant digits are enough for any double to read back unchanged: 0.1 prints as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

std::string writeReachBed(const std::string& path, std::size_t points,
                          std::size_t breaklineSegments) {
    Shallow physics;
    Tin reach(physics);
    ReachOptions options;
    options.points = points;
    options.breaklineSegments = breaklineSegments;
    buildReach(reach, options);
    // The reach is written as buildReach leaves it, with no triangulation first.
    return writeTopographyFile(path, reach);
}

double reachFillSpacing(std::size_t points, double nodes) {
    // The loops: the surveyed strip 230 m wide less 5 m at each end, less the island.
    const double area = (surveyLength(points) - 10.0) * 230.0 - 100.0 * 30.0;
    // In an equilateral grid of spacing s each node covers sqrt(3)/2 s^2, so s = sqrt(area / nodes
    // / (sqrt(3)/2)). An area of 1,000,000 m^2 with 1,000,000 nodes gives about 1.07 m.
    return std::sqrt(area / nodes / (std::sqrt(3.0) / 2.0));
}

}  // namespace vorn::bench
