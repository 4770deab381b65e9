// The mesh generator's mouse modes driven as a user drives them: menu entries
// and real mouse events on the drawing view at chosen world points, mapped
// through the view's transform. Every edit is undone and redone, and what the
// saves would write is compared byte for byte.
#include <gtest/gtest.h>

#include <QAction>
#include <QProgressDialog>
#include <QTest>
#include <cmath>
#include <string>

#include "apps/shell/MeshWindow.h"
#include "meshgen/MeshFile.h"
#include "meshgen/modes/MeshModes.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/TopographyFile.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

namespace fs = std::filesystem;

double plane(double x, double y) { return 100 + x / 100 + y / 50; }

class MeshModesTest : public vorn::testing::MeshWindowFixture {
protected:
    MeshModesTest() : MeshWindowFixture("mesh_modes") {
        window->resize(800, 700);
        EXPECT_TRUE(window->startUp({}));
    }

    // A bed of 21 x 21 nodes 10 m apart over (0,0)-(200,200), without a
    // boundary loop, with one breakline from (60,100) to (100,100).
    void openBed() {
        Shallow physics;
        Tin tin(physics);
        for (int j = 0; j <= 20; ++j)
            for (int i = 0; i <= 20; ++i)
                tin.newNode(i * 10.0, j * 10.0)
                    ->setPosition(i * 10.0, j * 10.0, plane(i * 10.0, j * 10.0));
        tin.commitNewNodes();
        Node* a = static_cast<Node*>(tin.nodes.at(10 * 21 + 6 + 1));
        Node* b = static_cast<Node*>(tin.nodes.at(10 * 21 + 10 + 1));
        ASSERT_EQ(b->x, 100.0);
        ASSERT_EQ(b->y, 100.0);
        tin.breaklines.append(new Segment(1, a, b));
        const std::string path = (folder / "plain.bed").string();
        ASSERT_EQ(writeTopographyFile(path, tin), "");
        ASSERT_TRUE(window->openDocument(QString::fromStdString(path)));
        ASSERT_EQ(doc().boundary(), nullptr);
        shown();
    }

    CVornMeshDoc& doc() { return window->document(); }
    DrawingView& view() { return window->view(); }
    // Draws the view, so that its transform is the one the events map through.
    void shown() { view().grab(); }

    void trigger(CommandId command) {
        QAction* entry = window->action(command);
        ASSERT_NE(entry, nullptr) << describe(command);
        ASSERT_TRUE(entry->isEnabled()) << describe(command);
        entry->trigger();
    }
    bool checked(MeshCommand command) { return window->action(command)->isChecked(); }

    QPoint at(double x, double y) {
        const LogicalPoint l = window->mapping().transform.worldToLogical(x, y);
        return {static_cast<int>(std::lround(l.x * view().logicalDpiX() / 1440.0)),
                static_cast<int>(std::lround(-l.y * view().logicalDpiY() / 1440.0))};
    }
    void click(double x, double y) { QTest::mouseClick(&view(), Qt::LeftButton, {}, at(x, y)); }
    void drag(double x1, double y1, double x2, double y2) {
        QTest::mousePress(&view(), Qt::LeftButton, {}, at(x1, y1));
        QTest::mouseMove(&view(), at((x1 + x2) / 2, (y1 + y2) / 2));
        QTest::mouseMove(&view(), at(x2, y2));
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, at(x2, y2));
    }
    // A closed loop pressed vertex by vertex, closed on its first vertex.
    void pressLoop(const std::vector<WorldPoint>& loop) {
        for (const WorldPoint& p : loop) click(p.x, p.y);
        click(loop.front().x, loop.front().y);
    }

    // What Save Mesh and the boundary hold, with the pending nodes' statuses.
    std::string saved() {
        std::string out = doc().boundary() ? topographyText(*doc().boundary()) : "no boundary";
        if (!doc().mesh()) return out + "no mesh";
        out += meshFileText(*doc().mesh()->clone());
        for (const Node* n : each<Node>(doc().mesh()->newNodes))
            out += std::to_string(n->x) + " " + std::to_string(n->y) + " " +
                   std::to_string(n->status) + "\n";
        for (const Node* n : each<Node>(doc().mesh()->nodes)) out += std::to_string(n->status);
        for (const Segment* s : each<Segment>(doc().mesh()->newBreaklines))
            out += " b " + std::to_string(s->nodes[0]->x) + " " + std::to_string(s->nodes[1]->x);
        return out;
    }
    // The last edit, named `text`, undoes to `before` and redoes to what it made.
    void undoesAndRedoes(const std::string& text, const std::string& before) {
        ASSERT_EQ(doc().undoStack().undoText(), text);
        const std::string after = saved();
        ASSERT_NE(after, before) << text;
        trigger(FrameCommand::Undo);
        EXPECT_EQ(saved(), before) << text;
        trigger(FrameCommand::Redo);
        EXPECT_EQ(saved(), after) << text;
    }

    // Boundary (30,30)-(170,170), boundary nodes every 18 m, a 20 m fill, triangulated.
    void meshTheSquare() {
        openBed();
        trigger(MeshCommand::DefineExternalBoundary);
        pressLoop({{30, 30}, {170, 30}, {170, 170}, {30, 170}});
        ASSERT_NE(doc().boundary(), nullptr);
        user.answer(std::string("20"));
        trigger(MeshCommand::BoundaryNodes);
        user.answer(std::string("20")).answer(std::string("0"));
        trigger(MeshCommand::UniformFill);
        trigger(MeshCommand::Triangulate);
        ASSERT_TRUE(doc().triangulated());
        shown();
    }
    ModeId mode() { return view().mouseMode().id(); }
};

TEST_F(MeshModesTest, BoundariesAreDrawnByPressesClosedOnTheFirstVertexAndCancelledByEscape) {
    openBed();
    const std::pair<MeshCommand, const char*> refusals[] = {
        {MeshCommand::DefineInternalBoundary, "External boundary must be defined first."},
        {MeshCommand::AddFloatingNode, "Boundary must be defined first."},
        {MeshCommand::SetInflow, "Boundary must be defined first."},
        {MeshCommand::SetOutflowByArea, "Boundary must be defined first."},
        {MeshCommand::BisectBoundarySegment, "Boundary must be defined first."},
    };
    for (const auto& [command, message] : refusals) {
        trigger(command);
        ASSERT_FALSE(user.messages().empty());
        EXPECT_EQ(user.messages().back(), message) << describe(command);
        EXPECT_EQ(mode(), ModeId::Idle);
    }

    // An external boundary given up with Escape leaves no boundary and no step.
    trigger(MeshCommand::DefineExternalBoundary);
    EXPECT_EQ(mode(), ModeId::ExternalBoundary);
    click(30, 30);
    click(170, 30);
    QTest::keyClick(&view(), Qt::Key_Escape);
    EXPECT_EQ(mode(), ModeId::Idle);
    EXPECT_EQ(doc().boundary(), nullptr);
    EXPECT_EQ(doc().undoStack().count(), 0u);

    // A press where the bed is not above 0 (off the bed) adds no vertex.
    std::string before = saved();
    trigger(MeshCommand::DefineExternalBoundary);
    click(30, 30);
    click(170, 30);
    click(250, 100);
    click(170, 170);
    click(30, 170);
    const auto* drawing = dynamic_cast<const BoundaryPolygonMode*>(&view().mouseMode());
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->vertices().size(), 4u);
    // Two pixels off the first vertex (30 twips) closes the loop.
    const QPoint first = at(30, 30);
    QTest::mouseClick(&view(), Qt::LeftButton, {}, first + QPoint(2, 0));
    EXPECT_EQ(mode(), ModeId::Idle);
    ASSERT_NE(doc().boundary(), nullptr);
    EXPECT_EQ(doc().boundary()->boundarySegments.count(), 4);
    // The progress the closing showed goes with it, though no command ran.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->findChildren<QProgressDialog*>().isEmpty());
    undoesAndRedoes("Define Boundary", before);

    trigger(MeshCommand::DefineExternalBoundary);
    EXPECT_EQ(user.messages().back(),
              "A boundary already exists!  You must clear the existing boundary first.");
    EXPECT_EQ(mode(), ModeId::Idle);

    before = saved();
    trigger(MeshCommand::DefineInternalBoundary);
    pressLoop({{80, 80}, {120, 80}, {120, 120}, {80, 120}});
    EXPECT_EQ(doc().boundary()->boundarySegments.count(), 8);
    undoesAndRedoes("Define Boundary", before);
    // The island is no part of the domain.
    EXPECT_EQ(doc().addNodeAt(100, 100, false), nullptr);
}

TEST_F(MeshModesTest, NodesAreAddedMovedAndDeletedByClicksAsOneStepEach) {
    meshTheSquare();
    const int nodes = doc().mesh()->nodes.count() + doc().mesh()->newNodes.count();

    std::string before = saved();
    trigger(MeshCommand::AddFloatingNode);
    EXPECT_TRUE(checked(MeshCommand::AddFloatingNode));
    click(101, 77);
    EXPECT_EQ(doc().mesh()->newNodes.count(), 1);
    EXPECT_FALSE(window->triangulationCurrent());
    // Outside the boundary: ignored, without a message.
    click(185, 100);
    EXPECT_EQ(doc().mesh()->newNodes.count(), 1);
    undoesAndRedoes("Add Floating Node", before);
    // The same command again leaves the mode.
    trigger(MeshCommand::AddFloatingNode);
    EXPECT_FALSE(checked(MeshCommand::AddFloatingNode));
    EXPECT_EQ(mode(), ModeId::Idle);

    // Move Node: a floating node dragged, as one step; the picked node is ringed meanwhile.
    const Node* moved = doc().pickNode(101, 77);
    before = saved();
    trigger(MeshCommand::MoveNode);
    EXPECT_TRUE(checked(MeshCommand::MoveNode));
    const std::size_t steps = doc().undoStack().count();
    drag(101, 77, 111, 67);
    EXPECT_EQ(doc().undoStack().count(), steps + 1);
    EXPECT_NEAR(moved->x, 111, 0.5);
    EXPECT_NEAR(moved->y, 67, 0.5);
    EXPECT_DOUBLE_EQ(moved->z, plane(moved->x, moved->y));
    undoesAndRedoes("Move Node", before);
    // A sliding boundary node does not move.
    const Node* sliding = doc().pickNode(30, 48);
    ASSERT_EQ(sliding->status, kSliding);
    const double y = sliding->y;
    drag(sliding->x, sliding->y, 40, 60);
    EXPECT_EQ(sliding->y, y);
    EXPECT_EQ(user.messages().back(),
              "Cannot move sliding nodes, and can only move fixed nodes when\n"
              "all adjacent sliding nodes on the boundary have been deleted.");

    before = saved();
    trigger(MeshCommand::DeleteFloatingNode);
    EXPECT_FALSE(checked(MeshCommand::MoveNode));
    EXPECT_TRUE(checked(MeshCommand::DeleteFloatingNode));
    click(111, 67);
    EXPECT_EQ(moved->status, kDeleted);
    undoesAndRedoes("Delete Floating Node", before);

    // The first node of the loop stays; another fixed corner goes.
    trigger(MeshCommand::DeleteFixedNode);
    const std::size_t shown = user.messages().size();
    const Node* first = static_cast<Segment*>(doc().mesh()->boundarySegments.head())->nodes[0];
    click(first->x, first->y);
    ASSERT_EQ(user.messages().size(), shown + 1);
    EXPECT_EQ(user.messages().back(),
              "This is the first node in a boundary loop\nand cannot be deleted!");
    before = saved();
    const int segments = doc().mesh()->boundarySegments.count();
    const Node* other = doc().pickNode(first->x < 100 ? 170 : 30, first->y < 100 ? 170 : 30);
    ASSERT_EQ(other->status, kFixed);
    click(other->x, other->y);
    EXPECT_EQ(user.messages().size(), shown + 1) << user.messages().back();
    EXPECT_EQ(doc().mesh()->boundarySegments.count(), segments - 1);
    undoesAndRedoes("Delete Fixed Node", before);
    EXPECT_EQ(doc().mesh()->nodes.count() + doc().mesh()->newNodes.count(), nodes + 1);
}

TEST_F(MeshModesTest, BreaklinesSnapToAMeshNodeBeforeABedVertexAndAreDeletedBySegment) {
    meshTheSquare();
    trigger(MeshCommand::SnapToBedBreaklineNode);
    trigger(MeshCommand::SnapToMeshBreaklineNode);
    EXPECT_TRUE(checked(MeshCommand::SnapToBedBreaklineNode));
    EXPECT_TRUE(checked(MeshCommand::SnapToMeshBreaklineNode));

    // A fixed mesh node 2 m from the bed breakline's end at (100, 100).
    trigger(MeshCommand::AddFixedNode);
    click(102, 100);
    const Node* fixed = doc().currentNode();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->status, kFixed);
    // Without breakline drawing nothing snaps: 4 m off the vertex is a node of its own.
    click(100, 104);
    const Node* own = doc().currentNode();
    ASSERT_NE(own, fixed);
    EXPECT_NEAR(own->y, 104, 0.5);
    trigger(FrameCommand::Undo);

    // Breakline drawing: 4 m off the bed vertex, which is 2 m off the mesh node.
    trigger(MeshCommand::AddBreakline);
    EXPECT_TRUE(checked(MeshCommand::AddBreakline));
    EXPECT_FALSE(checked(MeshCommand::AddFixedNode));
    const int count = doc().mesh()->newNodes.count();
    std::string before = saved();
    click(100, 104);
    EXPECT_EQ(doc().mesh()->newNodes.count(), count);
    EXPECT_EQ(doc().currentNode(), fixed);
    // The breakline went on from the fixed node added just before: the click
    // reused that node, so no segment joins a node to itself.
    EXPECT_EQ(doc().mesh()->newBreaklines.count(), 0);

    // Only the bed vertex is near: the new node takes its position.
    click(61, 104);
    const Node* snapped = doc().currentNode();
    ASSERT_NE(snapped, fixed);
    EXPECT_EQ(snapped->x, 60.0);
    EXPECT_EQ(snapped->y, 100.0);
    EXPECT_EQ(snapped->status, kFixed);
    ASSERT_EQ(doc().mesh()->newBreaklines.count(), 1);
    undoesAndRedoes("Add Breakline Node", before);
    click(80, 140);
    ASSERT_EQ(doc().mesh()->newBreaklines.count(), 2);

    // Breakline drawing off, then Delete Breakline Segment at a midpoint.
    trigger(MeshCommand::AddBreakline);
    EXPECT_EQ(mode(), ModeId::Idle);
    before = saved();
    trigger(MeshCommand::DeleteBreaklineSegment);
    click(81, 100);
    EXPECT_EQ(doc().mesh()->newBreaklines.count(), 1);
    undoesAndRedoes("Delete Breakline Segment", before);
    click(70, 120);
    click(70, 120);
    EXPECT_EQ(doc().mesh()->newBreaklines.count(), 0);
    EXPECT_EQ(user.messages().back(), "No breaklines were found!");
}

TEST_F(MeshModesTest, ConditionsBySegmentAndByAreaBisectionAndRegions) {
    meshTheSquare();
    // Bisect: a click near a segment's midpoint splits it.
    std::string before = saved();
    const int segments = doc().mesh()->boundarySegments.count();
    trigger(MeshCommand::BisectBoundarySegment);
    EXPECT_TRUE(checked(MeshCommand::BisectBoundarySegment));
    const Segment* bottom = nullptr;
    for (const Segment* s : each<Segment>(doc().mesh()->boundarySegments))
        if (std::abs(s->nodes[0]->y - 30) < 1 && std::abs(s->nodes[1]->y - 30) < 1 && !bottom)
            bottom = s;
    ASSERT_NE(bottom, nullptr);
    click((bottom->nodes[0]->x + bottom->nodes[1]->x) / 2, bottom->nodes[0]->y);
    EXPECT_EQ(doc().mesh()->boundarySegments.count(), segments + 1);
    undoesAndRedoes("Bisect Boundary Segment", before);
    trigger(MeshCommand::Triangulate);
    shown();

    // Inflow by one segment click on the left side: the value is asked, the mode ends.
    before = saved();
    trigger(MeshCommand::SetInflow);
    EXPECT_EQ(mode(), ModeId::ConditionBySegment);
    user.answer(std::string("50"));
    click(30, 100);
    EXPECT_EQ(mode(), ModeId::Idle);
    int inflow = 0;
    for (const Segment* s : each<Segment>(doc().mesh()->boundarySegments))
        inflow += s->boundaryCode() == 1;
    EXPECT_EQ(inflow, 1);
    EXPECT_TRUE(window->triangulationCurrent());
    undoesAndRedoes("Set Boundary Condition", before);

    // Outflow over the right side by area, chosen in the middle of Move Node,
    // which comes back after the rectangle.
    trigger(MeshCommand::MoveNode);
    before = saved();
    trigger(MeshCommand::SetOutflowByArea);
    EXPECT_EQ(mode(), ModeId::ConditionByArea);
    user.answer(std::string("101"));
    drag(160, 20, 180, 180);
    EXPECT_EQ(mode(), ModeId::MoveNode);
    int outflow = 0;
    for (const Segment* s : each<Segment>(doc().mesh()->boundarySegments))
        outflow += s->boundaryCode() == 3;
    EXPECT_GT(outflow, 5);
    undoesAndRedoes("Set Boundary Condition", before);

    // Region Fill: a polygon closed by a click within 7 pixels of its first vertex.
    before = saved();
    trigger(MeshCommand::RegionFill);
    EXPECT_EQ(mode(), ModeId::RegionFill);
    click(60, 60);
    click(140, 60);
    const QPoint first = at(60, 60);
    // Seven pixels off the first vertex is a vertex, not the close.
    QTest::mouseClick(&view(), Qt::LeftButton, {}, at(140, 140));
    QTest::mouseClick(&view(), Qt::LeftButton, {}, first + QPoint(0, -7));
    const auto* region = dynamic_cast<const MeshRegionMode*>(&view().mouseMode());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->vertices().size(), 4u);
    const int pending = doc().mesh()->newNodes.count();
    user.answer(std::string("5"));
    QTest::mouseClick(&view(), Qt::LeftButton, {}, first + QPoint(4, 4));
    EXPECT_EQ(mode(), ModeId::Idle);
    EXPECT_GT(doc().mesh()->newNodes.count(), pending + 50);
    undoesAndRedoes("Region Fill", before);

    // Area Fill runs on a dragged rectangle and gives back the mode it interrupted.
    before = saved();
    trigger(MeshCommand::AreaFill);
    user.answer(std::string("6"));
    drag(40, 40, 80, 80);
    EXPECT_EQ(mode(), ModeId::Idle);
    undoesAndRedoes("Area Fill", before);
    EXPECT_EQ(user.unanswered(), 0);
}

}  // namespace
}  // namespace vorn::shell
