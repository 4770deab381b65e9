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
    if (vertices_.empty()) {
        first_ = event.logical;
        vertices_.push_back(event.world);
        return result;
    }
    const double twips = std::hypot(event.logical.x - first_.x, event.logical.y - first_.y);
    if (twips < kCloseTwips) {
        closed_ = true;
        return result;
    }
    vertices_.push_back(event.world);
    return result;
}

ModeResult BoundaryPolygonMode::move(const PointerEvent& event) {
    if (vertices_.empty()) return {};
    pointer_ = event.logical;
    pointerSeen_ = true;
    ModeResult result = taken();
    result.feedbackChanged = true;
    return result;
}

ModeResult BoundaryPolygonMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    ModeResult result = taken();
    if (!closed_) return result;
    std::vector<MapPoint>& polygon = doc_.polygon();
    polygon.clear();
    for (const WorldPoint& v : vertices_) polygon.push_back({v.x, v.y});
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
    if (vertices_.empty()) return;
    std::vector<CanvasPoint> points;
    points.reserve(vertices_.size() + 1);
    for (const WorldPoint& v : vertices_) {
        const LogicalPoint at = transform.worldToLogical(v.x, v.y);
        points.push_back({at.x, at.y});
    }
    if (closed_) points.push_back(points.front());
    canvas.setPen(meshmodes::kDrawnPen);
    if (points.size() > 1) canvas.drawPolyline(points);
    // The band runs from the last vertex, wherever a zoom has put it since.
    if (pointerSeen_ && !closed_)
        meshmodes::drawBand(canvas, {points.back().x, points.back().y}, pointer_);
}

}  // namespace vorn
