#pragma once
#include <string>

#include "render/DrawPass.h"
#include "render/NavigationKey.h"

namespace vorn {

struct BackgroundImage;

struct KeyOutcome {
    bool handled = false;  // false: pass the key on
    bool redraw = false;
    std::string status;  // the status-bar message, empty when there is none
};

// The mapping a view shows (world box, fit flag and the transform of the last
// draw) and the commands that move it without the mouse: "Scale to Fit",
// "Zoom Out" and the pan and nudge keys. The mapping belongs to the document,
// so that a print run can save and restore it; this object only holds a
// reference to it. The zoom and centre gestures are mouse modes of the view.
class ViewNavigation {
public:
    explicit ViewNavigation(ViewMapping& mapping) : mapping_(mapping) {}

    ViewMapping& mapping() { return mapping_; }
    const ViewMapping& mapping() const { return mapping_; }

    // "Scale to Fit": the caller computes the box from its data.
    void scaleToFit(const WorldBox& fitted);
    // "Zoom Out": twice the width and height about the same centre.
    void zoomOut();

    // A key released. Without Shift the arrows and A, W, D, S pan by a quarter
    // of the view; with Shift the arrows nudge the background image by its
    // step and Enter undoes the nudging; with `background` null they only
    // give their status text.
    KeyOutcome keyReleased(NavigationKey key, bool shift, BackgroundImage* background);

    static constexpr const char* kNudgedLeft = "Background moved towards left...";
    static constexpr const char* kNudgedUp = "Background moved towards up...";
    static constexpr const char* kNudgedRight = "Background moved towards right...";
    static constexpr const char* kNudgedDown = "Background moved towards down...";
    static constexpr const char* kNudgeUndone = "Undo background position adjustment";

private:
    ViewMapping& mapping_;
};

}  // namespace vorn
