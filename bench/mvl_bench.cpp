// Model input file speed and band: narrow-band renumbering and writing the
// model input file for a generated reach mesh, with Boost's Cuthill-McKee
// ordering on the same node graph as the peer for the bandwidth.
//
//   mvl_bench [--points N] [--reps N] [--seed S] [--file PATH]
//
// The mesh is the reach of bench/Reach.h with --points survey nodes (200,000 by
// default): triangulated, its exterior and island loops enforced (triangles
// outside them inactive), an inflow stretch at the start of the boundary list
// and an outflow stretch further on. The nodes start in survey order.
// "renumber" is renumberForNarrowBand from that order, and "from a peripheral
// node" the same from a pseudo-peripheral node; "text" formats the whole
// file in memory (records built, average outflow, node depths); "write" is the
// text written to --file through a temporary file renamed over it; "save" is
// the whole save: renumbering, records, text, and writing --file through a
// temporary file renamed over it. The node graph for the bandwidth is the set
// of sides of the inside triangles; Boost gets it as an adjacency list of the
// nodes that have a side and is timed for its ordering alone. Times are wall-clock, best of --reps;
// MB/s counts the file's bytes.
#include <algorithm>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/cuthill_mckee_ordering.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/Reach.h"
#include "meshgen/ModelInput.h"
#include "meshgen/ModelInputRenumbering.h"
#include "meshgen/ModelInputWriter.h"
#include "model/Node.h"
#include "model/RivBound.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Options {
    std::size_t points = 200'000;
    int reps = 3;
    std::uint64_t seed = 1;
    std::string file = (std::filesystem::temp_directory_path() / "vorn_mvl_bench.mvl").string();
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (a == "--points") {
            o.points = std::strtoull(v, nullptr, 10);
        } else if (a == "--reps") {
            o.reps = std::max(1, std::atoi(v));
        } else if (a == "--seed") {
            o.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--file") {
            o.file = v;
        } else {
            return false;
        }
    }
    return o.points >= 100;
}

// Puts the nodes back in `order` and numbers them 1..N, as they were built.
void restoreOrder(vorn::Tin& mesh, const std::vector<vorn::Node*>& order) {
    mesh.nodes.removeAll();
    std::int32_t number = 0;
    for (vorn::Node* n : order) {
        n->number = ++number;
        mesh.nodes.append(n);
    }
}

// Sides of the inside triangles as pairs of 0-based node positions, each once.
std::vector<std::pair<std::uint32_t, std::uint32_t>> insideSides(vorn::Tin& mesh) {
    mesh.nodes.rebuildIndex();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sides;
    for (const vorn::Triangle* t : vorn::each<vorn::Triangle>(mesh.triangles)) {
        if (t->status != 1) continue;
        for (int i = 0; i < 3; ++i) {
            auto a = static_cast<std::uint32_t>(t->nodes[i]->index);
            auto b = static_cast<std::uint32_t>(t->nodes[(i + 1) % 3]->index);
            sides.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    std::sort(sides.begin(), sides.end());
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
    return sides;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: mvl_bench [--points N] [--reps N] [--seed S] [--file PATH]\n");
        return 2;
    }
    const vorn::Shallow shallow;
    vorn::Tin mesh(shallow);
    vorn::bench::ReachOptions reach;
    reach.points = o.points;
    reach.seed = o.seed;
    vorn::bench::buildReach(mesh, reach);
    mesh.enforceBoundary();

    // An inflow stretch at the head of the boundary list and an outflow
    // stretch a third of the way along it.
    const std::int32_t segments = mesh.boundarySegments.count();
    std::int32_t position = 0;
    for (vorn::RivBound* s : vorn::each<vorn::RivBound>(mesh.boundarySegments)) {
        if (position < segments / 50) {
            s->code = 1;
            s->value = 0.05;
        } else if (position >= segments / 3 && position < segments / 3 + segments / 50) {
            s->code = 3;
            s->value = 101.5;
        }
        ++position;
    }
    std::int32_t inside = 0;
    for (const vorn::Triangle* t : vorn::each<vorn::Triangle>(mesh.triangles))
        if (t->status == 1) ++inside;
    std::printf("mesh: %d nodes, %d triangles (%d inside), %d boundary segments, %d breaklines\n",
                mesh.nodes.count(), mesh.triangles.count(), inside, segments,
                mesh.breaklines.count());

    std::vector<vorn::Node*> built;
    for (vorn::Node* n : vorn::each<vorn::Node>(mesh.nodes)) built.push_back(n);
    const std::int64_t bandBefore = vorn::meshBandwidth(mesh);

    // Boost's reverse Cuthill-McKee on the same graph, from the built order.
    using Graph =
        boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS,
                              boost::property<boost::vertex_color_t, boost::default_color_type,
                                              boost::property<boost::vertex_degree_t, int>>>;
    // Only the nodes that have a side: each node without one would be a
    // component of its own, and Boost's search for a starting node sweeps the
    // whole graph once per component.
    auto sides = insideSides(mesh);
    std::vector<std::int64_t> vertexOf(built.size(), -1);
    std::size_t vertices = 0;
    for (auto& [a, b] : sides)
        for (std::uint32_t* end : {&a, &b}) {
            if (vertexOf[*end] < 0) vertexOf[*end] = static_cast<std::int64_t>(vertices++);
            *end = static_cast<std::uint32_t>(vertexOf[*end]);
        }
    Graph graph(vertices);
    for (const auto& [a, b] : sides) boost::add_edge(a, b, graph);
    std::vector<Graph::vertex_descriptor> inverse(vertices);
    double boostTime = 1e300;
    for (int rep = 0; rep < o.reps; ++rep) {
        const auto start = Clock::now();
        boost::cuthill_mckee_ordering(graph, inverse.rbegin(),
                                      boost::get(boost::vertex_color, graph),
                                      boost::make_degree_map(graph));
        boostTime = std::min(boostTime, secondsSince(start));
    }
    std::vector<std::int64_t> boostNumber(vertices);
    for (std::size_t i = 0; i < inverse.size(); ++i)
        boostNumber[inverse[i]] = static_cast<std::int64_t>(i);
    std::int64_t boostBand = 0;
    for (const auto& [a, b] : sides) {
        const std::int64_t d = boostNumber[a] - boostNumber[b];
        boostBand = std::max(boostBand, d < 0 ? -d : d);
    }

    double renumber = 1e300, text = 1e300, write = 1e300, save = 1e300;
    std::int32_t visited = 0;
    std::size_t bytes = 0;
    for (int rep = 0; rep < o.reps; ++rep) {
        restoreOrder(mesh, built);
        auto start = Clock::now();
        visited = vorn::renumberForNarrowBand(mesh);
        renumber = std::min(renumber, secondsSince(start));

        start = Clock::now();
        vorn::ModelInput input(&mesh, 102.0);
        input.buildSegmentRecords();
        const std::string written = vorn::modelInputText(input);
        text = std::min(text, secondsSince(start));
        bytes = written.size();

        start = Clock::now();
        const std::string error = vorn::writeModelInputFile(o.file, input);
        write = std::min(write, secondsSince(start));
        if (!error.empty()) {
            std::fprintf(stderr, "write failed: %s\n", error.c_str());
            return 1;
        }

        restoreOrder(mesh, built);
        start = Clock::now();
        const vorn::ModelInputWriteResult result = vorn::saveModelInputFile(o.file, &mesh, 102.0);
        save = std::min(save, secondsSince(start));
        if (!result.ok()) {
            std::fprintf(stderr, "save failed: %s\n", result.error.c_str());
            return 1;
        }
    }
    const std::int64_t bandAfter = vorn::meshBandwidth(mesh);
    std::filesystem::remove(o.file);

    // The same renumbering from a pseudo-peripheral node, from the built order.
    double peripheral = 1e300;
    for (int rep = 0; rep < o.reps; ++rep) {
        restoreOrder(mesh, built);
        const auto start = Clock::now();
        vorn::renumberForNarrowBand(mesh, vorn::NarrowBandStart::peripheralNode);
        peripheral = std::min(peripheral, secondsSince(start));
    }
    const std::int64_t bandPeripheral = vorn::meshBandwidth(mesh);

    const double mb = static_cast<double>(bytes) / 1e6;
    std::printf(
        "renumber: %.4f s (%d of %zu nodes reached)   Boost Cuthill-McKee: %.4f s "
        "(%zu nodes with a side)\n",
        renumber, visited, built.size(), boostTime, vertices);
    std::printf("bandwidth: before %lld   ours %lld   Boost %lld\n",
                static_cast<long long>(bandBefore), static_cast<long long>(bandAfter),
                static_cast<long long>(boostBand));
    const auto ratio = [boostBand](std::int64_t band) {
        return boostBand > 0 ? static_cast<double>(band) / static_cast<double>(boostBand) : 0.0;
    };
    std::printf(
        "from a peripheral node: renumber %.4f s   bandwidth: first node %lld (%.2f x "
        "Boost)   peripheral node %lld (%.2f x Boost)   Boost %lld\n",
        peripheral, static_cast<long long>(bandAfter), ratio(bandAfter),
        static_cast<long long>(bandPeripheral), ratio(bandPeripheral),
        static_cast<long long>(boostBand));
    std::printf("text:  %.4f s  %.1f MB  %.0f MB/s\n", text, mb, mb / text);
    std::printf("write: %.4f s  %.0f MB/s (text and file)\n", write, mb / write);
    std::printf("save:  %.4f s  %.0f MB/s (renumbering, records, text and file)\n", save,
                mb / save);
    return 0;
}
