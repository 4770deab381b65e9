// Topology of Tin::triangulate, insertNode, flip and buildSides, checked with
// validate() after every step. Agreement with an independent Delaunay
// triangulation, on random and degenerate sets, is checked against CGAL in
// TriangulateOracleTest.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/Node.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/TinValidation.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

struct Xy {
    double x, y;
};

class TriangulateTest : public ::testing::Test {
protected:
    void fill(const std::vector<Xy>& points) {
        for (const Xy& p : points) tin.newNode(p.x, p.y);
        tin.commitNewNodes();
    }
    void expectValid() {
        const auto problems = validate(tin);
        EXPECT_TRUE(problems.empty())
            << problems.size()
            << " problems, first: " << (problems.empty() ? "" : problems.front());
    }
    // Euler: a triangulation of n points with h on the hull has 2n - 2 - h triangles.
    int hullSize() {
        int open = 0;
        for (Triangle* t : each<Triangle>(tin.triangles))
            for (Element* e : t->neighbours) open += e == nullptr;
        return open;
    }

    Shallow shallow;
    Tin tin{shallow};
};

std::vector<Xy> grid(int nx, int ny, double x0 = 0, double y0 = 0, double step = 1) {
    std::vector<Xy> out;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) out.push_back({x0 + i * step, y0 + j * step});
    return out;
}

TEST_F(TriangulateTest, FewerThanThreeNodesChangeNothing) {
    fill({{0, 0}, {1, 1}});
    EXPECT_EQ(tin.triangulate(), 0);
    EXPECT_EQ(tin.nodes.count(), 2);
    EXPECT_DOUBLE_EQ(static_cast<Node*>(tin.nodes.head())->workX, 0.0);
}

// The triangulator meets exact ties head on: collinear leaves, collinear hulls
// wrapped by their neighbours, cocircular quadruples, exact copies. Small sets
// of every such kind, many times over.
TEST(TriangulateExactTies, EveryKindGivesAValidTriangulation) {
    Shallow shallow;
    std::mt19937 gen(12345);
    auto draw = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 3000; ++round) {
        Tin tin(shallow);
        const int kind = round % 5;
        const int n = 3 + draw(round % 100 == 0 ? 3000 : 60);
        for (int i = 0; i < n; ++i) {
            double x = 0, y = 0;
            switch (kind) {
                case 0:
                    x = draw(8), y = draw(8);
                    break;  // grid with copies
                case 1:
                    x = draw(100), y = 2 * x + 1;
                    break;  // one line
                case 2: {   // rings of 16
                    const double a = draw(16) * M_PI / 8;
                    x = 5 * std::cos(a), y = 5 * std::sin(a);
                    break;
                }
                case 3:
                    x = 500000 + draw(20) * 0.5, y = 5000000 + draw(20) * 0.5;
                    break;
                default:
                    x = draw(3) * 1e-5, y = draw(1000) * 0.001;
                    break;  // three thin columns
            }
            tin.newNode(x, y);
        }
        tin.commitNewNodes();
        tin.triangulate();
        const auto problems = validate(tin);
        ASSERT_TRUE(problems.empty()) << "round " << round << ": " << problems.front();
    }
}

TEST_F(TriangulateTest, GridTriangleCountFollowsEuler) {
    fill(grid(40, 25));
    const int m = tin.triangulate();
    expectValid();
    EXPECT_EQ(m, 2 * 1000 - 2 - hullSize());
}

TEST_F(TriangulateTest, NearDuplicatesKeepTheFirstNodeInListOrder) {
    // Duplicates are found per quadrant cell, so the cluster of four is placed
    // inside one of the smallest cells: the box is [-0.1, 10.1] in both
    // directions and cells stop halving below 0.0001.
    const double cell = 10.2 / (1 << 17);
    const double cx = -0.1 + std::floor(7.1 / cell) * cell + 0.1 * cell;
    const double cy = -0.1 + std::floor(2.1 / cell) * cell + 0.1 * cell;
    // Two nodes 0.00005 apart; four nodes inside a 0.00005 square.
    fill({{5, 5},
          {5.00005, 5},
          {0, 0},
          {10, 0},
          {0, 10},
          {cx, cy},
          {cx + 0.00003, cy},
          {cx, cy + 0.00004},
          {cx + 0.00002, cy + 0.00005}});
    tin.triangulate();
    expectValid();
    std::vector<int> aside;
    for (Node* n : each<Node>(tin.setAsideNodes)) {
        EXPECT_EQ(n->status, kDeleted);
        aside.push_back(n->number);
    }
    EXPECT_EQ(aside, (std::vector<int>{2, 7, 8, 9}));
    EXPECT_EQ(tin.nodes.count(), 5);
}

// A loop drawn through a point surveyed twice, and breaklines at such points:
// they stay whole, on the node kept at the place.
TEST_F(TriangulateTest, SegmentsAtADuplicateMoveToTheNodeKept) {
    fill({{0, 0},
          {10, 0},
          {10, 10},
          {0, 10},
          {5, 5},  // A B C D E: 1 to 5
          {0.00003, 0},
          {5, 5.00002},  // A' E': 6, 7
          {2, 8},
          {2, 8.00001}});  // F F': 8, 9
    std::vector<Node*> n{nullptr};
    for (Node* node : each<Node>(tin.nodes)) n.push_back(node);
    n[6]->status = kFixed;
    n[8]->status = kDeleted;  // deleted by hand: F' stays as it is
    const auto boundary = [&](int number, int from, int to) {
        tin.boundarySegments.append(shallow.makeBoundarySegment(number, n[from], n[to], nullptr));
    };
    boundary(1, 6, 2);
    boundary(2, 2, 3);
    boundary(3, 3, 4);
    boundary(4, 4, 6);
    tin.breaklines.append(new Segment(1, n[7], n[3]));
    tin.breaklines.append(new Segment(2, n[1], n[6]));  // nothing left of it
    tin.breaklines.append(new Segment(3, n[9], n[4]));

    tin.triangulate();
    expectValid();
    const auto ends = [](const ItemList& list) {
        std::vector<std::string> out;
        for (const Segment* s : each<Segment>(list))
            out.push_back(std::to_string(s->number) + ":" + std::to_string(s->nodes[0]->number) +
                          "-" + std::to_string(s->nodes[1]->number));
        return out;
    };
    EXPECT_EQ(ends(tin.boundarySegments),
              (std::vector<std::string>{"1:1-2", "2:2-3", "3:3-4", "4:4-1"}));
    EXPECT_EQ(ends(tin.breaklines), (std::vector<std::string>{"1:5-3", "3:9-4"}));
    EXPECT_EQ(n[1]->status, kFixed);  // held as the duplicate was
    EXPECT_EQ(n[6]->status, kDeleted);
    EXPECT_EQ(tin.setAsideNodes.count(), 4);
    EXPECT_EQ(tin.conformToBoundary(), tin.triangles.count());
    EXPECT_TRUE(tin.nonConformingBoundary.empty());
}

TEST_F(TriangulateTest, ExactCopiesAreSetAsideEvenWhereTheyStraddleACellEdge) {
    // Duplicate marking works per cell; copies of one position always share a cell.
    std::vector<Xy> pts = grid(5, 5);
    pts.push_back({2, 2});
    pts.push_back({2, 2});
    fill(pts);
    tin.triangulate();
    expectValid();
    EXPECT_EQ(tin.setAsideNodes.count(), 2);
}

TEST_F(TriangulateTest, NodesTheGeometryCannotPlaceAreSetAside) {
    // No finite position, or one so far out that the predicates would overflow.
    fill({{0, 0}, {NAN, 1}, {4, 0}, {0, INFINITY}, {0, 4}, {1e300, 1}, {1, 1}, {-1e200, 1e200}});
    EXPECT_EQ(tin.triangulate(), 3);  // (1, 1) lies inside the other three
    expectValid();
    std::vector<int> aside;
    for (Node* n : each<Node>(tin.setAsideNodes)) aside.push_back(n->number);
    EXPECT_EQ(aside, (std::vector<int>{2, 4, 6, 8}));
}

TEST_F(TriangulateTest, RetriangulationIsReproducibleAndMovesNoNode) {
    fill(grid(12, 9));
    tin.triangulate();
    std::vector<std::array<int, 3>> first;
    for (Triangle* t : each<Triangle>(tin.triangles))
        first.push_back({t->nodes[0]->number, t->nodes[1]->number, t->nodes[2]->number});
    tin.triangulate();
    std::vector<std::array<int, 3>> second;
    for (Triangle* t : each<Triangle>(tin.triangles))
        second.push_back({t->nodes[0]->number, t->nodes[1]->number, t->nodes[2]->number});
    EXPECT_EQ(first, second);
    for (Node* n : each<Node>(tin.nodes)) {
        EXPECT_EQ(n->workX, n->x);
        EXPECT_EQ(n->workY, n->y);
    }
}

// A large set takes the paths small ones skip: two threads, triangle objects
// filled into one fresh pool run, and on the second run the freed blocks
// handed out again through a table.
TEST_F(TriangulateTest, LargeSetIsValidAndTheSameWhenTriangulatedAgain) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> across(0.0, 700.0);
    std::vector<Xy> points(120000);
    for (Xy& p : points) p = {500000 + across(random), 5000000 + across(random)};
    fill(points);
    auto corners = [this] {
        std::vector<std::array<int, 3>> all;
        for (Triangle* t : each<Triangle>(tin.triangles))
            all.push_back({t->nodes[0]->number, t->nodes[1]->number, t->nodes[2]->number});
        return all;
    };
    ASSERT_GT(tin.triangulate(), 230000);
    expectValid();
    const auto first = corners();
    tin.triangulate();
    expectValid();
    EXPECT_EQ(first, corners());
}

TEST_F(TriangulateTest, InsertNodeKeepsTheTriangulationDelaunay) {
    std::mt19937 gen(9);
    std::uniform_real_distribution<double> u(0, 100);
    std::vector<Xy> pts;
    for (int i = 0; i < 300; ++i) pts.push_back({u(gen), u(gen)});
    fill(pts);
    tin.triangulate();
    for (int k = 0; k < 50; ++k) {
        Node* n = tin.newNode(u(gen) * 0.8 + 10, u(gen) * 0.8 + 10);
        Triangle* container = nullptr;
        for (Triangle* t : each<Triangle>(tin.triangles)) {
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
                Segment side(0, t->nodes[i], t->nodes[(i + 1) % 3]);
                inside = inside && side.sideOf(n) > 0;
            }
            if (inside) container = t;
        }
        if (!container) continue;
        tin.newNodes.unlink(n);
        tin.nodes.append(n);
        const int before = tin.triangles.count();
        EXPECT_EQ(tin.insertNode(n).kind, NodeInsertion::inTriangle);
        EXPECT_EQ(tin.triangles.count(), before + 2);
        expectValid();
    }
}

TEST_F(TriangulateTest, FlipTurnsTheSharedSideAndRelinksOuterNeighbours) {
    // A square split by one diagonal, with a fifth node to give outer neighbours.
    fill({{0, 0}, {2, 0}, {2, 2}, {0, 2.1}, {1, -3}});
    tin.triangulate();
    Triangle* t = nullptr;
    Triangle* u = nullptr;
    for (Triangle* a : each<Triangle>(tin.triangles))
        for (Element* e : a->neighbours)
            if (e && !t && a->indexOfNode(static_cast<Node*>(tin.nodes.at(5))) < 0 &&
                static_cast<Triangle*>(e)->indexOfNode(static_cast<Node*>(tin.nodes.at(5))) < 0) {
                t = a;
                u = static_cast<Triangle*>(e);
            }
    ASSERT_TRUE(t && u);
    const int i = t->indexOfNeighbour(u);
    Node* a = t->nodes[i];
    Node* b = t->nodes[(i + 1) % 3];
    Node* c = t->nodes[(i + 2) % 3];
    Node* d = u->nodes[u->indexOfNeighbour(t)];
    tin.flip(t, u);
    EXPECT_EQ(t->nodes[0], a);
    EXPECT_EQ(t->nodes[1], d);
    EXPECT_EQ(t->nodes[2], c);
    EXPECT_EQ(u->nodes[0], a);
    EXPECT_EQ(u->nodes[1], b);
    EXPECT_EQ(u->nodes[2], d);
    // Topology stays consistent; only the Delaunay property of the flipped side may fail.
    for (const auto& problem : validate(tin))
        EXPECT_NE(problem.find("not locally Delaunay"), std::string::npos) << problem;
    tin.flip(t, u);  // a second flip restores a Delaunay triangulation
    expectValid();
}

TEST_F(TriangulateTest, BuildSidesMakesOneSegmentPerSide) {
    fill({{0, 0}, {1, 0}, {0, 1}});
    tin.triangulate();
    ASSERT_EQ(tin.buildSides(), 3);
    for (Segment* s : each<Segment>(tin.sides)) {
        EXPECT_EQ(s->neighbours[0], tin.triangles.head());
        EXPECT_EQ(s->neighbours[1], nullptr);
    }
    fill(grid(6, 6, 3, 3));
    tin.triangulate();
    const int sides = tin.buildSides();
    EXPECT_EQ(sides, (3 * tin.triangles.count() + hullSize()) / 2);
    for (Triangle* t : each<Triangle>(tin.triangles))
        for (int i = 0; i < 3; ++i) {
            Segment* s = t->sides[i];
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->neighbours[0] == t || s->neighbours[1] == t);
        }
}

TEST_F(TriangulateTest, MarkDeletedFollowsTheStatusRules) {
    fill({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    auto node = [this](int k) { return static_cast<Node*>(tin.nodes.at(k)); };
    node(2)->status = kFixed;
    node(3)->status = kDeleted;
    EXPECT_EQ(tin.markDeleted(node(1)), 1);
    EXPECT_EQ(node(1)->status, kDeleted);
    EXPECT_EQ(tin.markDeleted(node(2)), 0);
    EXPECT_EQ(tin.markDeleted(node(3)), 0);

    // A sliding node between two boundary segments is spliced out of the loop.
    Node* a = node(2);
    Node* s = node(4);
    Node* b = node(1);
    s->status = kSliding;
    s->onBoundary = 1;
    tin.boundarySegments.append(shallow.makeBoundarySegment(1, a, s, nullptr));
    tin.boundarySegments.append(shallow.makeBoundarySegment(2, s, b, nullptr));
    tin.boundarySegments.append(shallow.makeBoundarySegment(3, b, a, nullptr));
    EXPECT_EQ(tin.markDeleted(s), 1);
    EXPECT_EQ(tin.boundarySegments.count(), 2);
    auto* first = static_cast<Segment*>(tin.boundarySegments.head());
    EXPECT_EQ(first->nodes[0], a);
    EXPECT_EQ(first->nodes[1], b);
    EXPECT_EQ(s->onBoundary, 0);

    // When the segment ending at the node is the last one, nothing changes.
    Node* t = tin.newNode(5, 5);
    t->status = kSliding;
    tin.boundarySegments.append(shallow.makeBoundarySegment(4, a, t, nullptr));
    EXPECT_EQ(tin.markDeleted(t), 2);
    EXPECT_EQ(t->status, kSliding);
    EXPECT_EQ(tin.boundarySegments.count(), 3);
}

}  // namespace
}  // namespace vorn
