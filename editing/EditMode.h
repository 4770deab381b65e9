#pragma once
#include <string_view>

#include "editing/ModeEvents.h"
#include "editing/ModeId.h"
#include "editing/ViewCursor.h"
#include "platform/Canvas.h"
#include "render/ViewTransform.h"

namespace vorn {

// What a mode did with an event; the view acts on it.
struct ModeResult {
    // False: the event is not the mode's, and the view passes it on (a right
    // click to the program's context menu, a key to panning). A mode that takes
    // an event says so even when it changed nothing.
    bool handled = false;
    // Keep the pointer until releaseCapture, so a drag that leaves the view
    // still ends in the mode. The view holds it from a press to its release.
    bool capture = false;
    bool releaseCapture = false;
    // The feedback drawing changed: the view repaints it over the picture it
    // keeps, without drawing the picture again.
    bool feedbackChanged = false;
    // The picture must be drawn again from the document: the data or the
    // view's box changed.
    bool redraw = false;
    // The gesture finished the mode. The view drops it and goes back to the
    // mode it interrupted, or to idle (see ActiveMode).
    bool ended = false;
};

// A mouse mode of the drawing view: what the pointer and the keys do until
// another mode is chosen or the gesture ends it. Zooming, moving the centre
// and every editing gesture of the three programs are modes.
//
// Contract:
// - The view owns the active mode (through ActiveMode) and the program makes
//   it: a command builds the mode object with what it needs (the view's
//   mapping, the document) and hands it over. A mode lives until it is
//   replaced or ends; a mode interrupted by a zoom is kept whole, with its
//   half-drawn gesture, and comes back after the zoom. The view may outlive
//   the document, so a mode's destructor touches nothing it refers to.
// - begin() runs once when the mode becomes active by choice, not again when
//   it comes back after an interruption.
// - The view forwards every button's press and release, every pointer move
//   (with or without a button held) and every key release, in that order of
//   arrival. The default handlers take nothing.
// - drawFeedback() draws over the finished picture at every paint of the
//   window, in logical units (twips, y up) with the transform of the last
//   draw: rubber bands, a picked node. Nothing it draws is kept, so it never
//   erases; it draws what holds now, in XOR where it must show on any colour.
//   Printing and export never draw it.
// - cursor() may change during a gesture; the view asks again after each event.
class EditMode {
public:
    EditMode() = default;
    EditMode(const EditMode&) = delete;
    EditMode& operator=(const EditMode&) = delete;
    virtual ~EditMode() = default;

    virtual ModeId id() const = 0;
    std::string_view name() const { return modeName(id()); }
    virtual ViewCursor cursor() const { return ViewCursor::Arrow; }

    virtual void begin() {}
    virtual ModeResult press(const PointerEvent&) { return {}; }
    virtual ModeResult move(const PointerEvent&) { return {}; }
    virtual ModeResult release(const PointerEvent&) { return {}; }
    virtual ModeResult keyReleased(const KeyEvent&) { return {}; }
    virtual void drawFeedback(Canvas&, const ViewTransform&) const {}
};

}  // namespace vorn
