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

// Walks the triangles around a node as the renumbering does and hands over
// their corners in the order met, duplicates and the node itself included.
class Fans {
public:
    Fans(const Members& members, const std::vector<Triangle*>& anyTriangle, std::size_t limit)
        : members_(members), anyTriangle_(anyTriangle), limit_(limit) {}

    template <class Visit>
    void corners(std::size_t slot, Visit&& visit) const {
        const Node* v = members_.at(slot);
        Triangle* start = v->hintElement;
        if (start == nullptr || cornerIndex(start, v) < 0) start = anyTriangle_[slot];
        if (start == nullptr) return;

        // One way round (across the side opposite the next corner) to the end.
        Triangle* t = start;
        for (std::size_t steps = 0; steps < limit_; ++steps) {
            Triangle* u = turn(t, (cornerIndex(t, v) + 1) % 3, v);
            if (u == nullptr || u == start) break;
            t = u;
        }
        // Back the other way from there.
        Triangle* from = t;
        for (std::size_t steps = 0; steps < limit_; ++steps) {
            for (const Node* corner : t->nodes) {
                const std::int64_t i = members_.slot(corner);
                if (i >= 0) visit(static_cast<std::uint32_t>(i));
            }
            Triangle* u = turn(t, (cornerIndex(t, v) + 2) % 3, v);
            if (u == nullptr || u == from) break;
            t = u;
        }
    }

private:
    const Members& members_;
    const std::vector<Triangle*>& anyTriangle_;
    std::size_t limit_;
};

// A pseudo-peripheral node of the part of the mesh that `from` lies in: a
// breadth-first search from `from`, then again from the node of least degree
// in its last level, for as long as the number of levels grows.
std::uint32_t peripheralSlot(const Fans& fans, std::size_t n, std::uint32_t from) {
    std::vector<std::uint32_t> level(n);     // level number + 1; 0 unreached
    std::vector<std::uint32_t> stamp(n, 0);  // marks neighbours counted for a degree
    std::vector<std::uint32_t> queue;
    queue.reserve(n);
    std::uint32_t mark = 0;

    // The number of levels from `root`; `queue` ends with the last level.
    auto search = [&](std::uint32_t root) {
        std::fill(level.begin(), level.end(), 0U);
        queue.clear();
        queue.push_back(root);
        level[root] = 1;
        for (std::size_t position = 0; position < queue.size(); ++position) {
            const std::uint32_t v = queue[position];
            fans.corners(v, [&](std::uint32_t i) {
                if (level[i] != 0) return;
                level[i] = level[v] + 1;
                queue.push_back(i);
            });
        }
        return level[queue.back()];
    };
    auto degree = [&](std::uint32_t v) {
        ++mark;
        stamp[v] = mark;
        std::size_t count = 0;
        fans.corners(v, [&](std::uint32_t i) {
            if (stamp[i] == mark) return;
            stamp[i] = mark;
            ++count;
        });
        return count;
    };

    std::uint32_t root = from;
    std::uint32_t levels = search(root);
    for (;;) {
        // The last level's node of least degree, the first met on a tie.
        std::uint32_t best = queue.back();
        std::size_t bestDegree = degree(best);
        for (auto it = queue.rbegin(); it != queue.rend() && level[*it] == levels; ++it) {
            const std::size_t d = degree(*it);
            if (d <= bestDegree) {
                best = *it;
                bestDegree = d;
            }
        }
        const std::uint32_t further = search(best);
        if (further <= levels) return root;
        root = best;
        levels = further;
    }
}

}  // namespace

std::int32_t renumberForNarrowBand(Tin& mesh, NarrowBandStart start) {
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
            if (t->isActive()) --counter[static_cast<std::size_t>(i)];
            if (anyTriangle[static_cast<std::size_t>(i)] == nullptr)
                anyTriangle[static_cast<std::size_t>(i)] = t;
        }
    const Fans fans(members, anyTriangle, static_cast<std::size_t>(mesh.triangles.count()) + 1);
    const std::uint32_t first =
        start == NarrowBandStart::peripheralNode ? peripheralSlot(fans, n, 0) : 0;

    std::vector<char> visited(n, 0);
    std::vector<std::uint32_t> order;  // visiting order, as slots
    order.reserve(n);
    std::vector<std::uint32_t> candidates;

    visited[first] = 1;
    order.push_back(first);
    for (std::size_t position = 0; position < order.size(); ++position) {
        candidates.clear();
        fans.corners(order[position], [&](std::uint32_t i) {
            if (visited[i]) return;
            visited[i] = 1;
            candidates.push_back(i);
        });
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
        if (!t->isActive()) continue;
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
