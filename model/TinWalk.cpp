/*
 * Navigates triangles through their neighbour links, deciding every orientation exactly on the
 * working positions workX and workY. acrossFrom steps over a side, looking through a boundary
 * segment linked between two triangles. collectRing uses it to gather the fan around a node, which
 * triangleWithSide and findWedge then search for a side or a direction. placePoint walks from a
 * start triangle toward a point and classifies where it lies. Every search stops at a limit the
 * caller gives.
 */
#include "model/TinWalk.h"

#include "model/ItemList.h"
#include "model/Node.h"
#include "model/Predicates.h"
#include "model/Segment.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

double orient(const Node* a, const Node* b, const Node* c) {
    return orient2d(a->workX, a->workY, b->workX, b->workY, c->workX, c->workY);
}

// Gives -1, 0 or 1.
int sign(double v) { return (v > 0) - (v < 0); }

// True when c lies on the ray from a through b (a, b, c collinear by the caller's test).
bool sameDirection(const Node* a, const Node* b, const Node* c) {
    // Dot product of a->b and a->c; for a = (0,0) and b = (2,0), c = (1,0) gives 2 (same
    // direction) and c = (-1,0) gives -2.
    return (b->workX - a->workX) * (c->workX - a->workX) +
               (b->workY - a->workY) * (c->workY - a->workY) >
           0;
}

Placement classify(Triangle* t, double x, double y) {
    const Node* n0 = t->nodes[0];
    const Node* n1 = t->nodes[1];
    const Node* n2 = t->nodes[2];
    // o[i] is the orientation of the point to the side opposite corner i.
    const double o[3] = {orient2d(n1->workX, n1->workY, n2->workX, n2->workY, x, y),
                         orient2d(n2->workX, n2->workY, n0->workX, n0->workY, x, y),
                         orient2d(n0->workX, n0->workY, n1->workX, n1->workY, x, y)};
    Placement p;
    int zeros = 0, zero = -1, nonZero = -1;
    for (int i = 0; i < 3; ++i) {
        // Any negative orientation means the point lies beyond that side, and the default
        // Placement is returned as outside.
        if (o[i] < 0) return p;  // outside
        if (o[i] == 0) {
            ++zeros;
            zero = i;
        } else {
            nonZero = i;
        }
    }
    p.triangle = t;
    if (zeros == 0) {
        p.kind = Placement::inside;
    } else if (zeros == 1) {
        p.kind = Placement::onSide;
        p.index = zero;
    } else if (zeros == 2) {
        // On two sides at once: the corner they share, opposite the third side.
        p.kind = Placement::atCorner;
        p.index = nonZero;
    } else {
        p = Placement{};  // a triangle without area contains nothing
    }
    return p;
}

}  // namespace

Triangle* acrossFrom(const Triangle* from, Element* e) {
    if (e == nullptr) return nullptr;
    if (e->nodeCount() == 3) return static_cast<Triangle*>(e);
    auto* s = static_cast<Segment*>(e);
    // The segment's far side is whichever of its two neighbours is not `from`.
    Element* other = s->neighbours[0] == from ? s->neighbours[1] : s->neighbours[0];
    return other != nullptr && other->nodeCount() == 3 ? static_cast<Triangle*>(other) : nullptr;
}

void detachFromTriangles(Segment* s) {
    Element* left = s->neighbours[0];
    Element* right = s->neighbours[1];
    // Each link to s in a side's neighbour array is replaced by the other side when that is a
    // triangle, else by null.
    auto handOver = [s](Element* side, Element* other) {
        if (side == nullptr) return;
        Link<Element>* nb = side->neighbourArray();
        for (int i = 0; i < side->neighbourCount(); ++i)
            if (nb[i] == s) nb[i] = other != nullptr && other->nodeCount() == 3 ? other : nullptr;
    };
    handOver(left, right);
    handOver(right, left);
    // left and right were copied before the handover, so the segment's own links are cleared only
    // afterward.
    s->neighbours[0] = s->neighbours[1] = nullptr;
}

void collectRing(const Node* corner, Triangle* start, std::vector<Triangle*>& ring,
                 std::size_t limit) {
    ring.clear();
    if (start == nullptr || start->indexOfNode(corner) < 0) return;
    ring.push_back(start);
    // Turn one way: across the side from the corner to the corner after it.
    Triangle* t = start;
    while (ring.size() < limit) {
        const int k = t->indexOfNode(corner);
        // neighbours[(k+2)%3] is the side opposite corner k+2, which runs from the corner to the
        // corner after it.
        Triangle* u = acrossFrom(t, t->neighbours[(k + 2) % 3]);
        // Coming back to start means the fan is closed, so the second direction is not needed.
        if (u == start) return;  // all the way round
        if (u == nullptr || u->indexOfNode(corner) < 0) break;
        ring.push_back(u);
        t = u;
    }
    // Stopped at the hull: the rest of the fan lies the other way.
    t = start;
    while (ring.size() < limit) {
        const int k = t->indexOfNode(corner);
        Triangle* u = acrossFrom(t, t->neighbours[(k + 1) % 3]);
        // Turns the other way, across the side from the corner before to the corner. The start
        // check stops a damaged graph from looping back.
        if (u == nullptr || u == start || u->indexOfNode(corner) < 0) break;
        ring.push_back(u);
        t = u;
    }
}

Triangle* triangleWithSide(const Node* a, const Node* b, Triangle* start,
                           std::vector<Triangle*>& scratch, std::size_t limit) {
    if (a == nullptr || b == nullptr) return nullptr;
    Triangle* begin = start != nullptr && start->indexOfNode(a) >= 0 ? start : a->hintElement;
    collectRing(a, begin, scratch, limit);
    for (Triangle* t : scratch) {
        const int k = t->indexOfNode(a);
        // A counter-clockwise side from a to b means b is the corner right after a.
        if (t->nodes[(k + 1) % 3] == b) return t;
    }
    return nullptr;
}

Wedge findWedge(Node* a, const Node* b, std::vector<Triangle*>& scratch, std::size_t limit) {
    Wedge w;
    if (a == nullptr || b == nullptr) return w;
    collectRing(a, a->hintElement, scratch, limit);
    for (Triangle* t : scratch) {
        const int k = t->indexOfNode(a);
        // An exact side match is looked for first in the whole ring, before any orientation test.
        if (t->nodes[(k + 1) % 3] == b || t->nodes[(k + 2) % 3] == b) {
            return {Wedge::side, t, nullptr, k};
        }
    }
    for (Triangle* t : scratch) {
        const int k = t->indexOfNode(a);
        Node* c1 = t->nodes[(k + 1) % 3];
        Node* c2 = t->nodes[(k + 2) % 3];
        const double o1 = orient(a, c1, b);
        const double o2 = orient(a, c2, b);
        if (o1 == 0 && sameDirection(a, b, c1)) return {Wedge::throughNode, t, c1, k};
        if (o2 == 0 && sameDirection(a, b, c2)) return {Wedge::throughNode, t, c2, k};
        // b lies left of a->c1 and right of a->c2, strictly between them. For a = (0,0), c1 =
        // (1,0), c2 = (0,1), b = (1,1): o1 = 1 and o2 = -1, so a crossing.
        if (o1 > 0 && o2 < 0) return {Wedge::crossing, t, nullptr, k};
    }
    return w;
}

Placement placePoint(double x, double y, Triangle* start, const ItemList& triangles,
                     std::size_t limit) {
    Triangle* t = start;
    for (std::size_t step = 0; t != nullptr && step < limit; ++step) {
        const Node* n0 = t->nodes[0];
        const Node* n1 = t->nodes[1];
        const Node* n2 = t->nodes[2];
        const double o[3] = {orient2d(n1->workX, n1->workY, n2->workX, n2->workY, x, y),
                             orient2d(n2->workX, n2->workY, n0->workX, n0->workY, x, y),
                             orient2d(n0->workX, n0->workY, n1->workX, n1->workY, x, y)};
        // The side to leave by rotates with the step, which keeps the walk from
        // circling the same few triangles.
        int leave = -1;
        // The search starts at side step % 3; at step 4 it tests o[1], o[2], then o[0].
        for (int r = 0; r < 3 && leave < 0; ++r) {
            const int i = static_cast<int>((step + r) % 3);
            if (o[i] < 0) leave = i;
        }
        // No negative orientation remains, so the point is in or on t; classify recomputes the
        // orientations to say where.
        if (leave < 0) return classify(t, x, y);
        Triangle* u = acrossFrom(t, t->neighbours[leave]);
        // Leaving through a hull side means the point is outside the triangulation.
        if (u == nullptr) return {};
        t = u;
    }
    // The walk returns whenever it leaves by a hull side, so this is reached with a null t only
    // for a null start.
    if (t == nullptr) return {};
    // Returns the first listed triangle that holds the point, so a point on a shared side or
    // corner gets whichever comes first in the list.
    for (Triangle* candidate : each<Triangle>(triangles)) {
        const Placement p = classify(candidate, x, y);
        if (p.kind != Placement::outside) return p;
    }
    return {};
}

bool crossStrictly(const Node* p0, const Node* p1, const Node* q0, const Node* q1) {
    // Each segment's ends must lie strictly on opposite sides of the other's line. Touching or
    // collinear cases give a zero product and false.
    return sign(orient(p0, p1, q0)) * sign(orient(p0, p1, q1)) < 0 &&
           sign(orient(q0, q1, p0)) * sign(orient(q0, q1, p1)) < 0;
}

}  // namespace vorn
