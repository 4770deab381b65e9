#pragma once
#include <memory>

#include "editing/EditMode.h"

namespace vorn {

// The drawing view's mouse mode: the one active, and the one it interrupted,
// which comes back when the active one's gesture ends. A zoom or centre mode
// is chosen in the middle of an edit (interrupt) so that the edit goes on
// after the click; the program's own choices replace whatever is active (set).
// Always holds a mode: idle when nothing else is.
class ActiveMode {
public:
    ActiveMode();
    ActiveMode(const ActiveMode&) = delete;
    ActiveMode& operator=(const ActiveMode&) = delete;
    ~ActiveMode();

    EditMode& mode() { return *active_; }
    const EditMode& mode() const { return *active_; }
    ModeId id() const { return active_->id(); }
    // The mode that comes back when the active one ends; null when none.
    const EditMode* interrupted() const { return interrupted_.get(); }

    // The program's own mode; null is idle. The active mode, a gesture it had
    // under way and the mode it interrupted are dropped.
    void set(std::unique_ptr<EditMode> mode);
    // `mode` takes over and the active mode waits for it to end. When the
    // waiting mode is of the same kind (the same zoom chosen twice), its end
    // leads to idle instead, so the second choice of a zoom ends the zooming.
    void interrupt(std::unique_ptr<EditMode> mode);

    // Forward to the active mode. A result that says `ended` has already put
    // the waiting mode (or idle) in its place.
    ModeResult press(const PointerEvent& event);
    ModeResult move(const PointerEvent& event);
    ModeResult release(const PointerEvent& event);
    ModeResult keyReleased(const KeyEvent& event);
    void drawFeedback(Canvas& canvas, const ViewTransform& transform) const;

private:
    ModeResult follow(ModeResult result);

    std::unique_ptr<EditMode> active_;
    std::unique_ptr<EditMode> interrupted_;
};

}  // namespace vorn
