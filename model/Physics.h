#pragma once
#include <cstdint>

namespace vorn {

class Node;
class Segment;
class TextInput;
class TextOutput;

// Decides what a TIN's nodes and boundary segments carry. A Tin creates its nodes
// and boundary segments only through its Physics; the document owns the physics.
class Physics {
public:
    virtual ~Physics() = default;
    virtual Node* makeNode(std::int32_t number, double x, double y, double z) const = 0;
    // Code and value are copied from `templ` when it is given, else 0 and 0.0.
    virtual Segment* makeBoundarySegment(std::int32_t number, Node* start, Node* end,
                                         const Segment* templ) const = 0;
    // A new node from one node record of a topography file. A record whose values
    // cannot all be read gives a node with a negative number (its error code),
    // which the caller destroys.
    virtual Node* readNode(TextInput& in) const = 0;
    // A new boundary segment whose code (integer) and value (real) are read from
    // `in`; numbered -891 when either cannot be read, and then the caller destroys it.
    virtual Segment* readBoundarySegment(std::int32_t number, Node* start, Node* end,
                                         TextInput& in) const = 0;
    // Writes one boundary record; the value takes the stream's current real format.
    virtual TextOutput& writeBoundarySegment(TextOutput& out, const Segment& segment) const = 0;
    virtual const char* name() const = 0;
};

}  // namespace vorn
