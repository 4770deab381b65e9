/*
 * Checks the mesh settings: bias finite within 0..1, both thresholds only finite.
 */
#include "meshgen/MeshSettings.h"

#include <cmath>

namespace vorn {

bool validSmoothingBias(double value) {
    return std::isfinite(value) && value >= 0.0 && value <= 1.0;
}

bool validElevationThreshold(double value) { return std::isfinite(value); }

bool validBadTriangleThreshold(double value) { return std::isfinite(value); }

}  // namespace vorn
