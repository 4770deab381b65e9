// Which values the smoothing bias and the two marking thresholds accept.
#include <gtest/gtest.h>

#include <limits>

#include "meshgen/MeshSettings.h"

namespace vorn {
namespace {

// Each row gives a value and whether the bias check and both threshold checks accept it: the bias
// only within 0 to 1 inclusive, the thresholds any finite number.
TEST(MeshSettingsTest, BiasWithinZeroToOneAndThresholdsAnyNumber) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        bool bias, threshold;
    };
    // -1e-9 and 1.000001 sit just outside the bias's ends; NaN and both infinities are refused by
    // every check.
    const Case cases[] = {
        {0.0, true, true},       {1.0, true, true},    {0.5, true, true},    {-1e-9, false, true},
        {1.000001, false, true}, {-3.0, false, true},  {250.0, false, true}, {nan, false, false},
        {inf, false, false},     {-inf, false, false},
    };
    for (const Case& c : cases) {
        // Streaming the value names the failing row.
        EXPECT_EQ(validSmoothingBias(c.value), c.bias) << c.value;
        EXPECT_EQ(validElevationThreshold(c.value), c.threshold) << c.value;
        EXPECT_EQ(validBadTriangleThreshold(c.value), c.threshold) << c.value;
    }
}

}  // namespace
}  // namespace vorn
