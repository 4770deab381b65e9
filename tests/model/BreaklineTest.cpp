// Breakline bookkeeping and enforcement on real shapes. Conformity is checked
// by looking for each piece among the triangles' sides.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "TinFixture.h"
#include "model/Predicates.h"
#include "model/RivBound.h"
#include "model/TextInput.h"
#include "model/TopographyFile.h"

namespace vorn {
namespace {

using testing::scatter;
using testing::TinFixture;
using testing::Xyz;

class BreaklineTest : public TinFixture {
protected:
    Segment* breakline(std::int32_t number, Node* a, Node* b, ItemList* list = nullptr) {
        return tin.addBreakline(new Segment(number, a, b), list ? *list : tin.breaklines);
    }

    // Every breakline's pieces, checked against the triangles' sides.
    void expectAllBreaklinesAreSides() {
        for (const Segment* s : each<Segment>(tin.breaklines))
            EXPECT_TRUE(isSide(s->nodes[0], s->nodes[1]))
                << "breakline " << s->number << " is not a side";
        EXPECT_TRUE(tin.nonConformingBreaklines().empty());
    }

    // What a saved file holds: every triangle strictly counter-clockwise on the
    // stored positions, by the exact test.
    void expectCounterClockwiseAsStored() {
        for (const Triangle* t : each<Triangle>(tin.triangles)) {
            const Link<Node>* v = t->nodes;
            EXPECT_GT(orient2d(v[0]->x, v[0]->y, v[1]->x, v[1]->y, v[2]->x, v[2]->y), 0)
                << "triangle " << t->number;
        }
    }

    // The editors' Triangulate: enforcement adds no node, every breakline ends
    // up as sides, and the rest is constrained Delaunay.
    void triangulateAndEnforce() {
        tin.triangulate();
        tin.dropInvalidBreaklines();
        const std::int32_t before = tin.nodes.count();
        EXPECT_EQ(tin.enforceBreaklines(), 1);
        EXPECT_EQ(tin.nodes.count(), before);
        expectAllBreaklinesAreSides();
        expectValid();
        expectCounterClockwiseAsStored();
    }

    // A closed saw-tooth of 25 teeth 1 wide and 50 long over a base line, closed
    // below it.
    void sawTooth() {
        addNodes(scatter(400, -2, -12, 27, 52, 21));
        constexpr int kTeeth = 25;
        std::vector<Node*> chain;
        for (int i = 0; i <= kTeeth; ++i) {
            chain.push_back(addNode(i, 0));
            if (i < kTeeth) chain.push_back(addNode(i + 0.5, 50));
        }
        chain.push_back(addNode(kTeeth, -10));
        chain.push_back(addNode(0, -10));
        addChain(chain, true);
    }

    // Five arcs of radius 100 nested 0.001 apart, with vertices 0.5 apart
    // along them and staggered from one arc to the next.
    void nestedArcs() {
        addNodes(scatter(300, 95, -2, 102, 22, 22));
        for (int k = 0; k < 5; ++k) {
            const double radius = 100 + k * 1e-3;
            std::vector<Node*> arc;
            for (int i = 0; i < 40; ++i) {
                const double angle = (i + (k % 2) * 0.5) * 0.005;
                arc.push_back(addNode(radius * std::cos(angle), radius * std::sin(angle)));
            }
            addChain(arc, false);
        }
    }

    // Thirty breaklines from one node, 0.002 radians apart, 60 and 100 long.
    void fan() {
        addNodes(scatter(300, -5, -5, 105, 15, 23));
        Node* hub = addNode(0, 0);
        for (int k = 0; k < 30; ++k) {
            const double angle = k * 0.002, length = k % 2 == 0 ? 100 : 60;
            Node* end = addNode(length * std::cos(angle), length * std::sin(angle));
            ASSERT_NE(breakline(k + 1, hub, end), nullptr) << "spoke " << k;
        }
    }

    // Adds breaklines joining consecutive nodes of `chain`; all must be accepted.
    void addChain(const std::vector<Node*>& chain, bool closed) {
        const std::size_t n = chain.size();
        for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
            ASSERT_NE(breakline(tin.breaklines.count() + 1, chain[i], chain[(i + 1) % n]), nullptr)
                << "piece " << i;
    }
};

TEST_F(BreaklineTest, CrossingIsRefusedAndSharedEndsAreNot) {
    Node* a = addNode(0, 0);
    Node* b = addNode(10, 10);
    Node* c = addNode(0, 10);
    Node* d = addNode(10, 0);
    Node* e = addNode(20, 0);
    Node* gone = addNode(5, 20);
    Node* m = addNode(5, 5);  // on a-b
    Node* p = addNode(15, 15);
    Node* q = addNode(20, 20);
    Node* twin = addNode(0, 0);  // stored where a is
    commit();
    gone->status = kDeleted;

    ASSERT_NE(breakline(1, a, b), nullptr);
    struct Case {
        const char* what;
        Node* from;
        Node* to;
        bool accepted;
    } cases[] = {
        {"crosses a-b in the middle", c, d, false},
        {"crosses a-b near its end", c, e, false},
        {"touches a-b in the middle", m, c, false},
        {"meets a-b at a shared end", b, e, true},
        {"lies apart from a-b", d, e, true},
        {"touches a deleted node", e, gone, false},
        {"runs along a-b from a shared end", a, m, false},
        {"runs along a-b over part of it", m, p, false},
        {"goes on along the line of a-b from its end", b, p, true},
        {"lies on the line of a-b apart from it", p, q, true},
        {"joins the same two nodes as a-b", b, a, true},
        {"has one node at both ends", e, e, false},
        {"joins two nodes stored at one place", a, twin, false},
    };
    for (const Case& k : cases) {
        auto* s = new Segment(9, k.from, k.to);
        EXPECT_EQ(tin.checkSegment(s), k.accepted ? 1 : -1) << k.what;
        delete s;
    }
    // A boundary segment counts as much as a breakline.
    tin.boundarySegments.append(shallow.makeBoundarySegment(1, c, e, nullptr));
    EXPECT_EQ(breakline(2, d, c), nullptr);
    EXPECT_EQ(tin.breaklines.count(), 1);
}

// The grid index of a batch must refuse exactly what a plain scan refuses.
TEST_F(BreaklineTest, BatchIndexRefusesExactlyWhatAScanRefuses) {
    const auto points = scatter(300, 0, 0, 100, 100, 7);
    std::vector<Node*> nodes = addNodes(points);
    commit();
    Tin other(shallow);
    std::vector<Node*> otherNodes;
    for (const Xyz& p : points) {
        Node* n = other.newNode(p.x, p.y);
        n->setPosition(p.x, p.y, p.z);
        otherNodes.push_back(n);
    }
    other.commitNewNodes();

    MinstdRandom r(3);
    other.beginSegmentBatch();
    int accepted = 0;
    for (int k = 0; k < 600; ++k) {
        const auto i = r.draw() % nodes.size();
        const auto j = r.draw() % nodes.size();
        const bool plain = tin.addBreakline(new Segment(k, nodes[i], nodes[j]), tin.breaklines);
        const bool batched =
            other.addBreakline(new Segment(k, otherNodes[i], otherNodes[j]), other.breaklines);
        ASSERT_EQ(plain, batched) << "segment " << k;
        accepted += plain;
    }
    other.endSegmentBatch();
    EXPECT_GT(accepted, 20);
    EXPECT_LT(accepted, 600);
}

TEST_F(BreaklineTest, ALongBreaklineBecomesOneSideAndTheSurfaceFollowsIt) {
    // A curved surface, so that interpolation across the line would show in z.
    for (int j = 0; j <= 8; ++j)
        for (int i = 0; i <= 8; ++i) addNode(i, j, i * j * 0.5 + i * i * 0.1);
    Node* a = addNode(0.2, 0.3, 7.0);
    Node* b = addNode(7.7, 6.4, 2.0);
    commit();
    tin.triangulate();
    ASSERT_FALSE(isSide(a, b));  // it crosses many grid cells
    ASSERT_NE(breakline(1, a, b), nullptr);

    triangulateAndEnforce();

    EXPECT_EQ(tin.breaklines.count(), 1);
    // Along the breakline the surface is the straight line between its ends.
    for (double t : {0.1, 0.37, 0.5, 0.81}) {
        const double x = a->x + t * (b->x - a->x);
        const double y = a->y + t * (b->y - a->y);
        const Triangle* found = tin.locate(x, y);
        ASSERT_NE(found, nullptr);
        std::unique_ptr<Node> probe(shallow.makeNode(0, x, y, 0));
        found->interpolateAt(x, y, probe.get());
        EXPECT_NEAR(probe->z, a->z + t * (b->z - a->z), 1e-9) << "t = " << t;
    }
}

TEST_F(BreaklineTest, SplittingClampsNearTheEndsAndCarriesTheCondition) {
    struct Case {
        double t, expected;
    } cases[] = {{0.001, 0.01}, {0.5, 0.5}, {0.999, 0.99}, {-3, 0.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        Node* a = addNode(0, 0, 10);
        Node* b = addNode(100, 0, 20);
        commit();
        a->status = kFixed;
        auto* outflow = new RivBound(1, a, b, 3, 12.5);
        tin.boundarySegments.append(outflow);
        Node* n = tin.splitSegment(outflow, tin.boundarySegments, c.t);
        EXPECT_NEAR(n->x, 100 * c.expected, 1e-12);
        EXPECT_NEAR(n->z, 10 + 10 * c.expected, 1e-12);
        EXPECT_EQ(n->status, kSliding);
        EXPECT_EQ(outflow->nodes[1], n);
        // The second piece follows the first, with the condition it came from.
        auto* second = dynamic_cast<RivBound*>(static_cast<Element*>(outflow->next));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->nodes[0], n);
        EXPECT_EQ(second->nodes[1], b);
        EXPECT_EQ(second->code, 3);
        EXPECT_EQ(second->value, 12.5);
        EXPECT_EQ(tin.nodes.last(), n);
    }
}

TEST_F(BreaklineTest, ManyBreaklinesOverAScatteredSurveyAllConform) {
    addNodes(scatter(3000, 0, 0, 1000, 1000, 5));
    std::vector<Node*> ends;
    // Twenty long parallel lines and a fan from one point: no two cross.
    for (int k = 0; k < 20; ++k) {
        ends.push_back(addNode(10, 25 + k * 48.0, 0));
        ends.push_back(addNode(990, 40 + k * 47.0, 0));
    }
    Node* hub = addNode(500, 990, 3);
    std::vector<Node*> spokes;
    for (int k = 0; k < 8; ++k) spokes.push_back(addNode(300 + k * 50.0, 975.5, 1));
    commit();
    for (int k = 0; k < 20; ++k) ASSERT_NE(breakline(k + 1, ends[2 * k], ends[2 * k + 1]), nullptr);
    for (int k = 0; k < 8; ++k) ASSERT_NE(breakline(21 + k, hub, spokes[k]), nullptr);

    triangulateAndEnforce();
    EXPECT_EQ(tin.breaklines.count(), 28);
    // Triangles are numbered 1..M afterwards.
    std::int32_t number = 0;
    for (const Triangle* t : each<Triangle>(tin.triangles)) EXPECT_EQ(t->number, ++number);
}

TEST_F(BreaklineTest, ABreaklineThroughNodesIsSplitAtThem) {
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 7; ++i) addNode(i * 10.0, j * 10.0 + (i % 2) * 0.5, 0);
    Node* a = addNode(-5, 20, 0);
    Node* b = addNode(65, 20, 0);
    commit();
    ASSERT_NE(breakline(1, a, b), nullptr);

    triangulateAndEnforce();

    // The even columns have a node on the line: a chain of five pieces from a
    // to b, each ending at the next of them.
    ASSERT_EQ(tin.breaklines.count(), 5);
    const Node* at = a;
    for (const Segment* s : each<Segment>(tin.breaklines)) {
        ASSERT_EQ(s->nodes[0], at);
        at = s->nodes[1];
        EXPECT_EQ(at->y, 20.0);
    }
    EXPECT_EQ(at, b);
}

// The bed file of a breakline from node 1 to node 3 that runs exactly through
// node 2, as the editors read and triangulate it.
TEST_F(BreaklineTest, ABreaklineThroughANodeOfAFileBecomesTwoSides) {
    TextInput in(
        std::string("    1  0.0 0.0 1.0 0.05\n    2  8.0 0.0 1.0 0.05\n    3  14.0 0.0 1.0 0.05\n"
                    "    4  7.0 3.0 1.0 0.05\n    5  7.0 -3.0 1.0 0.05\n\nno more nodes.\n\n"
                    "    1 1 3\n\nno more breakline segments.\n\n\nno more boundary segments.\n"));
    const TopographyReadResult read = readTopography(in, tin);
    ASSERT_TRUE(read.skipped.empty());
    ASSERT_EQ(read.breaklineCount, 1);

    triangulateAndEnforce();

    EXPECT_EQ(tin.nodes.count(), 5);
    ASSERT_EQ(tin.breaklines.count(), 2);
    const auto* first = static_cast<const Segment*>(tin.breaklines.head());
    const auto* second = static_cast<const Segment*>(first->next);
    EXPECT_EQ(first->nodes[0]->number, 1);
    EXPECT_EQ(first->nodes[1]->number, 2);
    EXPECT_EQ(second->nodes[0]->number, 2);
    EXPECT_EQ(second->nodes[1]->number, 3);
}

// Refused breaklines are counted, and what enforcement leaves reads back whole.
TEST_F(BreaklineTest, AnEnforcedFileReadsBackUnchanged) {
    // Nodes 3 and 4 lie on 1-2, and 4-5 runs along it from node 4 on; 6-6 has
    // no length.
    TextInput in(
        std::string("1  0 0 1 0.05\n2  30 15 2 0.05\n3  10 5 3 0.05\n4  20 10 1 0.05\n"
                    "5  40 20 1 0.05\n6  5 12 1 0.05\n7  2 9 1 0.05\n8  28 1 1 0.05\n"
                    "9  15 -4 1 0.05\n10  12 14 1 0.05\n.\n"
                    "1 1 2\n2 4 5\n3 6 6\n4 6 10\n5 9 8\n.\n.\n"));
    const TopographyReadResult read = readTopography(in, tin);
    EXPECT_EQ(read.skipped.refusedBreaklines, 2);
    ASSERT_EQ(read.breaklineCount, 3);

    triangulateAndEnforce();
    ASSERT_EQ(tin.breaklines.count(), 5);  // 1-2 is split at nodes 3 and 4

    const std::string text = topographyText(tin);
    Tin back(shallow);
    TextInput again(text);
    const TopographyReadResult reread = readTopography(again, back);
    EXPECT_TRUE(reread.skipped.empty());
    EXPECT_EQ(reread.nodeCount, tin.nodes.count());
    EXPECT_EQ(reread.breaklineCount, tin.breaklines.count());
    back.triangulate();
    back.dropInvalidBreaklines();
    EXPECT_TRUE(back.setAsideNodes.empty());
    EXPECT_EQ(back.breaklines.count(), tin.breaklines.count());
    EXPECT_EQ(back.enforceBreaklines(), 1);
    EXPECT_EQ(back.nodes.count(), tin.nodes.count());
    EXPECT_EQ(topographyText(back), text);
}

// Shapes that defeat splitting: long thin teeth, breaklines a hair apart, and
// many meeting at one node at small angles, each over a scattered survey.
TEST_F(BreaklineTest, ThinShapesBecomeSidesWithoutNewNodes) {
    struct Case {
        const char* what;
        std::function<void()> build;
    } cases[] = {
        {"closed saw-tooth, teeth 50 times longer than wide", [this] { sawTooth(); }},
        {"nested arcs 0.001 apart", [this] { nestedArcs(); }},
        {"fan of 30 at angles of 0.002", [this] { fan(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tin.triangles.deleteAll<Element>();
        tin.breaklines.deleteAll<Element>();
        tin.nodes.deleteAll<Node>();
        c.build();
        commit();
        triangulateAndEnforce();
    }
}

// A pair that crosses, put in without the check: the first becomes a side,
// the second is reported and flips nothing of the first away.
TEST_F(BreaklineTest, ACrossingPairIsReportedAndTheFirstKept) {
    addNodes(scatter(200, 0, 0, 100, 100, 4));
    Node* a = addNode(10, 10);
    Node* b = addNode(90, 80);
    Node* c = addNode(15, 85);
    Node* d = addNode(85, 20);
    commit();
    tin.triangulate();
    tin.breaklines.append(new Segment(1, a, b));
    tin.breaklines.append(new Segment(2, c, d));

    EXPECT_EQ(tin.enforceBreaklines(), -2);

    EXPECT_TRUE(isSide(a, b));
    EXPECT_FALSE(isSide(c, d));
    expectValid();
}

TEST_F(BreaklineTest, DropInvalidRemovesBreaklinesOutsideOrCrossing) {
    addNodes(scatter(200, 0, 0, 100, 100, 9));
    Node* a = addNode(10, 10);
    Node* b = addNode(90, 90);
    Node* c = addNode(10, 90);
    Node* d = addNode(90, 10);
    commit();
    tin.triangulate();
    Node* pending = addNode(-50, 50);  // never triangulated
    ASSERT_NE(breakline(1, a, b), nullptr);
    // Crossing a-b: accepted only because it was made before the check existed.
    tin.breaklines.append(new Segment(2, c, d));
    tin.newBreaklines.append(new Segment(3, a, pending));
    tin.newBreaklines.append(new Segment(4, a, c));

    tin.dropInvalidBreaklines();

    // 1 crosses 2 and 2 crosses 1: the first in list order goes, then 2 stands alone.
    ASSERT_EQ(tin.breaklines.count(), 1);
    EXPECT_EQ(tin.breaklines.head()->number, 2);
    ASSERT_EQ(tin.newBreaklines.count(), 1);
    EXPECT_EQ(tin.newBreaklines.head()->number, 4);
}

TEST_F(BreaklineTest, DeletingANodeTakesItsChainToTheNextFixedNodes) {
    Node* f1 = addNode(0, 0);
    Node* s1 = addNode(10, 0);
    Node* s2 = addNode(20, 0);
    Node* f2 = addNode(30, 0);
    Node* other = addNode(10, 10);
    commit();
    f1->status = f2->status = kFixed;
    s1->status = s2->status = kSliding;
    breakline(1, f1, s1);
    breakline(2, s1, s2);
    breakline(3, s2, f2);
    breakline(4, other, f2);
    breakline(5, s1, other, &tin.newBreaklines);

    tin.deleteBreaklineNode(s1);

    EXPECT_EQ(s1->status, kDeleted);
    EXPECT_EQ(s2->status, kDeleted);
    EXPECT_EQ(f1->status, kFixed);
    EXPECT_EQ(f2->status, kFixed);
    ASSERT_EQ(tin.breaklines.count(), 1);
    EXPECT_EQ(tin.breaklines.head()->number, 4);
    EXPECT_EQ(tin.newBreaklines.count(), 0);
}

}  // namespace
}  // namespace vorn
