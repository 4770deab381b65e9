// The mesh generator's mouse edits on a mesh of about --mesh-nodes nodes over
// the generated reach, as the window runs them (undo on):
//   - Move Node's drag: each pointer move is the mode's move and a repaint of
//     the kept picture with the rubber band over it; the frames per second
//     against the target of 30;
//   - each click edit (add a floating node, the drag's release, delete a
//     floating node, two breakline clicks, delete the breakline segment,
//     delete a fixed node off the boundary, bisect a boundary segment, delete
//     the fixed node that made on the boundary, an inflow by a click)
//     with the redraw the window makes after it (the mesh's culling index
//     patched or built again as the window does, and the view drawn at
//     1920 x 1080), against the target of 0.1 s;
//   - the peer: the redraw alone, which every click pays anyway, and the
//     whole-state step (a copy of the boundary and the mesh) that a click edit
//     would otherwise keep, timed as Clear Untriangulated Nodes keeps it.
//
// With --zoom F the view shows F of the reach's width and height about the
// drag (the culled draw of a zoomed view); 1, the default, shows it whole.
//
//   mesh_edit_bench [--points N] [--mesh-nodes N] [--zoom F]
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "apps/export/SceneExport.h"
#include "bench/BenchSupport.h"
#include "bench/MeshedReach.h"
#include "bench/PointSets.h"
#include "bench/Reach.h"
#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocScene.h"
#include "meshgen/MeshSceneIndexes.h"
#include "meshgen/modes/MeshModes.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/TopographyFile.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ImageSurface.h"
#include "platform/qt/QtCanvas.h"
#include "render/CullingIndex.h"

namespace {

using vorn::bench::exactText;
using vorn::bench::secondsOf;
using vorn::bench::verdict;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

}  // namespace

int main(int argc, char** argv) {
    std::size_t points = 1000000;
    double meshNodes = 200000;
    double zoom = 1.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--points")
            points = std::strtoull(argv[i + 1], nullptr, 10);
        else if (arg == "--mesh-nodes")
            meshNodes = std::strtod(argv[i + 1], nullptr);
        else if (arg == "--zoom")
            zoom = std::strtod(argv[i + 1], nullptr);
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    const vorn::GuiApplicationScope gui;

    vorn::ScriptedPrompter user;
    vorn::CVornMeshDoc doc(user);
    doc.setUndoEnabled(true);
    if (!vorn::bench::meshReach(doc, user, "vorn_mesh_edit_bench.bed", points, meshNodes)) return 1;
    std::printf("mesh: %d nodes, %d triangles; view %d x %d showing %g of the reach each way\n",
                doc.mesh()->nodes.count(), doc.mesh()->triangles.count(), kWidth, kHeight, zoom);

    // The window's picture, kept between redraws, and the window it is copied to.
    const vorn::bench::Point3 middle = vorn::bench::reachMiddle(points);
    vorn::ViewMapping mapping = vorn::bench::reachView(doc, points, zoom);
    vorn::ImageSurface picture(kWidth, kHeight, {0, 0, 0});
    const vorn::PassSurface surface =
        vorn::PassSurface::wholeCanvas(picture.canvas(), vorn::DrawTarget::Window);
    vorn::MeshScene scene;
    // As the window does: the mesh's index is patched after a click that moved
    // or added nodes and built again after other changes of its shape.
    vorn::MeshSceneIndexes indexes;
    double indexing = 0;  // of the last redraw
    auto redraw = [&] {
        vorn::takeDocument(scene, doc);
        indexing = secondsOf([&] { indexes.refresh(scene, doc); });
        vorn::drawMeshScene(picture.canvas(), surface, mapping, scene);
    };
    const double firstDraw = secondsOf(redraw);
    const double peer = secondsOf(redraw);
    const double indexOnly = secondsOf([&] { vorn::CullingIndex again(*doc.mesh()); });
    std::printf("redraw alone: %.4f s; the mesh's culling index takes %.4f s (first draw %.4f s)\n",
                peer, indexOnly, firstDraw);

    auto event = [&](double x, double y, vorn::MouseButton button) {
        vorn::PointerEvent e;
        e.world = {x, y};
        e.logical = mapping.transform.worldToLogical(x, y);
        e.device = {e.logical.x / 15, -e.logical.y / 15};
        e.button = button;
        e.buttons.left = button == vorn::MouseButton::Left;
        return e;
    };
    const vorn::MouseButton left = vorn::MouseButton::Left;

    // Move Node's drag: 120 frames of the band, each a copy of the kept
    // picture with the band over it, as the view paints it.
    vorn::MoveNodeMode move(doc);
    move.press(event(middle.x, middle.y, left));
    QImage window(kWidth, kHeight, QImage::Format_RGB32);
    const int frames = 120;
    const double drag = secondsOf([&] {
        for (int f = 1; f <= frames; ++f) {
            move.move(event(middle.x + f * 0.2, middle.y + f * 0.1, vorn::MouseButton::None));
            QPainter painter(&window);
            painter.drawImage(0, 0, picture.image());
            vorn::QtCanvas canvas(painter, 96, 96);
            move.drawFeedback(canvas, mapping.transform);
        }
    });
    const double fps = frames / drag;
    std::printf("Move Node drag: %d frames in %.4f s, %.1f frames per second (target >= 30: %s)\n",
                frames, drag, fps, verdict(fps >= 30));

    std::printf("click edits with the redraw after each (target < 0.1 s)\n");
    auto click = [&](const char* name, vorn::EditMode& mode, double x, double y) {
        const std::size_t steps = doc.undoStack().count();
        const std::size_t held = doc.undoStack().bytes();
        double edit = 0;
        const double total = secondsOf([&] {
            edit = secondsOf([&] {
                mode.press(event(x, y, left));
                mode.release(event(x, y, left));
            });
            redraw();
        });
        const bool stepped = doc.undoStack().count() == steps + 1;
        std::printf("  %-26s edit %8.5f s  index %8.5f s  with redraw %8.4f s (%s)  step %zu B%s\n",
                    name, edit, indexing, total, verdict(total < 0.1),
                    doc.undoStack().bytes() - held, stepped ? "" : "  [no step: refused]");
    };
    double release = 0;
    const double releaseAt = secondsOf([&] {
        release = secondsOf(
            [&] { move.release(event(middle.x + frames * 0.2, middle.y + frames * 0.1, left)); });
        redraw();
    });
    std::printf("  %-26s edit %8.5f s  index %8.5f s  with redraw %8.4f s (%s)\n",
                "Move Node (release)", release, indexing, releaseAt, verdict(releaseAt < 0.1));

    vorn::AddFloatingNodeMode add(doc);
    click("Add Floating Node", add, middle.x + 3.3, middle.y - 2.1);
    vorn::DeleteFloatingNodeMode remove(doc);
    click("Delete Floating Node", remove, middle.x + 3.3, middle.y - 2.1);
    vorn::AddBreaklineMode breakline(doc);
    click("Add Breakline Node", breakline, middle.x - 20.5, middle.y + 10.2);
    click("Add Breakline Node", breakline, middle.x - 8.5, middle.y + 10.9);
    vorn::DeleteBreaklineSegmentMode deleteSegment(doc);
    click("Delete Breakline Segment", deleteSegment, middle.x - 14.5, middle.y + 10.5);
    // A fixed node off the boundary: its breaklines go.
    vorn::DeleteFixedNodeMode deleteFixed(doc);
    click("Delete Fixed Node (line)", deleteFixed, middle.x - 20.5, middle.y + 10.2);
    const vorn::bench::Point3 inflow = vorn::bench::surveyFramePoint(5.0, 0.0);
    vorn::BisectBoundarySegmentMode bisect(doc);
    click("Bisect Boundary Segment", bisect, inflow.x, inflow.y);
    // The node the bisection made, on the boundary: its segments become one.
    click("Delete Fixed Node (bound.)", deleteFixed, inflow.x, inflow.y);
    vorn::ConditionBySegmentMode condition(doc, 1);
    user.answer("100");
    click("Set Inflow by a click", condition, inflow.x, inflow.y);

    // Undo and redo of the last steps, each with its redraw.
    std::printf("undo and redo with the redraw after each (target < 0.1 s)\n");
    const auto stepWithRedraw = [&](bool undoing) {
        const std::string text = undoing ? doc.undoStack().undoText() : doc.undoStack().redoText();
        const double total = secondsOf([&] {
            if (undoing)
                doc.undoStack().undo();
            else
                doc.undoStack().redo();
            redraw();
        });
        std::printf("  %-5s %-30s index %8.5f s  with redraw %8.4f s (%s)\n",
                    undoing ? "undo" : "redo", text.c_str(), indexing, total, verdict(total < 0.1));
    };
    for (int k = 0; k < 4; ++k) stepWithRedraw(true);
    for (int k = 0; k < 4; ++k) stepWithRedraw(false);
    const double undo = secondsOf([&] { doc.undoStack().undo(); });
    const double redo = secondsOf([&] { doc.undoStack().redo(); });
    std::printf("  last step undone in %.6f s, redone in %.6f s; %zu steps hold %.1f kB\n", undo,
                redo, doc.undoStack().count(), static_cast<double>(doc.undoStack().bytes()) / 1e3);
    // The peer of a delta step: the copy a whole-state step would keep.
    const std::size_t before = doc.undoStack().bytes();
    const double whole = secondsOf([&] { doc.discardUntriangulatedNodes(); });
    std::printf("  a whole-state step (Clear Untriangulated Nodes) %.4f s, holding %.1f MB\n",
                whole, static_cast<double>(doc.undoStack().bytes() - before) / 1e6);
    return 0;
}
