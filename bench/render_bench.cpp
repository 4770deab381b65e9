// Drawing speed: the bed editor's draw pass over a large survey TIN into a
// full-HD image, against a baseline that only draws the same triangle edges
// with one plain QPainter::drawLines call per batch, in the same run.
//
//   render_bench [--size N] [--reps N] [--seed S] [--nodes] [--one-thread] [--out FOLDER]
//
// "ours" is drawEditorScene with the triangulation, the colour shading of the
// bed elevation (automatic range, opacity 60 %) and contour lines (20 levels
// over the range) switched on; node symbols are off unless --nodes is given.
// "edges" maps every edge of the same TIN with the pass's own view transform
// and draws it with QPainter::drawLines into an image of the same size; it
// draws no shading, no contours, no frame. Both run on the whole TIN fitted
// to the window, then zoomed in on its centre to 1 % of that area. The pass
// is given the culling index a view keeps; its build time is printed apart.
// What a zoomed view costs follows what it shows: the share of triangles with
// a corner in each view is printed beside the times. The survey is densest
// along its channel, which runs through the centre of the view, so 1 % of the
// area there holds about a tenth of the triangles. The pass draws the shading
// and the triangulation of so large a Tin on two threads, in bands of rows;
// --one-thread draws everything on one. Times are wall-clock and process CPU,
// best of --reps, run alternately. With --out, the four pictures
// are written there as PNG files. Last, each layer is timed alone.
#include <QImage>
#include <QLine>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "apps/export/SceneExport.h"
#include "bench/EdgeBaseline.h"
#include "bench/PointSets.h"
#include "bench/ProcessMeasures.h"
#include "model/ContourSet.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/Triangle.h"
#include "platform/qt/ImageSurface.h"
#include "render/CullingIndex.h"
#include "render/DrawPass.h"
#include "render/EditorScene.h"

namespace {

using vorn::bench::processCpuSeconds;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Wall-clock and the process's CPU time of one run (the pass may draw on a
// second thread: the CPU time is the work of both), and the best of several.
struct Times {
    double wall = 1e300;
    double cpu = 1e300;

    void keepBest(const Times& t) {
        wall = std::min(wall, t.wall);
        cpu = std::min(cpu, t.cpu);
    }
};

template <class Run>
Times measure(Run&& run) {
    const double cpu = processCpuSeconds();
    const Clock::time_point start = Clock::now();
    run();
    return {secondsSince(start), processCpuSeconds() - cpu};
}

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The share of the triangles with a corner strictly inside the box.
double triangleShare(const vorn::Tin& tin, const vorn::WorldBox& box) {
    std::size_t in = 0;
    for (const vorn::Item* item = tin.triangles.head(); item; item = item->next) {
        const auto* t = static_cast<const vorn::Triangle*>(item);
        for (const vorn::Node* n : t->nodes)
            if (box.isInsideBox(n->x, n->y)) {
                ++in;
                break;
            }
    }
    return tin.triangles.count() > 0 ? static_cast<double>(in) / tin.triangles.count() : 0;
}

struct Timing {
    Times ours;
    Times edges;
};

}  // namespace

int main(int argc, char** argv) {
    std::size_t size = 1000000;
    int reps = 3;
    std::uint64_t seed = 1;
    bool nodes = false;
    bool oneThread = false;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--nodes") {
            nodes = true;
            continue;
        }
        if (arg == "--one-thread") {
            oneThread = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "render_bench: %s needs a value\n", arg.c_str());
            return 2;
        }
        const char* value = argv[++i];
        if (arg == "--size") {
            size = std::strtoull(value, nullptr, 10);
        } else if (arg == "--reps") {
            reps = std::max(1, std::atoi(value));
        } else if (arg == "--seed") {
            seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--out") {
            out = value;
        } else {
            std::fprintf(stderr, "render_bench: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    const vorn::GuiApplicationScope gui;

    const std::vector<vorn::bench::Point3> points = vorn::bench::surveyPoints(size, seed);
    vorn::Shallow physics;
    vorn::Tin tin(physics);
    for (const vorn::bench::Point3& p : points) tin.newNode(p.x, p.y)->z = p.z;
    tin.commitNewNodes();
    Clock::time_point start = Clock::now();
    tin.triangulate();
    tin.buildSides();
    const double triangulating = secondsSince(start);

    double zmin = 1e300, zmax = -1e300;
    for (const vorn::Item* item = tin.nodes.head(); item; item = item->next) {
        const double z = static_cast<const vorn::Node*>(item)->z;
        zmin = std::min(zmin, z);
        zmax = std::max(zmax, z);
    }
    start = Clock::now();
    const vorn::ContourSet contours(tin, (zmax - zmin) / 20, 1);
    const double contouring = secondsSince(start);
    std::printf(
        "TIN: %d nodes, %d triangles, %d edges (triangulated in %.2f s); "
        "%d contour pieces (built in %.3f s)\n",
        tin.nodes.count(), tin.triangles.count(), tin.sides.count(), triangulating,
        contours.contourSegments.count(), contouring);

    start = Clock::now();
    const vorn::CullingIndex index(tin);
    const vorn::CullingIndex contourIndex(contours);
    std::printf("culling indexes built in %.3f s (once per change of the TIN or the contours)\n",
                secondsSince(start));

    vorn::EditorScene scene;
    scene.tin = &tin;
    scene.index = &index;
    scene.contourIndex = &contourIndex;
    scene.contours = &contours;
    scene.nodes = nodes;
    scene.inBands = !oneThread;
    scene.triangulation = true;
    scene.contourColour.colourParameter = 1;
    scene.contourColour.contourParameter = 1;
    scene.contourColour.contourInterval = (zmax - zmin) / 20;

    const auto extent = vorn::nodeExtent(tin);
    vorn::ViewMapping whole;
    whole.box =
        vorn::WorldBox::scaleToFit(tin.nodes.count(), *extent, vorn::WorldBox::kEditorBorder);
    vorn::ViewMapping zoomed = whole;
    zoomed.box.zoomAboutCentre(0.1);  // a tenth of the width and height: 1 % of the area
    zoomed.fit = false;

    vorn::ImageSurface surface(kWidth, kHeight);
    QImage baseline(kWidth, kHeight, QImage::Format_RGB32);
    const vorn::PassSurface window =
        vorn::PassSurface::wholeCanvas(surface.canvas(), vorn::DrawTarget::Window);

    const char* names[2] = {"whole TIN", "1 % of it"};
    vorn::ViewMapping* mappings[2] = {&whole, &zoomed};
    Timing timings[2];
    for (int r = 0; r < reps; ++r) {
        for (int v = 0; v < 2; ++v) {
            vorn::ViewMapping mapping = *mappings[v];
            surface.canvas().fillRectangle({0, 0, kWidth * 15, -kHeight * 15}, {255, 255, 255});
            timings[v].ours.keepBest(
                measure([&] { vorn::drawEditorScene(surface.canvas(), window, mapping, scene); }));
            baseline.fill(Qt::white);
            timings[v].edges.keepBest(
                measure([&] { vorn::bench::drawEdgesOnly(tin, mapping.transform, baseline); }));
            if (r == reps - 1 && !out.empty()) {
                const std::string stem = out + "/render_" + (v == 0 ? "whole" : "zoomed");
                surface.image().save(QString::fromStdString(stem + ".png"));
                baseline.save(QString::fromStdString(stem + "_edges.png"));
            }
        }
    }
    std::printf("%-10s %9s %9s %6s   %9s %9s %6s %10s\n", "view", "ours (s)", "edges (s)", "ratio",
                "ours CPU", "edges CPU", "ratio", "triangles");
    for (int v = 0; v < 2; ++v) {
        const Timing& t = timings[v];
        std::printf("%-10s %9.3f %9.3f %6.2f   %9.3f %9.3f %6.2f %9.1f%%\n", names[v], t.ours.wall,
                    t.edges.wall, t.ours.wall / t.edges.wall, t.ours.cpu, t.edges.cpu,
                    t.ours.cpu / t.edges.cpu, 100.0 * triangleShare(tin, mappings[v]->box));
    }
    std::printf("zoomed / whole, ours: %.3f (CPU %.3f)\n",
                timings[1].ours.wall / timings[0].ours.wall,
                timings[1].ours.cpu / timings[0].ours.cpu);

    // Where the pass spends: each layer alone, and none (the fitting, the
    // frame and the annotation every pass has).
    struct Layer {
        const char* name;
        void (*set)(vorn::EditorScene&);
    };
    const Layer layers[] = {
        {"none", [](vorn::EditorScene&) {}},
        {"shading", [](vorn::EditorScene& s) { s.contourColour.colourParameter = 1; }},
        {"triangulation", [](vorn::EditorScene& s) { s.triangulation = true; }},
        {"contours", [](vorn::EditorScene& s) { s.contourColour.contourParameter = 1; }},
        {"node symbols", [](vorn::EditorScene& s) { s.nodes = true; }},
    };
    std::printf("%-14s %10s %10s %10s %10s\n", "layer alone", "whole (s)", "1 % (s)", "whole CPU",
                "1 % CPU");
    for (const Layer& layer : layers) {
        vorn::EditorScene alone = scene;
        alone.nodes = alone.triangulation = alone.boundary = false;
        alone.contourColour.colourParameter = alone.contourColour.contourParameter = 0;
        layer.set(alone);
        Times best[2];
        for (int r = 0; r < reps; ++r)
            for (int v = 0; v < 2; ++v) {
                vorn::ViewMapping mapping = *mappings[v];
                best[v].keepBest(measure(
                    [&] { vorn::drawEditorScene(surface.canvas(), window, mapping, alone); }));
            }
        std::printf("%-14s %10.3f %10.3f %10.3f %10.3f\n", layer.name, best[0].wall, best[1].wall,
                    best[0].cpu, best[1].cpu);
    }
    return 0;
}
