// Contour extraction speed: ContourSet on a triangulated survey against a bare
// loop over the same triangles in the same run.
//
//   contour_bench [--size N] [--set survey|uniform|grid] [--levels N] [--reps N] [--seed S]
//
// The interval is the elevation range divided by --levels (20 by default).
// "ours" builds a ContourSet: every piece is a Segment between two Nodes of
// its own, taken from the item pool and linked into the set's lists, and both
// lists are indexed at the end. "bare" walks the same triangles, reads the same
// corner values through Node::parameter, steps through the same levels and
// writes each piece's two crossing points and level into a std::vector
// reserved beforehand; it allocates nothing. Times are wall-clock, best of
// --reps repetitions, run alternately. "first" is ours on its first run, when
// the pool still has to take fresh memory from the system; later runs reuse
// the blocks the previous set gave back.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "bench/PointSets.h"
#include "model/ContourSet.h"
#include "model/Node.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct BarePiece {
    double x0, y0, x1, y1, z;
};

struct XY {
    double x, y;
};

XY bareCrossing(const vorn::Node& A, const vorn::Node& B, double a, double b, double z) {
    if (a == b) return {A.workX, A.workY};
    const double f = (z - a) / (b - a);
    return {A.workX + f * (B.workX - A.workX), A.workY + f * (B.workY - A.workY)};
}

bool between(double z, double a, double b) {
    return a <= b ? (a <= z && z <= b) : (b <= z && z <= a);
}

// The same levels and the same sides as ContourSet, with the points written
// into `out` (reserved by the caller) instead of into nodes and segments.
void bareContours(const vorn::Tin& tin, double interval, double firstLevel, double lastLevel,
                  std::vector<BarePiece>& out) {
    out.clear();
    for (const vorn::Triangle* t : vorn::each<vorn::Triangle>(tin.triangles)) {
        if (t->status != 1) continue;
        const vorn::Node* p[3] = {t->nodes[0], t->nodes[1], t->nodes[2]};
        const double a[3] = {p[0]->parameter(1), p[1]->parameter(1), p[2]->parameter(1)};
        if (a[0] == a[1] && a[1] == a[2]) continue;
        const double tmin = std::min({lastLevel, a[0], a[1], a[2]});
        const double tmax = std::max({firstLevel, a[0], a[1], a[2]});
        for (double k = std::trunc(tmin / interval) - 1;; k += 1) {
            const double z = interval * k + 0.00001;
            if (!(z < tmax)) break;
            const bool c1 = between(z, a[0], a[1]);
            const bool c2 = between(z, a[1], a[2]);
            if (!c1 && !c2) continue;
            const XY first = c1 ? bareCrossing(*p[0], *p[1], a[0], a[1], z)
                                : bareCrossing(*p[1], *p[2], a[1], a[2], z);
            const XY second = c1 && c2 ? bareCrossing(*p[1], *p[2], a[1], a[2], z)
                                       : bareCrossing(*p[2], *p[0], a[2], a[0], z);
            out.push_back({first.x, first.y, second.x, second.y, z});
        }
    }
}

int usage() {
    std::fprintf(stderr,
                 "usage: contour_bench [--size N] [--set survey|uniform|grid] [--levels N] "
                 "[--reps N] [--seed S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t size = 1000000;
    std::string kind = "survey";
    double levels = 20;
    int reps = 5;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--size") {
            size = std::strtoull(value, nullptr, 10);
        } else if (arg == "--set") {
            kind = value;
        } else if (arg == "--levels") {
            levels = std::strtod(value, nullptr);
        } else if (arg == "--reps") {
            reps = std::max(1, std::atoi(value));
        } else if (arg == "--seed") {
            seed = std::strtoull(value, nullptr, 10);
        } else {
            return usage();
        }
    }
    const std::vector<vorn::bench::Point3> points = vorn::bench::makePoints(kind, size, seed);
    if (points.empty() || !(levels > 0)) return usage();

    vorn::Shallow physics;
    vorn::Tin tin(physics);
    for (const vorn::bench::Point3& p : points) tin.newNode(p.x, p.y)->z = p.z;
    tin.commitNewNodes();
    const Clock::time_point triangulateStart = Clock::now();
    tin.triangulate();
    const double triangulateSeconds = secondsSince(triangulateStart);

    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const vorn::Node* n : vorn::each<vorn::Node>(tin.nodes)) {
        low = std::min(low, n->z);
        high = std::max(high, n->z);
    }
    const double interval = (high - low) / levels;
    long long active = 0;
    for (const vorn::Triangle* t : vorn::each<vorn::Triangle>(tin.triangles))
        active += t->status == 1;

    std::printf(
        "%s, %zu points: %d triangles (%lld active) in %.3f s; elevations %.3f .. %.3f, "
        "interval %.4f\n",
        kind.c_str(), points.size(), tin.triangles.count(), active, triangulateSeconds, low, high,
        interval);

    double ours = std::numeric_limits<double>::infinity(), first = 0;
    double bare = std::numeric_limits<double>::infinity();
    long long pieces = 0, barePieces = 0, levelCount = 0;
    double firstLevel = 0, lastLevel = 0;
    std::vector<BarePiece> out;
    double checksum = 0;  // keeps the bare loop's results alive
    for (int rep = 0; rep < reps; ++rep) {
        {
            const Clock::time_point start = Clock::now();
            const vorn::ContourSet set(tin, interval, 1);
            const double t = secondsSince(start);  // a view keeps its set: freeing is not timed
            ours = std::min(ours, t);
            pieces = set.contourSegments.count();
            if (rep == 0) {
                first = t;
                firstLevel = set.firstLevel;
                lastLevel = set.lastLevel;
                levelCount = std::llround((lastLevel - firstLevel) / set.interval);
                out.reserve(static_cast<std::size_t>(pieces));
            }
        }
        const Clock::time_point start = Clock::now();
        bareContours(tin, interval, firstLevel, lastLevel, out);
        bare = std::min(bare, secondsSince(start));
        barePieces = static_cast<long long>(out.size());
        checksum += out.empty() ? 0.0 : out.back().x0 - out.front().y1;
    }

    const double perTriangle = 1e9 / static_cast<double>(std::max(1LL, active));
    std::printf("levels ~%lld  pieces: ours %lld, bare %lld%s\n", levelCount, pieces, barePieces,
                pieces == barePieces ? "" : "  (MISMATCH)");
    std::printf("ours:  %.3f s best of %d (first %.3f s)  %.1f ns/triangle\n", ours, reps, first,
                ours * perTriangle);
    std::printf("bare:  %.3f s best of %d                    %.1f ns/triangle\n", bare, reps,
                bare * perTriangle);
    std::printf("ratio ours/bare: %.2f   (checksum %.3f)\n", ours / bare, checksum);
    return 0;
}
