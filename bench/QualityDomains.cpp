#include "bench/QualityDomains.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "bench/SplitMix.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/TopographyFile.h"

namespace vorn::bench {
namespace {

using Loop = std::vector<std::pair<double, double>>;

double bedElevation(double x, double y) { return 100 + x / 1000 + y / 500; }

// A channel meandering about y = 150 sin(2 pi x / 800) over 2 km, 120 m wide,
// with an oval island at two of its crossings (where the centre line is
// straight, so the islands keep clear of the banks).
QualityDomain meander() {
    constexpr double amplitude = 150, wavelength = 800, halfWidth = 60;
    const double k = 2 * std::numbers::pi / wavelength;
    auto centre = [&](double x) { return amplitude * std::sin(k * x); };
    auto slope = [&](double x) { return amplitude * k * std::cos(k * x); };
    auto bank = [&](double x, double offset) {
        const double s = slope(x), norm = std::hypot(1.0, s);
        return std::pair{x - offset * s / norm, centre(x) + offset / norm};
    };
    QualityDomain d{"meander, 2 islands", {}};
    Loop outer;
    for (int i = 0; i <= 200; ++i) outer.push_back(bank(10.0 * i, -halfWidth));
    for (int i = 200; i >= 0; --i) outer.push_back(bank(10.0 * i, halfWidth));
    d.loops.push_back(outer);
    for (double x0 : {400.0, 1200.0}) {
        const double s = slope(x0), norm = std::hypot(1.0, s);
        const double tx = 1 / norm, ty = s / norm;
        Loop island;
        for (int i = 0; i < 24; ++i) {
            // Clockwise: the angle decreases.
            const double a = -2 * std::numbers::pi * i / 24;
            const double along = 80 * std::cos(a), across = 20 * std::sin(a);
            island.emplace_back(x0 + along * tx - across * ty,
                                centre(x0) + along * ty + across * tx);
        }
        d.loops.push_back(island);
    }
    return d;
}

// A 1.5 km reach 150 m wide whose left bank closes on the right one at 10 degrees.
QualityDomain corner() {
    const double tip = 150 / std::tan(10 * std::numbers::pi / 180);
    return {"10 degree corner", {{{0, 0}, {1500, 0}, {1500, 150}, {tip, 150}}}};
}

// A straight 10 km reach 100 m wide; between x = 3 km and 7 km a side channel
// 1 m wide runs round a 4 km by 50 m island that stands on the main channel's bank.
QualityDomain sideChannel() {
    return {"10 km, 1 m side channel",
            {{{0, 0},
              {10000, 0},
              {10000, 100},
              {7001, 100},
              {7001, 151},
              {2999, 151},
              {2999, 100},
              {0, 100}},
             {{3000, 100}, {3000, 150}, {7000, 150}, {7000, 100}}}};
}

double distanceToSegment(double px, double py, const std::pair<double, double>& a,
                         const std::pair<double, double>& b) {
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double length2 = dx * dx + dy * dy;
    double f = length2 > 0 ? ((px - a.first) * dx + (py - a.second) * dy) / length2 : 0;
    f = std::clamp(f, 0.0, 1.0);
    return std::hypot(px - a.first - f * dx, py - a.second - f * dy);
}

}  // namespace

std::vector<QualityDomain> generatedQualityDomains() {
    return {meander(), corner(), sideChannel()};
}

std::string writeQualityDomainBed(const std::string& path, const QualityDomain& domain) {
    double xmin = std::numeric_limits<double>::max(), ymin = xmin, xmax = -xmin, ymax = -xmin;
    for (const Loop& loop : domain.loops)
        for (const auto& [x, y] : loop) {
            xmin = std::min(xmin, x);
            ymin = std::min(ymin, y);
            xmax = std::max(xmax, x);
            ymax = std::max(ymax, y);
        }
    Shallow physics;
    Tin tin(physics);
    auto addNode = [&tin](double x, double y) {
        Node* n = tin.newNode(x, y);
        n->setPosition(x, y, bedElevation(x, y));
        return n;
    };
    // Survey points on a jittered 25 m grid reaching 50 m past the loops; none
    // within 3 m of a loop, so the loops' corners stay the nodes that shape them.
    constexpr double step = 25, margin = 50, clearance = 3;
    Random random(7);
    for (double y = ymin - margin; y <= ymax + margin; y += step)
        for (double x = xmin - margin; x <= xmax + margin; x += step) {
            const double px = x + random.between(-0.3, 0.3) * step;
            const double py = y + random.between(-0.3, 0.3) * step;
            bool clear = true;
            for (const Loop& loop : domain.loops)
                for (std::size_t i = 0; clear && i < loop.size(); ++i)
                    clear =
                        distanceToSegment(px, py, loop[i], loop[(i + 1) % loop.size()]) > clearance;
            if (clear) addNode(px, py);
        }
    for (const Loop& loop : domain.loops) {
        std::vector<Node*> corners;
        for (const auto& [x, y] : loop) corners.push_back(addNode(x, y));
        for (std::size_t i = 0; i < corners.size(); ++i)
            tin.boundarySegments.append(
                physics.makeBoundarySegment(tin.boundarySegments.count() + 1, corners[i],
                                            corners[(i + 1) % corners.size()], nullptr));
    }
    tin.commitNewNodes();
    return writeTopographyFile(path, tin);
}

}  // namespace vorn::bench
