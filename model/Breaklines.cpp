#include <algorithm>

#include "model/ConstrainedFlips.h"
#include "model/Node.h"
#include "model/Physics.h"
#include "model/Segment.h"
#include "model/SegmentIndex.h"
#include "model/Tin.h"
#include "model/TinWalk.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

bool hasNode(const Segment* s, const Node* n) { return s->nodes[0] == n || s->nodes[1] == n; }

// Both ends the same node, or two nodes stored at the same place: such a
// segment has no direction, cannot become a side and would be written back.
bool hasNoLength(const Segment* s) {
    const Node* a = s->nodes[0];
    const Node* b = s->nodes[1];
    return a == b || (a->x == b->x && a->y == b->y);
}

}  // namespace

int Tin::checkSegment(const Segment* segment) {
    for (const Node* end : segment->nodes)
        if (end == nullptr || end->status == kDeleted) return -1;
    if (hasNoLength(segment)) return -1;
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
        return t != nullptr && t->isActive();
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

Node* Tin::makeSplitNode(const Segment* segment, double t) {
    t = std::clamp(t, 0.01, 0.99);
    const Node* start = segment->nodes[0];
    const Node* end = segment->nodes[1];
    Node* node = physics->makeNode(nextNodeNumber(), 100, 100, 100);
    node->onBoundary = start->onBoundary == 1 && end->onBoundary == 1 ? 1 : 0;
    if (start->status == kFixed || start->status == kSliding) node->status = kSliding;
    segment->interpolateAlong(t, node);
    return node;
}

Node* Tin::splitSegment(Segment* segment, ItemList& list, double t) {
    Node* node = makeSplitNode(segment, t);
    nodes.append(node);
    splitAtNode(segment, list, node);
    return node;
}

void Tin::splitAtNode(Segment* segment, ItemList& list, Node* node) {
    // With the split segment as template a boundary condition carries over.
    Segment* rest =
        physics->makeBoundarySegment(list.count() + 1, node, segment->nodes[1], segment);
    segment->nodes[1] = node;
    list.setCurrent(segment);
    list.insertAfterCurrent(rest);
}

std::int32_t Tin::enforceBreaklines() {
    endSegmentBatch();  // the segments are about to change under it
    // First every breakline becomes sides by flips alone. Only sides that a
    // breakline crosses are flipped for it, and breaklines do not cross, so no
    // piece made earlier is taken away; one that would cross such a piece (a
    // pair the checks never saw) is reported instead.
    KeptSides kept;
    std::vector<SideRef> changed;
    std::vector<Triangle*> scratch;
    std::int32_t result = 1;
    for (Item* item = breaklines.head(); item != nullptr; item = item->next) {
        auto* s = static_cast<Segment*>(item);
        for (;;) {
            Node* a = s->nodes[0];
            Node* b = s->nodes[1];
            // Without two distinct ends in the triangulation there is no side to make.
            if (a == b || !inTriangulation(a) || !inTriangulation(b)) break;
            const SideFlip made = flipToSide(*this, a, b, &kept, scratch, &changed);
            if (made.kind == SideFlip::throughNode) {
                // The node splits the breakline; the piece after it comes next.
                splitAtNode(s, breaklines, made.node);
                continue;
            }
            if (made.kind == SideFlip::side)
                kept.insert(a, b);
            else if (result == 1)
                result = -s->number;
            break;
        }
    }
    // Then the sides the flips changed are made locally Delaunay again, every
    // breakline piece held in place: a constrained Delaunay triangulation.
    restoreDelaunay(*this, changed, kept, scratch);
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
