// `vorn triangulate FILE -o OUT.2dm` as a whole process (start-up, reading,
// triangulating, writing the mesh, exit) against the CGAL program beside it
// (bench/cgal_triangulate.cpp) on the same point file. Both write their 2DM
// file. The two run in alternating pairs after one warm-up pair, so that a
// drift in the machine's speed hits both alike; the ratio is taken pair by
// pair and its median printed with its range.
//
// The set "reach" is the generated river reach as a bed file (as
// vorn_make_reach writes it: survey, bank breaklines, boundary loops), and the
// commands are then `vorn triangulate --boundary -o OUT.bed FILE.bed` against
// bench/cgal_constrained.cpp, CGAL's constrained Delaunay triangulation of
// the same file. Both write a bed file; the column "same" says whether the
// two outputs of the warm-up pair are byte for byte the same (the 2DM files
// of the point sets are not compared: the two order their triangles apart).
//
//   whole_command_bench [--sizes 20000,100000,1000000] [--sets uniform,survey,grid,reach]
//                       [--pairs 5] [--dir /tmp] [--vorn PATH] [--peer PATH]
//                       [--constrained-peer PATH]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/PointSets.h"
#include "model/SafeFile.h"

namespace {

struct Run {
    bool ok = false;
    double wall = 0;  // seconds
    double cpu = 0;   // user + system seconds
    long peakKb = 0;  // largest resident set
};

// Runs argv[0] with its output thrown away and waits for it.
Run runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Run run;
    if (pid < 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.peakKb = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

template <class T>
std::vector<T> parseList(const std::string& text) {
    std::vector<T> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        std::stringstream field(item);
        T value{};
        if (field >> value) items.push_back(value);
    }
    return items;
}

bool writePointFile(const std::string& path, const std::vector<vorn::bench::Point3>& points) {
    vorn::SafeFile file(path);
    if (!file.open()) return false;
    for (const auto& p : points) std::fprintf(file.stream(), "%.3f %.3f %.3f\n", p.x, p.y, p.z);
    return file.finish(std::ferror(file.stream()) == 0);
}

// Whether the two files hold the same bytes.
bool sameContent(const std::string& a, const std::string& b) {
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    std::vector<char> x(1 << 20), y(1 << 20);
    while (first && second) {
        first.read(x.data(), static_cast<std::streamsize>(x.size()));
        second.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (first.gcount() != second.gcount() ||
            !std::equal(x.begin(), x.begin() + first.gcount(), y.begin()))
            return false;
    }
    return first.eof() && second.eof();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::size_t> sizes = {20000, 100000, 1000000};
    std::vector<std::string> sets = {"uniform", "survey", "grid"};
    int pairs = 5;
    std::string dir = std::filesystem::temp_directory_path().string();
    std::string vorn = VORN_EXECUTABLE;
    std::string peer = CGAL_PEER_EXECUTABLE;
    std::string constrainedPeer = CGAL_CONSTRAINED_EXECUTABLE;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const std::string value = argv[i + 1];
        if (arg == "--sizes") {
            sizes = parseList<std::size_t>(value);
        } else if (arg == "--sets") {
            sets = parseList<std::string>(value);
        } else if (arg == "--pairs") {
            pairs = std::max(1, std::atoi(value.c_str()));
        } else if (arg == "--dir") {
            dir = value;
        } else if (arg == "--vorn") {
            vorn = value;
        } else if (arg == "--peer") {
            peer = value;
        } else if (arg == "--constrained-peer") {
            constrainedPeer = value;
        } else {
            std::fprintf(stderr, "whole_command_bench: unknown option %s\n", arg.c_str());
            return 2;
        }
    }

    std::printf(
        "point sets: vorn triangulate FILE -o OUT.2dm against cgal_triangulate FILE "
        "OUT.2dm\n");
    std::printf(
        "reach: vorn triangulate --boundary -o OUT.bed FILE.bed against cgal_constrained "
        "FILE.bed OUT.bed\n");
    std::printf("(whole processes, both write their output; medians of %d alternating pairs)\n\n",
                pairs);
    std::printf("%-8s %8s %9s %9s %10s %15s %9s %9s %9s %9s %5s\n", "set", "points", "ours [s]",
                "CGAL [s]", "ours/CGAL", "ratio range", "ours CPU", "CGAL CPU", "ours MB",
                "CGAL MB", "same");
    const std::string base = dir + "/whole_command_bench." + std::to_string(getpid());
    int failures = 0;
    for (const std::string& set : sets) {
        const bool reach = set == "reach";
        const std::string input = base + (reach ? ".bed" : ".xyz");
        const std::string ourOutput = base + (reach ? ".ours.bed" : ".ours.2dm");
        const std::string peerOutput = base + (reach ? ".cgal.bed" : ".cgal.2dm");
        for (const std::size_t n : sizes) {
            const bool written = reach ? vorn::bench::writeReachBed(input, n, 0).empty()
                                       : writePointFile(input, vorn::bench::makePoints(set, n, 1));
            if (!written) {
                std::fprintf(stderr, "whole_command_bench: cannot write %s\n", input.c_str());
                return 1;
            }
            const std::vector<std::string> ours =
                reach ? std::vector<std::string>{vorn, "triangulate", "--boundary",
                                                 "-o", ourOutput,     input}
                      : std::vector<std::string>{vorn, "triangulate", input, "-o", ourOutput};
            const std::vector<std::string> theirs =
                reach ? std::vector<std::string>{constrainedPeer, input, peerOutput}
                      : std::vector<std::string>{peer, input, peerOutput};
            bool same = false;
            std::vector<double> ourWall, peerWall, ratio, ourCpu, peerCpu;
            long ourPeak = 0, peerPeak = 0;
            bool ok = true;
            for (int pair = -1; pair < pairs && ok; ++pair) {  // pair -1 warms the caches
                const Run a = runProcess(ours);
                const Run b = runProcess(theirs);
                ok = a.ok && b.ok;
                if (pair < 0) {
                    same = ok && reach && sameContent(ourOutput, peerOutput);
                    continue;
                }
                ourWall.push_back(a.wall);
                peerWall.push_back(b.wall);
                ratio.push_back(a.wall / b.wall);
                ourCpu.push_back(a.cpu);
                peerCpu.push_back(b.cpu);
                ourPeak = std::max(ourPeak, a.peakKb);
                peerPeak = std::max(peerPeak, b.peakKb);
            }
            if (!ok) {
                std::printf("%-8s %8zu  failed\n", set.c_str(), n);
                ++failures;
                continue;
            }
            char range[32];
            std::snprintf(range, sizeof range, "%.2f-%.2f",
                          *std::min_element(ratio.begin(), ratio.end()),
                          *std::max_element(ratio.begin(), ratio.end()));
            std::printf("%-8s %8zu %9.3f %9.3f %10.2f %15s %9.3f %9.3f %9.1f %9.1f %5s\n",
                        set.c_str(), n, median(ourWall), median(peerWall), median(ratio), range,
                        median(ourCpu), median(peerCpu), static_cast<double>(ourPeak) / 1024.0,
                        static_cast<double>(peerPeak) / 1024.0,
                        !reach ? "-"
                        : same ? "yes"
                               : "no");
            std::fflush(stdout);
        }
        std::filesystem::remove(input);
        std::filesystem::remove(ourOutput);
        std::filesystem::remove(peerOutput);
    }
    return failures == 0 ? 0 : 1;
}
