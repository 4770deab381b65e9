#pragma once

namespace vorn {

class Tin;
class Triangle;

// How well a mesh is shaped and how closely it follows the bed. The quality
// index of one triangle is Triangle::qualityIndex(): 2A / (3R^2), sqrt(3)/2 for
// an equilateral triangle, towards 0 for a sliver, negative when clockwise.

// The smallest quality index over the inside (active) triangles of a mesh and
// the first triangle, in list order, that has it. 1.0 and null when the mesh
// has no inside triangle.
struct QualitySummary {
    double minimumQI = 1.0;
    Triangle* worstTriangle = nullptr;
};
QualitySummary minimumQI(const Tin& mesh);
inline Triangle* worstTriangle(const Tin& mesh) { return minimumQI(mesh).worstTriangle; }

// How far the mesh's linear surface departs from the bed at the triangle's
// centroid: mesh elevation there minus bed elevation; 0 outside the bed.
double elevationDifference(const Triangle& triangle, Tin& bed);

// |elevationDifference| strictly above the threshold, whatever the triangle's status.
bool isLargeElevationDifference(const Triangle& triangle, Tin& bed, double threshold);

// An inside (active) triangle whose quality index is strictly below the threshold.
bool isBadTriangle(const Triangle& triangle, double threshold);

}  // namespace vorn
