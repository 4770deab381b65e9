#pragma once
#include <cmath>
#include <cstdint>

#include "render/Palette.h"

namespace vorn {

class Tin;

// The values one colour bin spans and which bin a value falls into. Built
// afresh at every draw, so shading and legend follow the current data.
struct ColourRange {
    static constexpr double kMinimumStep = 0.0001;

    double minimum = 0;
    double maximum = 0;
    double step = kMinimumStep;  // (maximum - minimum) / 20, at least kMinimumStep
    bool automatic = true;

    // 0 below the minimum; 1 to 20 inside; above the top, 20 for an automatic
    // range (its maximum belongs to the top bin) and 21 for a user range.
    int binOf(double value) const {
        const double b = std::floor((value - minimum) / step) + 1;
        if (!(b >= 0)) return 0;  // below, or not a number
        if (b > kColourBins) return automatic ? kColourBins : kColourBins + 1;
        return static_cast<int>(b);
    }
    // The value at the lower edge of bin g: minimum + (g - 1) * step.
    double binFloor(int bin) const { return minimum + (bin - 1) * step; }

    static ColourRange user(double minimum, double maximum);
    // Minimum and maximum of parameter `parameterIndex` over the Tin's nodes,
    // both 0 without nodes. With `positiveMinimum` (ice thickness) the minimum
    // only takes values above 0: it starts from the first node's value (100
    // when that is 0) and is lowered by every later value above 0 below it.
    static ColourRange automaticOver(const Tin& tin, std::int32_t parameterIndex,
                                     bool positiveMinimum);
};

}  // namespace vorn
