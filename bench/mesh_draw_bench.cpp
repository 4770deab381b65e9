// Drawing speed of the mesh generator: its draw pass over a mesh of about
// --mesh-nodes nodes on the generated reach of --points survey points, the
// whole reach in a 1920 x 1080 view with the default display options (mesh,
// mesh nodes, bed contours, both kinds of breaklines, the boundary), against
// a baseline that only draws the same mesh edges with one plain
// QPainter::drawLines call per batch, in the same run. Then each layer alone
// (and none: the fitting and the frame every pass has), to show where the
// pass spends. The indexes are built as the window keeps them, before timing.
// Times are the best of --reps, wall-clock and this thread's CPU time (which
// varies less on a machine shared with builds). With --out FILE the pass's
// picture is written as PNG.
//
//   mesh_draw_bench [--points N] [--mesh-nodes N] [--reps N] [--zoom F] [--out FILE]
#include <QImage>
#include <QLine>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/export/SceneExport.h"
#include "bench/BenchSupport.h"
#include "bench/EdgeBaseline.h"
#include "bench/MeshedReach.h"
#include "bench/PointSets.h"
#include "bench/ProcessMeasures.h"
#include "bench/Reach.h"
#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocScene.h"
#include "meshgen/MeshSceneIndexes.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ImageSurface.h"

namespace {

using vorn::bench::threadSeconds;

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Times {
    double wall = 1e300;
    double cpu = 1e300;
};

template <class Run>
void keepBest(Times& best, Run&& run) {
    const double cpu = threadSeconds();
    const Clock::time_point start = Clock::now();
    run();
    best.wall = std::min(best.wall, std::chrono::duration<double>(Clock::now() - start).count());
    best.cpu = std::min(best.cpu, threadSeconds() - cpu);
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t points = 1000000;
    double meshNodes = 200000;
    int reps = 5;
    double zoom = 1.0;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--points")
            points = std::strtoull(argv[i + 1], nullptr, 10);
        else if (arg == "--mesh-nodes")
            meshNodes = std::strtod(argv[i + 1], nullptr);
        else if (arg == "--reps")
            reps = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--zoom")
            zoom = std::strtod(argv[i + 1], nullptr);
        else if (arg == "--out")
            out = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    const vorn::GuiApplicationScope gui;

    vorn::ScriptedPrompter user;
    vorn::CVornMeshDoc doc(user);
    if (!vorn::bench::meshReach(doc, user, "vorn_mesh_draw_bench.bed", points, meshNodes)) return 1;

    vorn::ViewMapping mapping = vorn::bench::reachView(doc, points, zoom);
    vorn::ImageSurface picture(kWidth, kHeight, {255, 255, 255});
    QImage baseline(kWidth, kHeight, QImage::Format_RGB32);
    const vorn::PassSurface surface =
        vorn::PassSurface::wholeCanvas(picture.canvas(), vorn::DrawTarget::Window);
    vorn::MeshScene scene;
    vorn::MeshSceneIndexes indexes;
    vorn::takeDocument(scene, doc);
    indexes.refresh(scene, doc);
    std::printf(
        "mesh: %d nodes, %d triangles, %d edges; bed: %d nodes, %d contour pieces; "
        "view %d x %d showing %g of the reach each way\n",
        doc.mesh()->nodes.count(), doc.mesh()->triangles.count(), doc.mesh()->sides.count(),
        doc.bed()->nodes.count(),
        scene.bedContours ? scene.bedContours->contourSegments.count() : 0, kWidth, kHeight, zoom);

    auto draw = [&](const vorn::MeshScene& shown) {
        vorn::ViewMapping m = mapping;
        vorn::drawMeshScene(picture.canvas(), surface, m, shown);
    };
    Times ours, edges;
    vorn::ViewMapping fitted = mapping;
    vorn::drawMeshScene(picture.canvas(), surface, fitted, scene);  // the transform
    for (int r = 0; r < reps; ++r) {
        keepBest(ours, [&] { draw(scene); });
        baseline.fill(Qt::white);
        keepBest(edges,
                 [&] { vorn::bench::drawEdgesOnly(*doc.mesh(), fitted.transform, baseline); });
    }
    if (!out.empty()) picture.image().save(QString::fromStdString(out));
    std::printf("%-14s %9s %9s %6s   %9s %9s %6s\n", "", "ours (s)", "edges (s)", "ratio",
                "ours CPU", "edges CPU", "ratio");
    std::printf("%-14s %9.4f %9.4f %6.2f   %9.4f %9.4f %6.2f   (target < 0.1 s with a click)\n",
                "whole pass", ours.wall, edges.wall, ours.wall / edges.wall, ours.cpu, edges.cpu,
                ours.cpu / edges.cpu);

    using Options = vorn::MeshDisplayOptions;
    struct Layer {
        const char* name;
        void (*set)(Options&);
    };
    const Layer layers[] = {
        {"none", [](Options&) {}},
        {"mesh", [](Options& o) { o.mesh = true; }},
        {"mesh nodes", [](Options& o) { o.meshNodes = true; }},
        {"bed contours", [](Options& o) { o.bedContours = true; }},
        {"breaklines", [](Options& o) { o.meshBreaklines = o.bedBreaklines = true; }},
    };
    std::printf("%-14s %9s %9s\n", "layer alone", "wall (s)", "CPU (s)");
    for (const Layer& layer : layers) {
        vorn::MeshScene alone = scene;
        Options& o = alone.options;
        o.mesh = o.meshNodes = o.bedContours = o.meshBreaklines = o.bedBreaklines = false;
        layer.set(o);
        Times best;
        for (int r = 0; r < reps; ++r) keepBest(best, [&] { draw(alone); });
        std::printf("%-14s %9.4f %9.4f\n", layer.name, best.wall, best.cpu);
    }
    return 0;
}
