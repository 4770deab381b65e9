#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "bench/PointSets.h"

namespace vorn::bench {

// Breaklines that are hard to make triangle sides: long thin shapes with small
// angles between neighbouring segments, each over scattered survey points.
// Deterministic like the point sets, in the same UTM-like coordinates. No two
// segments of a set cross, touch or overlap.
struct BreaklineSet {
    std::vector<Point3> points;
    std::vector<std::pair<std::size_t, std::size_t>> segments;  // indices into points
};

// A closed saw-tooth polygon of `segments` segments (at least 4): teeth 1 m wide
// and 50 m long standing on a base line, closed 10 m below it, among as many
// scattered points.
BreaklineSet sawToothPolygon(std::size_t segments, std::uint64_t seed);

// `lines` polylines of `vertices` vertices each along nested arcs of radius
// 100 m, 0.001 m apart: vertices 0.5 m apart along each arc, staggered by half
// that from one arc to the next, among 2,000 scattered points.
BreaklineSet nestedPolylines(std::size_t lines, std::size_t vertices, std::uint64_t seed);

// `spokes` breaklines from one node, 0.001 rad apart, 100, 70 and 40 m long in
// turn, among 2,000 scattered points.
BreaklineSet breaklineFan(std::size_t spokes, std::uint64_t seed);

}  // namespace vorn::bench
