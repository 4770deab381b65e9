// Mesh smoothing on hand-worked configurations: where floating, sliding and
// fixed nodes go, how the bias weighs triangles that misfit the bed, and the
// splitting of poor triangles along the boundary.
#include <cmath>
#include <limits>

#include "MeshAlgorithmFixture.h"
#include "meshgen/MeshQuality.h"
#include "meshgen/MeshSmoothing.h"
#include "model/RandomSource.h"

namespace vorn {
namespace {

using testing::MeshAlgorithmFixture;
using testing::Xy;

class MeshSmoothingTest : public MeshAlgorithmFixture {};

// Four triangles round P = (d, 0) inside the square (+-1, +-1). Their areas
// are 1 - d (right), 1 (top, bottom) and 1 + d (left). The mesh lies 1 above
// the bed everywhere, so every triangle misfits by 1 and, whatever the bias,
// weighs the root of its area; the target (S/W + P)/2 works out to
// x = 3d/4 + (w_right - w_left) / (4 sum w), y = 0.
class FloatingRingTest : public MeshAlgorithmFixture,
                         public ::testing::WithParamInterface<double> {};

TEST_P(FloatingRingTest, FloatingNodeMovesHalfwayToItsAreaWeightedRing) {
    planarBed(-5, -5, 5, 5, 1.0, 0.5, 0.25);
    const Xy cornerAt[4] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    std::vector<Node*> corners;
    for (const Xy& c : cornerAt)
        corners.push_back(meshNode(c.x, c.y, kFloating, bedZ(c.x, c.y) + 1));
    Node* p = meshNode(0.5, 0, kFloating, bedZ(0.5, 0) + 1);
    triangulateMesh();
    ASSERT_EQ(mesh.triangles.count(), 4);

    const SmoothingReport report = smoothMesh(mesh, bed, 1, GetParam());

    const double wr = std::sqrt(0.5), wl = std::sqrt(1.5);
    const double expectedX = 0.375 + (wr - wl) / (4 * (wr + wl + 2));
    EXPECT_NEAR(p->x, expectedX, 1e-12);
    EXPECT_NEAR(p->y, 0.0, 1e-12);
    EXPECT_EQ(p->workX, p->x);
    EXPECT_NEAR(p->z, bedZ(p->x, p->y), 1e-9);
    // The corners are floating too, but on the hull: their rings are open.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i]->x, cornerAt[i].x);
        EXPECT_EQ(corners[i]->y, cornerAt[i].y);
        EXPECT_NEAR(corners[i]->z, bedZ(cornerAt[i].x, cornerAt[i].y), 1e-9);
    }
    EXPECT_EQ(report.floatingMoved, 1);
    EXPECT_EQ(report.slidingMoved, 0);
    EXPECT_EQ(report.deleted, 0);
    expectSound(mesh);
}

INSTANTIATE_TEST_SUITE_P(Bias, FloatingRingTest, ::testing::Values(0.0, 0.5, 1.0));

TEST_F(MeshSmoothingTest, ReportsProgressAtEachPassAndAtTheEnd) {
    planarBed(-3, -3, 3, 3, 0.0, 0.0, 0.0);
    meshNodes({{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}, kFixed);
    meshNode(0.5, 0.25);
    triangulateMesh();
    std::vector<double> fractions;

    const SmoothingReport report =
        smoothMesh(mesh, bed, 4, 0.5, [&](const char*, double f) { fractions.push_back(f); });

    EXPECT_EQ(fractions, (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(report.floatingMoved, 4);
}

// P at the centre of the square (+-1, +-1); the mesh raises the right corners
// to 3 above a flat bed at 0, so the right triangle misfits by 2, top and
// bottom by 1 and the left one not at all. With unit areas the weights are
// (|dz| b + 1 - b), b = sqrt(bias), and the target lies on the x axis.
struct BiasCase {
    double bias;
    bool raised;
    double expectedX;
    int moved;
};

class SmoothingBiasTest : public MeshAlgorithmFixture,
                          public ::testing::WithParamInterface<BiasCase> {};

TEST_P(SmoothingBiasTest, MisfittingTrianglesPullHarderAsTheBiasGrows) {
    const BiasCase c = GetParam();
    planarBed(-3, -3, 3, 3, 0.0, 0.0, 0.0);
    const double raise = c.raised ? 3.0 : 0.0;
    meshNode(1, -1, kFixed, raise);
    meshNode(1, 1, kFixed, raise);
    meshNode(-1, 1, kFixed, 0.0);
    meshNode(-1, -1, kFixed, 0.0);
    Node* p = meshNode(0, 0);
    triangulateMesh();
    ASSERT_EQ(mesh.triangles.count(), 4);

    const SmoothingReport report = smoothMesh(mesh, bed, 1, c.bias);

    EXPECT_NEAR(p->x, c.expectedX, 1e-12);
    EXPECT_NEAR(p->y, 0.0, 1e-12);
    EXPECT_EQ(report.floatingMoved, c.moved);
    expectSound(mesh);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SmoothingBiasTest,
    ::testing::Values(BiasCase{0.0, true, 0.0, 1},      // size alone: symmetric, stays
                      BiasCase{0.25, true, 0.0625, 1},  // b = 0.5: weights 1.5, 1, 1, 0.5
                      BiasCase{1.0, true, 0.125, 1},    // weights 2, 1, 1, 0
                      BiasCase{1.0, false, 0.0, 0}));   // nothing misfits: nothing pulls

TEST_F(MeshSmoothingTest, FixedHintlessAndOutsideNodesStay) {
    planarBed(-5, -5, 15, 15, 2.0, 0.1, -0.3);
    loop(meshNodes({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, kFixed));
    Node* p = meshNode(1.3, 1.1);
    Node* fixed = meshNode(2.7, 2.9, kFixed, 7.0);
    Node* outside = meshNode(6, 2);
    triangulateMesh();
    ASSERT_NE(outside->hintElement, nullptr);
    ASSERT_EQ(outside->hintElement->status, toCode(ElementStatus::Inactive));
    // A node the triangulation has not placed yet has no hint triangle.
    Node* hintless = shallow.makeNode(99, 2.0, 1.0, 5.0);
    mesh.nodes.append(hintless);

    const SmoothingReport report = smoothMesh(mesh, bed, 2, 0.5);

    EXPECT_EQ(fixed->x, 2.7);
    EXPECT_EQ(fixed->y, 2.9);
    EXPECT_EQ(fixed->z, 7.0);
    EXPECT_EQ(outside->status, kDeleted);
    EXPECT_EQ(outside->x, 6.0);
    EXPECT_EQ(outside->y, 2.0);
    EXPECT_EQ(hintless->x, 2.0);
    EXPECT_EQ(hintless->y, 1.0);
    EXPECT_NEAR(hintless->z, bedZ(2.0, 1.0), 1e-9);
    // P is pulled away from the corner it sits near, and stays inside.
    EXPECT_GT(p->x, 1.3);
    EXPECT_GT(p->y, 1.1);
    EXPECT_LT(p->x, 4.0);
    EXPECT_LT(p->y, 4.0);
    EXPECT_NEAR(p->z, bedZ(p->x, p->y), 1e-9);
    EXPECT_EQ(report.floatingMoved, 2);  // P in each pass
    EXPECT_EQ(report.deleted, 1);        // once: a deleted node is not floating

    mesh.nodes.unlink(hintless);
    delete hintless;
    expectSound(mesh);
}

// The loop A(0,0) - N(n,0) - B(2,0) - X, with N sliding, gives N the fan of
// triangles (A,N,X) and (N,B,X). The target Q = (S/W + N)/2 averages their
// corners by the roots of their areas; N goes to its projection on A-B, kept
// within 0.33333..0.66667 of the span, so its x is 2K.
struct SlidingBoundaryCase {
    double n;
    Xy apex;
    bool loopStartsAtN;     // A-N is then the last segment of the loop
    bool anotherLoopAfter;  // and another loop follows it in the list
    double expectedX;
};

class SlidingBoundaryTest : public MeshAlgorithmFixture,
                            public ::testing::WithParamInterface<SlidingBoundaryCase> {};

TEST_P(SlidingBoundaryTest, MovesAlongItsSpanWithinTheMiddleThird) {
    const SlidingBoundaryCase c = GetParam();
    planarBed(-5, -5, 15, 5, 1.0, 0.2, 0.1);
    Node* a = meshNode(0, 0, kFixed);
    Node* n = meshNode(c.n, 0, kSliding, 50.0);
    Node* b = meshNode(2, 0, kFixed);
    Node* x = meshNode(c.apex.x, c.apex.y, kFixed);
    if (c.loopStartsAtN)
        loop({n, b, x, a});
    else
        loop({a, n, b, x});
    if (c.anotherLoopAfter) loop(meshNodes({{10, 0}, {12, 0}, {12, 2}, {10, 2}}, kFixed));
    triangulateMesh();

    const SmoothingReport report = smoothMesh(mesh, bed, 1, 0.5);

    const bool moves = !c.loopStartsAtN;
    EXPECT_NEAR(n->x, c.expectedX, 1e-9);
    EXPECT_EQ(n->y, 0.0);
    EXPECT_NEAR(n->z, moves ? bedZ(n->x, 0.0) : 50.0, 1e-9);
    EXPECT_EQ(report.slidingMoved, moves ? 1 : 0);
    expectSound(mesh);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlidingBoundaryTest,
    ::testing::Values(
        // Equal areas: Q.x is the mean of the corners' x, (A+N+X + N+B+X).x / 6.
        SlidingBoundaryCase{1.0, {1, 1}, false, false, 1.0},
        SlidingBoundaryCase{1.0, {2, 1}, false, false, 7.0 / 6.0},
        SlidingBoundaryCase{1.0, {5, 1}, false, false, 2 * 0.66667},   // Q beyond: clamped
        SlidingBoundaryCase{1.0, {-3, 1}, false, false, 2 * 0.33333},  // Q before: clamped
        // Areas 0.4 and 0.6: Q.x = ((w1 1.6 + w2 3.6) / (3 (w1 + w2)) + 0.8) / 2.
        SlidingBoundaryCase{0.8, {0.8, 1}, false, false, 0.8501700857389407},
        // No segment after A-N, or one that does not start at N: N stays.
        SlidingBoundaryCase{1.0, {5, 1}, true, false, 1.0},
        SlidingBoundaryCase{1.0, {5, 1}, true, true, 1.0}));

// N(n, 0) sliding on the breaklines A(-1,0)-N and N-B(1,0) inside the fixed
// diamond A, (0,1), B, (0,-1). With bias 0 the ring target is
// x = 3n/4 + (wr - wl) / (8 (wr + wl)), wr = sqrt((1-n)/2), wl = sqrt((1+n)/2),
// and N's x is -1 + 2K with K = (Q.x + 1)/2 kept in the middle third.
struct SlidingBreaklineCase {
    double n;
    bool bedCovers;
    bool reversed;  // N-B listed before A-N
    double expectedX;
};

class SlidingBreaklineTest : public MeshAlgorithmFixture,
                             public ::testing::WithParamInterface<SlidingBreaklineCase> {};

TEST_P(SlidingBreaklineTest, MovesAlongItsBreaklinesWithinTheMiddleThird) {
    const SlidingBreaklineCase c = GetParam();
    if (c.bedCovers)
        planarBed(-3, -3, 3, 3, 4.0, -0.5, 0.5);
    else
        planarBed(20, 20, 25, 25, 4.0, -0.5, 0.5);
    Node* a = meshNode(-1, 0, kFixed);
    meshNode(0, 1, kFixed);
    Node* b = meshNode(1, 0, kFixed);
    meshNode(0, -1, kFixed);
    Node* n = meshNode(c.n, 0, kSliding, 50.0);
    triangulateMesh();
    ASSERT_EQ(mesh.triangles.count(), 4);
    auto* first = new Segment(1, a, n);
    auto* second = new Segment(2, n, b);
    mesh.breaklines.append(c.reversed ? second : first);
    mesh.breaklines.append(c.reversed ? first : second);

    const SmoothingReport report = smoothMesh(mesh, bed, 1, 0.0);

    EXPECT_NEAR(n->x, c.expectedX, 1e-9);
    EXPECT_EQ(n->y, 0.0);
    const double expectedZ = c.reversed ? 50.0 : c.bedCovers ? bedZ(n->x, 0.0) : 100.0;
    EXPECT_NEAR(n->z, expectedZ, 1e-9);
    EXPECT_EQ(report.slidingMoved, c.reversed ? 0 : 1);
    expectSound(mesh);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlidingBreaklineTest,
    ::testing::Values(SlidingBreaklineCase{0.2, true, false, 0.13737243569579455},
                      SlidingBreaklineCase{0.5, true, false, -1 + 2 * 0.66667},  // 0.3415 clamped
                      SlidingBreaklineCase{0.2, false, false, 0.13737243569579455},
                      SlidingBreaklineCase{0.2, true, true, 0.2}));

TEST(LongestSideTest, TiesGoToSideTwo) {
    struct Case {
        Xy p0, p1, p2;
        int side;
    };
    const Case cases[] = {
        {{2, 1}, {0, 0}, {4, 0}, 0},   {{4, 0}, {2, 1}, {0, 0}, 1}, {{0, 0}, {4, 0}, {2, 1}, 2},
        {{0, 0}, {1, 0}, {0.5, 5}, 2},  // d0 = d1 > d2: the shortest side
        {{0.5, 5}, {0, 0}, {1, 0}, 2},  // d1 = d2 > d0
    };
    for (const Case& c : cases) {
        Node a(1, c.p0.x, c.p0.y, 0), b(2, c.p1.x, c.p1.y, 0), d(3, c.p2.x, c.p2.y, 0);
        const Triangle t(1, &a, &b, &d);
        EXPECT_EQ(longestSide(t), c.side) << "P0 (" << c.p0.x << ", " << c.p0.y << ")";
    }
}

// Loops with floating nodes inside; the splits expected are the midpoints of
// the boundary sides that are the longest side of a triangle of QI < 0.5
// with no other boundary side.
struct SplitCase {
    const char* name;
    std::vector<Xy> loop;
    std::vector<Xy> inside;
    std::vector<Xy> splits;
};

class SplitPoorBoundaryTest : public MeshAlgorithmFixture,
                              public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitPoorBoundaryTest, SplitsTheBoundarySideOfPoorTrianglesAtItsMiddle) {
    const SplitCase& c = GetParam();
    loop(meshNodes(c.loop, kFixed));
    meshNodes(c.inside, kFloating);
    triangulateMesh();
    const std::int32_t nodesBefore = mesh.nodes.count();
    const std::int32_t segmentsBefore = mesh.boundarySegments.count();

    const std::int32_t splits = splitPoorBoundaryTriangles(mesh, 0.5);

    ASSERT_EQ(splits, static_cast<std::int32_t>(c.splits.size()));
    EXPECT_EQ(mesh.nodes.count(), nodesBefore + splits);
    EXPECT_EQ(mesh.boundarySegments.count(), segmentsBefore + splits);
    for (const Xy& at : c.splits) {
        Node* made = nullptr;
        for (Node* n : each<Node>(mesh.nodes))
            if (std::fabs(n->x - at.x) < 1e-12 && std::fabs(n->y - at.y) < 1e-12) made = n;
        ASSERT_NE(made, nullptr) << "no node at (" << at.x << ", " << at.y << ")";
        EXPECT_EQ(made->status, kSliding);
        EXPECT_EQ(made->onBoundary, 1);
        // The loop runs through it: one segment ends there, the next starts there.
        const Segment* into = nullptr;
        for (const Segment* s : each<Segment>(mesh.boundarySegments))
            if (s->nodes[1] == made) into = s;
        ASSERT_NE(into, nullptr);
        ASSERT_NE(into->next, nullptr);
        EXPECT_EQ(static_cast<const Segment*>(into->next)->nodes[0], made);
    }

    // The next triangulation takes the new nodes into the boundary.
    mesh.enforceBoundary();
    EXPECT_TRUE(mesh.nonConformingBoundary.empty());
    expectSound(mesh);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitPoorBoundaryTest,
    ::testing::Values(
        // The flat triangle under (2, 0.5) has the bottom as its longest side.
        SplitCase{"SquareWithLowNode", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{2, 0.5}}, {{2, 0}}},
        // Four poor triangles round a node off the centre line (so that no two
        // sides tie); only the long sides of the rectangle are their longest.
        SplitCase{"ThinRectangle", {{0, 0}, {1, 0}, {1, 8}, {0, 8}}, {{0.4, 4}}, {{1, 4}, {0, 4}}},
        // Both triangles are poor, but each has two boundary sides.
        SplitCase{"TwoTriangles", {{0, 0}, {4, 0}, {4, 1}, {0, 1}}, {}, {}}),
    [](const ::testing::TestParamInfo<SplitCase>& row) { return std::string(row.param.name); });

TEST_F(MeshSmoothingTest, SplittingNeedsAQualityStrictlyBelowTheThreshold) {
    loop(meshNodes({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, kFixed));
    meshNode(2, 0.5);
    triangulateMesh();
    const double worst = minimumQI(mesh).minimumQI;
    ASSERT_LT(worst, 0.5);

    EXPECT_EQ(splitPoorBoundaryTriangles(mesh, worst), 0);
    EXPECT_EQ(splitPoorBoundaryTriangles(mesh, std::nextafter(worst, 1.0)), 1);
}

// The smoothing command's sequence, repeated on a channel of scattered nodes
// with sliding nodes along its sides and along a breakline down its middle.
TEST_F(MeshSmoothingTest, SmoothingRoundsKeepTheMeshSoundAndImproveTheWorstTriangle) {
    planarBed(-1, -1, 21, 7, 10.0, -0.05, 0.2);
    std::vector<Node*> ring;
    auto side = [&](Xy from, Xy to, int pieces) {
        for (int i = 0; i < pieces; ++i) {
            const double t = static_cast<double>(i) / pieces;
            ring.push_back(meshNode(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
                                    i == 0 ? kFixed : kSliding));
        }
    };
    side({0, 0}, {20, 0}, 20);
    side({20, 0}, {20, 6}, 6);
    side({20, 6}, {0, 6}, 20);
    side({0, 6}, {0, 0}, 6);
    loop(ring);
    std::vector<Node*> line;
    for (int i = 0; i <= 12; ++i)
        line.push_back(meshNode(4 + i, 3, i == 0 || i == 12 ? kFixed : kSliding));
    MinstdRandom random(7);
    auto unit = [&random] { return static_cast<double>(random.draw() % 100003) / 100003.0; };
    for (int i = 0; i < 150; ++i) {
        const double x = 0.2 + 19.6 * unit(), y = 0.2 + 5.6 * unit();
        if (std::fabs(y - 3) > 0.05) meshNode(x, y);
    }
    triangulateMesh();
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        mesh.breaklines.append(new Segment(static_cast<std::int32_t>(i + 1), line[i], line[i + 1]));
    ASSERT_EQ(mesh.enforceBreaklines(), 1);
    mesh.buildSides();
    expectSound(mesh);
    const double before = minimumQI(mesh).minimumQI;

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        smoothMesh(mesh, bed, 1, 0.5);
        expectSound(mesh);  // no triangle turned over before the triangles are rebuilt
        splitPoorBoundaryTriangles(mesh, 0.5);
        mesh.enforceBoundary();
        EXPECT_TRUE(mesh.nonConformingBoundary.empty());
        EXPECT_EQ(mesh.enforceBreaklines(), 1);
        mesh.buildSides();
        expectSound(mesh);
        for (const Node* n : each<Node>(mesh.nodes)) {
            if (n->status == kDeleted) continue;
            EXPECT_TRUE(n->x >= 0 && n->x <= 20 && n->y >= 0 && n->y <= 6)
                << "node " << n->number << " at (" << n->x << ", " << n->y << ")";
            if (n->status == kSliding && n->onBoundary == 1) {
                EXPECT_TRUE(n->x == 0 || n->x == 20 || n->y == 0 || n->y == 6)
                    << "node " << n->number << " left the boundary";
            }
        }
        for (const Node* n : line) EXPECT_EQ(n->y, 3.0);
    }
    const double after = minimumQI(mesh).minimumQI;
    EXPECT_GT(after, before);
    EXPECT_GT(after, 2 * before);
}

}  // namespace
}  // namespace vorn
