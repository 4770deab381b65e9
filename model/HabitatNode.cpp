/*
 * Builds a habitat node on top of a shallow-flow node, caching velocity and Froude number from its
 * discharge and depth, and names nineteen parameter indices: 7 to 18 are answered here and lower
 * ones by ShallowNode. Velocity, Froude number and shear velocity read as 0 unless the node is wet
 * by the owning Shallow's minDepth, so that Shallow must outlive the node. Interpolation sums
 * fourteen source parameters into their fields by weight and sets the position from the sources'
 * stored coordinates.
 */
#include "model/HabitatNode.h"

#include <array>
#include <cmath>

#include "model/Shallow.h"

namespace vorn {

namespace {

// Indexed by parameter number: 0 and 1 share a name, and parameterName gives null for any index
// past 18 or below 0.
constexpr std::array<const char*, 19> kNames = {
    "Bed Elevation",
    "Bed Elevation",
    "Bed Roughness",
    "Depth",
    "qx",
    "qy",
    "Water Surface Elev",
    "Velocity",
    "Froude #",
    "Channel Index",
    "Depth Suitability",
    "Velocity Suitability",
    "Substrate Suitability",
    "Combined Suitability",
    "Weighted Useable Area",
    "Cumulative Discharge",
    "Shear Velocity Magnitude",
    "Ice Thickness",
    "Ice Roughness",
};

}  // namespace

HabitatNode::HabitatNode(const Shallow& physics, std::int32_t id, double nx, double ny, double nz,
                         double r, double ci, double d, double dischargeX, double dischargeY)
    : ShallowNode(id, nx, ny, nz, r, d, dischargeX, dischargeY), channelIndex(ci), owner(&physics) {
    // The cache admits depth == minDepth; the reported values (wet()) do not.
    if (depth >= owner->minDepth) {
        // Example: qx 3, qy 4 and depth 2 give velocity 5 / 2 = 2.5, and Froude number 2.5 /
        // sqrt(19.612), about 0.56.
        velocity = std::sqrt(qx * qx + qy * qy) / depth;
        froude = velocity / std::sqrt(9.806 * depth);
    }
}

int HabitatNode::parameterCount() const { return 3; }

int HabitatNode::variableCount() const { return 3; }

bool HabitatNode::wet() const { return depth > owner->minDepth; }

double HabitatNode::shearVelocity() const {
    const double ratio = depth / roughness;
    // Example: depth 1 and roughness 0.1 give ratio 10, so the result is velocity divided by 2.5
    // ln 120, about 11.97.
    if (ratio > 0.2265) {
        return velocity / (2.5 * std::log(12.0 * ratio));
    }
    // Below the ratio the log law turns negative; a linear law joins it there.
    return velocity / (30.0 * depth / (2.718 * roughness));
}

double HabitatNode::parameter(int i) const {
    switch (i) {
        case 7:
            return wet() ? velocity : 0.0;
        case 8:
            return wet() ? froude : 0.0;
        case 9:
            return channelIndex;
        case 10:
            return depthSuitability;
        case 11:
            return velocitySuitability;
        case 12:
            return substrateSuitability;
        case 13:
            return combinedSuitability;
        case 14:
            return weightedUsableArea;
        case 15:
            return cumulativeDischarge;
        case 16:
            return wet() ? shearVelocity() : 0.0;
        case 17:
            return iceThickness;
        case 18:
            return iceRoughness;
        default:
            return ShallowNode::parameter(i);  // 0..6; 0 for other indices
    }
}

void HabitatNode::interpolateFrom(int count, Node* const* nodes, const double* weights) {
    // Each source parameter and the field it is summed into. weightedUsableArea
    // (14) is left alone; shear velocity (16) is derived, not stored.
    struct Target {
        int parameter;
        // A pointer to member lets a single loop write every summed field.
        double HabitatNode::*field;
    };
    static constexpr std::array<Target, 14> kTargets = {{
        {2, &HabitatNode::roughness},
        {9, &HabitatNode::channelIndex},
        {3, &HabitatNode::depth},
        {4, &HabitatNode::qx},
        {5, &HabitatNode::qy},
        {7, &HabitatNode::velocity},
        {8, &HabitatNode::froude},
        {10, &HabitatNode::depthSuitability},
        {11, &HabitatNode::velocitySuitability},
        {12, &HabitatNode::substrateSuitability},
        {13, &HabitatNode::combinedSuitability},
        {15, &HabitatNode::cumulativeDischarge},
        {17, &HabitatNode::iceThickness},
        {18, &HabitatNode::iceRoughness},
    }};

    // Sum first, assign last: this node may be one of its own sources.
    std::array<double, kTargets.size()> sums{};
    double sx = 0, sy = 0, sz = 0;
    // Weights are used as given, so they must sum to 1 for a weighted average, and null sources
    // add nothing. Velocity and Froude number are summed like the rest, not recomputed from the
    // new depth and discharge.
    for (int k = 0; k < count; ++k) {
        const Node* s = nodes[k];
        if (s == nullptr) {
            continue;
        }
        const double w = weights[k];
        // Stored coordinates are summed here, not working positions.
        sx += w * s->x;
        sy += w * s->y;
        sz += w * s->z;
        for (std::size_t j = 0; j < kTargets.size(); ++j) {
            sums[j] += w * s->parameter(kTargets[j].parameter);
        }
    }
    for (std::size_t j = 0; j < kTargets.size(); ++j) {
        this->*(kTargets[j].field) = sums[j];
    }
    setPosition(sx, sy, sz);
}

const char* HabitatNode::parameterName(int i) const {
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(i)]
                                                         : nullptr;
}

}  // namespace vorn
