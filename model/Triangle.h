#pragma once
#include "model/Element.h"
#include "model/Node.h"
#include "model/Predicates.h"

namespace vorn {

class Segment;

/*
 *               nodes[2]
 *                  /\
 *   neighbours[1] /  \ neighbours[0]
 *                /    \
 *       nodes[0] ------ nodes[1]
 *              neighbours[2]
 *
 * Counter-clockwise corners; neighbours[i] and sides[i] lie across the side
 * opposite nodes[i], that is (nodes[(i+1)%3], nodes[(i+2)%3]). A neighbour is a
 * triangle, a boundary segment linked into the triangulation, or null.
 */
class Triangle : public Element {
public:
    Triangle(std::int32_t number, Node* p0, Node* p1, Node* p2);

    Link<Node> nodes[3];
    Link<Element> neighbours[3];
    Link<Segment> sides[3];
    double area = 0;
    // No chain links live here: the triangulator chains its own compact
    // records, and a walk around a vertex keeps its ring in a scratch vector.
    // Every triangle of a TIN of millions is 16 bytes smaller for it.

    Link<Node>* nodeArray() override { return nodes; }
    Node* node(int i) const override { return nodes[i]; }
    int indexOfNode(const Node* n) const override;
    void setNode(int i, Node* n) override;
    Link<Element>* neighbourArray() override { return neighbours; }
    Element* neighbour(int i) const override { return neighbours[i]; }
    void setNeighbour(int i, Element* e) override;
    int nodeCount() const override { return 3; }
    int neighbourCount() const override { return 3; }
    const char* typeName() const override { return "Triangle"; }
    Element* stepToward(const Node* point) override;
    // The same step, inline for walks that know they stand on a triangle.
    Element* walkStep(const Node* point);
    Segment* side(int i) const { return sides[i]; }
    void setSide(int i, Segment* s);

    double computeArea();  // signed, positive when counter-clockwise; -1 when a node is missing
    // Mesh quality 2A / (3R^2) with R the circumradius: sqrt(3)/2 for an
    // equilateral triangle, towards 0 when degenerate, negative when clockwise;
    // 0 when a corner is missing or the triangle has no extent.
    double qualityIndex() const;
    // Positive when `point` is strictly inside the circumcircle (counter-clockwise
    // triangle), 0 on it, negative outside. The sign is exact.
    double incircle(const Node* point) const;
    Triangle* hasDirectedSide(const Segment* segment);
    void interpolateAt(double px, double py, Node* target) const;
    void interpolateAtNode(Node* target) const;
    void interpolateCentroid(Node* target) const;
    Triangle* stepToCorner(const Node* n);
};

// Below this the cross product of a side and a point counts as "outside" for a
// walk. It is an area, not a length: the products are not normalised.
inline constexpr double kWalkStepTolerance = -1e-7;

inline Element* Triangle::walkStep(const Node* point) {
    if (point == nullptr) return nullptr;
    const double px = point->workX, py = point->workY;
    const Node* a = nodes[0];
    const Node* b = nodes[1];
    const Node* c = nodes[2];
    // Side (P0,P1) lies opposite P2, so its neighbour is neighbours[2], and so on.
    if (orient2d(a->workX, a->workY, b->workX, b->workY, px, py) < kWalkStepTolerance)
        return neighbours[2];
    if (orient2d(b->workX, b->workY, c->workX, c->workY, px, py) < kWalkStepTolerance)
        return neighbours[0];
    if (orient2d(c->workX, c->workY, a->workX, a->workY, px, py) < kWalkStepTolerance)
        return neighbours[1];
    return this;
}

}  // namespace vorn
