/*
 * Collects a boundary polygon press by press and hands it to the document as an external (1) or
 * internal (2) loop. A press adds a vertex, or near the first vertex only marks the polygon
 * closed; the next left release copies the vertices into the document's polygon and closes it
 * there, ending the mode. Escape ends the mode before anything reaches the document.
 */
#include <cmath>

#include "meshgen/modes/MeshModes.h"
#include "meshgen/modes/ModeFeedback.h"

namespace vorn {

using meshmodes::isLeft;
using meshmodes::taken;

ModeResult BoundaryPolygonMode::press(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    ModeResult result = taken();
    // Only where the bed lies above 0.
    if (closed_ || doc_.bedElevationAt(event.world.x, event.world.y) <= 0) return result;
    result.capture = true;
    result.feedbackChanged = true;
    if (polygon_.vertices.empty()) {
        first_ = event.logical;
        polygon_.vertices.push_back(event.world);
        return result;
    }
    // Measured in logical units from the first press: first at (1000, 2000) and a press at (1030,
    // 2020) gives about 36, under 40, so it closes.
    const double twips = std::hypot(event.logical.x - first_.x, event.logical.y - first_.y);
    if (twips < kCloseTwips) {
        closed_ = true;
        return result;
    }
    polygon_.vertices.push_back(event.world);
    return result;
}

ModeResult BoundaryPolygonMode::move(const PointerEvent& event) { return polygon_.follow(event); }

ModeResult BoundaryPolygonMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    ModeResult result = taken();
    if (!closed_) return result;
    std::vector<MapPoint>& polygon = doc_.polygon();
    polygon.clear();
    for (const WorldPoint& v : polygon_.vertices) polygon.push_back({v.x, v.y});
    doc_.closePolygon(external_ ? 1 : 2);
    result.releaseCapture = result.ended = result.redraw = true;
    return result;
}

ModeResult BoundaryPolygonMode::keyReleased(const KeyEvent& event) {
    if (event.key != NavigationKey::Escape || event.modifiers.shift) return {};
    // Nothing was handed to the document yet: giving up leaves no boundary.
    ModeResult result = taken();
    result.releaseCapture = result.ended = result.feedbackChanged = true;
    return result;
}

void BoundaryPolygonMode::drawFeedback(Canvas& canvas, const ViewTransform& transform) const {
    polygon_.draw(canvas, transform, closed_);
}

}  // namespace vorn
