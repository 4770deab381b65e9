#include "model/Tin.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/Extent.h"
#include "model/Node.h"
#include "model/Parallel.h"
#include "model/Physics.h"
#include "model/Segment.h"
#include "model/SegmentIndex.h"
#include "model/TinWalk.h"
#include "model/Triangle.h"
#include "model/Triangulator.h"

namespace vorn {
namespace {

bool placeableNode(const Node* n) { return placeable(n->workX, n->workY); }

// Replaces `from` by `to` among the neighbours of `element`.
void replaceNeighbour(Element* element, Element* from, Element* to) {
    if (!element) return;
    Link<Element>* nb = element->neighbourArray();
    for (int i = 0; i < element->neighbourCount(); ++i)
        if (nb[i] == from) nb[i] = to;
}

bool isTriangle(const Element* e) { return e && e->nodeCount() == 3; }

}  // namespace

Tin::Tin(const Physics& p) : physics(&p) {}

Tin::~Tin() {
    sides.deleteAll<Element>();
    triangles.deleteAll<Element>();
    boundarySegments.deleteAll<Element>();
    breaklines.deleteAll<Element>();
    newBreaklines.deleteAll<Element>();
    newBoundarySegments.deleteAll<Element>();
    nodes.deleteAll<Node>();
    newNodes.deleteAll<Node>();
    setAsideNodes.deleteAll<Node>();
}

Node* Tin::newNode(double x, double y) {
    Node* node = physics->makeNode(nextNodeNumber(), x, y, 100.0);
    newNodes.append(node);
    return node;
}

void Tin::commitNewNodes() {
    nodes.appendList(newNodes);
    std::int32_t number = 0;
    for (Node* n : each<Node>(nodes)) n->number = ++number;
}

void Tin::discardNewNodes() { newNodes.deleteAll<Node>(); }

void Tin::discardNew() {
    discardNewNodes();
    newBoundarySegments.deleteAll<Element>();
}

std::array<double, 4> Tin::computeBounds(double m) {
    Extent extent;
    for (const Node* n : each<Node>(nodes))
        if (placeableNode(n)) extent.add(n->workX, n->workY);
    if (!extent.empty()) bounds = extent.widened(m);
    return bounds;
}

void Tin::destroyTriangles() {
    // Linked boundary segments and breaklines would otherwise point at freed triangles.
    for (ItemList* list : {&boundarySegments, &breaklines})
        for (Element* e : each<Element>(*list))
            for (int i = 0; i < e->neighbourCount(); ++i) e->setNeighbour(i, nullptr);
    sides.deleteAll<Element>();
    triangles.deleteAll<Element>();
}

std::int32_t Tin::triangulate() {
    if (nodes.count() < 3) return 0;
    if (progress) progress("Marking duplicates", 0.0);
    destroyTriangles();
    // Every decision is taken on the stored positions, which files, drawings
    // and interpolation use too; exact predicates make ties (collinear,
    // cocircular) come out the same way each time without offsetting anything.
    // Also restores working positions, and leaves computeBounds(0.01) in `bounds`.
    joinSegmentsAtDuplicates(markAndListDuplicates());
    std::vector<Node*> kept;
    kept.reserve(static_cast<std::size_t>(nodes.count()));
    Item* item = nodes.head();
    nodes.removeAll();
    while (item) {
        Item* following = item->next;
        auto* node = static_cast<Node*>(item);
        item->next = item->prev = nullptr;
        node->hintElement = nullptr;
        // A node the geometry cannot place (no finite position, or one far
        // beyond any survey) is set aside.
        if (node->status != kDeleted && !placeableNode(node)) node->status = kDeleted;
        if (node->status == kDeleted)
            setAsideNodes.append(node);
        else
            kept.push_back(node);
        item = following;
    }
    if (progress) progress("Triangulating", 0.0);
    triangulateNodes(kept, bounds, triangles, progress);

    for (Node* node : kept) {
        if (node->status == kDeleted)
            setAsideNodes.append(node);
        else
            nodes.append(node);
    }
    // The work arrays of a large set come to about a hundred bytes per node;
    // once freed, the C library would keep much of them in its heaps.
    if (worthTwoThreads(kept.size())) {
        kept = {};
        malloc_trim(0);
    }
    if (progress) progress("Done", 1.0);
    return triangles.count();
}

void Tin::flip(Triangle* t, Triangle* u) {
    const int i = t->indexOfNeighbour(u);
    const int j = u->indexOfNeighbour(t);
    Node* a = t->nodes[i];
    Node* b = t->nodes[(i + 1) % 3];
    Node* c = t->nodes[(i + 2) % 3];
    Node* d = u->nodes[j];
    Element* tAB = t->neighbours[(i + 2) % 3];
    Element* tCA = t->neighbours[(i + 1) % 3];
    Element* uDC = u->neighbours[(j + 2) % 3];
    Element* uBD = u->neighbours[(j + 1) % 3];
    t->nodes[0] = a, t->nodes[1] = d, t->nodes[2] = c;
    t->neighbours[0] = uDC, t->neighbours[1] = tCA, t->neighbours[2] = u;
    u->nodes[0] = a, u->nodes[1] = b, u->nodes[2] = d;
    u->neighbours[0] = uBD, u->neighbours[1] = t, u->neighbours[2] = tAB;
    replaceNeighbour(uDC, u, t);
    replaceNeighbour(tAB, t, u);
    // b is no longer a corner of t, nor c of u.
    a->hintElement = t;
    c->hintElement = t;
    d->hintElement = t;
    b->hintElement = u;
}

std::int32_t Tin::buildSides() {
    sides.deleteAll<Element>();
    for (Triangle* t : each<Triangle>(triangles)) t->sides[0] = t->sides[1] = t->sides[2] = nullptr;
    std::int32_t count = 0;
    for (Triangle* t : each<Triangle>(triangles)) {
        if (!t->isActive()) continue;
        for (int i = 0; i < 3; ++i) {
            if (t->sides[i]) continue;
            auto* s = new Segment(++count, t->nodes[(i + 1) % 3], t->nodes[(i + 2) % 3]);
            s->neighbours[0] = t;
            t->sides[i] = s;
            if (isTriangle(t->neighbours[i])) {
                auto* other = static_cast<Triangle*>(t->neighbours[i]);
                s->neighbours[1] = other;
                const int j = other->indexOfNeighbour(t);
                if (j >= 0) other->sides[j] = s;
            }
            sides.append(s);
        }
    }
    return count;
}

int Tin::markDeleted(Node* node) {
    if (node->status == kFixed || node->status == kDeleted) return 0;
    if (node->status == kSliding) {
        auto endingAt = [node](ItemList& list) -> Segment* {
            for (Segment* s : each<Segment>(list))
                if (s->nodes[1] == node) return s;
            return nullptr;
        };
        Segment* boundary = endingAt(boundarySegments);
        if (boundary && !boundary->next) return 2;
        // Splices `s` out of its chain: the following segment takes over its start.
        auto spliceOut = [](ItemList& list, Segment* s) {
            if (s->next) static_cast<Segment*>(s->next)->nodes[0] = s->nodes[0];
            detachFromTriangles(s);
            list.unlink(s);
            delete s;
        };
        if (boundary) {
            spliceOut(boundarySegments, boundary);
            node->onBoundary = 0;
        }
        if (Segment* breakline = endingAt(breaklines)) spliceOut(breaklines, breakline);
    }
    node->status = kDeleted;
    return 1;
}

}  // namespace vorn
