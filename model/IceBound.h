#pragma once
#include "model/BoundaryCondition.h"
#include "model/Segment.h"

namespace vorn {

// Boundary segment of the ice physics: condition code (a BoundaryCondition)
// and value, as its files carry them.
class IceBound : public Segment {
public:
    IceBound(std::int32_t number, Node* start, Node* end, std::int32_t code, double value);

    std::int32_t code = toCode(BoundaryCondition::NoFlow);
    double value = 0;

    Segment* clone() const override {
        return copyInto(new IceBound(number, nodes[0], nodes[1], code, value));
    }
    int boundaryCode() const override { return code; }
    double boundaryValue() const override { return value; }
};

}  // namespace vorn
