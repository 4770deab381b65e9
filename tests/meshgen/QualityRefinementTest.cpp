// Delaunay refinement of a triangulated mesh to a minimum quality index.
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>

#include "../UniqueTempFolder.h"
#include "MeshAlgorithmFixture.h"
#include "meshgen/MeshDoc.h"
#include "meshgen/MeshQuality.h"
#include "meshgen/QualityRefinement.h"
#include "model/RivBound.h"
#include "model/TinValidation.h"
#include "model/TopographyFile.h"
#include "platform/ScriptedPrompter.h"

namespace vorn {
namespace {

using testing::Xy;

class QualityRefinementTest : public testing::MeshAlgorithmFixture {
protected:
    // The rectangle (0,0)-(20,10) with fixed nodes 2.5 apart, its right side an
    // outflow at 101.5; a square island (8,4)-(12,6); a breakline of three
    // pieces; a few floating nodes that make slivers.
    void buildDomain() {
        planarBed(-1, -1, 21, 11, 100, 0.01, 0.02);
        std::vector<Node*> outer;
        for (double x = 0; x < 20; x += 2.5) outer.push_back(meshNode(x, 0, kFixed));
        for (double y = 0; y < 10; y += 2.5) outer.push_back(meshNode(20, y, kFixed));
        for (double x = 20; x > 0; x -= 2.5) outer.push_back(meshNode(x, 10, kFixed));
        for (double y = 10; y > 0; y -= 2.5) outer.push_back(meshNode(0, y, kFixed));
        loop(outer);
        for (RivBound* s : each<RivBound>(mesh.boundarySegments))
            if (s->nodes[0]->x == 20 && s->nodes[1]->x == 20) s->code = 3, s->value = 101.5;
        // Clockwise: islands are stored against the outer loop's sense.
        loop(meshNodes({{8, 4}, {8, 6}, {12, 6}, {12, 4}}, kFixed));
        const std::vector<Node*> line = meshNodes({{2, 2}, {3, 4.5}, {4, 6}, {5, 8}}, kFixed);
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            mesh.breaklines.append(
                new Segment(static_cast<std::int32_t>(i + 1), line[i], line[i + 1]));
        // (6.1, 1.2) stands just inside the diametral circle of the bottom
        // segment (5,0)-(7.5,0), (6.3, 1.25) just outside it.
        floating = meshNodes({{6.1, 1.2}, {6.3, 1.25}, {15, 8.9}, {15.2, 9.1}, {17, 3}, {14, 5}},
                             kFloating);
        for (Node* n : each<Node>(mesh.newNodes)) n->z = bedZ(n->x, n->y);
        triangulateMesh();
        ASSERT_EQ(mesh.enforceBreaklines(), 1);
    }

    std::vector<Node*> floating;

    std::set<std::pair<const Node*, const Node*>> activeSides() const {
        std::set<std::pair<const Node*, const Node*>> sides;
        for (const Triangle* t : each<Triangle>(mesh.triangles))
            if (t->isActive())
                for (int i = 0; i < 3; ++i) sides.insert({t->nodes[i], t->nodes[(i + 1) % 3]});
        return sides;
    }
};

struct RefinementCase {
    double minimumQI, maxArea;
    bool split;
};

class QualityRefinementCases : public QualityRefinementTest,
                               public ::testing::WithParamInterface<RefinementCase> {};

TEST_P(QualityRefinementCases, ReachTheMinimumAndKeepBoundaryBreaklinesAndConditions) {
    const RefinementCase c = GetParam();
    buildDomain();
    const std::int32_t segmentsBefore = mesh.boundarySegments.count();
    const std::int32_t nodesBefore = mesh.nodes.count();
    const double minimumBefore = minimumQI(mesh).minimumQI;
    ASSERT_LT(minimumBefore, 0.1);

    const QualityRefinementReport report =
        refineToQuality(mesh, bed, {c.minimumQI, c.maxArea, c.split});
    expectSound(mesh);
    EXPECT_FALSE(report.triangulationFailed);
    EXPECT_FALSE(report.hitLimit);
    EXPECT_EQ(mesh.nodes.count(), nodesBefore + report.nodesAdded - report.nodesRemoved);
    // Only the floating node in a segment's diametral circle went.
    EXPECT_EQ(report.nodesRemoved, 1);
    std::set<const Node*> kept;
    for (const Node* n : each<Node>(mesh.nodes)) kept.insert(n);
    EXPECT_EQ(kept.count(floating[0]), 0u);
    EXPECT_EQ(floating[0]->status, kDeleted);
    for (std::size_t i = 1; i < floating.size(); ++i) EXPECT_EQ(kept.count(floating[i]), 1u) << i;
    EXPECT_TRUE(mesh.nonConformingBreaklines().empty());

    // Every boundary segment is a side of an inside triangle, in its sense.
    const auto sides = activeSides();
    for (const Segment* s : each<Segment>(mesh.boundarySegments))
        EXPECT_EQ(sides.count({s->nodes[0], s->nodes[1]}), 1u)
            << s->nodes[0]->x << "," << s->nodes[0]->y;
    // The outflow side, split or not, still runs from (20,0) to (20,10) as outflow only.
    double outflowLength = 0;
    for (const RivBound* s : each<RivBound>(mesh.boundarySegments)) {
        const bool right = s->nodes[0]->x == 20 && s->nodes[1]->x == 20;
        EXPECT_EQ(s->code, right ? 3 : 0);
        if (right) {
            EXPECT_EQ(s->value, 101.5);
            outflowLength += s->length();
        }
    }
    EXPECT_DOUBLE_EQ(outflowLength, 10.0);
    for (const Node* n : each<Node>(mesh.nodes))
        EXPECT_NEAR(n->z, bedZ(n->x, n->y), 1e-9) << n->x << "," << n->y;

    if (!c.split) {
        EXPECT_EQ(report.segmentsSplit, 0);
        EXPECT_EQ(mesh.boundarySegments.count(), segmentsBefore);
        EXPECT_GT(report.minimumQI, minimumBefore);
        return;
    }
    EXPECT_TRUE(report.unmended.empty());
    EXPECT_GE(report.minimumQI, c.minimumQI);
    EXPECT_EQ(report.minimumQI, minimumQI(mesh).minimumQI);
    EXPECT_GT(report.segmentsSplit, 0);
    for (const Triangle* t : each<Triangle>(mesh.triangles)) {
        if (!t->isActive()) continue;
        EXPECT_GE(t->qualityIndex(), c.minimumQI);
        if (c.maxArea > 0) {
            EXPECT_LE(std::fabs(t->area), c.maxArea);
        }
    }
    // Split nodes slide along fixed boundaries and breaklines.
    for (const Segment* s : each<Segment>(mesh.boundarySegments))
        EXPECT_NE(s->nodes[1]->status, kFloating);
}

INSTANTIATE_TEST_SUITE_P(Settings, QualityRefinementCases,
                         ::testing::Values(RefinementCase{0.3, 0, true},
                                           RefinementCase{0.5, 0, true},
                                           RefinementCase{0.3, 1.5, true},
                                           RefinementCase{0.3, 0, false}));

TEST_F(QualityRefinementTest, ASharpCornerEndsTheWorkAndIsReported) {
    planarBed(-1, -1, 21, 5, 100, 0.01, 0.02);
    // A 10 degree corner at the origin.
    const double tip = std::tan(10.0 * std::numbers::pi / 180) * 20;
    std::vector<Node*> outer;
    for (double x = 0; x < 20; x += 2) outer.push_back(meshNode(x, 0, kFixed));
    for (double x = 20; x > 0; x -= 2) outer.push_back(meshNode(x, x / 20 * tip, kFixed));
    loop(outer);
    triangulateMesh();

    const QualityRefinementReport report = refineToQuality(mesh, bed, {0.3, 0, true});
    expectSound(mesh);
    EXPECT_FALSE(report.hitLimit);
    EXPECT_FALSE(report.triangulationFailed);
    ASSERT_FALSE(report.unmended.empty());
    EXPECT_EQ(report.sharpCorners, static_cast<std::int32_t>(report.unmended.size()));
    for (const Triangle* t : report.unmended) {
        const Node* corner = outer.front();
        EXPECT_GE(t->indexOfNode(corner), 0);
    }
}

// Scattered nodes in an open rectangle: refinement alone leaves the mean
// quality near 0.65, the closing node moves lift it near 0.78.
TEST_F(QualityRefinementTest, TheMeanQualityIsRaisedAndTheMinimumKept) {
    planarBed(-1, -1, 61, 31, 100, 0.01, 0.02);
    std::vector<Node*> outer;
    for (double x = 0; x < 60; x += 3) outer.push_back(meshNode(x, 0, kFixed));
    for (double y = 0; y < 30; y += 3) outer.push_back(meshNode(60, y, kFixed));
    for (double x = 60; x > 0; x -= 3) outer.push_back(meshNode(x, 30, kFixed));
    for (double y = 30; y > 0; y -= 3) outer.push_back(meshNode(0, y, kFixed));
    loop(outer);
    // A fixed scatter (a linear congruential sequence) rather than a grid.
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
    };
    for (int i = 0; i < 150; ++i) meshNode(1 + 58 * next(), 1 + 28 * next(), kFloating);
    for (Node* n : each<Node>(mesh.newNodes)) n->z = bedZ(n->x, n->y);
    triangulateMesh();

    const QualityRefinementReport report = refineToQuality(mesh, bed, {0.3, 0, true});
    expectSound(mesh);
    EXPECT_TRUE(report.unmended.empty());
    EXPECT_GE(report.meanQI, 0.75);
    // Still Delaunay, so that the mesh read back from its nodes is the same.
    EXPECT_TRUE(validate(mesh, true).empty());
    double sum = 0;
    int count = 0;
    for (const Triangle* t : each<Triangle>(mesh.triangles)) {
        if (!t->isActive()) continue;
        EXPECT_GE(t->qualityIndex(), 0.3);
        sum += t->qualityIndex();
        ++count;
    }
    ASSERT_GT(count, 0);
    EXPECT_NEAR(report.meanQI, sum / count, 1e-12);
    for (const Node* n : each<Node>(mesh.nodes))
        EXPECT_NEAR(n->z, bedZ(n->x, n->y), 1e-9) << n->x << "," << n->y;
}

// A ring of water 0.1 m wide at its narrowest between an island and the outer
// bank, drawn with segments of 5 m and longer: mending it takes segments much
// shorter than any drawn one, and no corner there is sharp.
TEST_F(QualityRefinementTest, ANarrowPassageIsMendedBelowTheDrawnSegmentLengths) {
    planarBed(-1, -1, 41, 21, 100, 0.01, 0.02);
    std::vector<Node*> outer;
    for (double x = 0; x < 40; x += 8) outer.push_back(meshNode(x, 0, kFixed));
    for (double y = 0; y < 20; y += 5) outer.push_back(meshNode(40, y, kFixed));
    for (double x = 40; x > 0; x -= 8) outer.push_back(meshNode(x, 20, kFixed));
    for (double y = 20; y > 0; y -= 5) outer.push_back(meshNode(0, y, kFixed));
    loop(outer);
    loop(meshNodes({{4, 0.1}, {4, 19.9}, {36, 19.9}, {36, 0.1}}, kFixed));
    triangulateMesh();
    ASSERT_LT(minimumQI(mesh).minimumQI, 0.1);

    const QualityRefinementReport report = refineToQuality(mesh, bed, {0.3, 0, true});
    expectSound(mesh);
    EXPECT_FALSE(report.hitLimit);
    EXPECT_FALSE(report.triangulationFailed);
    EXPECT_TRUE(report.unmended.empty());
    EXPECT_EQ(report.sharpCorners, 0);
    EXPECT_GE(report.minimumQI, 0.3);
    double shortest = 5;
    for (const Segment* s : each<Segment>(mesh.boundarySegments))
        shortest = std::min(shortest, s->length());
    // Below half a quarter of the shortest drawn segment.
    EXPECT_LT(shortest, 5.0 / 8);
}

}  // namespace
}  // namespace vorn
