// A deep copy of a Tin: the undo of a whole-document edit keeps the Tin it
// replaced, and the edit works on a copy.
#include <memory>
#include <unordered_map>

#include "model/Node.h"
#include "model/Segment.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

// Old item to its copy, for every node and element of one Tin.
class CopyMap {
public:
    // Reserving room for every item counted in clone keeps the map from growing while the lists
    // are copied.
    explicit CopyMap(std::size_t size) { map_.reserve(size); }
    // emplace leaves an existing entry in place, so an item added twice keeps the copy it was
    // first given.
    void add(const Item* from, Item* to) { map_.emplace(from, to); }
    template <class T>
    T* operator()(const T* from) const {
        // Null maps to null, and so does any pointer to an item that was never added, so no copied
        // pointer is left naming an item of the original Tin.
        if (from == nullptr) return nullptr;
        const auto it = map_.find(from);
        return it == map_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    T* operator()(const Link<T>& from) const {
        return (*this)(from.get());
    }

private:
    std::unordered_map<const Item*, Item*> map_;
};

// Copies stand in the same order as the originals, and each pair is recorded. Their pointers still
// name original items until clone remaps them, once every item has a copy.
template <class Make>
void copyList(const ItemList& from, ItemList& to, CopyMap& map, Make make) {
    for (const Item* item = from.head(); item != nullptr; item = item->next) {
        Item* copy = make(item);
        to.append(copy);
        map.add(item, copy);
    }
}

// The copy's cursor names the copy of the original's current item, so walks that start at a list's
// cursor, as locate does, start at the same place.
void copyCursor(const ItemList& from, ItemList& to, const CopyMap& map) {
    to.setCurrent(from.current() != nullptr ? map(from.current()) : nullptr);
}

}  // namespace

std::unique_ptr<Tin> Tin::clone() const {
    // The copy borrows the same physics as this Tin.
    auto copy = std::make_unique<Tin>(*physics);
    const std::size_t size = static_cast<std::size_t>(nodes.count()) + newNodes.count() +
                             setAsideNodes.count() + triangles.count() + sides.count() +
                             boundarySegments.count() + breaklines.count() +
                             newBoundarySegments.count() + newBreaklines.count();
    CopyMap map(size);

    // Nodes and segments copy themselves. Every pointer they hold is translated below, because the
    // items it names may not be copied yet.
    const auto copyNode = [](const Item* item) { return static_cast<const Node*>(item)->clone(); };
    copyList(nodes, copy->nodes, map, copyNode);
    copyList(newNodes, copy->newNodes, map, copyNode);
    copyList(setAsideNodes, copy->setAsideNodes, map, copyNode);
    const auto copySegment = [](const Item* item) {
        return static_cast<const Segment*>(item)->clone();
    };
    for (auto [from, to] : {std::pair{&boundarySegments, &copy->boundarySegments},
                            {&breaklines, &copy->breaklines},
                            {&newBoundarySegments, &copy->newBoundarySegments},
                            {&newBreaklines, &copy->newBreaklines},
                            {&sides, &copy->sides}})
        copyList(*from, *to, map, copySegment);
    // A triangle is built from its number and the original corners. Its neighbours and sides are
    // filled in by the pass over the original triangles below.
    copyList(triangles, copy->triangles, map, [](const Item* item) {
        const auto* t = static_cast<const Triangle*>(item);
        auto* u = new Triangle(t->number, t->nodes[0], t->nodes[1], t->nodes[2]);
        u->index = t->index;
        u->status = t->status;
        u->area = t->area;
        return u;
    });

    // Every pointer now names the copy of what it named.
    for (ItemList* list : {&copy->nodes, &copy->newNodes, &copy->setAsideNodes})
        for (Node* n : each<Node>(*list)) n->hintElement = map(n->hintElement);
    for (ItemList* list : {&copy->boundarySegments, &copy->breaklines, &copy->newBoundarySegments,
                           &copy->newBreaklines, &copy->sides})
        for (Segment* s : each<Segment>(*list))
            for (int i = 0; i < 2; ++i) {
                s->nodes[i] = map(s->nodes[i]);
                s->neighbours[i] = map(s->neighbours[i]);
            }
    // This reads from the original triangles rather than the copies, since only the originals hold
    // every neighbour and side. A neighbour may be a triangle or a segment, and both kinds are in
    // the map.
    for (const Triangle* t : each<Triangle>(triangles)) {
        Triangle* u = map(t);
        for (int i = 0; i < 3; ++i) {
            u->nodes[i] = map(t->nodes[i]);
            u->neighbours[i] = map(t->neighbours[i]);
            u->sides[i] = map(t->sides[i]);
        }
    }

    copyCursor(nodes, copy->nodes, map);
    copyCursor(newNodes, copy->newNodes, map);
    copyCursor(setAsideNodes, copy->setAsideNodes, map);
    copyCursor(triangles, copy->triangles, map);
    copyCursor(sides, copy->sides, map);
    copyCursor(boundarySegments, copy->boundarySegments, map);
    copyCursor(breaklines, copy->breaklines, map);
    copyCursor(newBoundarySegments, copy->newBoundarySegments, map);
    copyCursor(newBreaklines, copy->newBreaklines, map);

    copy->bounds = bounds;
    copy->lastNodeNumber = lastNodeNumber;
    // The std::function is copied, so the copy calls its own copy of the same callback.
    copy->progress = progress;
    copy->keepComments = keepComments;
    copy->readReport = readReport;
    // List order is kept, and each entry becomes the copy of that segment.
    for (const Segment* s : nonConformingBoundary) copy->nonConformingBoundary.push_back(map(s));
    // Only the shared_ptr is copied, so both Tins share one table of node numbers.
    copy->topoNodeNumbers_ = topoNodeNumbers_;
    return copy;
}

// The estimate covers the Tin and its items only. For 1000 committed nodes and no other items, it
// is sizeof(Tin) + 1000 * (sizeof(Node) + 32) with 8-byte doubles.
std::size_t Tin::footprint() const {
    // Nodes carry their physics' values and a list link beyond the base.
    const std::size_t nodeBytes = sizeof(Node) + 4 * sizeof(double);
    const auto count = [](const ItemList& list) { return static_cast<std::size_t>(list.count()); };
    // Every segment list counts sizeof(Segment) plus two doubles per segment.
    return sizeof(Tin) + (count(nodes) + count(newNodes) + count(setAsideNodes)) * nodeBytes +
           count(triangles) * sizeof(Triangle) +
           (count(sides) + count(boundarySegments) + count(breaklines) +
            count(newBoundarySegments) + count(newBreaklines)) *
               (sizeof(Segment) + 2 * sizeof(double));
}

}  // namespace vorn
