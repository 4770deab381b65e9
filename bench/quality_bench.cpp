// Refine to Quality against CGAL's 2-D Delaunay mesher, in one run, on the
// sample reach and three generated domains.
//
//   quality_bench [--reach examples/reach.bed] [--timeout SECONDS] [--runs N]
//                 [--domain TEXT]
//
// Ours is the mesh generator's whole job through its document: open the bed,
// boundary nodes (20 m asked, so 18 m apart), a uniform fill at 20 m,
// triangulate, then Refine to Quality at QI 0.3 with segments free to split.
// CGAL's peer is its constrained Delaunay triangulation of our boundary nodes
// alone, with our boundary segments as constraints, refined by its mesher with
// the shape bound of the smallest angle QI 0.3 allows and edges no longer than
// the fill spacing. Its in-domain faces are marked from seeds inside our domain
// (one beside each of our boundary segments), which leaves every island a hole
// without having to find a point inside it.
// CGAL runs in a child process so that a shape bound it cannot reach in the
// time allowed is given up and the next smaller one tried.
// Both sides run N times (3 by default) one after the other, and the table
// gives the fastest run of each, since other work on the machine only ever
// adds time; the slowest follow in brackets. --domain keeps the domains whose name holds TEXT.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_size_criteria_2.h>
#include <CGAL/Delaunay_mesh_vertex_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/QualityDomains.h"
#include "meshgen/MeshDoc.h"
#include "meshgen/QualityRefinement.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Triangle.h"
#include "platform/ScriptedPrompter.h"

namespace {

using Clock = std::chrono::steady_clock;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Delaunay_mesh_vertex_base_2<Kernel>;
using FaceBase = CGAL::Delaunay_mesh_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds>;
using Criteria = CGAL::Delaunay_mesh_size_criteria_2<Cdt>;

constexpr double kMinimumQI = 0.3;
constexpr double kBoundarySpacing = 20;  // as asked; the nodes come 0.9 of it apart
constexpr double kFillSpacing = 20;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double qualityIndex(double ax, double ay, double bx, double by, double cx, double cy) {
    const double a = std::hypot(bx - cx, by - cy), b = std::hypot(cx - ax, cy - ay),
                 c = std::hypot(ax - bx, ay - by);
    const double twiceArea = std::fabs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
    if (a == 0 || b == 0 || c == 0) return 0;
    // sin A = 2 area / (b c), and so on for the other corners.
    return 4.0 / 3.0 * twiceArea * twiceArea * twiceArea / (a * a * b * b * c * c);
}

// The smallest angle a triangle of quality index `qi` can have: the worst case
// is the isosceles one with two such angles, QI = 4/3 sin^2(a) sin(2a).
double smallestAngleFor(double qi) {
    double lo = 0, hi = std::numbers::pi / 3;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        const double s = std::sin(mid);
        (4.0 / 3.0 * s * s * std::sin(2 * mid) < qi ? lo : hi) = mid;
    }
    return hi;
}

struct Ours {
    std::int32_t triangles = 0;
    double refineSeconds = 0, pipelineSeconds = 0;
    double minimumQI = 1, meanQI = 1;
    std::int32_t below = 0;  // active triangles under kMinimumQI
    std::size_t unmended = 0;
    std::int32_t sharpCorners = 0;
    // Our boundary before refinement, and points inside our domain.
    std::vector<Kernel::Point_2> points;
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    std::vector<Kernel::Point_2> seeds;
};

std::optional<Ours> runOurs(const std::string& bedPath) {
    vorn::ScriptedPrompter user;
    vorn::CVornMeshDoc doc(user);
    Ours ours;
    const auto start = Clock::now();
    if (!doc.openBed(bedPath) || !doc.boundary()) return std::nullopt;
    user.answer(std::to_string(kBoundarySpacing));
    doc.generateBoundaryNodesCommand();
    user.answer(std::to_string(kFillSpacing)).answer("0");
    doc.uniformFill();
    if (!doc.triangulateMesh()) return std::nullopt;

    std::unordered_map<const vorn::Node*, std::size_t> index;
    auto pointOf = [&](const vorn::Node* n) {
        const auto [it, added] = index.emplace(n, ours.points.size());
        if (added) ours.points.emplace_back(n->x, n->y);
        return it->second;
    };
    for (const vorn::Segment* s : vorn::each<vorn::Segment>(doc.mesh()->boundarySegments))
        ours.segments.emplace_back(pointOf(s->nodes[0]), pointOf(s->nodes[1]));
    for (const vorn::Triangle* t : vorn::each<vorn::Triangle>(doc.mesh()->triangles)) {
        if (t->status != 1) continue;
        bool onBoundary = false;
        for (const vorn::Element* e : t->neighbours) onBoundary |= e != nullptr && !e->isTriangle();
        if (!onBoundary) continue;
        ours.seeds.emplace_back((t->nodes[0]->x + t->nodes[1]->x + t->nodes[2]->x) / 3,
                                (t->nodes[0]->y + t->nodes[1]->y + t->nodes[2]->y) / 3);
    }

    const auto refineStart = Clock::now();
    const auto report = doc.refineToQuality(kMinimumQI, 0.0, true);
    ours.refineSeconds = secondsSince(refineStart);
    ours.pipelineSeconds = secondsSince(start);
    if (!report) return std::nullopt;
    ours.unmended = report->unmended.size();
    ours.sharpCorners = report->sharpCorners;

    double sum = 0;
    for (vorn::Triangle* t : vorn::each<vorn::Triangle>(doc.mesh()->triangles)) {
        if (t->status != 1) continue;
        const double qi = qualityIndex(t->nodes[0]->x, t->nodes[0]->y, t->nodes[1]->x,
                                       t->nodes[1]->y, t->nodes[2]->x, t->nodes[2]->y);
        ++ours.triangles;
        sum += qi;
        ours.minimumQI = std::min(ours.minimumQI, qi);
        ours.below += qi < kMinimumQI;
    }
    ours.meanQI = ours.triangles > 0 ? sum / ours.triangles : 1.0;
    return ours;
}

struct Peer {
    std::int64_t triangles = 0;
    double seconds = 0, minimumQI = 1, meanQI = 1;
};

// CGAL from our boundary to a refined mesh with shape bound b.
Peer runCgal(const Ours& ours, double b) {
    Peer peer;
    const auto start = Clock::now();
    Cdt cdt;
    std::vector<Cdt::Vertex_handle> handles;
    handles.reserve(ours.points.size());
    for (const Kernel::Point_2& p : ours.points) handles.push_back(cdt.insert(p));
    for (const auto& [a, c] : ours.segments) cdt.insert_constraint(handles[a], handles[c]);
    CGAL::refine_Delaunay_mesh_2(cdt, ours.seeds.begin(), ours.seeds.end(),
                                 Criteria(b, kFillSpacing), true);
    peer.seconds = secondsSince(start);
    double sum = 0;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
        if (!f->is_in_domain()) continue;
        const auto& p = f->vertex(0)->point();
        const auto& q = f->vertex(1)->point();
        const auto& r = f->vertex(2)->point();
        const double qi = qualityIndex(p.x(), p.y(), q.x(), q.y(), r.x(), r.y());
        ++peer.triangles;
        sum += qi;
        peer.minimumQI = std::min(peer.minimumQI, qi);
    }
    peer.meanQI = peer.triangles > 0 ? sum / static_cast<double>(peer.triangles) : 1.0;
    return peer;
}

// The fastest and slowest of a few runs.
struct Times {
    double fastest = 0, slowest = 0;
    void add(double seconds, bool first) {
        fastest = first ? seconds : std::min(fastest, seconds);
        slowest = first ? seconds : std::max(slowest, seconds);
    }
};

struct PeerRuns {
    Peer peer;
    Times times;
};

// runCgal `runs` times in a child process; nothing when the first run does
// not finish in `timeout` s.
std::optional<PeerRuns> runCgalWithin(const Ours& ours, double b, double timeout, int runs) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        close(fds[0]);
        PeerRuns result;
        for (int i = 0; i < runs; ++i) {
            result.peer = runCgal(ours, b);
            result.times.add(result.peer.seconds, i == 0);
            // The parent waits for the first run only, to give up on a bound.
            if (i == 0 && write(fds[1], &result.peer, sizeof result.peer) != sizeof result.peer)
                _exit(1);
        }
        const bool written = write(fds[1], &result, sizeof result) == sizeof result;
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    pollfd ready{fds[0], POLLIN, 0};
    std::optional<PeerRuns> result;
    if (poll(&ready, 1, static_cast<int>(timeout * 1000)) == 1) {
        Peer first;
        PeerRuns all;
        if (read(fds[0], &first, sizeof first) == sizeof first &&
            read(fds[0], &all, sizeof all) == sizeof all)
            result = all;
    }
    if (!result) kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(fds[0]);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::string reach = "examples/reach.bed";
    double timeout = 60;
    int runs = 3;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--reach")
            reach = argv[i + 1];
        else if (arg == "--timeout")
            timeout = std::strtod(argv[i + 1], nullptr);
        else if (arg == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--domain")
            only = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("vorn_quality_bench_" + std::to_string(getpid()));
    fs::create_directories(folder);

    std::vector<std::pair<std::string, std::string>> beds{{"sample reach", reach}};
    for (const vorn::bench::QualityDomain& d : vorn::bench::generatedQualityDomains()) {
        const std::string path = (folder / (std::to_string(beds.size()) + ".bed")).string();
        const std::string error = vorn::bench::writeQualityDomainBed(path, d);
        if (!error.empty()) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        beds.emplace_back(d.name, path);
    }

    const double angle = smallestAngleFor(kMinimumQI);
    const double wanted = std::sin(angle) * std::sin(angle);
    std::printf(
        "Refine to QI %.2f; CGAL shape bound b = sin^2(%.2f deg) = %.4f, size bound %.0f m; "
        "boundary spacing %.0f (nodes %.0f m apart), fill %.0f m\n\n",
        kMinimumQI, angle * 180 / std::numbers::pi, wanted, kFillSpacing, kBoundarySpacing,
        0.9 * kBoundarySpacing, kFillSpacing);
    std::printf("%-24s %6s %6s %5s | %7s %7s %7s %5s | %6s %6s | %6s %6s %6s | %4s %4s\n", "domain",
                "ours", "CGAL", "ratio", "ours s", "whole s", "CGAL s", "ratio", "min QI", "mean",
                "CGAL b", "min QI", "mean", "<0.3", "left");
    int status = 0;
    for (const auto& [name, path] : beds) {
        if (name.find(only) == std::string::npos) continue;
        std::optional<Ours> ours;
        Times ourTimes;
        for (int i = 0; i < runs; ++i) {
            ours = runOurs(path);
            if (!ours) break;
            ourTimes.add(ours->refineSeconds, i == 0);
        }
        if (!ours) {
            std::printf("%-24s our pipeline failed on %s\n", name.c_str(), path.c_str());
            status = 1;
            continue;
        }
        std::optional<PeerRuns> runsOfPeer;
        double b = wanted;
        for (double tried : {wanted, 0.25, 0.2, 0.15, 0.125, 0.1}) {
            b = tried;
            if ((runsOfPeer = runCgalWithin(*ours, b, timeout, runs))) break;
        }
        if (!runsOfPeer) {
            std::printf("%-24s CGAL did not finish within %.0f s at any shape bound\n",
                        name.c_str(), timeout);
            status = 1;
            continue;
        }
        const Peer& peer = runsOfPeer->peer;
        const Times& peerTimes = runsOfPeer->times;
        std::printf(
            "%-24s %6d %6lld %5.2f | %7.4f %7.3f %7.4f %5.2f | %6.4f %6.4f | %6.4f %6.4f "
            "%6.4f | %4d %4zu",
            name.c_str(), ours->triangles, static_cast<long long>(peer.triangles),
            ours->triangles / static_cast<double>(peer.triangles), ourTimes.fastest,
            ours->pipelineSeconds, peerTimes.fastest, ourTimes.fastest / peerTimes.fastest,
            ours->minimumQI, ours->meanQI, b, peer.minimumQI, peer.meanQI, ours->below,
            ours->unmended);
        if (ours->sharpCorners > 0) std::printf(" (%d sharp)", ours->sharpCorners);
        std::printf("  [slowest: ours %.4f s, CGAL %.4f s]\n", ourTimes.slowest, peerTimes.slowest);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
