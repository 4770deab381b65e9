/*
 * Lists, one text line each, the invariants of a triangulated Tin that fail, with every geometric
 * test decided exactly on the stored x and y. validate first collects the listed triangles into a
 * set and the breakline sides into a KeptSides set. It then checks each triangle's corners,
 * orientation and neighbour links, and the in-circle test across each shared side. With no
 * triangles it only checks that the kept nodes lie on one line; otherwise it checks each kept
 * node's working position, corner membership and hintElement.
 */
#include "model/TinValidation.h"

#include <sstream>
#include <unordered_set>

#include "model/ConstrainedFlips.h"
#include "model/Node.h"
#include "model/Predicates.h"
#include "model/Segment.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

// Works on the stored x and y; the walk code uses the working positions instead. Positive when a,
// b, c turn counter-clockwise.
double orient(const Node* a, const Node* b, const Node* c) {
    return orient2d(a->x, a->y, b->x, b->y, c->x, c->y);
}

// Streams every argument in order into one string, so describe("triangle ", 7, " is not
// counter-clockwise") gives "triangle 7 is not counter-clockwise".
template <class... Args>
std::string describe(Args&&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

}  // namespace

std::vector<std::string> validate(const Tin& tin, bool requireDelaunay) {
    std::vector<std::string> problems;
    std::unordered_set<const Triangle*> inList;
    std::unordered_set<const Node*> corners;
    // Neighbour links and hints are checked against this set, so a pointer to a triangle outside
    // the list is reported rather than followed.
    for (const Triangle* t : each<Triangle>(tin.triangles)) inList.insert(t);
    // Breaklines are constraints: the sides along them need not be Delaunay.
    KeptSides constrained;
    for (const Segment* s : each<Segment>(tin.breaklines))
        constrained.insert(s->nodes[0], s->nodes[1]);

    for (const Triangle* t : each<Triangle>(tin.triangles)) {
        const Link<Node>* v = t->nodes;
        // A triangle with a null corner is skipped entirely, so its other corners are not recorded
        // and may be reported later as not a corner of any triangle.
        if (!v[0] || !v[1] || !v[2]) {
            problems.push_back(describe("triangle ", t->number, " has a missing corner"));
            continue;
        }
        for (int i = 0; i < 3; ++i) corners.insert(v[i]);
        // Written as a negated test so that a zero-area triangle, or a NaN result, also fails.
        if (!(orient(v[0], v[1], v[2]) > 0))
            problems.push_back(describe("triangle ", t->number, " is not counter-clockwise"));
        for (int i = 0; i < 3; ++i) {
            const Element* e = t->neighbours[i];
            // Side i is the one opposite corner i and runs from v[i+1] to v[i+2]; for i = 0 that
            // is v[1] to v[2]. A two-node neighbour is a segment, anything else is taken as a
            // triangle.
            if (e && e->nodeCount() == 2) {
                // A linked segment runs along the side with the triangle on its
                // left (neighbour 0) or on its right (neighbour 1).
                const auto* s = static_cast<const Segment*>(e);
                const Node* b = v[(i + 1) % 3];
                const Node* c = v[(i + 2) % 3];
                const bool asLeft = s->neighbours[0] == t && s->nodes[0] == b && s->nodes[1] == c;
                const bool asRight = s->neighbours[1] == t && s->nodes[0] == c && s->nodes[1] == b;
                if (!asLeft && !asRight)
                    problems.push_back(describe("triangle ", t->number, " names segment ",
                                                s->number, " as neighbour ", i,
                                                " but the segment does not lie there"));
                // No Delaunay test across a segment: only sides shared by two triangles are
                // tested.
                continue;
            }
            if (!e) continue;
            const auto* u = static_cast<const Triangle*>(e);
            if (!inList.count(u)) {
                problems.push_back(describe("triangle ", t->number, " names a neighbour ", i,
                                            " that is not in the triangle list"));
                continue;
            }
            const int j = u->indexOfNeighbour(t);
            if (j < 0) {
                problems.push_back(describe("triangle ", t->number, " names triangle ", u->number,
                                            " as neighbour ", i, " but not the other way round"));
                continue;
            }
            // The shared side must be the same pair of nodes, in opposite directions.
            const Node* b = v[(i + 1) % 3];
            const Node* c = v[(i + 2) % 3];
            // Both triangles are counter-clockwise, so side j of u must run from c to b, the
            // reverse of b to c in t.
            if (u->nodes[(j + 1) % 3] != c || u->nodes[(j + 2) % 3] != b) {
                problems.push_back(describe("triangles ", t->number, " and ", u->number,
                                            " do not share the side they name"));
                continue;
            }
            const Node* d = u->nodes[j];
            // A positive incircle means d lies strictly inside the circumcircle of t; a cocircular
            // d gives zero and passes. Each shared side is visited from both of its triangles.
            if (requireDelaunay && !constrained.contains(b, c) &&
                incircle(v[0]->x, v[0]->y, v[1]->x, v[1]->y, v[2]->x, v[2]->y, d->x, d->y) > 0)
                problems.push_back(describe("side between triangles ", t->number, " and ",
                                            u->number, " is not locally Delaunay"));
        }
    }
    if (tin.triangles.empty()) {
        // Without triangles the nodes must all lie on one line.
        const Node* a = nullptr;
        const Node* b = nullptr;
        for (const Node* n : each<Node>(tin.nodes)) {
            if (n->status == kDeleted) continue;
            if (!a) {
                a = n;
            } else if (!b) {
                // b is taken only at a position different from a, so coincident duplicates cannot
                // define the line.
                if (n->x != a->x || n->y != a->y) b = n;
            } else if (orient(a, b, n) != 0) {
                problems.push_back(describe("no triangles, but node ", n->number,
                                            " lies off the line of the others"));
                break;
            }
        }
        // Returns here so that the node checks below do not report every node as not being a
        // corner.
        return problems;
    }
    for (const Node* n : each<Node>(tin.nodes)) {
        if (n->status == kDeleted) continue;
        // Compared exactly: any difference between working and stored position is reported.
        if (n->workX != n->x || n->workY != n->y)
            problems.push_back(
                describe("node ", n->number, " works at a position other than its stored one"));
        // A node that is no corner skips the hint check, which would fail anyway.
        if (!corners.count(n)) {
            problems.push_back(describe("node ", n->number, " is not a corner of any triangle"));
            continue;
        }
        const Triangle* h = n->hintElement;
        if (!h || !inList.count(h) || h->indexOfNode(n) < 0)
            problems.push_back(describe("node ", n->number, " has a wrong hintElement"));
    }
    return problems;
}

}  // namespace vorn
