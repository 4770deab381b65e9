// removeNodeInPlace: a node taken out of a made triangulation, checked against
// a triangulation of the nodes that are left.
#include <algorithm>
#include <array>
#include <vector>

#include "TinFixture.h"
#include "model/NodeRemoval.h"

namespace vorn {
namespace {

using testing::TinFixture;
using Corners = std::array<std::pair<double, double>, 3>;

// The triangles by the positions of their corners, each from its lowest corner.
std::vector<Corners> trianglesOf(const Tin& tin) {
    std::vector<Corners> all;
    for (const Triangle* t : each<Triangle>(tin.triangles)) {
        Corners c;
        for (int i = 0; i < 3; ++i) c[i] = {t->nodes[i]->x, t->nodes[i]->y};
        std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
        all.push_back(c);
    }
    std::sort(all.begin(), all.end());
    return all;
}

class NodeRemovalTest : public TinFixture {
protected:
    // A 9 x 9 grid jittered by up to a fifth of its spacing: no four nodes on
    // a circle, so the Delaunay triangulation of any subset is unique.
    void SetUp() override {
        MinstdRandom random(11);
        const auto jitter = [&random] {
            return (static_cast<int>(random.draw() % 2001) - 1000) / 5000.0;
        };
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j) grid[i][j] = addNode(i + jitter(), j + jitter());
        commit();
        tin.triangulate();
    }
    std::array<std::array<Node*, 9>, 9> grid{};
};

TEST_F(NodeRemovalTest, InteriorNodesGoAndLeaveTheDelaunayTriangulationOfTheRest) {
    const KeptSides none;
    // Neighbours among them, so that later removals meet earlier ones' flips.
    int removed = 0;
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 8; ++j) {
            if ((i + 2 * j) % 3 == 0) continue;
            Node* n = grid[i][j];
            ASSERT_TRUE(removeNodeInPlace(tin, n, none)) << i << "," << j;
            ++removed;
            EXPECT_EQ(n->status, kDeleted);
            expectValid();
            if (HasFailure()) return;
        }
    EXPECT_EQ(tin.nodes.count(), 81 - removed);
    EXPECT_EQ(tin.setAsideNodes.count(), removed);

    Shallow physics;
    Tin fresh(physics);
    for (const Node* n : each<Node>(tin.nodes)) {
        Node* copy = fresh.newNode(n->x, n->y);
        copy->setPosition(n->x, n->y, n->z);
    }
    fresh.commitNewNodes();
    fresh.triangulate();
    EXPECT_EQ(trianglesOf(tin), trianglesOf(fresh));
}

TEST_F(NodeRemovalTest, HullNodesAndEndsOfKeptSidesStay) {
    KeptSides kept;
    kept.insert(grid[4][4], grid[5][5]);
    const std::vector<Corners> before = trianglesOf(tin);
    // Corners of sides with nothing beyond them lie on the hull.
    std::vector<Node*> refused{grid[4][4]};
    for (Triangle* t : each<Triangle>(tin.triangles))
        for (int i = 0; i < 3; ++i)
            if (t->neighbours[i] == nullptr) refused.push_back(t->nodes[(i + 1) % 3]);
    ASSERT_GT(refused.size(), 8u);
    for (Node* n : refused) {
        EXPECT_FALSE(removeNodeInPlace(tin, n, kept));
        EXPECT_NE(n->status, kDeleted);
    }
    EXPECT_EQ(trianglesOf(tin), before);
    EXPECT_EQ(tin.nodes.count(), 81);
    expectValid();
}

// The centre of a square: the sides at it lie on the square's diagonals, so
// no flip can take one away. It stays, and nothing changes.
TEST_F(NodeRemovalTest, ANodeOnBothDiagonalsOfItsRingIsRefused) {
    Shallow physics;
    Tin square(physics);
    for (const auto& [x, y] :
         std::vector<std::pair<double, double>>{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}})
        square.newNode(x, y)->setPosition(x, y, 0);
    square.commitNewNodes();
    square.triangulate();
    Node* centre = static_cast<Node*>(square.nodes.last());
    ASSERT_EQ(centre->x, 1);
    const std::vector<Corners> before = trianglesOf(square);
    ASSERT_EQ(before.size(), 4u);
    EXPECT_FALSE(removeNodeInPlace(square, centre, KeptSides{}));
    EXPECT_EQ(trianglesOf(square), before);
    EXPECT_TRUE(validate(square).empty());
}

}  // namespace
}  // namespace vorn
