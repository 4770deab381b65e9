/*
 * Rates a mesh's inside triangles in one pass over the triangle list and gathers the result into a
 * QualityReport. Nodes and triangles are first numbered by their 1-based position in their lists;
 * the band and the element numbers come from those positions. For each active, complete triangle
 * the pass records quality index, centroid, extent, angles, band, neighbour area ratio and
 * histogram bin. The sorted quality indices then give the minimum, mean and percentiles, and a
 * partial sort keeps the worst. worldBoxAround turns one rated triangle into a view box.
 */
#include "meshgen/QualityReport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_map>

#include "model/ItemList.h"
#include "model/Node.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

// Half the absolute cross product of two sides, on working positions, so a clockwise triangle
// still gives a positive area.
double areaOf(const Triangle& t) {
    const Node& a = *t.nodes[0];
    const Node& b = *t.nodes[1];
    const Node& c = *t.nodes[2];
    return std::fabs((b.workX - a.workX) * (c.workY - a.workY) -
                     (c.workX - a.workX) * (b.workY - a.workY)) /
           2;
}

// Linear interpolation between the two sorted values around p * (n - 1).
double percentile(const std::vector<double>& sorted, double p) {
    // Needs a non-empty vector; makeQualityReport calls it only after checking. With 4 values and
    // p = 0.5, at = 1.5, so the result is halfway between sorted[1] and sorted[2]. With p = 1, at
    // is the last index, and the min keeps `above` in range.
    const double at = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = at - static_cast<double>(below);
    return sorted[below] + fraction * (sorted[above] - sorted[below]);
}

// A triangle with a missing corner is neither rated nor compared with its neighbours.
bool complete(const Triangle& t) {
    return t.nodes[0] != nullptr && t.nodes[1] != nullptr && t.nodes[2] != nullptr;
}

}  // namespace

QualityReport makeQualityReport(const Tin& mesh) {
    QualityReport report;
    report.nodes = mesh.nodes.count();

    std::unordered_map<const Node*, std::int64_t> nodePosition;
    std::int64_t position = 0;
    for (const Node* n : each<Node>(mesh.nodes)) nodePosition.emplace(n, ++position);
    std::unordered_map<const Element*, std::int32_t> trianglePosition;
    std::int32_t number = 0;
    // Every triangle, active or not, takes a number, so numbers match the element numbers. The map
    // must be complete before rating, because a neighbour's number is looked up before that
    // neighbour itself is rated.
    for (const Triangle* t : each<Triangle>(mesh.triangles)) trianglePosition.emplace(t, ++number);

    std::vector<RatedTriangle> rated;
    double smallestAngle = 180.0, largestAngle = 0.0;
    for (const Triangle* t : each<Triangle>(mesh.triangles)) {
        if (!t->isActive() || !complete(*t)) continue;
        RatedTriangle r;
        r.number = trianglePosition.at(t);
        r.qi = t->qualityIndex();
        r.extent = {
            std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
        for (int i = 0; i < 3; ++i) {
            const Node& p = *t->nodes[i];
            const Node& q = *t->nodes[(i + 1) % 3];
            const Node& s = *t->nodes[(i + 2) % 3];
            r.centroidX += p.x / 3;
            r.centroidY += p.y / 3;
            r.extent = {std::min(r.extent[0], p.x), std::min(r.extent[1], p.y),
                        std::max(r.extent[2], p.x), std::max(r.extent[3], p.y)};
            // The angle at p between its two sides, from their cross and dot products.
            const double ux = q.workX - p.workX, uy = q.workY - p.workY;
            const double vx = s.workX - p.workX, vy = s.workY - p.workY;
            // atan2 of the absolute cross product and the dot product gives an angle in [0, 180]
            // degrees whatever the triangle's sense.
            const double angle = std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) *
                                 180.0 / std::numbers::pi;
            smallestAngle = std::min(smallestAngle, angle);
            largestAngle = std::max(largestAngle, angle);

            // Each side is measured from every triangle that has it. Corners at positions 3, 10
            // and 7 give a band of at least 7.
            const std::int64_t d = nodePosition.at(&p) - nodePosition.at(&q);
            report.band = std::max(report.band, d < 0 ? -d : d);

            const Element* across = t->neighbours[i];
            if (across == nullptr || !across->isTriangle() || !across->isActive()) continue;
            const auto& other = static_cast<const Triangle&>(*across);
            if (!complete(other)) continue;
            // Each shared side is met once from each of its triangles. Only a strictly larger
            // ratio replaces the kept one, so on a tie the first pair found stays. If either area
            // is 0, the ratio is infinite.
            const double mine = areaOf(*t), theirs = areaOf(other);
            const double small = std::min(mine, theirs), large = std::max(mine, theirs);
            const double ratio =
                small > 0 ? large / small : std::numeric_limits<double>::infinity();
            if (ratio > report.largestAreaRatio) {
                report.largestAreaRatio = ratio;
                const std::int32_t a = r.number, b = trianglePosition.at(across);
                report.areaRatioTriangles = {std::min(a, b), std::max(a, b)};
            }
        }
        // A QI of 0.866 gives 8.66, which lands in bin 8. A QI of 1.0 gives 10, which the clamp
        // moves to bin 9. A negative QI floors below 0 and goes to bin 0.
        const int bin = static_cast<int>(std::floor(r.qi * QualityReport::kHistogramBins));
        ++report.histogram[static_cast<std::size_t>(
            std::clamp(bin, 0, QualityReport::kHistogramBins - 1))];
        rated.push_back(r);
    }
    report.elements = static_cast<std::int32_t>(rated.size());
    // With no rated triangle, the angles, QI statistics and worst list keep their zero or empty
    // defaults.
    if (rated.empty()) return report;

    report.smallestAngle = smallestAngle;
    report.largestAngle = largestAngle;
    std::vector<double> qi;
    qi.reserve(rated.size());
    double sum = 0;
    for (const RatedTriangle& r : rated) {
        qi.push_back(r.qi);
        sum += r.qi;
    }
    std::sort(qi.begin(), qi.end());
    report.minimumQI = qi.front();
    report.meanQI = sum / static_cast<double>(qi.size());
    report.percentile5QI = percentile(qi, 0.05);
    report.percentile25QI = percentile(qi, 0.25);
    report.medianQI = percentile(qi, 0.50);

    // On equal QI the earlier triangle stays ahead, as the document's worst
    // triangle is the first of the smallest.
    const auto kept = static_cast<std::ptrdiff_t>(
        std::min<std::size_t>(rated.size(), QualityReport::kWorstCount));
    std::partial_sort(rated.begin(), rated.begin() + kept, rated.end(),
                      [](const RatedTriangle& a, const RatedTriangle& b) {
                          return a.qi < b.qi || (a.qi == b.qi && a.number < b.number);
                      });
    report.worst.assign(rated.begin(), rated.begin() + kept);
    return report;
}

WorldBox worldBoxAround(const RatedTriangle& triangle) {
    const double side =
        std::max(triangle.extent[2] - triangle.extent[0], triangle.extent[3] - triangle.extent[1]);
    // Half-width is twice the larger extent, so an extent 6 wide and 2 high gives a 24 by 24 box
    // about the centroid. A triangle with all corners at one point gives a box of size zero.
    const double half = 2 * side;
    WorldBox box;
    box.xmin = triangle.centroidX - half;
    box.xmax = triangle.centroidX + half;
    box.ymin = triangle.centroidY - half;
    box.ymax = triangle.centroidY + half;
    return box;
}

}  // namespace vorn
