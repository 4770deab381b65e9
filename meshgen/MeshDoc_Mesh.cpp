// The mesh generator document's Triangulate and Smooth, the quality settings
// and Find Worst Triangle.
#include <cstdio>

#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocUndo.h"
#include "meshgen/MeshQuality.h"
#include "meshgen/MeshSettings.h"
#include "meshgen/MeshSmoothing.h"
#include "model/Node.h"
#include "model/Triangle.h"
#include "platform/Prompter.h"

namespace vorn {
namespace {

// Formats with printf's %f, six decimals: a bias of 0.5 is offered as 0.500000.
std::string asDefault(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace

bool CVornMeshDoc::triangulateMesh() {
    const EditRecord record(*this, "Triangulate");
    // Both flags are needed: boundary node generation sets the first and creates the mesh.
    if (!boundaryNodesGenerated_ || !mesh_) {
        user_.tell("Boundary nodes must be generated first!");
        return false;
    }
    Tin& m = *mesh_;
    // A first triangulation takes the segments that boundary node generation made.
    if (!triangulated_) m.commitBoundary();
    // Pending nodes and breaklines are committed before the count, so they count towards the three
    // needed.
    m.commitNewNodes();
    m.commitBreaklines();
    if (m.nodes.count() < 3) {
        user_.tell("Not enough nodes defined");
        return false;
    }
    // Nodes may be moved aside below, so no selection is kept into them.
    currentNode_ = nullptr;
    m.enforceBoundary();
    if (boundaryChanged_) {
        // Nodes left outside the new boundary go. They are kept aside rather
        // than freed: breaklines may still name them.
        for (Item* item = m.nodes.head(); item != nullptr;) {
            // The next item is read before unlink, which changes this node's links.
            Item* following = item->next;
            auto* n = static_cast<Node*>(item);
            // A node with no hint element, or an inactive one, after enforceBoundary is taken as
            // lying outside.
            if (n->hintElement == nullptr || !n->hintElement->isActive()) {
                n->status = kFloating;
                m.markDeleted(n);
                m.nodes.unlink(n);
                m.setAsideNodes.append(n);
            }
            item = following;
        }
    }
    m.enforceBreaklines();
    m.buildSides();
    // The boundary is rebuilt only after the sides exist; clearing the flag keeps later
    // triangulations from removing nodes again.
    if (boundaryChanged_) {
        rebuildBoundary(2);
        fixBreaklineEnds(m);
        boundaryChanged_ = false;
    }
    // The worst triangle found here is the one that findWorstTriangle later zooms to.
    const QualitySummary quality = vorn::minimumQI(m);
    minimumQI_ = quality.minimumQI;
    worstTriangle_ = quality.worstTriangle;
    triangulated_ = 1;
    triangulationCurrent_ = true;
    rebuildMeshContours();
    changed();
    return true;
}

bool CVornMeshDoc::smooth() {
    const EditRecord record(*this, "Smooth");
    if (!triangulated_ || !mesh_ || !bed_) {
        user_.tell("Mesh must be triangulated first.");
        return false;
    }
    Tin& m = *mesh_;
    currentNode_ = nullptr;
    // After smoothing, poor boundary triangles are split, and boundary, breaklines and sides are
    // rebuilt before the quality is measured again.
    smoothMesh(m, *bed_, 1, smoothingBias_, progress);
    splitPoorBoundaryTriangles(m, 0.5);
    m.enforceBoundary();
    m.enforceBreaklines();
    m.buildSides();
    const QualitySummary quality = vorn::minimumQI(m);
    minimumQI_ = quality.minimumQI;
    worstTriangle_ = quality.worstTriangle;
    changed();
    return true;
}

void CVornMeshDoc::setSmoothingBiasCommand() {
    const std::optional<double> value = askNumber(
        "Biased Smoothing", "Bias Parameter Value (0.0 - 1.0)", asDefault(smoothingBias_));
    if (value) setSmoothingBias(*value);
}

bool CVornMeshDoc::setSmoothingBias(double value) {
    const EditRecord record(*this, "Set Topo Smoothing Parameter");
    // A refused value returns before edits_ moves, so the record drops the step.
    if (!validSmoothingBias(value)) {
        user_.tell("Invalid parameter.");
        return false;
    }
    smoothingBias_ = value;
    ++edits_;  // nothing to redraw, but the next Smooth differs
    return true;
}

void CVornMeshDoc::setElevationThresholdCommand() {
    const std::optional<double> value = askNumber(
        "Highlight Triangles", "Threshold elevation difference", asDefault(elevationThreshold_));
    if (value) setElevationThreshold(*value);
}

bool CVornMeshDoc::setElevationThreshold(double value) {
    // There is no EditRecord and no message: an invalid value just returns false, and the
    // threshold is not part of the undo state.
    if (!validElevationThreshold(value)) return false;
    elevationThreshold_ = value;
    changed();
    return true;
}

void CVornMeshDoc::setBadTriangleThresholdCommand() {
    const std::optional<double> value = askNumber("Display Bad Triangles", "Bad triangle threshold",
                                                  asDefault(badTriangleThreshold_));
    if (value) setBadTriangleThreshold(*value);
}

bool CVornMeshDoc::setBadTriangleThreshold(double value) {
    if (!validBadTriangleThreshold(value)) return false;
    badTriangleThreshold_ = value;
    changed();
    return true;
}

bool CVornMeshDoc::findWorstTriangle() {
    // Fails when no triangulation or refine has run, or when the recorded triangle is no longer
    // active.
    if (worstTriangle_ == nullptr || !worstTriangle_->isActive()) return false;
    Node centroid(0, 0, 0, 0);
    worstTriangle_->interpolateCentroid(&centroid);
    worldBox_.centreOn(centroid.x, centroid.y);
    // Centres the view on the worst triangle's centroid, then zooms with factor 0.5.
    worldBox_.zoomAboutCentre(0.5);
    changed();
    return true;
}

}  // namespace vorn
