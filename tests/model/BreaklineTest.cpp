// Breakline bookkeeping and enforcement on real shapes. Conformity is checked
// by looking for each piece among the triangles' sides.
#include <cmath>
#include <memory>

#include "TinFixture.h"
#include "model/RivBound.h"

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
};

TEST_F(BreaklineTest, CrossingIsRefusedAndSharedEndsAreNot) {
    Node* a = addNode(0, 0);
    Node* b = addNode(10, 10);
    Node* c = addNode(0, 10);
    Node* d = addNode(10, 0);
    Node* e = addNode(20, 0);
    Node* gone = addNode(5, 20);
    commit();
    gone->status = kDeleted;

    ASSERT_NE(breakline(1, a, b), nullptr);
    struct Case {
        const char* what;
        Node* from;
        Node* to;
        bool accepted;
    } cases[] = {
        {"crosses a-b in the middle", c, d, false}, {"crosses a-b near its end", c, e, false},
        {"meets a-b at a shared end", b, e, true},  {"lies apart from a-b", d, e, true},
        {"touches a deleted node", e, gone, false},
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

TEST_F(BreaklineTest, SplitPiecesLieOnTheLineWithSlidingNodes) {
    // A curved surface, so that a wrong interpolation shows in z.
    for (int j = 0; j <= 8; ++j)
        for (int i = 0; i <= 8; ++i) addNode(i, j, i * j * 0.5 + i * i * 0.1);
    Node* a = addNode(0.2, 0.3, 7.0);
    Node* b = addNode(7.7, 6.4, 2.0);
    commit();
    a->status = kFixed;
    tin.triangulate();
    ASSERT_NE(breakline(1, a, b), nullptr);
    const std::int32_t before = tin.nodes.count();

    EXPECT_EQ(tin.enforceBreaklines(), 1);

    const std::int32_t added = tin.nodes.count() - before;
    EXPECT_GE(added, 5);  // the line crosses many grid cells
    EXPECT_EQ(tin.breaklines.count(), added + 1);
    expectAllBreaklinesAreSides();
    expectValid();
    // The pieces form one chain from a to b, in list order.
    const Node* at = a;
    for (const Segment* s : each<Segment>(tin.breaklines)) {
        ASSERT_EQ(s->nodes[0], at);
        at = s->nodes[1];
        if (at == b) break;
        const double t = (at->x - a->x) / (b->x - a->x);
        EXPECT_NEAR(at->y, a->y + t * (b->y - a->y), 1e-9);
        EXPECT_NEAR(at->z, a->z + t * (b->z - a->z), 1e-9);
        EXPECT_EQ(at->status, kSliding);
        EXPECT_GE(t, 0.0);
        EXPECT_LE(t, 1.0);
    }
    EXPECT_EQ(at, b);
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
    tin.triangulate();
    for (int k = 0; k < 20; ++k) ASSERT_NE(breakline(k + 1, ends[2 * k], ends[2 * k + 1]), nullptr);
    for (int k = 0; k < 8; ++k) ASSERT_NE(breakline(21 + k, hub, spokes[k]), nullptr);

    EXPECT_EQ(tin.enforceBreaklines(), 1);
    expectAllBreaklinesAreSides();
    expectValid();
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
    tin.triangulate();
    ASSERT_NE(breakline(1, a, b), nullptr);
    const std::int32_t before = tin.nodes.count();

    EXPECT_EQ(tin.enforceBreaklines(), 1);
    expectAllBreaklinesAreSides();
    expectValid();
    // The even columns have a node on the line; the others split it where it
    // crosses a side.
    int onLine = 0;
    for (const Segment* s : each<Segment>(tin.breaklines))
        onLine += s->nodes[1] != b && s->nodes[1]->number <= before;
    EXPECT_EQ(onLine, 4);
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
