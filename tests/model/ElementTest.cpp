/*
 * Unit tests for the geometry of segments and triangles built over hand-placed nodes. They cover
 * signed side and length measures, clamped and planar interpolation of node values, crossing
 * tests, shape quality, and the walk steps that pick which neighbour to move to toward a point.
 * Each test builds nodes on the stack, links elements to them by pointer and checks results worked
 * out by hand, including the −1, 0 or nullptr answers given for a missing node. Neighbour links
 * are set with setNeighbour before the step calls, since a step returns one of those links.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/Node.h"
#include "model/RivBound.h"
#include "model/Segment.h"
#include "model/ShallowNode.h"
#include "model/Triangle.h"

namespace {

using namespace vorn;

// The expected values match the cross product (b − a) × (p − a), taken from working positions, so
// length 5 is the 3-4-5 triangle from (0, 0) to (3, 4).
TEST(Segment, MeasuresUseWorkingPositions) {
    Node a(1, 0, 0, 0), b(2, 3, 4, 0), p(3, 0, 0, 0);
    b.setPosition(3, 4, 0);
    a.setWorkingPosition(0, 0, 0);
    Segment s(1, &a, &b);
    EXPECT_EQ(s.status, toCode(ElementStatus::Active));
    EXPECT_DOUBLE_EQ(s.length(), 5.0);

    p.setWorkingPosition(0, 5, 0);  // stored (0, 0) would be on the line
    // (3, 4) × (0, 5) = 3·5 − 4·0 = 15, so p lies left of a→b.
    EXPECT_DOUBLE_EQ(s.sideOf(&p), 15.0);
    p.setWorkingPosition(3, 0, 0);
    // (3, 4) × (3, 0) = 3·0 − 4·3 = −12, so p lies right of the line.
    EXPECT_DOUBLE_EQ(s.sideOf(&p), -12.0);
    p.setWorkingPosition(6, 8, 0);
    // (6, 8) is twice b and lies on the line, so the product is exactly 0.
    EXPECT_EQ(s.sideOf(&p), 0.0);
    // A null point gives −1 rather than a side.
    EXPECT_EQ(s.sideOf(nullptr), -1.0);

    p.setWorkingPosition(1.5, 6, 0);
    // The midpoint of (0, 0)-(3, 4) is (1.5, 2), so (1.5, 6) lies 4 above it.
    EXPECT_DOUBLE_EQ(s.distanceFromMidpoint(&p), 4.0);
    EXPECT_EQ(s.distanceFromMidpoint(nullptr), -1.0);

    Segment broken(2, &a, nullptr);
    // With a null end there is nothing to measure, and length reports −1.
    EXPECT_EQ(broken.length(), -1.0);
}

TEST(Segment, SideOfHasExactSignNearTheLine) {
    // The start lies one ulp above the line y = x through the other two points;
    // the plain product form rounds this to 0.
    Node a(1, 0.5, std::nextafter(0.5, 1.0), 0), b(2, 12.0, 12.0, 0), p(3, 24.0, 24.0, 0);
    Segment s(1, &a, &b);
    // With the start ε above y = x, the exact product is 11.5(23.5 − ε) − (11.5 − ε)·23.5 = 12ε,
    // so only a positive sign passes.
    EXPECT_GT(s.sideOf(&p), 0.0);
}

TEST(Segment, InterpolateAlongClampsT) {
    ShallowNode a(1, 0, 0, 10, 0.1, 1, 0, 0), b(2, 4, 0, 20, 0.5, 1, 0, 0);
    Segment s(1, &a, &b);
    struct Case {
        double t, x, z;
    };
    // t below 0 or above 1 is clamped to the ends, so −1 gives a's (x, z) = (0, 10) and 2 gives
    // b's (4, 20), while 0.25 gives x = 0.25·4 = 1 and z = 10 + 0.25·10 = 12.5.
    for (const Case c : {Case{-1, 0, 10}, Case{0.25, 1, 12.5}, Case{2, 4, 20}}) {
        // A fresh target each round, so no value carries over from the previous case.
        ShallowNode n(3, 0, 0, 0, 0, 0, 0, 0);
        s.interpolateAlong(c.t, &n);
        EXPECT_DOUBLE_EQ(n.x, c.x) << "t = " << c.t;
        EXPECT_DOUBLE_EQ(n.z, c.z) << "t = " << c.t;
    }
}

// Nodes on a small grid for the crossing cases.
class CrossTest : public ::testing::Test {
protected:
    // Numbers nodes 1, 2, … in creation order; each unique_ptr keeps its node at one address while
    // the vector grows, so segments may hold the returned pointer.
    Node* at(double x, double y) {
        nodes.push_back(std::make_unique<Node>(static_cast<int>(nodes.size()) + 1, x, y, 0));
        return nodes.back().get();
    }
    std::vector<std::unique_ptr<Node>> nodes;
};

TEST_F(CrossTest, CrossTestCases) {
    Node* o = at(0, 0);
    Node* e = at(2, 0);
    const Segment base(1, o, e);
    struct Case {
        const char* what;
        Segment other;
        int baseAgainstOther;
        int otherAgainstBase;
    };
    // Across the rows, crossTest gives −1 when the calling segment's ends lie on opposite sides of
    // the other's line or one lies on it, 1 when both lie on one side, and 0 for a shared node or
    // parallel lines; the last two rows show the answer depends on which segment calls.
    Case cases[] = {
        {"proper crossing", Segment(2, at(1, -1), at(1, 1)), -1, -1},
        {"shared end node", Segment(3, e, at(3, 1)), 0, 0},
        {"parallel", Segment(4, at(0, 1), at(2, 1)), 0, 0},
        {"collinear overlapping", Segment(5, at(1, 0), at(3, 0)), 0, 0},
        {"touching at an end point", Segment(6, at(2, -1), at(2, 1)), -1, -1},
        // other stops short of base's line, while base's line passes through other
        {"base reaches, other stops short", Segment(7, at(1, 1), at(1, 3)), -1, 1},
        {"apart", Segment(8, at(5, -1), at(5, 1)), 1, -1},
    };
    for (Case& c : cases) {
        EXPECT_EQ(base.crossTest(&c.other), c.baseAgainstOther) << c.what;
        EXPECT_EQ(c.other.crossTest(&base), c.otherAgainstBase) << c.what;
    }
}

// The result is where the other segment crosses base, as a fraction of base: quarter crosses at x
// = 1 of a base 4 long, giving 0.25. The same or reversed segment and a crossing past the end give
// −1, a shared end node or a parallel segment give 0.
TEST_F(CrossTest, CrossParameter) {
    Node* o = at(0, 0);
    Node* e = at(4, 0);
    const Segment base(1, o, e);
    const Segment same(2, o, e), reversed(3, e, o), sharing(4, e, at(5, 5));
    const Segment parallel(5, at(0, 1), at(4, 1));
    const Segment quarter(6, at(1, -1), at(1, 1));
    const Segment beyond(7, at(6, -1), at(6, 1));
    EXPECT_EQ(base.crossParameter(&same), -1.0);
    EXPECT_EQ(base.crossParameter(&reversed), -1.0);
    EXPECT_EQ(base.crossParameter(&sharing), 0.0);
    EXPECT_EQ(base.crossParameter(&parallel), 0.0);
    EXPECT_DOUBLE_EQ(base.crossParameter(&quarter), 0.25);
    EXPECT_EQ(base.crossParameter(&beyond), -1.0);
}

TEST(Segment, StepTowardTakesThePointsSide) {
    Node a(1, 0, 0, 0), b(2, 1, 0, 0), left(3, 0.5, 1, 0), right(4, 0.5, -1, 0), on(5, 3, 0, 0);
    Segment s(1, &a, &b), l(2, nullptr, nullptr), r(3, nullptr, nullptr);
    s.setNeighbour(0, &l);
    s.setNeighbour(1, &r);
    // Neighbour 0 is taken for a point left of a→b and neighbour 1 otherwise, so on, with sideOf
    // 0, also goes to neighbour 1.
    EXPECT_EQ(s.stepToward(&left), &l);
    EXPECT_EQ(s.stepToward(&right), &r);
    EXPECT_EQ(s.stepToward(&on), &r);
    EXPECT_EQ(s.stepToward(nullptr), nullptr);
}

TEST(Element, SettersIgnoreOutOfRangeAndIndexLookups) {
    Node a(1, 0, 0, 0), b(2, 1, 0, 0), c(3, 0, 1, 0), d(4, 5, 5, 0);
    Segment s(1, &a, &b);
    // Index 2 on a segment and 3 on a triangle are one past the last slot; the setters drop them
    // and leave the existing links unchanged.
    s.setNode(2, &d);
    s.setNeighbour(2, &s);
    EXPECT_EQ(s.node(0), &a);
    EXPECT_EQ(s.node(1), &b);
    EXPECT_EQ(s.neighbour(1), nullptr);
    EXPECT_EQ(s.indexOfNode(&b), 1);
    EXPECT_EQ(s.indexOfNode(&d), -1);

    Triangle t(1, &a, &b, &c), u(2, &a, &b, &c);
    t.setNode(3, &d);
    t.setNeighbour(3, &u);
    t.setSide(3, &s);
    EXPECT_EQ(t.indexOfNode(&c), 2);
    EXPECT_EQ(t.indexOfNode(&d), -1);
    // The neighbour set at slot 3 was dropped, so u is not found.
    EXPECT_EQ(t.indexOfNeighbour(&u), -1);

    // The same element across two sides: the highest index wins.
    t.setNeighbour(0, &u);
    t.setNeighbour(2, &u);
    EXPECT_EQ(t.indexOfNeighbour(&u), 2);
    // Slot 1 was never set and is still null, so looking up nullptr finds it.
    EXPECT_EQ(t.indexOfNeighbour(nullptr), 1);
    t.setSide(1, &s);
    EXPECT_EQ(t.side(1), &s);
    // The earlier setSide at slot 3 was dropped, so slot 0 still holds no side.
    EXPECT_EQ(t.side(0), nullptr);
}

TEST(Triangle, AreaIncircleAndDirectedSides) {
    Node a(1, 0, 0, 0), b(2, 1, 0, 0), c(3, 0, 1, 0);
    Triangle ccw(1, &a, &b, &c), cw(2, &a, &c, &b), broken(3, &a, nullptr, &c);
    // (1, 0) × (0, 1) = 1, halved to 0.5 for counter-clockwise corners; computeArea also stores
    // the value in area.
    EXPECT_DOUBLE_EQ(ccw.computeArea(), 0.5);
    EXPECT_DOUBLE_EQ(ccw.area, 0.5);
    // Swapping two corners flips the sign; a null corner gives −1.
    EXPECT_DOUBLE_EQ(cw.computeArea(), -0.5);
    EXPECT_EQ(broken.computeArea(), -1.0);

    // The circle through the corners has centre (0.5, 0.5) and radius √0.5 ≈ 0.71; the points lie
    // √0.32 ≈ 0.57, √0.5 and √0.72 ≈ 0.85 from the centre, giving positive, exactly 0 and
    // negative.
    Node inside(4, 0.9, 0.9, 0), onCircle(5, 1, 1, 0), outside(6, 1.1, 1.1, 0);
    EXPECT_GT(ccw.incircle(&inside), 0.0);
    EXPECT_EQ(ccw.incircle(&onCircle), 0.0);
    EXPECT_LT(ccw.incircle(&outside), 0.0);

    Segment forward(1, &b, &c), backward(2, &c, &b), wrap(3, &c, &a);
    // A side matches when its ends follow the corner order a→b→c→a, including the wrap c→a; the
    // result is the triangle itself or null.
    EXPECT_EQ(ccw.hasDirectedSide(&forward), &ccw);
    EXPECT_EQ(ccw.hasDirectedSide(&wrap), &ccw);
    EXPECT_EQ(ccw.hasDirectedSide(&backward), nullptr);
}

TEST(Triangle, QualityIndexRatesShape) {
    Node a(1, 0, 0, 0), b(2, 2, 0, 0), apex(3, 1, std::sqrt(3.0), 0), c(4, 0, 2, 0);
    Node flat(5, 4, 0, 0);
    const Triangle equilateral(1, &a, &b, &apex), rightIsosceles(2, &a, &b, &c);
    const Triangle clockwise(3, &a, &c, &b), degenerate(4, &a, &b, &flat);
    const Triangle broken(5, &a, nullptr, &b);
    EXPECT_NEAR(equilateral.qualityIndex(), std::sqrt(3.0) / 2, 1e-12);
    EXPECT_NEAR(rightIsosceles.qualityIndex(), 2.0 / 3.0, 1e-12);
    // The sign follows corner order, so the clockwise copy scores −2/3; three collinear corners or
    // a null corner give 0.
    EXPECT_NEAR(clockwise.qualityIndex(), -2.0 / 3.0, 1e-12);
    EXPECT_EQ(degenerate.qualityIndex(), 0.0);
    EXPECT_EQ(broken.qualityIndex(), 0.0);
}

TEST(Triangle, InterpolationIsLinearOverThePlane) {
    ShallowNode a(1, 0, 0, 10, 0.1, 1, 0, 0), b(2, 3, 0, 13, 0.4, 1, 0, 0),
        c(3, 0, 3, 19, 0.7, 1, 0, 0);
    // The corner values fit z = 10 + x + 3y and roughness = 0.1 + 0.1x + 0.2y.
    Triangle t(1, &a, &b, &c);
    ShallowNode n(4, 0, 0, 0, 0, 0, 0, 0);

    t.interpolateAt(3, 0, &n);  // corner: its values exactly
    EXPECT_EQ(n.z, 13.0);
    EXPECT_EQ(n.roughness, 0.4);
    EXPECT_EQ(n.x, 3.0);

    t.interpolateAt(1.5, 1.5, &n);  // midpoint of side b-c
    // At (1.5, 1.5): z = 10 + 1.5 + 4.5 = 16 and roughness = 0.1 + 0.15 + 0.3 = 0.55.
    EXPECT_DOUBLE_EQ(n.z, 16.0);
    EXPECT_DOUBLE_EQ(n.roughness, 0.55);

    t.interpolateAt(-3, 0, &n);  // outside: the plane z = 10 + x + 3y extends
    EXPECT_DOUBLE_EQ(n.z, 7.0);
    EXPECT_DOUBLE_EQ(n.x, -3.0);

    // The node is moved to (1, 1) and committed before interpolateAtNode; there z = 10 + 1 + 3 =
    // 14.
    n.setWorkingPosition(1, 1, 0);
    n.commitPosition();
    t.interpolateAtNode(&n);
    EXPECT_DOUBLE_EQ(n.z, 14.0);

    // The centroid of (0, 0), (3, 0), (0, 3) is (1, 1), and its roughness is the mean (0.1 + 0.4 +
    // 0.7) / 3 = 0.4.
    t.interpolateCentroid(&n);
    EXPECT_DOUBLE_EQ(n.x, 1.0);
    EXPECT_DOUBLE_EQ(n.y, 1.0);
    EXPECT_DOUBLE_EQ(n.z, 14.0);
    EXPECT_DOUBLE_EQ(n.roughness, 0.4);
}

// Triangle (0,0) (1,0) (0,1) with a distinct marker element across each side.
class StepTest : public ::testing::Test {
protected:
    Node a{1, 0, 0, 0}, b{2, 1, 0, 0}, c{3, 0, 1, 0};
    Triangle t{1, &a, &b, &c};
    // Node-less segments serve as markers; only their addresses are compared.
    Segment across0{10, nullptr, nullptr}, across1{11, nullptr, nullptr},
        across2{12, nullptr, nullptr};
    StepTest() {
        t.setNeighbour(0, &across0);
        t.setNeighbour(1, &across1);
        t.setNeighbour(2, &across2);
    }
};

TEST_F(StepTest, TriangleStepsAcrossFirstSideThePointIsBeyond) {
    struct Case {
        double x, y;
        Element* expected;
        const char* what;
    };
    // Neighbour k lies across the side opposite corner k: side (P0,P1) leads to across2, (P1,P2)
    // to across0 and (P2,P0) to across1.
    const Case cases[] = {
        {0.2, 0.2, &t, "inside"},
        {0.5, 0.0, &t, "on a side"},
        {0.5, -1e-8, &t, "within the tolerance below (P0,P1)"},
        {0.5, -1e-6, &across2, "below (P0,P1)"},
        {1.0, 1.0, &across0, "beyond (P1,P2)"},
        {-1.0, 0.5, &across1, "left of (P2,P0)"},
        // beyond both (P0,P1) and (P2,P0): the first side in order decides
        {-1.0, -1.0, &across2, "below-left"},
    };
    // A point 1e-8 outside a side still counts as inside and one 1e-6 outside does not, so the
    // tolerance lies between those distances.
    for (const Case& row : cases) {
        const Node p(9, row.x, row.y, 0);
        EXPECT_EQ(t.stepToward(&p), row.expected) << row.what;
    }
    EXPECT_EQ(t.stepToward(nullptr), nullptr);
}

TEST_F(StepTest, StepToCornerPassesThroughSegments) {
    // Below side (P0,P1) lies a breakline from a to b, and below it triangle u.
    Node d(4, 1, -1, 0);
    // u has corners (0, 0), (1, −1), (1, 0) in counter-clockwise order and shares side a-b with t.
    Triangle u(2, &a, &d, &b);
    Segment breakline(20, &a, &b);
    // t lies left of a→b and u right, matching the neighbour order of Segment::stepToward.
    breakline.setNeighbour(0, &t);
    breakline.setNeighbour(1, &u);
    t.setNeighbour(2, &breakline);

    // b is a corner of t, so the walk has arrived and t is returned.
    EXPECT_EQ(t.stepToCorner(&b), &t);
    const Node below(9, 0.5, -0.5, 0);
    // The point lies beyond the side held by the breakline; the result is the triangle past it,
    // not the breakline itself.
    EXPECT_EQ(t.stepToCorner(&below), &u);
    const Node inside(9, 0.2, 0.2, 0);
    EXPECT_EQ(t.stepToCorner(&inside), &t);
    EXPECT_EQ(breakline.boundaryCode(), 0);
}

}  // namespace
