// NearestNodeIndex against the plain scan it stands in for: the same node for
// random, tied, duplicate, far and non-numeric points, before and after the
// lists change.
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "NearestNodeScan.h"
#include "TinFixture.h"
#include "model/NearestNodeIndex.h"

namespace vorn {
namespace {

using testing::TinFixture;

struct Probe {
    double x, y;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Points over and around [0, 100]^2, on the nodes, halfway between lattice
// nodes (ties of two and four), and far outside, up to overflow and NaN.
std::vector<Probe> probesFor(const Tin& tin, std::uint32_t seed) {
    std::vector<Probe> probes;
    for (const testing::Xyz& p : testing::scatter(300, -20, -20, 120, 120, seed))
        probes.push_back({p.x, p.y});
    int k = 0;
    for (const ItemList* list : {&tin.nodes, &tin.newNodes})
        for (const Item* item = list->head(); item != nullptr; item = item->next)
            if (k++ % 7 == 0) {
                const auto* n = static_cast<const Node*>(item);
                probes.push_back({n->workX, n->workY});
            }
    for (double v = 0.5; v < 100; v += 9.0) {
        probes.push_back({v, v});
        probes.push_back({v, std::floor(v)});
        probes.push_back({std::floor(v), v});
    }
    for (double far : {1e3, 1e6, 1e9, 1e15, 1e154, 1e200, 1e300}) {
        probes.push_back({far, 50});
        probes.push_back({-far, 50});
        probes.push_back({50, -far});
        probes.push_back({far, far});
        probes.push_back({-far, far});
    }
    for (const Probe& odd : std::vector<Probe>{{kInf, 0},
                                               {-kInf, 50},
                                               {kInf, kInf},
                                               {kNaN, 10},
                                               {10, kNaN},
                                               {std::numeric_limits<double>::max(), 0},
                                               {0, std::numeric_limits<double>::denorm_min()}})
        probes.push_back(odd);
    return probes;
}

class NearestNodeIndexTest : public TinFixture {
public:
    // A pending node, and a committed one.
    Node* node(double x, double y) { return addNode(x, y); }
    Node* committed(double x, double y) {
        Node* n = addNode(x, y);
        tin.newNodes.unlink(n);
        tin.nodes.append(n);
        return n;
    }

protected:
    // Every probe answered by the index as by the scan.
    void expectAsScan(const std::string& stage, std::uint32_t seed = 1) {
        for (const Probe& p : probesFor(tin, seed)) {
            Node* want = testing::nearestNodeByScan(tin, p.x, p.y);
            Node* got = index.nearest(tin, p.x, p.y);
            ASSERT_EQ(got, want) << stage << ": at (" << p.x << ", " << p.y << ") the scan picks "
                                 << (want ? want->number : -1) << ", the index "
                                 << (got ? got->number : -1);
        }
    }

    NearestNodeIndex index;
};

// Each fixture fills the Tin in a different way; the lists are then changed
// as a document does (telling the index) and as it should not (not telling).
struct Layout {
    const char* name;
    std::function<void(NearestNodeIndexTest&)> fill;
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

class NearestNodeIndexLayouts : public NearestNodeIndexTest,
                                public ::testing::WithParamInterface<Layout> {};

TEST_P(NearestNodeIndexLayouts, AnswersAsTheScanBeforeAndAfterToldChanges) {
    GetParam().fill(*this);
    expectAsScan("as built");

    // Nodes put in: at the front, in the middle (before the nodes they tie
    // with), duplicates of built nodes, in both lists.
    std::vector<Node*> put;
    auto insertAfter = [&](ItemList& list, Item* prev, double x, double y) {
        Node* n = new Node(tin.nextNodeNumber(), x, y, 0.0);
        if (prev == nullptr) {
            list.pushFront(n);
        } else {
            list.setCurrent(prev);
            list.insertAfterCurrent(n);
        }
        index.added(n);
        put.push_back(n);
    };
    if (!tin.nodes.empty()) {
        const auto* head = static_cast<const Node*>(tin.nodes.head());
        insertAfter(tin.nodes, nullptr, head->workX + 1, head->workY);
        Item* middle = tin.nodes.at(tin.nodes.count() / 2);
        Item* after = middle->next;
        const auto* beyond = static_cast<const Node*>(after != nullptr ? after : middle);
        insertAfter(tin.nodes, middle, beyond->workX, beyond->workY);  // a duplicate, earlier
    }
    insertAfter(tin.newNodes, nullptr, 50.5, 50.5);
    insertAfter(tin.newNodes, tin.newNodes.last(), 60, 60);
    expectAsScan("after nodes put in", 2);

    // Nodes taken out: one put in, and built ones, among them the first.
    auto takeOut = [&](ItemList& list, Node* n) {
        list.unlink(n);
        index.removed(n);
        delete n;
    };
    takeOut(tin.newNodes, put.back());
    put.pop_back();
    if (tin.nodes.count() > 3) {
        takeOut(tin.nodes, static_cast<Node*>(tin.nodes.head()));
        takeOut(tin.nodes, static_cast<Node*>(tin.nodes.at(tin.nodes.count() / 3)));
    }
    expectAsScan("after nodes taken out", 3);

    // A node moved, then told by invalidate().
    if (!tin.nodes.empty()) {
        auto* moved = static_cast<Node*>(tin.nodes.at(tin.nodes.count() / 2));
        moved->setPosition(-5, -5, 0);
        index.invalidate();
        expectAsScan("after a move", 4);
    }

    // Nodes moved and told: one twice, one put in since the build, one then taken out.
    if (tin.nodes.count() > 6 && !put.empty()) {
        auto* moved = static_cast<Node*>(tin.nodes.at(2));
        moved->setPosition(70.25, 10.5, 0);
        index.moved(moved);
        moved->setPosition(71.25, 11.5, 0);
        index.moved(moved);
        // The pending node put in at the front of newNodes, still there.
        put.back()->setPosition(5.5, 95.5, 0);
        index.moved(put.back());
        auto* leaving = static_cast<Node*>(tin.nodes.at(4));
        leaving->setPosition(45, 45, 0);
        index.moved(leaving);
        expectAsScan("after told moves", 6);
        takeOut(tin.nodes, leaving);
        expectAsScan("after a moved node taken out", 7);
    }

    // A node appended without telling: the lists' sizes give it away.
    Node* untold = new Node(tin.nextNodeNumber(), 33.25, 33.25, 0.0);
    tin.nodes.append(untold);
    EXPECT_EQ(index.nearest(tin, 33.25, 33.3), testing::nearestNodeByScan(tin, 33.25, 33.3));
    expectAsScan("after an untold node", 5);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NearestNodeIndexLayouts,
    ::testing::Values(
        // Random committed and pending nodes, some of them deleted.
        Layout{"Random",
               [](NearestNodeIndexTest& f) {
                   int k = 0;
                   for (const testing::Xyz& p : testing::scatter(3000, 0, 0, 100, 100, 7)) {
                       Node* n = k % 5 == 0 ? f.node(p.x, p.y) : f.committed(p.x, p.y);
                       if (k++ % 11 == 0) n->status = kDeleted;
                   }
               }},
        // Whole numbers in a scrambled order: every half-way point is a tie,
        // and the nodes it ties between are far apart in the lists.
        Layout{"Lattice",
               [](NearestNodeIndexTest& f) {
                   for (int k = 0; k < 101 * 101; ++k) {
                       const int s = (k * 7919) % (101 * 101);
                       f.committed(s % 101, s / 101);
                   }
               }},
        // Every position three times, the copies spread through both lists.
        Layout{"Duplicates",
               [](NearestNodeIndexTest& f) {
                   const auto points = testing::scatter(400, 0, 0, 100, 100, 11);
                   for (int copy = 0; copy < 3; ++copy)
                       for (const testing::Xyz& p : points)
                           copy == 2 ? f.node(p.x, p.y) : f.committed(p.x, p.y);
               }},
        // Nodes along one line, and nodes all at one place.
        Layout{"Line",
               [](NearestNodeIndexTest& f) {
                   for (int k = 0; k < 2000; ++k) f.committed(k * 0.05, 20);
               }},
        Layout{"OnePlace",
               [](NearestNodeIndexTest& f) {
                   for (int k = 0; k < 50; ++k) f.committed(12.5, 12.5);
               }},
        // Positions the grid cannot place: a first node that is not a number
        // (the scan keeps it for every point), one further down, one at 1e40.
        Layout{"NotANumberFirst",
               [](NearestNodeIndexTest& f) {
                   f.committed(kNaN, 1);
                   for (const testing::Xyz& p : testing::scatter(500, 0, 0, 100, 100, 3))
                       f.committed(p.x, p.y);
               }},
        Layout{"Unplaceable",
               [](NearestNodeIndexTest& f) {
                   for (const testing::Xyz& p : testing::scatter(500, 0, 0, 100, 100, 5))
                       f.committed(p.x, p.y);
                   f.committed(1e40, 50);
                   f.committed(50, kNaN);
                   f.committed(kInf, kInf);
                   f.node(-1e35, -1e35);
               }},
        // Survey coordinates: large offsets, small spacing.
        Layout{"FarFromOrigin",
               [](NearestNodeIndexTest& f) {
                   for (const testing::Xyz& p :
                        testing::scatter(2000, 4.5e6, 5.2e6, 4.5e6 + 100, 5.2e6 + 100, 9))
                       f.committed(p.x, p.y);
               }},
        Layout{"PendingOnly",
               [](NearestNodeIndexTest& f) {
                   for (const testing::Xyz& p : testing::scatter(300, 0, 0, 100, 100, 13))
                       f.node(p.x, p.y);
               }}),
    [](const ::testing::TestParamInfo<Layout>& layout) { return std::string(layout.param.name); });

TEST_F(NearestNodeIndexTest, FarFromOriginProbesNearTheSurvey) {
    // The random probes of the table fall beside such a survey: look at it closely.
    for (const testing::Xyz& p : testing::scatter(2000, 4.5e6, 5.2e6, 4.5e6 + 100, 5.2e6 + 100, 9))
        committed(p.x, p.y);
    for (const testing::Xyz& p :
         testing::scatter(500, 4.5e6 - 10, 5.2e6 - 10, 4.5e6 + 110, 5.2e6 + 110, 21))
        ASSERT_EQ(index.nearest(tin, p.x, p.y), testing::nearestNodeByScan(tin, p.x, p.y));
}

TEST_F(NearestNodeIndexTest, EmptyListsPickNothing) {
    EXPECT_EQ(index.nearest(tin, 0, 0), nullptr);
    Node* only = node(3, 4);
    EXPECT_EQ(index.nearest(tin, 100, 100), only);
    tin.newNodes.unlink(only);
    index.removed(only);
    delete only;
    EXPECT_EQ(index.nearest(tin, 0, 0), nullptr);
}

TEST_F(NearestNodeIndexTest, AnotherTinIsIndexedAfresh) {
    committed(0, 0);
    EXPECT_EQ(index.nearest(tin, 1, 1), tin.nodes.head());
    Tin other(shallow);
    Node* there = other.newNode(5, 5);
    EXPECT_EQ(index.nearest(other, 1, 1), there);
}

}  // namespace
}  // namespace vorn
