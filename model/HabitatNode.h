/*
 * Declares the habitat node, which adds velocity, Froude number, channel index, suitability,
 * usable-area, discharge and ice values to a shallow-flow node.
 */
#pragma once
#include "model/ShallowNode.h"

namespace vorn {

class Shallow;

// Flow results and habitat values at a mesh node (mesh generator only).
class HabitatNode : public ShallowNode {
public:
    HabitatNode(const Shallow& owner, std::int32_t number, double x, double y, double z,
                double roughness, double channelIndex, double depth, double qx, double qy);

    double velocity = 0;  // cached at construction
    double froude = 0;    // cached at construction
    double channelIndex = 0;
    // The constructor leaves these at 0, and interpolateFrom fills all of them except
    // weightedUsableArea.
    double depthSuitability = 0;
    double velocitySuitability = 0;
    double substrateSuitability = 0;
    double combinedSuitability = 0;
    double weightedUsableArea = 0;
    double cumulativeDischarge = 0;
    double iceThickness = 0;
    double iceRoughness = 0;
    // Not owned. wet() reads its minDepth, so it must outlive the node.
    const Shallow* owner;

    int parameterCount() const override;
    int variableCount() const override;
    double parameter(int i) const override;
    void interpolateFrom(int count, Node* const* nodes, const double* weights) override;
    const char* parameterName(int i) const override;

private:
    bool wet() const;
    double shearVelocity() const;
};

}  // namespace vorn
