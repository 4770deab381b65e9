/*
 * Moves one node by a drag: the press picks the node nearest the pointer, moves only track the end
 * of the band, and the release asks the document to move the node to the release position.
 */
#include "meshgen/modes/MeshModes.h"
#include "meshgen/modes/ModeFeedback.h"
#include "model/Node.h"

namespace vorn {

using meshmodes::isLeft;
using meshmodes::taken;

ModeResult MoveNodeMode::press(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    picked_ = doc_.pickNode(event.world.x, event.world.y);
    ModeResult result = taken();
    // Nothing near: the press is taken but no drag starts, so moves and the release do nothing.
    if (picked_ == nullptr) return result;
    dragging_ = true;
    anchor_ = end_ = event.logical;
    result.capture = true;
    result.feedbackChanged = true;
    return result;
}

ModeResult MoveNodeMode::move(const PointerEvent& event) {
    if (!dragging_) return {};
    ModeResult result = taken();
    end_ = event.logical;
    result.feedbackChanged = true;
    return result;
}

ModeResult MoveNodeMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    ModeResult result = taken();
    if (!dragging_) return result;
    dragging_ = false;
    result.releaseCapture = true;
    result.feedbackChanged = true;
    // An undo during the drag may have taken the node away.
    Node* node = meshmodes::inMesh(doc_, picked_);
    // Cleared before any return so no stale pointer outlives the drag.
    picked_ = nullptr;
    if (node == nullptr) return result;
    // The whole drag is one step, made here.
    result.redraw = doc_.moveNode(node, event.world.x, event.world.y);
    return result;
}

void MoveNodeMode::drawFeedback(Canvas& canvas, const ViewTransform& transform) const {
    if (!dragging_ || doc_.busy()) return;
    // The ring stays at the node's old place until the release moves it.
    if (const Node* node = meshmodes::inMesh(doc_, picked_))
        meshmodes::drawRing(canvas, transform, node->x, node->y);
    meshmodes::drawBand(canvas, anchor_, end_);
}

}  // namespace vorn
