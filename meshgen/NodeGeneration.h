#pragma once
#include <cstdint>
#include <vector>

namespace vorn {

class Node;
class RandomSource;
class Segment;
class Tin;

// How the mesh generator populates a mesh: boundary loops, nodes along them,
// fills of the interior and refinement. Every operation adds to the target
// Tin's pending lists (newNodes, newBoundarySegments) or marks nodes; the next
// triangulation turns them into a mesh. "Inside" a Tin means in an active
// triangle. Nodes outside the bed, the boundary or the region are dropped.

struct MapPoint {
    double x, y;
};

// A node of `target`'s physics at (x, y) with the next number, kept in
// target.newNodes when `source` has a triangle there and `inside` an active
// one; it then takes `source`'s values. Otherwise destroyed: null.
Node* addNode(Tin& target, double x, double y, Tin& inside, Tin& source);

// Adds the polygon clicked by the user to the boundary Tin as a loop: an
// external loop (`external`) counter-clockwise, an internal one clockwise,
// reversing the vertices when needed. Vertices outside the bed are skipped.
// Commits the nodes and makes the loops sides of the boundary's triangulation.
void defineBoundary(Tin& boundary, std::vector<MapPoint> polygon, bool external, Tin& bed);

// Nodes along the loops of `boundary` about `spacing` apart (never more):
// vertices fixed, nodes between them sliding, with boundary segments that copy
// the condition of the segment they lie on. Returns the count of
// mesh.newBoundarySegments; nothing is made for a spacing that is not positive.
std::int32_t generateBoundaryNodes(Tin& mesh, double spacing, Tin& boundary, Tin& bed);

// A lattice of nearly equilateral triangles with spacing `s`, its rows at
// `angle` degrees (0 to 90), over the rectangle (x1, y1)-(x2, y2). A node is
// kept where `bed` has a triangle and `region` and `domain` active ones. Each
// position carries a jitter in [0, 0.005) drawn from `random`. Returns the
// count kept.
std::int32_t fillNodes(Tin& mesh, double s, double angle, double x1, double y1, double x2,
                       double y2, Tin& region, Tin& bed, Tin& domain, RandomSource& random);

// Nodes on rings about (xc, yc) from radius rmin outwards, `lines` to a ring,
// odd rings turned by half a step, the ring spacing growing with the radius,
// until the rings pass the bed's box. Kept where the bed has a triangle and
// `domain` an active one. Returns the count kept, or -1 without making
// anything when the rings could never reach the box (fewer than one line, a
// radius that is not positive, inputs that are not finite) or would need more
// than kMostRadialNodes candidates.
inline constexpr std::int64_t kMostRadialNodes = 50'000'000;
std::int32_t fillRadial(Tin& mesh, double xc, double yc, double rmin, int lines, double startAngle,
                        Tin& domain, Tin& bed);

// A node at the centroid of each active mesh triangle whose centroid the
// region holds (and, for refineLargeDifference, whose elevation differs from
// the bed's by more than `threshold`). Returns the count kept.
std::int32_t refineRegion(Tin& mesh, Tin& region, Tin& bed);
std::int32_t refineLargeDifference(Tin& mesh, Tin& region, Tin& bed, double threshold);

// The mesh boundary segment whose midpoint is nearest (x, y), counting only
// midpoints closer than 9.9; null when none is.
Segment* boundarySegmentNear(Tin& mesh, double x, double y);
// Splits `segment` of mesh.boundarySegments at t (clamped to [0.01, 0.99]) with
// a fixed node on the boundary, appended to mesh.nodes; the new second piece
// keeps the condition. Returns the new node.
Node* bisectBoundarySegment(Tin& mesh, Segment* segment, double t);

// After a boundary change: every sliding node at the end of a breakline chain
// (used by fewer than two breakline segments) becomes fixed.
void fixBreaklineEnds(Tin& mesh);

// Marks deleted every node of mesh.nodes and then mesh.newNodes that lies in a
// triangle of `region` (any status); fixed nodes refuse. Returns how many were.
std::int32_t deleteNodesInRegion(Tin& mesh, Tin& region);

}  // namespace vorn
