#include "model/Node.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

Triangle* Tin::locate(const Node* point) {
    auto* e = static_cast<Element*>(triangles.current());
    if (e == nullptr || point == nullptr) return nullptr;
    // A walk that visits no element twice ends within this many steps. The
    // visibility walk cannot circle in a Delaunay triangulation, but it can
    // once boundary loops have flipped sides, or within the tolerance of the
    // step test; then every triangle is asked instead.
    const std::int64_t limit =
        static_cast<std::int64_t>(triangles.count()) + boundarySegments.count() + 3;
    for (std::int64_t step = 0; step < limit; ++step) {
        Element* next =
            e->isTriangle() ? static_cast<Triangle*>(e)->walkStep(point) : e->stepToward(point);
        if (next == nullptr) return nullptr;  // left the hull
        if (next == e) return static_cast<Triangle*>(e);
        if (next->isTriangle()) triangles.setCurrent(next);
        e = next;
    }
    for (Triangle* t : each<Triangle>(triangles)) {
        if (t->stepToward(point) == t) {
            triangles.setCurrent(t);
            return t;
        }
    }
    return nullptr;
}

Triangle* Tin::locate(double x, double y) {
    const Node probe(0, x, y, 0.0);
    return locate(&probe);
}

Triangle* Tin::locateFromHint(Node* node) {
    if (node == nullptr || node->hintElement == nullptr) return nullptr;
    triangles.setCurrent(node->hintElement);
    return node->hintElement;
}

}  // namespace vorn
