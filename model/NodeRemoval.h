#pragma once
#include "model/ConstrainedFlips.h"

namespace vorn {

class Node;
class Tin;

// Takes `node` out of a made triangulation in place. Flips of the sides at the
// node bring it down to three triangles, which become one; then flips restore
// the constrained Delaunay property, leaving the sides in `kept` and linked
// boundary segments in place. The node goes from `nodes` to `setAsideNodes`
// with status kDeleted. False, with nothing changed, when the node lies on the
// hull, ends a kept side or a linked boundary segment, or has triangles of
// different status; false too, with only sides at the node flipped (the
// triangulation still valid), when no flip can take it lower, which only
// happens when it lies exactly on a diagonal of its ring.
bool removeNodeInPlace(Tin& tin, Node* node, const KeptSides& kept);

}  // namespace vorn
