/*
 * Carries out the view commands that need no mouse by changing the mapping the document owns.
 * Fitting and zooming replace the world box and set or clear the fit flag. On key release, a key
 * without Shift either pans the box a quarter of the view or is reported unhandled. With Shift the
 * key nudges or resets the background and fills in the status message.
 */
#include "render/ViewNavigation.h"

#include <optional>

#include "render/BackgroundImage.h"

namespace vorn {

void ViewNavigation::scaleToFit(const WorldBox& fitted) {
    mapping_.box = fitted;
    // Marks the box as fitted; zooming and panning clear the mark again.
    mapping_.fit = true;
}

void ViewNavigation::zoomOut() {
    mapping_.box.zoomAboutCentre(2.0);
    mapping_.fit = false;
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
            case NavigationKey::Escape:
            case NavigationKey::Other:
                // These keys return the empty outcome with handled false, so the caller passes
                // them on; every panning key sets a direction before the dereference below.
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
            // Up is positive dy, matching world y growing north. In the test, a background at
            // (500, 800) moves to (500.2, 800.1) after Right, Right, Up.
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
        // With Shift, A, W, D, S and Escape end up here unhandled, even though the nudge above may
        // already have started the adjustment.
        default:
            return out;
    }
    // With no background the arrows still report handled, redraw and their status text, but
    // nothing moves.
    if (background) background->nudge(dx, dy);
    out.handled = out.redraw = true;
    return out;
}

}  // namespace vorn
