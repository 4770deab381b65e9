#pragma once
#include <algorithm>
#include <array>
#include <cmath>

namespace vorn {

// Positions the geometry can work with: finite, and small enough that no
// predicate overflows (the incircle test multiplies four coordinate
// differences). Far beyond any survey; a node elsewhere is set aside.
inline bool placeable(double x, double y) {
    constexpr double kLimit = 1e30;
    return std::fabs(x) <= kLimit && std::fabs(y) <= kLimit;  // false for NaN too
}

// The smallest box around the points added to it.
struct Extent {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;

    void add(double x, double y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    bool empty() const { return x0 > x1; }
    // xmin, ymin, xmax, ymax, each extent widened on both sides by m times itself.
    std::array<double, 4> widened(double m) const {
        const double dx = (x1 - x0) * m, dy = (y1 - y0) * m;
        return {x0 - dx, y0 - dy, x1 + dx, y1 + dy};
    }
};

}  // namespace vorn
