// Where the memory of a triangulated TIN goes, and the peak resident memory of
// the whole `vorn triangulate` command against a small CGAL program that reads
// the same file and inserts the points, in the same run.
//
//   tin_memory_bench [--points N] [--sets uniform,survey,grid] [--seed S] [--dir DIR]
//                    [--no-whole] [--no-model]
//   tin_memory_bench --file PATH [--vorn-args "ARGS"]   (the whole command on a given file)
//
// Model part, per set, in a forked child: the Tin of N points made through
// Tin::newNode, triangulated, then its side list built. At each stage it prints
// the resident memory added since the start (VmRSS), the peak (VmHWM, reset at
// the start through /proc/self/clear_refs), and what the objects account for:
// their counts times their pool block sizes, the memory the item pool took
// from the system, and the rest (heap: working arrays not yet returned,
// allocator slack). All per node.
//
// Whole part: the set is written as an x y z file; `vorn triangulate FILE
// --quiet` and the CGAL program (this binary run again with --cgal-peer: fscanf
// into a vector of points, Delaunay_triangulation_2 range insert) each run as a
// process of their own, and the peak resident size the kernel reports for each
// (ru_maxrss from wait4) is compared.
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/PointSets.h"
#include "bench/ProcessMeasures.h"
#include "model/ItemPool.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/ShallowNode.h"
#include "model/Tin.h"
#include "model/Triangle.h"

#ifndef VORN_BINARY
#error "VORN_BINARY names the vorn executable"
#endif

namespace {

using vorn::bench::statusBytes;

using Clock = std::chrono::steady_clock;

// The pool's block size for an object of `size` bytes.
std::size_t blockBytes(std::size_t size) { return (size + 7) / 8 * 8; }

struct Stage {
    long long rss = 0;   // bytes added since the start
    long long peak = 0;  // peak bytes added since the start
    vorn::PoolUsage pool;
};

struct ModelResult {
    Stage nodes, triangulated, sides;
    long long triangles = 0;
    long long sideCount = 0;
    bool ok = false;
};

ModelResult measureModel(const std::vector<vorn::bench::Point3>& points) {
    ModelResult r;
    malloc_trim(0);
    std::FILE* clearRefs = std::fopen("/proc/self/clear_refs", "w");
    if (clearRefs != nullptr) {
        std::fputs("5", clearRefs);
        std::fclose(clearRefs);
    }
    const long long start = statusBytes("VmRSS:");
    auto stage = [start] {
        return Stage{statusBytes("VmRSS:") - start, statusBytes("VmHWM:") - start,
                     vorn::poolUsage()};
    };
    vorn::Shallow physics;
    vorn::Tin tin(physics);
    for (const auto& p : points) tin.newNode(p.x, p.y)->z = p.z;
    tin.commitNewNodes();
    r.nodes = stage();
    r.triangles = tin.triangulate();
    r.triangulated = stage();
    r.sideCount = tin.buildSides();
    r.sides = stage();
    r.ok = true;
    return r;
}

// Runs `work` in a forked child and hands back its result.
template <class Result, class Work>
Result inChild(Work work) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        close(fds[0]);
        const Result r = work();
        const ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    Result r{};
    const ssize_t got = read(fds[0], &r, sizeof r);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != static_cast<ssize_t>(sizeof r) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return r;
}

void printModel(const char* set, std::size_t n, const ModelResult& r) {
    const double perNode = static_cast<double>(n);
    const std::size_t nodeBlock = blockBytes(sizeof(vorn::ShallowNode));
    const std::size_t triangleBlock = blockBytes(sizeof(vorn::Triangle));
    const std::size_t sideBlock = blockBytes(sizeof(vorn::Segment));
    const double objects[3] = {
        static_cast<double>(nodeBlock) * perNode,
        static_cast<double>(nodeBlock) * perNode +
            static_cast<double>(triangleBlock) * static_cast<double>(r.triangles),
        static_cast<double>(nodeBlock) * perNode +
            static_cast<double>(triangleBlock) * static_cast<double>(r.triangles) +
            static_cast<double>(sideBlock) * static_cast<double>(r.sideCount)};
    const Stage* stages[3] = {&r.nodes, &r.triangulated, &r.sides};
    const char* names[3] = {"nodes", "+triangles", "+sides"};
    for (int i = 0; i < 3; ++i) {
        const Stage& s = *stages[i];
        const auto pool = static_cast<double>(s.pool.taken);
        std::printf("%-8s %9zu %-11s %7.0f %7.0f %8.0f %7.0f %7.0f %7.0f\n", set, n, names[i],
                    static_cast<double>(s.rss) / perNode, static_cast<double>(s.peak) / perNode,
                    objects[i] / perNode, pool / perNode,
                    static_cast<double>(s.pool.free) / perNode,
                    (static_cast<double>(s.rss) - pool) / perNode);
    }
}

struct Process {
    long long maxRss = 0;  // bytes
    double seconds = 0;
    int status = -1;
};

// Runs argv as a process of its own, its output discarded.
Process runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Process p;
    p.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    p.maxRss = static_cast<long long>(usage.ru_maxrss) * 1024;
    p.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return p;
}

// The small CGAL program: reads x y z lines with fscanf and inserts the points.
int cgalPeer(const char* path) {
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    std::FILE* in = std::fopen(path, "r");
    if (in == nullptr) return 1;
    std::vector<Kernel::Point_2> points;
    double x = 0, y = 0, z = 0;
    while (std::fscanf(in, "%lf %lf %lf", &x, &y, &z) == 3) points.emplace_back(x, y);
    std::fclose(in);
    CGAL::Delaunay_triangulation_2<Kernel> dt;
    dt.insert(points.begin(), points.end());
    std::printf("%zu faces\n", dt.number_of_faces());
    return dt.number_of_vertices() > 0 ? 0 : 1;
}

bool writePoints(const std::string& path, const std::vector<vorn::bench::Point3>& points) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    for (const auto& p : points) std::fprintf(f, "%.3f %.3f %.3f\n", p.x, p.y, p.z);
    return std::fclose(f) == 0;
}

std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, by))
        if (!item.empty()) out.push_back(item);
    return out;
}

void printWhole(const std::string& label, const Process& ours, const Process* peer) {
    std::printf("%-24s vorn %7.1f MB %6.2f s", label.c_str(),
                static_cast<double>(ours.maxRss) / 1e6, ours.seconds);
    if (ours.status != 0) std::printf(" (exit %d)", ours.status);
    if (peer != nullptr) {
        std::printf("   CGAL %7.1f MB %6.2f s", static_cast<double>(peer->maxRss) / 1e6,
                    peer->seconds);
        if (peer->status != 0) std::printf(" (exit %d)", peer->status);
        std::printf("   peak ours/CGAL %.2f (target <= 2)",
                    static_cast<double>(ours.maxRss) / static_cast<double>(peer->maxRss));
    }
    std::printf("\n");
}

int usage() {
    std::fprintf(stderr,
                 "usage: tin_memory_bench [--points N] [--sets uniform,survey,grid] [--seed S] "
                 "[--dir DIR] [--no-whole] [--no-model]\n"
                 "       tin_memory_bench --file PATH [--vorn-args \"ARGS\"]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--cgal-peer") == 0) return cgalPeer(argv[2]);
    std::size_t points = 1000000;
    std::vector<std::string> sets = {"uniform", "survey", "grid"};
    std::uint64_t seed = 1;
    std::string dir = "/tmp";
    std::string file;
    std::string vornArgs;
    bool whole = true, model = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-whole") {
            whole = false;
            continue;
        }
        if (arg == "--no-model") {
            model = false;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--points")
            points = std::strtoull(value.c_str(), nullptr, 10);
        else if (arg == "--sets")
            sets = split(value, ',');
        else if (arg == "--seed")
            seed = std::strtoull(value.c_str(), nullptr, 10);
        else if (arg == "--dir")
            dir = value;
        else if (arg == "--file")
            file = value;
        else if (arg == "--vorn-args")
            vornArgs = value;
        else
            return usage();
    }

    if (!file.empty()) {
        std::vector<std::string> args = {VORN_BINARY, "triangulate", file, "--quiet"};
        for (const std::string& a : split(vornArgs, ' ')) args.push_back(a);
        const Process ours = runProcess(args);
        printWhole(file, ours, nullptr);
        return ours.status == 0 ? 0 : 1;
    }

    std::printf("blocks: ShallowNode %zu B, Triangle %zu B, Segment %zu B\n",
                blockBytes(sizeof(vorn::ShallowNode)), blockBytes(sizeof(vorn::Triangle)),
                blockBytes(sizeof(vorn::Segment)));
    bool ok = true;
    if (model) {
        std::printf("bytes per node:\n%-8s %9s %-11s %7s %7s %8s %7s %7s %7s\n", "set", "points",
                    "stage", "RSS", "peak", "objects", "pool", "free", "heap");
        for (const std::string& set : sets) {
            const auto pts = vorn::bench::makePoints(set, points, seed);
            if (pts.size() != points) return usage();
            const ModelResult r = inChild<ModelResult>([&] { return measureModel(pts); });
            if (!r.ok) {
                std::printf("%-8s %9zu failed\n", set.c_str(), points);
                ok = false;
                continue;
            }
            printModel(set.c_str(), points, r);
            std::fflush(stdout);
        }
    }
    if (whole) {
        std::printf("whole command, peak resident memory (ru_maxrss) and wall time:\n");
        for (const std::string& set : sets) {
            const std::string path =
                dir + "/tin_memory_" + set + "_" + std::to_string(points) + ".xyz";
            if (!writePoints(path, vorn::bench::makePoints(set, points, seed))) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
            const Process ours = runProcess({VORN_BINARY, "triangulate", path, "--quiet"});
            const Process peer = runProcess({"/proc/self/exe", "--cgal-peer", path});
            printWhole(set + " " + std::to_string(points), ours, &peer);
            ok = ok && ours.status == 0 && peer.status == 0;
            std::remove(path.c_str());
        }
    }
    return ok ? 0 : 1;
}
