// The editors' status-bar readout over one triangle with known corner values.
#include <gtest/gtest.h>

#include "apps/shell/EditorReadout.h"
#include "model/Ice.h"
#include "model/IceNode.h"
#include "model/Shallow.h"
#include "model/ShallowNode.h"
#include "model/Tin.h"

namespace vorn::shell {
namespace {

// Each corner's first and second value land in different fields depending on the node type:
// elevation and roughness for ShallowNode, thickness and iceRoughness for IceNode.
struct Corner {
    double x, y, first, second;
};

// Corners (0,0), (4,0), (0,4); values linear in x and y so that the
// interpolated value at (1,1) is known exactly.
template <class NodeType>
void addTriangle(Tin& tin, const Corner (&corners)[3]) {
    for (const Corner& c : corners) {
        // The static_cast requires the Tin to have been built over the model matching NodeType, so
        // that newNode hands out nodes of that type.
        auto* node = static_cast<NodeType*>(tin.newNode(c.x, c.y));
        if constexpr (std::is_same_v<NodeType, ShallowNode>) {
            node->z = c.first;
            node->roughness = c.second;
        } else {
            node->thickness = c.first;
            node->iceRoughness = c.second;
        }
    }
    // The new nodes are committed before triangulating. The ASSERT only returns from this helper,
    // so the calling test goes on even if triangulation yields no triangles.
    tin.commitNewNodes();
    ASSERT_GT(tin.triangulate(), 0);
}

TEST(EditorReadoutTest, BedShowsTheColourParameterOrElevationInsideAndOnlyCoordinatesOutside) {
    Shallow shallow;
    Tin tin(shallow);
    addTriangle<ShallowNode>(tin, {{0, 0, 0, 0.1}, {4, 0, 4, 0.1}, {0, 4, 8, 0.5}});
    // The first values 0, 4 and 8 follow x + 2y, giving 1 + 2 = 3 at (1,1). The second values 0.1,
    // 0.1 and 0.5 follow 0.1 + 0.1y, giving 0.2 there.
    EXPECT_EQ(editorReadout(EditorKind::Bed, tin, 1, 1, 0, 0),
              "x = 1.000000, y = 1.000000, Bed Elevation = 3.000000");
    // Colour parameter 2 selects roughness, while 0 falls back to the elevation.
    EXPECT_EQ(editorReadout(EditorKind::Bed, tin, 1, 1, 2, 1),
              "x = 1.000000, y = 1.000000, Bed Roughness = 0.200000");
    // (10,10) lies outside the triangle, since x + y = 20 > 4, so no value is interpolated and
    // only the coordinates are shown.
    EXPECT_EQ(editorReadout(EditorKind::Bed, tin, 10, 10, 0, 0), "x = 10.000000, y = 10.000000");
}

TEST(EditorReadoutTest, IceNamesColourAndContourMapsAndZeroesColourAtTheIceEdge) {
    Ice ice;
    Tin tin(ice);
    // One corner without ice: the colour map shows 0 there, the contour map its value.
    addTriangle<IceNode>(tin, {{0, 0, 0, 0.1}, {4, 0, 4, 0.1}, {0, 4, 8, 0.5}});
    // Each case gives a colour parameter, a contour parameter and the readout expected for that
    // pair.
    struct Case {
        std::int32_t colour, contour;
        const char* expected;
    };
    // Thickness follows x + 2y, so the contour map reads 3 at (1,1). The colour map reads 0
    // because the corner at (0,0) has thickness 0. Parameter 7 matches no field and reads "unknown
    // value".
    const Case cases[] = {
        {1, 2,
         "x = 1.000000, y = 1.000000, Colour Map: Ice Thickness = 0.000000 , Contour Map: "
         "Under Ice Roughness Height = 0.200000"},
        {2, 0, "x = 1.000000, y = 1.000000, Colour Map: Under Ice Roughness Height = 0.200000"},
        {0, 1, "x = 1.000000, y = 1.000000, Contour Map: Ice Thickness = 3.000000"},
        {0, 0, "x = 1.000000, y = 1.000000"},
        {7, 0, "x = 1.000000, y = 1.000000, Colour Map: unknown value = 0.000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editorReadout(EditorKind::Ice, tin, 1, 1, c.colour, c.contour), c.expected)
            << c.colour << " " << c.contour;
    // (-3,1) lies outside the triangle, so even with both maps chosen only the coordinates are
    // shown.
    EXPECT_EQ(editorReadout(EditorKind::Ice, tin, -3, 1, 1, 1), "x = -3.000000, y = 1.000000");
}

}  // namespace
}  // namespace vorn::shell
