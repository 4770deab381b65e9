/*
 * Geometry of a directed two-node element over its nodes' working coordinates. Side tests use
 * orient2d. Both crossing tests use lineParameter, which finds where this segment meets the
 * other's line, and they skip pairs joined at a node. setNode and setNeighbour ignore any index
 * outside 0..1.
 */
#include "model/Segment.h"

#include <algorithm>
#include <cmath>

#include "model/Node.h"
#include "model/Predicates.h"

namespace vorn {

namespace {

bool sharesEndNode(const Segment& a, const Segment& b) {
    return a.nodes[0] == b.nodes[0] || a.nodes[0] == b.nodes[1] || a.nodes[1] == b.nodes[0] ||
           a.nodes[1] == b.nodes[1];
}

// Parameter t along a (0 at its start, 1 at its end) of the point where a meets
// the line through b; false when the two are parallel.
bool lineParameter(const Segment& a, const Segment& b, double& t) {
    const Node& p0 = *a.nodes[0];
    const Node& p1 = *a.nodes[1];
    const Node& q0 = *b.nodes[0];
    const Node& q1 = *b.nodes[1];
    const double dx = p1.workX - p0.workX;
    const double dy = p1.workY - p0.workY;
    const double ex = q1.workX - q0.workX;
    const double ey = q1.workY - q0.workY;
    const double denominator = dx * ey - dy * ex;
    if (denominator == 0.0) {
        return false;
    }
    // Example: a runs from (0,0) to (2,0) and b from (1,-1) to (1,1). The denominator is 2*2 - 0*0
    // = 4, and t = (1*2 - (-1)*0) / 4 = 0.5, the middle of a.
    t = ((q0.workX - p0.workX) * ey - (q0.workY - p0.workY) * ex) / denominator;
    return true;
}

}  // namespace

Segment::Segment(std::int32_t id, Node* start, Node* end)
    : Element(id, 2), nodes{Link<Node>(start), Link<Node>(end)} {}

int Segment::indexOfNode(const Node* n) const {
    for (int i = 0; i < 2; ++i) {
        if (nodes[i] == n) {
            return i;
        }
    }
    return -1;
}

void Segment::setNode(int i, Node* n) {
    if (i >= 0 && i < 2) {
        nodes[i] = n;
    }
}

void Segment::setNeighbour(int i, Element* e) {
    if (i >= 0 && i < 2) {
        neighbours[i] = e;
    }
}

Element* Segment::stepToward(const Node* point) {
    if (point == nullptr) {
        return nullptr;
    }
    // A positive orient2d means the point is left of start to end, so the step goes to
    // neighbours[0]. Zero or negative goes to neighbours[1].
    return sideOf(point) > 0 ? neighbours[0] : neighbours[1];
}

double Segment::length() const {
    if (nodes[0] == nullptr || nodes[1] == nullptr) {
        return -1.0;
    }
    return nodes[0]->distanceTo(nodes[1]);
}

double Segment::sideOf(const Node* point) const {
    if (point == nullptr) {
        return -1.0;
    }
    return orient2d(nodes[0]->workX, nodes[0]->workY, nodes[1]->workX, nodes[1]->workY,
                    point->workX, point->workY);
}

double Segment::distanceFromMidpoint(const Node* n) const {
    if (n == nullptr) {
        return -1.0;
    }
    const double mx = 0.5 * (nodes[0]->workX + nodes[1]->workX);
    const double my = 0.5 * (nodes[0]->workY + nodes[1]->workY);
    const double dx = n->workX - mx;
    const double dy = n->workY - my;
    return std::sqrt(dx * dx + dy * dy);
}

void Segment::interpolateAlong(double t, Node* n) const {
    if (n == nullptr) {
        return;
    }
    // A clamped t puts n at an end rather than beyond it. The weights 1-t and t go to the start
    // and the end.
    t = std::clamp(t, 0.0, 1.0);
    Node* const ends[2] = {nodes[0], nodes[1]};
    const double weights[2] = {1.0 - t, t};
    n->interpolateFrom(2, ends, weights);
}

int Segment::crossTest(const Segment* other) const {
    double t = 0;
    if (sharesEndNode(*this, *other) || !lineParameter(*this, *other, t)) {
        return 0;
    }
    // -1 when a meets b's line between a's own ends, and 1 when only a's extension does. Only a's
    // parameter is tested, so b's extent plays no part.
    return t >= 0.0 && t <= 1.0 ? -1 : 1;
}

double Segment::crossParameter(const Segment* other) const {
    // The same node pair, in either direction, gives -1 before the shared-node test would return
    // 0.
    const bool same = (nodes[0] == other->nodes[0] && nodes[1] == other->nodes[1]) ||
                      (nodes[0] == other->nodes[1] && nodes[1] == other->nodes[0]);
    if (same) {
        return -1.0;
    }
    double t = 0;
    if (sharesEndNode(*this, *other) || !lineParameter(*this, *other, t)) {
        return 0.0;
    }
    // Returns t when a meets b's line within a's ends, else -1.
    return t >= 0.0 && t <= 1.0 ? t : -1.0;
}

}  // namespace vorn
