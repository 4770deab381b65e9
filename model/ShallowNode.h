/*
 * Declares the bed node: a Node that adds roughness, depth and discharge components qx and qy,
 * copies itself whole through clone(), and exposes them through the parameter and variable
 * queries.
 */
#pragma once
#include "model/Node.h"

namespace vorn {

// Bed node: elevation (z), bed roughness height and the flow variables.
class ShallowNode : public Node {
public:
    ShallowNode(std::int32_t number, double x, double y, double z, double roughness, double depth,
                double qx, double qy);

    double roughness = 0;
    double depth = 0;
    double qx = 0;
    double qy = 0;

    Node* clone() const override { return new ShallowNode(*this); }
    int parameterCount() const override;
    int variableCount() const override;
    double parameter(int i) const override;
    double variable(int i) const override;
    void interpolateFrom(int count, Node* const* nodes, const double* weights) override;
    const char* parameterName(int i) const override;
};

}  // namespace vorn
