#pragma once
#include <optional>
#include <string>

#include "platform/Canvas.h"
#include "render/DrawPass.h"
#include "render/ViewTransform.h"

namespace vorn {

struct BackgroundImage;

// The numbers a program gives the three navigation modes; every other number
// is one of its own editing modes, which navigation only remembers.
struct NavigationModeNumbers {
    int idle = 0;
    int zoomOnPoint = 1;
    int moveCentre = 2;
    int zoomOnRectangle = 3;

    static NavigationModeNumbers editors() { return {0, 1, 2, 3}; }
    static NavigationModeNumbers meshGenerator() { return {0, 6, 8, 9}; }
};

enum class NavigationMode { Idle, ZoomOnPoint, MoveCentre, ZoomOnRectangle, Editing };

// The pointer shape a mode shows inside the view.
enum class ViewCursor { Arrow, CrossHair, Zoom, Centre };

// What a left-button event did. Rubber band rectangles are logical (twips,
// y up) and are drawn in XOR, so erasing is drawing the old one again.
struct MouseOutcome {
    bool handled = false;  // false: an editing mode's event, the program's to handle
    bool capture = false;  // hold the pointer until the button is released
    bool releaseCapture = false;
    std::optional<CanvasRect> eraseBand;
    std::optional<CanvasRect> drawBand;
    bool boxChanged = false;
    bool modeChanged = false;
    bool redraw = false;
};

// The keys navigation listens to when they are released.
enum class NavigationKey { Left, Up, Right, Down, A, W, D, S, Enter, Other };

struct KeyOutcome {
    bool handled = false;  // false: pass the key on
    bool redraw = false;
    std::string status;  // the status-bar message, empty when there is none
};

// A view's navigation state: the mouse mode and the one to return to, the
// rubber band of a zoom rectangle, and the mapping (world box, fit flag and
// the transform of the last draw) that the zoom, centre and pan commands act
// on. The mapping belongs to the document, so that a print run can save and
// restore it; this object only holds a reference to it.
//
// Positions are logical (twips, y up); they turn into world positions through
// the transform of the last draw, so the picture on screen is what the pointer
// points at.
class ViewNavigation {
public:
    explicit ViewNavigation(ViewMapping& mapping,
                            NavigationModeNumbers numbers = NavigationModeNumbers::editors());

    ViewMapping& mapping() { return mapping_; }
    const ViewMapping& mapping() const { return mapping_; }
    const NavigationModeNumbers& numbers() const { return numbers_; }

    int mode() const { return mode_; }
    int previousMode() const { return previousMode_; }
    NavigationMode navigationMode() const { return kindOf(mode_); }
    ViewCursor cursor() const { return cursor_; }
    bool bandActive() const { return bandActive_; }
    LogicalPoint bandStart() const { return bandStart_; }
    LogicalPoint bandEnd() const { return bandEnd_; }

    // The program's own mode changes (an editing mode and its cursor, or back
    // to idle); a rubber band under way is dropped.
    void setMode(int mode, ViewCursor cursor);

    // "Scale to Fit": the caller computes the box from its data.
    void scaleToFit(const WorldBox& fitted);
    // "Zoom Out": twice the width and height about the same centre.
    void zoomOut();
    // The three modes remember the mode they interrupt and its cursor, so
    // that a zoom can be done in the middle of an edit; they end fitting.
    void enterZoomOnPoint();
    void enterMoveCentre();
    void enterZoomOnRectangle();

    // Left button events at logical positions.
    MouseOutcome press(LogicalPoint at);
    MouseOutcome move(LogicalPoint at);
    MouseOutcome release(LogicalPoint at);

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
    NavigationMode kindOf(int mode) const;
    void enter(int mode, ViewCursor cursor);
    // After a zoom or centre click: idle when the interrupted mode was this
    // very mode, otherwise the interrupted mode and its cursor.
    void returnFromNavigation();
    CanvasRect band() const;

    ViewMapping& mapping_;
    NavigationModeNumbers numbers_;
    int mode_;
    int previousMode_;
    ViewCursor cursor_ = ViewCursor::Arrow;
    ViewCursor previousCursor_ = ViewCursor::Arrow;
    bool bandActive_ = false;
    bool bandShown_ = false;
    LogicalPoint bandStart_{};
    LogicalPoint bandEnd_{};
};

}  // namespace vorn
