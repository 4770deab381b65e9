// The mesh quality report against a small mesh worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "meshgen/QualityReport.h"
#include "model/Node.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

// Nodes, in list order (number = 10 x position, so that positions and numbers differ):
//   1 g (1, 2.01)   2 a (0, 0)   3 f (2, -1)   4 b (2, 0)
//   5 c (0, 2)      6 d (2, 2)   7 e (2 + sqrt 3, 1)
//
//        g                         T5 = c d g  outside (status 0), a sliver
//   c ------- d                    T1 = a b c  right isosceles, area 2
//   | \  T2   | \                  T2 = b d c  right isosceles, area 2
//   |  \      |  e                 T3 = b e d  equilateral, area sqrt 3
//   | T1 \    | /   T3             T4 = a f b  right, legs 2 and 1, area 1
//   a ------- b
//     ` T4    |
//          `  f
// Triangle list: T5, T1, T2, T3, T4, so the numbers are T5 1, T1 2, T2 3, T3 4, T4 5.
class QualityReportTest : public ::testing::Test {
protected:
    QualityReportTest() {
        const double s3 = std::sqrt(3.0);
        const double xy[7][2] = {{1, 2.01}, {0, 0}, {2, -1}, {2, 0}, {0, 2}, {2, 2}, {2 + s3, 1}};
        for (int i = 0; i < 7; ++i) {
            nodes[i] = shallow.makeNode(10 * (i + 1), xy[i][0], xy[i][1], 0);
            mesh.nodes.append(nodes[i]);
        }
        Node *g = nodes[0], *a = nodes[1], *f = nodes[2], *b = nodes[3], *c = nodes[4],
             *d = nodes[5], *e = nodes[6];
        t5 = add(c, d, g);
        t1 = add(a, b, c);
        t2 = add(b, d, c);
        t3 = add(b, e, d);
        t4 = add(a, f, b);
        t5->status = toCode(ElementStatus::Inactive);
        // Neighbour i lies across the side opposite corner i.
        link(t1, 0, t2, 1);  // b-c
        link(t1, 2, t4, 1);  // a-b
        link(t2, 2, t3, 1);  // b-d
        link(t2, 0, t5, 2);  // d-c, to the outside sliver
    }
    Triangle* add(Node* p0, Node* p1, Node* p2) {
        auto* t = new Triangle(mesh.triangles.count() + 1, p0, p1, p2);
        mesh.triangles.append(t);
        return t;
    }
    static void link(Triangle* s, int i, Triangle* t, int j) {
        s->neighbours[i] = t;
        t->neighbours[j] = s;
    }

    Shallow shallow;
    Tin mesh{shallow};
    Node* nodes[7] = {};
    Triangle *t1 = nullptr, *t2 = nullptr, *t3 = nullptr, *t4 = nullptr, *t5 = nullptr;
};

TEST_F(QualityReportTest, FiguresOfTheHandWorkedMesh) {
    const QualityReport r = makeQualityReport(mesh);

    EXPECT_EQ(r.elements, 4);  // T5 is outside
    EXPECT_EQ(r.nodes, 7);
    // QI = (4/3) sin sin sin: T1, T2 (4/3)(1)(1/2) = 2/3; T3 (4/3)(sqrt 3/2)^3 = sqrt 3/2;
    // T4 (4/3)(1)(1/sqrt 5)(2/sqrt 5) = 8/15. Sorted: 8/15, 2/3, 2/3, sqrt 3/2.
    const double t4qi = 8.0 / 15, rightQi = 2.0 / 3, equilateral = std::sqrt(3.0) / 2;
    EXPECT_NEAR(r.minimumQI, t4qi, 1e-12);
    EXPECT_NEAR(r.meanQI, (t4qi + 2 * rightQi + equilateral) / 4, 1e-12);
    // Positions p * 3: 0.15 -> 8/15 + 0.15 (2/3 - 8/15) = 0.55333...;
    // 0.75 -> 8/15 + 0.75 (2/15) = 0.63333...; 1.5 -> between 2/3 and 2/3.
    EXPECT_NEAR(r.percentile5QI, t4qi + 0.15 * (rightQi - t4qi), 1e-12);
    EXPECT_NEAR(r.percentile25QI, 19.0 / 30, 1e-12);
    EXPECT_NEAR(r.medianQI, rightQi, 1e-12);
    // T4's angle at a is atan(1/2) = 26.565 degrees; the right angles are the largest.
    EXPECT_NEAR(r.smallestAngle, std::atan(0.5) * 180 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(r.largestAngle, 90.0, 1e-9);
    // 8/15 in bin 5, 2/3 twice in bin 6, 0.866 in bin 8.
    const std::array<std::int32_t, 10> bins = {0, 0, 0, 0, 0, 1, 2, 0, 1, 0};
    EXPECT_EQ(r.histogram, bins);
    // T1 (area 2) against T4 (area 1); the sliver T5 beside T2 is outside and
    // does not count, T2 against T3 is only 2 / sqrt 3.
    EXPECT_NEAR(r.largestAreaRatio, 2.0, 1e-12);
    EXPECT_EQ(r.areaRatioTriangles, (std::array<std::int32_t, 2>{2, 5}));
    // Positions of the corners: T1 a b c = 2 4 5 -> 3; T2 4 6 5 -> 2; T3 b e d =
    // 4 7 6 -> 3; T4 a f b = 2 3 4 -> 2. T5 (5 6 1 -> 5) is outside.
    EXPECT_EQ(r.band, 3);

    // Worst first; T1 and T2 have the same QI, and T1 comes first in the list.
    ASSERT_EQ(r.worst.size(), 4u);
    const std::int32_t order[] = {5, 2, 3, 4};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(r.worst[i].number, order[i]) << i;
    EXPECT_NEAR(r.worst[0].qi, t4qi, 1e-12);
    EXPECT_NEAR(r.worst[0].centroidX, 4.0 / 3, 1e-12);
    EXPECT_NEAR(r.worst[0].centroidY, -1.0 / 3, 1e-12);
    EXPECT_EQ(r.worst[0].extent, (std::array<double, 4>{0, -1, 2, 0}));
}

TEST_F(QualityReportTest, WorstListKeepsTheTenSmallestAndTheViewCentresOnOne) {
    // Twelve more inside triangles, each a narrower copy of a right triangle,
    // appended after the first five: QI falls with the height h (legs 1 and h).
    for (int k = 1; k <= 12; ++k) {
        const double h = 1.0 / (k + 1);
        Node* p = shallow.makeNode(0, 10.0 * k, 10, 0);
        Node* q = shallow.makeNode(0, 10.0 * k + 1, 10, 0);
        Node* s = shallow.makeNode(0, 10.0 * k + 1, 10 + h, 0);
        for (Node* n : {p, q, s}) mesh.nodes.append(n);
        add(p, q, s);
    }
    const QualityReport r = makeQualityReport(mesh);
    EXPECT_EQ(r.elements, 16);
    ASSERT_EQ(r.worst.size(), 10u);
    // The narrowest (k = 12, number 17) first, then k = 11, ... down to k = 3.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(r.worst[i].number, 17 - std::int32_t(i)) << i;
    for (std::size_t i = 1; i < 10; ++i) EXPECT_LE(r.worst[i - 1].qi, r.worst[i].qi);

    // Four times the larger side (1) across, centred on the centroid.
    const WorldBox box = worldBoxAround(r.worst[0]);
    EXPECT_NEAR(box.centreX(), r.worst[0].centroidX, 1e-12);
    EXPECT_NEAR(box.centreY(), r.worst[0].centroidY, 1e-12);
    EXPECT_NEAR(box.width(), 4.0, 1e-12);
    EXPECT_NEAR(box.height(), 4.0, 1e-12);
}

TEST(QualityReportEmptyTest, AMeshWithoutInsideTrianglesReportsZeros) {
    Shallow shallow;
    Tin mesh(shallow);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}})
        mesh.nodes.append(shallow.makeNode(0, x, y, 0));
    auto* outside =
        new Triangle(1, static_cast<Node*>(mesh.nodes.at(1)), static_cast<Node*>(mesh.nodes.at(2)),
                     static_cast<Node*>(mesh.nodes.at(3)));
    outside->status = toCode(ElementStatus::Inactive);
    mesh.triangles.append(outside);

    const QualityReport r = makeQualityReport(mesh);
    EXPECT_EQ(r.elements, 0);
    EXPECT_EQ(r.nodes, 3);
    EXPECT_EQ(r.minimumQI, 0.0);
    EXPECT_EQ(r.largestAreaRatio, 0.0);
    EXPECT_EQ(r.band, 0);
    EXPECT_TRUE(r.worst.empty());
    for (std::int32_t count : r.histogram) EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace vorn
