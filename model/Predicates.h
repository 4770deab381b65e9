#pragma once
#include <cmath>

namespace vorn {

// Adaptive exact geometric predicates: a floating-point filter with an exact
// expansion-arithmetic fallback. The sign of every result is exact for any
// finite double input; the magnitude approximates the determinant.
// This is the only place in the project that decides orientation or incircle.

// Exact evaluation, for when the filter cannot decide.
double orient2dExact(double ax, double ay, double bx, double by, double cx, double cy);
double incircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                     double dy);

namespace predicate_bounds {
constexpr double kEpsilon = 1.1102230246251565e-16;  // 2^-53, half an ulp of 1
constexpr double kOrient = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kIncircle = (10.0 + 96.0 * kEpsilon) * kEpsilon;
}  // namespace predicate_bounds

// Positive when (cx, cy) lies left of the directed line a -> b (a, b, c
// counter-clockwise), negative when right, zero when collinear.
inline double orient2d(double ax, double ay, double bx, double by, double cx, double cy) {
    const double detLeft = (ax - cx) * (by - cy);
    const double detRight = (ay - cy) * (bx - cx);
    const double det = detLeft - detRight;
    double detSum;
    if (detLeft > 0.0) {
        if (detRight <= 0.0) return det;
        detSum = detLeft + detRight;
    } else if (detLeft < 0.0) {
        if (detRight >= 0.0) return det;
        detSum = -detLeft - detRight;
    } else {
        return det;
    }
    const double bound = predicate_bounds::kOrient * detSum;
    if (det >= bound || -det >= bound) return det;
    return orient2dExact(ax, ay, bx, by, cx, cy);
}

// Positive when d lies strictly inside the circle through a, b, c taken
// counter-clockwise, zero on it, negative outside.
inline double incircle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                       double dy) {
    const double adx = ax - dx, bdx = bx - dx, cdx = cx - dx;
    const double ady = ay - dy, bdy = by - dy, cdy = cy - dy;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double aLift = adx * adx + ady * ady;
    const double bLift = bdx * bdx + bdy * bdy;
    const double cLift = cdx * cdx + cdy * cdy;
    const double det =
        aLift * (bdxcdy - cdxbdy) + bLift * (cdxady - adxcdy) + cLift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * aLift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * bLift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * cLift;
    const double bound = predicate_bounds::kIncircle * permanent;
    if (det > bound || -det > bound) return det;
    return incircleExact(ax, ay, bx, by, cx, cy, dx, dy);
}

}  // namespace vorn
