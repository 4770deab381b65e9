/*
 * Bed node behaviour: one switch serves nine named parameters, where indices 0 and 1 both give the
 * elevation and 6 to 8 are derived from depth and discharge. Interpolation computes roughness here
 * and leaves the rest to Node::interpolateFrom.
 */
#include "model/ShallowNode.h"

#include <array>
#include <cmath>

namespace vorn {

namespace {

constexpr std::array<const char*, 9> kNames = {
    "Bed Elevation",      "Bed Elevation", "Bed Roughness", "Depth", "qx", "qy",
    "Water Surface Elev", "Velocity",      "Froude #",
};

}  // namespace

ShallowNode::ShallowNode(std::int32_t id, double nx, double ny, double nz, double r, double d,
                         double dischargeX, double dischargeY)
    : Node(id, nx, ny, nz), roughness(r), depth(d), qx(dischargeX), qy(dischargeY) {}

// Only two parameters are counted, though parameter() and parameterName() answer for indices up to
// 8.
int ShallowNode::parameterCount() const { return 2; }

int ShallowNode::variableCount() const { return 3; }

double ShallowNode::parameter(int i) const {
    switch (i) {
        case 0:
        case 1:
            return z;
        case 2:
            return roughness;
        case 3:
            return depth;
        case 4:
            return qx;
        case 5:
            return qy;
        case 6:
            return depth + z;
        case 7:
            // Speed is discharge magnitude over depth: qx 3, qy 4, depth 1 give 5, and the Froude
            // number below gives 5 / sqrt(9.806) ≈ 1.60; a zero depth yields an infinite or NaN
            // result.
            return std::sqrt(qx * qx + qy * qy) / depth;
        case 8:
            return std::sqrt(qx * qx + qy * qy) / (depth * std::sqrt(9.806 * std::abs(depth)));
        default:
            return 0.0;
    }
}

double ShallowNode::variable(int i) const {
    switch (i) {
        // Index 0 gives 0; indices 1 to 3 are depth, qx and qy.
        case 1:
            return depth;
        case 2:
            return qx;
        case 3:
            return qy;
        default:
            return 0.0;
    }
}

void ShallowNode::interpolateFrom(int count, Node* const* nodes, const double* weights) {
    // The flow variables are not interpolated: they belong to a solution, not the bed.
    double r = 0;
    for (int k = 0; k < count; ++k) {
        if (nodes[k] != nullptr) {
            // Null nodes are skipped without renormalising, so their weights drop out of the
            // roughness sum.
            r += weights[k] * nodes[k]->parameter(2);
        }
    }
    Node::interpolateFrom(count, nodes, weights);
    roughness = r;
}

const char* ShallowNode::parameterName(int i) const {
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(i)]
                                                         : nullptr;
}

}  // namespace vorn
