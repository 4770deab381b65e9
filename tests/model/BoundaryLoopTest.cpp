// Boundary loops: drawing them, making their segments triangle sides and
// marking what lies outside. Statuses are checked against point-in-polygon
// tests of the triangles' centroids.
#include <cmath>

#include "TinFixture.h"
#include "model/ConstrainedFlips.h"

namespace vorn {
namespace {

using testing::scatter;
using testing::TinFixture;
using testing::Xyz;

struct Xy {
    double x, y;
};

// Even-odd point-in-polygon test.
bool insidePolygon(const std::vector<Xy>& polygon, double x, double y) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Xy& a = polygon[i];
        const Xy& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// A star with `points` tips, counter-clockwise.
std::vector<Xy> star(double cx, double cy, double outer, double inner, int points) {
    std::vector<Xy> out;
    for (int k = 0; k < 2 * points; ++k) {
        const double r = k % 2 == 0 ? outer : inner;
        const double a = M_PI * k / points;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

class BoundaryLoopTest : public TinFixture {
protected:
    // Nodes at the loop's vertices and boundary segments joining them in order,
    // closed, appended after any loops already there.
    void addLoop(const std::vector<Xy>& vertices) {
        std::vector<Node*> loop;
        for (const Xy& v : vertices) loop.push_back(addNode(v.x, v.y, 1.0));
        for (std::size_t i = 0; i < loop.size(); ++i)
            tin.boundarySegments.append(shallow.makeBoundarySegment(
                tin.boundarySegments.count() + 1, loop[i], loop[(i + 1) % loop.size()], nullptr));
    }

    // Each triangle active exactly when its centroid lies in the region.
    template <class Region>
    void expectActiveExactly(Region inRegion) {
        int active = 0;
        for (const Triangle* t : each<Triangle>(tin.triangles)) {
            const double cx = (t->nodes[0]->x + t->nodes[1]->x + t->nodes[2]->x) / 3;
            const double cy = (t->nodes[0]->y + t->nodes[1]->y + t->nodes[2]->y) / 3;
            EXPECT_EQ(t->status,
                      toCode(inRegion(cx, cy) ? ElementStatus::Active : ElementStatus::Inactive))
                << "triangle with centroid (" << cx << ", " << cy << ")";
            active += t->isActive();
        }
        EXPECT_GT(active, 0);
    }

    void expectLinked() {
        EXPECT_TRUE(tin.nonConformingBoundary.empty());
        for (const Segment* s : each<Segment>(tin.boundarySegments)) {
            ASSERT_NE(s->neighbours[0], nullptr) << "segment " << s->number;
            EXPECT_EQ(s->neighbours[0]->status, toCode(ElementStatus::Active));
            if (s->neighbours[1]) {
                EXPECT_EQ(s->neighbours[1]->status, toCode(ElementStatus::Inactive));
            }
        }
        expectValid(/*requireDelaunay=*/false);
    }
};

TEST_F(BoundaryLoopTest, SquareLoopKeepsExactlyItsInside) {
    addNodes(scatter(800, 0, 0, 100, 100, 21));
    const std::vector<Xy> square = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
    addLoop(square);
    commit();

    const std::int32_t count = tin.enforceBoundary();

    EXPECT_EQ(count, tin.triangles.count());
    expectLinked();
    expectActiveExactly([&](double x, double y) { return insidePolygon(square, x, y); });
    // Loop nodes are marked as on the boundary; numbering is 1..N.
    for (const Segment* s : each<Segment>(tin.boundarySegments))
        EXPECT_EQ(s->nodes[0]->onBoundary, 1);
    std::int32_t number = 0;
    for (const Node* n : each<Node>(tin.nodes)) EXPECT_EQ(n->number, ++number);
}

TEST_F(BoundaryLoopTest, IslandDrawnClockwiseIsOutside) {
    addNodes(scatter(1500, 0, 0, 100, 100, 22));
    const std::vector<Xy> outer = star(50, 50, 45, 30, 7);
    std::vector<Xy> island = {{40, 40}, {40, 60}, {60, 60}, {60, 40}};  // clockwise
    addLoop(outer);
    addLoop(island);
    commit();

    tin.enforceBoundary();

    expectLinked();
    expectActiveExactly([&](double x, double y) {
        return insidePolygon(outer, x, y) && !insidePolygon(island, x, y);
    });
}

TEST_F(BoundaryLoopTest, ExteriorDrawnClockwiseLeavesNothingActive) {
    addNodes(scatter(500, 0, 0, 100, 100, 23));
    addLoop({{20, 20}, {20, 80}, {80, 80}, {80, 20}});
    commit();

    tin.enforceBoundary();

    for (const Triangle* t : each<Triangle>(tin.triangles))
        EXPECT_EQ(t->status, toCode(ElementStatus::Inactive));
}

TEST_F(BoundaryLoopTest, LongSegmentsAcrossADenseSurveyConform) {
    // Few loop vertices over many points: each segment crosses dozens of sides.
    for (std::uint32_t seed : {31u, 32u, 33u}) {
        SCOPED_TRACE(seed);
        tin.triangles.deleteAll<Element>();
        tin.boundarySegments.deleteAll<Element>();
        tin.nodes.deleteAll<Node>();
        addNodes(scatter(4000, 0, 0, 1000, 1000, seed));
        const std::vector<Xy> loop = star(500, 500, 480, 150, 5);
        addLoop(loop);
        commit();
        tin.enforceBoundary();
        expectLinked();
        expectActiveExactly([&](double x, double y) { return insidePolygon(loop, x, y); });
    }
}

TEST_F(BoundaryLoopTest, CrossingLoopsAreReportedNotLooped) {
    addNodes(scatter(300, 0, 0, 100, 100, 24));
    addLoop({{10, 10}, {60, 10}, {60, 60}, {10, 60}});
    addLoop({{40, 40}, {90, 40}, {90, 90}, {40, 90}});
    commit();

    tin.enforceBoundary();

    EXPECT_FALSE(tin.nonConformingBoundary.empty());
    expectValid(/*requireDelaunay=*/false);
}

TEST_F(BoundaryLoopTest, DrawingRefusesCrossingSidesAndClosesLoops) {
    Tin& t = tin;
    t.newNode(0, 0);
    ASSERT_NE(t.addBoundaryVertex(10, 0), nullptr);
    ASSERT_NE(t.addBoundaryVertex(0, 10), nullptr);
    Node* beforeRefusal = static_cast<Node*>(t.newNodes.last());
    // From (0,10) to (5,-5) would cross the first side.
    EXPECT_EQ(t.addBoundaryVertex(5, -5), nullptr);
    EXPECT_EQ(t.newNodes.count(), 3);
    EXPECT_EQ(t.newNodes.current(), beforeRefusal);
    ASSERT_NE(t.addBoundaryVertex(10, 10), nullptr);
    // Closing from (10,10) to (0,0) would cross the side (10,0)-(0,10).
    EXPECT_EQ(t.closeBoundary(), nullptr);
    EXPECT_EQ(t.boundarySegments.count(), 3);

    // A proper loop closes onto its first node, numbered on.
    Tin square(shallow);
    square.newNode(0, 0);
    square.addBoundaryVertex(10, 0);
    square.addBoundaryVertex(10, 10);
    square.addBoundaryVertex(0, 10);
    const Segment* closing = square.closeBoundary();
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->number, 4);
    EXPECT_EQ(closing->nodes[1], static_cast<Segment*>(square.boundarySegments.head())->nodes[0]);

    // Committing replaces the loops by the pending ones.
    square.newBoundarySegments.append(
        shallow.makeBoundarySegment(1, closing->nodes[0], closing->nodes[1], nullptr));
    square.commitBoundary();
    EXPECT_EQ(square.boundarySegments.count(), 1);
    EXPECT_EQ(square.newBoundarySegments.count(), 0);
}

TEST_F(BoundaryLoopTest, VertexInsideARegionTakesTheRegionsValues) {
    Tin region(shallow);
    for (const Xyz& p : std::vector<Xyz>{{0, 0, 10}, {100, 0, 20}, {0, 100, 30}, {100, 100, 40}}) {
        Node* n = region.newNode(p.x, p.y);
        n->setPosition(p.x, p.y, p.z);
    }
    region.commitNewNodes();
    region.triangulate();

    tin.newNode(50, 50);
    EXPECT_EQ(tin.addBoundaryVertexInside(150, 50, region), nullptr);
    const Segment* s = tin.addBoundaryVertexInside(25, 50, region);
    ASSERT_NE(s, nullptr);
    // The plane through the corners gives z = 10 + x/10 + y/5.
    EXPECT_NEAR(s->nodes[1]->z, 10 + 2.5 + 10, 1e-3);
}

// Splitting loop segments and a breakline in the made triangulation keeps the
// halves as sides and every triangle on its side of them.
TEST_F(BoundaryLoopTest, SegmentsSplitInPlaceKeepTheirHalvesAndTheInside) {
    addNodes(scatter(1200, 0, 0, 100, 100, 24));
    const std::vector<Xy> outer = star(50, 50, 45, 25, 7);
    const std::vector<Xy> island = {{45, 45}, {45, 55}, {55, 55}, {55, 45}};
    addLoop(outer);
    addLoop(island);
    Node* from = addNode(30.3, 41.7);
    Node* to = addNode(38.9, 60.2);
    commit();
    Segment* breakline =
        tin.addBreakline(shallow.makeBoundarySegment(1, from, to, nullptr), tin.breaklines);
    ASSERT_NE(breakline, nullptr);
    tin.enforceBoundary();
    ASSERT_EQ(tin.enforceBreaklines(), 1);
    KeptSides kept;
    kept.insert(from, to);

    // Every segment twice over, so halves of halves are split too.
    for (int round = 0; round < 2; ++round) {
        std::vector<Segment*> loops;
        for (Segment* s : each<Segment>(tin.boundarySegments)) loops.push_back(s);
        for (Segment* s : loops)
            ASSERT_NE(tin.splitSegmentInPlace(s, tin.boundarySegments, 0.5, kept), nullptr);
    }
    Node* middle = tin.splitSegmentInPlace(breakline, tin.breaklines, 0.5, kept);
    ASSERT_NE(middle, nullptr);

    expectValid(false);
    expectLinked();
    const auto inRegion = [&](double x, double y) {
        return insidePolygon(outer, x, y) && !insidePolygon(island, x, y);
    };
    expectActiveExactly(inRegion);
    EXPECT_TRUE(isSide(from, middle));
    EXPECT_TRUE(isSide(middle, to));

    // The inside triangles tile the star less the island: no gap, no overlap.
    const auto shoelace = [](const std::vector<Xy>& polygon) {
        double twice = 0;
        for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
            twice += polygon[j].x * polygon[i].y - polygon[i].x * polygon[j].y;
        return std::fabs(twice) / 2;
    };
    double covered = 0;
    for (Triangle* t : each<Triangle>(tin.triangles))
        if (t->isActive()) covered += t->computeArea();
    EXPECT_NEAR(covered, shoelace(outer) - shoelace(island), 1e-9 * covered);
}

// Exact placement on a grid, where points fall on sides and nodes exactly.
TEST_F(BoundaryLoopTest, PlaceNodeSplitsWhatHoldsThePointExactly) {
    std::vector<std::vector<Node*>> grid(11);
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) grid[i].push_back(addNode(i, j));
    commit();
    tin.triangulate();
    KeptSides kept;
    kept.insert(grid[7][7], grid[7][8]);
    ASSERT_TRUE(isSide(grid[7][7], grid[7][8]));

    struct Case {
        double x, y;
        NodePlacement::Kind kind;
        int newTriangles;
    };
    const Case cases[] = {
        {2.25, 3.6, NodePlacement::placed, 2},  // inside a triangle
        {5, 5.5, NodePlacement::placed, 2},     // on a side between two triangles
        {0, 4.5, NodePlacement::placed, 1},     // on the hull
        {3, 3, NodePlacement::atNode, 0},       // on a node
        {7, 7.5, NodePlacement::onSegment, 0},  // on a kept side
        {-1, 5, NodePlacement::outside, 0},     // beyond the hull
    };
    for (const Case& c : cases) {
        const std::int32_t before = tin.triangles.count();
        Node* node = shallow.makeNode(tin.nextNodeNumber(), c.x, c.y, 0);
        const NodePlacement placed = tin.placeNode(node, nullptr, kept);
        EXPECT_EQ(placed.kind, c.kind) << c.x << ", " << c.y;
        EXPECT_EQ(tin.triangles.count() - before, c.newTriangles) << c.x << ", " << c.y;
        if (placed.kind == NodePlacement::placed)
            tin.nodes.append(node);
        else
            delete node;
        expectValid();
    }
    EXPECT_TRUE(isSide(grid[7][7], grid[7][8]));
}

}  // namespace
}  // namespace vorn
