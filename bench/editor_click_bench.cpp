// A click in the bed editor on a large bed, as the window runs it (undo on):
// the mode's handler (Add Nodes: a node put into the triangulation exactly,
// with its undo step; Edit Nodes: the nearest node picked into the node
// dialog) followed by what the window does after every change: the culling
// index patched with the triangles the click changed (built again after a
// larger change) and the zoomed view drawn through it.
// Target: handler plus redraw under 0.1 s. The pick alone is set beside the
// scan of every node it replaced, on the same points.
//
//   editor_click_bench [--points N] [--clicks N] [--seed S]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/export/SceneExport.h"
#include "bench/PointSets.h"
#include "bench/SplitMix.h"
#include "editors/BedDoc.h"
#include "model/Node.h"
#include "model/Shallow.h"
#include "model/TopographyFile.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ImageSurface.h"
#include "render/CullingIndex.h"
#include "render/EditorScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time of the whole process (every thread) since its start: on a
// machine shared with builds the wall clock also counts the waits for a core.
double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

struct Times {
    std::vector<double> handler, index, draw;
    std::vector<double> cpu;  // the whole click: handler, index and redraw
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    static double worst(const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    }
    void print(const char* name) const {
        std::vector<double> total;
        for (std::size_t i = 0; i < handler.size(); ++i)
            total.push_back(handler[i] + index[i] + draw[i]);
        std::printf(
            "  %-12s handler %8.4f s  index %8.4f s  redraw %8.4f s  total %8.4f s (worst %8.4f s) "
            "%s; processor time %8.4f s (worst %8.4f s)\n",
            name, median(handler), median(index), median(draw), median(total), worst(total),
            worst(total) < 0.1 ? "met" : "NOT MET", median(cpu), worst(cpu));
    }
};

// The pick as it was: every committed, then every pending node, the earlier on a tie.
const vorn::Node* scanNearest(const vorn::Tin& tin, double x, double y) {
    const vorn::Node probe(0, x, y, 0.0);
    const vorn::Node* nearest = nullptr;
    double best = 0;
    for (const vorn::ItemList* list : {&tin.nodes, &tin.newNodes})
        for (const vorn::Item* item = list->head(); item != nullptr; item = item->next) {
            const auto* n = static_cast<const vorn::Node*>(item);
            const double d = n->distanceTo(&probe);
            if (nearest == nullptr || d < best) {
                nearest = n;
                best = d;
            }
        }
    return nearest;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t points = 1000000;
    int clicks = 20;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--points")
            points = std::strtoull(argv[i + 1], nullptr, 10);
        else if (arg == "--clicks")
            clicks = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    const vorn::GuiApplicationScope gui;

    // The survey as a bed file, opened and triangulated as a user would.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "vorn_editor_click_bench.bed";
    {
        vorn::Shallow physics;
        vorn::Tin tin(physics);
        for (const vorn::bench::Point3& p : vorn::bench::surveyPoints(points, seed))
            tin.newNode(p.x, p.y)->setPosition(p.x, p.y, p.z);
        tin.commitNewNodes();
        if (!vorn::writeTopographyFile(file.string(), tin).empty()) return 1;
    }
    vorn::ScriptedPrompter user;
    vorn::CVorn_BedDoc doc(user);
    doc.setUndoEnabled(true);
    if (!doc.onOpenDocument(file.string())) return 1;
    Clock::time_point start = Clock::now();
    if (!doc.triangulate()) return 1;
    std::printf("bed: %d nodes, %d triangles (opened and triangulated in %.2f s)\n",
                doc.tin()->nodes.count(), doc.tin()->triangles.count(), secondsSince(start));

    // The view zoomed to 1 % of the area about the centre, 1280 x 800 pixels.
    vorn::ViewMapping mapping;
    mapping.box = doc.worldBox();
    mapping.box.zoomAboutCentre(0.1);
    mapping.fit = false;
    vorn::ImageSurface surface(1280, 800);
    const vorn::PassSurface window =
        vorn::PassSurface::wholeCanvas(surface.canvas(), vorn::DrawTarget::Window);
    vorn::EditorScene scene;
    scene.tin = doc.tin();

    // As the window: the index is kept, patched by a click's few triangles and
    // built again after anything larger.
    std::unique_ptr<vorn::CullingIndex> index = std::make_unique<vorn::CullingIndex>(*doc.tin());
    double indexTime = 0;
    doc.updateAllViews = [&] {
        const Clock::time_point at = Clock::now();
        const vorn::CTopoDoc::TriangleChange& change = doc.triangleChange();
        if (change.kind == vorn::CTopoDoc::TriangleChange::whole)
            index = std::make_unique<vorn::CullingIndex>(*doc.tin());
        else if (change.kind == vorn::CTopoDoc::TriangleChange::local)
            index->patchTriangles(*doc.tin(), change.live, change.gone);
        indexTime += secondsSince(at);
    };
    auto redraw = [&](Times& times) {
        times.index.push_back(indexTime);
        indexTime = 0;
        scene.tin = doc.tin();
        scene.index = index.get();
        scene.currentNode = doc.currentNode();
        vorn::ViewMapping shown = mapping;
        const Clock::time_point at = Clock::now();
        vorn::drawEditorScene(surface.canvas(), window, shown, scene);
        times.draw.push_back(secondsSince(at));
    };

    // The first pick after a change that replaced the triangles builds the
    // document's pick index.
    start = Clock::now();
    doc.pickNearestNode(mapping.box.centreX(), mapping.box.centreY());
    const double firstPick = secondsSince(start);

    vorn::bench::Random random(seed);
    // Clicks fall in the middle third of the view each way.
    const double x0 = mapping.box.centreX() - mapping.box.width() / 6;
    const double y0 = mapping.box.centreY() - mapping.box.height() / 6;
    auto clickX = [&] { return x0 + random.unit() * mapping.box.width() / 3; };
    auto clickY = [&] { return y0 + random.unit() * mapping.box.height() / 3; };
    Times add, pick;
    std::vector<double> scanTimes, pickTimes;
    int disagreements = 0;
    for (int k = 0; k < clicks; ++k) {
        const double x = clickX();
        const double y = clickY();
        double cpuStart = cpuSeconds();
        start = Clock::now();
        doc.addNodeAt(x, y);
        add.handler.push_back(secondsSince(start) - indexTime);
        redraw(add);
        add.cpu.push_back(cpuSeconds() - cpuStart);

        cpuStart = cpuSeconds();
        start = Clock::now();
        doc.applyNodeDialog();
        const double px = clickX();
        const double py = clickY();
        const vorn::Node* picked = doc.pickNearestNode(px, py);
        doc.showNodeDialog();
        pick.handler.push_back(secondsSince(start) - indexTime);
        redraw(pick);
        pick.cpu.push_back(cpuSeconds() - cpuStart);

        // The peer: the scan of every node the pick used to be, on the same point.
        start = Clock::now();
        const vorn::Node* scanned = scanNearest(*doc.tin(), px, py);
        scanTimes.push_back(secondsSince(start));
        start = Clock::now();
        doc.pickNearestNode(px, py);
        pickTimes.push_back(secondsSince(start));
        if (scanned != picked) ++disagreements;
    }
    // Edit Nodes with the dialog's elevation changed before the click: the
    // click writes it (a change the view takes as a whole one) and picks.
    Times edited;
    for (int k = 0; k < std::min(clicks, 5); ++k) {
        doc.nodeDialog().texts.parameter1 = std::to_string(100.25 + k);
        const double cpuStart = cpuSeconds();
        start = Clock::now();
        doc.applyNodeDialog();
        doc.pickNearestNode(clickX(), clickY());
        doc.showNodeDialog();
        edited.handler.push_back(secondsSince(start) - indexTime);
        redraw(edited);
        edited.cpu.push_back(cpuSeconds() - cpuStart);
    }

    start = Clock::now();
    doc.undoStack().undo();
    const double undo = secondsSince(start);
    start = Clock::now();
    doc.undoStack().redo();
    const double redo = secondsSince(start);

    std::printf("%d clicks, medians (target: total under 0.1 s)\n", clicks);
    add.print("Add Nodes");
    pick.print("Edit Nodes");
    edited.print("after an edit");
    std::printf(
        "  pick alone: index %8.6f s, scan of every node %8.6f s, ratio %.0f; %d of %d "
        "picks differ from the scan; first pick after Triangulate (index built) %.4f s\n",
        Times::median(pickTimes), Times::median(scanTimes),
        Times::median(scanTimes) / std::max(Times::median(pickTimes), 1e-9), disagreements, clicks,
        firstPick);
    std::printf("  last Add Node: undo %.4f s, redo %.4f s; %zu undo steps hold %.1f kB\n", undo,
                redo, doc.undoStack().count(), static_cast<double>(doc.undoStack().bytes()) / 1e3);
    std::filesystem::remove(file);
    return 0;
}
