#pragma once
#include "editing/EditMode.h"
#include "render/DrawPass.h"

namespace vorn {

// The view's zoom and centre modes, which both kinds of program share. Each
// acts on the view's mapping (the document's, which must outlive the mode)
// with a left click or drag, then ends, so that the view goes back to the
// mode it interrupted. Choosing one ends fitting to the data. Other buttons
// are left to the program; moves are taken, so no edit sees them meanwhile.

// A left click centres the view on the point and halves its width and height.
class ZoomOnPointMode final : public EditMode {
public:
    explicit ZoomOnPointMode(ViewMapping& mapping) : mapping_(mapping) {}
    ModeId id() const override { return ModeId::ZoomOnPoint; }
    ViewCursor cursor() const override { return ViewCursor::Zoom; }
    void begin() override;
    ModeResult press(const PointerEvent& event) override;
    ModeResult move(const PointerEvent& event) override;
    ModeResult release(const PointerEvent& event) override;

private:
    ViewMapping& mapping_;
};

// A left click moves the view's centre to the point, keeping its size.
class MoveCentreMode final : public EditMode {
public:
    explicit MoveCentreMode(ViewMapping& mapping) : mapping_(mapping) {}
    ModeId id() const override { return ModeId::MoveCentre; }
    ViewCursor cursor() const override { return ViewCursor::Centre; }
    void begin() override;
    ModeResult press(const PointerEvent& event) override;
    ModeResult move(const PointerEvent& event) override;
    ModeResult release(const PointerEvent& event) override;

private:
    ViewMapping& mapping_;
};

// A left drag shows a rubber band and the view then shows the rectangle. A
// rectangle without width or height leaves the box but still ends the mode;
// a release with no press in this mode (the press came before the mode was
// chosen) has no rectangle and ends nothing.
class ZoomOnRectangleMode final : public EditMode {
public:
    explicit ZoomOnRectangleMode(ViewMapping& mapping) : mapping_(mapping) {}
    ModeId id() const override { return ModeId::ZoomOnRectangle; }
    ViewCursor cursor() const override { return ViewCursor::Zoom; }
    void begin() override;
    ModeResult press(const PointerEvent& event) override;
    ModeResult move(const PointerEvent& event) override;
    ModeResult release(const PointerEvent& event) override;
    // The band from the press to the pointer once the pointer has moved: a
    // grey one-pixel outline in XOR, so it shows on white and on black alike.
    void drawFeedback(Canvas& canvas, const ViewTransform& transform) const override;

    // Between the press and the release.
    bool bandActive() const { return bandActive_; }
    LogicalPoint bandStart() const { return bandStart_; }
    LogicalPoint bandEnd() const { return bandEnd_; }

private:
    CanvasRect band() const;

    ViewMapping& mapping_;
    bool bandActive_ = false;
    // The band is drawn once the pointer has moved after the press.
    bool bandShown_ = false;
    LogicalPoint bandStart_{};
    LogicalPoint bandEnd_{};
};

}  // namespace vorn
