#pragma once
#include <cstdint>

#include "model/Tin.h"

namespace vorn {

class Triangle;

// What smoothMesh did, summed over its passes.
struct SmoothingReport {
    std::int32_t floatingMoved = 0;  // floating nodes given a position from their ring
    std::int32_t slidingMoved = 0;   // moves of sliding breakline and boundary nodes
    std::int32_t deleted = 0;        // floating nodes found outside the boundary, now deleted
};

// Moves the mesh's nodes toward a weighted average of the triangles around
// them, `passes` times, on the current triangles (they are not rebuilt; the
// caller triangulates afterwards). Each pass:
//  1. Every floating node off the boundary whose hint triangle is inside gets
//     the target (S/W + P)/2 from its closed ring of triangles, each triangle e
//     weighing w(e) = (|dz(e)| b + (1 - b)) sqrt|A(e)| with b = sqrt(bias) and
//     dz(e) the elevation difference against `bed`, the node counted twice per
//     triangle. A floating node whose hint triangle is outside is deleted
//     (status 3). Targets are applied in step 4.
//  2. A sliding node between two consecutive breaklines A-N, N-B moves, at
//     once, to the projection of its ring target onto A-B, kept between 0.33333
//     and 0.66667 of the way from A.
//  3. A sliding node between two consecutive boundary segments A-N, N-B does
//     the same with the fan of inside triangles from A-N round to N-B, each
//     weighing sqrt|A(e)|, the node not counted on its own.
//  4. Every floating node takes its target.
// A node that moves gets elevation 100.0 and then the bed's values at its new
// position when the bed holds it. Nodes stay where they are when their ring
// is open (a floating node on the hull of the triangulation), when they have
// no hint triangle, when the triangles round them weigh nothing, or when the
// segment after theirs does not start at them (the last segment of a loop).
// Fixed nodes never move. `bias` is taken within 0..1.
SmoothingReport smoothMesh(Tin& mesh, Tin& bed, int passes, double bias,
                           const ProgressCallback& progress = {});

// Adds a node in the middle of each boundary segment that is the longest side
// of a poor inside triangle (quality index strictly below `threshold`) with no
// other boundary segment among its neighbours, through Tin::splitSegment: the
// node goes to the end of `nodes`, sliding when the segment starts at a fixed
// or sliding node. The triangles are left as they were, so the next
// triangulation places the new nodes. Returns the count of splits.
std::int32_t splitPoorBoundaryTriangles(Tin& mesh, double threshold);

// Which side of the triangle counts as its longest (side i opposite corner i),
// with lengths d0 = |P1P2|, d1 = |P2P0|, d2 = |P0P1|: side 0 when d0 is
// strictly the longest, else side 1 when d1 strictly exceeds d0 and d2, else
// side 2. A tie for the longest therefore gives side 2, even when side 2 is
// the shortest (d0 = d1 > d2).
int longestSide(const Triangle& triangle);

}  // namespace vorn
