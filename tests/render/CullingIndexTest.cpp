// The culling index reports exactly the items a plain walk would consider,
// once each, and the passes draw the same picture with it as without.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <tuple>

#include "IndexAnswers.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/Triangle.h"
#include "model/TriangleDelta.h"
#include "platform/RecordingCanvas.h"
#include "render/CullingIndex.h"
#include "render/EditorScene.h"

namespace vorn {
namespace {

// Fixture shared by every test: a cloud of 3000 nodes over a 1000 by 300 metre strip, plus two far
// points, triangulated and with its sides built. The Tin takes the Shallow object, so physics must
// stay declared before tin, because members are initialised in declaration order.
class CullingIndexTest : public ::testing::Test {
protected:
    CullingIndexTest() {
        // The fixed seed 7 makes the cloud the same on every run, and with it every count and box
        // the tests depend on.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> along(0, 1000), across(0, 300);
        for (int i = 0; i < 3000; ++i) {
            const double x = 500000 + along(random), y = 4000000 + across(random);
            // z grows with x: x 500500 gives 100 + 500.5 = 600.5.
            tin.newNode(x, y)->z = 100 + x / 1000;
        }
        // A few far points make long hull edges that span most of the grid.
        tin.newNode(499000, 3999000)->z = 90;
        tin.newNode(502000, 4001500)->z = 95;
        // The nodes are committed, then triangulated, then the sides are built. The edge checks
        // below walk tin.sides, so they need the sides to exist.
        tin.commitNewNodes();
        tin.triangulate();
        tin.buildSides();
    }

    Shallow physics;
    Tin tin{physics};
};

// A closed overlap test between the box and the bounding box of two points, which may come in
// either order. For example, the segment (0, 0) to (10, 10) meets the box {10, 10, 20, 20},
// because 10 >= 10 counts as touching.
bool meets(const WorldBox& box, double x0, double y0, double x1, double y1) {
    return std::max(x0, x1) >= box.xmin && std::min(x0, x1) <= box.xmax &&
           std::max(y0, y1) >= box.ymin && std::min(y0, y1) <= box.ymax;
}

// The check runs one way: any item reported must be reported exactly once, and every edge or
// triangle whose bounding box meets the box must be among those reported. Extra reported items are
// not treated as errors.
TEST_F(CullingIndexTest, QueriesReportEveryItemNearTheBoxOnce) {
    const CullingIndex index(tin);
    ASSERT_TRUE(index.covers(tin));
    // The boxes are a small interior box, the whole cloud extent, and a box between the cloud and
    // the far point at (499000, 3999000) that holds no node, so only long edges and triangles can
    // meet it. The last is a thin strip straddling the cloud's east limit at x 501000.
    const WorldBox boxes[] = {{500100, 4000050, 500140, 4000090},
                              {500000, 4000000, 501000, 4000300},
                              {499500, 3999500, 499600, 3999600},
                              {500999.5, 4000100, 501500, 4000101}};
    for (const WorldBox& box : boxes) {
        std::map<const Segment*, int> seen;
        // Counting into a map catches duplicates: an edge reported twice ends with a count of 2.
        index.forEachEdge(box, [&seen](const Segment* s) { ++seen[s]; });
        for (const auto& [segment, times] : seen) EXPECT_EQ(times, 1);
        for (const Segment* s : each<Segment>(tin.sides)) {
            if (meets(box, s->nodes[0]->x, s->nodes[0]->y, s->nodes[1]->x, s->nodes[1]->y)) {
                EXPECT_EQ(seen.count(s), 1u) << "an edge near the box was not reported";
            }
        }
        std::map<const Triangle*, int> triangles;
        index.forEachTriangle(box, [&triangles](const Triangle* t) { ++triangles[t]; });
        for (const auto& [triangle, times] : triangles) EXPECT_EQ(times, 1);
        for (const Triangle* t : each<Triangle>(tin.triangles)) {
            const double xs[] = {t->nodes[0]->x, t->nodes[1]->x, t->nodes[2]->x};
            const double ys[] = {t->nodes[0]->y, t->nodes[1]->y, t->nodes[2]->y};
            if (meets(box, *std::min_element(xs, xs + 3), *std::min_element(ys, ys + 3),
                      *std::max_element(xs, xs + 3), *std::max_element(ys, ys + 3))) {
                EXPECT_EQ(triangles.count(t), 1u) << "a triangle near the box was not reported";
            }
        }
    }
}

// Nodes put into the triangulation one by one, some taken out again: the
// patched index reports every triangle of the Tin near the box once, and none
// that left it.
TEST_F(CullingIndexTest, PatchedByInsertionsAndTheirUndoItStillReportsWhatIsNear) {
    // The index is not const here, because patchTriangles updates it after each insertion and each
    // undo.
    CullingIndex index(tin);
    std::vector<std::unique_ptr<TriangleDelta>> deltas;
    std::vector<Node*> added;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> along(0, 1000), across(0, 300);
    // Forty nodes go into the cloud one by one, and each insertion records its triangle changes in
    // its own delta.
    for (int k = 0; k < 40; ++k) {
        Node* node = physics.makeNode(tin.nextNodeNumber(), 500000 + along(random),
                                      4000000 + across(random), 100);
        auto delta = std::make_unique<TriangleDelta>();
        ASSERT_EQ(tin.insertNode(node, delta.get()).kind, NodeInsertion::inTriangle);
        tin.nodes.append(node);
        // After an insertion, both the changed triangles and the added ones belong to the Tin. All
        // of them are passed as live, and none as gone.
        const std::vector<const Triangle*> changed = delta->changedTriangles();
        std::vector<const Triangle*> live(changed.begin(), changed.end());
        live.insert(live.end(), delta->addedTriangles().begin(), delta->addedTriangles().end());
        index.patchTriangles(tin, live, {});
        added.push_back(node);
        deltas.push_back(std::move(delta));
    }
    // The last ten taken back.
    for (int k = 0; k < 10; ++k) {
        // Undo runs newest first, the reverse of the insertion order.
        TriangleDelta& delta = *deltas.back();
        delta.undo(tin);
        tin.nodes.unlink(added.back());
        // After the undo, the triangles this delta added have left the Tin and are passed as gone,
        // while its changed triangles are passed as live again.
        const std::vector<const Triangle*> gone(delta.addedTriangles().begin(),
                                                delta.addedTriangles().end());
        index.patchTriangles(tin, delta.changedTriangles(), gone);
        deltas.pop_back();
        // The node has already been unlinked from the list, so the test frees it itself once its
        // delta is gone.
        delete added.back();
        added.pop_back();
    }
    std::set<const Triangle*> inTin;
    for (const Triangle* t : each<Triangle>(tin.triangles)) inTin.insert(t);
    for (const WorldBox& box :
         {WorldBox{500100, 4000050, 500140, 4000090}, WorldBox{500000, 4000000, 501000, 4000300}}) {
        std::map<const Triangle*, int> seen;
        index.forEachTriangle(box, [&seen](const Triangle* t) { ++seen[t]; });
        for (const auto& [triangle, times] : seen) {
            EXPECT_EQ(times, 1);
            EXPECT_EQ(inTin.count(triangle), 1u) << "a triangle that left the Tin was reported";
        }
        for (const Triangle* t : inTin) {
            const double xs[] = {t->nodes[0]->x, t->nodes[1]->x, t->nodes[2]->x};
            const double ys[] = {t->nodes[0]->y, t->nodes[1]->y, t->nodes[2]->y};
            if (meets(box, *std::min_element(xs, xs + 3), *std::min_element(ys, ys + 3),
                      *std::max_element(xs, xs + 3), *std::max_element(ys, ys + 3))) {
                EXPECT_EQ(seen.count(t), 1u) << "a triangle near the box was not reported";
            }
        }
        // The nodes likewise, the thirty still added among them.
        std::map<const Node*, int> seenNodes;
        index.forEachNode(box, [&seenNodes](const Node* n) { ++seenNodes[n]; });
        std::set<const Node*> inList;
        for (const Node* n : each<Node>(tin.nodes)) inList.insert(n);
        for (const auto& [node, times] : seenNodes) {
            EXPECT_EQ(times, 1);
            EXPECT_EQ(inList.count(node), 1u) << "a node that left the Tin was reported";
        }
        for (const Node* n : inList) {
            if (meets(box, n->x, n->y, n->x, n->y)) {
                EXPECT_EQ(seenNodes.count(n), 1u) << "a node in the box was not reported";
            }
        }
    }
}

// Triangles the index was built with, taken out and freed since (a node put
// in before the build, then taken back): their entries are passed over by
// every query, and nothing of them is read (the sanitizer build sees a read).
TEST_F(CullingIndexTest, TrianglesFreedSinceTheBuildAreNeitherReportedNorRead) {
    // The index is built only after the 20 insertions, so its entries include triangles that the
    // undos later remove and free.
    std::mt19937 random(5);
    // Well inside the cloud, so that each lands in a triangle.
    std::uniform_real_distribution<double> along(100, 900), across(50, 250);
    std::vector<std::unique_ptr<TriangleDelta>> deltas;
    std::vector<Node*> added;
    for (int k = 0; k < 20; ++k) {
        Node* node = physics.makeNode(tin.nextNodeNumber(), 500000 + along(random),
                                      4000000 + across(random), 100);
        auto delta = std::make_unique<TriangleDelta>();
        ASSERT_EQ(tin.insertNode(node, delta.get()).kind, NodeInsertion::inTriangle);
        tin.nodes.append(node);
        added.push_back(node);
        deltas.push_back(std::move(delta));
    }
    CullingIndex index(tin);
    std::set<const Triangle*> gone;
    while (!deltas.empty()) {
        TriangleDelta& delta = *deltas.back();
        delta.undo(tin);
        tin.nodes.unlink(added.back());
        const std::vector<const Triangle*> appended(delta.addedTriangles().begin(),
                                                    delta.addedTriangles().end());
        // Each delta's appended triangles are reported gone before pop_back frees them.
        index.patchTriangles(tin, delta.changedTriangles(), appended);
        // The freed triangles are kept only as addresses. They are compared against the reported
        // pointers and never dereferenced.
        gone.insert(appended.begin(), appended.end());
        deltas.pop_back();  // frees the triangles it appended
        delete added.back();
        added.pop_back();
    }
    // This guards against a vacuous pass: the undos must actually have removed triangles.
    ASSERT_FALSE(gone.empty());
    std::set<const Triangle*> inTin;
    for (const Triangle* t : each<Triangle>(tin.triangles)) inTin.insert(t);
    const WorldBox box{500000, 4000000, 501000, 4000300};
    std::map<const Triangle*, int> seen;
    index.forEachTriangle(box, [&seen](const Triangle* t) { ++seen[t]; });
    for (const auto& [triangle, times] : seen) {
        EXPECT_EQ(times, 1);
        EXPECT_EQ(gone.count(triangle), 0u) << "a freed triangle was reported";
        EXPECT_EQ(inTin.count(triangle), 1u);
    }
    for (const Triangle* t : inTin) {
        const double xs[] = {t->nodes[0]->x, t->nodes[1]->x, t->nodes[2]->x};
        const double ys[] = {t->nodes[0]->y, t->nodes[1]->y, t->nodes[2]->y};
        if (meets(box, *std::min_element(xs, xs + 3), *std::min_element(ys, ys + 3),
                  *std::max_element(xs, xs + 3), *std::max_element(ys, ys + 3))) {
            EXPECT_EQ(seen.count(t), 1u) << "a triangle near the box was not reported";
        }
    }
}

// Nodes of the triangulation moved (the index finds their triangles and sides
// where they stood), and nodes in no triangle put into the list, moved and
// taken out again: the patched index answers as one built afresh.
TEST_F(CullingIndexTest, PatchedByMovesAndLoneNodesItAnswersAsAFreshIndex) {
    // The snapshot is taken before any lone node is appended, so it holds only nodes of the
    // triangulation.
    std::vector<Node*> triangulated;
    for (Node* n : each<Node>(tin.nodes)) triangulated.push_back(n);
    std::vector<Node*> lone;
    std::vector<std::unique_ptr<Node>> takenOut;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> along(0, 1000), across(0, 300), step(-150, 150);
    // A lone node is appended to the node list but never inserted into the triangulation.
    const auto addLone = [&] {
        Node* n = physics.makeNode(tin.nextNodeNumber(), 500000 + along(random),
                                   4000000 + across(random), 100);
        tin.nodes.append(n);
        lone.push_back(n);
        return n;
    };
    // Some in the list when the index is built, some put in after.
    for (int k = 0; k < 6; ++k) addLone();
    CullingIndex index(tin);
    // Each step picks its action by k % 5. A remainder of 0 adds a lone node. A remainder of 1
    // removes a random lone node, but only while more than one remains. A remainder of 2 moves a
    // lone node if any exist. Any other case moves a triangulated node. For example, k 6 with one
    // lone node left falls through to the move branch and moves a triangulated node.
    for (int k = 0; k < 60; ++k) {
        SCOPED_TRACE(k);
        CullingIndex::Patch patch;
        Node* moved = nullptr;
        if (k % 5 == 0) {
            patch.liveNodes.push_back(addLone());
        } else if (k % 5 == 1 && lone.size() > 1) {
            // Swapping the random pick to the back lets pop_back remove it; the order of lone does
            // not matter.
            std::swap(lone[random() % lone.size()], lone.back());
            tin.nodes.unlink(lone.back());
            patch.goneNodes.push_back(lone.back());
            // takenOut owns each removed node, so it stays allocated until the test ends even
            // though the index was told it is gone.
            takenOut.emplace_back(lone.back());
            lone.pop_back();
        } else {
            const bool ofTriangles = k % 5 != 2 || lone.empty();
            moved = ofTriangles ? triangulated[random() % triangulated.size()]
                                : lone[random() % lone.size()];
            // The position before the move is recorded before setPosition changes it.
            patch.movedNodes.push_back({moved, moved->x, moved->y});
            moved->setPosition(moved->x + step(random), moved->y + step(random), moved->z);
        }
        ASSERT_TRUE(index.patch(tin, patch));
        ASSERT_TRUE(index.covers(tin));
        // An index built from the current Tin is the reference the patched one must match.
        const CullingIndex fresh(tin);
        // The boxes are the full extent including the far points, three random 40 by 30 boxes in
        // the cloud, and a 4 by 4 box around where the moved node now stands.
        std::vector<WorldBox> boxes{{499000, 3999000, 502000, 4001500}};
        for (int b = 0; b < 3; ++b) {
            const double x = 500000 + along(random), y = 4000000 + across(random);
            boxes.push_back({x - 20, y - 15, x + 20, y + 15});
        }
        if (moved != nullptr)
            boxes.push_back({moved->x - 2, moved->y - 2, moved->x + 2, moved->y + 2});
        for (const WorldBox& box : boxes) {
            const testing::IndexAnswer patched = testing::answerOf(index, box);
            EXPECT_FALSE(patched.twice);
            EXPECT_TRUE(patched == testing::answerOf(fresh, box));
        }
    }
}

// The same scene is drawn twice on fresh canvases, once walking the lists and once through the
// index. Lines and polygons are compared as multisets, so the order of drawing does not matter.
TEST_F(CullingIndexTest, ThePassDrawsTheSamePictureWithTheIndex) {
    const CullingIndex index(tin);
    EditorScene scene;
    scene.tin = &tin;
    scene.nodes = false;
    scene.triangulation = true;
    scene.contourColour.colourParameter = 1;
    using Line = std::tuple<int, int, int, int>;
    auto draw = [&](const CullingIndex* with, std::multiset<Line>& lines,
                    std::multiset<std::vector<int>>& polygons) {
        scene.index = with;
        RecordingCanvas canvas(800, 600);
        ViewMapping mapping;
        // The view is a 100 by 60 metre window inside the cloud, so most items lie outside it and
        // the index has something to cull.
        mapping.box = WorldBox{500300, 4000100, 500400, 4000160};
        mapping.fit = false;
        drawEditorScene(canvas, PassSurface::wholeCanvas(canvas, DrawTarget::Window), mapping,
                        scene);
        for (const auto& c : canvas.callsOf(RecordingCanvas::Kind::Line))
            lines.insert({c.points[0].x, c.points[0].y, c.points[1].x, c.points[1].y});
        for (const auto& c : canvas.callsOf(RecordingCanvas::Kind::Polygon)) {
            std::vector<int> flat;
            for (const CanvasPoint& p : c.points) flat.insert(flat.end(), {p.x, p.y});
            polygons.insert(flat);
        }
    };
    std::multiset<Line> plainLines, indexedLines;
    std::multiset<std::vector<int>> plainPolygons, indexedPolygons;
    draw(nullptr, plainLines, plainPolygons);
    draw(&index, indexedLines, indexedPolygons);
    // The lower bounds stop the comparison from passing on two empty pictures.
    EXPECT_GT(plainLines.size(), 50u);
    EXPECT_GT(plainPolygons.size(), 20u);
    EXPECT_EQ(indexedLines, plainLines);
    EXPECT_EQ(indexedPolygons, plainPolygons);

    // Another Tin, or this one with a node more, is not covered: the pass walks the lists.
    tin.newNode(500500, 4000150)->z = 100;
    tin.commitNewNodes();
    EXPECT_FALSE(index.covers(tin));
}

}  // namespace
}  // namespace vorn
