#pragma once
#include "model/BoundaryCondition.h"
#include "model/Segment.h"

namespace vorn {

// Boundary segment of the bed physics: condition code (a BoundaryCondition)
// and value, plus what the model input file needs.
class RivBound : public Segment {
public:
    RivBound(std::int32_t number, Node* start, Node* end, std::int32_t code, double value);

    std::int32_t code = toCode(BoundaryCondition::NoFlow);
    double value = 0;
    double secondValue = 0;  // BoundaryCondition::TwoValuedOutflow only
    void* record = nullptr;  // boundary segment record of the model input file

    Segment* clone() const override {
        auto* copy = new RivBound(number, nodes[0], nodes[1], code, value);
        copy->secondValue = secondValue;
        copy->record = record;
        return copyInto(copy);
    }
    int boundaryCode() const override { return code; }
    double boundaryValue() const override { return value; }
};

}  // namespace vorn
