// ContourSet: levels, the crossing points on the triangle sides, which end of
// a piece comes first, the single-line and depth rules, and that pieces of
// neighbouring triangles meet exactly while keeping nodes of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/ContourSet.h"
#include "model/Node.h"
#include "model/RandomSource.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/ShallowNode.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

double level(double multiple) { return multiple + 0.00001; }

std::vector<double> levelsOf(ContourSet& set) {
    std::vector<double> levels;
    for (Segment* s = set.firstSegment(); s != nullptr; s = set.nextSegment())
        levels.push_back(s->nodes[0]->z);
    return levels;
}

std::set<double> distinct(const std::vector<double>& values) {
    return {values.begin(), values.end()};
}

// One triangle P0 = (0, 0), P1 = (4, 0), P2 = (0, 4), made by hand so that the
// side order s1 = (P0, P1), s2 = (P1, P2), s3 = (P2, P0) is known. Each corner
// carries the same value as elevation and as depth.
void buildTriangle(Tin& tin, const double (&values)[3],
                   std::int32_t status = toCode(ElementStatus::Active)) {
    const double xy[3][2] = {{0, 0}, {4, 0}, {0, 4}};
    Node* corners[3];
    for (int i = 0; i < 3; ++i) {
        corners[i] = tin.newNode(xy[i][0], xy[i][1]);
        corners[i]->z = values[i];
        static_cast<ShallowNode*>(corners[i])->depth = values[i];
    }
    tin.commitNewNodes();
    auto* t = new Triangle(1, corners[0], corners[1], corners[2]);
    t->status = status;
    tin.triangles.append(t);
}

struct Piece {
    double z, x0, y0, x1, y1;
};

struct CutCase {
    const char* name;
    double values[3];
    double interval;
    std::int32_t status;
    std::vector<Piece> pieces;  // in list order
};

TEST(ContourSetTriangle, PiecesCrossTheSidesInOrderAtInterpolatedPoints) {
    const double L10 = level(10), L11 = level(11);
    const std::vector<CutCase> cases = {
        {"rising along s1 and s2",
         {10, 12, 14},
         1,
         1,
         {{level(10), 0.00002, 0, 0, 0.00001},
          {level(11), 2.00002, 0, 0, 1.00001},
          {level(12), 3.99998, 0.00002, 0, 2.00001},  // s1 misses: s2, then s3
          {level(13), 1.99998, 2.00002, 0, 3.00001}}},
        {"falling along s1",
         {14, 10, 12},
         1,
         1,
         {{level(10), 3.99999, 0, 3.99998, 0.00002},
          {level(11), 2.99999, 0, 1.99998, 2.00002},
          {level(12), 1.99999, 0, 0, 3.99998},  // s2 misses: s1, then s3
          {level(13), 0.99999, 0, 0, 1.99998}}},
        // Levels run while below the largest corner: a level equal to it is not cut.
        {"largest corner at a level", {L11, 10.5, 10.2}, 1, 1, {}},
        // Both ends of a side count: the smallest corner at a level gives a point piece.
        {"smallest corner at a level", {L10, 10.5, 10.8}, 1, 1, {{L10, 0, 0, 0, 0}}},
        // s1 and s2 meet the level only at their shared corner: the line runs on to s3.
        {"middle corner at a level", {10.5, L11, 11.5}, 1, 1, {{L11, 4, 0, 0, 2.00004}}},
        // A middle corner that only touches the level gives a point there.
        {"middle corner touching a level", {11.5, L11, 11.8}, 1, 1, {{L11, 4, 0, 4, 0}}},
        {"flat at a level", {L11, L11, L11}, 1, 1, {}},
        {"flat at the single level", {11, 11, 11}, -11, 1, {}},
        {"inactive", {10, 12, 14}, 1, 0, {}},
        {"single level 11, no offset", {10, 12, 14}, -11, 1, {{11, 2, 0, 0, 1}}},
        {"single level 0", {-1, 1, 3}, 0, 1, {{0, 2, 0, 0, 1}}},
    };
    Shallow shallow;
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tin tin(shallow);
        buildTriangle(tin, c.values, c.status);
        ContourSet set(tin, c.interval, 1);
        ASSERT_EQ(set.contourSegments.count(), static_cast<std::int32_t>(c.pieces.size()));
        ASSERT_EQ(set.contourNodes.count(), 2 * set.contourSegments.count());
        std::size_t k = 0;
        for (Segment* s = set.firstSegment(); s != nullptr; s = set.nextSegment(), ++k) {
            SCOPED_TRACE("piece " + std::to_string(k));
            const Piece& p = c.pieces[k];
            const Node& a = *s->nodes[0];
            const Node& b = *s->nodes[1];
            EXPECT_DOUBLE_EQ(a.z, p.z);
            EXPECT_DOUBLE_EQ(b.z, p.z);
            EXPECT_NEAR(a.x, p.x0, 1e-12);
            EXPECT_NEAR(a.y, p.y0, 1e-12);
            EXPECT_NEAR(b.x, p.x1, 1e-12);
            EXPECT_NEAR(b.y, p.y1, 1e-12);
            EXPECT_TRUE(a.workX == a.x && a.workY == a.y && b.workX == b.x && b.workY == b.y);
        }
    }
}

TEST(ContourSetTriangle, DepthLevelsNeverFallBelowTheOffset) {
    Shallow shallow;
    Tin tin(shallow);
    buildTriangle(tin, {-2.5, 0.5, 1.5});

    ContourSet elevation(tin, 1, 1);
    EXPECT_EQ(levelsOf(elevation), (std::vector<double>{level(-2), level(-1), level(0), level(1)}));
    // Truncation toward zero, not the floor, places the first level.
    EXPECT_DOUBLE_EQ(elevation.firstLevel, level(-2));
    EXPECT_DOUBLE_EQ(elevation.lastLevel, 2);

    ContourSet depth(tin, 1, 3);
    EXPECT_EQ(levelsOf(depth), (std::vector<double>{level(0), level(1)}));
}

TEST(ContourSetTriangle, EmptyOrUntriangulatedTinGivesNoPieces) {
    Shallow shallow;
    Tin empty(shallow);
    for (double interval : {1.0, -5.0}) {
        ContourSet set(empty, interval, 1);
        EXPECT_TRUE(set.contourSegments.empty());
        EXPECT_TRUE(set.contourNodes.empty());
        EXPECT_EQ(set.firstSegment(), nullptr);
    }

    Tin loose(shallow);
    for (double z : {3.5, 7.25, 5.0}) loose.newNode(z, 0)->z = z;
    loose.commitNewNodes();
    ContourSet set(loose, 2, 1);
    EXPECT_TRUE(set.contourSegments.empty());
    EXPECT_EQ(set.minValue, 3.5);
    EXPECT_EQ(set.maxValue, 7.25);
    EXPECT_DOUBLE_EQ(set.firstLevel, level(2));
    EXPECT_DOUBLE_EQ(set.lastLevel, 8);
}

// A 7 x 7 grid 10 m apart.
class ContourSetSurvey : public ::testing::Test {
protected:
    template <class Value>
    void build(Value value) {
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 7; ++i) tin.newNode(10.0 * i, 10.0 * j)->z = value(i, j);
        tin.commitNewNodes();
        ASSERT_GT(tin.triangulate(), 0);
    }
    // Elevations scattered over [10.3, 12.8], both ends taken.
    void buildScattered() {
        std::uint32_t state = 12345;
        build([&state](int i, int j) {
            if (i == 0 && j == 0) return 10.3;
            if (i == 6 && j == 6) return 12.8;
            state = state * 1103515245u + 12345u;
            return 10.3 + 2.5 * static_cast<double>((state >> 8) % 1000) / 999.0;
        });
    }

    Shallow shallow;
    Tin tin{shallow};
};

// For a set that cuts each triangle at most once, at a level no corner takes:
// pieces come in triangle order; each end lies on a side of its triangle at
// the linearly interpolated point; the triangle across that side has its own
// node at exactly the same point.
void expectPiecesMeetOnCommonSides(ContourSet& set, const Tin& tin, double z) {
    std::map<const Triangle*, const Segment*> pieceOf;
    Segment* s = set.firstSegment();
    for (const Triangle* t : each<Triangle>(tin.triangles)) {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const Node* n : t->nodes) {
            ASSERT_NE(n->z, z) << "fixture has a corner at the level";
            lo = std::min(lo, n->z);
            hi = std::max(hi, n->z);
        }
        if (!t->isActive() || !(lo < z && z < hi)) continue;
        ASSERT_NE(s, nullptr) << "fewer pieces than crossed triangles";
        pieceOf[t] = s;
        s = set.nextSegment();
    }
    EXPECT_EQ(s, nullptr) << "more pieces than crossed triangles";
    ASSERT_FALSE(pieceOf.empty());

    std::set<const Node*> ends;
    int shared = 0;
    for (const auto& [t, piece] : pieceOf) {
        int sidesUsed[2] = {-1, -1};
        for (int e = 0; e < 2; ++e) {
            const Node* end = piece->nodes[e];
            EXPECT_EQ(end->number, 1);
            EXPECT_EQ(end->z, z);
            ends.insert(end);
            for (int i = 0; i < 3; ++i) {
                const Node& A = *t->nodes[(i + 1) % 3];
                const Node& B = *t->nodes[(i + 2) % 3];
                if ((z - A.z) * (z - B.z) >= 0) continue;
                const double f = (z - A.z) / (B.z - A.z);
                if (std::abs(end->x - (A.workX + f * (B.workX - A.workX))) < 1e-9 &&
                    std::abs(end->y - (A.workY + f * (B.workY - A.workY))) < 1e-9)
                    sidesUsed[e] = i;
            }
            ASSERT_GE(sidesUsed[e], 0) << "piece end off the crossed sides";
            const auto* across = dynamic_cast<const Triangle*>(t->neighbours[sidesUsed[e]].get());
            if (across == nullptr) continue;
            const auto other = pieceOf.find(across);
            ASSERT_NE(other, pieceOf.end());
            const Node* match = nullptr;
            for (const Node* n : other->second->nodes)
                if (n->x == end->x && n->y == end->y) match = n;
            ASSERT_NE(match, nullptr) << "neighbouring pieces do not meet exactly";
            EXPECT_NE(match, end);
            ++shared;
        }
        EXPECT_NE(sidesUsed[0], sidesUsed[1]);
        EXPECT_EQ(piece->number, 1);
    }
    EXPECT_GT(shared, 0);
    EXPECT_EQ(ends.size(), 2 * pieceOf.size());  // no node is shared between pieces
    EXPECT_EQ(set.contourNodes.count(), static_cast<std::int32_t>(ends.size()));
}

TEST_F(ContourSetSurvey, IntervalLevelsAndRange) {
    buildScattered();
    struct Case {
        double interval;
        std::set<double> levels;
        double firstLevel, lastLevel;
    };
    for (const Case& c :
         {Case{1, {level(11), level(12)}, level(10), 13}, Case{2, {level(12)}, level(10), 14}}) {
        SCOPED_TRACE(c.interval);
        ContourSet set(tin, c.interval, 1);
        EXPECT_EQ(set.singleLevel, 0);
        EXPECT_EQ(set.interval, c.interval);
        EXPECT_EQ(set.minValue, 10.3);
        EXPECT_EQ(set.maxValue, 12.8);
        EXPECT_DOUBLE_EQ(set.firstLevel, c.firstLevel);
        EXPECT_DOUBLE_EQ(set.lastLevel, c.lastLevel);
        EXPECT_EQ(distinct(levelsOf(set)), c.levels);
        EXPECT_EQ(set.contourNodes.count(), 2 * set.contourSegments.count());
        EXPECT_FALSE(set.contourNodes.indexStale());
        EXPECT_FALSE(set.contourSegments.indexStale());
        EXPECT_EQ(set.contourSegments.at(set.contourSegments.count())->index,
                  set.contourSegments.count() - 1);
    }
    ContourSet two(tin, 2, 1);
    expectPiecesMeetOnCommonSides(two, tin, level(12));
}

TEST_F(ContourSetSurvey, SingleLineAtMinusTheInterval) {
    build([](int i, int) { return -1.0 + 0.8 * i; });  // -1 .. 3.8 across the grid
    for (const double interval : {0.0, -2.5}) {
        const double z = -interval;
        SCOPED_TRACE(z);
        ContourSet set(tin, interval, 1);
        EXPECT_EQ(set.singleLevel, 1);
        EXPECT_EQ(set.interval, 2);
        EXPECT_EQ(set.firstLevel, z);
        EXPECT_EQ(set.lastLevel, z + 1);
        EXPECT_EQ(set.minValue, z);
        EXPECT_EQ(set.maxValue, z + 1);
        EXPECT_EQ(distinct(levelsOf(set)), std::set<double>{z});
        expectPiecesMeetOnCommonSides(set, tin, z);
    }
}

}  // namespace
}  // namespace vorn
