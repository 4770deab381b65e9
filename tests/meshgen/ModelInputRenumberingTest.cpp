#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "meshgen/ModelInputRenumbering.h"
#include "model/Node.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/Triangle.h"
#include "tests/meshgen/StripMesh.h"

namespace vorn {
namespace {

using testing::buildStrip;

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

// Moves the strip's node at column `column` of its middle row to the head of the list.
Node* listFirst(Tin& mesh, int columns, int column) {
    Item* item = mesh.nodes.head();
    for (int i = 0; i < columns + column; ++i) item = item->next;
    mesh.nodes.unlink(item);
    mesh.nodes.pushFront(item);
    return static_cast<Node*>(item);
}

TEST(NarrowBandRenumbering, PeripheralStartBeginsAtAnEndOfTheStrip) {
    const int columns = 60;
    for (int column : {0, 20, 30, 59}) {
        SCOPED_TRACE(column);
        const Shallow shallow;
        Tin fromList(shallow);
        buildStrip(fromList, columns, 5);
        listFirst(fromList, columns, column);
        Tin fromPeripheral(shallow);
        buildStrip(fromPeripheral, columns, 5);
        listFirst(fromPeripheral, columns, column);

        EXPECT_EQ(renumberForNarrowBand(fromList), 300);
        EXPECT_EQ(renumberForNarrowBand(fromPeripheral, NarrowBandStart::peripheralNode), 300);
        // The walk's start is numbered last: a node of the strip's first or last column.
        const double endX = static_cast<const Node*>(fromPeripheral.nodes.last())->x;
        EXPECT_TRUE(endX == 0.0 || endX == columns - 1.0) << endX;
        const std::int64_t band = meshBandwidth(fromPeripheral);
        EXPECT_LE(band, 10);
        if (column == 20 || column == 30)
            EXPECT_LT(band, meshBandwidth(fromList));
        else
            EXPECT_LE(band, meshBandwidth(fromList));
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
