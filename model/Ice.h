#pragma once
#include "model/Physics.h"

namespace vorn {

// Ice-cover physics: IceNode and IceBound.
class Ice : public Physics {
public:
    double specificGravity = 0.92;

    Node* makeNode(std::int32_t number, double x, double y, double z) const override;
    Segment* makeBoundarySegment(std::int32_t number, Node* start, Node* end,
                                 const Segment* templ) const override;
    const char* name() const override { return "Ice"; }
};

}  // namespace vorn
