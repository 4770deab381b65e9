// Point location and the queries built on it, checked against a search of
// every triangle.
#include "TinFixture.h"
#include "model/Predicates.h"
#include "model/Queries.h"
#include "model/ShallowNode.h"

namespace vorn {
namespace {

using testing::scatter;
using testing::TinFixture;
using testing::Xyz;

// Counts a point as inside unless it lies more than 1e-7 below zero in orient2d against some side,
// walking the corners in working positions; points on a side or a corner therefore count as
// inside.
bool contains(const Triangle* t, double x, double y) {
    for (int i = 0; i < 3; ++i) {
        const Node* a = t->nodes[i];
        const Node* b = t->nodes[(i + 1) % 3];
        if (orient2d(a->workX, a->workY, b->workX, b->workY, x, y) < -1e-7) return false;
    }
    return true;
}

// Checks every triangle in turn, so a null result from locate can be confirmed: no triangle at all
// may contain the point.
bool anyContains(const Tin& tin, double x, double y) {
    for (const Triangle* t : each<Triangle>(tin.triangles))
        if (contains(t, x, y)) return true;
    return false;
}

class LocateTest : public TinFixture {};

// Probes fill the square from -20 to 120 around data in 0 to 100, so many fall outside the hull
// and must give null.
TEST_F(LocateTest, FindsTheContainingTriangleOrNothing) {
    addNodes(scatter(2000, 0, 0, 100, 100, 41));
    commit();
    tin.triangulate();
    // The first walk starts at the last triangle made.
    EXPECT_EQ(tin.triangles.current(), tin.triangles.last());

    MinstdRandom r(5);
    int found = 0;
    for (int k = 0; k < 3000; ++k) {
        // draw() % 100000 / 100000 lies in [0, 1), so x lies in [-20, 120); a remainder of 50000
        // gives 50.
        const double x = -20 + 140.0 * (r.draw() % 100000) / 100000.0;
        const double y = -20 + 140.0 * (r.draw() % 100000) / 100000.0;
        const Triangle* t = tin.locate(x, y);
        if (t == nullptr) {
            EXPECT_FALSE(anyContains(tin, x, y)) << x << ", " << y;
            continue;
        }
        ++found;
        EXPECT_TRUE(contains(t, x, y)) << x << ", " << y;
        EXPECT_EQ(tin.triangles.current(), t);
    }
    // The data square covers 100² / 140², about 51% of the probe square, so about 1530 of the 3000
    // probes should land inside.
    EXPECT_GT(found, 1500);
}

// Interpolating at a node's own position must give back its z and, since the probe is a
// ShallowNode, its roughness too.
TEST_F(LocateTest, NodesAndSharedSidesGiveTheNodesValues) {
    const std::vector<Node*> made = addNodes(scatter(300, 0, 0, 100, 100, 42));
    commit();
    tin.triangulate();
    for (const Node* n : made) {
        ShallowNode probe(0, 0, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(interpolateAtPoint(tin, n->workX, n->workY, probe));
        EXPECT_NEAR(probe.z, n->z, 1e-9);
        EXPECT_NEAR(probe.roughness, static_cast<const ShallowNode*>(n)->roughness, 1e-12);
    }
    // On a shared side, either triangle gives the same value.
    for (const Triangle* t : each<Triangle>(tin.triangles)) {
        // neighbours[0] is paired with the side from nodes[1] to nodes[2], whose midpoint is then
        // evaluated in both triangles.
        const Element* e = t->neighbours[0];
        if (e == nullptr) continue;
        const auto* u = static_cast<const Triangle*>(e);
        const double x = 0.5 * (t->nodes[1]->workX + t->nodes[2]->workX);
        const double y = 0.5 * (t->nodes[1]->workY + t->nodes[2]->workY);
        Node a(0, 0, 0, 0), b(0, 0, 0, 0);
        t->interpolateAt(x, y, &a);
        u->interpolateAt(x, y, &b);
        EXPECT_NEAR(a.z, b.z, 1e-9);
    }
}

// After enforceBoundary, triangles inside the 30 to 70 loop report status 1 and those outside it
// 0, and locate must still cross the loop's segments.
TEST_F(LocateTest, WalksThroughBoundarySegmentsAndReportsInactiveTriangles) {
    addNodes(scatter(600, 0, 0, 100, 100, 43));
    std::vector<Node*> loop;
    for (const Xyz& v : std::vector<Xyz>{{30, 30, 0}, {70, 30, 0}, {70, 70, 0}, {30, 70, 0}})
        loop.push_back(addNode(v.x, v.y, v.z));
    for (int i = 0; i < 4; ++i)
        tin.boundarySegments.append(
            shallow.makeBoundarySegment(i + 1, loop[i], loop[(i + 1) % 4], nullptr));
    commit();
    tin.enforceBoundary();

    // Walk back and forth across the loop.
    for (int k = 0; k < 20; ++k) {
        // Even k gives x inside the loop (k = 4: 51.2); odd k gives x between the loop and the
        // hull (k = 5: 6.0), so each walk crosses a segment.
        const double x = k % 2 == 0 ? 50.0 + k * 0.3 : 5.0 + k * 0.2;
        const Triangle* t = tin.locate(x, 50.0);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(contains(t, x, 50.0));
        EXPECT_EQ(t->status, k % 2 == 0 ? 1 : 0);
    }
    EXPECT_EQ(tin.locate(150, 50), nullptr);
}

// The value -1 means the walk stopped at the outside node: nodes before it are set, and nodes
// after it keep their z.
TEST_F(LocateTest, InterpolateNodesStopsAtTheFirstNodeOutside) {
    addNodes({{0, 0, 10}, {100, 0, 20}, {0, 100, 30}, {100, 100, 40}});
    commit();
    tin.triangulate();

    ItemList targets;
    Node inside1(1, 10, 10, 0), inside2(2, 90, 50, 0), outside(3, 200, 50, -1),
        inside3(4, 50, 50, 0);
    for (Node* n : {&inside1, &inside2, &outside, &inside3}) targets.append(n);

    // The corners (0,0,10), (100,0,20), (0,100,30) and (100,100,40) fit z = 10 + x/10 + y/5;
    // inside1 gives 10 + 1 + 2 = 13, and inside2 gives 10 + 9 + 10 = 29.
    EXPECT_EQ(interpolateNodes(targets, tin), -1);
    // z = 10 + x/10 + y/5 on this plane.
    EXPECT_NEAR(inside1.z, 13, 1e-3);
    EXPECT_NEAR(inside2.z, 29, 1e-3);
    // Values change, positions do not.
    EXPECT_EQ(inside1.x, 10.0);
    EXPECT_EQ(inside2.y, 50.0);
    EXPECT_EQ(outside.z, -1);
    EXPECT_EQ(inside3.z, 0);
    // Detaches the stack nodes from the list before it is reused below.
    targets.removeAll();

    // The centroid of a triangle 2 m above the plane differs by 2; outside by 0.
    Node a(1, 10, 10, 15), b(2, 30, 10, 17), c(3, 10, 30, 19), far(4, 300, 300, 0);
    Triangle above(1, &a, &b, &c);
    EXPECT_NEAR(centroidDifference(above, tin), 2.0, 1e-3);
    Node d(5, 400, 400, 0), e(6, 500, 400, 0);
    Triangle beyond(3, &d, &e, &far);
    EXPECT_EQ(centroidDifference(beyond, tin), 0.0);
}

// Points 0.0005 and 0.0006 outside are accepted, and 0.002 and 0.01 outside are refused, so the
// tolerance lies between those distances.
TEST_F(LocateTest, InterpolateNodesTakesNodesJustOutsideTheHull) {
    addNodes({{0, 0, 10}, {100, 0, 20}, {0, 100, 30}, {100, 100, 40}});
    commit();
    tin.triangulate();

    // A corner of the square and a point of its right side, rounded to just
    // outside it, as nodes made along a hull side can be.
    struct Case {
        double x, y;
        int result;
    } cases[] = {{-0.0004, -0.0003, 0}, {100.0006, 50, 0}, {100.01, 50, -1}, {-0.002, 0, -1}};
    for (const Case& c : cases) {
        ItemList targets;
        Node n(1, c.x, c.y, -1);
        targets.append(&n);
        EXPECT_EQ(interpolateNodes(targets, tin), c.result) << c.x << ", " << c.y;
        if (c.result == 0) {
            EXPECT_NEAR(n.z, 10 + c.x / 10 + c.y / 5, 1e-2);
        }
        targets.removeAll();
    }
}

// locateFromHint must return a triangle that has the node as a corner and move the cursor there; a
// node that is not in the Tin gives null.
TEST_F(LocateTest, LocateFromHintMovesTheCursor) {
    const std::vector<Node*> made = addNodes(scatter(50, 0, 0, 10, 10, 44));
    commit();
    tin.triangulate();
    Node* n = made[7];
    Triangle* t = tin.locateFromHint(n);
    ASSERT_NE(t, nullptr);
    EXPECT_GE(t->indexOfNode(n), 0);
    EXPECT_EQ(tin.triangles.current(), t);
    Node loose(0, 1, 1, 0);
    EXPECT_EQ(tin.locateFromHint(&loose), nullptr);
}

}  // namespace
}  // namespace vorn
