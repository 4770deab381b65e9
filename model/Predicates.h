#pragma once

namespace vorn {

// Adaptive exact geometric predicates: a floating-point filter with an exact
// expansion-arithmetic fallback. The sign of every result is exact for any
// finite double input; the magnitude approximates the determinant.
// This is the only place in the project that decides orientation or incircle.

// Positive when (cx, cy) lies left of the directed line a -> b (a, b, c
// counter-clockwise), negative when right, zero when collinear.
double orient2d(double ax, double ay, double bx, double by, double cx, double cy);

// Positive when d lies strictly inside the circle through a, b, c taken
// counter-clockwise, zero on it, negative outside.
double incircle(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                double dy);

}  // namespace vorn
