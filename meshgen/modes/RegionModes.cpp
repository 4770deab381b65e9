#include <cmath>

#include "meshgen/modes/MeshModes.h"
#include "meshgen/modes/ModeFeedback.h"
#include "model/Node.h"

namespace vorn {

using meshmodes::isLeft;
using meshmodes::taken;

namespace {

// Closer than 7 pixels to the first vertex closes the region.
constexpr int kClosePixels = 6;

}  // namespace

ModeResult MeshRegionMode::press(const PointerEvent& event) {
    return isLeft(event) ? taken() : ModeResult{};
}

ModeResult MeshRegionMode::move(const PointerEvent& event) {
    if (vertices_.empty()) return {};
    pointer_ = event.logical;
    pointerSeen_ = true;
    ModeResult result = taken();
    result.feedbackChanged = true;
    return result;
}

ModeResult MeshRegionMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    ModeResult result = taken();
    Tin* region = doc_.region();
    if (region == nullptr) return result;
    result.feedbackChanged = true;
    if (vertices_.empty()) {
        region->newNode(event.world.x, event.world.y);
        vertices_.push_back(event.world);
        first_ = event.device;
        return result;
    }
    const double pixels = std::hypot(event.device.x - first_.x, event.device.y - first_.y);
    if (static_cast<int>(pixels) <= kClosePixels) {
        if (region->closeBoundary() == nullptr) return result;
        doc_.runRegionOperation(operation_);
        result.ended = result.redraw = true;
        return result;
    }
    if (region->addBoundaryVertex(event.world.x, event.world.y) != nullptr)
        vertices_.push_back(event.world);
    return result;
}

void MeshRegionMode::drawFeedback(Canvas& canvas, const ViewTransform& transform) const {
    if (vertices_.empty()) return;
    std::vector<CanvasPoint> points;
    points.reserve(vertices_.size());
    for (const WorldPoint& v : vertices_) {
        const LogicalPoint at = transform.worldToLogical(v.x, v.y);
        points.push_back({at.x, at.y});
    }
    canvas.setPen(meshmodes::kDrawnPen);
    if (points.size() > 1) canvas.drawPolyline(points);
    const LogicalPoint last{points.back().x, points.back().y};
    if (pointerSeen_) meshmodes::drawBand(canvas, last, pointer_);
}

}  // namespace vorn
