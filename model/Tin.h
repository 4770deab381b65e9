#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "model/ItemList.h"
#include "model/Perturbation.h"

namespace vorn {

class Node;
class Physics;
class Triangle;

// Reports progress of long operations: a stage name and the fraction done (0..1).
using ProgressCallback = std::function<void(const char* stage, double fraction)>;

// One triangulated irregular network: nodes, breaklines, boundary segments, the
// triangles of its Delaunay triangulation and, on demand, the triangle sides.
// The Tin owns every item in every list; the physics is borrowed.
class Tin {
public:
    explicit Tin(const Physics& physics);
    Tin(const Tin&) = delete;
    Tin& operator=(const Tin&) = delete;
    ~Tin();

    ItemList nodes;
    ItemList boundarySegments;
    ItemList triangles;
    ItemList sides;
    ItemList breaklines;
    ItemList newNodes;
    ItemList newBoundarySegments;
    ItemList newBreaklines;
    ItemList setAsideNodes;
    std::array<double, 4> bounds{0, 0, 0, 0};  // xmin, ymin, xmax, ymax
    const Physics* physics;
    std::int32_t lastNodeNumber = 0;

    // How triangulate() perturbs working positions; each program sets its own.
    Perturbation perturbation = Perturbation::meshGenerator();
    ProgressCallback progress;  // optional

    std::int32_t nextNodeNumber() { return ++lastNodeNumber; }
    Node* newNode(double x, double y);  // physics node with z 100.0, appended to newNodes
    void commitNewNodes();              // newNodes to the end of nodes; renumbers 1..N
    void discardNewNodes();
    void discardNew();  // new nodes and new boundary segments
    // Bounds of the working positions, each extent widened on both sides by m times itself.
    std::array<double, 4> computeBounds(double m);
    std::int32_t markDuplicates();  // returns the (unchanged) triangle count
    std::int32_t triangulate();     // returns the triangle count
    void insertNode(Node* node, Triangle* containing);
    void flip(Triangle* t, Triangle* u);
    std::int32_t buildSides();
    int markDeleted(Node* node);

private:
    void destroyTriangles();
};

}  // namespace vorn
