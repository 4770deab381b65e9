#pragma once
// Walks over every item of a large list for a draw layer. A layer reads a few
// nodes per item (an edge's ends, a triangle's corners), and those lie
// elsewhere in memory: the walk asks for the nodes of an item some way ahead
// while it visits the current one, so that their loads overlap.
#include "model/ItemList.h"
#include "model/Node.h"

namespace vorn {

// visit(item) for every item of the list in order; T has `nodes[Corners]`.
template <class T, int Corners, class Visit>
void forEachWithNodesAhead(const ItemList& list, Visit&& visit) {
    constexpr int kAhead = 8;
    const Item* ahead = list.head();
    for (int i = 0; i < kAhead && ahead != nullptr; ++i) ahead = ahead->next;
    for (const Item* item = list.head(); item != nullptr; item = item->next) {
        if (ahead != nullptr) {
            const auto* t = static_cast<const T*>(ahead);
            for (int c = 0; c < Corners; ++c)
                if (const Node* n = t->nodes[c]) __builtin_prefetch(&n->x);
            ahead = ahead->next;
        }
        visit(static_cast<const T*>(item));
    }
}

}  // namespace vorn
