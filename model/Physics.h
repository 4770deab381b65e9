#pragma once
#include <cstdint>

namespace vorn {

class Node;
class Segment;

// Decides what a TIN's nodes and boundary segments carry. A Tin creates its nodes
// and boundary segments only through its Physics; the document owns the physics.
class Physics {
public:
    virtual ~Physics() = default;
    virtual Node* makeNode(std::int32_t number, double x, double y, double z) const = 0;
    // Code and value are copied from `templ` when it is given, else 0 and 0.0.
    virtual Segment* makeBoundarySegment(std::int32_t number, Node* start, Node* end,
                                         const Segment* templ) const = 0;
    virtual const char* name() const = 0;
};

}  // namespace vorn
