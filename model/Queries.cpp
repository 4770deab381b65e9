#include "model/Queries.h"

#include <algorithm>
#include <cmath>

#include "model/Node.h"
#include "model/Tin.h"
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

// The triangle a failed walk stopped in, when `point` lies within `tolerance` of it.
const Triangle* besideHull(Tin& source, const Node& point, double tolerance) {
    const auto* t = static_cast<const Triangle*>(source.triangles.current());
    if (t == nullptr) return nullptr;
    for (int i = 0; i < 3; ++i)
        if (distanceToSide(point, *t->nodes[i], *t->nodes[(i + 1) % 3]) <= tolerance) return t;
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
