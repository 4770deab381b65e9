#pragma once
// The oracle of the pick tests: a scan of every node, committed then pending,
// the nearer winning and the earlier on a tie.
#include "model/Node.h"
#include "model/Tin.h"

namespace vorn::testing {

inline Node* nearestNodeByScan(const Tin& tin, double x, double y) {
    const Node probe(0, x, y, 0.0);
    Node* nearest = nullptr;
    double best = 0;
    for (const ItemList* list : {&tin.nodes, &tin.newNodes})
        for (Item* item = list->head(); item != nullptr; item = item->next) {
            auto* n = static_cast<Node*>(item);
            const double d = n->distanceTo(&probe);
            if (nearest == nullptr || d < best) {
                nearest = n;
                best = d;
            }
        }
    return nearest;
}

}  // namespace vorn::testing
