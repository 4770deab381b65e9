#include <algorithm>
#include <cmath>

#include "model/Node.h"
#include "model/Physics.h"
#include "model/Segment.h"
#include "model/SegmentIndex.h"
#include "model/Tin.h"
#include "model/TinWalk.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

// A pass that looks at the same breakline this many times in a row gives up on it.
constexpr int kMostStepsOnOneSegment = 4;

// Splitting can in principle go on for ever: a node put into the triangulation
// may flip away a side that an earlier breakline needed, and small angles
// between breaklines make ever shorter pieces. These bound the whole run.
constexpr int kMostPasses = 1000;

bool hasNode(const Segment* s, const Node* n) { return s->nodes[0] == n || s->nodes[1] == n; }

// Parameter along a to b where it meets the line through c and d.
double meetingParameter(const Node* a, const Node* b, const Node* c, const Node* d) {
    const double dx = b->workX - a->workX, dy = b->workY - a->workY;
    const double ex = d->workX - c->workX, ey = d->workY - c->workY;
    const double denominator = dx * ey - dy * ex;
    return ((c->workX - a->workX) * ey - (c->workY - a->workY) * ex) / denominator;
}

}  // namespace

int Tin::checkSegment(const Segment* segment) {
    for (const Node* end : segment->nodes)
        if (end == nullptr || end->status == kDeleted) return -1;
    if (segmentIndex_) return segmentIndex_->crossesAny(segment) ? -1 : 1;
    for (ItemList* list : {&breaklines, &newBreaklines, &boundarySegments})
        for (const Segment* other : each<Segment>(*list))
            if (other != segment && segmentsCross(segment, other)) return -1;
    return 1;
}

Segment* Tin::addBreakline(Segment* segment, ItemList& list) {
    if (checkSegment(segment) != 1) {
        delete segment;
        return nullptr;
    }
    list.append(segment);
    if (segmentIndex_) segmentIndex_->insert(segment);
    return segment;
}

void Tin::commitBreaklines() { breaklines.appendList(newBreaklines); }

void Tin::removeBreakline(Segment* segment) {
    breaklines.unlink(segment);
    if (segmentIndex_) segmentIndex_->remove(segment);
}

void Tin::removePendingBreakline(Segment* segment) {
    newBreaklines.unlink(segment);
    if (segmentIndex_) segmentIndex_->remove(segment);
}

void Tin::beginSegmentBatch() {
    segmentIndex_ = std::make_unique<SegmentIndex>();
    for (ItemList* list : {&breaklines, &newBreaklines, &boundarySegments})
        for (Segment* s : each<Segment>(*list)) segmentIndex_->insert(s);
}

void Tin::endSegmentBatch() { segmentIndex_.reset(); }

bool Tin::inTriangulation(const Node* node) const {
    return node != nullptr && node->status != kDeleted && node->hintElement != nullptr &&
           node->hintElement->indexOfNode(node) >= 0;
}

std::size_t Tin::walkLimit() const { return static_cast<std::size_t>(triangles.count()) + 3; }

void Tin::dropInvalidBreaklines() {
    const bool ownBatch = !segmentIndex_;
    if (ownBatch) beginSegmentBatch();
    // An end node is located from a triangle it is a corner of when it has one,
    // which finds it at once; any triangle at a corner contains it.
    auto locatedActive = [this](Node* n) {
        if (n == nullptr) return false;
        if (inTriangulation(n)) triangles.setCurrent(n->hintElement);
        const Triangle* t = locate(n);
        return t != nullptr && t->status == 1;
    };
    for (ItemList* list : {&breaklines, &newBreaklines}) {
        for (Item* item = list->head(); item != nullptr;) {
            Item* following = item->next;
            auto* s = static_cast<Segment*>(item);
            if (!locatedActive(s->nodes[0]) || !locatedActive(s->nodes[1]) ||
                checkSegment(s) != 1) {
                list->unlink(s);
                if (segmentIndex_) segmentIndex_->remove(s);
                delete s;
            }
            item = following;
        }
    }
    if (ownBatch) endSegmentBatch();
}

Node* Tin::splitSegment(Segment* segment, ItemList& list, double t) {
    t = std::clamp(t, 0.01, 0.99);
    Node* start = segment->nodes[0];
    Node* end = segment->nodes[1];
    Node* node = physics->makeNode(nextNodeNumber(), 100, 100, 100);
    node->onBoundary = start->onBoundary == 1 && end->onBoundary == 1 ? 1 : 0;
    if (start->status == kFixed || start->status == kSliding) node->status = kSliding;
    nodes.append(node);
    segment->interpolateAlong(t, node);
    // With the split segment as template a boundary condition carries over.
    Segment* second = physics->makeBoundarySegment(list.count() + 1, node, end, segment);
    segment->nodes[1] = node;
    list.setCurrent(segment);
    list.insertAfterCurrent(second);
    return node;
}

Segment* Tin::enforceBreaklineStep(Segment* segment, ItemList& list, std::int32_t& changes,
                                   std::vector<Triangle*>& scratch) {
    auto* following = static_cast<Segment*>(segment->next);
    Node* a = segment->nodes[0];
    Node* b = segment->nodes[1];
    // A breakline to a node outside the triangulation cannot become a side.
    if (a == b || !inTriangulation(a) || !inTriangulation(b)) return following;

    const Wedge wedge = findWedge(a, b, scratch, walkLimit());
    if (wedge.kind == Wedge::none || wedge.kind == Wedge::side) return following;
    auto second = [&] { return static_cast<Segment*>(segment->next); };
    if (wedge.kind == Wedge::throughNode) {
        // The breakline runs through a node: that node splits it, and no new
        // node is needed. It still counts as a change, so another pass follows.
        Segment* rest = physics->makeBoundarySegment(list.count() + 1, wedge.node, b, segment);
        segment->nodes[1] = wedge.node;
        list.setCurrent(segment);
        list.insertAfterCurrent(rest);
        ++changes;
        return segment;
    }

    const Triangle* t = wedge.triangle;
    const double x =
        meetingParameter(a, b, t->nodes[(wedge.corner + 1) % 3], t->nodes[(wedge.corner + 2) % 3]);
    if (!std::isfinite(x)) return following;
    Node* node = splitSegment(segment, list, x);
    auto undo = [&] {
        Segment* rest = second();
        segment->nodes[1] = rest->nodes[1];
        list.unlink(rest);
        delete rest;
        nodes.unlink(node);
        delete node;
    };
    const Placement place =
        placePoint(node->workX, node->workY, wedge.triangle, triangles, walkLimit());
    switch (place.kind) {
        case Placement::inside:
            insertNode(node, place.triangle);
            ++changes;
            return segment;
        case Placement::onSide:
            if (!splitSide(node, place.triangle, place.index)) break;
            ++changes;
            return segment;
        case Placement::atCorner: {
            // The split point is a node already: the breakline goes through it.
            Node* corner = place.triangle->nodes[place.index];
            if (corner == a || corner == b) break;
            second()->nodes[0] = corner;
            segment->nodes[1] = corner;
            nodes.unlink(node);
            delete node;
            ++changes;
            return segment;
        }
        case Placement::outside:
            break;
    }
    undo();
    return following;
}

std::int32_t Tin::enforceBreaklines() {
    endSegmentBatch();  // the segments are about to change under it
    std::vector<Triangle*> scratch;
    std::int32_t result = 1;
    std::int64_t changesInAll = 0;
    const std::int64_t mostChanges =
        16 * (static_cast<std::int64_t>(nodes.count()) + breaklines.count()) + 1024;
    for (int pass = 0; pass < kMostPasses; ++pass) {
        std::int32_t changes = 0;  // pieces made, with or without a new node
        auto* first = static_cast<Segment*>(breaklines.head());
        Segment* segment = first;
        int sameInARow = 0;
        while (segment != nullptr) {
            Segment* next = enforceBreaklineStep(segment, breaklines, changes, scratch);
            if (next == segment) {
                if (++sameInARow > kMostStepsOnOneSegment) {
                    result = -segment->number;
                    break;
                }
            } else {
                sameInARow = 0;
            }
            if (next == first) break;
            segment = next;
        }
        changesInAll += changes;
        if (result < 0 || changes == 0) break;
        if (changesInAll > mostChanges || pass + 1 == kMostPasses) {
            const std::vector<Segment*> left = nonConformingBreaklines();
            if (!left.empty()) result = -left.front()->number;
            break;
        }
    }
    std::int32_t number = 0;
    for (Triangle* t : each<Triangle>(triangles)) t->number = ++number;
    return result;
}

std::vector<Segment*> Tin::nonConformingBreaklines() {
    std::vector<Segment*> left;
    std::vector<Triangle*> scratch;
    for (Segment* s : each<Segment>(breaklines)) {
        // A breakline from a node to itself has no extent to conform with.
        if (s->nodes[0] == s->nodes[1]) continue;
        if (!inTriangulation(s->nodes[0]) ||
            findWedge(s->nodes[0], s->nodes[1], scratch, walkLimit()).kind != Wedge::side) {
            left.push_back(s);
        }
    }
    return left;
}

void Tin::deleteBreaklineNode(Node* node) {
    // The first breakline of `breaklines` with `n` as an end.
    auto endingAt = [this](const Node* n) -> Segment* {
        for (Segment* s : each<Segment>(breaklines))
            if (hasNode(s, n)) return s;
        return nullptr;
    };
    auto farEnd = [](const Segment* s, const Node* from) {
        return s->nodes[0] == from ? s->nodes[1] : s->nodes[0];
    };
    while (Segment* removed = endingAt(node)) {
        Node* at = farEnd(removed, node);
        removeBreakline(removed);
        delete removed;
        // Walk on along the chain of breaklines to the next fixed node.
        while (at != nullptr && at != node && at->status != kFixed) {
            Segment* further = endingAt(at);
            if (further == nullptr) break;
            Node* beyond = farEnd(further, at);
            removeBreakline(further);
            delete further;
            markDeleted(at);
            at = beyond;
        }
    }
    for (Item* item = newBreaklines.head(); item != nullptr;) {
        Item* following = item->next;
        auto* s = static_cast<Segment*>(item);
        if (hasNode(s, node)) {
            removePendingBreakline(s);
            delete s;
        }
        item = following;
    }
    markDeleted(node);
}

}  // namespace vorn
