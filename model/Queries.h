#pragma once

namespace vorn {

class ItemList;
class Node;
class Tin;
class Triangle;

// Point queries built on Tin::locate. Each walk starts where the previous one
// ended, so callers that visit nearby points in order pay little per query.

// Gives every node of `nodes`, in order, the values of `source` at its working
// position: 0 when all lie in `source`, -1 at the first that does not (the
// nodes before it keep their new values). The nodes keep their positions.
// A node within kHullTolerance of the source's hull counts as inside and takes
// the values of the hull triangle beside it: a node made along a hull side
// (boundary nodes between loop vertices) may round to just outside it.
inline constexpr double kHullTolerance = 0.001;
int interpolateNodes(ItemList& nodes, Tin& source);

// Gives `node` the values of `triangle` at (x, y) and puts it exactly there,
// where interpolating the corners' positions would leave it a rounding away.
void takeValuesAt(const Triangle& triangle, double x, double y, Node& node);

// Elevation of the triangle's centroid (mean of its corners) minus the
// elevation `other` gives there; 0 when the centroid lies outside `other`.
double centroidDifference(const Triangle& triangle, Tin& other);

// Fills `target` with the position and values of `tin` at (x, y). False, with
// `target` untouched, when the point lies outside the triangulation. The
// triangle found may be inactive; callers that need the active region test
// `tin.triangles.current()`'s status or use locate themselves.
bool interpolateAtPoint(Tin& tin, double x, double y, Node& target);

}  // namespace vorn
