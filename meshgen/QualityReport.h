#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "render/WorldBox.h"

namespace vorn {

class Tin;

// How well shaped a mesh is, over its inside (active) triangles only, as the
// engineer reads it before handing the mesh to the flow model. Geometry uses
// the nodes' working positions, as Triangle::qualityIndex() does; centroids
// and extents use the stored positions, which the view draws.

// One inside triangle of the report.
struct RatedTriangle {
    // 1-based position in the mesh's triangle list (inside and outside), the
    // element number a model input file gives the triangle.
    std::int32_t number = 0;
    double qi = 0;
    double centroidX = 0, centroidY = 0;
    // The corners' box: xmin, ymin, xmax, ymax.
    std::array<double, 4> extent{};
};

struct QualityReport {
    static constexpr int kHistogramBins = 10;
    static constexpr int kWorstCount = 10;

    std::int32_t elements = 0;  // inside triangles
    std::int32_t nodes = 0;     // every node of the mesh's node list

    // Quality index QI = 2A / (3R^2) = (4/3) sin(alpha) sin(beta) sin(gamma),
    // Triangle::qualityIndex(): sqrt(3)/2 for an equilateral triangle. The
    // percentiles interpolate linearly between the sorted values: the p-th
    // lies at position p/100 * (elements - 1), counted from 0. All 0 without
    // inside triangles.
    double minimumQI = 0;
    double meanQI = 0;
    double percentile5QI = 0;
    double percentile25QI = 0;
    double medianQI = 0;

    // Interior angles of the inside triangles, in degrees.
    double smallestAngle = 0;
    double largestAngle = 0;

    // Bin k counts the QI in [k/10, (k+1)/10); a negative QI (a clockwise
    // triangle) counts in bin 0, a QI of 1 or more in the last bin.
    std::array<std::int32_t, kHistogramBins> histogram{};

    // The largest ratio of the larger to the smaller area of two inside
    // triangles across one side, and their numbers (smaller number first).
    // 0, with numbers 0, when no two inside triangles share a side; infinite
    // when one of them has no area.
    double largestAreaRatio = 0;
    std::array<std::int32_t, 2> areaRatioTriangles{};

    // Band of the node numbering: over the inside triangles, the largest
    // difference of the 1-based positions in the node list of two corners of
    // one triangle. Positions, not the nodes' numbers, because numbers are
    // rewritten to positions whenever a node list is written.
    std::int64_t band = 0;

    // The inside triangles of smallest QI, at most kWorstCount, worst first;
    // on equal QI the earlier in the triangle list first.
    std::vector<RatedTriangle> worst;
};

QualityReport makeQualityReport(const Tin& mesh);

// The view that shows one rated triangle with its surroundings: centred on its
// centroid, four times as wide and high as the larger side of its extent.
WorldBox worldBoxAround(const RatedTriangle& triangle);

}  // namespace vorn
