#include "model/Queries.h"

#include "model/Node.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

int interpolateNodes(ItemList& nodes, Tin& source) {
    for (Node* n : each<Node>(nodes)) {
        const Triangle* t = source.locate(n);
        if (t == nullptr) return -1;
        const double x = n->x, y = n->y, workX = n->workX, workY = n->workY;
        t->interpolateAt(workX, workY, n);
        n->x = x, n->y = y, n->workX = workX, n->workY = workY;
    }
    return 0;
}

void takeValuesAt(const Triangle& triangle, double x, double y, Node& node) {
    triangle.interpolateAt(x, y, &node);
    node.setPosition(x, y, node.z);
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
