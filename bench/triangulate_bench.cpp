// Triangulation speed and memory: Tin::triangulate against CGAL's
// Delaunay_triangulation_2 (exact predicates, inexact constructions, range
// insert with its spatial sort) on the same points in the same run.
//
//   triangulate_bench [--sizes 100000,1000000,4000000] [--sets uniform,survey,grid]
//                     [--reps N] [--seed S]
//
// Times are wall-clock, best of several repetitions (5 up to 200,000 points,
// 3 up to 2,000,000, 1 above; --reps overrides). "ours" is the triangulate()
// call alone on committed nodes; "+nodes" adds creating the nodes through
// Tin::newNode and committing them. CGAL's time is the range insert alone.
// Our triangulation builds the two halves of large sets on two threads while
// CGAL's insert runs on one, so "CPU" gives our CPU time (all threads) of the
// best repetition beside the wall-clock figures.
//
// Memory: each side runs in a forked child process, so its peak is not mixed
// with the other side's or an earlier size's. At the start of a measurement the
// child returns the free heap it inherited to the system (malloc_trim), resets
// its peak resident set (writing 5 to /proc/self/clear_refs) and takes its
// current resident size as the baseline; the peak (VmHWM in /proc/self/status)
// at the end minus that baseline is what the triangulation itself needed: for
// ours the Tin with its nodes, triangles and side list (buildSides() is run
// before the peak is read), for CGAL the triangulation with its copy of the
// points. Divided by the point count this gives bytes per node (vertex);
// "-sides" is ours before buildSides(). Where the peak cannot be reset the
// inherited peak serves as the baseline.
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "bench/PointSets.h"
#include "bench/ProcessMeasures.h"
#include "model/Node.h"
#include "model/Shallow.h"
#include "model/Tin.h"

namespace {

using vorn::bench::processCpuSeconds;
using vorn::bench::statusBytes;

using vorn::bench::Point3;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long long peakResidentBytes() { return statusBytes("VmHWM:"); }

// Starts a peak measurement; returns the baseline to subtract from the peak.
long long startPeakMeasurement() {
    malloc_trim(0);
    std::FILE* clearRefs = std::fopen("/proc/self/clear_refs", "w");
    const bool reset = clearRefs != nullptr && std::fputs("5", clearRefs) >= 0;
    if (clearRefs != nullptr && std::fclose(clearRefs) != 0) return peakResidentBytes();
    return reset ? statusBytes("VmRSS:") : peakResidentBytes();
}

struct Measurement {
    double best = std::numeric_limits<double>::infinity();  // seconds
    double bestWithNodes = std::numeric_limits<double>::infinity();
    double cpu = 0;  // CPU seconds of the repetition with the best time
    long long triangles = 0;
    long long setAside = 0;
    long long peakGrowth = 0;             // bytes
    long long peakGrowthBeforeSides = 0;  // ours only: before buildSides()
    bool ok = false;
};

// Runs `work` in a child process and returns what it measured; the child's
// memory use ends with it.
Measurement inChild(const std::function<Measurement()>& work) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        return {};
    }
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return {};
    }
    if (pid == 0) {
        close(fds[0]);
        Measurement m = work();
        m.ok = true;
        const ssize_t written = write(fds[1], &m, sizeof m);
        _exit(written == static_cast<ssize_t>(sizeof m) ? 0 : 1);
    }
    close(fds[1]);
    Measurement m;
    const ssize_t got = read(fds[0], &m, sizeof m);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != static_cast<ssize_t>(sizeof m) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return m;
}

Measurement runOurs(const std::vector<Point3>& points, int reps) {
    Measurement m;
    const long long peakBefore = startPeakMeasurement();
    for (int rep = 0; rep < reps; ++rep) {
        vorn::Shallow physics;
        vorn::Tin tin(physics);

        const Clock::time_point start = Clock::now();
        for (const Point3& p : points) tin.newNode(p.x, p.y)->z = p.z;
        tin.commitNewNodes();
        const Clock::time_point triangulateStart = Clock::now();
        const double cpuStart = processCpuSeconds();
        m.triangles = tin.triangulate();
        const double cpu = processCpuSeconds() - cpuStart;
        const double t = secondsSince(triangulateStart);
        if (t < m.best) {
            m.best = t;
            m.cpu = cpu;
        }
        m.bestWithNodes = std::min(m.bestWithNodes, secondsSince(start));
        m.setAside = tin.setAsideNodes.count();
        if (rep == 0) {
            m.peakGrowthBeforeSides = peakResidentBytes() - peakBefore;
            tin.buildSides();
            m.peakGrowth = peakResidentBytes() - peakBefore;
        }
    }
    return m;
}

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel>;

Measurement runCgal(const std::vector<Point3>& points, int reps) {
    Measurement m;
    const long long peakBefore = startPeakMeasurement();
    std::vector<Kernel::Point_2> input;
    input.reserve(points.size());
    for (const Point3& p : points) input.emplace_back(p.x, p.y);
    for (int rep = 0; rep < reps; ++rep) {
        Delaunay dt;
        const Clock::time_point start = Clock::now();
        const double cpuStart = processCpuSeconds();
        dt.insert(input.begin(), input.end());
        const double cpu = processCpuSeconds() - cpuStart;
        const double t = secondsSince(start);
        if (t < m.best) {
            m.best = t;
            m.cpu = cpu;
        }
        m.triangles = static_cast<long long>(dt.number_of_faces());
        if (rep == 0) m.peakGrowth = peakResidentBytes() - peakBefore;
    }
    m.bestWithNodes = m.best;
    return m;
}

std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

int usage() {
    std::fprintf(stderr,
                 "usage: triangulate_bench [--sizes N,N,...] [--sets uniform,survey,grid] "
                 "[--reps N] [--seed S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes = {100000, 1000000, 4000000};
    std::vector<std::string> sets = {"uniform", "survey", "grid"};
    int repsOverride = 0;
    std::uint32_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--sizes") {
            sizes.clear();
            for (const std::string& s : splitList(value)) {
                sizes.push_back(std::strtoull(s.c_str(), nullptr, 10));
            }
        } else if (arg == "--sets") {
            sets = splitList(value);
        } else if (arg == "--reps") {
            repsOverride = std::atoi(value.c_str());
        } else if (arg == "--seed") {
            seed = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else {
            return usage();
        }
    }

    std::printf("%-8s %9s %4s %9s %9s %9s %8s %8s %10s %9s %9s %6s %7s %7s %8s\n", "set", "points",
                "reps", "ours [s]", "CGAL [s]", "ours/CGAL", "ns/point", "CPU [s]", "+nodes [s]",
                "triangles", "CGAL tri", "aside", "B/node", "-sides", "CGAL B/v");
    bool allOk = true;
    for (const std::string& set : sets) {
        for (const std::size_t n : sizes) {
            const std::vector<Point3> points = vorn::bench::makePoints(set, n, seed);
            if (points.size() != n) {
                std::fprintf(stderr, "unknown point set '%s'\n", set.c_str());
                return 2;
            }
            const int reps = repsOverride > 0 ? repsOverride
                             : n <= 200000    ? 5
                             : n <= 2000000   ? 3
                                              : 1;
            const Measurement ours = inChild([&] { return runOurs(points, reps); });
            const Measurement cgal = inChild([&] { return runCgal(points, reps); });
            if (!ours.ok || !cgal.ok) {
                std::printf("%-8s %9zu  failed (%s)\n", set.c_str(), n, ours.ok ? "CGAL" : "ours");
                allOk = false;
                continue;
            }
            const double perNode = static_cast<double>(n);
            std::printf(
                "%-8s %9zu %4d %9.3f %9.3f %9.2f %8.0f %8.3f %10.3f %9lld %9lld %6lld %7.0f %7.0f "
                "%8.0f\n",
                set.c_str(), n, reps, ours.best, cgal.best, ours.best / cgal.best,
                ours.best / perNode * 1e9, ours.cpu, ours.bestWithNodes, ours.triangles,
                cgal.triangles, ours.setAside, static_cast<double>(ours.peakGrowth) / perNode,
                static_cast<double>(ours.peakGrowthBeforeSides) / perNode,
                static_cast<double>(cgal.peakGrowth) / perNode);
            std::fflush(stdout);
        }
    }
    return allOk ? 0 : 1;
}
