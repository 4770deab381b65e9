// Populating a mesh: boundary loops, nodes along them, fills and refinement,
// on a planar bed so that every value taken from it can be checked.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "meshgen/NodeGeneration.h"
#include "model/Node.h"
#include "model/RandomSource.h"
#include "model/RivBound.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/ShallowNode.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

// z = 10 + x/100 + y/50.
double plane(double x, double y) { return 10 + x / 100 + y / 50; }

// Lays an 11 by 11 grid of bed nodes 30 apart, from -50 to 250 on both axes, each at the plane's
// height, and triangulates it; every test's geometry stays inside that square.
class NodeGenerationTest : public ::testing::Test {
protected:
    NodeGenerationTest() {
        for (int j = 0; j <= 10; ++j)
            for (int i = 0; i <= 10; ++i) {
                const double x = -50 + i * 30.0, y = -50 + j * 30.0;
                Node* n = bed.newNode(x, y);
                n->setPosition(x, y, plane(x, y));
            }
        bed.commitNewNodes();
        bed.triangulate();
    }

    // Twice the signed area of the first loop of `tin`'s boundary segments.
    static double loopArea(Tin& tin) {
        double area = 0;
        for (const Segment* s : each<Segment>(tin.boundarySegments))
            area += s->nodes[0]->x * s->nodes[1]->y - s->nodes[1]->x * s->nodes[0]->y;
        return area;
    }

    // All three tins share this one Shallow, declared first so that it is built before them and
    // destroyed after them.
    Shallow shallow;
    Tin bed{shallow};
    Tin boundary{shallow};
    Tin mesh{shallow};
    // A fixed seed makes the draw inside fillNodes repeat from run to run.
    MinstdRandom random{7};
};

TEST_F(NodeGenerationTest, LoopsAreStoredExternalCounterClockwiseInternalClockwise) {
    // Drawn clockwise; stored counter-clockwise.
    defineBoundary(boundary, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, true, bed);
    ASSERT_EQ(boundary.boundarySegments.count(), 4);
    // The square was drawn clockwise, so a positive area shows it was reversed when stored.
    EXPECT_GT(loopArea(boundary), 0);
    // An island drawn counter-clockwise is stored clockwise, after the outer loop.
    defineBoundary(boundary, {{40, 40}, {60, 40}, {60, 60}, {40, 60}}, false, bed);
    ASSERT_EQ(boundary.boundarySegments.count(), 8);
    double island = 0;
    // The island is appended after the outer loop, so the fifth to eighth segments are its own.
    int k = 0;
    for (const Segment* s : each<Segment>(boundary.boundarySegments))
        if (++k > 4) island += s->nodes[0]->x * s->nodes[1]->y - s->nodes[1]->x * s->nodes[0]->y;
    EXPECT_LT(island, 0);
    // Vertices take the bed's values; the island's inside is inactive.
    for (const Node* n : each<Node>(boundary.nodes)) EXPECT_NEAR(n->z, plane(n->x, n->y), 1e-5);
    // (50,50) lies inside the island square from 40 to 60; (20,20) lies between the island and the
    // outer loop.
    EXPECT_EQ(boundary.locate(50, 50)->status, toCode(ElementStatus::Inactive));
    EXPECT_EQ(boundary.locate(20, 20)->status, toCode(ElementStatus::Active));
}

TEST_F(NodeGenerationTest, BoundaryNodesOnASquareOfSide100WithSpacing10) {
    defineBoundary(boundary, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, bed);
    // The command asks for 10 and hands on 0.9 times it: each side gets 12 intervals.
    EXPECT_EQ(generateBoundaryNodes(mesh, 9.0, boundary, bed), 48);
    // Twelve intervals on each side give 11 nodes between the corners, so 4 x 11 + 4 corners = 48.
    EXPECT_EQ(mesh.newNodes.count(), 48);
    int fixed = 0, sliding = 0;
    for (const Node* n : each<Node>(mesh.newNodes)) {
        fixed += n->status == kFixed;
        sliding += n->status == kSliding;
        EXPECT_NEAR(n->z, plane(n->x, n->y), 1e-5);
    }
    // Only the four drawn vertices are fixed; the 44 nodes between them slide along their sides.
    EXPECT_EQ(fixed, 4);
    EXPECT_EQ(sliding, 44);
    // The segments form one closed chain, each 100/12 long.
    const auto* first = static_cast<const Segment*>(mesh.newBoundarySegments.head());
    const Segment* last = nullptr;
    // Checks that consecutive segments share an end node; the check after the loop closes the
    // chain back to the first node.
    for (const Segment* s : each<Segment>(mesh.newBoundarySegments)) {
        if (last) {
            EXPECT_EQ(last->nodes[1], s->nodes[0]);
        }
        EXPECT_NEAR(s->length(), 100.0 / 12, 1e-4);
        last = s;
    }
    EXPECT_EQ(last->nodes[1], first->nodes[0]);
}

TEST_F(NodeGenerationTest, ShortSidesGetNoNodeBetweenTheirVerticesAndKeepConditions) {
    defineBoundary(boundary, {{0, 0}, {5, 0}, {5, 5}, {0, 5}}, true, bed);
    // The head is the first drawn side, (0,0) to (5,0).
    auto* outflow = static_cast<RivBound*>(boundary.boundarySegments.head());
    outflow->code = 3;
    outflow->value = 12.5;
    // Sides of 5 are shorter than the spacing of 9, so only the four vertices are made, all fixed.
    EXPECT_EQ(generateBoundaryNodes(mesh, 9.0, boundary, bed), 4);
    for (const Node* n : each<Node>(mesh.newNodes)) EXPECT_EQ(n->status, kFixed);
    const auto* copied = static_cast<const RivBound*>(mesh.newBoundarySegments.head());
    EXPECT_EQ(copied->code, 3);
    EXPECT_EQ(copied->value, 12.5);
    EXPECT_EQ(generateBoundaryNodes(mesh, 0.0, boundary, bed), 4);  // nothing for no spacing
}

TEST_F(NodeGenerationTest, UniformFillLattice) {
    // The boundary spans -40 to 240, so the whole 100 by 50 fill rectangle lies inside it.
    defineBoundary(boundary, {{-40, -40}, {240, -40}, {240, 240}, {-40, 240}}, true, bed);
    // 100 by 50 with spacing 10: 11 columns of 9.0909, 7 rows of 7.1429.
    EXPECT_EQ(fillNodes(mesh, 10, 0, 0, 0, 100, 50, boundary, bed, boundary, random), 60);
    int shifted = 0;
    for (const Node* n : each<Node>(mesh.newNodes)) {
        // A node's row index is y divided by the row height 50/7, and it must be a whole number to
        // within 0.005.
        const double row = n->y / (50.0 / 7);
        const double rowIndex = std::round(row);
        EXPECT_NEAR(row, rowIndex, 0.005 / (50.0 / 7) + 1e-9);
        // Even rows are offset by half a column width (100/11), so adding 0.5 there must bring the
        // column to a whole number.
        const double column = n->x / (100.0 / 11) + (static_cast<int>(rowIndex) % 2 == 0 ? 0.5 : 0);
        EXPECT_GE(column - std::floor(column + 1e-9), -1e-9);
        EXPECT_LT(column - std::round(column), 0.005 / (100.0 / 11) + 1e-9);
        shifted += static_cast<int>(rowIndex) % 2 == 0;
        EXPECT_NEAR(n->z, plane(n->x, n->y), 1e-5);
    }
    // The 60 nodes form six rows of 10; rows 2, 4 and 6 are the even ones, giving 30.
    EXPECT_EQ(shifted, 30);  // rows 2, 4 and 6
    // Nodes are numbered on from one number drawn for the whole fill.
    EXPECT_EQ(mesh.lastNodeNumber, 1);
    EXPECT_EQ(fillNodes(mesh, 10, 90.5, 0, 0, 100, 50, boundary, bed, boundary, random), 0);
    // A spacing of zero adds no nodes.
    EXPECT_EQ(fillNodes(mesh, 0, 0, 0, 0, 100, 50, boundary, bed, boundary, random), 0);
}

TEST_F(NodeGenerationTest, RadialFillRingsAndRefusals) {
    defineBoundary(boundary, {{-40, -40}, {240, -40}, {240, 240}, {-40, 240}}, true, bed);
    // A zero count per ring or a first radius that is not positive is refused with -1, and no node
    // is added.
    EXPECT_EQ(fillRadial(mesh, 100, 100, 1, 0, 0, boundary, bed), -1);
    EXPECT_EQ(fillRadial(mesh, 100, 100, 0, 16, 0, boundary, bed), -1);
    EXPECT_EQ(fillRadial(mesh, 100, 100, -1, 16, 0, boundary, bed), -1);
    EXPECT_EQ(mesh.newNodes.count(), 0);

    const std::int32_t kept = fillRadial(mesh, 100, 100, 1, 16, 0, boundary, bed);
    EXPECT_EQ(kept, mesh.newNodes.count());
    // The first ring: 16 nodes at radius 1, the second turned by half a step at 1.320.
    const double growth = std::exp(std::numbers::pi / 8 / std::sqrt(2.0));
    EXPECT_NEAR(growth, 1.320, 5e-4);
    int onFirst = 0, onSecond = 0;
    for (const Node* n : each<Node>(mesh.newNodes)) {
        const double r = std::hypot(n->x - 100, n->y - 100);
        onFirst += std::fabs(r - 1) < 1e-9;
        onSecond += std::fabs(r - growth) < 1e-9;
    }
    EXPECT_EQ(onFirst, 16);
    EXPECT_EQ(onSecond, 16);
    // More than ten rings of 16 survive inside the boundary.
    EXPECT_GT(kept, 16 * 10);
}

TEST_F(NodeGenerationTest, BisectingCopiesTheConditionAndFixesTheNewNode) {
    defineBoundary(boundary, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, bed);
    // A spacing of 200 is longer than any side, so only the four corners and four segments are
    // made.
    generateBoundaryNodes(mesh, 200, boundary, bed);
    mesh.commitNewNodes();
    mesh.commitBoundary();
    // The first segment runs from (0,0) to (100,0), the bottom side.
    auto* bottom = static_cast<RivBound*>(mesh.boundarySegments.head());
    bottom->code = 1;
    bottom->value = 0.25;
    EXPECT_EQ(boundarySegmentNear(mesh, 50, 20), nullptr);  // 20 from the midpoint
    ASSERT_EQ(boundarySegmentNear(mesh, 50, 5), bottom);
    // Halfway along the bottom side puts the new node at (50,0).
    Node* n = bisectBoundarySegment(mesh, bottom, 0.5);
    EXPECT_NEAR(n->x, 50, 1e-9);
    EXPECT_EQ(n->status, kFixed);
    EXPECT_EQ(n->onBoundary, 1);
    // The bisected segment keeps its first node and now ends at the new node; the second half
    // follows it directly in the list and carries the same code and value.
    EXPECT_EQ(bottom->nodes[1], n);
    const auto* second = static_cast<const RivBound*>(static_cast<Element*>(bottom->next));
    EXPECT_EQ(second->nodes[0], n);
    EXPECT_EQ(second->code, 1);
    EXPECT_EQ(second->value, 0.25);
    EXPECT_EQ(mesh.boundarySegments.count(), 5);
}

TEST_F(NodeGenerationTest, RefineAndDeleteInARegion) {
    defineBoundary(boundary, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true, bed);
    generateBoundaryNodes(mesh, 20, boundary, bed);
    mesh.commitNewNodes();
    mesh.commitBoundary();
    mesh.enforceBoundary();
    // The region is a rectangle from -10 to 47.3 across and -10 to 110 up, so it takes the left
    // part of the square.
    Tin region(shallow);
    region.newNode(-10, -10);
    region.addBoundaryVertex(47.3, -10);
    region.addBoundaryVertex(47.3, 110);
    region.addBoundaryVertex(-10, 110);
    region.closeBoundary();
    region.commitNewNodes();
    region.enforceBoundary();

    // Counts the active triangles whose centroid lies left of 47.3; refineRegion's return must
    // match that count.
    int expected = 0;
    for (const Triangle* t : each<Triangle>(mesh.triangles)) {
        const double cx = (t->nodes[0]->x + t->nodes[1]->x + t->nodes[2]->x) / 3;
        expected += t->isActive() && cx < 47.3;
    }
    EXPECT_EQ(refineRegion(mesh, region, bed), expected);
    EXPECT_GT(expected, 0);
    // The bed is planar, so no centroid differs from it.
    EXPECT_EQ(refineLargeDifference(mesh, region, bed, 0.001), 0);

    // Only floating and sliding nodes go; the fixed corners stay.
    const std::int32_t deleted = deleteNodesInRegion(mesh, region);
    EXPECT_GT(deleted, 0);
    int fixedLeft = 0;
    for (const Node* n : each<Node>(mesh.nodes)) {
        if (n->x < 47.3) {
            EXPECT_TRUE(n->status == kFixed || n->status == kDeleted) << n->x;
        }
        // Left of 47.3, only the corners (0,0) and (0,100) are fixed; the sliding nodes between
        // them are deleted.
        fixedLeft += n->status == kFixed && n->x < 47.3;
    }
    EXPECT_EQ(fixedLeft, 2);
}

TEST_F(NodeGenerationTest, BreaklineChainEndsBecomeFixed) {
    Node* a = mesh.newNode(0, 0);
    Node* b = mesh.newNode(10, 0);
    Node* c = mesh.newNode(20, 0);
    mesh.commitNewNodes();
    a->status = b->status = c->status = kSliding;
    // Node b lies in both segments while a and c each lie in one, so only the chain's two ends
    // become fixed.
    mesh.breaklines.append(new Segment(1, a, b));
    mesh.breaklines.append(new Segment(2, b, c));
    fixBreaklineEnds(mesh);
    EXPECT_EQ(a->status, kFixed);
    EXPECT_EQ(b->status, kSliding);
    EXPECT_EQ(c->status, kFixed);
}

}  // namespace
}  // namespace vorn
