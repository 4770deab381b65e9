#pragma once
#include <cstdint>

namespace vorn {

class Tin;

// Where the renumbering's walk starts.
enum class NarrowBandStart {
    firstNode,       // the first node of the list
    peripheralNode,  // a pseudo-peripheral node of the first node's part of the mesh
};

// Renumbers a triangulated mesh for a narrow band of the flow model's matrix,
// in reverse Cuthill-McKee order:
// - triangles are numbered 1..M in list order, inside (active) and outside;
// - starting from the first node of `nodes`, or with `peripheralNode` from a
//   node far out found by repeated breadth-first searches over the same
//   neighbours from there (each from the node of least degree in the previous
//   one's last level, while the number of levels grows), a breadth-first walk
//   visits the nodes: around each visited node, beginning at its hintElement, it turns one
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
std::int32_t renumberForNarrowBand(Tin& mesh, NarrowBandStart start = NarrowBandStart::firstNode);

// The bandwidth the flow model sees: the largest difference of node numbers
// between two corners of one inside triangle (0 without inside triangles).
std::int64_t meshBandwidth(const Tin& mesh);

}  // namespace vorn
