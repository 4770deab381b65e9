/*
 * Geometry and links of a mesh triangle whose corners run counter-clockwise. Area, quality, the
 * incircle test and interpolation all read the corners' workX and workY. The setters ignore any
 * index outside 0..2. stepToward and stepToCorner move a point location one triangle at a time
 * through the neighbour links.
 */
#include "model/Triangle.h"

#include <cmath>

#include "model/Node.h"
#include "model/Predicates.h"
#include "model/Segment.h"

namespace vorn {

Triangle::Triangle(std::int32_t id, Node* p0, Node* p1, Node* p2)
    : Element(id, 3), nodes{Link<Node>(p0), Link<Node>(p1), Link<Node>(p2)} {}

// Returns the slot of the first matching corner, or -1 when n is not a corner.
int Triangle::indexOfNode(const Node* n) const {
    for (int i = 0; i < 3; ++i) {
        if (nodes[i] == n) {
            return i;
        }
    }
    return -1;
}

void Triangle::setNode(int i, Node* n) {
    if (i >= 0 && i < 3) {
        nodes[i] = n;
    }
}

void Triangle::setNeighbour(int i, Element* e) {
    if (i >= 0 && i < 3) {
        neighbours[i] = e;
    }
}

void Triangle::setSide(int i, Segment* s) {
    if (i >= 0 && i < 3) {
        sides[i] = s;
    }
}

// The virtual entry simply forwards to the inline walkStep.
Element* Triangle::stepToward(const Node* point) { return walkStep(point); }

double Triangle::computeArea() {
    if (nodes[0] == nullptr || nodes[1] == nullptr || nodes[2] == nullptr) {
        return -1.0;
    }
    const double x0 = nodes[0]->workX, y0 = nodes[0]->workY;
    const double x1 = nodes[1]->workX, y1 = nodes[1]->workY;
    const double x2 = nodes[2]->workX, y2 = nodes[2]->workY;
    // Caches the result in area. For example, (0,0), (1,0), (0,1) gives (1*1 - 0*0)/2 = 0.5, and
    // the clockwise order (0,0), (0,1), (1,0) gives -0.5.
    area = ((x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)) / 2.0;
    return area;
}

double Triangle::qualityIndex() const {
    if (nodes[0] == nullptr || nodes[1] == nullptr || nodes[2] == nullptr) return 0.0;
    const double x0 = nodes[0]->workX, y0 = nodes[0]->workY;
    const double x1 = nodes[1]->workX, y1 = nodes[1]->workY;
    const double x2 = nodes[2]->workX, y2 = nodes[2]->workY;
    // Side vectors u = P1 - P0, v = P2 - P1, w = P0 - P2.
    const double ux = x1 - x0, uy = y1 - y0;
    const double vx = x2 - x1, vy = y2 - y1;
    const double wx = x0 - x2, wy = y0 - y2;
    // h, a and c are the dot products of the two sides meeting at P1, P2 and P0. Because u + v + w
    // = 0, h + a = |v|^2, c + h = |u|^2 and c + a = |w|^2, and hc + ha + ca = 4A^2.
    const double h = -(ux * vx + uy * vy);
    const double a = -(vx * wx + vy * wy);
    const double c = -(ux * wx + uy * wy);
    const double l = h * a + c * a + c * h;  // 4 A^2
    // Zero means the corners are collinear or coincide, and the circumradius is then undefined.
    if (l == 0.0) return 0.0;
    // R = |u||v||w| / (4A), so R^2 = product / (4l). For a unit equilateral triangle, each dot
    // product is 0.5, l = 0.75 and R = 0.577.
    const double circumradius = 0.5 * std::sqrt((h + a) * (c + h) * (c + a) / l);
    // R^2 is positive, so the sign of the result is the orientation. The unit equilateral triangle
    // gives (sqrt(3)/2) / (3 * 1/3) = 0.866.
    const double signedArea = (ux * (y2 - y0) - (x2 - x0) * uy) / 2.0;
    return 2.0 * signedArea / (3.0 * circumradius * circumradius);
}

double Triangle::incircle(const Node* point) const {
    if (point == nullptr) {
        return -1.0;  // no point is never inside
    }
    return vorn::incircle(nodes[0]->workX, nodes[0]->workY, nodes[1]->workX, nodes[1]->workY,
                          nodes[2]->workX, nodes[2]->workY, point->workX, point->workY);
}

// Only the direction that runs counter-clockwise around this triangle matches; the same segment
// reversed returns null.
Triangle* Triangle::hasDirectedSide(const Segment* segment) {
    if (segment == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < 3; ++i) {
        if (nodes[i] == segment->nodes[0] && nodes[(i + 1) % 3] == segment->nodes[1]) {
            return this;
        }
    }
    return nullptr;
}

void Triangle::interpolateAt(double px, double py, Node* target) const {
    if (target == nullptr) {
        return;
    }
    const double x0 = nodes[0]->workX, y0 = nodes[0]->workY;
    const double x1 = nodes[1]->workX, y1 = nodes[1]->workY;
    const double x2 = nodes[2]->workX, y2 = nodes[2]->workY;
    // Same products as the determinant, so a corner gets the weight 1 exactly.
    const double d = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    const double w1 = ((y2 - y0) * (px - x0) - (x2 - x0) * (py - y0)) / d;
    const double w2 = ((x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)) / d;
    const double weights[3] = {1.0 - w1 - w2, w1, w2};
    Node* const corners[3] = {nodes[0], nodes[1], nodes[2]};
    target->interpolateFrom(3, corners, weights);
}

void Triangle::interpolateAtNode(Node* target) const {
    if (target == nullptr) {
        return;
    }
    interpolateAt(target->workX, target->workY, target);
}

void Triangle::interpolateCentroid(Node* target) const {
    if (target == nullptr) {
        return;
    }
    // Equal thirds give the centroid's values.
    const double third = 1.0 / 3.0;
    const double weights[3] = {third, third, third};
    Node* const corners[3] = {nodes[0], nodes[1], nodes[2]};
    target->interpolateFrom(3, corners, weights);
}

// Returns this when n is already a corner. Otherwise it takes one step toward n and passes on
// through any non-triangle element. The result is a neighbouring triangle, this one, or null when
// a step reaches null.
Triangle* Triangle::stepToCorner(const Node* n) {
    if (indexOfNode(n) >= 0) {
        return this;
    }
    // One step of a walk; a segment linked into the triangulation is crossed to
    // the triangle on the point's side of it.
    Element* e = stepToward(n);
    while (e != nullptr && e->nodeCount() != 3) {
        e = e->stepToward(n);
    }
    return static_cast<Triangle*>(e);
}

}  // namespace vorn
