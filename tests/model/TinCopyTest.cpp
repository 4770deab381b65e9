// A copied Tin holds what the original holds and behaves as it does.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TinFixture.h"
#include "model/Ice.h"
#include "model/RivBound.h"
#include "model/TopographyFile.h"

namespace vorn {
namespace {

using testing::scatter;
using testing::Xyz;

// The triangles in list order, by corner numbers, with status, the kind of
// each neighbour and the list cursor: what the written file does not show.
std::string describeTriangles(const Tin& tin) {
    // The triangles are described by numbers only, never by addresses, so two Tins with separate
    // objects can compare equal.
    std::ostringstream os;
    for (const Triangle* t : each<Triangle>(tin.triangles)) {
        os << t->number << ":" << t->status;
        for (int i = 0; i < 3; ++i) {
            const Element* e = t->neighbours[i];
            // Each corner is printed as its node number and a neighbour mark: "-" for none, "t"
            // for a triangle, "s" for any other element. The neighbour's number follows (0 when
            // absent), then "+" when the side has a side object.
            os << " " << t->nodes[i]->number
               << (e == nullptr      ? "-"
                   : e->isTriangle() ? "t"
                                     : "s")
               << (e != nullptr ? e->number : 0) << (t->sides[i] != nullptr ? "+" : "");
        }
        os << "\n";
    }
    // The triangle list's current element is compared as well, so a copy must also carry the
    // cursor position.
    const auto* cursor = static_cast<const Triangle*>(tin.triangles.current());
    os << "cursor " << (cursor != nullptr ? cursor->number : 0) << "\n";
    for (const Node* n : each<Node>(tin.nodes))
        os << n->number << "@" << (n->hintElement != nullptr ? n->hintElement->number : 0) << " ";
    return os.str();
}

void build(Tin& tin, const Physics& physics) {
    std::vector<Node*> made;
    for (const Xyz& p : scatter(400, 0, 0, 100, 100, 31)) {
        Node* n = tin.newNode(p.x, p.y);
        n->setPosition(p.x, p.y, p.z);
        made.push_back(n);
    }
    made[0]->setComment("first survey point");
    // A deleted node checks that statuses are copied, not just positions.
    made[1]->status = kDeleted;
    const double square[][2] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
    std::vector<Node*> loop;
    for (const auto& v : square) loop.push_back(tin.newNode(v[0], v[1]));
    tin.commitNewNodes();
    // Only the first side of the square carries this inflow condition.
    const RivBound inflow(0, nullptr, nullptr, 1, 12.5);
    for (std::size_t i = 0; i < loop.size(); ++i)
        tin.boundarySegments.append(
            physics.makeBoundarySegment(static_cast<std::int32_t>(i + 1), loop[i],
                                        loop[(i + 1) % loop.size()], i == 0 ? &inflow : nullptr));
    // A breakline between two scattered nodes gives the copy a constrained edge inside the mesh.
    tin.addBreakline(physics.makeBoundarySegment(1, made[2], made[3], nullptr), tin.breaklines);
    // Boundary, then breaklines, then sides: the side objects are built on the final triangles.
    tin.enforceBoundary();
    tin.enforceBreaklines();
    tin.buildSides();
}

class TinCopyTest : public ::testing::TestWithParam<bool> {
protected:
    // The parameter chooses Ice or Shallow physics, so the whole test runs under both.
    std::unique_ptr<Physics> physics =
        GetParam() ? std::unique_ptr<Physics>(new Ice) : std::unique_ptr<Physics>(new Shallow);
};

TEST_P(TinCopyTest, CopyWritesTheSameAndEditsTheSame) {
    Tin original(*physics);
    build(original, *physics);
    // clone returns an owning pointer, so the copy outlives the original's contents below.
    std::unique_ptr<Tin> copy = original.clone();

    // false skips the Delaunay requirement, since enforced boundaries and breaklines may break it.
    EXPECT_TRUE(validate(*copy, false).empty());
    EXPECT_EQ(describeTriangles(*copy), describeTriangles(original));
    EXPECT_EQ(topographyText(*copy), topographyText(original));
    EXPECT_EQ(copy->setAsideNodes.count(), original.setAsideNodes.count());

    // The same edit on both: new nodes, a new triangulation, a split segment.
    for (Tin* tin : {&original, copy.get()}) {
        for (const Xyz& p : scatter(50, 20, 20, 80, 80, 32)) tin->newNode(p.x, p.y);
        tin->commitNewNodes();
        tin->enforceBoundary();
        // Splitting the first boundary segment at its midpoint must renumber and link both Tins
        // identically.
        tin->splitSegment(static_cast<Segment*>(tin->boundarySegments.head()),
                          tin->boundarySegments, 0.5);
        tin->enforceBoundary();
    }
    EXPECT_EQ(describeTriangles(*copy), describeTriangles(original));
    EXPECT_EQ(topographyText(*copy), topographyText(original));

    // The copy stands alone once the original is gone.
    const std::string text = topographyText(original);
    // With the original's nodes and triangles deleted, the copy's text and validity hold only if
    // it shares none of them.
    original.nodes.deleteAll<Node>();
    original.triangles.deleteAll<Element>();
    EXPECT_EQ(topographyText(*copy), text);
    EXPECT_TRUE(validate(*copy, false).empty());
}

// Bool() yields false and true, that is Shallow and then Ice.
INSTANTIATE_TEST_SUITE_P(BedAndIce, TinCopyTest, ::testing::Bool());

}  // namespace
}  // namespace vorn
