#include "meshgen/ModelInputRenumbering.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/Node.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

namespace {

// Mesh nodes by their position in `nodes`; a triangle corner that is not a
// member (index out of range or another node there) is left alone.
class Members {
public:
    explicit Members(ItemList& nodes) {
        nodes.rebuildIndex();
        list_.reserve(static_cast<std::size_t>(nodes.count()));
        for (Node* n : each<Node>(nodes)) list_.push_back(n);
    }
    // Position of `node` in the list, or -1.
    std::int64_t slot(const Node* node) const {
        if (node == nullptr) return -1;
        const std::int64_t i = node->index;
        return i >= 0 && i < static_cast<std::int64_t>(list_.size()) &&
                       list_[static_cast<std::size_t>(i)] == node
                   ? i
                   : -1;
    }
    Node* at(std::size_t i) const { return list_[i]; }
    std::size_t size() const { return list_.size(); }

private:
    std::vector<Node*> list_;
};

int cornerIndex(const Triangle* t, const Node* corner) {
    return t->nodes[0] == corner ? 0 : t->nodes[1] == corner ? 1 : t->nodes[2] == corner ? 2 : -1;
}

// The triangle across neighbour slot `i` of `t` when it is a triangle having
// `corner`; null at the hull, at a linked segment or where the graph is damaged.
Triangle* turn(const Triangle* t, int i, const Node* corner) {
    Element* e = t->neighbours[i];
    if (e == nullptr || !e->isTriangle()) return nullptr;
    auto* u = static_cast<Triangle*>(e);
    return cornerIndex(u, corner) >= 0 ? u : nullptr;
}

}  // namespace

std::int32_t renumberForNarrowBand(Tin& mesh) {
    std::int32_t triangleNumber = 0;
    for (Triangle* t : each<Triangle>(mesh.triangles)) t->number = ++triangleNumber;
    if (mesh.nodes.empty()) return 0;

    const Members members(mesh.nodes);
    const std::size_t n = members.size();
    // counter[i]: minus the number of inside triangles at node i.
    std::vector<std::int32_t> counter(n, 0);
    std::vector<Triangle*> anyTriangle(n, nullptr);
    for (Triangle* t : each<Triangle>(mesh.triangles))
        for (const Node* corner : t->nodes) {
            const std::int64_t i = members.slot(corner);
            if (i < 0) continue;
            if (t->status == 1) --counter[static_cast<std::size_t>(i)];
            if (anyTriangle[static_cast<std::size_t>(i)] == nullptr)
                anyTriangle[static_cast<std::size_t>(i)] = t;
        }

    std::vector<char> visited(n, 0);
    std::vector<std::uint32_t> order;  // visiting order, as slots
    order.reserve(n);
    std::vector<std::uint32_t> candidates;
    const std::size_t limit = static_cast<std::size_t>(mesh.triangles.count()) + 1;

    auto take = [&](const Node* corner) {
        const std::int64_t i = members.slot(corner);
        if (i < 0 || visited[static_cast<std::size_t>(i)]) return;
        visited[static_cast<std::size_t>(i)] = 1;
        candidates.push_back(static_cast<std::uint32_t>(i));
    };

    visited[0] = 1;
    order.push_back(0);
    for (std::size_t position = 0; position < order.size(); ++position) {
        const Node* v = members.at(order[position]);
        Triangle* start = v->hintElement;
        if (start == nullptr || cornerIndex(start, v) < 0) start = anyTriangle[order[position]];
        if (start == nullptr) continue;

        // One way round (across the side opposite the next corner) to the end.
        Triangle* t = start;
        for (std::size_t steps = 0; steps < limit; ++steps) {
            Triangle* u = turn(t, (cornerIndex(t, v) + 1) % 3, v);
            if (u == nullptr || u == start) break;
            t = u;
        }
        // Back the other way from there, collecting corners.
        candidates.clear();
        Triangle* from = t;
        for (std::size_t steps = 0; steps < limit; ++steps) {
            for (const Node* corner : t->nodes) take(corner);
            Triangle* u = turn(t, (cornerIndex(t, v) + 2) % 3, v);
            if (u == nullptr || u == from) break;
            t = u;
        }
        // Largest counter (fewest inside triangles) first; ties in the order met.
        // A handful of candidates: an insertion sort, stable and without allocation.
        for (std::size_t i = 1; i < candidates.size(); ++i) {
            const std::uint32_t c = candidates[i];
            std::size_t j = i;
            for (; j > 0 && counter[candidates[j - 1]] < counter[c]; --j)
                candidates[j] = candidates[j - 1];
            candidates[j] = c;
        }
        order.insert(order.end(), candidates.begin(), candidates.end());
    }

    const auto reached = static_cast<std::int32_t>(order.size());
    mesh.nodes.removeAll();
    for (auto it = order.rbegin(); it != order.rend(); ++it) mesh.nodes.append(members.at(*it));
    for (std::size_t i = 0; i < n; ++i)
        if (!visited[i]) mesh.nodes.append(members.at(i));
    std::int32_t number = 0;
    for (Node* node : each<Node>(mesh.nodes)) node->number = ++number;
    return reached;
}

std::int64_t meshBandwidth(const Tin& mesh) {
    std::int64_t band = 0;
    for (const Triangle* t : each<Triangle>(mesh.triangles)) {
        if (t->status != 1) continue;
        for (int i = 0; i < 3; ++i) {
            const Node* a = t->nodes[i];
            const Node* b = t->nodes[(i + 1) % 3];
            if (a == nullptr || b == nullptr) continue;
            const std::int64_t d = std::int64_t{a->number} - b->number;
            band = std::max(band, d < 0 ? -d : d);
        }
    }
    return band;
}

}  // namespace vorn
