#include "bench/Reach.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/PointSets.h"
#include "model/Physics.h"
#include "model/Segment.h"
#include "model/ShallowNode.h"
#include "model/Tin.h"

namespace vorn::bench {
namespace {

// Lateral offsets (metres across the valley) of the loops.
constexpr double kLoopEdge = 115.0;  // the sections reach 120 m either side
constexpr double kIslandNear = 60.0, kIslandFar = 90.0;

Node* addNode(Tin& tin, const Point3& p, double roughness) {
    Node* n = tin.newNode(p.x, p.y);
    n->setPosition(p.x, p.y, p.z);
    static_cast<ShallowNode*>(n)->roughness = roughness;
    return n;
}

// Roughness height by zone, from the distance across the section to the thalweg.
double roughnessAt(double acrossFromThalweg, double scatter) {
    const double d = std::abs(acrossFromThalweg);
    if (d < kSurveyChannelHalfWidth) return 0.08 + 0.03 * scatter;
    if (d < kSurveyChannelHalfWidth + kSurveyBankWidth) return 0.25 + 0.05 * scatter;
    return 0.4 + 0.1 * scatter;
}

// A closed loop through frame positions (t, u) on the floodplain, in the order given.
void addLoop(Tin& tin, const std::vector<std::pair<double, double>>& frame) {
    std::vector<Node*> loop;
    for (const auto& [t, u] : frame)
        loop.push_back(addNode(tin, surveyFramePoint(t, u), roughnessAt(u, 0.0)));
    for (std::size_t i = 0; i < loop.size(); ++i)
        tin.boundarySegments.append(tin.physics->makeBoundarySegment(
            tin.boundarySegments.count() + 1, loop[i], loop[(i + 1) % loop.size()], nullptr));
}

// Frame positions from (t0, u0) to (t1, u1), the end excluded, about `step` apart.
void edge(std::vector<std::pair<double, double>>& out, double t0, double u0, double t1, double u1,
          double step) {
    const double length = std::hypot(t1 - t0, u1 - u0);
    const int n = std::max(1, static_cast<int>(std::lround(length / step)));
    for (int k = 0; k < n; ++k) {
        const double f = static_cast<double>(k) / n;
        out.emplace_back(t0 + f * (t1 - t0), u0 + f * (u1 - u0));
    }
}

}  // namespace

void buildReach(Tin& tin, const ReachOptions& options) {
    std::vector<double> across;
    const std::vector<Point3> points = surveyPoints(options.points, options.seed, &across);
    const double length = surveyLength(options.points);
    // A fixed sequence of its own for the roughness scatter.
    std::uint64_t state = options.seed * 0x9E3779B97F4A7C15ull + 1;
    auto scatter = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * 0x1.0p-53 * 2.0 - 1.0;
    };

    for (std::size_t i = 0; i < points.size(); ++i)
        addNode(tin, points[i], roughnessAt(across[i], scatter()));

    // Bank lines: toe and top of bank on either side of the thalweg.
    const double offsets[4] = {-(kSurveyChannelHalfWidth + kSurveyBankWidth),
                               -kSurveyChannelHalfWidth, kSurveyChannelHalfWidth,
                               kSurveyChannelHalfWidth + kSurveyBankWidth};
    const double t0 = 15.0, t1 = length - 15.0;
    const std::size_t perLine =
        options.breaklineSegments > 0
            ? std::max<std::size_t>(1, options.breaklineSegments / 4)
            : std::max<std::size_t>(1, static_cast<std::size_t>((t1 - t0) / 10.0));
    for (double offset : offsets) {
        Node* previous = nullptr;
        for (std::size_t k = 0; k <= perLine; ++k) {
            const double t = t0 + (t1 - t0) * static_cast<double>(k) / static_cast<double>(perLine);
            // Bank lines follow the thalweg, which swings 30 % of the half width.
            const double shift = 0.3 * kSurveyChannelHalfWidth * std::sin(2.0 * M_PI * t / 1000.0);
            Node* n = addNode(tin, surveyFramePoint(t, shift + offset), roughnessAt(offset, 0.0));
            if (previous != nullptr)
                tin.breaklines.append(new Segment(tin.breaklines.count() + 1, previous, n));
            previous = n;
        }
    }

    if (options.boundary) {
        // Exterior: down the right edge, across the end, up the left edge, back across.
        std::vector<std::pair<double, double>> outer;
        const double a = 5.0, b = length - 5.0;
        edge(outer, a, -kLoopEdge, b, -kLoopEdge, 25.0);
        edge(outer, b, -kLoopEdge, b, kLoopEdge, 25.0);
        edge(outer, b, kLoopEdge, a, kLoopEdge, 25.0);
        edge(outer, a, kLoopEdge, a, -kLoopEdge, 25.0);
        addLoop(tin, outer);
        // Island, clockwise, on the left floodplain half way down.
        const double m0 = length / 2 - 50.0, m1 = length / 2 + 50.0;
        std::vector<std::pair<double, double>> island;
        edge(island, m0, kIslandFar, m1, kIslandFar, 10.0);
        edge(island, m1, kIslandFar, m1, kIslandNear, 10.0);
        edge(island, m1, kIslandNear, m0, kIslandNear, 10.0);
        edge(island, m0, kIslandNear, m0, kIslandFar, 10.0);
        addLoop(tin, island);
    }

    tin.commitNewNodes();
}

}  // namespace vorn::bench
