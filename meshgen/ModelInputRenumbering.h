#pragma once
#include <cstdint>

namespace vorn {

class Tin;

// Renumbers a triangulated mesh for a narrow band of the flow model's matrix,
// in reverse Cuthill-McKee order:
// - triangles are numbered 1..M in list order, inside (status 1) and outside;
// - starting from the first node of `nodes`, a breadth-first walk visits the
//   nodes: around each visited node, beginning at its hintElement, it turns one
//   way (across the side opposite the next corner) until the hull, a linked
//   boundary segment or the start comes back, then the other way from there,
//   taking the unvisited corners of every triangle passed in the order met;
//   those candidates join the walk fewest inside triangles first, in the order
//   met on a tie;
// - `nodes` becomes the visiting order reversed, followed by the nodes the walk
//   never reached in their previous order, and is numbered 1..N.
// Boundary segments and breaklines keep their numbers. Returns the number of
// nodes visited. A node whose hint is missing or does not have it as a corner
// starts from a triangle that does; each turn is bounded by the triangle count,
// so a damaged neighbour graph cannot make it loop.
std::int32_t renumberForNarrowBand(Tin& mesh);

// The bandwidth the flow model sees: the largest difference of node numbers
// between two corners of one inside triangle (0 without inside triangles).
std::int64_t meshBandwidth(const Tin& mesh);

}  // namespace vorn
