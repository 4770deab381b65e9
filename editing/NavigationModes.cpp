/*
 * Implements the three view modes that change the document's ViewMapping: a left click zooms on or
 * centres on a point, and a left drag zooms to a rectangle. A press or release of another button
 * returns an empty result so the program still gets it, while moves are always taken. A finished
 * gesture goes through clickDone, which clears fitting, asks for a redraw and ends the mode. The
 * rectangle mode keeps its band in logical coordinates from press to release and draws it as XOR
 * feedback.
 */
#include "editing/NavigationModes.h"

#include <algorithm>
#include <optional>

namespace vorn {

namespace {

constexpr Pen kBandPen{PenStyle::Solid, 1, Rgb{127, 127, 127}};

// Tests only the button this event pressed or released, not the buttons held.
bool isLeft(const PointerEvent& event) { return event.button == MouseButton::Left; }

// What every zoom and centre click ends with.
ModeResult clickDone(ViewMapping& mapping) {
    // Cleared again after the box has been set, so that fitting to the data does not replace the
    // box the click just chose.
    mapping.fit = false;
    ModeResult done;
    done.handled = done.redraw = done.ended = true;
    return done;
}

// Consumed but with no redraw and no end, so the mode stays active.
ModeResult taken() {
    ModeResult result;
    result.handled = true;
    return result;
}

}  // namespace

void ZoomOnPointMode::begin() { mapping_.fit = false; }

ModeResult ZoomOnPointMode::press(const PointerEvent& event) {
    return isLeft(event) ? taken() : ModeResult{};
}

ModeResult ZoomOnPointMode::move(const PointerEvent&) { return taken(); }

ModeResult ZoomOnPointMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    mapping_.box.zoomInOnPoint(event.world.x, event.world.y);
    return clickDone(mapping_);
}

void MoveCentreMode::begin() { mapping_.fit = false; }

ModeResult MoveCentreMode::press(const PointerEvent& event) {
    return isLeft(event) ? taken() : ModeResult{};
}

ModeResult MoveCentreMode::move(const PointerEvent&) { return taken(); }

ModeResult MoveCentreMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    mapping_.box.centreOn(event.world.x, event.world.y);
    return clickDone(mapping_);
}

void ZoomOnRectangleMode::begin() { mapping_.fit = false; }

// Orders the corners for a y-up space: left is the smaller x and top the larger y. For example, a
// press at (100, 50) and a pointer at (40, 200) give left 40, top 200, right 100, bottom 50.
CanvasRect ZoomOnRectangleMode::band() const {
    return {std::min(bandStart_.x, bandEnd_.x), std::max(bandStart_.y, bandEnd_.y),
            std::max(bandStart_.x, bandEnd_.x), std::min(bandStart_.y, bandEnd_.y)};
}

ModeResult ZoomOnRectangleMode::press(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    bandActive_ = true;
    bandShown_ = false;
    // Both ends start at the press, so a release with no move gives a zero-size rectangle.
    bandStart_ = bandEnd_ = event.logical;
    ModeResult result = taken();
    // Capture keeps the release coming to the view even when the pointer leaves it mid-drag.
    result.capture = true;
    return result;
}

ModeResult ZoomOnRectangleMode::move(const PointerEvent& event) {
    ModeResult result = taken();
    // A move with no band is still taken, so no edit sees it.
    if (!bandActive_) return result;
    bandEnd_ = event.logical;
    bandShown_ = true;
    result.feedbackChanged = true;
    return result;
}

ModeResult ZoomOnRectangleMode::release(const PointerEvent& event) {
    if (!isLeft(event)) return {};
    // A release whose press came before this mode began has no band: it is taken, but the mode
    // does not end.
    if (!bandActive_) return taken();
    // The band's state is saved before it is cleared, so the result can ask for the drawn band to
    // be erased.
    const bool shown = bandShown_;
    bandActive_ = bandShown_ = false;
    // No box comes back for a rectangle without width or height; the old box is then kept, but the
    // mode still ends.
    if (const std::optional<WorldBox> box =
            mapping_.transform.rectangleToWorld(bandStart_, event.logical))
        mapping_.box = *box;
    ModeResult result = clickDone(mapping_);
    result.releaseCapture = true;
    result.feedbackChanged = shown;
    return result;
}

void ZoomOnRectangleMode::drawFeedback(Canvas& canvas, const ViewTransform&) const {
    if (!bandShown_) return;
    // XOR makes a second draw of the same rectangle erase the first.
    canvas.setXorMode(true);
    canvas.setPen(kBandPen);
    canvas.setBrush(Brush::none());
    canvas.drawRectangle(band());
    canvas.setXorMode(false);
}

}  // namespace vorn
