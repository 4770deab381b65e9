// The mesh generator's one-click modes: adding, deleting and bisecting at the
// pointer, and the condition of one boundary segment.
#include "meshgen/modes/MeshModes.h"
#include "meshgen/modes/ModeFeedback.h"
#include "model/Node.h"

namespace vorn {

using meshmodes::isLeft;
using meshmodes::taken;

using meshmodes::inMesh;

// Taking the left press without capture is what brings the release to this mode; nothing is done
// until then.
ModeResult MeshClickMode::press(const PointerEvent& event) {
    return isLeft(event) ? taken() : ModeResult{};
}

ModeResult MeshClickMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    ModeResult result = taken();
    // Only the subclass's answer decides whether the view is drawn again.
    result.redraw = click(event);
    return result;
}

void MeshClickMode::drawFeedback(Canvas& canvas, const ViewTransform& transform) const {
    // While the document is busy no ring is drawn.
    if (const Node* current = doc_.currentNode(); current != nullptr && !doc_.busy())
        meshmodes::drawRing(canvas, transform, current->x, current->y);
}

bool AddFloatingNodeMode::click(const PointerEvent& event) {
    return doc_.addNodeAt(event.world.x, event.world.y, false) != nullptr;
}

bool AddFixedNodeMode::click(const PointerEvent& event) {
    return doc_.addNodeAt(event.world.x, event.world.y, true) != nullptr;
}

bool AddBreaklineMode::click(const PointerEvent& event) {
    // Null when no node was added yet or the last one has since been undone, cleared or deleted,
    // so a stale pointer never reaches the document.
    Node* from = inMesh(doc_, previous_);
    Node* node = doc_.addBreaklineNodeAt(event.world.x, event.world.y, from);
    if (node == nullptr) return false;
    // The next click joins from this node; a refused click keeps the old one.
    previous_ = node;
    return true;
}

void AddBreaklineMode::drawFeedback(Canvas& canvas, const ViewTransform& transform) const {
    if (doc_.busy()) return;
    if (const Node* last = inMesh(doc_, previous_))
        meshmodes::drawRing(canvas, transform, last->x, last->y);
}

bool DeleteFloatingNodeMode::click(const PointerEvent& event) {
    return doc_.deleteFloatingNodeAt(event.world.x, event.world.y);
}

bool DeleteFixedNodeMode::click(const PointerEvent& event) {
    return doc_.deleteFixedNodeAt(event.world.x, event.world.y);
}

bool DeleteBreaklineSegmentMode::click(const PointerEvent& event) {
    return doc_.deleteBreaklineSegmentAt(event.world.x, event.world.y);
}

bool BisectBoundarySegmentMode::click(const PointerEvent& event) {
    return doc_.bisectAt(event.world.x, event.world.y);
}

bool ConditionBySegmentMode::click(const PointerEvent& event) {
    // The picture is redrawn whatever the document does with the click.
    doc_.setConditionAt(event.world.x, event.world.y, code_);
    return true;
}

ModeResult ConditionBySegmentMode::release(const PointerEvent& event) {
    ModeResult result = MeshClickMode::release(event);
    // One segment per choice of the command.
    result.ended = result.handled;
    return result;
}

}  // namespace vorn
