/*
 * Declares the shallow-water Physics variant, whose overrides build, read and write ShallowNode
 * nodes and RivBound boundary segments under the name "Shallow".
 */
#pragma once
#include "model/Physics.h"

namespace vorn {

// Bed (shallow-water) physics: ShallowNode and RivBound.
class Shallow : public Physics {
public:
    double minDepth = 0.02;

    Node* makeNode(std::int32_t number, double x, double y, double z) const override;
    Segment* makeBoundarySegment(std::int32_t number, Node* start, Node* end,
                                 const Segment* templ) const override;
    Node* readNode(TextInput& in) const override;
    Segment* readBoundarySegment(std::int32_t number, Node* start, Node* end,
                                 TextInput& in) const override;
    TextOutput& writeBoundarySegment(TextOutput& out, const Segment& segment) const override;
    const char* name() const override { return "Shallow"; }
};

}  // namespace vorn
