// The bed editor's Triangulate with breaklines and boundary loops, and point
// location, on a generated reach: our code and CGAL side by side in one run.
//
//   topography_bench [--points N] [--breaklines N] [--queries N] [--seed S]
//
// Pipeline: ours is triangulate, dropInvalidBreaklines, enforceBreaklines
// (flipping breaklines into sides, then constrained Delaunay again) and
// conformToBoundary (flipping boundary segments into sides, marking the
// outside), reported against our plain triangulation of the same nodes.
// CGAL's peer is its constrained Delaunay triangulation of the same points
// with the breaklines and boundary segments as constraints.
// Location: a sweep of a square grid over the bounds, row by row and back
// again, as the grid extracts walk; ours is Tin::locate, CGAL's is locate with
// the previous answer as its hint, each on its own triangulation.
// Breakline sets: generated shapes that are hard to make sides (a saw-tooth
// polygon, nested near-parallel polylines, a fan at small angles). Ours is
// triangulate and enforceBreaklines, CGAL's the same points and constraints;
// the table gives our nodes added and our breaklines that are not sides.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BreaklineSets.h"
#include "bench/PointSets.h"
#include "bench/Reach.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace {

using Clock = std::chrono::steady_clock;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<std::size_t, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Options {
    std::size_t points = 1000000;
    std::size_t breaklines = 10000;
    std::size_t queries = 1000000;
    std::uint64_t seed = 1;
};

// The grid sweep: `side` x `side` points over the box, rows alternating direction.
template <class Visit>
void sweep(const std::array<double, 4>& box, std::size_t side, Visit visit) {
    const double dx = (box[2] - box[0]) / static_cast<double>(side - 1);
    const double dy = (box[3] - box[1]) / static_cast<double>(side - 1);
    for (std::size_t j = 0; j < side; ++j)
        for (std::size_t k = 0; k < side; ++k) {
            const std::size_t i = j % 2 == 0 ? k : side - 1 - k;
            visit(box[0] + dx * static_cast<double>(i), box[1] + dy * static_cast<double>(j));
        }
}

// Builds in `cdt` CGAL's triangulation of the points with the segments between
// them (indices into the points) as constraints; returns the time it took.
double buildConstrained(Cdt& cdt,
                        const std::vector<std::pair<Kernel::Point_2, std::size_t>>& points,
                        const std::vector<std::pair<std::size_t, std::size_t>>& segments) {
    const auto start = Clock::now();
    cdt.insert(points.begin(), points.end());
    std::vector<Cdt::Vertex_handle> handles(points.size());
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v)
        handles[v->info()] = v;
    for (const auto& [a, b] : segments)
        if (handles[a] != Cdt::Vertex_handle() && handles[b] != Cdt::Vertex_handle())
            cdt.insert_constraint(handles[a], handles[b]);
    return secondsSince(start);
}

// One breakline set through both: the time from nodes and breaklines to a
// triangulation with every breakline a side.
void compareBreaklineSet(const char* name, const vorn::bench::BreaklineSet& set,
                         const vorn::Shallow& shallow) {
    vorn::Tin tin(shallow);
    std::vector<vorn::Node*> nodes;
    for (const vorn::bench::Point3& p : set.points) {
        vorn::Node* n = tin.newNode(p.x, p.y);
        n->setPosition(p.x, p.y, p.z);
        nodes.push_back(n);
    }
    tin.commitNewNodes();
    std::size_t refused = 0;
    tin.beginSegmentBatch();
    for (const auto& [a, b] : set.segments) {
        auto* s = new vorn::Segment(tin.breaklines.count() + 1, nodes[a], nodes[b]);
        refused += tin.addBreakline(s, tin.breaklines) == nullptr;
    }
    tin.endSegmentBatch();
    const std::int32_t nodesBefore = tin.nodes.count();
    auto start = Clock::now();
    tin.triangulate();
    const double triangulate = secondsSince(start);
    start = Clock::now();
    const std::int32_t result = tin.enforceBreaklines();
    const double enforce = secondsSince(start);
    const double ours = triangulate + enforce;

    std::vector<std::pair<Kernel::Point_2, std::size_t>> points;
    for (const vorn::bench::Point3& p : set.points)
        points.emplace_back(Kernel::Point_2(p.x, p.y), points.size());
    Cdt cdt;
    const double peer = buildConstrained(cdt, points, set.segments);

    std::printf("  %-27s %8zu %9.3f %9.3f %9.3f %9.2f %6d %9zu %7zu %6d\n", name,
                set.segments.size(), ours, enforce, peer, ours / peer,
                tin.nodes.count() - nodesBefore, tin.nonConformingBreaklines().size(), refused,
                result);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const auto value = std::strtoull(argv[i + 1], nullptr, 10);
        if (arg == "--points")
            o.points = value;
        else if (arg == "--breaklines")
            o.breaklines = value;
        else if (arg == "--queries")
            o.queries = value;
        else if (arg == "--seed")
            o.seed = value;
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    vorn::bench::ReachOptions reach;
    reach.points = o.points;
    reach.breaklineSegments = o.breaklines;
    reach.seed = o.seed;

    vorn::Shallow shallow;

    // Plain triangulation of the same nodes.
    double plain = 0;
    {
        vorn::Tin tin(shallow);
        vorn::bench::buildReach(tin, reach);
        const auto start = Clock::now();
        tin.triangulate();
        plain = secondsSince(start);
    }

    vorn::Tin tin(shallow);
    vorn::bench::buildReach(tin, reach);
    const std::int32_t nodesBefore = tin.nodes.count();
    std::printf("reach: %d nodes, %d breakline segments, %d boundary segments\n", nodesBefore,
                tin.breaklines.count(), tin.boundarySegments.count());

    auto start = Clock::now();
    tin.triangulate();
    const double triangulate = secondsSince(start);
    start = Clock::now();
    tin.dropInvalidBreaklines();
    const double drop = secondsSince(start);
    start = Clock::now();
    const std::int32_t enforced = tin.enforceBreaklines();
    const double breaklines = secondsSince(start);
    start = Clock::now();
    tin.conformToBoundary();
    const double boundary = secondsSince(start);
    const double ours = triangulate + drop + breaklines + boundary;
    std::int32_t active = 0;
    for (const vorn::Triangle* t : vorn::each<vorn::Triangle>(tin.triangles)) active += t->status;
    const std::size_t leftBreaklines = tin.nonConformingBreaklines().size();

    // CGAL: the same points, the same segments as constraints.
    std::vector<std::pair<Kernel::Point_2, std::size_t>> points;
    std::unordered_map<const vorn::Node*, std::size_t> indexOf;
    {
        // The nodes and segments as read, before enforcement: rebuild the reach.
        vorn::Tin original(shallow);
        vorn::bench::buildReach(original, reach);
        std::vector<std::pair<std::size_t, std::size_t>> constraints;
        for (const vorn::Node* n : vorn::each<vorn::Node>(original.nodes)) {
            indexOf.emplace(n, points.size());
            points.emplace_back(Kernel::Point_2(n->x, n->y), points.size());
        }
        for (vorn::ItemList* list : {&original.breaklines, &original.boundarySegments})
            for (const vorn::Segment* s : vorn::each<vorn::Segment>(*list))
                constraints.emplace_back(indexOf.at(s->nodes[0]), indexOf.at(s->nodes[1]));

        Cdt cdt;
        const double peer = buildConstrained(cdt, points, constraints);

        std::printf("\npipeline (s)        ours  |  plain triangulation %.3f\n", plain);
        std::printf("  triangulate       %.3f\n", triangulate);
        std::printf("  drop invalid      %.3f\n", drop);
        std::printf("  breaklines        %.3f   result %d, %d nodes added, %zu not sides\n",
                    breaklines, enforced, tin.nodes.count() - nodesBefore, leftBreaklines);
        std::printf("  boundary loops    %.3f   %zu not sides, %d of %d triangles active\n",
                    boundary, tin.nonConformingBoundary.size(), active, tin.triangles.count());
        std::printf("  total             %.3f   %.2f x plain triangulation\n", ours, ours / plain);
        std::printf("  CGAL constrained  %.3f   ours/CGAL %.2f\n", peer, ours / peer);

        // Location on both triangulations: a grid over the bounds, as the grid
        // extract walks it, and a grid laid along the reach, where nearly every
        // query lands inside.
        const auto side = static_cast<std::size_t>(std::lround(std::sqrt(double(o.queries))));
        const std::array<double, 4> box = tin.computeBounds(0.0);
        const double length = vorn::bench::surveyLength(o.points);
        auto boxSweep = [&](auto visit) { sweep(box, side, visit); };
        // Across the sections, then on down the valley: the short step inside.
        auto reachSweep = [&](auto visit) {
            sweep({-120.0, 0.0, 120.0, length}, side, [&](double u, double t) {
                const vorn::bench::Point3 p = vorn::bench::surveyFramePoint(t, u);
                visit(p.x, p.y);
            });
        };
        auto compare = [&](const char* name, auto run) {
            std::size_t found = 0, peerFound = 0;
            const auto oursStart = Clock::now();
            run([&](double x, double y) { found += tin.locate(x, y) != nullptr; });
            const double oursTime = secondsSince(oursStart);
            Cdt::Face_handle hint;
            const auto peerStart = Clock::now();
            run([&](double x, double y) {
                hint = cdt.locate(Kernel::Point_2(x, y), hint);
                peerFound += !cdt.is_infinite(hint);
            });
            const double peerTime = secondsSince(peerStart);
            const double n = static_cast<double>(side * side);
            std::printf("\nlocate, %zu queries in grid sweep order, %s\n", side * side, name);
            std::printf("  ours   %.3f s  %.0f ns/query  (%zu inside)\n", oursTime,
                        oursTime / n * 1e9, found);
            std::printf("  CGAL   %.3f s  %.0f ns/query  (%zu inside)   ours/CGAL %.2f\n", peerTime,
                        peerTime / n * 1e9, peerFound, oursTime / peerTime);
        };
        compare("over the bounds", boxSweep);
        compare("along the reach", reachSweep);
    }

    std::printf("\n  %-27s %8s %9s %9s %9s %9s %6s %9s %7s %6s\n", "breakline sets", "segments",
                "ours (s)", "enforce", "CGAL", "ours/CGAL", "nodes", "not sides", "refused",
                "result");
    compareBreaklineSet("saw-tooth polygon", vorn::bench::sawToothPolygon(1000, o.seed), shallow);
    compareBreaklineSet("saw-tooth polygon", vorn::bench::sawToothPolygon(10000, o.seed), shallow);
    compareBreaklineSet("nested polylines 1e-3 apart",
                        vorn::bench::nestedPolylines(10, 1001, o.seed), shallow);
    compareBreaklineSet("fan of 100 at 0.001 rad", vorn::bench::breaklineFan(100, o.seed), shallow);
    return 0;
}
