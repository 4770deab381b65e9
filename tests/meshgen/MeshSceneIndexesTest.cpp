// The view's index of the mesh, patched after the click edits that move or add
// nodes and after their undo and redo, answers every query as an index built
// afresh does.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "../render/IndexAnswers.h"
#include "MeshDocFixture.h"
#include "meshgen/MeshDocScene.h"
#include "meshgen/MeshSceneIndexes.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "render/CullingIndex.h"
#include "render/MeshScene.h"

namespace vorn {
namespace {

using testing::answerOf;
using testing::IndexAnswer;
using testing::MeshDocFixture;

class MeshSceneIndexesTest : public MeshDocFixture {
protected:
    MeshSceneIndexesTest() { doc.setUndoEnabled(true); }

    // The mesh's index as the view holds it after the document's last change.
    const CullingIndex* refresh() {
        takeDocument(scene, doc);
        indexes.refresh(scene, doc);
        return scene.meshIndex;
    }

    MeshScene scene;
    MeshSceneIndexes indexes;
};

// A seeded run of node moves (committed and pending nodes), bisections,
// pending nodes added, nodes deleted, undos and redos. After each the index is
// the one built at the start, patched, and answers boxes about a node, boxes
// anywhere and the whole mesh as a fresh index does.
TEST_F(MeshSceneIndexesTest, APatchedIndexAnswersAsAFreshOneAfterMovesBisectionsUndosAndRedos) {
    buildMesh();
    const CullingIndex* index = refresh();
    ASSERT_NE(index, nullptr);
    std::mt19937 random(16);
    std::uniform_real_distribution<double> inside(30, 170), step(-30, 30), size(2, 40);
    const auto pickFrom = [&random](const ItemList& list) -> Node* {
        std::vector<Node*> floating;
        for (Node* n : each<Node>(list))
            if (n->status == kFloating) floating.push_back(n);
        return floating.empty() ? nullptr : floating[random() % floating.size()];
    };
    int moves = 0, pendingMoves = 0, bisections = 0, undos = 0, redos = 0;
    // Only the run's own steps are undone: undoing Triangulate replaces the mesh.
    const std::size_t base = doc.undoStack().position();
    for (int turn = 0; turn < 200; ++turn) {
        SCOPED_TRACE(turn);
        const auto pick = random() % 10;
        if (pick < 2 && doc.undoStack().position() > base) {
            doc.undoStack().undo();
            ++undos;
        } else if (pick < 4 && doc.undoStack().canRedo()) {
            doc.undoStack().redo();
            ++redos;
        } else if (pick < 5) {
            std::vector<const Segment*> segments;
            for (const Segment* s : each<Segment>(doc.mesh()->boundarySegments))
                segments.push_back(s);
            const Segment* s = segments[random() % segments.size()];
            bisections += doc.bisectAt((s->nodes[0]->x + s->nodes[1]->x) / 2,
                                       (s->nodes[0]->y + s->nodes[1]->y) / 2);
        } else if (pick < 6) {
            doc.addNodeAt(inside(random), inside(random), false);
        } else if (pick < 7) {
            doc.deleteFloatingNodeAt(inside(random), inside(random));
        } else {
            const bool pending = pick == 7;
            Node* node = pickFrom(pending ? doc.mesh()->newNodes : doc.mesh()->nodes);
            if (node == nullptr) continue;
            const double x = std::clamp(node->x + step(random), 25.0, 175.0);
            const double y = std::clamp(node->y + step(random), 25.0, 175.0);
            if (doc.moveNode(node, x, y)) ++(pending ? pendingMoves : moves);
        }
        ASSERT_EQ(refresh(), index) << "the index was built again";
        const CullingIndex fresh(*doc.mesh());
        std::vector<WorldBox> boxes{{-10, -10, 210, 210}};
        for (int k = 0; k < 4; ++k) {
            const double x = inside(random), y = inside(random), w = size(random);
            boxes.push_back({x - w, y - w, x + w, y + w / 3});
        }
        if (const Node* near = pickFrom(doc.mesh()->nodes)) {
            const double w = size(random) / 4;
            boxes.push_back({near->x - w, near->y - w, near->x + w, near->y + w});
        }
        for (const WorldBox& box : boxes) {
            const IndexAnswer patched = answerOf(*index, box);
            EXPECT_FALSE(patched.twice);
            EXPECT_TRUE(patched == answerOf(fresh, box))
                << "box " << box.xmin << " " << box.ymin << " " << box.xmax << " " << box.ymax;
        }
    }
    EXPECT_GE(moves, 20);
    EXPECT_GE(pendingMoves, 5);
    EXPECT_GE(bisections, 5);
    EXPECT_GE(undos, 10);
    EXPECT_GE(redos, 5);
}

// Any other change of the mesh's shape builds the index again, and a click
// undone after that is patched from where the new index saw its node.
TEST_F(MeshSceneIndexesTest, OtherChangesBuildTheIndexAgainAndLaterPatchesStartFromIt) {
    buildMesh();
    const CullingIndex* index = refresh();
    Node* node = doc.pickNode(100, 100);
    const double x = node->x, y = node->y;
    ASSERT_TRUE(doc.moveNode(node, x + 24, y - 17));
    ASSERT_EQ(refresh(), index);
    ASSERT_TRUE(doc.setSmoothingBias(0.8));
    EXPECT_NE(refresh(), index);
    doc.undoStack().undo();  // the bias: the mesh as it was, indexed again
    const CullingIndex* built = refresh();
    doc.undoStack().undo();  // the move, patched
    ASSERT_EQ(refresh(), built);
    const auto answersAsAFreshIndex = [this](const CullingIndex& now, double px, double py) {
        const CullingIndex fresh(*doc.mesh());
        for (const WorldBox& box :
             {WorldBox{-10, -10, 210, 210}, WorldBox{px - 3, py - 3, px + 3, py + 3}})
            EXPECT_TRUE(answerOf(now, box) == answerOf(fresh, box));
    };
    answersAsAFreshIndex(*built, x, y);
    answersAsAFreshIndex(*built, x + 24, y - 17);
    ASSERT_TRUE(doc.smooth());
    const CullingIndex* smoothed = refresh();
    EXPECT_NE(smoothed, built);
    answersAsAFreshIndex(*smoothed, x, y);
}

}  // namespace
}  // namespace vorn
