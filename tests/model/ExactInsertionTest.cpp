// Tin::insertNode: a node put into a made triangulation exactly where it is
// stored, and the triangle delta that takes it back and puts it in again.
#include <algorithm>
#include <array>
#include <memory>
#include <tuple>

#include "TinFixture.h"
#include "model/TriangleDelta.h"

namespace vorn {
namespace {

using testing::TinFixture;

// The triangulation as a sorted list of triangles, each with its corners from
// the lowest-numbered one on and its neighbours and status: equal exactly when
// the two triangulations have the same triangles linked the same way.
using TriangleKey = std::tuple<std::array<const Node*, 3>, std::array<const Element*, 3>, int>;
std::vector<TriangleKey> shape(const Tin& tin) {
    std::vector<TriangleKey> keys;
    for (const Triangle* t : each<Triangle>(tin.triangles)) {
        int first = 0;
        for (int i = 1; i < 3; ++i)
            if (t->nodes[i]->number < t->nodes[first]->number) first = i;
        TriangleKey key;
        for (int i = 0; i < 3; ++i) {
            std::get<0>(key)[i] = t->nodes[(first + i) % 3];
            std::get<1>(key)[i] = t->neighbours[(first + i) % 3];
        }
        std::get<2>(key) = t->status;
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// A 6 x 6 grid of nodes at whole metres, with a breakline across one cell
// (made a side) and a boundary segment across another.
class ExactInsertionTest : public TinFixture {
protected:
    void SetUp() override {
        for (int i = 0; i <= 5; ++i)
            for (int j = 0; j <= 5; ++j) grid[i][j] = addNode(i, j);
        commit();
        tin.triangulate();
        tin.addBreakline(new Segment(1, grid[1][1], grid[2][2]), tin.breaklines);
        ASSERT_EQ(tin.enforceBreaklines(), 1);
        tin.boundarySegments.append(
            shallow.makeBoundarySegment(1, grid[3][1], grid[4][2], nullptr));
        ASSERT_TRUE(isSide(grid[1][1], grid[2][2]));
    }
    std::array<std::array<Node*, 6>, 6> grid{};
};

TEST_F(ExactInsertionTest, EachPlaceSplitsWhatHoldsThePointAndUndoesExactly) {
    struct Case {
        const char* where;
        double x, y;
        NodeInsertion::Kind kind;
        int newTriangles;
        const ItemList* splitList;  // the list whose segment the node splits
    };
    const Case cases[] = {
        {"inside a triangle", 2.25, 3.6, NodeInsertion::inTriangle, 2, nullptr},
        {"interior side", 2.5, 3, NodeInsertion::onSide, 2, nullptr},
        {"hull side", 0, 2.5, NodeInsertion::onHull, 1, nullptr},
        {"boundary segment", 3.5, 1.5, NodeInsertion::onSide, 2, &tin.boundarySegments},
        {"breakline", 1.5, 1.5, NodeInsertion::onSide, 2, &tin.breaklines},
        {"existing node", 3, 3, NodeInsertion::atNode, 0, nullptr},
        {"1e-9 above a side", 2.5, 3 + 1e-9, NodeInsertion::inTriangle, 2, nullptr},
        {"1e-9 below a side", 2.5, 3 - 1e-9, NodeInsertion::inTriangle, 2, nullptr},
        {"beyond the hull", -1e-9, 2.5, NodeInsertion::outside, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const auto before = shape(tin);
        const std::int32_t breaklines = tin.breaklines.count();
        const std::int32_t boundary = tin.boundarySegments.count();
        Node* node = shallow.makeNode(tin.nextNodeNumber(), c.x, c.y, 100);
        TriangleDelta delta;
        const NodeInsertion placed = tin.insertNode(node, &delta);
        EXPECT_EQ(placed.kind, c.kind);
        EXPECT_EQ(tin.triangles.count() - static_cast<std::int32_t>(before.size()), c.newTriangles);
        EXPECT_EQ(placed.segments, c.splitList);
        EXPECT_EQ(tin.breaklines.count() - breaklines, c.splitList == &tin.breaklines ? 1 : 0);
        EXPECT_EQ(tin.boundarySegments.count() - boundary,
                  c.splitList == &tin.boundarySegments ? 1 : 0);
        if (placed.kind == NodeInsertion::atNode) {
            EXPECT_EQ(placed.existing, grid[3][3]);
        }
        if (placed.kind == NodeInsertion::atNode || placed.kind == NodeInsertion::outside) {
            EXPECT_EQ(shape(tin), before);
            delete node;
            expectValid();
            continue;
        }
        tin.nodes.append(node);
        expectValid();
        // The node is a corner exactly where it is stored.
        EXPECT_EQ(node->hintElement->indexOfNode(node) >= 0, true);
        EXPECT_EQ(node->workX, c.x);
        EXPECT_EQ(node->workY, c.y);
        if (placed.split != nullptr) {
            EXPECT_EQ(placed.split->nodes[1], node);
            EXPECT_EQ(placed.rest->nodes[0], node);
            if (placed.segments == &tin.breaklines) {
                EXPECT_TRUE(isSide(grid[1][1], node));
                EXPECT_TRUE(isSide(node, grid[2][2]));
            }
        }
        ASSERT_FALSE(delta.empty());
        const auto after = shape(tin);

        // Undo as the editors do: the triangles back, then the segment and node.
        delta.undo(tin);
        if (placed.split != nullptr) {
            placed.split->nodes[1] = placed.rest->nodes[1];
            placed.segments->unlink(placed.rest);
        }
        tin.nodes.unlink(node);
        EXPECT_EQ(shape(tin), before);
        expectValid();

        tin.nodes.append(node);
        if (placed.split != nullptr) {
            placed.rest->nodes[0] = node;
            placed.split->nodes[1] = node;
            placed.segments->setCurrent(placed.split);
            placed.segments->insertAfterCurrent(placed.rest);
        }
        delta.redo(tin);
        EXPECT_EQ(shape(tin), after);
        expectValid();
    }
}

// Nodes added one after another into a scattered survey, then all taken back
// in reverse order, leave the triangulation as it was.
TEST_F(ExactInsertionTest, RunsOfInsertionsUndoInReverse) {
    const auto before = shape(tin);
    std::vector<std::unique_ptr<TriangleDelta>> deltas;
    std::vector<Node*> added;
    for (const testing::Xyz& p : testing::scatter(60, 0.01, 0.01, 4.99, 4.99, 7)) {
        Node* node = shallow.makeNode(tin.nextNodeNumber(), p.x, p.y, 100);
        auto delta = std::make_unique<TriangleDelta>();
        const NodeInsertion placed = tin.insertNode(node, delta.get());
        ASSERT_NE(placed.kind, NodeInsertion::outside);
        // Scattered points fall on no segment: the undo below is triangles and nodes.
        ASSERT_EQ(placed.split, nullptr);
        if (placed.kind == NodeInsertion::atNode) {
            delete node;
            continue;
        }
        ASSERT_FALSE(delta->empty());
        tin.nodes.append(node);
        added.push_back(node);
        deltas.push_back(std::move(delta));
    }
    expectValid();
    for (std::size_t k = deltas.size(); k-- > 0;) {
        deltas[k]->undo(tin);
        tin.nodes.unlink(added[k]);
    }
    EXPECT_EQ(shape(tin), before);
    expectValid();
    for (Node* n : added) delete n;
}

}  // namespace
}  // namespace vorn
