/*
 * Measures triangle shape and fit to the bed: a scan for the lowest quality index among active
 * triangles, and single-triangle tests against thresholds.
 */
#include "meshgen/MeshQuality.h"

#include <cmath>

#include "model/ItemList.h"
#include "model/Queries.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

QualitySummary minimumQI(const Tin& mesh) {
    QualitySummary summary;
    for (Triangle* t : each<Triangle>(mesh.triangles)) {
        // Inactive triangles never count, so a mesh without any leaves the summary at 1.0 and
        // null.
        if (!t->isActive()) continue;
        const double qi = t->qualityIndex();
        // Strictly smaller: among equals the first in the list stays the worst.
        if (qi < summary.minimumQI) {
            summary.minimumQI = qi;
            summary.worstTriangle = t;
        }
    }
    return summary;
}

double elevationDifference(const Triangle& triangle, Tin& bed) {
    return centroidDifference(triangle, bed);
}

bool isLargeElevationDifference(const Triangle& triangle, Tin& bed, double threshold) {
    return std::fabs(elevationDifference(triangle, bed)) > threshold;
}

bool isBadTriangle(const Triangle& triangle, double threshold) {
    return triangle.isActive() && triangle.qualityIndex() < threshold;
}

}  // namespace vorn
