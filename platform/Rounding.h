#pragma once

namespace vorn {

// std::lround for values that fit an int, without the library call: the
// fraction v - trunc(v) is exact, so halves go away from zero as there. Drawing
// rounds millions of positions a pass; every layer and canvas rounds through
// this one function so that they agree to the pixel.
inline int roundHalfAwayFromZero(double v) {
    const int whole = static_cast<int>(v);
    const double fraction = v - whole;
    // Comparisons, not branches: the fractions of a layer's positions are random.
    return whole + static_cast<int>(fraction >= 0.5) - static_cast<int>(fraction <= -0.5);
}

}  // namespace vorn
