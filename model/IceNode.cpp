/*
 * Holds ice thickness and under-ice roughness as parameters 1 and 2, with no variables; every
 * other index reads 0 and has no name. Interpolation sums the sources' working positions, z and
 * parameters 1 and 2 by weight into locals before assigning, so the node may be one of its own
 * sources.
 */
#include "model/IceNode.h"

namespace vorn {

IceNode::IceNode(std::int32_t id, double nx, double ny, double nz, double t, double r)
    : Node(id, nx, ny, nz), thickness(t), iceRoughness(r) {}

int IceNode::parameterCount() const { return 2; }

int IceNode::variableCount() const { return 0; }

double IceNode::parameter(int i) const {
    switch (i) {
        case 1:
            return thickness;
        case 2:
            return iceRoughness;
        default:
            return 0.0;
    }
}

double IceNode::variable(int) const { return 0.0; }

void IceNode::interpolateFrom(int count, Node* const* nodes, const double* weights) {
    // Unlike bed nodes, ice nodes take the sources' working positions.
    double sx = 0, sy = 0, sz = 0, t = 0, r = 0;
    // Null sources are skipped, and the remaining weights are not renormalised.
    for (int k = 0; k < count; ++k) {
        const Node* s = nodes[k];
        if (s == nullptr) {
            continue;
        }
        const double w = weights[k];
        sx += w * s->workX;
        sy += w * s->workY;
        sz += w * s->z;
        t += w * s->parameter(1);
        r += w * s->parameter(2);
    }
    setPosition(sx, sy, sz);
    thickness = t;
    iceRoughness = r;
}

const char* IceNode::parameterName(int i) const {
    switch (i) {
        case 1:
            return "Ice Thickness";
        case 2:
            return "Under Ice Roughness Height";
        default:
            return nullptr;
    }
}

}  // namespace vorn
