/*
 * Keeps the state of the triangles a local Tin edit touched: their corners, neighbour links and
 * status, as they were before and after the edit. It also keeps the hint elements of their corner
 * nodes and the list cursor. recordBefore snapshots first, then the edit runs, and recordAfter
 * finds the appended tail of the list and snapshots again. undo unlinks that tail and restores the
 * before state; redo re-appends it and restores the after state, and the two must alternate.
 */
#include "model/TriangleDelta.h"

#include <algorithm>
#include <unordered_set>

#include "model/Node.h"
#include "model/Tin.h"
#include "model/TinWalk.h"
#include "model/Triangle.h"

namespace vorn {

namespace {

bool isTriangle(const Element* e) { return e != nullptr && e->nodeCount() == 3; }

}  // namespace

// When not undone, the added triangles sit in the Tin's list, which holds them.
TriangleDelta::~TriangleDelta() {
    // Undone, the appended triangles are in no list: they are the delta's.
    if (undone_)
        for (Triangle* t : added_) delete t;
}

// Sides and area are not part of the recorded state; only corners, neighbours and status are
// restored.
TriangleDelta::TriangleState TriangleDelta::stateOf(Triangle* t) {
    return {t,
            {t->nodes[0], t->nodes[1], t->nodes[2]},
            {t->neighbours[0], t->neighbours[1], t->neighbours[2]},
            t->status};
}

void TriangleDelta::recordBefore(Tin& tin, const std::vector<Triangle*>& touched) {
    cursorBefore_ = static_cast<Triangle*>(tin.triangles.current());
    countBefore_ = tin.triangles.count();
    auto record = [this](Triangle* t) {
        // recorded_ removes duplicates, so a triangle that is both touched and a neighbour, or the
        // neighbour of two touched triangles, is stored once.
        if (recorded_.insert(t).second) before_.push_back(stateOf(t));
    };
    for (Triangle* t : touched) {
        record(t);
        // Neighbours are included because relinking across a changed side rewrites their neighbour
        // slot. Segments and null links are not triangles and are skipped.
        for (Element* e : t->neighbours)
            if (isTriangle(e)) record(static_cast<Triangle*>(e));
    }
    // Every corner's hint is recorded once, even when several triangles share that corner.
    std::unordered_set<Node*> corners;
    for (const TriangleState& s : before_)
        for (Node* n : s.nodes)
            if (corners.insert(n).second) hintsBefore_.push_back({n, n->hintElement});
}

bool TriangleDelta::recordAfter(Tin& tin, Node* placed) {
    // Insertions append, so what is new is the list's tail.
    const std::int32_t added = tin.triangles.count() - countBefore_;
    Item* item = tin.triangles.last();
    cursorAfter_ = static_cast<Triangle*>(item);
    for (std::int32_t k = 0; k < added && item != nullptr; ++k, item = item->prev)
        added_.push_back(static_cast<Triangle*>(item));
    std::reverse(added_.begin(), added_.end());
    const std::unordered_set<const Triangle*> fresh(added_.begin(), added_.end());

    for (const TriangleState& s : before_) after_.push_back(stateOf(s.triangle));
    for (Triangle* t : added_) after_.push_back(stateOf(t));
    for (const Hint& h : hintsBefore_) hintsAfter_.push_back({h.node, h.node->hintElement});
    if (placed != nullptr) hintsAfter_.push_back({placed, placed->hintElement});

    // Every triangle at the new node, and every neighbour of one, must be
    // recorded or new: those are all an insertion by flips can have changed.
    if (placed == nullptr || placed->hintElement == nullptr) return true;
    std::vector<Triangle*> ring;
    // Gathers the triangles around placed, starting from its hint, with the triangle count plus
    // one passed as a limit.
    collectRing(placed, placed->hintElement, ring,
                static_cast<std::size_t>(tin.triangles.count()) + 1);
    const auto known = [&](const Triangle* t) {
        return recorded_.count(t) != 0 || fresh.count(t) != 0;
    };
    for (const Triangle* t : ring) {
        // A triangle outside both sets was changed without a recorded before state, so undo could
        // not restore it.
        if (!known(t)) return false;
        for (const Element* e : t->neighbours)
            if (isTriangle(e) && !known(static_cast<const Triangle*>(e))) return false;
    }
    return true;
}

void TriangleDelta::restore(const std::vector<TriangleState>& states,
                            const std::vector<Hint>& hints) {
    for (const TriangleState& s : states) {
        Triangle* t = s.triangle;
        for (int i = 0; i < 3; ++i) {
            // Both directions of each link are restored, because every changed triangle and every
            // neighbour it points at was recorded.
            t->nodes[i] = s.nodes[i];
            t->neighbours[i] = s.neighbours[i];
        }
        t->status = s.status;
    }
    for (const Hint& h : hints) h.node->hintElement = h.element;
}

// Lists the triangles recorded by recordBefore, in recording order.
std::vector<const Triangle*> TriangleDelta::changedTriangles() const {
    std::vector<const Triangle*> changed;
    changed.reserve(before_.size());
    for (const TriangleState& s : before_) changed.push_back(s.triangle);
    return changed;
}

void TriangleDelta::clear() {
    recorded_.clear();
    before_.clear();
    after_.clear();
    hintsBefore_.clear();
    hintsAfter_.clear();
    added_.clear();
    // With undone_ false the destructor frees nothing, and the added triangles stay where the edit
    // left them.
    undone_ = false;
}

void TriangleDelta::undo(Tin& tin) {
    // The added triangles are unlinked newest first, and the recorded links are then rewritten.
    // The cursor goes back to where it was before the edit.
    for (auto it = added_.rbegin(); it != added_.rend(); ++it) tin.triangles.unlink(*it);
    restore(before_, hintsBefore_);
    tin.triangles.setCurrent(cursorBefore_);
    undone_ = true;
}

void TriangleDelta::redo(Tin& tin) {
    // Re-appended in their original order, so the list's tail and its count match the edited state
    // again.
    for (Triangle* t : added_) tin.triangles.append(t);
    restore(after_, hintsAfter_);
    tin.triangles.setCurrent(cursorAfter_);
    undone_ = false;
}

std::size_t TriangleDelta::bytes() const {
    // An estimate: the vectors count their capacity, and each entry of the set is counted as three
    // pointers.
    return sizeof(*this) + (before_.capacity() + after_.capacity()) * sizeof(TriangleState) +
           (hintsBefore_.capacity() + hintsAfter_.capacity()) * sizeof(Hint) +
           added_.capacity() * sizeof(Triangle*) + recorded_.size() * 3 * sizeof(void*);
}

}  // namespace vorn
