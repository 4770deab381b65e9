/*
 * Shared helpers of the mesh modes: checking that a remembered node still lives in the document's
 * mesh, and drawing the polygon being clicked, XOR rubber bands and node rings on the canvas.
 */
#include "meshgen/modes/ModeFeedback.h"

#include "meshgen/MeshDoc.h"
#include "model/Node.h"

namespace vorn::meshmodes {

Node* inMesh(const CVornMeshDoc& doc, const Node* node) {
    if (node == nullptr || doc.mesh() == nullptr) return nullptr;
    // The remembered pointer is only compared, never read, until it is found among the live and
    // new nodes; the search is linear in both lists.
    for (ItemList* list : {&doc.mesh()->nodes, &doc.mesh()->newNodes})
        for (Node* n : each<Node>(*list))
            if (n == node) return n->status == kDeleted ? nullptr : n;
    return nullptr;
}

ModeResult OpenPolygon::follow(const PointerEvent& event) {
    // Before the first vertex the move is left unhandled and no band is drawn.
    if (vertices.empty()) return {};
    pointer = event.logical;
    pointerSeen = true;
    ModeResult result = taken();
    result.feedbackChanged = true;
    return result;
}

void OpenPolygon::draw(Canvas& canvas, const ViewTransform& transform, bool closed) const {
    if (vertices.empty()) return;
    std::vector<CanvasPoint> points;
    points.reserve(vertices.size() + 1);
    for (const WorldPoint& v : vertices) {
        const LogicalPoint at = transform.worldToLogical(v.x, v.y);
        points.push_back({at.x, at.y});
    }
    // Repeating the first point draws the closing side; a single vertex draws no polyline.
    if (closed) points.push_back(points.front());
    canvas.setPen(kDrawnPen);
    if (points.size() > 1) canvas.drawPolyline(points);
    if (pointerSeen && !closed) drawBand(canvas, {points.back().x, points.back().y}, pointer);
}

void drawBand(Canvas& canvas, LogicalPoint from, LogicalPoint to) {
    canvas.setXorMode(true);
    canvas.setPen(kBandPen);
    canvas.drawLine({from.x, from.y}, {to.x, to.y});
    canvas.setXorMode(false);
}

void drawRing(Canvas& canvas, const ViewTransform& transform, double x, double y) {
    const LogicalPoint at = transform.worldToLogical(x, y);
    // 90 twips: 6 pixels at 96 dots per inch.
    constexpr int kRadius = 90;
    canvas.setPen(kPickedPen);
    canvas.setBrush(Brush::none());
    canvas.drawEllipse({at.x - kRadius, at.y + kRadius, at.x + kRadius, at.y - kRadius});
}

}  // namespace vorn::meshmodes
