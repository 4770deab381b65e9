/*
 * Holds the view's active mouse mode and at most one interrupted mode. Every event goes to the
 * active mode, and follow replaces it with the waiting mode or idle once a result says ended.
 */
#include "editing/ActiveMode.h"

#include <utility>

#include "editing/IdleMode.h"

namespace vorn {

ActiveMode::ActiveMode() : active_(std::make_unique<IdleMode>()) {}

ActiveMode::~ActiveMode() = default;

void ActiveMode::set(std::unique_ptr<EditMode> mode) {
    interrupted_.reset();
    // A null mode becomes idle, which keeps active_ from ever being null for the forwarding calls.
    active_ = mode ? std::move(mode) : std::make_unique<IdleMode>();
    active_->begin();
}

void ActiveMode::interrupt(std::unique_ptr<EditMode> mode) {
    if (!mode) return;
    interrupted_ = std::move(active_);
    active_ = std::move(mode);
    active_->begin();
}

ModeResult ActiveMode::follow(ModeResult result) {
    if (!result.ended) return result;
    // The same id on both means the same zoom was chosen twice, so idle follows instead of the
    // first zoom.
    if (interrupted_ && interrupted_->id() != active_->id())
        active_ = std::move(interrupted_);
    else
        active_ = std::make_unique<IdleMode>();
    interrupted_.reset();
    return result;
}

ModeResult ActiveMode::press(const PointerEvent& event) { return follow(active_->press(event)); }

ModeResult ActiveMode::move(const PointerEvent& event) { return follow(active_->move(event)); }

ModeResult ActiveMode::release(const PointerEvent& event) {
    return follow(active_->release(event));
}

ModeResult ActiveMode::keyReleased(const KeyEvent& event) {
    return follow(active_->keyReleased(event));
}

void ActiveMode::drawFeedback(Canvas& canvas, const ViewTransform& transform) const {
    active_->drawFeedback(canvas, transform);
}

}  // namespace vorn
