#include "model/Queries.h"

#include "model/Node.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

int interpolateNodes(ItemList& nodes, Tin& source) {
    for (Node* n : each<Node>(nodes)) {
        const Triangle* t = source.locate(n);
        if (t == nullptr) return -1;
        t->interpolateAt(n->workX, n->workY, n);
    }
    return 0;
}

double centroidDifference(const Triangle& triangle, Tin& other) {
    Node centroid(0, 0, 0, 0);
    triangle.interpolateCentroid(&centroid);
    const Triangle* t = other.locate(&centroid);
    if (t == nullptr) return 0.0;
    Node there(0, 0, 0, 0);
    t->interpolateAt(centroid.workX, centroid.workY, &there);
    return centroid.z - there.z;
}

bool interpolateAtPoint(Tin& tin, double x, double y, Node& target) {
    const Triangle* t = tin.locate(x, y);
    if (t == nullptr) return false;
    t->interpolateAt(x, y, &target);
    return true;
}

}  // namespace vorn
