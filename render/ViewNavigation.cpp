#include "render/ViewNavigation.h"

#include <algorithm>

#include "render/BackgroundImage.h"

namespace vorn {

ViewNavigation::ViewNavigation(ViewMapping& mapping, NavigationModeNumbers numbers)
    : mapping_(mapping), numbers_(numbers), mode_(numbers.idle), previousMode_(numbers.idle) {}

NavigationMode ViewNavigation::kindOf(int mode) const {
    if (mode == numbers_.idle) return NavigationMode::Idle;
    if (mode == numbers_.zoomOnPoint) return NavigationMode::ZoomOnPoint;
    if (mode == numbers_.moveCentre) return NavigationMode::MoveCentre;
    if (mode == numbers_.zoomOnRectangle) return NavigationMode::ZoomOnRectangle;
    return NavigationMode::Editing;
}

void ViewNavigation::setMode(int mode, ViewCursor cursor) {
    mode_ = mode;
    cursor_ = cursor;
    bandActive_ = bandShown_ = false;
}

void ViewNavigation::scaleToFit(const WorldBox& fitted) {
    mapping_.box = fitted;
    mapping_.fit = true;
}

void ViewNavigation::zoomOut() {
    mapping_.box.zoomAboutCentre(2.0);
    mapping_.fit = false;
}

void ViewNavigation::enter(int mode, ViewCursor cursor) {
    previousMode_ = mode_;
    previousCursor_ = cursor_;
    mode_ = mode;
    cursor_ = cursor;
    bandActive_ = bandShown_ = false;
    mapping_.fit = false;
}

void ViewNavigation::enterZoomOnPoint() { enter(numbers_.zoomOnPoint, ViewCursor::Zoom); }

void ViewNavigation::enterMoveCentre() { enter(numbers_.moveCentre, ViewCursor::Centre); }

void ViewNavigation::enterZoomOnRectangle() { enter(numbers_.zoomOnRectangle, ViewCursor::Zoom); }

void ViewNavigation::returnFromNavigation() {
    if (previousMode_ == mode_) {
        mode_ = numbers_.idle;
        cursor_ = ViewCursor::Arrow;
    } else {
        mode_ = previousMode_;
        cursor_ = previousCursor_;
    }
}

CanvasRect ViewNavigation::band() const {
    return {std::min(bandStart_.x, bandEnd_.x), std::max(bandStart_.y, bandEnd_.y),
            std::max(bandStart_.x, bandEnd_.x), std::min(bandStart_.y, bandEnd_.y)};
}

MouseOutcome ViewNavigation::press(LogicalPoint at) {
    MouseOutcome out;
    switch (navigationMode()) {
        case NavigationMode::ZoomOnRectangle:
            bandActive_ = true;
            bandShown_ = false;
            bandStart_ = bandEnd_ = at;
            out.capture = true;
            [[fallthrough]];
        case NavigationMode::ZoomOnPoint:
        case NavigationMode::MoveCentre:
            out.handled = true;
            break;
        case NavigationMode::Idle:
        case NavigationMode::Editing:
            break;
    }
    return out;
}

MouseOutcome ViewNavigation::move(LogicalPoint at) {
    MouseOutcome out;
    const NavigationMode kind = navigationMode();
    out.handled = kind == NavigationMode::ZoomOnPoint || kind == NavigationMode::MoveCentre ||
                  kind == NavigationMode::ZoomOnRectangle;
    if (!bandActive_) return out;
    if (bandShown_) out.eraseBand = band();
    bandEnd_ = at;
    out.drawBand = band();
    bandShown_ = true;
    return out;
}

MouseOutcome ViewNavigation::release(LogicalPoint at) {
    MouseOutcome out;
    const WorldPoint world = mapping_.transform.logicalToWorld(at);
    switch (navigationMode()) {
        case NavigationMode::ZoomOnPoint:
            mapping_.box.zoomInOnPoint(world.x, world.y);
            out.boxChanged = true;
            break;
        case NavigationMode::MoveCentre:
            mapping_.box.centreOn(world.x, world.y);
            out.boxChanged = true;
            break;
        case NavigationMode::ZoomOnRectangle: {
            // A release without a press in this mode (the press came before
            // the mode was chosen) has no rectangle and ends nothing.
            if (!bandActive_) {
                out.handled = true;
                return out;
            }
            out.releaseCapture = true;
            if (bandShown_) out.eraseBand = band();
            bandActive_ = bandShown_ = false;
            if (const std::optional<WorldBox> box =
                    mapping_.transform.rectangleToWorld(bandStart_, at)) {
                mapping_.box = *box;
                out.boxChanged = true;
            }
            break;
        }
        case NavigationMode::Idle:
        case NavigationMode::Editing:
            return out;
    }
    mapping_.fit = false;
    returnFromNavigation();
    out.handled = out.modeChanged = out.redraw = true;
    return out;
}

KeyOutcome ViewNavigation::keyReleased(NavigationKey key, bool shift, BackgroundImage* background) {
    KeyOutcome out;
    if (!shift) {
        std::optional<PanDirection> direction;
        switch (key) {
            case NavigationKey::Left:
            case NavigationKey::A:
                direction = PanDirection::Left;
                break;
            case NavigationKey::Up:
            case NavigationKey::W:
                direction = PanDirection::Up;
                break;
            case NavigationKey::Right:
            case NavigationKey::D:
                direction = PanDirection::Right;
                break;
            case NavigationKey::Down:
            case NavigationKey::S:
                direction = PanDirection::Down;
                break;
            case NavigationKey::Enter:
            case NavigationKey::Other:
                return out;
        }
        mapping_.box.pan(*direction);
        mapping_.fit = false;
        out.handled = out.redraw = true;
        return out;
    }

    // Any key with Shift starts the adjustment from the georeferenced origin;
    // BackgroundImage::nudge does the same on the first nudge.
    if (background && !background->adjusted) background->nudge(0, 0);
    int dx = 0, dy = 0;
    switch (key) {
        case NavigationKey::Left:
            dx = -1;
            out.status = kNudgedLeft;
            break;
        case NavigationKey::Up:
            dy = 1;
            out.status = kNudgedUp;
            break;
        case NavigationKey::Right:
            dx = 1;
            out.status = kNudgedRight;
            break;
        case NavigationKey::Down:
            dy = -1;
            out.status = kNudgedDown;
            break;
        case NavigationKey::Enter:
            if (background) background->undoNudge();
            out.status = kNudgeUndone;
            out.handled = out.redraw = true;
            return out;
        default:
            return out;
    }
    if (background) background->nudge(dx, dy);
    out.handled = out.redraw = true;
    return out;
}

}  // namespace vorn
