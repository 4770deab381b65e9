/*
 * Rubber-band rectangle modes: the left press anchors and captures, moves redraw an XOR rectangle
 * in logical units, and the release ends the mode and, for a real rectangle, passes the world box
 * to the subclass's operation.
 */
#include <algorithm>
#include <optional>

#include "meshgen/modes/MeshModes.h"
#include "meshgen/modes/ModeFeedback.h"

namespace vorn {

using meshmodes::isLeft;
using meshmodes::taken;

ModeResult MeshRectangleMode::press(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    dragging_ = true;
    // Not shown until the first move, so a press and release in place draw nothing.
    shown_ = false;
    anchor_ = end_ = event.logical;
    anchorWorld_ = event.world;
    ModeResult result = taken();
    result.capture = true;
    return result;
}

ModeResult MeshRectangleMode::move(const PointerEvent& event) {
    if (!dragging_) return {};
    end_ = event.logical;
    shown_ = true;
    ModeResult result = taken();
    result.feedbackChanged = true;
    return result;
}

ModeResult MeshRectangleMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    if (!dragging_) return taken();
    dragging_ = shown_ = false;
    ModeResult result = taken();
    result.releaseCapture = result.feedbackChanged = true;
    result.ended = result.redraw = true;
    // Both logical coordinates must differ: a press at (100, 100) and a release at (100, 250) give
    // a flat box, apply nothing, yet still end the mode.
    if (!(event.logical.x != anchor_.x && event.logical.y != anchor_.y)) return result;
    const WorldPoint a = anchorWorld_;
    const WorldPoint b = event.world;
    WorldBox box;
    // World corners are sorted so a drag in any direction gives xmin <= xmax and ymin <= ymax.
    box.xmin = std::min(a.x, b.x);
    box.xmax = std::max(a.x, b.x);
    box.ymin = std::min(a.y, b.y);
    box.ymax = std::max(a.y, b.y);
    apply(box);
    return result;
}

void MeshRectangleMode::drawFeedback(Canvas& canvas, const ViewTransform&) const {
    if (!shown_) return;
    canvas.setXorMode(true);
    canvas.setPen(meshmodes::kBandPen);
    canvas.setBrush(Brush::none());
    canvas.drawRectangle({std::min(anchor_.x, end_.x), std::max(anchor_.y, end_.y),
                          std::max(anchor_.x, end_.x), std::min(anchor_.y, end_.y)});
    canvas.setXorMode(false);
}

void ConditionByAreaMode::apply(const WorldBox& r) {
    doc_.setConditionInArea(r.xmin, r.ymin, r.xmax, r.ymax, code_);
}

void AreaFillMode::apply(const WorldBox& r) { doc_.areaFill(r.xmin, r.ymin, r.xmax, r.ymax); }

}  // namespace vorn
