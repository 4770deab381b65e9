#pragma once
#include <cstddef>
#include <vector>

namespace vorn {

class Element;
class ItemList;
class Node;
class Segment;
class Triangle;

// Navigation over a triangulation with exact orientation tests. These answer
// topological questions (which triangle, which side, which wedge), so no
// tolerance takes part in them; the tolerant walk of Tin::locate is for queries.

// The triangle on the other side of `e` as seen from `from`: `e` itself when it
// is a triangle; for a boundary segment linked into the triangulation, the
// triangle on its far side. Null at the hull.
Triangle* acrossFrom(const Triangle* from, Element* e);

// Takes a boundary segment out of the triangulation: the triangles on its two
// sides become each other's neighbours again.
void detachFromTriangles(Segment* segment);

// Every triangle that has `corner` as a corner, found by turning around it from
// `start` (which must have it) through neighbouring triangles and across linked
// boundary segments, one way and then the other until the hull. At most `limit`
// triangles are collected, so a damaged neighbour graph cannot make it loop.
void collectRing(const Node* corner, Triangle* start, std::vector<Triangle*>& ring,
                 std::size_t limit);

// The triangle whose counter-clockwise side runs from a to b, or null. Looks
// around a, starting at `start` when it has a as a corner, else at a's hint.
Triangle* triangleWithSide(const Node* a, const Node* b, Triangle* start,
                           std::vector<Triangle*>& scratch, std::size_t limit);

// Where the segment from a to b leaves a: the triangle at a whose wedge holds
// the direction to b.
struct Wedge {
    enum Kind {
        none,         // a is not in the triangulation, or no wedge holds b
        side,         // a to b is a side of `triangle` (in either direction)
        throughNode,  // `node`, a corner of `triangle`, lies on the segment between a and b
        crossing      // the segment crosses the side of `triangle` opposite a
    };
    Kind kind = none;
    Triangle* triangle = nullptr;
    Node* node = nullptr;
    int corner = -1;  // index of a in `triangle`
};
Wedge findWedge(Node* a, const Node* b, std::vector<Triangle*>& scratch, std::size_t limit);

// Where a point lies, found by an exact walk from `start`.
struct Placement {
    enum Kind { outside, inside, onSide, atCorner };
    Kind kind = outside;
    Triangle* triangle = nullptr;
    int index = -1;  // onSide: the corner opposite the side; atCorner: the corner
};
// When the walk takes more than `limit` steps (it can circle in a triangulation
// that is not Delaunay), every triangle of `triangles` is tested instead.
Placement placePoint(double x, double y, Triangle* start, const ItemList& triangles,
                     std::size_t limit);

// True when the open segments p0-p1 and q0-q1 cross at one point inside both.
bool crossStrictly(const Node* p0, const Node* p1, const Node* q0, const Node* q1);

}  // namespace vorn
