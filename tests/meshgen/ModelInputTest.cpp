/*
 * Tests saving a Tin as a model input file, reading it back, and the ModelInput steps in between.
 * SmallMesh builds a five-node mesh by hand, with one inactive triangle, four boundary segments
 * and a breakline. TempFolder gives each test an emptied folder and deletes it afterwards. File
 * tests call saveModelInputFile and readModelInputFile and compare bytes, counts and fields.
 * In-memory tests build a ModelInput over a mesh and a surface estimate and call
 * buildSegmentRecords. They then check the records, the node lines from modelInputText, or
 * initialDepth after averageOutflow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../UniqueTempFolder.h"
#include "meshgen/ModelInput.h"
#include "meshgen/ModelInputReader.h"
#include "meshgen/ModelInputRenumbering.h"
#include "meshgen/ModelInputWriter.h"
#include "model/HabitatNode.h"
#include "model/RivBound.h"
#include "model/Shallow.h"
#include "model/ShallowNode.h"
#include "model/TextInput.h"
#include "model/Tin.h"
#include "model/Triangle.h"
#include "tests/meshgen/StripMesh.h"

namespace vorn {
namespace {

// Binary mode keeps CR LF line ends, so whole files can be compared byte for byte.
std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A square A B C D of two inside triangles with an outside triangle B E C at the
// head of the triangle list, its shared side B C a linked boundary segment:
//
//   D(1000,2010) ---- C(1010,2010)
//      |  T2      /   |  \    T0 is outside
//      |      /   T1  |  T0  \ (the boundary runs A B C D)
//   A(1000,2000) ---- B(1010,2000) ---- E(1020,2000)
//
// Boundary A->B inflow 0.5 per metre, B->C outflow at 99.5, C->D no flow,
// D->A inflow 0.25 per metre; one breakline A->C. Nodes listed A B C D E.
class SmallMesh {
public:
    // Nodes are numbered 1 to 5 in the order A B C D E. Only T0 is inactive, so two elements reach
    // the file. Side B C is the only side linked both ways: T1 and T0 each name bc as a neighbour,
    // and bc names them back. Each node's hint triangle is one that has the node as a corner.
    SmallMesh() {
        a = node(1000, 2000, 98, 0.05, kFixed);
        b = node(1010, 2000, 97.5, 0.08, kFloating);
        c = node(1010, 2010, 97, 0.1, kSliding);
        d = node(1000, 2010, 98.5, 0.12, kFloating);
        e = node(1020, 2000, 96, 0.3, kFloating);
        auto* t0 = new Triangle(0, b, e, c);
        auto* t1 = new Triangle(0, a, b, c);
        auto* t2 = new Triangle(0, a, c, d);
        t0->status = toCode(ElementStatus::Inactive);
        for (Triangle* t : {t0, t1, t2}) mesh.triangles.append(t);
        auto* ab = new RivBound(1, a, b, 1, 0.5);
        auto* bc = new RivBound(2, b, c, 3, 99.5);
        auto* cd = new RivBound(3, c, d, 0, 0.0);
        auto* da = new RivBound(4, d, a, 1, 0.25);
        for (RivBound* s : {ab, bc, cd, da}) mesh.boundarySegments.append(s);
        t1->neighbours[0] = bc;
        t1->neighbours[1] = t2;
        t2->neighbours[2] = t1;
        t0->neighbours[1] = bc;
        bc->neighbours[0] = t1;
        bc->neighbours[1] = t0;
        a->hintElement = t1;
        b->hintElement = t0;
        c->hintElement = t0;
        d->hintElement = t2;
        e->hintElement = t0;
        mesh.breaklines.append(new Segment(1, a, c));
    }

    // A node's number is the list count plus one, so nodes are numbered in creation order. The
    // cast requires this Shallow to make ShallowNode objects.
    ShallowNode* node(double x, double y, double z, double roughness, int status) {
        auto* n = static_cast<ShallowNode*>(shallow.makeNode(mesh.nodes.count() + 1, x, y, z));
        n->roughness = roughness;
        n->status = status;
        mesh.nodes.append(n);
        return n;
    }

    Shallow shallow;
    // Members are built in declaration order, so shallow exists before the mesh is made over it.
    Tin mesh{shallow};
    ShallowNode *a, *b, *c, *d, *e;
};

class TempFolder {
public:
    TempFolder() : path(vorn::testing::uniqueTempFolder("vorn_model_input_test")) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
    std::filesystem::path path;
};

// Five nodes are visited and three records made: A B inflow, B C outflow and D A inflow, since C D
// has no flow. With estimate 101.5 the output must match the stored sample byte for byte.
TEST(ModelInputFile, SmallMeshGivesTheExpectedFile) {
    SmallMesh m;
    const TempFolder folder;
    const std::string path = folder.file("small.mvl");
    const ModelInputWriteResult result = saveModelInputFile(path, &m.mesh, 101.5);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.visitedNodes, 5);
    EXPECT_EQ(result.records, 3);
    EXPECT_EQ(readBytes(path), readBytes(VORN_TEST_DATA "/meshgen/small.mvl"));
}

// Reads the written file into a fresh Tin and compares it with the source mesh and with the
// records that buildSegmentRecords makes on it. The inactive T0 is not written, which leaves two
// elements; all four boundary segments come back.
TEST(ModelInputFile, WrittenFileReadsBackIntoTheSameMesh) {
    SmallMesh m;
    const TempFolder folder;
    const std::string path = folder.file("round.mvl");
    ASSERT_TRUE(saveModelInputFile(path, &m.mesh, 101.5).ok());
    ModelInput written(&m.mesh, 101.5);
    written.buildSegmentRecords();

    const Shallow shallow;
    Tin read(shallow);
    ModelInput input(&read);
    const ModelInputReadResult result = readModelInputFile(path, input, folder.path.string());
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.nodes, 5);
    EXPECT_EQ(result.elements, 2);
    EXPECT_EQ(result.boundaryElements, 4);
    EXPECT_EQ(result.records, 3);
    EXPECT_EQ(result.breaklineCount, 1);

    ASSERT_EQ(read.nodes.count(), m.mesh.nodes.count());
    EXPECT_EQ(read.lastNodeNumber, 5);
    Item* r = read.nodes.head();
    for (const ShallowNode* w : each<ShallowNode>(m.mesh.nodes)) {
        auto* n = dynamic_cast<HabitatNode*>(static_cast<Node*>(r));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->number, w->number);
        EXPECT_EQ(n->status, w->status);
        EXPECT_DOUBLE_EQ(n->x, w->x);
        EXPECT_DOUBLE_EQ(n->y, w->y);
        EXPECT_DOUBLE_EQ(n->z, w->z);
        EXPECT_DOUBLE_EQ(n->roughness, w->roughness);
        EXPECT_DOUBLE_EQ(n->channelIndex, 5.0);
        EXPECT_GT(n->depth, 0.0);
        r = r->next;
    }

    ASSERT_EQ(read.boundarySegments.count(), 4);
    const std::int32_t linkedTo[] = {1, 2, 0, 3};  // record numbers; 0 for none
    Item* w = m.mesh.boundarySegments.head();
    int i = 0;
    // D A and A B share code 1 and meet at A, yet they get records 3 and 1: the stretch that ends
    // the list does not join the stretch that starts it.
    for (const RivBound* s : each<RivBound>(read.boundarySegments)) {
        const auto* original = static_cast<const RivBound*>(w);
        EXPECT_EQ(s->number, original->number);
        EXPECT_EQ(s->code, original->code);
        EXPECT_DOUBLE_EQ(s->value, original->value);
        EXPECT_EQ(s->nodes[0]->number, original->nodes[0]->number);
        EXPECT_EQ(s->nodes[1]->number, original->nodes[1]->number);
        const auto* record = static_cast<const BoundarySegmentRecord*>(s->record);
        EXPECT_EQ(record != nullptr ? record->number : 0, linkedTo[i]);
        w = w->next;
        ++i;
    }

    // The read records match the written ones field by field. None of them names a file, so none
    // has a point list.
    ASSERT_EQ(input.segmentRecords.count(), written.segmentRecords.count());
    Item* expected = written.segmentRecords.head();
    for (Item* item = input.segmentRecords.head(); item != nullptr; item = item->next) {
        const auto* got = static_cast<const BoundarySegmentRecord*>(item);
        const auto* want = static_cast<const BoundarySegmentRecord*>(expected);
        EXPECT_EQ(got->number, want->number);
        EXPECT_EQ(got->code, want->code);
        EXPECT_DOUBLE_EQ(got->stage, want->stage);
        EXPECT_DOUBLE_EQ(got->discharge, want->discharge);
        EXPECT_EQ(got->startNode->number, want->startNode->number);
        EXPECT_EQ(got->endNode->number, want->endNode->number);
        EXPECT_EQ(got->hasFile, 0);
        EXPECT_EQ(got->points, nullptr);
        expected = expected->next;
    }
    EXPECT_EQ(static_cast<const Segment*>(read.breaklines.head())->nodes[0]->number, m.a->number);

    // Once releaseLinks has run, no read segment still points to a record.
    input.releaseLinks();
    for (const RivBound* s : each<RivBound>(read.boundarySegments)) EXPECT_EQ(s->record, nullptr);
}

// The boundary element line carries a two-valued outflow's stage and second
// value, and the reader gives both back; a code that names no condition goes
// out, and so comes back, as no flow.
TEST(ModelInputFile, TwoValuedOutflowKeepsBothValuesAndAnUnknownCodeBecomesNoFlow) {
    // C D becomes a two-valued outflow with stage 98.5 and second value 4.25, and D A gets code 7.
    // The records are then A B, B C and C D, because D A now counts as no flow.
    SmallMesh m;
    std::vector<RivBound*> segments;
    for (RivBound* s : each<RivBound>(m.mesh.boundarySegments)) segments.push_back(s);
    segments[2]->code = toCode(BoundaryCondition::TwoValuedOutflow);
    segments[2]->value = 98.5;
    segments[2]->secondValue = 4.25;
    segments[3]->code = 7;
    const TempFolder folder;
    const std::string path = folder.file("two.mvl");
    ASSERT_TRUE(saveModelInputFile(path, &m.mesh, 101.5).ok());
    // The line holds the stage, the second value, five zero columns, code 5 and two more zeros,
    // then CR LF.
    EXPECT_NE(readBytes(path).find("\t98.5\t4.25\t0\t0\t0\t0\t0\t5\t0\t0\r\n"), std::string::npos);

    const Shallow shallow;
    Tin read(shallow);
    ModelInput input(&read);
    ASSERT_TRUE(readModelInputFile(path, input, folder.path.string()).ok());
    std::vector<const RivBound*> got;
    for (const RivBound* s : each<RivBound>(read.boundarySegments)) got.push_back(s);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[2]->code, 5);
    EXPECT_DOUBLE_EQ(got[2]->value, 98.5);
    EXPECT_DOUBLE_EQ(got[2]->secondValue, 4.25);
    const auto* record = static_cast<const BoundarySegmentRecord*>(got[2]->record);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->code, 5);
    EXPECT_DOUBLE_EQ(record->stage, 98.5);
    EXPECT_DOUBLE_EQ(record->discharge, 4.25);
    EXPECT_EQ(got[3]->code, 0);
    EXPECT_DOUBLE_EQ(got[3]->value, 0.0);
    EXPECT_EQ(got[3]->record, nullptr);
    EXPECT_EQ(input.segmentRecords.count(), 3);
}

// Positions in micrometres: the file keeps six decimals.
std::int64_t micro(double v) { return std::llround(v * 1e6); }
using Point = std::pair<std::int64_t, std::int64_t>;
// Whole micrometres make position comparisons exact: x = 1000.0000004 gives 1000000000.
Point pointOf(const Node& n) { return {micro(n.x), micro(n.y)}; }
using Corners = std::array<Point, 3>;

// The inside triangles of the element lines of a model input file's text, as
// their corners' positions in a fixed order, looked up by node number in `nodes`.
std::vector<Corners> elementCorners(const std::string& text, const Tin& nodes) {
    std::map<std::int32_t, Point> at;
    for (const Node* n : each<Node>(nodes.nodes)) at[n->number] = pointOf(*n);
    std::vector<Corners> out;
    // Starts at the element header. The first getline consumes the header and the second consumes
    // the blank line under it.
    std::istringstream lines(text.substr(text.find(" Element #, vtype, gtype, nodes")));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    // Stops at the end of the text, or at a line of at most one character, such as the lone CR
    // that getline leaves from a blank CR LF line.
    while (std::getline(lines, line) && line.size() > 1) {
        std::istringstream fields(line);
        std::int32_t number = 0, vtype = 0, gtype = 0;
        std::array<std::int32_t, 3> corner{};
        fields >> number >> vtype >> gtype >> corner[0] >> corner[1] >> corner[2];
        // map::at throws when a node number is not among the given nodes. Sorting the corners,
        // then the list, makes the result ignore numbering and element order.
        Corners c{at.at(corner[0]), at.at(corner[1]), at.at(corner[2])};
        std::sort(c.begin(), c.end());
        out.push_back(c);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Moves a node from the middle of a 30 by 4 strip to the front of the list, saves with a
// peripheral start, and checks that renumbering changes no node or element. The walk's start node
// is numbered last, so the list's last node lies at x 0 or 29, an end of the strip.
TEST(ModelInputFile, PeripheralStartReadsBackWithTheSameNodesAndElements) {
    const Shallow shallow;
    Tin mesh(shallow);
    testing::buildStrip(mesh, 30, 4);
    // The list's first node in the middle of the strip, away from any end.
    Item* middle = mesh.nodes.at(45);
    mesh.nodes.unlink(middle);
    mesh.nodes.pushFront(middle);
    // Positions and elevations in micrometres, sorted so that list order and numbering do not
    // affect the comparison.
    std::vector<std::array<std::int64_t, 3>> nodesBefore;
    for (const Node* n : each<Node>(mesh.nodes))
        nodesBefore.push_back({micro(n->x), micro(n->y), micro(n->z)});
    std::sort(nodesBefore.begin(), nodesBefore.end());
    std::vector<Corners> elementsBefore;
    // Only active triangles become element lines, so only active triangles are compared.
    for (const Triangle* t : each<Triangle>(mesh.triangles)) {
        if (!t->isActive()) continue;
        Corners c;
        for (int i = 0; i < 3; ++i) c[static_cast<std::size_t>(i)] = pointOf(*t->nodes[i]);
        std::sort(c.begin(), c.end());
        elementsBefore.push_back(c);
    }
    std::sort(elementsBefore.begin(), elementsBefore.end());

    const TempFolder folder;
    const std::string path = folder.file("peripheral.mvl");
    const ModelInputWriteResult written =
        saveModelInputFile(path, &mesh, 101.5, NarrowBandStart::peripheralNode);
    ASSERT_TRUE(written.ok()) << written.error;
    EXPECT_EQ(written.visitedNodes, 120);
    const double endX = static_cast<const Node*>(mesh.nodes.last())->x;
    EXPECT_TRUE(endX == 0.0 || endX == 29.0) << endX;

    Tin read(shallow);
    ModelInput input(&read);
    const ModelInputReadResult result = readModelInputFile(path, input, folder.path.string());
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.complete);
    std::vector<std::array<std::int64_t, 3>> nodesAfter;
    std::int32_t number = 0;
    for (const Node* n : each<Node>(read.nodes)) {
        EXPECT_EQ(n->number, ++number);
        nodesAfter.push_back({micro(n->x), micro(n->y), micro(n->z)});
    }
    std::sort(nodesAfter.begin(), nodesAfter.end());
    EXPECT_EQ(nodesAfter, nodesBefore);
    EXPECT_EQ(result.elements, static_cast<std::int32_t>(elementsBefore.size()));
    // Elements are matched by their corners' positions, because renumbering changed the node
    // numbers.
    EXPECT_EQ(elementCorners(readBytes(path), read), elementsBefore);
}

// A straight boundary along y = 0 from segments of the given lengths, codes
// and values.
struct Stretch {
    double length;
    int code;
    double value;
    double secondValue = 0;
};

struct RecordCase {
    const char* name;
    std::vector<Stretch> runs;
    // code, stage, QT, first node index, last node index of each record
    std::vector<std::vector<double>> records;
};

// Segments lie end to end on y = 0. An inflow record's QT is the sum of value times length: 0.5 ×
// (10 + 20 + 30) = 30, and 10 × 0.5 = 5 or 20 × 0.25 = 5 on either side of a no-flow segment.
// Equal outflow codes keep the first stage, 99, and code 5 carries its second value, 4.5, as QT. A
// zero-length segment adds 0, yet the record still spans nodes 0 to 2. No flow alone makes no
// records.
TEST(ModelInputRecords, OneRecordPerStretchOfEqualCodes) {
    const RecordCase cases[] = {
        {"three inflow segments", {{10, 1, 0.5}, {20, 1, 0.5}, {30, 1, 0.5}}, {{1, 0, 30, 0, 3}}},
        {"no flow between two inflow stretches",
         {{10, 1, 0.5}, {5, 0, 0}, {20, 1, 0.25}},
         {{1, 0, 5, 0, 1}, {1, 0, 5, 2, 3}}},
        {"outflow takes the first segment's stage",
         {{10, 3, 99.0}, {10, 3, 98.0}, {10, 5, 97.0, 4.5}},
         {{3, 99, 0, 0, 2}, {5, 97, 4.5, 2, 3}}},
        {"a zero-length inflow segment adds nothing",
         {{0, 1, 7.0}, {10, 1, 1.0}},
         {{1, 0, 10, 0, 2}}},
        {"no flow only", {{10, 0, 0}, {10, 0, 0}}, {}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Shallow shallow;
        Tin mesh(shallow);
        std::vector<Node*> nodes;
        double x = 0;
        nodes.push_back(shallow.makeNode(1, x, 0, 0));
        // Segment k runs from node k − 1 to node k and takes the new node's index as its number.
        // Each stretch's length moves x on.
        for (const Stretch& run : c.runs) {
            x += run.length;
            nodes.push_back(shallow.makeNode(static_cast<std::int32_t>(nodes.size()) + 1, x, 0, 0));
            auto* s = new RivBound(static_cast<std::int32_t>(nodes.size()) - 1,
                                   nodes[nodes.size() - 2], nodes.back(), run.code, run.value);
            s->secondValue = run.secondValue;
            mesh.boundarySegments.append(s);
        }
        for (Node* n : nodes) mesh.nodes.append(n);

        ModelInput input(&mesh, 1.0);
        EXPECT_EQ(input.buildSegmentRecords(), static_cast<std::int32_t>(c.records.size()));
        EXPECT_EQ(input.boundarySegmentCount, static_cast<std::int32_t>(c.records.size()));
        ASSERT_EQ(input.segmentRecords.count(), static_cast<std::int32_t>(c.records.size()));
        std::int32_t number = 0;
        Item* item = input.segmentRecords.head();
        for (const std::vector<double>& want : c.records) {
            const auto* r = static_cast<const BoundarySegmentRecord*>(item);
            EXPECT_EQ(r->number, ++number);
            EXPECT_EQ(r->code, static_cast<int>(want[0]));
            EXPECT_DOUBLE_EQ(r->stage, want[1]);
            EXPECT_DOUBLE_EQ(r->discharge, want[2]);
            EXPECT_EQ(r->startNode, nodes[static_cast<std::size_t>(want[3])]);
            EXPECT_EQ(r->endNode, nodes[static_cast<std::size_t>(want[4])]);
            EXPECT_EQ(r->hasFile, 0);
            item = item->next;
        }
    }
}

// The "10 \t" column and what follows it on every node line.
std::vector<std::string> initialValues(const std::string& text) {
    // Node lines are recognised by a coordinate ending in "000000\t". getline removes only the LF,
    // so each kept value ends in the CR of the line end.
    std::vector<std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto at = line.find("10 \t");
        if (line.find("000000\t") != std::string::npos && at != std::string::npos)
            values.push_back(line.substr(at + 4));
    }
    return values;
}

// The estimate is 112.5. With an outflow, the first value is a depth: stage 99.5 minus elevation,
// so A gets 99.5 − 98 = 1.5 and E gets 99.5 − 96 = 3.5. With D A as inflow, A and D stand at
// 112.5, making them 14.5 and 14 deep. E is 10 from B C and 20 from D A, and its value fits 99.5 +
// 13 × 10 / 30 = 103.83, which is 7.83333 deep.
TEST(ModelInputFile, InitialValuesByTheBoundaryConditions) {
    struct Case {
        const char* name;
        int codes[4];
        double values[4];
        std::vector<std::string> expected;  // nodes A B C D E in that order
    } cases[] = {
        // Without an outflow stage every node starts at the estimate, at rest.
        {"no outflow",
         {1, 0, 0, 1},
         {0.5, 0, 0, 0.25},
         std::vector<std::string>(5, "112.5\t0\t0\r")},
        // With no inflow line the surface is the outflow stage everywhere.
        {"outflow without inflow",
         {0, 3, 0, 0},
         {0, 99.5, 0, 0},
         {"1.5\t0.0\t0.0\r", "2\t0.0\t0.0\r", "2.5\t0.0\t0.0\r", "1\t0.0\t0.0\r",
          "3.5\t0.0\t0.0\r"}},
        {"outflow and inflow",
         {0, 3, 0, 1},
         {0, 99.5, 0, 0.25},
         {"14.5\t0.0\t0.0\r", "2\t0.0\t0.0\r", "2.5\t0.0\t0.0\r", "14\t0.0\t0.0\r",
          "7.83333\t0.0\t0.0\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallMesh m;
        int i = 0;
        for (RivBound* s : each<RivBound>(m.mesh.boundarySegments)) {
            s->code = c.codes[i];
            s->value = c.values[i];
            ++i;
        }
        ModelInput input(&m.mesh, 112.5);
        input.buildSegmentRecords();
        const std::vector<std::string> got = initialValues(modelInputText(input));
        ASSERT_EQ(got.size(), 5u);
        // Lines are in list order A B C D E: this text was not renumbered.
        EXPECT_EQ(got, c.expected);
    }
}

// All original segments become no flow, and a zero-length outflow at 99.5 and a zero-length inflow
// both sit on B. Every other node is as far from one as from the other, so with estimate 101.5 its
// surface is (99.5 + 101.5) / 2 = 100.5. B itself gets the outflow stage.
TEST(ModelInputFile, DegenerateBoundaryGivesFiniteDepths) {
    SmallMesh m;
    // Inflow and outflow segments of no length, on the same point.
    for (RivBound* s : each<RivBound>(m.mesh.boundarySegments)) s->code = 0;
    m.mesh.boundarySegments.append(new RivBound(5, m.b, m.b, 3, 99.5));
    m.mesh.boundarySegments.append(new RivBound(6, m.b, m.b, 1, 3.0));
    ModelInput input(&m.mesh, 101.5);
    input.buildSegmentRecords();
    input.averageOutflow();
    for (const Node* n : each<Node>(m.mesh.nodes)) {
        const double depth = input.initialDepth(*n);
        EXPECT_TRUE(std::isfinite(depth));
        // Every node is as far from one point as from the other: halfway up.
        if (n != m.b) {
            EXPECT_DOUBLE_EQ(depth, 100.5 - n->z);
        }
    }
    EXPECT_DOUBLE_EQ(input.initialDepth(*m.b), 99.5 - m.b->z);
    // A zero-length inflow still has to give a finite discharge.
    for (Item* r = input.segmentRecords.head(); r != nullptr; r = r->next)
        EXPECT_TRUE(std::isfinite(static_cast<BoundarySegmentRecord*>(r)->discharge));
}

// A null mesh fails with noMesh, and an estimate of zero, below zero or NaN fails with
// invalidEstimate; none of these creates the file. A path inside a missing folder fails with
// cannotWrite and a message.
TEST(ModelInputFile, SaveRefusesWithoutMeshOrEstimateAndReportsWriteFailures) {
    SmallMesh m;
    const TempFolder folder;
    using Failure = ModelInputWriteResult::Failure;
    EXPECT_EQ(saveModelInputFile(folder.file("a.mvl"), nullptr, 1.0).failure, Failure::noMesh);
    for (double estimate : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(saveModelInputFile(folder.file("a.mvl"), &m.mesh, estimate).failure,
                  Failure::invalidEstimate);
    EXPECT_FALSE(std::filesystem::exists(folder.file("a.mvl")));
    const ModelInputWriteResult failed =
        saveModelInputFile(folder.file("missing/a.mvl"), &m.mesh, 1.0);
    EXPECT_EQ(failed.failure, Failure::cannotWrite);
    EXPECT_NE(failed.error, "");
}

}  // namespace
}  // namespace vorn
