// The click edits' refusals and what they leave, and the warning of a model
// input file that the flow model could not run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "MeshDocFixture.h"
#include "model/Node.h"
#include "model/Segment.h"

namespace vorn {
namespace {

using testing::MeshDocFixture;
namespace fs = std::filesystem;

class MeshClickEditsTest : public MeshDocFixture {
protected:
    MeshClickEditsTest() { doc.setUndoEnabled(true); }
    std::size_t steps() { return doc.undoStack().position(); }
};

constexpr const char* kBoundaryMoveRefused =
    "Cannot move sliding nodes, and can only move fixed nodes when\n"
    "all adjacent sliding nodes on the boundary have been deleted.";
constexpr const char* kBreaklineMoveRefused =
    "Cannot move sliding nodes, and can only move fixed nodes when\n"
    "all adjacent sliding nodes along the breakline have been deleted.";

TEST_F(MeshClickEditsTest, TheFirstNodeOfALoopIsNotDeletedAndAFixedCornerJoinsItsSegments) {
    buildMesh();
    const Node* first = static_cast<Segment*>(doc.mesh()->boundarySegments.head())->nodes[0];
    const std::size_t before = steps();
    EXPECT_FALSE(doc.deleteFixedNodeAt(first->x + 1, first->y + 1));
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages()[0],
              "This is the first node in a boundary loop\nand cannot be deleted!");
    EXPECT_EQ(steps(), before);

    // (180, 20) is fixed between two sliding nodes: they become fixed, and its
    // two segments one.
    const std::int32_t segments = doc.mesh()->boundarySegments.count();
    ASSERT_TRUE(doc.deleteFixedNodeAt(181, 19));
    EXPECT_EQ(doc.mesh()->boundarySegments.count(), segments - 1);
    const Segment* joined = nullptr;
    for (const Segment* s : each<Segment>(doc.mesh()->boundarySegments))
        if (s->nodes[0]->y == 20 && s->nodes[1]->x == 180) joined = s;
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->nodes[0]->status, kFixed);
    EXPECT_EQ(joined->nodes[1]->status, kFixed);
    EXPECT_EQ(user.messages().size(), 1u);
}

TEST_F(MeshClickEditsTest, MovesOfSlidingNodesAreRefusedAndMovesOutsideIgnored) {
    buildMesh();
    // A sliding boundary node, and the fixed corner beside sliding ones.
    Node* sliding = doc.pickNode(38, 20);
    ASSERT_EQ(sliding->status, kSliding);
    Node* corner = doc.pickNode(180, 180);
    ASSERT_EQ(corner->status, kFixed);
    // Two fixed interior nodes with a breakline, one end then made sliding.
    Node* a = doc.addBreaklineNodeAt(61, 61, nullptr);
    Node* b = doc.addBreaklineNodeAt(99, 61, a);
    ASSERT_TRUE(a && b);
    Node* floating = doc.pickNode(100, 100);
    ASSERT_EQ(floating->status, kFloating);
    const std::size_t before = steps();

    struct Case {
        Node* node;
        double x, y;
        const char* message;  // null: ignored without one
    };
    const Case refused[] = {
        {sliding, 40, 30, kBoundaryMoveRefused},
        {corner, 175, 175, kBoundaryMoveRefused},
        {floating, 195, 100, nullptr},  // outside the boundary, inside the bed
        {corner, 250, 250, nullptr},    // no bed there
    };
    for (const Case& c : refused) {
        const double x = c.node->x;
        const std::size_t shown = user.messages().size();
        EXPECT_FALSE(doc.moveNode(c.node, c.x, c.y));
        EXPECT_EQ(c.node->x, x);
        if (c.message) {
            ASSERT_EQ(user.messages().size(), shown + 1);
            EXPECT_EQ(user.messages().back(), c.message);
        } else {
            EXPECT_EQ(user.messages().size(), shown);
        }
    }
    b->status = kSliding;
    EXPECT_FALSE(doc.moveNode(a, 70, 70));
    EXPECT_EQ(user.messages().back(), kBreaklineMoveRefused);
    EXPECT_EQ(steps(), before);

    // A floating node moves and takes the bed's elevation there.
    ASSERT_TRUE(doc.moveNode(floating, 103, 97));
    EXPECT_EQ(floating->x, 103);
    EXPECT_DOUBLE_EQ(floating->z, testing::plane(103, 97));
}

// Views index the mesh again only when its shape may have changed: clicks that
// add pending nodes and breaklines, change statuses or set conditions leave
// it, with their undo and redo; moves and bisections do not.
TEST_F(MeshClickEditsTest, OnlyEditsThatMoveOrAddCommittedNodesChangeTheShape) {
    buildMesh();
    struct Case {
        const char* text;
        std::function<bool()> run;
        bool keepsShape;
    };
    const Case cases[] = {
        {"add", [this] { return doc.addNodeAt(101, 77, false) != nullptr; }, true},
        {"breakline", [this] { return doc.addBreaklineNodeAt(61, 139, doc.pickNode(60, 100)); },
         true},
        {"delete", [this] { return doc.deleteFloatingNodeAt(100, 92); }, true},
        {"delete segment", [this] { return doc.deleteBreaklineSegmentAt(60, 120); }, true},
        {"delete fixed", [this] { return doc.deleteFixedNodeAt(61, 139); }, true},
        {"condition", [this] { return doc.setConditionAt(100, 20, 1, 50.0); }, true},
        {"move", [this] { return doc.moveNode(doc.pickNode(100, 124), 99, 120); }, false},
        {"bisect", [this] { return doc.bisectAt(100, 180); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::uint64_t shape = doc.shapeEdits();
        ASSERT_TRUE(c.run());
        EXPECT_EQ(doc.shapeEdits() == shape, c.keepsShape);
        const std::uint64_t done = doc.shapeEdits();
        doc.undoStack().undo();
        doc.undoStack().redo();
        EXPECT_EQ(doc.shapeEdits() == done, c.keepsShape);
    }
}

TEST_F(MeshClickEditsTest, BreaklineDeletionSaysWhenThereIsNoneToDelete) {
    ASSERT_TRUE(doc.openBed(writeBed("reach.bed")));
    EXPECT_FALSE(doc.deleteBreaklineSegmentAt(100, 100));
    user.answer("20");
    doc.generateBoundaryNodesCommand();
    EXPECT_FALSE(doc.deleteBreaklineSegmentAt(100, 100));
    ASSERT_EQ(user.messages().size(), 2u);
    EXPECT_EQ(user.messages()[0], "There are no breaklines!");
    EXPECT_EQ(user.messages()[1], "No breaklines were found!");
}

TEST_F(MeshClickEditsTest, AModelInputFileWithoutInflowOrOutflowIsWrittenWithAWarning) {
    buildMesh();
    const std::string path = (folder / "reach.mvl").string();
    const auto warning = [&]() -> std::string {
        const std::size_t shown = user.messages().size();
        EXPECT_GE(doc.saveModelInput(path, 101), 0);
        EXPECT_TRUE(fs::exists(path));
        return user.messages().size() == shown ? "" : user.messages().back();
    };
    EXPECT_NE(warning().find("no boundary segment has an inflow or an outflow condition"),
              std::string::npos);
    ASSERT_GT(doc.setConditionInArea(10, 10, 190, 30, 1, 50.0), 0);
    EXPECT_NE(warning().find("has an outflow condition"), std::string::npos);
    ASSERT_GT(doc.setConditionInArea(10, 170, 190, 190, 3, 101.0), 0);
    EXPECT_EQ(warning(), "");
}

}  // namespace
}  // namespace vorn
