/*
 * Checks that readModelInput fills a Tin through a ModelInput from model input text, and that its
 * result reports what was read. The fixture gives each test an emptied temporary folder, which the
 * reader searches for the files that segment records name, and a Shallow for building meshes.
 * Tests compare the result's counts with the mesh's nodes and boundary segments and with the
 * input's segment records. Cases cover LF against CR LF, point lists in named files, every prefix
 * of a stored sample, oversized counts, and failure without a mesh or a readable file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../UniqueTempFolder.h"
#include "meshgen/ModelInput.h"
#include "meshgen/ModelInputReader.h"
#include "model/HabitatNode.h"
#include "model/RivBound.h"
#include "model/Shallow.h"
#include "model/TextInput.h"
#include "model/Tin.h"

namespace vorn {
namespace {

// A file without run parameters (transient 0), one boundary element naming a
// node that does not exist, and records that link across the list's end, past
// every segment, and not at all.
constexpr const char* kFile =
    " Transient analysis = 0\n"
    " Mesh type = 1\n"
    " Dimensions = 2\n"
    " Number of Variables = 1\n"
    " [K] governing equation numbers \n"
    "\t 4 \t\t 7 \n"
    " Number of Parameters = 3\n"
    " Number of Boundary Parameters = 7\n"
    " Number of Nodes = 4\n"
    " Number of Elements = 1\n"
    " Number of  Boundary Elements = 5\n"
    " Number of  Boundary Segments = 4 \n"
    "\n Node Information \n\n Node #, Coordinates, Parameters, Variables\n\n"
    "1\tx 0.000000\t0.000000\t10\t0.05\t10 \t1.5\t0.25\t-0.5\n"
    "2\t  10.000000\t0.000000\t11\t0.06\t10 \t2\t0.0\t0.0\n"
    "3\ts 10.000000\t10.000000\t12\t0.07\t10 \t3\t0.0\t0.0\n"
    "4\t  0.000000\t10.000000\t13\t0.08\t10 \t4\t0.0\t0.0\n"
    "\n Element Information \n\n Element #, vtype, gtype, nodes\n\n"
    "1\t210\t210\t1\t2\t3\t0.0\t0.0\t0.0\n"
    "\n Boundary Element #, vtype, gtype, nodes, boundary condition codes\n"
    "1\t111\t111\t1\t2\t0\t0.5\t0\t0\t0\t0\t0\t1\t0\t0\n"
    "2\t111\t111\t2\t3\t99\t0\t0\t0\t0\t0\t0\t3\t0\t0\n"
    "3\t111\t111\t3\t4\t98\t2.5\t0\t0\t0\t0\t0\t5\t0\t0\n"
    "4\t111\t111\t4\t9\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"
    "5\t111\t111\t4\t1\t0\t0.75\t0\t0\t0\t0\t0\t1\t0\t0\n"
    "\n Boundary Seg #,Boundary type,stage,QT,start node #,end node #\n\n"
    "1\t5\t98\t2.5\t3\t8\n"
    "2\t1\t0\t7.5\t4\t2\n"
    "3\t3\t99\t0\t2\t3\tstage.dat\n"
    "4\t1\t0\t1\t6\t1\tflow.hyr\n"
    "    1         1         3\n"
    "\nno more breakline segments.\n\n";

// Puts a CR before every LF, so "a\nb" becomes "a\r\nb" and the same fixture can be read with CR
// LF line ends.
std::string withCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The folder is removed before it is created, so nothing left from an earlier run can change what
// a test reads; it is removed again on destruction.
class ModelInputReading : public ::testing::Test {
protected:
    ModelInputReading() : folder(vorn::testing::uniqueTempFolder("vorn_mvl_reader_test")) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~ModelInputReading() override { std::filesystem::remove_all(folder); }

    void writeFile(const char* name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    std::filesystem::path folder;
    Shallow shallow;
};

// One pass per line-end style, so CR LF must read exactly as LF. Boundary element 4 names node 9
// of four nodes and is skipped, which leaves segments 1, 2, 3 and 5. Record 2 runs from node 4 to
// node 2 across the list's end, so elements 5 and 1 link to it. Record 1 starts at node 3 but
// names a missing end node 8, and it still takes element 3. Record 4 starts at the missing node 6
// and links nothing.
TEST_F(ModelInputReading, NodesSegmentsRecordsAndTheirLinks) {
    // The pairs follow the opening bracket, separated by commas and a line break; the expected
    // values below show that the words before the bracket give no pair.
    writeFile("flow.hyr", "Discharge series (0 10.5, 3600 11.25\n7200 12)\n");
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CR LF" : "LF");
        Tin mesh(shallow);
        ModelInput input(&mesh);
        TextInput in(crlf ? withCrLf(kFile) : std::string(kFile));
        // Segment record file names are looked up in this folder: flow.hyr is written there, but
        // stage.dat is not.
        const ModelInputReadResult result = readModelInput(in, input, folder.string());
        ASSERT_TRUE(result.ok());
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.nodes, 4);
        EXPECT_EQ(result.elements, 1);
        EXPECT_EQ(result.boundaryElements, 5);
        EXPECT_EQ(result.skippedBoundaryElements, 1);
        EXPECT_EQ(result.records, 4);
        EXPECT_EQ(result.breaklineCount, 1);
        EXPECT_EQ(input.transient, 0);
        EXPECT_EQ(input.deltaT, 10.0) << "absent run parameters keep their defaults";
        EXPECT_EQ(input.equationNumbers[0], 4);
        EXPECT_EQ(input.equationNumbers[1], 7);
        EXPECT_EQ(input.equationNumbers[2], 1);

        ASSERT_EQ(mesh.nodes.count(), 4);
        // Node 1's line, tagged x, must read as a fixed HabitatNode, with its last three columns
        // as depth, qx and qy.
        auto* first = dynamic_cast<HabitatNode*>(static_cast<Node*>(mesh.nodes.head()));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->status, kFixed);
        EXPECT_DOUBLE_EQ(first->roughness, 0.05);
        EXPECT_DOUBLE_EQ(first->depth, 1.5);
        EXPECT_DOUBLE_EQ(first->qx, 0.25);
        EXPECT_DOUBLE_EQ(first->qy, -0.5);
        EXPECT_DOUBLE_EQ(first->channelIndex, 5.0);
        EXPECT_EQ(static_cast<Node*>(mesh.nodes.at(3))->status, kSliding);

        struct Want {
            std::int32_t number, code;
            double value, secondValue;
            std::int32_t record;
        };
        // Each row gives number, code, value, second value and linked record. The element lines
        // hold 0 and 0.5 after their two nodes for code 1, but 98 and 2.5 for code 5: code 1 takes
        // its value from the second column, while codes 3 and 5 take the first. Code 5 also keeps
        // the second column as its second value.
        const Want want[] = {
            {1, 1, 0.5, 0, 2}, {2, 3, 99, 0, 3}, {3, 5, 98, 2.5, 1}, {5, 1, 0.75, 0, 2}};
        ASSERT_EQ(mesh.boundarySegments.count(), 4);
        int i = 0;
        for (const RivBound* s : each<RivBound>(mesh.boundarySegments)) {
            EXPECT_EQ(s->number, want[i].number);
            EXPECT_EQ(s->code, want[i].code);
            EXPECT_DOUBLE_EQ(s->value, want[i].value);
            EXPECT_DOUBLE_EQ(s->secondValue, want[i].secondValue);
            ASSERT_NE(s->record, nullptr);
            EXPECT_EQ(static_cast<const BoundarySegmentRecord*>(s->record)->number, want[i].record);
            ++i;
        }

        ASSERT_EQ(input.segmentRecords.count(), 4);
        // at counts from 1, as the node check above shows: at(3) is the stage.dat record and at(2)
        // is the one without a file name.
        const auto* stage = static_cast<const BoundarySegmentRecord*>(input.segmentRecords.at(3));
        EXPECT_EQ(stage->fileName, "stage.dat");
        EXPECT_EQ(stage->hasFile, 1);
        EXPECT_EQ(stage->nameEndsInR, 0);
        EXPECT_EQ(stage->points, nullptr) << "the file does not exist";
        const auto* flow = static_cast<const BoundarySegmentRecord*>(input.segmentRecords.at(4));
        EXPECT_EQ(flow->fileName, "flow.hyr");
        EXPECT_EQ(flow->nameEndsInR, 1);
        // Record 4's start node 6 is not in the mesh, so it has no start node, yet its file is
        // still read.
        EXPECT_EQ(flow->startNode, nullptr);
        ASSERT_NE(flow->points, nullptr);
        const double pairs[][2] = {{0, 10.5}, {3600, 11.25}, {7200, 12}};
        ASSERT_EQ(flow->points->count(), 3);
        std::int32_t number = 0;
        for (const PointPair* p : each<PointPair>(*flow->points)) {
            EXPECT_EQ(p->number, number + 1);
            EXPECT_DOUBLE_EQ(p->first, pairs[number][0]);
            EXPECT_DOUBLE_EQ(p->second, pairs[number][1]);
            ++number;
        }
        const auto* none = static_cast<const BoundarySegmentRecord*>(input.segmentRecords.at(2));
        EXPECT_EQ(none->hasFile, 0);
        EXPECT_EQ(none->fileName, "");
        input.releaseLinks();
    }
}

// A pair is kept only if the stream is still good after its second number is read. A file that
// ends right on the 4 therefore loses its second pair, and an odd count leaves one pair. Without
// an opening bracket the record still gets a point list, but an empty one.
TEST_F(ModelInputReading, PointListPairsNeedTheStreamStillGoodAfterThem) {
    struct Case {
        const char* name;
        const char* text;
        int pairs;
    } cases[] = {
        {"a line end after the last pair", "(1 2 3 4\n", 2},
        {"the file ends on the last number", "(1 2 3 4", 1},
        {"an odd number out", "(1 2 3\n", 1},
        {"no opening bracket", "1 2 3 4\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("series.tsr", c.text);
        // The labels are shortened and several counts share a line, and the one record's file name
        // is followed by CR LF. The read must still count as complete.
        const std::string text =
            " Transient analysis = 0 Mesh type = 1 Dimensions = 2 Variables = 0\n"
            " 3 7 Nodes = 0 Elements = 0 Boundary Elements = 0 Boundary Segments = 1\n"
            "1\t1\t0\t5\t1\t2\tseries.tsr\r\n";
        Tin mesh(shallow);
        ModelInput input(&mesh);
        TextInput in = TextInput::view(text);
        EXPECT_TRUE(readModelInput(in, input, folder.string()).complete);
        ASSERT_EQ(input.segmentRecords.count(), 1);
        const auto* r = static_cast<const BoundarySegmentRecord*>(input.segmentRecords.head());
        EXPECT_EQ(r->fileName, "series.tsr");
        ASSERT_NE(r->points, nullptr);
        EXPECT_EQ(r->points->count(), c.pairs);
    }
}

// Reads every prefix of the stored sample, from empty to whole. For each one, the mesh must hold
// exactly the nodes the result counts, and a longer prefix must never read fewer nodes. A prefix
// that stops before the breakline section must not count as complete. The whole file gives five
// nodes and is complete.
TEST_F(ModelInputReading, EveryCutOfAFileReadsWhatItHolds) {
    std::ifstream file(VORN_TEST_DATA "/meshgen/small.mvl", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string whole = bytes.str();
    ASSERT_FALSE(whole.empty());
    std::int32_t lastNodes = 0;
    bool lastComplete = false;
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        Tin mesh(shallow);
        ModelInput input(&mesh);
        TextInput in = TextInput::view(std::string_view(whole).substr(0, cut));
        const ModelInputReadResult result = readModelInput(in, input, folder.string());
        ASSERT_EQ(mesh.nodes.count(), result.nodes);
        ASSERT_GE(result.nodes, lastNodes) << "a longer cut never reads fewer nodes";
        lastNodes = result.nodes;
        lastComplete = result.complete;
        // Complete once the last record's last number is whole: the breakline
        // section after it may be missing.
        if (cut < whole.find("\r\n    1         5")) {
            ASSERT_FALSE(result.complete) << cut;
        }
        input.releaseLinks();
    }
    EXPECT_EQ(lastNodes, 5);
    EXPECT_TRUE(lastComplete);

    // Counts far beyond what the text holds end with the text.
    Tin mesh(shallow);
    ModelInput input(&mesh);
    // Two of these header counts are the largest 32-bit int, but only one node line follows. The
    // read must end with that one node and report the file incomplete.
    TextInput in(std::string("0 1 2 3 ") +
                 "1 1 1 1 1 1 1 1 1 1 1 1 3 7 2147483647 2147483647 5 5\n" +
                 "1 x 1 2 3 4 10 1 0 0\n");
    const ModelInputReadResult result = readModelInput(in, input, folder.string());
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.nodes, 1);
}

// A ModelInput without a mesh fails. So does a path that cannot be opened, and the mesh is left
// without nodes.
TEST(ModelInputReadingFailure, NeedsAShallowMeshAndAReadableFile) {
    ModelInput noMesh(nullptr);
    TextInput in{std::string(kFile)};
    EXPECT_FALSE(readModelInput(in, noMesh, "").ok());
    const Shallow shallow;
    Tin mesh(shallow);
    ModelInput input(&mesh);
    EXPECT_FALSE(readModelInputFile("/nonexistent/folder/a.mvl", input, "").ok());
    EXPECT_EQ(mesh.nodes.count(), 0);
}

}  // namespace
}  // namespace vorn
