/*
 * Builds a region polygon in the document's region Tin on left releases: the first vertex starts a
 * loop with newNode, later ones add boundary segments, and a click near the first vertex closes
 * the loop, runs the mode's region operation and ends the mode.
 */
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

ModeResult MeshRegionMode::move(const PointerEvent& event) { return polygon_.follow(event); }

ModeResult MeshRegionMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    ModeResult result = taken();
    Tin* region = doc_.region();
    if (region == nullptr) return result;
    result.feedbackChanged = true;
    if (polygon_.vertices.empty()) {
        region->newNode(event.world.x, event.world.y);
        polygon_.vertices.push_back(event.world);
        first_ = event.device;
        return result;
    }
    const double pixels = std::hypot(event.device.x - first_.x, event.device.y - first_.y);
    // Distance in device pixels, truncated: 6.9 becomes 6 and closes, 7.0 does not.
    if (static_cast<int>(pixels) <= kClosePixels) {
        // With only the first vertex there is no segment yet, so closing fails and the click is
        // ignored.
        if (region->closeBoundary() == nullptr) return result;
        doc_.runRegionOperation(operation_);
        result.ended = result.redraw = true;
        return result;
    }
    // A rejected segment leaves the Tin without the vertex, so it is not drawn either.
    if (region->addBoundaryVertex(event.world.x, event.world.y) != nullptr)
        polygon_.vertices.push_back(event.world);
    return result;
}

void MeshRegionMode::drawFeedback(Canvas& canvas, const ViewTransform& transform) const {
    polygon_.draw(canvas, transform, false);
    // The first vertex is highlighted: a click within its ring closes the region.
    if (!polygon_.vertices.empty())
        meshmodes::drawRing(canvas, transform, polygon_.vertices.front().x,
                            polygon_.vertices.front().y);
}

}  // namespace vorn
