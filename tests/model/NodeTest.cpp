/*
 * Checks the node types one by one: construction, copying, the stored and working positions, the
 * numbered parameter tables, and interpolation from weighted sources. A node keeps a stored
 * position (x, y) and a working one (workX, workY), and the position calls move values between
 * them. ShallowNode, IceNode and HabitatNode each map parameter numbers to values and names.
 * HabitatNode also derives velocity, Froude number and shear velocity, and judges wetness by its
 * Shallow owner's minDepth at call time. The interpolation tests show which position each type
 * reads from its sources and which of its own values it keeps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/HabitatNode.h"
#include "model/IceNode.h"
#include "model/Node.h"
#include "model/Shallow.h"
#include "model/ShallowNode.h"

namespace {

using namespace vorn;

// A new node is linked to nothing (index -1, no next or prev), floating, and its working position
// starts at the given one.
TEST(Node, ConstructionStartsUnlinkedAndUncommitted) {
    Node n(5, 1.5, -2.5, 7.0);
    EXPECT_EQ(n.number, 5);
    EXPECT_EQ(n.index, -1);
    EXPECT_EQ(n.next, nullptr);
    EXPECT_EQ(n.prev, nullptr);
    EXPECT_EQ(n.workX, 1.5);
    EXPECT_EQ(n.workY, -2.5);
    EXPECT_EQ(n.status, kFloating);
    EXPECT_EQ(n.onBoundary, 0);
    EXPECT_EQ(n.hintElement, nullptr);
    EXPECT_EQ(n.comment(), nullptr);
    // The plain node has no named parameters; parameter 1 is its elevation.
    EXPECT_EQ(n.parameterCount(), 0);
    EXPECT_EQ(n.parameter(1), 7.0);
    EXPECT_EQ(n.parameter(2), 0.0);
    EXPECT_EQ(n.parameterName(1), nullptr);
}

// The copy owns its own comment text, so later changes to a leave b unchanged; number, status and
// roughness carry over, but the next link does not.
TEST(Node, CopyOwnsItsCommentAndIsUnlinked) {
    ShallowNode a(3, 1, 2, 3, 0.1, 1, 0, 0);
    Node other(9, 0, 0, 0);
    a.next = &other;
    a.status = kFixed;
    a.setComment("gauge 12");
    ShallowNode b(a);
    a.setComment("changed");
    ASSERT_NE(b.comment(), nullptr);
    EXPECT_EQ(std::string(b.comment()), "gauge 12");
    EXPECT_EQ(b.number, 3);
    EXPECT_EQ(b.status, kFixed);
    EXPECT_EQ(b.roughness, 0.1);
    EXPECT_EQ(b.next, nullptr);
    a.setComment(nullptr);
    EXPECT_EQ(a.comment(), nullptr);
    EXPECT_NE(b.comment(), nullptr);
}

// setWorkingPosition changes workX, workY and z but not x. Distances use working positions, so
// (3,4) to (0,0) gives 5, and null gives -1. restorePosition copies stored to working,
// commitPosition copies working to stored, and setPosition sets both.
TEST(Node, PositionOperationsAndDistance) {
    Node n(1, 0, 0, 0);
    n.setWorkingPosition(3, 4, 9);
    EXPECT_EQ(n.x, 0.0);  // stored position untouched
    EXPECT_EQ(n.z, 9.0);

    Node origin(2, 100, 100, 0);
    origin.setWorkingPosition(0, 0, 0);
    EXPECT_DOUBLE_EQ(n.distanceTo(&origin), 5.0) << "distance uses working positions";
    EXPECT_EQ(n.distanceTo(nullptr), -1.0);

    n.restorePosition();
    EXPECT_EQ(n.workX, 0.0);
    n.setWorkingPosition(3, 4, 9);
    n.commitPosition();
    EXPECT_EQ(n.x, 3.0);
    EXPECT_EQ(n.y, 4.0);
    n.setPosition(-1, -2, 5);
    EXPECT_EQ(n.x, -1.0);
    EXPECT_EQ(n.workY, -2.0);
    EXPECT_EQ(n.z, 5.0);
}

struct ParameterRow {
    int i;
    double value;
    const char* name;  // null: no name
};

// Each row's value must match to 1e-12 and its name exactly; a null name in the row means the node
// must report none. The trace labels each failure with its parameter number.
void expectTable(const Node& node, const std::vector<ParameterRow>& table) {
    for (const ParameterRow& row : table) {
        SCOPED_TRACE("parameter " + std::to_string(row.i));
        EXPECT_NEAR(node.parameter(row.i), row.value, 1e-12);
        if (row.name == nullptr) {
            EXPECT_EQ(node.parameterName(row.i), nullptr);
        } else {
            ASSERT_NE(node.parameterName(row.i), nullptr);
            EXPECT_STREQ(node.parameterName(row.i), row.name);
        }
    }
}

TEST(ShallowNode, ParameterTable) {
    // Derived rows: water surface 10 + 2 = 12, velocity |q|/depth = 5/2 = 2.5, and Froude
    // |q|/(h·sqrt(9.806·h)), about 0.565. Out-of-range numbers (-1, 9) give 0 and no name.
    const ShallowNode n(1, 0, 0, 10.0, 0.05, 2.0, 3.0, 4.0);  // |q| = 5
    EXPECT_EQ(n.parameterCount(), 2);
    EXPECT_EQ(n.variableCount(), 3);
    expectTable(n, {
                       {-1, 0, nullptr},
                       {0, 10.0, "Bed Elevation"},
                       {1, 10.0, "Bed Elevation"},
                       {2, 0.05, "Bed Roughness"},
                       {3, 2.0, "Depth"},
                       {4, 3.0, "qx"},
                       {5, 4.0, "qy"},
                       {6, 12.0, "Water Surface Elev"},
                       {7, 2.5, "Velocity"},
                       {8, 5.0 / (2.0 * std::sqrt(9.806 * 2.0)), "Froude #"},
                       {9, 0, nullptr},
                   });
    // Variables 1 to 3 are depth, qx and qy; 0 and 4 lie outside and give 0.
    EXPECT_EQ(n.variable(0), 0.0);
    EXPECT_EQ(n.variable(1), 2.0);
    EXPECT_EQ(n.variable(2), 3.0);
    EXPECT_EQ(n.variable(3), 4.0);
    EXPECT_EQ(n.variable(4), 0.0);
}

// Unlike ShallowNode, parameter 0 has no name here, and there are no variables.
TEST(IceNode, ParameterTable) {
    const IceNode n(1, 0, 0, 100.0, 0.8, 0.03);
    EXPECT_EQ(n.parameterCount(), 2);
    EXPECT_EQ(n.variableCount(), 0);
    expectTable(n, {
                       {0, 0, nullptr},
                       {1, 0.8, "Ice Thickness"},
                       {2, 0.03, "Under Ice Roughness Height"},
                       {3, 0, nullptr},
                   });
    EXPECT_EQ(n.variable(1), 0.0);
}

TEST(HabitatNode, ParameterTable) {
    const Shallow physics;
    // Arguments after the owner: number, x, y, z, roughness, channel index 4, depth 2, qx 3, qy 4.
    // Row 16 is 2.5 / (2.5·ln(480)), about 0.162.
    HabitatNode n(physics, 1, 0, 0, 10.0, 0.05, 4.0, 2.0, 3.0, 4.0);
    n.depthSuitability = 0.1;
    n.velocitySuitability = 0.2;
    n.substrateSuitability = 0.3;
    n.combinedSuitability = 0.4;
    n.weightedUsableArea = 55.0;
    n.cumulativeDischarge = 66.0;
    n.iceThickness = 0.7;
    n.iceRoughness = 0.08;
    EXPECT_EQ(n.parameterCount(), 3);
    EXPECT_EQ(n.variableCount(), 3);
    EXPECT_EQ(n.variable(2), 3.0);
    const double v = 2.5;
    expectTable(n, {
                       {0, 10.0, "Bed Elevation"},
                       {1, 10.0, "Bed Elevation"},
                       {2, 0.05, "Bed Roughness"},
                       {3, 2.0, "Depth"},
                       {4, 3.0, "qx"},
                       {5, 4.0, "qy"},
                       {6, 12.0, "Water Surface Elev"},
                       {7, v, "Velocity"},
                       {8, v / std::sqrt(9.806 * 2.0), "Froude #"},
                       {9, 4.0, "Channel Index"},
                       {10, 0.1, "Depth Suitability"},
                       {11, 0.2, "Velocity Suitability"},
                       {12, 0.3, "Substrate Suitability"},
                       {13, 0.4, "Combined Suitability"},
                       {14, 55.0, "Weighted Useable Area"},
                       {15, 66.0, "Cumulative Discharge"},
                       {16, v / (2.5 * std::log(12.0 * 2.0 / 0.05)), "Shear Velocity Magnitude"},
                       {17, 0.7, "Ice Thickness"},
                       {18, 0.08, "Ice Roughness"},
                       {19, 0, nullptr},
                   });
}

// At depth equal to minDepth the cached velocity is 0.5/0.02 = 25, yet parameters 7, 8 and 16
// report 0, so reporting needs depth strictly above minDepth; below it the cache is also 0.
TEST(HabitatNode, WetMeansDeeperThanOwnersMinDepth) {
    Shallow physics;  // minDepth 0.02
    const HabitatNode atMin(physics, 1, 0, 0, 0, 0.05, 0, 0.02, 0.3, 0.4);
    EXPECT_NEAR(atMin.velocity, 0.5 / 0.02, 1e-9) << "the cache admits depth == minDepth";
    EXPECT_GT(atMin.froude, 0.0);
    EXPECT_EQ(atMin.parameter(7), 0.0);
    EXPECT_EQ(atMin.parameter(8), 0.0);
    EXPECT_EQ(atMin.parameter(16), 0.0);

    const HabitatNode dry(physics, 2, 0, 0, 0, 0.05, 0, 0.019, 0.3, 0.4);
    EXPECT_EQ(dry.velocity, 0.0);
    EXPECT_EQ(dry.froude, 0.0);

    // Wet is judged against the owner's current setting.
    physics.minDepth = 0.01;
    // Lowering the owner's minDepth to 0.01 makes the same node report 25, so parameter() reads
    // the owner's setting on each call.
    EXPECT_NEAR(atMin.parameter(7), 25.0, 1e-9);
    EXPECT_GT(atMin.parameter(16), 0.0);
}

TEST(HabitatNode, ShearVelocityBelowTheLogLawRatio) {
    const Shallow physics;
    // h/k = 0.15, under 0.2265: the linear law.
    const HabitatNode n(physics, 1, 0, 0, 0, 0.2, 0, 0.03, 0.03, 0);
    // v = 0.03/0.03 = 1; 30·0.03/(2.718·0.2) ≈ 1.656, so shear velocity ≈ 0.604.
    EXPECT_NEAR(n.parameter(16), 1.0 / (30.0 * 0.03 / (2.718 * 0.2)), 1e-12);
}

TEST(Interpolation, ShallowNodeTakesStoredPositionsAndRoughnessOnly) {
    ShallowNode a(1, 0, 0, 10, 0.1, 1, 0, 0);
    ShallowNode b(2, 4, 8, 20, 0.3, 1, 0, 0);
    a.setWorkingPosition(0.5, 0.5, 10);  // a trial position; must not be used
    ShallowNode t(3, 99, 99, 99, 9, 5, 6, 7);
    Node* const sources[3] = {&a, nullptr, &b};
    const double weights[3] = {0.25, 100.0, 0.75};
    // The null source and its weight of 100 are skipped. x = 0.75·4 = 3, y = 0.75·8 = 6, z = 2.5 +
    // 15 = 17.5, and roughness = 0.025 + 0.225 = 0.25; a's trial position is ignored, and depth,
    // qx and qy keep t's values.
    t.interpolateFrom(3, sources, weights);
    EXPECT_DOUBLE_EQ(t.x, 3.0);
    EXPECT_DOUBLE_EQ(t.y, 6.0);
    EXPECT_EQ(t.workX, t.x);
    EXPECT_EQ(t.workY, t.y);
    EXPECT_DOUBLE_EQ(t.z, 17.5);
    EXPECT_DOUBLE_EQ(t.roughness, 0.25);
    EXPECT_EQ(t.depth, 5.0);
    EXPECT_EQ(t.qx, 6.0);
    EXPECT_EQ(t.qy, 7.0);

    // A node may be one of its own sources.
    Node* const self[2] = {&t, &b};
    const double halves[2] = {0.5, 0.5};
    // The result uses t's values from before the call: x = (3 + 4)/2 = 3.5, roughness = (0.25 +
    // 0.3)/2 = 0.275.
    t.interpolateFrom(2, self, halves);
    EXPECT_DOUBLE_EQ(t.x, 3.5);
    EXPECT_DOUBLE_EQ(t.roughness, 0.275);
}

TEST(Interpolation, IceNodeTakesWorkingPositions) {
    IceNode a(1, 0, 0, 100, 1.0, 0.1);
    IceNode b(2, 2, 2, 100, 3.0, 0.3);
    a.setWorkingPosition(1, 1, 100);
    IceNode t(3, 0, 0, 0, 0, 0);
    Node* const sources[2] = {&a, &b};
    const double weights[2] = {0.5, 0.5};
    // a contributes its working position (1,1) rather than (0,0), so x and workY become (1 + 2)/2
    // = 1.5.
    t.interpolateFrom(2, sources, weights);
    EXPECT_DOUBLE_EQ(t.x, 1.5);
    EXPECT_DOUBLE_EQ(t.workY, 1.5);
    EXPECT_DOUBLE_EQ(t.z, 100.0);
    EXPECT_DOUBLE_EQ(t.thickness, 2.0);
    EXPECT_DOUBLE_EQ(t.iceRoughness, 0.2);
}

TEST(Interpolation, HabitatNodeSumsReportedValuesAndKeepsUsableArea) {
    const Shallow physics;
    // a sits exactly at minDepth: its cached velocity is non-zero but it reports 0.
    HabitatNode a(physics, 1, 0, 0, 10, 0.1, 2, 0.02, 0.02, 0);
    HabitatNode b(physics, 2, 4, 0, 20, 0.3, 4, 2.0, 2.0, 0);
    a.depthSuitability = 1.0;
    b.cumulativeDischarge = 8.0;
    b.iceThickness = 0.4;
    b.weightedUsableArea = 50;
    HabitatNode t(physics, 3, 0, 0, 0, 0, 0, 1, 1, 1);
    t.weightedUsableArea = 7.0;
    t.velocitySuitability = 5.0;
    Node* const sources[2] = {&a, &b};
    const double weights[2] = {0.5, 0.5};
    // Velocity comes from reported parameter 7: a, at minDepth, gives 0 and b gives 2/2 = 1, so
    // the result is 0.5. Sources with zero suitability overwrite t's 5.0, but weightedUsableArea
    // keeps t's 7.
    t.interpolateFrom(2, sources, weights);
    EXPECT_DOUBLE_EQ(t.x, 2.0);
    EXPECT_DOUBLE_EQ(t.z, 15.0);
    EXPECT_DOUBLE_EQ(t.roughness, 0.2);
    EXPECT_DOUBLE_EQ(t.channelIndex, 3.0);
    EXPECT_DOUBLE_EQ(t.depth, 1.01);
    EXPECT_DOUBLE_EQ(t.qx, 1.01);
    EXPECT_DOUBLE_EQ(t.qy, 0.0);
    EXPECT_DOUBLE_EQ(t.velocity, 0.5) << "from parameter(7): a contributes 0";
    EXPECT_DOUBLE_EQ(t.froude, 0.5 * b.froude);
    EXPECT_DOUBLE_EQ(t.depthSuitability, 0.5);
    EXPECT_DOUBLE_EQ(t.velocitySuitability, 0.0);
    EXPECT_DOUBLE_EQ(t.cumulativeDischarge, 4.0);
    EXPECT_DOUBLE_EQ(t.iceThickness, 0.2);
    EXPECT_EQ(t.weightedUsableArea, 7.0);
}

}  // namespace
