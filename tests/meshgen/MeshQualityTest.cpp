// Quality index, the mesh's worst inside triangle and the elevation difference
// against a planar bed.
#include <cmath>

#include "MeshAlgorithmFixture.h"
#include "meshgen/MeshQuality.h"
#include "model/RandomSource.h"

namespace vorn {
namespace {

using testing::MeshAlgorithmFixture;
using testing::Xy;

TEST(QualityIndexTest, ReferenceTrianglesAndTheBadTriangleMark) {
    struct Case {
        Xy p0, p1, p2;
        double qi;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, {0.5, std::sqrt(3.0) / 2}, 0.8660},  // equilateral, the best
        {{0, 0}, {1, 0}, {0, 1}, 0.6667},                     // right isosceles
        {{0, 0}, {0, 1}, {1, 0}, -0.6667},                    // the same, clockwise
        {{0, 0}, {1, 1}, {3, 3}, 0.0},                        // collinear
        {{0, 0}, {4, 0}, {4, 1}, 0.3137},                     // right, legs 4 and 1
    };
    for (const Case& c : cases) {
        Node a(1, c.p0.x, c.p0.y, 0), b(2, c.p1.x, c.p1.y, 0), d(3, c.p2.x, c.p2.y, 0);
        Triangle t(1, &a, &b, &d);
        const double qi = t.qualityIndex();
        EXPECT_NEAR(qi, c.qi, 5e-5) << "P2 (" << c.p2.x << ", " << c.p2.y << ")";
        // Bad means inside and strictly below the threshold.
        EXPECT_FALSE(isBadTriangle(t, qi));
        EXPECT_TRUE(isBadTriangle(t, std::nextafter(qi, 2.0)));
        t.status = toCode(ElementStatus::Inactive);
        EXPECT_FALSE(isBadTriangle(t, 2.0));
    }
}

class MeshQualityTest : public MeshAlgorithmFixture {};

TEST_F(MeshQualityTest, WorstTriangleIsTheFirstInsideOneWithTheSmallestIndex) {
    // The 4 by 1 rectangle makes two congruent inside triangles; a node just
    // below it makes a far worse one outside.
    loop(meshNodes({{0, 0}, {4, 0}, {4, 1}, {0, 1}}, kFixed));
    meshNode(2, -0.1);
    triangulateMesh();
    expectSound(mesh);
    Triangle* firstInside = nullptr;
    double worstAnywhere = 1.0;
    for (Triangle* t : each<Triangle>(mesh.triangles)) {
        if (t->isActive() && firstInside == nullptr) firstInside = t;
        worstAnywhere = std::min(worstAnywhere, t->qualityIndex());
    }
    ASSERT_NE(firstInside, nullptr);

    const QualitySummary summary = minimumQI(mesh);

    EXPECT_NEAR(summary.minimumQI, 4.0 / 12.75, 1e-12);  // 2A / (3R^2), A = 2, R^2 = 17/4
    EXPECT_EQ(summary.worstTriangle, firstInside);
    EXPECT_EQ(worstTriangle(mesh), firstInside);
    EXPECT_LT(worstAnywhere, 0.1);
}

TEST_F(MeshQualityTest, WithoutInsideTrianglesThereIsNoWorst) {
    QualitySummary summary = minimumQI(mesh);
    EXPECT_EQ(summary.minimumQI, 1.0);
    EXPECT_EQ(summary.worstTriangle, nullptr);

    // A loop drawn clockwise leaves every triangle outside.
    loop(meshNodes({{0, 0}, {0, 3}, {3, 3}, {3, 0}}, kFixed));
    meshNode(1, 1.2);
    mesh.commitNewNodes();
    mesh.enforceBoundary();
    ASSERT_GT(mesh.triangles.count(), 0);
    for (const Triangle* t : each<Triangle>(mesh.triangles))
        ASSERT_EQ(t->status, toCode(ElementStatus::Inactive));
    summary = minimumQI(mesh);
    EXPECT_EQ(summary.minimumQI, 1.0);
    EXPECT_EQ(summary.worstTriangle, nullptr);
}

// Mesh nodes lifted a fixed height above a planar bed: every triangle whose
// centroid lies on the bed differs by that height, and those beyond the bed by 0.
TEST_F(MeshQualityTest, ElevationDifferenceAgainstAPlanarBed) {
    planarBed(0, 0, 5, 10, 3.0, 0.4, -0.2);
    std::vector<Node*> nodes;
    MinstdRandom random(3);
    auto unit = [&random] { return static_cast<double>(random.draw() % 10007) / 10007.0; };
    for (int i = 0; i < 40; ++i) nodes.push_back(meshNode(10 * unit(), 10 * unit()));
    triangulateMesh();

    int onBed = 0, beyond = 0;
    for (const double lift : {0.0, -0.7, 2.0}) {
        for (Node* n : nodes) n->z = bedZ(n->x, n->y) + lift;
        for (const Triangle* t : each<Triangle>(mesh.triangles)) {
            const double cx = (t->nodes[0]->x + t->nodes[1]->x + t->nodes[2]->x) / 3;
            const double cy = (t->nodes[0]->y + t->nodes[1]->y + t->nodes[2]->y) / 3;
            if (std::fabs(cx - 5) < 1e-6 || cy < 1e-6 || cy > 10 - 1e-6) continue;
            const bool inBed = cx < 5;
            const double expected = inBed ? lift : 0.0;
            const double dz = elevationDifference(*t, bed);
            EXPECT_NEAR(dz, expected, 1e-9);
            EXPECT_EQ(isLargeElevationDifference(*t, bed, 0.5), std::fabs(expected) > 0.5);
            // The mark is strict: a difference of exactly the threshold is not large.
            EXPECT_FALSE(isLargeElevationDifference(*t, bed, std::fabs(dz)));
            if (dz != 0.0) {
                EXPECT_TRUE(
                    isLargeElevationDifference(*t, bed, std::nextafter(std::fabs(dz), 0.0)));
            }
            ++(inBed ? onBed : beyond);
        }
    }
    EXPECT_GT(onBed, 0);
    EXPECT_GT(beyond, 0);
}

}  // namespace
}  // namespace vorn
