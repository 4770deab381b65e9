#include "meshgen/modes/ModeFeedback.h"

#include "meshgen/MeshDoc.h"
#include "model/Node.h"

namespace vorn::meshmodes {

Node* inMesh(const CVornMeshDoc& doc, const Node* node) {
    if (node == nullptr || doc.mesh() == nullptr) return nullptr;
    for (ItemList* list : {&doc.mesh()->nodes, &doc.mesh()->newNodes})
        for (Node* n : each<Node>(*list))
            if (n == node) return n->status == kDeleted ? nullptr : n;
    return nullptr;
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
