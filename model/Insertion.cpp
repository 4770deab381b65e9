// Adding a node to a triangulation that is already made, in place: the
// triangles round the new node are split and the constrained Delaunay property
// is put back by flips, without triangulating the whole again.
#include <array>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "model/ConstrainedFlips.h"
#include "model/ElementStatus.h"
#include "model/Node.h"
#include "model/Predicates.h"
#include "model/Segment.h"
#include "model/Tin.h"
#include "model/TinWalk.h"
#include "model/Triangle.h"
#include "model/TriangleDelta.h"

namespace vorn {
namespace {

bool isTriangle(const Element* e) { return e != nullptr && e->nodeCount() == 3; }

bool counterClockwise(const Node* a, const Node* b, const Node* c) {
    return orient2d(a->workX, a->workY, b->workX, b->workY, c->workX, c->workY) > 0;
}

void replaceNeighbour(Element* element, Element* from, Element* to) {
    if (element == nullptr) return;
    Link<Element>* nb = element->neighbourArray();
    for (int i = 0; i < element->neighbourCount(); ++i)
        if (nb[i] == from) nb[i] = to;
}

// Every corner of a new triangle gets it as hint, so walks from the nodes
// never start at a triangle that lost them.
void setHints(Triangle* t) {
    for (Node* corner : t->nodes) corner->hintElement = t;
}

// Moves m, which stands a rounding off the line a-b at most, by the least
// steps that put it on the line or to its left: the triangle to the left of
// a-b then holds it, and never one beyond the triangle on the right, which at
// the hull may be a sliver or nothing.
void keepLeftOf(const Node* a, const Node* b, Node* m) {
    const double towardX = -(b->workY - a->workY), towardY = b->workX - a->workX;
    double x = m->workX, y = m->workY;
    for (int step = 0; step < 64; ++step) {
        if (orient2d(a->workX, a->workY, b->workX, b->workY, x, y) >= 0) break;
        if (towardX != 0) x = std::nextafter(x, towardX > 0 ? INFINITY : -INFINITY);
        if (towardY != 0) y = std::nextafter(y, towardY > 0 ? INFINITY : -INFINITY);
    }
    if (x != m->workX || y != m->workY) m->setPosition(x, y, m->z);
}

// True when m lies on the open segment a-b: on its line, strictly between its ends.
bool onOpenSegment(const Node* a, const Node* b, const Node* m) {
    if (orient2d(a->workX, a->workY, b->workX, b->workY, m->workX, m->workY) != 0) return false;
    const auto between = [](double p, double q, double v) {
        return (p < v && v < q) || (q < v && v < p);
    };
    return a->workX != b->workX ? between(a->workX, b->workX, m->workX)
                                : between(a->workY, b->workY, m->workY);
}

// The triangles an insertion at m may change in place: those whose
// circumcircle holds m (a flip from m only ever replaces such a triangle),
// reached from the placement through one another, whatever lies between.
std::vector<Triangle*> conflictRegion(Triangle* start, const Node* m) {
    std::vector<Triangle*> found{start};
    std::unordered_set<const Triangle*> seen{start};
    for (std::size_t k = 0; k < found.size(); ++k)
        for (Element* e : found[k]->neighbours) {
            if (!isTriangle(e)) continue;
            auto* u = static_cast<Triangle*>(e);
            if (!seen.insert(u).second || u->incircle(m) < 0) continue;
            found.push_back(u);
        }
    return found;
}

}  // namespace

bool Tin::splitSideAt(Triangle* t, int i, Node* m, std::vector<SideRef>& pending) {
    // t = (c, p, q) with the side p-q opposite c; u = (d, q, p) beyond it.
    Node* c = t->nodes[i];
    Node* p = t->nodes[(i + 1) % 3];
    Node* q = t->nodes[(i + 2) % 3];
    Element* acrossQC = t->neighbours[(i + 1) % 3];
    Element* acrossCP = t->neighbours[(i + 2) % 3];
    Triangle* u = isTriangle(t->neighbours[i]) ? static_cast<Triangle*>(t->neighbours[i]) : nullptr;
    if (t->neighbours[i] != nullptr && u == nullptr) return false;
    const int j = u != nullptr ? u->indexOfNeighbour(t) : -1;
    if (u != nullptr && j < 0) return false;
    Node* d = u != nullptr ? u->nodes[j] : nullptr;
    // m may stand a rounding off the line p-q; every piece must still turn the right way.
    if (!counterClockwise(c, p, m) || !counterClockwise(c, m, q)) return false;
    if (u != nullptr && (!counterClockwise(d, q, m) || !counterClockwise(d, m, p))) return false;

    // t becomes (c, p, m) and t2 = (c, m, q); u becomes (d, q, m) and u2 = (d, m, p).
    auto* t2 = new Triangle(triangles.count() + 1, c, m, q);
    t2->status = t->status;
    triangles.append(t2);
    t->nodes[0] = c, t->nodes[1] = p, t->nodes[2] = m;
    t->neighbours[0] = nullptr;  // across p-m: u2, set below
    t->neighbours[1] = t2;
    t->neighbours[2] = acrossCP;
    t2->neighbours[0] = u;  // across m-q
    t2->neighbours[1] = acrossQC;
    t2->neighbours[2] = t;
    replaceNeighbour(acrossQC, t, t2);
    pending.push_back({c, p, t});
    pending.push_back({q, c, t2});
    if (u != nullptr) {
        Element* acrossDQ = u->neighbours[(j + 2) % 3];
        Element* acrossPD = u->neighbours[(j + 1) % 3];
        auto* u2 = new Triangle(triangles.count() + 1, d, m, p);
        u2->status = u->status;
        triangles.append(u2);
        u->nodes[0] = d, u->nodes[1] = q, u->nodes[2] = m;
        u->neighbours[0] = t2;  // across q-m
        u->neighbours[1] = u2;
        u->neighbours[2] = acrossDQ;
        u2->neighbours[0] = t;  // across m-p
        u2->neighbours[1] = acrossPD;
        u2->neighbours[2] = u;
        replaceNeighbour(acrossPD, u, u2);
        t->neighbours[0] = u2;
        setHints(u);
        setHints(u2);
        pending.push_back({d, q, u});
        pending.push_back({p, d, u2});
    }
    setHints(t);
    setHints(t2);
    return true;
}

void Tin::splitTriangleAt(Triangle* t, Node* m, std::vector<SideRef>& pending) {
    // t = (a, b, c) becomes (m, b, c), with (m, c, a) and (m, a, b) beside it.
    Node* a = t->nodes[0];
    Node* b = t->nodes[1];
    Node* c = t->nodes[2];
    Element* acrossCA = t->neighbours[1];
    Element* acrossAB = t->neighbours[2];
    auto* t1 = new Triangle(triangles.count() + 1, m, c, a);
    auto* t2 = new Triangle(triangles.count() + 2, m, a, b);
    t1->status = t2->status = t->status;
    triangles.append(t1);
    triangles.append(t2);
    t->nodes[0] = m;
    t->neighbours[1] = t1;
    t->neighbours[2] = t2;
    t1->neighbours[0] = acrossCA;
    t1->neighbours[1] = t2;
    t1->neighbours[2] = t;
    t2->neighbours[0] = acrossAB;
    t2->neighbours[1] = t;
    t2->neighbours[2] = t1;
    replaceNeighbour(acrossCA, t, t1);
    replaceNeighbour(acrossAB, t, t2);
    for (Triangle* piece : {t, t1, t2}) {
        setHints(piece);
        pending.push_back({piece->nodes[1], piece->nodes[2], piece});
    }
}

NodePlacement Tin::placeNode(Node* node, Triangle* start, const KeptSides& kept) {
    if (start == nullptr) start = static_cast<Triangle*>(triangles.current());
    if (start == nullptr) return {};
    const Placement at = placePoint(node->workX, node->workY, start, triangles, walkLimit());
    std::vector<SideRef> pending;
    std::vector<Triangle*> scratch;
    switch (at.kind) {
        case Placement::outside:
            return {};
        case Placement::atCorner:
            return {NodePlacement::atNode, at.triangle->nodes[at.index], at.triangle};
        case Placement::onSide: {
            Triangle* t = at.triangle;
            const int i = at.index;
            if (kept.contains(t->nodes[(i + 1) % 3], t->nodes[(i + 2) % 3]) ||
                !splitSideAt(t, i, node, pending))
                return {NodePlacement::onSegment, nullptr, t};
            break;
        }
        case Placement::inside:
            splitTriangleAt(at.triangle, node, pending);
            break;
    }
    restoreDelaunay(*this, pending, kept, scratch);
    return {NodePlacement::placed, node, node->hintElement};
}

Node* Tin::splitSegmentInPlace(Segment* segment, ItemList& list, double t, KeptSides& kept) {
    Node* a = segment->nodes[0];
    Node* b = segment->nodes[1];
    std::vector<Triangle*> scratch;
    // The triangle to the left of a-b: inside, for a boundary segment.
    Triangle* left = triangleWithSide(a, b, nullptr, scratch, walkLimit());
    if (left == nullptr) return nullptr;
    const int opposite = (left->indexOfNode(a) + 2) % 3;
    Node* c = left->nodes[opposite];
    Element* across = left->neighbours[opposite];
    const bool linked = across == segment;
    const Triangle* right = acrossFrom(left, across);
    const std::int32_t outsideStatus =
        right != nullptr ? right->status : toCode(ElementStatus::Inactive);

    // The new node rarely lies exactly on a-b. Moved onto it or just to its
    // left, it lies on a-b or inside `left`; then only triangles on one side
    // of the new halves ever meet in a flip, so none changes sides.
    Node* node = makeSplitNode(segment, t);
    keepLeftOf(a, b, node);
    const auto refuse = [&] {
        delete node;
        --lastNodeNumber;
        return nullptr;
    };
    const bool onLine =
        orient2d(a->workX, a->workY, b->workX, b->workY, node->workX, node->workY) == 0;
    if (!onLine && !(counterClockwise(b, c, node) && counterClockwise(c, a, node))) return refuse();
    if (linked) detachFromTriangles(segment);
    std::vector<SideRef> pending;
    if (onLine) {
        if (!splitSideAt(left, opposite, node, pending)) {
            if (linked) linkBoundarySegment(segment, left, scratch);
            return refuse();
        }
    } else {
        // The piece between a-b and the new node falls to the right side.
        splitTriangleAt(left, node, pending);
        Triangle* sliver = triangleWithSide(a, b, node->hintElement, scratch, walkLimit());
        if (sliver != nullptr) sliver->status = outsideStatus;
    }
    nodes.append(node);
    splitAtNode(segment, list, node);
    auto* second = static_cast<Segment*>(segment->next);
    kept.erase(a, b);
    kept.insert(a, node);
    kept.insert(node, b);
    if (linked) {
        linkBoundarySegment(segment, node->hintElement, scratch);
        linkBoundarySegment(second, node->hintElement, scratch);
    }
    restoreDelaunay(*this, pending, kept, scratch);
    return node;
}

Segment* Tin::segmentThrough(const Node* node, ItemList*& list) {
    for (ItemList* candidates : {&breaklines, &newBreaklines, &boundarySegments})
        for (Segment* s : each<Segment>(*candidates))
            if (s->nodes[0] != nullptr && s->nodes[1] != nullptr &&
                onOpenSegment(s->nodes[0], s->nodes[1], node)) {
                list = candidates;
                return s;
            }
    return nullptr;
}

NodeInsertion Tin::insertNode(Node* node, TriangleDelta* delta) {
    Triangle* start = node->hintElement != nullptr ? node->hintElement
                                                   : static_cast<Triangle*>(triangles.current());
    if (start == nullptr) return {};
    const Placement at = placePoint(node->workX, node->workY, start, triangles, walkLimit());
    if (at.kind == Placement::outside) return {};
    if (at.kind == Placement::atCorner)
        return {NodeInsertion::atNode, at.triangle->nodes[at.index]};

    NodeInsertion result;
    result.kind = at.kind == Placement::inside ? NodeInsertion::inTriangle : NodeInsertion::onSide;
    if (at.kind == Placement::onSide && at.triangle->neighbours[at.index] == nullptr)
        result.kind = NodeInsertion::onHull;

    // Committed breaklines are sides the flips keep; the pieces of a segment
    // split here are kept as well, so that the flips leave them in place.
    KeptSides kept;
    for (Segment* s : each<Segment>(breaklines)) kept.insert(s->nodes[0], s->nodes[1]);
    Segment* split = segmentThrough(node, result.segments);
    const bool linked = split != nullptr && split->neighbours[0] != nullptr;
    if (split != nullptr) {
        kept.erase(split->nodes[0], split->nodes[1]);
        kept.insert(split->nodes[0], node);
        kept.insert(node, split->nodes[1]);
    }

    // A delta does not follow the links of boundary segments; editors never link them.
    if (linked) delta = nullptr;
    if (delta != nullptr) delta->recordBefore(*this, conflictRegion(at.triangle, node));
    if (linked) detachFromTriangles(split);
    const NodePlacement placed = placeNode(node, at.triangle, kept);
    if (placed.kind != NodePlacement::placed) {
        // Only a piece that would not turn counter-clockwise refuses, which
        // an exact position on a side cannot give; nothing was changed.
        if (linked) {
            std::vector<Triangle*> scratch;
            linkBoundarySegment(split, at.triangle, scratch);
        }
        if (delta != nullptr) delta->recordAfter(*this, nullptr);
        return {};
    }
    if (split != nullptr) {
        splitAtNode(split, *result.segments, node);
        result.split = split;
        result.rest = static_cast<Segment*>(split->next);
        if (linked) {
            std::vector<Triangle*> scratch;
            linkBoundarySegment(result.split, node->hintElement, scratch);
            linkBoundarySegment(result.rest, node->hintElement, scratch);
        }
    }
    if (delta != nullptr && !delta->recordAfter(*this, node)) delta->clear();
    return result;
}

}  // namespace vorn
