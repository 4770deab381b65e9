// The mesh generator's whole job on a large bed, step by step, as `vorn mesh`
// runs it: open a bed file of the generated reach (survey, bank breaklines,
// exterior and island loops), boundary nodes, a uniform fill sized for about
// --nodes mesh nodes, triangulate, one smoothing pass, inflow and outflow by
// area, and the model input file (renumbering, records, writing). The peer is
// the same run's plain triangulation of the bed, the step every mesh starts
// from; `mvl_bench` compares the renumbering's band with Boost's.
//
//   mesh_bench [--points N] [--nodes N] [--file PATH]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/PointSets.h"
#include "bench/Reach.h"
#include "meshgen/MeshDoc.h"
#include "model/TopographyFile.h"
#include "platform/ScriptedPrompter.h"

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so changes to the system time do not distort the step times.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t points = 1000000;
    double wantedNodes = 200000;
    std::string file = (std::filesystem::temp_directory_path() / "vorn_mesh_bench").string();
    // Options are read in pairs; a last option with no value is ignored, and an unknown one exits
    // with 2.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--points")
            points = std::strtoull(argv[i + 1], nullptr, 10);
        else if (arg == "--nodes")
            wantedNodes = std::strtod(argv[i + 1], nullptr);
        else if (arg == "--file")
            file = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    // Both files share the --file prefix and are removed at the end of the run.
    const std::string bedPath = file + ".bed";
    const std::string mvlPath = file + ".mvl";
    if (const std::string error = vorn::bench::writeReachBed(bedPath, points); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The reach length places the boundary-condition areas near each end; the spacing is chosen so
    // the uniform fill gives about wantedNodes mesh nodes.
    const double length = vorn::bench::surveyLength(points);
    const double spacing = vorn::bench::reachFillSpacing(points, wantedNodes);

    // The prompter hands out the queued answers, in order, to the prompts the document's commands
    // ask, so each step queues its answers before calling the command, as the uniform fill queues
    // the spacing and then "0".
    vorn::ScriptedPrompter user;
    vorn::CVornMeshDoc doc(user);
    struct Step {
        const char* name;
        double seconds;
    };
    std::vector<Step> steps;
    // Steps are recorded in the order run; the throughput line below divides by steps.back(), so
    // the model input step must stay last.
    auto timed = [&steps](const char* name, auto&& work) {
        const Clock::time_point start = Clock::now();
        work();
        steps.push_back({name, secondsSince(start)});
    };

    timed("open bed (read, triangulate, breaklines)", [&] { doc.openBed(bedPath); });
    double plain = 0;
    {
        vorn::Tin again(doc.shallowPhysics);
        vorn::readTopographyFile(bedPath, again);
        const Clock::time_point start = Clock::now();
        again.triangulate();
        plain = secondsSince(start);
    }
    timed("boundary nodes", [&] {
        user.answer("10");
        doc.generateBoundaryNodesCommand();
    });
    timed("uniform fill", [&] {
        user.answer(vorn::bench::exactText(spacing)).answer("0");
        doc.uniformFill();
    });
    timed("triangulate", [&] { doc.triangulateMesh(); });
    timed("smooth, one pass (and retriangulate)", [&] { doc.smooth(); });
    timed("boundary conditions by area", [&] {
        // Each area is the rectangle around two survey-frame points 5 m in from an end, 116 m
        // either side of the axis, widened by 1 on every side; min and max order the corners
        // whichever way the frame turns them.
        const vorn::bench::Point3 a = vorn::bench::surveyFramePoint(5.0, -116.0);
        const vorn::bench::Point3 b = vorn::bench::surveyFramePoint(5.0, 116.0);
        user.answer("100");
        doc.setConditionInArea(std::min(a.x, b.x) - 1, std::min(a.y, b.y) - 1,
                               std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1, 1);
        const vorn::bench::Point3 c = vorn::bench::surveyFramePoint(length - 5.0, -116.0);
        const vorn::bench::Point3 d = vorn::bench::surveyFramePoint(length - 5.0, 116.0);
        user.answer("140");
        doc.setConditionInArea(std::min(c.x, d.x) - 1, std::min(c.y, d.y) - 1,
                               std::max(c.x, d.x) + 1, std::max(c.y, d.y) + 1, 3);
    });
    // saveModelInput returns the number of boundary segment records it wrote, printed in the
    // summary.
    std::int32_t records = 0;
    timed("model input file (renumber, records, write)", [&] {
        user.answer(mvlPath).answer("150");
        records = doc.saveModelInput();
    });

    double total = 0;
    // bed() and mesh() are checked first, so a run that made neither prints 0 counts instead of
    // failing.
    std::printf(
        "bed: %d nodes from %zu survey points; mesh: %d nodes, %d elements, minimum QI "
        "%.3f, %d boundary segment records\n",
        doc.bed() ? doc.bed()->nodes.count() : 0, points,
        doc.mesh() ? doc.mesh()->nodes.count() : 0, doc.mesh() ? doc.mesh()->triangles.count() : 0,
        doc.minimumQI(), records);
    for (const Step& s : steps) {
        std::printf("  %-46s %7.3f s\n", s.name, s.seconds);
        total += s.seconds;
    }
    // The error code keeps a missing file from throwing, both when sizing it and when removing it.
    std::error_code ignored;
    const auto bytes = std::filesystem::file_size(mvlPath, ignored);
    std::printf("  %-46s %7.3f s   (target < 10 s)\n", "whole pipeline", total);
    std::printf("  plain triangulation of the bed (peer step)      %7.3f s   pipeline/plain %.1f\n",
                plain, total / plain);
    // Throughput is the file's size in MB over the last step's time, which includes the
    // renumbering and the records as well as the writing.
    std::printf("  model input file: %.1f MB at %.0f MB/s (target >= 100)\n",
                static_cast<double>(bytes) / 1e6,
                static_cast<double>(bytes) / 1e6 / steps.back().seconds);
    if (!user.messages().empty()) std::printf("  messages: %s\n", user.messages().back().c_str());
    std::filesystem::remove(bedPath, ignored);
    std::filesystem::remove(mvlPath, ignored);
    return 0;
}
