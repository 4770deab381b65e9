#pragma once
// What a culling index answers to a box, in a form two indexes can be
// compared by: a patched one and one built afresh must answer alike.
#include <algorithm>
#include <vector>

#include "model/Node.h"
#include "model/Segment.h"
#include "model/Triangle.h"
#include "render/CullingIndex.h"

namespace vorn::testing {

// The items reported that do meet the box (an index may report more), each
// kind sorted, and whether any was reported twice.
struct IndexAnswer {
    std::vector<const void*> edges, triangles, nodes;
    bool twice = false;
    bool operator==(const IndexAnswer&) const = default;
};

template <class Corners>
bool cornersMeet(const WorldBox& box, const Corners& corners) {
    double xmin = box.xmax + 1, xmax = box.xmin - 1, ymin = box.ymax + 1, ymax = box.ymin - 1;
    for (const Node* n : corners) {
        xmin = std::min(xmin, n->x);
        xmax = std::max(xmax, n->x);
        ymin = std::min(ymin, n->y);
        ymax = std::max(ymax, n->y);
    }
    return xmax >= box.xmin && xmin <= box.xmax && ymax >= box.ymin && ymin <= box.ymax;
}

inline IndexAnswer answerOf(const CullingIndex& index, const WorldBox& box) {
    IndexAnswer answer;
    index.forEachEdge(box, [&](const Segment* s) {
        if (cornersMeet(box, s->nodes)) answer.edges.push_back(s);
    });
    index.forEachTriangle(box, [&](const Triangle* t) {
        if (cornersMeet(box, t->nodes)) answer.triangles.push_back(t);
    });
    index.forEachNode(box, [&](const Node* n) {
        const Node* corner[] = {n};
        if (cornersMeet(box, corner)) answer.nodes.push_back(n);
    });
    for (std::vector<const void*>* reported : {&answer.edges, &answer.triangles, &answer.nodes}) {
        std::sort(reported->begin(), reported->end());
        answer.twice = answer.twice ||
                       std::adjacent_find(reported->begin(), reported->end()) != reported->end();
    }
    return answer;
}

}  // namespace vorn::testing
