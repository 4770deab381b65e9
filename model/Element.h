#pragma once
#include <cstdint>

#include "model/ElementStatus.h"
#include "model/Item.h"

namespace vorn {

class Node;
class Segment;

// A segment (two nodes) or a triangle (three nodes) with its neighbour links, so
// that a triangulation is a graph that can be walked without search. Every
// geometric test uses the nodes' working positions.
class Element : public Item {
public:
    Element(std::int32_t id, int corners)
        : Item(id), corners_(static_cast<std::uint8_t>(corners)) {}
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    virtual ~Element() = default;

    std::int32_t status = toCode(ElementStatus::Active);  // an ElementStatus code

    // Status ElementStatus::Active: for a triangle, part of the domain.
    bool isActive() const { return status == toCode(ElementStatus::Active); }

    // nodeCount() == 3 without a virtual call, for walks that take millions of steps.
    bool isTriangle() const { return corners_ == 3; }

    virtual Link<Node>* nodeArray() = 0;
    virtual Node* node(int i) const = 0;  // no range check
    virtual int indexOfNode(const Node* n) const = 0;
    virtual void setNode(int i, Node* n) = 0;  // ignored out of range
    virtual Link<Element>* neighbourArray() = 0;
    virtual Element* neighbour(int i) const = 0;
    virtual void setNeighbour(int i, Element* e) = 0;  // ignored out of range
    virtual int nodeCount() const = 0;
    virtual int neighbourCount() const = 0;
    virtual const char* typeName() const = 0;
    // Next element of a walk toward the working position of `point`; null for null.
    virtual Element* stepToward(const Node* point) = 0;

    // Largest i with neighbour(i) == e, searching from the last index down; -1 if none.
    int indexOfNeighbour(const Element* e) const;

private:
    std::uint8_t corners_;  // in what would be padding after `status`
};

}  // namespace vorn
