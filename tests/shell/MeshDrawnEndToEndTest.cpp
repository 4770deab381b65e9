// The mesh generator driven by the mouse over the sample reach: a boundary
// along the reach and one island drawn by clicks, boundary nodes, a fill,
// triangulation, smoothing, an inflow and an outflow set by clicks on boundary
// segments and one more outflow by a dragged rectangle, the mesh and the model
// input file saved. `vorn mesh`, given the same loops in a bed file and the
// same values, must write the same two files byte for byte.
//
// The clicks land on the view's pixels, so the view is set to 1/8 m per twip
// from a whole-metre corner: every clicked position is then a multiple of
// 1/8 m, which the bed file holds exactly. The loops' vertices are written into
// that bed file as nodes (with the values the bed gives them there), and both
// sides mesh over it.
#include <gtest/gtest.h>

#include <QAction>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/shell/MeshWindow.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/TopographyFile.h"
#include "model/Triangle.h"
#include "tests/shell/EndToEnd.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;
using vorn::testing::fileContents;

constexpr double kScale = 0.125;  // world metres per twip

std::string exact(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The loops of a Tin's boundary segments, as their nodes in order.
std::vector<std::vector<const Node*>> loopsOf(const Tin& tin) {
    std::vector<std::vector<const Node*>> loops;
    const Node* start = nullptr;
    for (const Segment* s : each<Segment>(tin.boundarySegments)) {
        if (start == nullptr) {
            start = s->nodes[0];
            loops.emplace_back();
        }
        loops.back().push_back(s->nodes[0]);
        if (s->nodes[1] == start) start = nullptr;
    }
    return loops;
}

double signedArea(const std::vector<WorldPoint>& p) {
    double area = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const WorldPoint& a = p[i];
        const WorldPoint& b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

class MeshDrawnEndToEndTest : public vorn::testing::MeshWindowFixture {
protected:
    MeshDrawnEndToEndTest() : MeshWindowFixture("mesh_drawn") {
        window->resize(1000, 760);
        EXPECT_TRUE(window->startUp({}));
    }

    DrawingView& view() { return window->view(); }
    CVornMeshDoc& doc() { return window->document(); }
    void trigger(CommandId command) {
        QAction* entry = window->action(command);
        ASSERT_NE(entry, nullptr) << describe(command);
        ASSERT_TRUE(entry->isEnabled()) << describe(command);
        entry->trigger();
    }

    // Shows the bed at kScale from a whole-metre corner; false when the
    // view's mapping did not come out so.
    bool showAtScale() {
        view().grab();
        ViewMapping& mapping = window->mapping();
        const double width =
            std::round((mapping.box.xmax - mapping.box.xmin) / mapping.transform.scale);
        const std::array<double, 4> bounds = doc().bed()->computeBounds(0.0);
        WorldBox box;
        box.xmin = std::floor((bounds[0] + bounds[2]) / 2 - width * kScale / 2);
        box.xmax = box.xmin + width * kScale;
        box.ymin = std::floor((bounds[1] + bounds[3]) / 2) - 50;
        box.ymax = box.ymin + 100;
        mapping.box = box;
        mapping.fit = false;
        doc().setWorldBox(box);
        view().redraw();
        view().grab();
        const ViewTransform& t = mapping.transform;
        return t.scale == kScale && t.xOrigin == std::round(t.xOrigin * 8) / 8 &&
               t.yOrigin == std::round(t.yOrigin * 8) / 8;
    }

    QPoint pixelAt(double x, double y) {
        const LogicalPoint l = window->mapping().transform.worldToLogical(x, y);
        return {static_cast<int>(std::lround(l.x * view().logicalDpiX() / 1440.0)),
                static_cast<int>(std::lround(-l.y * view().logicalDpiY() / 1440.0))};
    }
    // Every `step`-th vertex of a loop as a pixel where the bed lies above 0
    // (the vertex's own, or one two pixels beside it).
    std::vector<QPoint> clicksAlong(const std::vector<const Node*>& loop, std::size_t step) {
        std::vector<QPoint> clicks;
        for (std::size_t i = 0; i < loop.size(); i += step) {
            const QPoint centre = pixelAt(loop[i]->x, loop[i]->y);
            for (const QPoint offset : {QPoint(0, 0), QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2),
                                        QPoint(0, -2), QPoint(2, 2), QPoint(-2, -2)}) {
                const WorldPoint w = view().toWorld(centre + offset);
                if (doc().bedElevationAt(w.x, w.y) > 0) {
                    clicks.push_back(centre + offset);
                    break;
                }
            }
        }
        return clicks;
    }
    std::vector<WorldPoint> worldOf(const std::vector<QPoint>& clicks) {
        std::vector<WorldPoint> points;
        for (const QPoint p : clicks) points.push_back(view().toWorld(p));
        return points;
    }
    void click(QPoint p) { QTest::mouseClick(&view(), Qt::LeftButton, {}, p); }
};

TEST_F(MeshDrawnEndToEndTest, ALoopDrawnByClicksMeshesAsTheCommandLineMeshesItFromABedFile) {
    ASSERT_TRUE(openReach());
    ASSERT_TRUE(showAtScale());
    const std::vector<std::vector<const Node*>> bedLoops = loopsOf(*doc().bed());
    ASSERT_EQ(bedLoops.size(), 2u);
    std::vector<QPoint> outer = clicksAlong(bedLoops[0], 4);
    std::vector<QPoint> island = clicksAlong(bedLoops[1], 3);
    ASSERT_GT(outer.size(), 20u);
    ASSERT_GT(island.size(), 6u);
    // Clicked as the loops run in a bed file: the outer one counter-clockwise,
    // the island clockwise, so neither is turned round.
    if (signedArea(worldOf(outer)) < 0) std::reverse(outer.begin(), outer.end());
    if (signedArea(worldOf(island)) > 0) std::reverse(island.begin(), island.end());
    const std::vector<WorldPoint> outerWorld = worldOf(outer);
    const std::vector<WorldPoint> islandWorld = worldOf(island);

    // The sample with the clicked loops in place of its own, their vertices as nodes.
    const fs::path bedPath = folder / "drawn.bed";
    {
        Shallow physics;
        Tin tin(physics);
        ASSERT_TRUE(readTopographyFile(vorn::testing::kReachExample.string(), tin).ok());
        tin.boundarySegments.deleteAll<Element>();
        std::int32_t segment = 0;
        for (const std::vector<WorldPoint>* loop : {&outerWorld, &islandWorld}) {
            std::vector<Node*> nodes;
            for (const WorldPoint& p : *loop) {
                const Triangle* t = doc().bed()->locate(p.x, p.y);
                ASSERT_NE(t, nullptr);
                Node* n = physics.makeNode(tin.nextNodeNumber(), p.x, p.y, 0);
                t->interpolateAt(p.x, p.y, n);
                n->setPosition(p.x, p.y, n->z);
                tin.nodes.append(n);
                nodes.push_back(n);
            }
            for (std::size_t i = 0; i < nodes.size(); ++i)
                tin.boundarySegments.append(physics.makeBoundarySegment(
                    ++segment, nodes[i], nodes[(i + 1) % nodes.size()], nullptr));
        }
        ASSERT_EQ(writeTopographyFile(bedPath.string(), tin), "");
    }

    // The window over that bed, its loops cleared and drawn again by clicks.
    ASSERT_TRUE(window->openDocument(QString::fromStdString(bedPath.string())));
    trigger(MeshCommand::ClearBoundary);
    ASSERT_EQ(doc().boundary(), nullptr);
    ASSERT_TRUE(showAtScale());
    for (std::size_t i = 0; i < outer.size(); ++i)
        ASSERT_EQ(view().toWorld(outer[i]), outerWorld[i]);
    trigger(MeshCommand::DefineExternalBoundary);
    for (const QPoint p : outer) click(p);
    click(outer.front());
    trigger(MeshCommand::DefineInternalBoundary);
    for (const QPoint p : island) click(p);
    click(island.front());
    ASSERT_NE(doc().boundary(), nullptr);
    EXPECT_EQ(doc().boundary()->boundarySegments.count(),
              static_cast<int>(outer.size() + island.size()));

    user.answer(std::string("20"));
    trigger(MeshCommand::BoundaryNodes);
    user.answer(std::string("15")).answer(std::string("0"));
    trigger(MeshCommand::UniformFill);
    trigger(MeshCommand::Triangulate);
    trigger(MeshCommand::Smooth);
    view().grab();

    // The boundary segments at the two ends of the reach (least and greatest x
    // of a midpoint), and a rectangle over the downstream end.
    const Segment* upstream = nullptr;
    const Segment* downstream = nullptr;
    const auto midX = [](const Segment* s) { return (s->nodes[0]->x + s->nodes[1]->x) / 2; };
    for (const Segment* s : each<Segment>(doc().mesh()->boundarySegments)) {
        if (upstream == nullptr || midX(s) < midX(upstream)) upstream = s;
        if (downstream == nullptr || midX(s) > midX(downstream)) downstream = s;
    }
    const auto around = [](const Segment* s, const std::string& value) {
        const double m = 0.01;
        return exact(std::min(s->nodes[0]->x, s->nodes[1]->x) - m) + "," +
               exact(std::min(s->nodes[0]->y, s->nodes[1]->y) - m) + "," +
               exact(std::max(s->nodes[0]->x, s->nodes[1]->x) + m) + "," +
               exact(std::max(s->nodes[0]->y, s->nodes[1]->y) + m) + "=" + value;
    };
    const std::string inflowRectangle = around(upstream, "30");
    const std::string outflowRectangle = around(downstream, "148");
    trigger(MeshCommand::SetInflow);
    user.answer(std::string("30"));
    click(pixelAt(midX(upstream), (upstream->nodes[0]->y + upstream->nodes[1]->y) / 2));
    trigger(MeshCommand::SetOutflow);
    user.answer(std::string("148"));
    click(pixelAt(midX(downstream), (downstream->nodes[0]->y + downstream->nodes[1]->y) / 2));
    const QPoint from = pixelAt(midX(downstream) - 60, downstream->nodes[0]->y + 80);
    const QPoint to = pixelAt(midX(downstream) + 20, downstream->nodes[0]->y - 80);
    trigger(MeshCommand::SetOutflowByArea);
    user.answer(std::string("148"));
    QTest::mousePress(&view(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&view(), to);
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, to);
    const WorldPoint a = view().toWorld(from);
    const WorldPoint b = view().toWorld(to);
    const std::string areaRectangle = exact(std::min(a.x, b.x)) + "," + exact(std::min(a.y, b.y)) +
                                      "," + exact(std::max(a.x, b.x)) + "," +
                                      exact(std::max(a.y, b.y)) + "=148";
    int inflows = 0, outflows = 0;
    for (const Segment* s : each<Segment>(doc().mesh()->boundarySegments)) {
        inflows += s->boundaryCode() == 1;
        outflows += s->boundaryCode() == 3;
    }
    EXPECT_EQ(inflows, 1);
    EXPECT_GT(outflows, 2);

    const fs::path windowMesh = folder / "window.msh";
    const fs::path windowInput = folder / "window.mvl";
    user.answer(windowMesh.string());
    trigger(MeshCommand::SaveMeshAs);
    user.answer(windowInput.string()).answer(std::string("152"));
    trigger(MeshCommand::SaveModelInput);
    EXPECT_EQ(user.unanswered(), 0);
    // The report of the file, and no warning: both conditions are there.
    for (const ScriptedPrompter::Shown& shown : user.shown()) {
        if (shown.kind == ScriptedPrompter::Kind::message) {
            EXPECT_NE(shown.icon, MessageIcon::error) << shown.text;
            EXPECT_NE(shown.icon, MessageIcon::warning) << shown.text;
        }
    }

    const fs::path commandMesh = folder / "command.msh";
    const fs::path commandInput = folder / "command.mvl";
    QProcess vorn;
    vorn.start(VORN_CLI, {"mesh",
                          QString::fromStdString(bedPath.string()),
                          "--boundary-spacing",
                          "20",
                          "--fill",
                          "15,0",
                          "--smooth",
                          "1",
                          "--inflow",
                          QString::fromStdString(inflowRectangle),
                          "--outflow",
                          QString::fromStdString(outflowRectangle),
                          "--outflow",
                          QString::fromStdString(areaRectangle),
                          "--estimate",
                          "152",
                          "--msh",
                          QString::fromStdString(commandMesh.string()),
                          "-o",
                          QString::fromStdString(commandInput.string()),
                          "-q"});
    ASSERT_TRUE(vorn.waitForFinished(120000));
    ASSERT_EQ(vorn.exitCode(), 0) << vorn.readAllStandardError().toStdString();
    // Both conditions are there, so the command line warns of nothing.
    EXPECT_EQ(vorn.readAllStandardError().toStdString(), "");

    ASSERT_FALSE(fileContents(windowInput).empty());
    EXPECT_TRUE(fileContents(windowMesh) == fileContents(commandMesh)) << "the .msh files differ";
    EXPECT_TRUE(fileContents(windowInput) == fileContents(commandInput)) << "the .mvl files differ";

    QProcess info;
    info.start(VORN_CLI, {"info", QString::fromStdString(windowInput.string())});
    ASSERT_TRUE(info.waitForFinished(60000));
    const std::string shown = info.readAllStandardOutput().toStdString();
    EXPECT_NE(shown.find("inflow 1, outflow " + std::to_string(outflows)), std::string::npos)
        << shown;
}

}  // namespace
}  // namespace vorn::shell
