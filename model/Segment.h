#pragma once
#include "model/Element.h"

namespace vorn {

// A directed segment: nodes[0] start, nodes[1] end; neighbours[0] on its left,
// neighbours[1] on its right. Breaklines, sides and (as RivBound/IceBound)
// boundary segments.
class Segment : public Element {
public:
    Segment(std::int32_t number, Node* start, Node* end);

    Node* nodes[2];
    Element* neighbours[2] = {nullptr, nullptr};

    Node** nodeArray() override { return nodes; }
    Node* node(int i) const override { return nodes[i]; }
    int indexOfNode(const Node* n) const override;
    void setNode(int i, Node* n) override;
    Element** neighbourArray() override { return neighbours; }
    Element* neighbour(int i) const override { return neighbours[i]; }
    void setNeighbour(int i, Element* e) override;
    int nodeCount() const override { return 2; }
    int neighbourCount() const override { return 2; }
    const char* typeName() const override { return "Segment"; }
    Element* stepToward(const Node* point) override;
    virtual int boundaryCode() const { return 0; }
    virtual double boundaryValue() const { return 0.0; }

    double length() const;                           // -1 when a node is missing
    double sideOf(const Node* point) const;          // > 0 left, < 0 right; -1 for null
    double distanceFromMidpoint(const Node* n) const;  // -1 for null
    void interpolateAlong(double t, Node* n) const;  // t clamped to [0, 1]; 0 is the start
    int crossTest(const Segment* other) const;
    double crossParameter(const Segment* other) const;
};

}  // namespace vorn
