#include "model/NodeRemoval.h"

#include <vector>

#include "model/ItemList.h"
#include "model/Node.h"
#include "model/Predicates.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

bool counterClockwise(const Node* a, const Node* b, const Node* c) {
    return orient2d(a->workX, a->workY, b->workX, b->workY, c->workX, c->workY) > 0;
}

void replaceNeighbour(Element* element, Element* from, Element* to) {
    if (element == nullptr) return;
    for (int i = 0; i < element->neighbourCount(); ++i)
        if (element->neighbour(i) == from) element->setNeighbour(i, to);
}

// The triangles round `node` counter-clockwise, ring[i] = (node, w_i, w_i+1);
// false when the ring is open, crosses a linked boundary segment or is
// implausibly long.
bool ringAround(Node* node, std::vector<Triangle*>& ring) {
    ring.clear();
    Element* hint = node->hintElement;
    if (hint == nullptr || !hint->isTriangle()) return false;
    auto* first = static_cast<Triangle*>(hint);
    Triangle* t = first;
    do {
        const int k = t->indexOfNode(node);
        if (k < 0 || ring.size() > 64) return false;
        ring.push_back(t);
        // Across the side (node, w_i+1), the next triangle counter-clockwise.
        Element* next = t->neighbours[(k + 1) % 3];
        if (next == nullptr || !next->isTriangle()) return false;
        t = static_cast<Triangle*>(next);
    } while (t != first);
    return ring.size() >= 3;
}

// The corner after `node` in t, counter-clockwise.
Node* after(const Triangle* t, const Node* node) {
    return t->nodes[(t->indexOfNode(node) + 1) % 3];
}

}  // namespace

bool removeNodeInPlace(Tin& tin, Node* node, const KeptSides& kept) {
    std::vector<Triangle*> ring;
    if (!ringAround(node, ring)) return false;
    for (const Triangle* t : ring)
        if (t->status != ring.front()->status || kept.contains(node, after(t, node))) return false;

    // Each flip takes a side (node, w_i+1) whose two triangles form a strictly
    // convex quadrilateral with node strictly inside what is left: the ear
    // (w_i, w_i+1, w_i+2) leaves the ring.
    std::vector<SideRef> pending;
    while (ring.size() > 3) {
        bool flipped = false;
        for (std::size_t i = 0; i < ring.size() && !flipped; ++i) {
            const std::size_t j = (i + 1) % ring.size();
            Triangle* t = ring[i];
            Triangle* u = ring[j];
            Node* wi = after(t, node);
            Node* w1 = after(u, node);
            Node* w2 = u->nodes[(u->indexOfNode(node) + 2) % 3];
            if (!counterClockwise(node, wi, w2) || !counterClockwise(wi, w1, w2)) continue;
            tin.flip(t, u);  // t is now (wi, w2, node), u the ear (wi, w1, w2)
            for (int k = 0; k < 3; ++k)
                pending.push_back({u->nodes[(k + 1) % 3], u->nodes[(k + 2) % 3], u});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(j));
            flipped = true;
        }
        if (!flipped) return false;
    }

    // Three triangles (node, w0, w1), (node, w1, w2), (node, w2, w0) become
    // (w0, w1, w2), which holds node strictly, so it is counter-clockwise.
    Triangle* keep = ring[0];
    Triangle* gone[2] = {ring[1], ring[2]};
    Node* w[3] = {after(ring[0], node), after(ring[1], node), after(ring[2], node)};
    Element* outside[3];  // outside[i] across (w_i, w_i+1)
    for (int i = 0; i < 3; ++i) outside[i] = ring[i]->neighbours[ring[i]->indexOfNode(node)];
    for (int i = 0; i < 3; ++i) {
        keep->nodes[i] = w[i];
        // Side i lies opposite w_i, across (w_i+1, w_i+2).
        keep->neighbours[i] = outside[(i + 1) % 3];
        w[i]->hintElement = keep;
    }
    replaceNeighbour(outside[1], gone[0], keep);
    replaceNeighbour(outside[2], gone[1], keep);
    keep->computeArea();
    for (Triangle* t : gone) {
        tin.triangles.unlink(t);
        delete t;
    }
    node->status = kDeleted;
    node->hintElement = nullptr;
    tin.nodes.unlink(node);
    tin.setAsideNodes.append(node);

    for (int k = 0; k < 3; ++k)
        pending.push_back({keep->nodes[(k + 1) % 3], keep->nodes[(k + 2) % 3], keep});
    std::vector<Triangle*> scratch;
    restoreDelaunay(tin, pending, kept, scratch);
    return true;
}

}  // namespace vorn
