// Topography files: the exact bytes written, the reader grammar on hand-made
// text, and write-read round trips.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../UniqueTempFolder.h"
#include "model/Ice.h"
#include "model/IceBound.h"
#include "model/IceNode.h"
#include "model/RivBound.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/ShallowNode.h"
#include "model/TextInput.h"
#include "model/TextOutput.h"
#include "model/Tin.h"
#include "model/TopographyFile.h"

namespace {

using namespace vorn;

// Builds a node through the TIN's physics and appends it. Its number is one past the list's
// current count, so a node unlinked from the list frees its number for the next call. For a
// ShallowNode, first is the elevation and second the roughness. For an IceNode, first is also
// stored as thickness and second as ice roughness.
Node* addNode(Tin& tin, double x, double y, double first, double second,
              std::int32_t status = kFloating, const char* comment = nullptr) {
    Node* n = tin.physics->makeNode(tin.nodes.count() + 1, x, y, first);
    if (auto* bed = dynamic_cast<ShallowNode*>(n)) bed->roughness = second;
    if (auto* ice = dynamic_cast<IceNode*>(n)) {
        ice->thickness = first;
        ice->iceRoughness = second;
    }
    n->status = status;
    n->setComment(comment);
    tin.nodes.append(n);
    return n;
}

// The condition is a local built only to pass code and value to makeBoundarySegment. The tests
// then read both back from the made segment through describeSegments.
void addBoundary(Tin& tin, std::int32_t number, Node* a, Node* b, std::int32_t code, double value) {
    const RivBound condition(0, nullptr, nullptr, code, value);
    tin.boundarySegments.append(tin.physics->makeBoundarySegment(number, a, b, &condition));
}

// Passes no write scope, so topographyText uses its own default.
std::string fileText(Tin& tin, const Ice* ice = nullptr) { return topographyText(tin, ice); }

// One line per node: number, status, stored position, parameters, comment.
std::vector<std::string> describeNodes(const Tin& tin) {
    std::vector<std::string> lines;
    // The status letter indexes "fsxd": fixed gives x, sliding gives s, deleted gives d, and
    // anything else gives f. A fixed node 12 at (1000.5, 2000.25) with 101.3 and 0.05 prints as
    // "12 x 1000.5 2000.25 101.3 0.05".
    for (const Node* n : each<Node>(tin.nodes)) {
        std::ostringstream os;
        os << n->number << " "
           << "fsxd"[n->status == kFixed     ? 2
                     : n->status == kSliding ? 1
                     : n->status == kDeleted ? 3
                                             : 0]
           << " " << n->x << " " << n->y;
        for (int i = 1; i <= n->parameterCount(); ++i) os << " " << n->parameter(i);
        if (n->comment() != nullptr) os << " #" << n->comment();
        lines.push_back(os.str());
    }
    return lines;
}

// "number:start-end" per segment, by node numbers (0 for an empty corner), with
// the condition for boundary segments.
std::vector<std::string> describeSegments(const ItemList& list) {
    std::vector<std::string> lines;
    for (const Segment* s : each<Segment>(list)) {
        std::ostringstream os;
        // A null end prints as 0. This is how a boundary record naming an absent node shows up,
        // for example "2:2-0".
        os << s->number << ":" << (s->nodes[0] ? s->nodes[0]->number : 0) << "-"
           << (s->nodes[1] ? s->nodes[1]->number : 0);
        // Only boundary segments carry a condition. Plain breaklines print without code or value.
        if (dynamic_cast<const RivBound*>(s) || dynamic_cast<const IceBound*>(s))
            os << " " << s->boundaryCode() << " " << s->boundaryValue();
        lines.push_back(os.str());
    }
    return lines;
}

using Lines = std::vector<std::string>;

// --- Writing ---

TEST(TopoFile, BedFileBytes) {
    const Shallow shallow;
    Tin tin(shallow);
    // Node 12: fixed, at (1000.5, 2000.25), bed elevation 101.3, roughness 0.05.
    for (int i = 0; i < 11; ++i) addNode(tin, i, 0, 1, 0.1);
    Node* a = addNode(tin, 1000.5, 2000.25, 101.3, 0.05, kFixed);
    Node* b = addNode(tin, 1010, 2000, 99, 0.1, kSliding, "left bank");
    // This node is deleted, yet the default scope still writes it as 14 with a blank mark. Its x
    // of 12345678901.5 widens its field instead of being cut, which shifts the later columns
    // right.
    Node* c = addNode(tin, 12345678901.5, -2010, -100.25, 0.035, kDeleted);
    // Number 123456 is wider than its five-wide field and is written in full, one column further
    // right.
    tin.breaklines.append(new Segment(123456, a, b));
    // A segment whose second end is null is written with -1 in place of a node number.
    tin.breaklines.append(new Segment(7, b, nullptr));
    addBoundary(tin, 3, b, c, 1, 12.5);
    addBoundary(tin, 4, c, nullptr, 0, 0.0);

    const std::string text = fileText(tin);
    // Only the part from node 12 on is compared exactly. The filler records are covered by the
    // check on the first 62 bytes below.
    const std::string tail = text.substr(text.find("   12 x"));
    EXPECT_EQ(tail,
              "   12 x    1000.500000    2000.250000 101.300000   0.050000 \r\n"
              "   13 s    1010.000000    2000.000000  99.000000   0.100000 left bank\r\n"
              "   14   12345678901.500000   -2010.000000 -100.250000   0.035000 \r\n"
              "\r\nno more nodes.\r\n\r\n"
              "123456        12        13\r\n"
              "    7        13        -1\r\n"
              "\r\nno more breakline segments.\r\n\r\n"
              "    3        13        14         1  12.500000\r\n"
              "    4        14        -1         0   0.000000\r\n"
              "\r\nno more boundary segments.\r\n\r\n");
    // 62 bytes is exactly one node record including its trailing space and CR LF.
    EXPECT_EQ(text.substr(0, 62),
              "    1         0.000000       0.000000   1.000000   0.100000 \r\n");
    EXPECT_EQ(c->number, 14);  // renumbered by the save
}

// The scope a save of an edited Tin uses: a deleted node and the segments
// ending at it are left out, pending nodes and breaklines follow the committed
// ones, and the numbers close up.
TEST(TopoFile, KeptScopeWritesWhatTriangulateWouldKeep) {
    const Shallow shallow;
    Tin tin(shallow);
    Node* a = addNode(tin, 1, 0, 1, 0.1);
    Node* gone = addNode(tin, 2, 0, 1, 0.1, kDeleted);
    Node* b = addNode(tin, 3, 0, 1, 0.1, kFixed);
    // The pending node is written after the committed ones as node 3. Its roughness comes out as
    // 0.1 although the test never sets it.
    Node* pending = tin.newNode(4, 4);
    pending->setPosition(4, 4, 2);
    tin.breaklines.append(new Segment(1, a, b));
    // This breakline ends at the deleted node, so the kept scope leaves it out.
    tin.breaklines.append(new Segment(2, a, gone));
    tin.newBreaklines.append(new Segment(3, b, pending));
    // Two pending breaklines share number 3. Only the one between b and pending is written,
    // keeping its segment number 3 while its ends become nodes 2 and 3.
    tin.newBreaklines.append(new Segment(3, gone, pending));
    addBoundary(tin, 1, a, b, 1, 2.5);
    // Boundary 2 ends at the deleted node and is dropped. Boundary 3 at the pending node stays,
    // written as "3 3 -1".
    addBoundary(tin, 2, b, gone, 0, 0.0);
    addBoundary(tin, 3, pending, nullptr, 0, 0.0);

    EXPECT_EQ(topographyText(tin, nullptr, Tin::WriteScope::kept),
              "    1         1.000000       0.000000   1.000000   0.100000 \r\n"
              "    2 x       3.000000       0.000000   1.000000   0.100000 \r\n"
              "    3         4.000000       4.000000   2.000000   0.100000 \r\n"
              "\r\nno more nodes.\r\n\r\n"
              "    1         1         2\r\n"
              "    3         2         3\r\n"
              "\r\nno more breakline segments.\r\n\r\n"
              "    1         1         2         1   2.500000\r\n"
              "    3         3        -1         0   0.000000\r\n"
              "\r\nno more boundary segments.\r\n\r\n");
}

// A node set aside (one no triangulation could place, say) keeps its old
// number, which after the renumbering names another node: here X's 4 would
// name D.
TEST(TopoFile, SegmentsAtANodeSetAsideAreLeftOut) {
    const Shallow shallow;
    Tin tin(shallow);
    addNode(tin, 0, 0, 1, 0.1);
    Node* b = addNode(tin, 10, 0, 1, 0.1);
    Node* c = addNode(tin, 10, 10, 1, 0.1);
    // Three nodes precede this one, so it gets number 4. Once it is unlinked, the count falls back
    // to 3.
    Node* aside = addNode(tin, 0, 1e300, 1, 0.1, kDeleted);
    tin.nodes.unlink(aside);
    tin.setAsideNodes.append(aside);
    // d therefore receives the same number 4 that the set-aside node still holds.
    Node* d = addNode(tin, 0, 10, 1, 0.1);
    ASSERT_EQ(aside->number, d->number);
    tin.breaklines.append(new Segment(1, aside, c));
    tin.breaklines.append(new Segment(2, b, d));
    addBoundary(tin, 1, aside, b, 0, 0.0);
    addBoundary(tin, 2, b, c, 0, 0.0);
    addBoundary(tin, 3, c, d, 0, 0.0);
    addBoundary(tin, 4, d, aside, 0, 0.0);

    // Only breakline 2 and boundaries 2 and 3 remain. Every segment touching the set-aside node is
    // dropped, and d is written as 4.
    const std::string segments =
        "    2         2         4\r\n"
        "\r\nno more breakline segments.\r\n\r\n"
        "    2         2         3         0   0.000000\r\n"
        "    3         3         4         0   0.000000\r\n"
        "\r\nno more boundary segments.\r\n\r\n";
    for (const Tin::WriteScope scope : {Tin::WriteScope::committed, Tin::WriteScope::kept}) {
        SCOPED_TRACE(scope == Tin::WriteScope::kept ? "kept" : "committed");
        const std::string text = topographyText(tin, nullptr, scope);
        // 18 is the length of "no more nodes.\r\n\r\n": 14 characters plus two CR LF pairs.
        EXPECT_EQ(text.substr(text.find("no more nodes.\r\n\r\n") + 18), segments);
    }
    // The segments stay in the TIN.
    EXPECT_EQ(tin.breaklines.count(), 2);
    EXPECT_EQ(tin.boundarySegments.count(), 4);
}

TEST(TopoFile, SectionsWithoutNodesKeepTheGeneralFormat) {
    const Shallow shallow;
    const Ice ice;
    Tin bed(shallow);
    // An empty TIN still writes all three section terminators, each preceded and followed by a
    // blank line.
    EXPECT_EQ(fileText(bed),
              "\r\nno more nodes.\r\n\r\n"
              "\r\nno more breakline segments.\r\n\r\n"
              "\r\nno more boundary segments.\r\n\r\n");
    Tin cover(ice);
    // With no node records, the boundary value comes out as "12.5" and the default specific
    // gravity as "0.92". IceFileBytes shows the fixed-decimal forms "0.123457" and "0.900" once
    // nodes exist.
    addBoundary(cover, 1, nullptr, nullptr, 3, 12.5);
    EXPECT_EQ(fileText(cover, &ice),
              "\r\nno more nodes.\r\n\r\n"
              "\r\nno more breakline segments.\r\n\r\n"
              "    1        -1        -1         3       12.5\r\n"
              "\r\nno more boundary segments.\r\n\r\n"
              "Global ice properties\r\n\r\nSpecific gravity of ice = 0.92\r\n");
}

TEST(TopoFile, IceFileBytes) {
    Ice ice;
    ice.specificGravity = 0.9;
    Tin tin(ice);
    // For ice, the two written parameters are thickness and ice roughness, here 1.25 and 0.03.
    Node* a = addNode(tin, 1, 2, 1.25, 0.03, kFixed);
    Node* b = addNode(tin, 3, 4, 0.5, 0.02);
    // 0.1234567 is written rounded to six decimals as 0.123457.
    addBoundary(tin, 1, a, b, 1, 0.1234567);
    EXPECT_EQ(fileText(tin, &ice),
              "    1 x       1.000000       2.000000   1.250000   0.030000 \r\n"
              "    2         3.000000       4.000000   0.500000   0.020000 \r\n"
              "\r\nno more nodes.\r\n\r\n"
              "\r\nno more breakline segments.\r\n\r\n"
              "    1         1         2         1   0.123457\r\n"
              "\r\nno more boundary segments.\r\n\r\n"
              "Global ice properties\r\n\r\nSpecific gravity of ice = 0.900\r\n");
}

TEST(TopoFile, MeshGeneratorWritesNoComments) {
    const Shallow shallow;
    Tin tin(shallow);
    // With keepComments off, the comment is omitted. The record still ends with the space that
    // would precede it.
    tin.keepComments = false;
    addNode(tin, 1, 2, 3, 0.04, kFloating, "gauge");
    EXPECT_EQ(fileText(tin).substr(0, 62),
              "    1         1.000000       2.000000   3.000000   0.040000 \r\n");
}

// --- Reading ---

struct ReadOutcome {
    Lines nodes;
    Lines breaklines;
    Lines boundary;
    // This holds readBreaklines' return value. The cases show a count of accepted breaklines, and
    // -1 when the section was cut short.
    std::int32_t breaklineResult = 0;
    TopoReadReport report;
};

ReadOutcome readBed(const std::string& text, bool keepComments = true) {
    const Shallow shallow;
    Tin tin(shallow);
    tin.keepComments = keepComments;
    TextInput in(text);
    ReadOutcome out;
    // All three readers share one TextInput, so each section starts where the previous one
    // stopped.
    tin.readNodes(in);
    out.breaklineResult = tin.readBreaklines(in);
    tin.readBoundary(in);
    out.nodes = describeNodes(tin);
    out.breaklines = describeSegments(tin.breaklines);
    out.boundary = describeSegments(tin.boundarySegments);
    out.report = tin.readReport;
    return out;
}

TEST(TopoFile, NodeRecordTokens) {
    struct Case {
        const char* what;
        std::string text;
        Lines nodes;
        std::int32_t skipped;
    };
    // 25 characters, of which the reader keeps the first 20 ("abcdefghijklmnopqrst") and drops the
    // rest of the line.
    const std::string comment25 = "abcdefghijklmnopqrstuvwxy";
    // Cases cover several behaviours. A missing roughness is taken from the next line's first
    // number, with the rest of that line becoming the comment. A word there makes the record count
    // as skipped. At end of text, a missing roughness defaults to 0.05. Only a lowercase x or s
    // marks status, and with "xs" the s wins. A number too large for the field, an overflowing
    // double or a non-numeric value skips the line. Leading letters and a minus sign before the
    // node number are passed over.
    const Case cases[] = {
        {"no trailing space or line end", "   7 s  10.0 20.0 5.0 0.03", {"7 s 10 20 5 0.03"}, 0},
        {"comment",
         "1 x 0 0 1 0.05 left bank gauge\n2  0 0 1 0.05\n",
         {"1 x 0 0 1 0.05 #left bank gauge", "2 f 0 0 1 0.05"},
         0},
        {"long comment cut, next line read",
         "1  0 0 1 0.05 " + comment25 + "\n2  1 1 2 0.06 \n",
         {"1 f 0 0 1 0.05 #abcdefghijklmnopqrst", "2 f 1 1 2 0.06"},
         0},
        {"same in CR LF",
         "1  0 0 1 0.05 " + comment25 + "\r\n2  1 1 2 0.06 \r\n",
         {"1 f 0 0 1 0.05 #abcdefghijklmnopqrst", "2 f 1 1 2 0.06"},
         0},
        {"comment of spaces kept, line end not",
         "1  0 0 1 0.05   two\r\n",
         {"1 f 0 0 1 0.05 #  two"},
         0},
        {"comment starting with a period",
         "1  0 0 1 0.05 .5 m\n2  1 1 2 0.06\nno more nodes.\n",
         {"1 f 0 0 1 0.05 #.5 m", "2 f 1 1 2 0.06"},
         0},
        {"roughness from the next line",
         "1 x 0 0 1\n2  5 5 2 0.07\n",
         {"1 x 0 0 1 2 # 5 5 2 0.07"},
         0},
        {"no roughness and then a word", "1 x 0 0 1\nbank\n3  5 5 2 0.07\n", {"3 f 5 5 2 0.07"}, 1},
        {"roughness missing at the end", "1 x 0 0 1", {"1 x 0 0 1 0.05"}, 0},
        {"marks",
         "1 s 0 0 1 0.05\n2 xs 0 0 1 0.05\n3 ab,X: 0 0 1 0.05\n",
         {"1 s 0 0 1 0.05", "2 s 0 0 1 0.05", "3 f 0 0 1 0.05"},
         0},
        {"numbers in any order, repeated",
         "10  1 1 1 0.1\n3  2 2 2 0.2\n10  3 3 3 0.3\n",
         {"10 f 1 1 1 0.1", "3 f 2 2 2 0.2", "10 f 3 3 3 0.3"},
         0},
        {"unreadable values skip their line",
         "1 x 1 abc 4 x 1 2 3 4\n99999999999 x 1 2 3 4\n5 x 1e999 2 3 4\n6 x 1 2 3 0.5\n",
         {"6 x 1 2 3 0.5"},
         3},
        {"letters before a record are skipped", "node -8 x 1 2 3 0.5\n", {"8 x 1 2 3 0.5"}, 0},
        {"terminator ends the section",
         "1  0 0 1 0.05\nno more nodes.\n2  0 0 1 0.05\n",
         {"1 f 0 0 1 0.05"},
         0},
    };
    for (const Case& c : cases) {
        const ReadOutcome out = readBed(c.text);
        EXPECT_EQ(out.nodes, c.nodes) << c.what;
        // Each case starts from a fresh TIN in readBed, so the count is per case.
        EXPECT_EQ(out.report.skippedNodeRecords, c.skipped) << c.what;
    }
}

TEST(TopoFile, MeshGeneratorDropsComments) {
    // keepComments false makes the reader drop "gauge" rather than store it.
    const ReadOutcome out = readBed("1  0 0 1 0.05 gauge\r\n2  1 1 2 0.06\r\n", false);
    EXPECT_EQ(out.nodes, (Lines{"1 f 0 0 1 0.05", "2 f 1 1 2 0.06"}));
}

TEST(TopoFile, IceRecordsNeedEveryValue) {
    const Ice ice;
    Tin tin(ice);
    TextInput in(
        std::string("1 x 1 2 0.5 0.02\r\n2  1 2 0.5 thin\r\n3  4 5 0.25 0.01\r\n4  1 2 0.5"));
    EXPECT_EQ(tin.readNodes(in), 2);
    EXPECT_EQ(describeNodes(tin), (Lines{"1 x 1 2 0.5 0.02", "3 f 4 5 0.25 0.01"}));
    EXPECT_EQ(tin.readReport.skippedNodeRecords, 2);
    // z is not among the ice values, and every node read holds 100 for it.
    for (const Node* n : each<Node>(tin.nodes)) EXPECT_EQ(n->z, 100.0);
}

TEST(TopoFile, BracketsDrawPolylines) {
    struct Case {
        const char* what;
        const char* text;
        Lines breaklines;
        Lines boundary;
    };
    // Round brackets join consecutive vertices. Square brackets also join the last vertex back to
    // the first. Braces do the same and add a boundary segment with code 0 and value 0 for each
    // breakline. Segment numbers start from 1 in these fresh TINs.
    const Case cases[] = {
        {"open",
         "(\n1  0 0 1 0.1\n2  10 0 1 0.1\n3  10 10 1 0.1\n)\n4  0 10 1 0.1\n",
         {"1:1-2", "2:2-3"},
         {}},
        {"closed",
         "[1  0 0 1 0.1\n2  10 0 1 0.1\n3  10 10 1 0.1\n]",
         {"1:1-2", "2:2-3", "3:3-1"},
         {}},
        {"boundary loop",
         "{\n1  0 0 1 0.1\n2  10 0 1 0.1\n3  10 10 1 0.1\n}\n",
         {"1:1-2", "2:2-3", "3:3-1"},
         {"1:1-2 0 0", "2:2-3 0 0", "3:3-1 0 0"}},
        // A breakline from a node to itself has no length: refused.
        {"one vertex closed on itself", "[\n1  0 0 1 0.1\n]\n", {}, {}},
        {"closing brackets without vertices", "(]\n}\n[)\n1  0 0 1 0.1\n2  10 0 1 0.1\n", {}, {}},
        {"failed record keeps the previous vertex",
         "(\n1  0 0 1 0.1\n2  1 y\n3  10 10 1 0.1\n)\n",
         {"1:1-3"},
         {}},
    };
    for (const Case& c : cases) {
        const ReadOutcome out = readBed(c.text);
        EXPECT_EQ(out.breaklines, c.breaklines) << c.what;
        EXPECT_EQ(out.boundary, c.boundary) << c.what;
    }
}

TEST(TopoFile, PolylinesNumberOnFromTheExistingSegments) {
    const Shallow shallow;
    Tin tin(shallow);
    // A lone period acts as a section terminator here.
    TextInput first(
        std::string("1  0 0 1 0.1\n2  10 0 1 0.1\n3  5 5 1 0.1\n.\n"
                    "    4         1         2\n.\n"
                    "    9         2         3         1 2.5\n.\n"));
    tin.readNodes(first);
    tin.readBreaklines(first);
    tin.readBoundary(first);
    // Imported after: a loop crossing nothing, and a breakline crossing 1-2.
    TextInput second(
        std::string("{\n20  0 -10 1 0.1\n21  10 -10 1 0.1\n22  5 -20 1 0.1\n}\n"
                    "(\n23  5 -1 1 0.1\n24  5 1 1 0.1\n)\n."));
    // Eight is the three nodes from the first read plus the five from this one, so the returned
    // count covers the whole list.
    EXPECT_EQ(tin.readNodes(second), 8);
    // The imported loop's segments are numbered 2, 3 and 4 in both lists, one past each list's
    // earlier count of one. This repeats breakline number 4. The segment from 23 to 24 crosses 1-2
    // at (5, 0) and is refused.
    EXPECT_EQ(describeSegments(tin.breaklines), (Lines{"4:1-2", "2:20-21", "3:21-22", "4:22-20"}));
    EXPECT_EQ(describeSegments(tin.boundarySegments),
              (Lines{"9:2-3 1 2.5", "2:20-21 0 0", "3:21-22 0 0", "4:22-20 0 0"}));
    EXPECT_EQ(tin.readReport.refusedBreaklines, 1);
    // The highest number in this read is also the last one read, so the check cannot tell which of
    // the two lastNodeNumber holds.
    EXPECT_EQ(tin.lastNodeNumber, 24);
}

TEST(TopoFile, BreaklineAndBoundarySections) {
    const std::string nodes =
        "1  0 0 1 0.1\n2  10 0 1 0.1\n3  10 10 1 0.1\n4  0 10 1 0.1\n\nno more nodes.\n\n";
    struct Case {
        const char* what;
        std::string sections;
        std::int32_t breaklineResult;
        Lines breaklines;
        Lines boundary;
        TopoReadReport report;
    };
    // A boundary record naming a missing node is still accepted with a null end (shown as 0). A
    // breakline naming one ends the breakline section with result -1. An unreadable boundary value
    // stops the boundary section. A negative boundary number only skips its own record.
    const Case cases[] = {
        {"both sections",
         "    5         1         3\r\n    6         3         2\r\n\r\nno more breakline "
         "segments.\r\n\r\n    1         1         2         1 2.5\r\n    2         2        99"
         "         3  -0.5\r\n\r\nno more boundary segments.\r\n\r\n",
         2,
         {"5:1-3", "6:3-2"},
         {"1:1-2 1 2.5", "2:2-0 3 -0.5"},
         {}},
        {"crossing breakline refused",
         "5 1 3\n6 2 4\n7 4 1\n.\n.\n",
         2,
         {"5:1-3", "7:4-1"},
         {},
         {0, 1, 0, 0}},
        // The rest of the breakline section is then read as boundary records.
        {"missing node cuts the section short",
         "5 1 3\n6 1 99\n7 2 3 4 1\n.\n",
         -1,
         {"5:1-3"},
         {"7:2-3 4 1"},
         {0, 0, 1, 0}},
        {"unreadable boundary value ends the section",
         ".\n1 1 2 0 0.5\n2 2 3 0 high\n3 3 4 0 0.5\n.\n4 4 1 0 0.5\n",
         0,
         {},
         {"1:1-2 0 0.5"},
         {0, 0, 0, 1}},
        {"negative boundary number dropped, reading goes on",
         ".\n-1 1 2 0 0.5\n2 2 3 0 0.5\n.\n",
         0,
         {},
         {"2:2-3 0 0.5"},
         {0, 0, 0, 1}},
        {"no terminators", "5 1 3", 1, {"5:1-3"}, {}, {}},
    };
    for (const Case& c : cases) {
        const ReadOutcome out = readBed(nodes + c.sections);
        // Every case shares the same four nodes, so the node section must be unaffected by what
        // follows it.
        EXPECT_EQ(out.nodes.size(), 4u) << c.what;
        EXPECT_EQ(out.breaklineResult, c.breaklineResult) << c.what;
        EXPECT_EQ(out.breaklines, c.breaklines) << c.what;
        EXPECT_EQ(out.boundary, c.boundary) << c.what;
        EXPECT_EQ(out.report.refusedBreaklines, c.report.refusedBreaklines) << c.what;
        EXPECT_EQ(out.report.breaklineSectionsCutShort, c.report.breaklineSectionsCutShort)
            << c.what;
        EXPECT_EQ(out.report.skippedBoundaryRecords, c.report.skippedBoundaryRecords) << c.what;
    }
}

// Enough records for the crossing checks to go through a grid over the segments:
// on a lattice, unit sides and one diagonal of each cell are kept, and every
// other diagonal crosses one of them.
TEST(TopoFile, ManyBreaklinesAreCheckedLikeFew) {
    // 21 by 21 nodes numbered row by row from 1, giving 441 nodes.
    constexpr int kSide = 21;
    auto number = [](int i, int j) { return j * kSide + i + 1; };
    std::string text;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
            text += std::to_string(number(i, j)) + "  " + std::to_string(i) + " " +
                    std::to_string(j) + " 1 0.1\n";
    text += ".\n";
    int records = 0;
    auto record = [&](int a, int b) {
        text +=
            std::to_string(++records) + " " + std::to_string(a) + " " + std::to_string(b) + "\n";
    };
    // 21 rows of 20 horizontal unit sides give 420 breaklines, none of which cross.
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i + 1 < kSide; ++i) record(number(i, j), number(i + 1, j));
    for (int j = 0; j + 1 < kSide; ++j)
        for (int i = 0; i + 1 < kSide; ++i) {
            // The first diagonal of each cell is read first and kept. The second crosses it at the
            // cell centre and is refused, giving 400 kept and 400 refused of 800.
            record(number(i, j), number(i + 1, j + 1));
            record(number(i + 1, j), number(i, j + 1));
        }
    // A boundary record after the large breakline section shows that reading carries on normally.
    text += ".\n1 1 2 0 0.5\n.\n";

    const ReadOutcome out = readBed(text);
    EXPECT_EQ(out.breaklineResult, 420 + 400);
    EXPECT_EQ(out.report.refusedBreaklines, 400);
    EXPECT_EQ(out.boundary, Lines{"1:1-2 0 0.5"});
}

TEST(TopoFile, BreaklinesUseTheFirstNodeOfANumber) {
    const Shallow shallow;
    Tin tin(shallow);
    // Two records share number 7. The breakline must resolve to the first one in the list, the
    // node at (0, 0).
    TextInput in(std::string("7  0 0 1 0.1\n7  5 5 1 0.1\n2  10 0 1 0.1\n.\n1 7 2\n.\n"));
    tin.readNodes(in);
    EXPECT_EQ(tin.readBreaklines(in), 1);
    ASSERT_EQ(tin.breaklines.count(), 1);
    EXPECT_EQ(static_cast<Segment*>(tin.breaklines.head())->nodes[0], tin.nodes.head());
}

// The segment sections find nodes by number in the list as it is when they
// run, even when it changed after the node section was read.
TEST(TopoFile, SegmentSectionsSeeTheNodeListAsItIs) {
    const Shallow shallow;
    const std::string text =
        "1  0 0 1 0.1\n2  10 0 1 0.1\n3  10 10 1 0.1\n.\n1 1 2\n.\n1 2 4 0 0.5\n.\n";
    {
        Tin tin(shallow);
        TextInput in(text);
        tin.readNodes(in);
        auto* second = static_cast<Node*>(tin.nodes.at(2));
        auto* third = static_cast<Node*>(tin.nodes.at(3));
        // After this swap, number 2 names the third node, so the breakline "1 1 2" must end at it
        // instead of at the second node read.
        second->number = 7;
        third->number = 2;
        EXPECT_EQ(tin.readBreaklines(in), 1);
        EXPECT_EQ(static_cast<Segment*>(tin.breaklines.head())->nodes[1], third);
    }
    {
        Tin tin(shallow);
        TextInput in(text);
        tin.readNodes(in);
        tin.readBreaklines(in);
        // No node 4 existed when the node section was read. The boundary record "1 2 4" can still
        // resolve to this node appended afterwards.
        Node* appended = addNode(tin, 0, 10, 1, 0.1);
        EXPECT_EQ(appended->number, 4);
        EXPECT_EQ(tin.readBoundary(in), 1);
        EXPECT_EQ(static_cast<Segment*>(tin.boundarySegments.head())->nodes[1], appended);
    }
}

TEST(TopoFile, ReadingManyNodesReportsProgress) {
    std::string text;
    // 70000 records, just over 65536.
    for (int i = 1; i <= 70000; ++i) text += std::to_string(i) + "  1 2 3 0.04\r\n";
    const Shallow shallow;
    Tin tin(shallow);
    std::vector<double> fractions;
    tin.progress = [&](const char*, double fraction) { fractions.push_back(fraction); };
    TextInput in(text);
    EXPECT_EQ(tin.readNodes(in), 70000);
    // Exactly one report arrives, and its fraction is close to the share of records read by the
    // 65536th.
    ASSERT_EQ(fractions.size(), 1u);
    EXPECT_NEAR(fractions[0], 65536.0 / 70000.0, 0.01);
}

TEST(TopoFile, ReportCountsAddUpOverReads) {
    const Shallow shallow;
    Tin tin(shallow);
    // The boundary reader takes over where the cut-short breakline section stopped.
    const std::string text = "1  0 0 1 0.1\n2 x 1 y\n3  10 0 1 0.1\n.\n1 1 9\n1 1 3 0 z\n.\n";
    for (int read = 1; read <= 2; ++read) {
        TextInput in(text);
        tin.readNodes(in);
        tin.readBreaklines(in);
        tin.readBoundary(in);
        // The same TIN is read twice, and the report accumulates: after pass n, each count equals
        // n.
        EXPECT_EQ(tin.readReport.skippedNodeRecords, read);
        EXPECT_EQ(tin.readReport.breaklineSectionsCutShort, read);
        EXPECT_EQ(tin.readReport.skippedBoundaryRecords, read);
        EXPECT_FALSE(tin.readReport.empty());
    }
}

TEST(TopoFile, BoundaryConditionsReadByEitherPhysics) {
    const Shallow shallow;
    const Ice ice;
    // Both ends are passed in, so only the code and value come from the text.
    Node a(1, 0, 0, 0), b(2, 1, 0, 0);
    for (const Physics* physics :
         {static_cast<const Physics*>(&shallow), static_cast<const Physics*>(&ice)}) {
        struct Case {
            const char* text;
            std::int32_t number;
            int code;
            double value;
        };
        // "-12.5e1" is read with its exponent as -125. When the value is missing or unreadable, or
        // the code is unreadable, the segment still comes back, with number -891 instead of 9.
        // Whatever code was read (1 in "1 y") is kept.
        const Case cases[] = {
            {" 3  -12.5e1\r\n", 9, 3, -125.0},
            {"3", -891, 3, 0.0},
            {"x 1.5", -891, 0, 0.0},
            {"1 y", -891, 1, 0.0},
        };
        for (const Case& c : cases) {
            TextInput in{std::string(c.text)};
            std::unique_ptr<Segment> s(physics->readBoundarySegment(9, &a, &b, in));
            EXPECT_EQ(s->number, c.number) << physics->name() << " " << c.text;
            EXPECT_EQ(s->boundaryCode(), c.code) << physics->name() << " " << c.text;
            EXPECT_EQ(s->boundaryValue(), c.value) << physics->name() << " " << c.text;
            EXPECT_EQ(s->nodes[1], &b);
        }
    }
}

TEST(TopoFile, SpecificGravity) {
    struct Case {
        const char* text;
        double expected;
    };
    // Values from 0.0001 to 10 are accepted. 0.00009, 10.5, a negative value, an empty value, a
    // missing line and an overflowing 1e999 all leave 0.92.
    const Case cases[] = {
        {"Specific gravity of ice = 0.95\r\n", 0.95}, {"Specific gravity of ice = 0.00009", 0.92},
        {"Specific gravity of ice = 10.5", 0.92},     {"Specific gravity of ice = 10", 10.0},
        {"Specific gravity of ice = 0.0001", 0.0001}, {"Specific gravity of ice = -0.9", 0.92},
        {"Specific gravity of ice = .5", 5.0},  // a period does not start the number
        {"Specific gravity of ice = ", 0.92},         {"", 0.92},
        {"Specific gravity of ice = 1e999", 0.92},
    };
    for (const Case& c : cases) {
        Ice ice;
        // Starting from 0.5 shows that a rejected value sets 0.92 rather than leaving the previous
        // value.
        ice.specificGravity = 0.5;
        TextInput in{std::string(c.text)};
        ice.readGlobalProperties(in);
        EXPECT_EQ(ice.specificGravity, c.expected) << c.text;
    }
}

// --- Round trips ---

TEST(TopoFile, BedRoundTrip) {
    const Shallow shallow;
    Tin tin(shallow);
    Node* a = addNode(tin, 500123.456, 5000456.789, 101.3, 0.05, kFixed, "left bank gauge");
    // A comment of exactly 20 characters must survive the cut that the reader applies beyond 20.
    Node* b = addNode(tin, 500130.0, 5000460.5, -2.125, 0.1, kSliding, "exactly twenty chars");
    Node* c = addNode(tin, 500140.25, 5000450.0, 99.0000004, 0.035);
    // Brackets, braces and a period inside a comment must not be taken as polyline marks or a
    // terminator.
    Node* d = addNode(tin, 500135.0, 5000470.0, 98.5, 0.04, kFloating, " spaced ( [ { . 9");
    tin.breaklines.append(new Segment(3, a, c));
    tin.breaklines.append(new Segment(8, b, d));
    addBoundary(tin, 1, a, b, 1, 12.5);
    addBoundary(tin, 2, b, nullptr, 3, -0.25);

    const std::string text = fileText(tin);
    Tin back(shallow);
    TextInput in(text);
    const TopographyReadResult result = readTopography(in, back);
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.skipped.empty());
    EXPECT_EQ(result.nodeCount, 4);
    EXPECT_EQ(result.breaklineCount, 2);
    EXPECT_EQ(result.boundaryCount, 2);
    EXPECT_EQ(describeNodes(back), describeNodes(tin));
    EXPECT_EQ(describeNodes(back)[3], "4 f 500135 5.00047e+06 98.5 0.04 # spaced ( [ { . 9");
    const Node* readA = static_cast<const Node*>(back.nodes.head());
    // describeNodes prints six significant digits, so the exact coordinates are checked here
    // directly.
    EXPECT_EQ(readA->x, 500123.456);
    EXPECT_EQ(readA->workY, 5000456.789);
    // 99.0000004 is written with six decimals as 99.000000 and reads back as exactly 99.
    EXPECT_EQ(static_cast<const Node*>(back.nodes.at(3))->z, 99.0);  // 6 decimals
    EXPECT_EQ(describeSegments(back.breaklines), describeSegments(tin.breaklines));
    EXPECT_EQ(describeSegments(back.boundarySegments), describeSegments(tin.boundarySegments));
    // Writing what was read reproduces the original bytes.
    EXPECT_EQ(fileText(back), text);
}

// A condition code as wide as its field keeps a space before it, so that it is
// not read back run together with the node number before it.
TEST(TopoFile, NumbersAsWideAsTheirFieldReadBackApart) {
    const Shallow shallow;
    Tin tin(shallow);
    Node* a = addNode(tin, 0, 0, 1, 0.05);
    Node* b = addNode(tin, 10, 0, 1, 0.05);
    // 1011250000 and -123456789 are both ten characters, the full width of the code field. The
    // writer still puts a space before each.
    addBoundary(tin, 1, a, b, 1011250000, 2.5);
    addBoundary(tin, 2, b, a, -123456789, 0);
    const std::string text = fileText(tin);
    EXPECT_NE(text.find("    1         1         2 1011250000   2.500000\r\n"), std::string::npos)
        << text;
    Tin back(shallow);
    TextInput in(text);
    const TopographyReadResult result = readTopography(in, back);
    EXPECT_TRUE(result.skipped.empty());
    EXPECT_EQ(describeSegments(back.boundarySegments), describeSegments(tin.boundarySegments));
    EXPECT_EQ(fileText(back), text);
}

TEST(TopoFile, IceRoundTripWithGlobalProperties) {
    Ice ice;
    ice.specificGravity = 0.917;
    Tin tin(ice);
    Node* a = addNode(tin, 10, 20, 1.5, 0.02, kFixed, "floe");
    Node* b = addNode(tin, 30, 20, 0.75, 0.01);
    // A node whose thickness and roughness are both zero must round-trip as well.
    addNode(tin, 20, 40, 0.0, 0.0, kSliding);
    tin.breaklines.append(new Segment(1, a, b));
    addBoundary(tin, 1, b, a, 1, 0.5);
    const std::string text = fileText(tin, &ice);

    Ice readIce;
    Tin back(readIce);
    TextInput in(text);
    // Passing readIce lets the global section set its specific gravity.
    const TopographyReadResult result = readTopography(in, back, &readIce);
    EXPECT_TRUE(result.skipped.empty());
    EXPECT_EQ(readIce.specificGravity, 0.917);
    EXPECT_EQ(describeNodes(back), describeNodes(tin));
    EXPECT_EQ(describeSegments(back.breaklines), describeSegments(tin.breaklines));
    EXPECT_EQ(describeSegments(back.boundarySegments), describeSegments(tin.boundarySegments));
    EXPECT_EQ(fileText(back, &readIce), text);

    // The mesh generator reads an ice file without its global section.
    Tin mesh(readIce);
    mesh.keepComments = false;
    TextInput again(text);
    // Without an Ice pointer, the global section is not read, yet all three nodes and the boundary
    // segment still are.
    const TopographyReadResult meshRead = readTopography(again, mesh);
    EXPECT_EQ(meshRead.nodeCount, 3);
    EXPECT_EQ(meshRead.boundaryCount, 1);
    EXPECT_EQ(static_cast<const Node*>(mesh.nodes.head())->comment(), nullptr);
}

std::string fileBytes(const std::string& path) {
    // Binary mode keeps the CR LF pairs exactly as written.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A large file's node records are formatted on two threads apart from the rest
// of the text: the file must still be the text, in every scope and physics,
// with comments, status marks, records longer than usual and deleted and
// pending nodes.
TEST(TopoFile, LargeFilesAreTheTextByteForByte) {
    const auto dir = vorn::testing::uniqueTempFolder("vorn_topo_large_file_test");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "reach.bed").string();
    const Shallow shallow;
    Ice ice;
    ice.specificGravity = 0.9;
    for (const Physics* physics :
         {static_cast<const Physics*>(&shallow), static_cast<const Physics*>(&ice)}) {
        Tin tin(*physics);
        std::vector<Node*> nodes;
        for (int i = 0; i < 120000; ++i) {
            // Every 11th node is fixed and other 13th nodes are sliding, so both marks appear
            // among ordinary records. Every 97th node gets a comment.
            const std::int32_t status = i % 11 == 0 ? kFixed : i % 13 == 0 ? kSliding : kFloating;
            const char* comment = i % 97 == 0 ? "left bank" : nullptr;
            const double x = 500000.0 + i * 0.001, y = -4999946.308 + (i % 1000) * 0.25;
            nodes.push_back(
                addNode(tin, x, y, 100.0 + i / 7.0, 0.05 + (i % 5) * 0.01, status, comment));
        }
        // 1e300 printed with six fixed decimals makes this record over 300 characters long.
        nodes[5]->x = 1e300;  // a record of over 300 characters
        nodes[6]->setPosition(-0.0, 1.0 / 128, -1e-9);
        // This node is written in the committed scope and dropped in the kept scope, together with
        // breakline 500 and boundary 2 that end at it.
        nodes[40000]->status = kDeleted;
        Node* pending = tin.newNode(7, 8);
        pending->setPosition(7, 8, 9);
        for (int i = 0; i + 1 < 200; i += 2)
            tin.breaklines.append(new Segment(i + 1, nodes[i], nodes[i + 1]));
        tin.breaklines.append(new Segment(500, nodes[40000], nodes[40001]));
        tin.newBreaklines.append(new Segment(501, nodes[3], pending));
        addBoundary(tin, 1, nodes[7], nodes[8], 1, 2.5);
        addBoundary(tin, 2, nodes[40000], nullptr, 0, 0.0);
        const Ice* globals = physics == &ice ? &ice : nullptr;
        for (const Tin::WriteScope scope : {Tin::WriteScope::committed, Tin::WriteScope::kept}) {
            SCOPED_TRACE(globals != nullptr ? "ice" : "bed");
            SCOPED_TRACE(scope == Tin::WriteScope::kept ? "kept" : "committed");
            const std::string text = topographyText(tin, globals, scope);
            // An empty string means success, and any other string is the error.
            ASSERT_EQ(writeTopographyFile(path, tin, globals, scope), "");
            const std::string file = fileBytes(path);
            // The sizes are compared first, and then the bytes with EXPECT_TRUE, so a failure does
            // not print two texts of this size.
            ASSERT_EQ(file.size(), text.size());
            EXPECT_TRUE(file == text);
            EXPECT_NE(text.find(" x "), std::string::npos);
            EXPECT_NE(text.find("left bank"), std::string::npos);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(TopoFile, FilesAreWrittenWholeOrNotAtAll) {
    const auto dir = vorn::testing::uniqueTempFolder("vorn_topo_file_test");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const Shallow shallow;
    Tin tin(shallow);
    addNode(tin, 1, 2, 3, 0.04, kFixed, "a");
    const std::string path = (dir / "reach.bed").string();
    // The file's size must equal the generated text's size.
    EXPECT_EQ(writeTopographyFile(path, tin), "");
    EXPECT_EQ(std::filesystem::file_size(path), fileText(tin).size());

    Tin back(shallow);
    const TopographyReadResult read = readTopographyFile(path, back);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(describeNodes(back), describeNodes(tin));

    const std::string missingFolder = (dir / "no" / "reach.bed").string();
    // Writing into a folder that does not exist returns a message and must leave no file behind.
    EXPECT_NE(writeTopographyFile(missingFolder, tin), "");
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
    const TopographyReadResult missing = readTopographyFile(missingFolder, back);
    EXPECT_FALSE(missing.ok());
    // back still holds the node from the earlier read, and the failed read reports that count of
    // 1.
    EXPECT_EQ(missing.nodeCount, 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
