#pragma once
#include "model/BoundaryCondition.h"
#include "model/Element.h"

namespace vorn {

// A directed segment: nodes[0] start, nodes[1] end; neighbours[0] on its left,
// neighbours[1] on its right. Breaklines, sides and (as RivBound/IceBound)
// boundary segments.
class Segment : public Element {
public:
    Segment(std::int32_t number, Node* start, Node* end);
    // A copy with its condition, of its own kind, in no list; its nodes and
    // neighbours still those of this one.
    virtual Segment* clone() const { return copyInto(new Segment(number, nodes[0], nodes[1])); }

    Link<Node> nodes[2];
    Link<Element> neighbours[2];

    Link<Node>* nodeArray() override { return nodes; }
    Node* node(int i) const override { return nodes[i]; }
    int indexOfNode(const Node* n) const override;
    void setNode(int i, Node* n) override;
    Link<Element>* neighbourArray() override { return neighbours; }
    Element* neighbour(int i) const override { return neighbours[i]; }
    void setNeighbour(int i, Element* e) override;
    int nodeCount() const override { return 2; }
    int neighbourCount() const override { return 2; }
    const char* typeName() const override { return "Segment"; }
    Element* stepToward(const Node* point) override;
    // A BoundaryCondition code; a plain segment has none: no flow.
    virtual int boundaryCode() const { return toCode(BoundaryCondition::NoFlow); }
    virtual double boundaryValue() const { return 0.0; }

    double length() const;                             // -1 when a node is missing
    double sideOf(const Node* point) const;            // > 0 left, < 0 right; -1 for null
    double distanceFromMidpoint(const Node* n) const;  // -1 for null
    void interpolateAlong(double t, Node* n) const;    // t clamped to [0, 1]; 0 is the start
    int crossTest(const Segment* other) const;
    double crossParameter(const Segment* other) const;

protected:
    // Gives `copy` this segment's status, index and neighbours; returns it.
    Segment* copyInto(Segment* copy) const {
        copy->status = status;
        copy->index = index;
        copy->neighbours[0] = neighbours[0];
        copy->neighbours[1] = neighbours[1];
        return copy;
    }
};

}  // namespace vorn
