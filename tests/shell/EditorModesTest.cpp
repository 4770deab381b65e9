// The editors' mouse modes driven by real mouse events on the offscreen view,
// at world points mapped through the view's transform: each gesture, then
// undone and redone with the triangulation validated and the saved file
// compared after every step.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/shell/EditorWindow.h"
#include "apps/shell/NodeDialog.h"
#include "editors/BedDoc.h"
#include "editors/IceDoc.h"
#include "model/IceNode.h"
#include "model/Node.h"
#include "model/ShallowNode.h"
#include "model/TinValidation.h"
#include "tests/shell/OffscreenApplication.h"
#include "tests/shell/WindowFixtures.h"

namespace vorn::shell {
namespace {

// Roughness as the node dialog's second field shows it.
double roughnessOf(const Node& node, EditorKind kind) {
    return kind == EditorKind::Bed ? static_cast<const ShallowNode&>(node).roughness
                                   : static_cast<const IceNode&>(node).iceRoughness;
}

// Even-odd point-in-polygon, independent of the region's triangulation.
bool insidePolygon(const std::vector<WorldPoint>& polygon, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const WorldPoint& a = polygon[i];
        const WorldPoint& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

class EditorModesTest : public vorn::testing::EditorWindowFixture,
                        public ::testing::WithParamInterface<EditorKind> {
protected:
    EditorModesTest() : EditorWindowFixture("editormodes", GetParam()) {}

    EditorKind kind() const { return GetParam(); }
    CTopoDoc& doc() { return window.document(); }
    Tin& tin() { return *doc().tin(); }

    template <class F>
    void command(F choose) {
        withEditorCommands(
            kind(), [&]<class Id> { window.action(choose.template operator()<Id>())->trigger(); });
    }
#define VORN_COMMAND(name) command([]<class Id> { return CommandId(Id::name); })

    // The device pixel that shows the world point, and the world point a click there gives.
    QPoint pixelOf(double x, double y) {
        const LogicalPoint logical = window.mapping().transform.worldToLogical(x, y);
        return {static_cast<int>(std::lround(logical.x * window.view().logicalDpiX() / 1440.0)),
                static_cast<int>(std::lround(-logical.y * window.view().logicalDpiY() / 1440.0))};
    }
    WorldPoint worldAt(QPoint device) { return window.view().toWorld(device); }
    void moveTo(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), window.view().mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window.view(), &move);
    }
    // Press, a move and release at one pixel, as a user's click.
    void clickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(&window.view(), button, {}, at);
        moveTo(at);
        QTest::mouseRelease(&window.view(), button, {}, at);
    }
    void clickWorld(double x, double y) { clickAt(pixelOf(x, y)); }
    void clickNode(const Node* node) { clickWorld(node->x, node->y); }

    // The saved file's bytes with what it does not hold (pending breaklines)
    // and the triangulation's problems; empty problems expected.
    std::string state() {
        const std::filesystem::path path = folder / (kind() == EditorKind::Bed ? "s.bed" : "s.ice");
        EXPECT_TRUE(doc().onSaveDocument(path.string()));
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::vector<std::string> problems = validate(tin());
        EXPECT_TRUE(problems.empty()) << problems.front();
        return bytes.str() + "\npending " + std::to_string(tin().newBreaklines.count());
    }
    // Undo gives `before` back, redo `after`, each with a valid triangulation.
    void expectUndoRedo(const std::string& text, const std::string& before,
                        const std::string& after) {
        EXPECT_EQ(doc().undoStack().undoText(), text);
        window.action(FrameCommand::Undo)->trigger();
        EXPECT_EQ(state(), before);
        window.action(FrameCommand::Redo)->trigger();
        EXPECT_EQ(state(), after);
    }
    bool checked(CommandId id) { return window.action(id)->isChecked(); }

    // A new document with a 5 x 5 grid of nodes added by clicks, triangulated.
    void SetUp() override {
        ASSERT_TRUE(window.startUp({}));
        window.show();
        (void)window.view().grab();
        VORN_COMMAND(AddNodes);
        EXPECT_EQ(window.view().cursor().shape(), Qt::CrossCursor);
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i) clickWorld(1400 + 300 * i, 1400 + 300 * j);
        ASSERT_EQ(tin().nodes.count(), 25);
        EXPECT_EQ(doc().undoStack().undoText(), "Add Node");
        VORN_COMMAND(AddNodes);  // chosen again: idle
        EXPECT_EQ(window.view().mouseMode().id(), ModeId::Idle);
        VORN_COMMAND(Triangulate);
        ASSERT_TRUE(doc().triangulated());
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i)
                grid[i][j] = doc().pickNearestNode(1400 + 300 * i, 1400 + 300 * j);
        user.discardPending();
    }
    Node* grid[5][5]{};
};

TEST_P(EditorModesTest, BreaklineDrawnByClicksPickedThenAdded) {
    VORN_COMMAND(DefineBreakline);
    EXPECT_EQ(window.view().mouseMode().id(), ModeId::DefineBreakline);
    EXPECT_TRUE(window.scene().breaklines);
    EXPECT_TRUE(
        checked(withEditorCommands(kind(), []<class Id> { return CommandId(Id::EditNodes); })));
    EXPECT_TRUE(checked(
        withEditorCommands(kind(), []<class Id> { return CommandId(Id::DefineBreakline); })));
    std::string before = state();
    clickNode(grid[0][1]);
    EXPECT_EQ(tin().newBreaklines.count(), 0);  // the first click only starts it
    clickNode(grid[1][1]);
    std::string after = state();
    expectUndoRedo("Define Breakline", before, after);
    before = after;
    clickNode(grid[2][2]);
    after = state();
    ASSERT_EQ(tin().newBreaklines.count(), 2);
    expectUndoRedo("Define Breakline", before, after);

    // Add Nodes ends the breakline; Define New Breakline from there adds nodes.
    VORN_COMMAND(AddNodes);
    VORN_COMMAND(DefineBreakline);
    EXPECT_TRUE(
        checked(withEditorCommands(kind(), []<class Id> { return CommandId(Id::AddNodes); })));
    clickWorld(2350, 1550);
    EXPECT_EQ(tin().newBreaklines.count(), 2);
    before = state();
    clickWorld(2350, 1950);
    after = state();
    EXPECT_EQ(tin().nodes.count(), 27);
    EXPECT_EQ(tin().newBreaklines.count(), 3);
    ASSERT_NE(window.nodeDialog(), nullptr);
    EXPECT_TRUE(window.nodeDialog()->isVisible());
    expectUndoRedo("Define Breakline", before, after);
    // Undo took the node the dialog showed away: the dialog went with it.
    EXPECT_FALSE(window.nodeDialog()->isVisible());

    // The segment nearest a click goes, and comes back with undo.
    VORN_COMMAND(DeleteBreaklineSegments);
    EXPECT_EQ(window.view().mouseMode().id(), ModeId::DeleteBreaklineSegments);
    before = after;
    clickWorld((grid[0][1]->x + grid[1][1]->x) / 2, grid[0][1]->y);
    after = state();
    EXPECT_EQ(tin().newBreaklines.count(), 2);
    expectUndoRedo("Delete Breakline Segment", before, after);
}

TEST_P(EditorModesTest, RegionClosesWithinFivePixelsAndSetsTheNodesInside) {
    VORN_COMMAND(SetRoughnessByRegion);
    EXPECT_EQ(window.view().mouseMode().id(), ModeId::RegionPolygon);
    // Edit Nodes waits until the polygon is closed.
    VORN_COMMAND(EditNodes);
    EXPECT_EQ(window.view().mouseMode().id(), ModeId::RegionPolygon);
    const std::string before = state();
    std::vector<WorldPoint> polygon;
    const QPoint first = pixelOf(1520, 1530);
    for (const QPoint at : {first, pixelOf(2080, 1490), pixelOf(2110, 2130), pixelOf(1460, 2050)}) {
        polygon.push_back(worldAt(at));
        clickAt(at);
    }
    // dx -5, dy -1: 26 squared pixels, a vertex and no closing.
    const QPoint sixth = first + QPoint(-5, -1);
    polygon.push_back(worldAt(sixth));
    clickAt(sixth);
    ASSERT_EQ(window.view().mouseMode().id(), ModeId::RegionPolygon);
    ASSERT_NE(doc().region(), nullptr);
    EXPECT_EQ(doc().region()->newNodes.count(), 5) << doc().region()->boundarySegments.count();
    // dx 3, dy 4: 5 pixels, which closes it and asks for the value.
    user.answer("0.7");
    clickAt(first + QPoint(3, 4));
    EXPECT_EQ(window.view().mouseMode().id(), ModeId::Idle);
    EXPECT_EQ(doc().region(), nullptr);
    int inside = 0;
    for (const Node* n : each<Node>(tin().nodes)) {
        const bool in = insidePolygon(polygon, n->x, n->y);
        inside += in;
        EXPECT_EQ(roughnessOf(*n, kind()), in ? 0.7 : 0.1) << n->x << ", " << n->y;
    }
    EXPECT_EQ(inside, 4);
    expectUndoRedo(kind() == EditorKind::Bed ? "Set Region Roughness" : "Set Region Ice Roughness",
                   before, state());
}

TEST_P(EditorModesTest, NodePickedEditedWithARefusedFieldAndMovedOnByNextNode) {
    VORN_COMMAND(EditNodes);
    const std::string before = state();
    Node* picked = grid[2][2];
    clickWorld(picked->x + 20, picked->y - 20);
    EXPECT_EQ(doc().currentNode(), picked);
    NodeDialog* dialog = window.nodeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->field("x")->text(), QString::number(picked->x, 'g', 15));
    // Typed: a new roughness, a new first parameter and a code; refused: the
    // bed's x (read after the roughness), the ice's thickness (read after
    // x, y and the roughness). The refused field and those read after it keep
    // what the dialog held, so the node moves nowhere.
    const double x = picked->x;
    const double first = picked->parameter(1);
    dialog->field("parameter2")->setText("0.2");
    dialog->field("parameter1")->setText("7.25");
    dialog->field("code")->setText("pier");
    dialog->field(kind() == EditorKind::Bed ? "x" : "parameter1")->setText("many");
    QTest::mouseClick(dialog->findChild<QPushButton*>("nextNode"), Qt::LeftButton);
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(picked->x, x);
    EXPECT_EQ(picked->parameter(1), first);
    EXPECT_EQ(roughnessOf(*picked, kind()), 0.2);
    EXPECT_EQ(picked->comment(), nullptr);
    EXPECT_EQ(doc().currentNode(), picked->next);
    EXPECT_EQ(dialog->field("x")->text(),
              QString::number(static_cast<Node*>(picked->next)->x, 'g', 15));
    const std::string after = state();
    expectUndoRedo("Edit Node", before, after);

    // The next click writes the untouched dialog back: its node keeps every
    // digit of its position (15 shown digits do not carry them all).
    const Node* next = static_cast<const Node*>(picked->next);
    doc().setCurrentNode(const_cast<Node*>(next));
    doc().showNodeDialog();
    dialog->fill();
    const double nextX = next->x, nextY = next->y;
    const std::size_t steps = doc().undoStack().count();
    clickNode(grid[4][4]);
    EXPECT_EQ(next->x, nextX);
    EXPECT_EQ(next->y, nextY);
    EXPECT_EQ(doc().undoStack().count(), steps);
}

// The bed's loops; the ice editor has no loop commands.
TEST_P(EditorModesTest, BoundaryLoopClosesOnItsFirstNode) {
    if (kind() != EditorKind::Bed) GTEST_SKIP() << "the ice editor draws no loops";
    window.action(BedCommand::DefineExteriorBoundary)->trigger();
    EXPECT_EQ(window.view().mouseMode().id(), ModeId::BoundaryLoop);
    std::string before = state();
    clickNode(grid[0][0]);
    clickNode(grid[0][0]);  // the same node twice adds nothing
    EXPECT_EQ(tin().boundarySegments.count(), 0);
    for (Node* corner : {grid[4][0], grid[4][4], grid[0][4]}) {
        clickNode(corner);
        const std::string after = state();
        expectUndoRedo("Define Boundary Loop", before, after);
        before = after;
    }
    EXPECT_EQ(window.view().mouseMode().id(), ModeId::BoundaryLoop);
    clickNode(grid[0][0]);
    EXPECT_EQ(tin().boundarySegments.count(), 4);
    EXPECT_EQ(window.view().mouseMode().id(), ModeId::Idle);
    expectUndoRedo("Define Boundary Loop", before, state());
}

TEST_P(EditorModesTest, RightClickMenuChangesTheNodeSymbolSize) {
    const int half = window.scene().symbols.highHalf;
    clickAt(pixelOf(2000, 2000), Qt::RightButton);
    QMenu* menu = window.symbolMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QAction* increase = nullptr;
    for (QMenu* sub : menu->findChildren<QMenu*>())
        if (sub->title() == "Modify the size of the nodes...")
            for (QAction* a : sub->actions())
                if (a->text() == "Increase") increase = a;
    ASSERT_NE(increase, nullptr);
    increase->trigger();
    EXPECT_GT(window.scene().symbols.highHalf, half);
    menu->hide();
}

INSTANTIATE_TEST_SUITE_P(BothEditors, EditorModesTest,
                         ::testing::Values(EditorKind::Bed, EditorKind::Ice),
                         [](const auto& kindInfo) {
                             return kindInfo.param == EditorKind::Bed ? "Bed" : "Ice";
                         });

}  // namespace
}  // namespace vorn::shell
