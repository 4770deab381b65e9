/*
 * Builds the breakline test sets. Each set places breakline vertices through addPoint, which moves
 * them into UTM-like coordinates and gives them a sloping elevation, then joins vertex indices
 * into segments. It then scatters seeded random points over a box around the shape, so the same
 * arguments always give the same set.
 */
#include "bench/BreaklineSets.h"

#include <cmath>

#include "bench/SplitMix.h"

namespace vorn::bench {
namespace {

constexpr double kOriginX = 500000.0;
constexpr double kOriginY = 5000000.0;

// Adds a point at (x, y) from the origin with a gently sloping elevation.
std::size_t addPoint(BreaklineSet& set, double x, double y) {
    // The elevation rises 0.01 per metre east and falls 0.02 per metre north: (10, 5) gets 100.0.
    set.points.push_back({kOriginX + x, kOriginY + y, 100.0 + 0.01 * x - 0.02 * y});
    return set.points.size() - 1;
}

void scatterPoints(BreaklineSet& set, std::size_t count, double x0, double y0, double x1, double y1,
                   std::uint64_t seed) {
    Random random(seed);
    for (std::size_t i = 0; i < count; ++i) {
        // x is drawn in its own statement before y, which fixes the draw order. If both draws sat
        // in one call's arguments, their order would be unspecified.
        const double x = random.between(x0, x1);
        addPoint(set, x, random.between(y0, y1));
    }
}

void addChain(BreaklineSet& set, const std::vector<std::size_t>& chain, bool closed) {
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        set.segments.emplace_back(chain[i], chain[i + 1]);
    // A chain of n vertices gives n-1 segments, or n when closed, where the last vertex joins back
    // to the first.
    if (closed) set.segments.emplace_back(chain.back(), chain.front());
}

}  // namespace

BreaklineSet sawToothPolygon(std::size_t segments, std::uint64_t seed) {
    constexpr double kWidth = 1.0, kLength = 50.0 * kWidth, kBelow = 10.0;
    BreaklineSet set;
    // The teeth take all but the three straight segments that close the polygon.
    const std::size_t teethSegments = segments - 3;
    std::vector<std::size_t> chain;
    double x = 0;
    for (std::size_t k = 0; k <= teethSegments; ++k) {
        x = kWidth * (static_cast<double>(k / 2) + (k % 2 == 0 ? 0.0 : 0.5));
        chain.push_back(addPoint(set, x, k % 2 == 0 ? 0.0 : kLength));
    }
    // The two corners below the base, plus the closing segment back to the first vertex, make the
    // three straight segments. x is still the last tooth vertex's x.
    chain.push_back(addPoint(set, x, -kBelow));
    chain.push_back(addPoint(set, 0.0, -kBelow));
    addChain(set, chain, true);
    // As many points are scattered as there are segments, in a box 2 m larger than the polygon on
    // every side.
    scatterPoints(set, segments, -2.0, -kBelow - 2.0, x + 2.0, kLength + 2.0, seed);
    return set;
}

BreaklineSet nestedPolylines(std::size_t lines, std::size_t vertices, std::uint64_t seed) {
    // The chord between two vertices 0.005 rad apart lies at most 0.0003 m
    // inside its arc, well within the 0.001 m between arcs, so none cross.
    constexpr double kRadius = 100.0, kGap = 1e-3, kStep = 0.005;
    BreaklineSet set;
    for (std::size_t k = 0; k < lines; ++k) {
        // Each arc lies 1 mm further out than the one before: arc 3 has a radius of 100.003 m.
        const double radius = kRadius + kGap * static_cast<double>(k);
        std::vector<std::size_t> chain;
        for (std::size_t i = 0; i < vertices; ++i) {
            // Odd arcs are shifted by half a step, 0.0025 rad or about 0.25 m, so their vertices
            // fall between those of their neighbours.
            const double angle = kStep * (static_cast<double>(i) + (k % 2 == 0 ? 0.0 : 0.5));
            chain.push_back(addPoint(set, radius * std::cos(angle), radius * std::sin(angle)));
        }
        addChain(set, chain, false);
    }
    scatterPoints(set, 2000, -kRadius - 2.0, -kRadius - 2.0, kRadius + 2.0, kRadius + 2.0, seed);
    return set;
}

BreaklineSet breaklineFan(std::size_t spokes, std::uint64_t seed) {
    constexpr double kStep = 0.001;
    constexpr double kLengths[] = {100.0, 70.0, 40.0};
    BreaklineSet set;
    const std::size_t hub = addPoint(set, 0.0, 0.0);
    for (std::size_t k = 0; k < spokes; ++k) {
        // Spoke lengths cycle through 100, 70 and 40 m by k mod 3: spoke 4 is 70 m long at 0.004
        // rad.
        const double angle = kStep * static_cast<double>(k), length = kLengths[k % 3];
        set.segments.emplace_back(
            hub, addPoint(set, length * std::cos(angle), length * std::sin(angle)));
    }
    // The scatter box reaches 5 m above a 100 m spoke at angle spokes*kStep, one step past the
    // last spoke: 100 spokes give about 14.98 m.
    const double top = 100.0 * std::sin(kStep * static_cast<double>(spokes)) + 5.0;
    scatterPoints(set, 2000, -5.0, -5.0, 105.0, top, seed);
    return set;
}

}  // namespace vorn::bench
