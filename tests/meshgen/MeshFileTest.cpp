/*
 * Checks the mesh file's text format from both ends. A three-node Tin is written as node lines,
 * boundary lines and an empty breakline section, each section closed by a "no more ..." line, with
 * CRLF line endings. readMeshFile parses that text back and reports how many nodes, boundary
 * segments and breaklines it read. The Tin's newNodes and newBoundarySegments never reach the
 * text. A write replaces the target file completely, a write into a missing folder returns a
 * non-empty error, and reading an absent file reports not ok.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../UniqueTempFolder.h"
#include "meshgen/MeshFile.h"
#include "model/Node.h"
#include "model/RivBound.h"
#include "model/Shallow.h"
#include "model/ShallowNode.h"
#include "model/TextInput.h"
#include "model/Tin.h"

namespace vorn {
namespace {

// Makes the node through the Tin's physics with number 0, then sets roughness and status and
// appends it straight to the committed nodes, bypassing newNodes.
ShallowNode* addNode(Tin& tin, double x, double y, double z, double roughness, int status) {
    auto* n = static_cast<ShallowNode*>(tin.physics->makeNode(0, x, y, z));
    n->roughness = roughness;
    n->status = status;
    tin.nodes.append(n);
    return n;
}

// Three nodes, a closed boundary of codes 1, 3, 0 and no breaklines, plus a
// node and a boundary segment that the last operation added but that were not
// triangulated.
class MeshFileTest : public ::testing::Test {
protected:
    // Node 4 from newNode and segment 4 stay pending, so the written text holds only the three
    // committed nodes and three segments.
    MeshFileTest() {
        ShallowNode* a = addNode(mesh, 0, 0, 10, 0.05, kFixed);
        ShallowNode* b = addNode(mesh, 10, 0, 11, 0.06, kFloating);
        ShallowNode* c = addNode(mesh, 0, 10, 12, 0.07, kSliding);
        a->setComment("pier");
        mesh.boundarySegments.append(new RivBound(1, a, b, 1, 2.5));
        mesh.boundarySegments.append(new RivBound(2, b, c, 3, 101.25));
        mesh.boundarySegments.append(new RivBound(3, c, a, 0, 0.0));
        Node* pending = mesh.newNode(5, 5);
        mesh.newBoundarySegments.append(new RivBound(4, a, pending, 1, 9.0));
    }

    // shallow is declared before mesh, so it is built before the Tin that is constructed from it.
    Shallow shallow;
    Tin mesh{shallow};
};

TEST_F(MeshFileTest, WritesNodesThenBoundaryThenAnEmptyBreaklineSection) {
    // Node lines give the number, a status letter (x for kFixed, s for kSliding, a blank for
    // kFloating), x, y, z and roughness, each to six decimals. Boundary lines give the number,
    // both node numbers, the code and the value. The "pier" comment is not written.
    const std::string expected =
        "    1 x       0.000000       0.000000  10.000000   0.050000 \r\n"
        "    2        10.000000       0.000000  11.000000   0.060000 \r\n"
        "    3 s       0.000000      10.000000  12.000000   0.070000 \r\n"
        "\r\nno more nodes.\r\n\r\n"
        "    1         1         2         1   2.500000\r\n"
        "    2         2         3         3 101.250000\r\n"
        "    3         3         1         0   0.000000\r\n"
        "\r\nno more boundary segments.\r\n\r\n"
        "\r\nno more breakline segments.\r\n\r\n";
    EXPECT_EQ(meshFileText(mesh), expected);
    EXPECT_TRUE(mesh.keepComments) << "the Tin's own setting is restored";
}

TEST_F(MeshFileTest, ReadsBackThreeNodesThreeSegmentsAndNoBreaklines) {
    const std::string text = meshFileText(mesh);
    Tin read(shallow);
    TextInput in = TextInput::view(text);
    const MeshFileReadResult result = readMeshFile(in, read);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.nodeCount, 3);
    EXPECT_EQ(result.boundaryCount, 3);
    EXPECT_EQ(result.breaklineCount, 0);
    EXPECT_TRUE(result.skipped.empty());

    ASSERT_EQ(read.nodes.count(), 3);
    // at() counts from 1 here: segment i starts at node i + 1.
    auto* a = static_cast<ShallowNode*>(read.nodes.at(1));
    EXPECT_EQ(a->status, kFixed);
    EXPECT_EQ(a->comment(), nullptr);
    EXPECT_DOUBLE_EQ(a->roughness, 0.05);
    EXPECT_EQ(static_cast<Node*>(read.nodes.at(3))->status, kSliding);
    const int codes[] = {1, 3, 0};
    const double values[] = {2.5, 101.25, 0.0};
    int i = 0;
    for (const RivBound* s : each<RivBound>(read.boundarySegments)) {
        EXPECT_EQ(s->code, codes[i]);
        EXPECT_DOUBLE_EQ(s->value, values[i]);
        EXPECT_EQ(s->nodes[0], read.nodes.at(i + 1));
        // The third segment closes the loop back at node 1.
        EXPECT_EQ(s->nodes[1], read.nodes.at(i == 2 ? 1 : i + 2));
        ++i;
    }
}

TEST(MeshFileRead, BreaklinesAfterTheBoundaryAndTheirFailures) {
    const Shallow shallow;
    struct Case {
        const char* name;
        const char* breaklines;
        int expected;
    } cases[] = {
        {"two breaklines", "    1         1         3\r\n    2         2         3\r\n", 2},
        {"a missing node", "    1         1         9\r\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These lines end in LF alone, and the reader accepts that as well as CRLF. The text after
        // node 1's fields is not kept as its comment.
        const std::string text = std::string(
                                     "1 0 0 1 0.1 comment text\n2 10 0 1 0.1\n3 10 10 1 0.1\n"
                                     "4 0 10 1 0.1\n\nno more nodes.\n\n"
                                     "1 1 2 1 0.5\n\nno more boundary segments.\n\n") +
                                 c.breaklines + "\nno more breakline segments.\n\n";
        Tin tin(shallow);
        TextInput in = TextInput::view(text);
        const MeshFileReadResult result = readMeshFile(in, tin);
        EXPECT_EQ(result.nodeCount, 4);
        EXPECT_EQ(result.boundaryCount, 1);
        // A breakline naming node 9, which does not exist, gives a count of -1, while the node and
        // boundary counts are still reported.
        EXPECT_EQ(result.breaklineCount, c.expected);
        EXPECT_EQ(static_cast<Node*>(tin.nodes.head())->comment(), nullptr);
    }
}

TEST_F(MeshFileTest, FileIsReplacedWholeOrLeftAlone) {
    const auto folder = vorn::testing::uniqueTempFolder("vorn_mesh_file_test");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "m.msh").string();
    { std::ofstream(path) << "old contents that are longer than nothing"; }

    EXPECT_EQ(writeMeshFile(path, mesh), "");
    // Reading in binary keeps the CRLF endings, so an exact match shows no old bytes are left
    // behind.
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ(bytes.str(), meshFileText(mesh));

    Tin read(shallow);
    const MeshFileReadResult result = readMeshFile(path, read);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.nodeCount, 3);

    // A write into a missing folder returns a non-empty error.
    EXPECT_NE(writeMeshFile((folder / "missing" / "m.msh").string(), mesh), "");
    EXPECT_FALSE(readMeshFile((folder / "absent.msh").string(), read).ok());
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vorn
