#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "meshgen/ModelInputRenumbering.h"
#include "model/Node.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

// A strip of `columns` x `rows` nodes about one metre apart, listed row by row,
// so that neighbours across the strip are `columns` numbers apart. The outer
// rows bow outwards: every one of their nodes is a corner of the hull, so no
// sliver along a straight hull side joins nodes far apart.
void buildStrip(Tin& mesh, int columns, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double bow = 0.002 * c * (columns - 1 - c);
            mesh.newNode(c, r == 0 ? -bow : r == rows - 1 ? r + bow : r);
        }
    mesh.commitNewNodes();
    ASSERT_GT(mesh.triangulate(), 0);
}

TEST(NarrowBandRenumbering, StripOrderedAlongItsLength) {
    const Shallow shallow;
    Tin mesh(shallow);
    buildStrip(mesh, 60, 3);
    const std::int64_t before = meshBandwidth(mesh);
    EXPECT_GE(before, 60);
    std::vector<Triangle*> triangles;
    for (Triangle* t : each<Triangle>(mesh.triangles)) triangles.push_back(t);

    EXPECT_EQ(renumberForNarrowBand(mesh), 180);
    // Every node once, numbered 1..N in list order.
    ASSERT_EQ(mesh.nodes.count(), 180);
    std::int32_t expected = 0;
    for (const Node* n : each<Node>(mesh.nodes)) EXPECT_EQ(n->number, ++expected);
    // Across the strip a level of the walk holds at most a few nodes.
    EXPECT_LE(meshBandwidth(mesh), 6);
    // Triangles are numbered in list order, which stays as it was.
    std::int32_t number = 0;
    for (const Triangle* t : each<Triangle>(mesh.triangles)) {
        EXPECT_EQ(t, triangles[static_cast<std::size_t>(number)]);
        EXPECT_EQ(t->number, ++number);
    }
}

TEST(NarrowBandRenumbering, StartNodeLastAndUnreachedNodesBehind) {
    const Shallow shallow;
    Tin mesh(shallow);
    buildStrip(mesh, 4, 3);
    Node* start = static_cast<Node*>(mesh.nodes.head());
    // A node in the list that no triangle has: the walk cannot reach it.
    Node* loose = shallow.makeNode(0, 50, 50, 0);
    mesh.nodes.append(loose);

    EXPECT_EQ(renumberForNarrowBand(mesh), 12);
    EXPECT_EQ(start->number, 12);
    EXPECT_EQ(loose->number, 13);
    EXPECT_EQ(mesh.nodes.last(), loose);
}

TEST(NarrowBandRenumbering, NodesWithoutTrianglesOrHints) {
    const Shallow shallow;
    Tin mesh(shallow);
    std::vector<Node*> nodes;
    for (int i = 0; i < 3; ++i) {
        nodes.push_back(shallow.makeNode(0, i, 0, 0));
        mesh.nodes.append(nodes.back());
    }
    EXPECT_EQ(renumberForNarrowBand(mesh), 1);
    EXPECT_EQ(nodes[0]->number, 1);
    EXPECT_EQ(nodes[2]->number, 3);
    EXPECT_EQ(meshBandwidth(mesh), 0);

    Tin empty(shallow);
    EXPECT_EQ(renumberForNarrowBand(empty), 0);
}

}  // namespace
}  // namespace vorn
