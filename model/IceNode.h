#pragma once
#include "model/Node.h"

namespace vorn {

// Ice node: ice thickness and under-ice roughness height. z is unused (100.0 when read).
class IceNode : public Node {
public:
    IceNode(std::int32_t number, double x, double y, double z, double thickness,
            double iceRoughness);

    double thickness = 0;
    double iceRoughness = 0;

    Node* clone() const override { return new IceNode(*this); }
    int parameterCount() const override;
    int variableCount() const override;
    double parameter(int i) const override;
    double variable(int i) const override;
    void interpolateFrom(int count, Node* const* nodes, const double* weights) override;
    const char* parameterName(int i) const override;
};

}  // namespace vorn
