#include "model/Queries.h"

#include <algorithm>
#include <cmath>

#include "model/Node.h"
#include "model/Tin.h"
#include "model/TinWalk.h"
#include "model/Triangle.h"

namespace vorn {

namespace {

double distanceToSide(const Node& p, const Node& a, const Node& b) {
    const double dx = b.workX - a.workX, dy = b.workY - a.workY;
    const double length2 = dx * dx + dy * dy;
    double f = length2 > 0 ? ((p.workX - a.workX) * dx + (p.workY - a.workY) * dy) / length2 : 0;
    f = std::clamp(f, 0.0, 1.0);
    return std::hypot(p.workX - (a.workX + f * dx), p.workY - (a.workY + f * dy));
}

// A side of the hull, named by the triangle inside it and that triangle's
// corner opposite it; the side runs counter-clockwise around the hull.
struct HullSide {
    const Triangle* triangle;
    int corner;
    const Node& from() const { return *triangle->nodes[(corner + 1) % 3]; }
    const Node& to() const { return *triangle->nodes[(corner + 2) % 3]; }
    bool operator==(const HullSide& o) const {
        return triangle == o.triangle && corner == o.corner;
    }
};

bool onHull(const Triangle* t, int i) { return acrossFrom(t, t->neighbours[i]) == nullptr; }

// The hull side that follows `side` counter-clockwise (turning about its end)
// or clockwise (about its start); false when the turn does not end.
bool nextHullSide(HullSide& side, bool counterClockwise, std::size_t limit) {
    const Node* pivot = counterClockwise ? &side.to() : &side.from();
    const Triangle* t = side.triangle;
    for (std::size_t step = 0; step < limit; ++step) {
        const int p = t->indexOfNode(pivot);
        // Of t's two sides at the pivot, the one not yet crossed.
        const int k = counterClockwise ? (p + 2) % 3 : (p + 1) % 3;
        const Triangle* u = acrossFrom(t, t->neighbours[k]);
        if (u == nullptr) {
            side = {t, k};
            return true;
        }
        t = u;
    }
    return false;
}

// When a walk to `point` left the hull, the triangle inside the hull side
// nearest the point, if that side lies within `tolerance`. The walk left by a
// side the point lies beyond, but a thin triangle along the hull can make
// that side another than the nearest one, so the search goes on along the
// hull both ways while the sides come closer.
const Triangle* besideHull(Tin& source, const Node& point, double tolerance) {
    const auto* t = static_cast<const Triangle*>(source.triangles.current());
    if (t == nullptr) return nullptr;
    for (int i = 0; i < 3; ++i)
        if (distanceToSide(point, *t->nodes[i], *t->nodes[(i + 1) % 3]) <= tolerance) return t;
    int open = -1;
    for (int i = 0; i < 3 && open < 0; ++i)
        if (onHull(t, i)) open = i;
    if (open < 0) return nullptr;
    const HullSide exit{t, open};
    const double start = distanceToSide(point, exit.from(), exit.to());
    constexpr std::size_t kMostSides = 1000;
    const std::size_t turnLimit = static_cast<std::size_t>(source.triangles.count()) + 3;
    for (const bool counterClockwise : {true, false}) {
        HullSide side = exit;
        double previous = start;
        for (std::size_t n = 0; n < kMostSides; ++n) {
            if (!nextHullSide(side, counterClockwise, turnLimit) || side == exit) break;
            const double d = distanceToSide(point, side.from(), side.to());
            if (d <= tolerance) return side.triangle;
            // Around a convex hull the distance falls to its least and then grows.
            if (d > previous && d > start) break;
            previous = d;
        }
    }
    return nullptr;
}

}  // namespace

int interpolateNodes(ItemList& nodes, Tin& source) {
    for (Node* n : each<Node>(nodes)) {
        const Triangle* t = source.locate(n);
        if (t == nullptr) t = besideHull(source, *n, kHullTolerance);
        if (t == nullptr) return -1;
        const double x = n->x, y = n->y, workX = n->workX, workY = n->workY;
        t->interpolateAt(workX, workY, n);
        n->x = x, n->y = y, n->workX = workX, n->workY = workY;
    }
    return 0;
}

void takeValuesAt(const Triangle& triangle, double x, double y, Node& node) {
    triangle.interpolateAt(x, y, &node);
    node.setPosition(x, y, node.z);
}

double centroidDifference(const Triangle& triangle, Tin& other) {
    Node centroid(0, 0, 0, 0);
    triangle.interpolateCentroid(&centroid);
    const Triangle* t = other.locate(&centroid);
    if (t == nullptr) return 0.0;
    Node there(0, 0, 0, 0);
    t->interpolateAt(centroid.workX, centroid.workY, &there);
    return centroid.z - there.z;
}

bool interpolateAtPoint(Tin& tin, double x, double y, Node& target) {
    const Triangle* t = tin.locate(x, y);
    if (t == nullptr) return false;
    t->interpolateAt(x, y, &target);
    return true;
}

}  // namespace vorn
