#include <algorithm>

#include "model/ConstrainedFlips.h"
#include "model/ElementStatus.h"
#include "model/Node.h"
#include "model/Physics.h"
#include "model/Queries.h"
#include "model/Segment.h"
#include "model/Tin.h"
#include "model/TinWalk.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

bool isTriangle(const Element* e) { return e != nullptr && e->nodeCount() == 3; }

// Turns the corners (and with them the neighbours and sides) of `t` so that
// corner k becomes corner 0, keeping their counter-clockwise order.
void rotateCorners(Triangle* t, int k) {
    std::rotate(t->nodes, t->nodes + k, t->nodes + 3);
    std::rotate(t->neighbours, t->neighbours + k, t->neighbours + 3);
    std::rotate(t->sides, t->sides + k, t->sides + 3);
}

}  // namespace

Segment* Tin::addBoundaryVertex(double x, double y) {
    auto* previous = static_cast<Node*>(newNodes.last());
    if (previous == nullptr) return nullptr;  // a loop starts with newNode
    Node* node = newNode(x, y);
    Segment* segment =
        physics->makeBoundarySegment(boundarySegments.count() + 1, previous, node, nullptr);
    if (checkSegment(segment) == 1) {
        boundarySegments.append(segment);
        return segment;
    }
    delete segment;
    newNodes.unlink(node);
    delete node;
    newNodes.setCurrent(previous);
    return nullptr;
}

Segment* Tin::addBoundaryVertexInside(double x, double y, Tin& region) {
    const Triangle* t = region.locate(x, y);
    if (t == nullptr || !t->isActive()) return nullptr;
    Segment* segment = addBoundaryVertex(x, y);
    if (segment != nullptr) takeValuesAt(*t, x, y, *segment->nodes[1]);
    return segment;
}

Segment* Tin::closeBoundary() {
    auto* last = static_cast<Node*>(newNodes.last());
    auto* first = static_cast<Segment*>(boundarySegments.head());
    if (last == nullptr || first == nullptr) return nullptr;
    Segment* segment =
        physics->makeBoundarySegment(boundarySegments.count() + 1, last, first->nodes[0], nullptr);
    if (checkSegment(segment) != 1) {
        delete segment;
        return nullptr;
    }
    boundarySegments.append(segment);
    return segment;
}

Segment* Tin::closeBoundaryAt(Node* node) {
    auto* last = static_cast<Node*>(newNodes.last());
    if (last == nullptr) return nullptr;
    Segment* segment =
        physics->makeBoundarySegment(boundarySegments.count() + 1, last, node, nullptr);
    boundarySegments.append(segment);
    return segment;
}

void Tin::commitBoundary() {
    // Triangles must not keep pointing at the segments about to go.
    for (Segment* s : each<Segment>(boundarySegments)) detachFromTriangles(s);
    boundarySegments.deleteAll<Element>();
    boundarySegments.appendList(newBoundarySegments);
}

bool Tin::linkBoundarySegment(Segment* segment, Triangle* start, std::vector<Triangle*>& scratch) {
    Node* a = segment->nodes[0];
    Triangle* t = triangleWithSide(a, segment->nodes[1], start, scratch, walkLimit());
    if (t == nullptr) return false;  // the inside would lie beyond the hull
    rotateCorners(t, t->indexOfNode(a));
    Element* across = t->neighbours[2];
    if (across == segment) return true;                          // linked already
    if (across != nullptr && !isTriangle(across)) return false;  // another segment sits there
    if (across != nullptr) {
        auto* u = static_cast<Triangle*>(across);
        u->neighbours[u->indexOfNeighbour(t)] = segment;
    }
    t->neighbours[2] = segment;
    segment->neighbours[0] = t;
    segment->neighbours[1] = across;
    return true;
}

std::int32_t Tin::enforceBoundary() {
    nonConformingBoundary.clear();
    if (nodes.count() < 3) return 0;
    triangulate();
    if (boundarySegments.count() < 3) return triangles.count();
    return conformToBoundary();
}

std::int32_t Tin::conformToBoundary() {
    nonConformingBoundary.clear();
    if (triangles.empty()) return 0;
    if (boundarySegments.count() < 3) return triangles.count();
    std::vector<Triangle*> scratch;
    const Segment* previous = nullptr;
    for (Segment* s : each<Segment>(boundarySegments)) {
        Node* a = s->nodes[0];
        Node* b = s->nodes[1];
        if (a != nullptr) a->onBoundary = 1;
        // Within a loop the search starts where the previous segment was linked.
        Triangle* start = nullptr;
        if (previous != nullptr && previous->nodes[1] == a && isTriangle(previous->neighbours[0]))
            start = static_cast<Triangle*>(previous->neighbours[0]);
        const bool linked =
            a != nullptr && b != nullptr && a != b && inTriangulation(a) && inTriangulation(b) &&
            flipToSide(*this, a, b, nullptr, scratch, nullptr).kind == SideFlip::side &&
            linkBoundarySegment(s, start, scratch);
        if (!linked) nonConformingBoundary.push_back(s);
        previous = s;
    }

    // Outside is what the right side of a loop sees, and everything that can
    // be reached from there or from the hull without crossing a loop. One pass
    // over the triangles seeds the hull, a second numbers them and sets hints;
    // on a TIN of millions the passes, not the flips, take the time.
    std::vector<Triangle*> outside;
    auto markOutside = [&outside](Element* e) {
        if (isTriangle(e) && e->isActive()) {
            e->status = toCode(ElementStatus::Inactive);
            outside.push_back(static_cast<Triangle*>(e));
        }
    };
    for (Triangle* t : each<Triangle>(triangles)) {
        const bool onHull = t->neighbours[0] == nullptr || t->neighbours[1] == nullptr ||
                            t->neighbours[2] == nullptr;
        t->status = toCode(ElementStatus::Active);
        if (onHull) markOutside(t);
    }
    for (const Segment* s : each<Segment>(boundarySegments)) markOutside(s->neighbours[1]);
    while (!outside.empty()) {
        Triangle* t = outside.back();
        outside.pop_back();
        for (Element* e : t->neighbours) markOutside(e);
    }

    std::int32_t number = 0;
    for (Triangle* t : each<Triangle>(triangles)) {
        t->number = ++number;
        if (t->isActive())
            for (Node* corner : t->nodes) corner->hintElement = t;
    }
    number = 0;
    for (Node* n : each<Node>(nodes)) n->number = ++number;
    return triangles.count();
}

}  // namespace vorn
