#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "editing/ActiveMode.h"
#include "editing/NavigationModes.h"
#include "platform/RecordingCanvas.h"

namespace vorn {
namespace {

// A program's editing mode as far as navigation sees it: the cross-hair, and
// no interest in the clicks navigation makes.
class Editing final : public EditMode {
public:
    explicit Editing(ModeId id) : id_(id) {}
    ModeId id() const override { return id_; }
    ViewCursor cursor() const override { return ViewCursor::CrossHair; }

private:
    ModeId id_;
};

enum class Choice { ZoomOnPoint, MoveCentre, ZoomOnRectangle };

// What the Display menu's entry does: the mode over whatever is active.
void choose(ActiveMode& modes, ViewMapping& mapping, Choice choice) {
    switch (choice) {
        case Choice::ZoomOnPoint:
            return modes.interrupt(std::make_unique<ZoomOnPointMode>(mapping));
        case Choice::MoveCentre:
            return modes.interrupt(std::make_unique<MoveCentreMode>(mapping));
        case Choice::ZoomOnRectangle:
            return modes.interrupt(std::make_unique<ZoomOnRectangleMode>(mapping));
    }
}

// The event the view makes of a pointer at a logical position (15 twips a pixel).
PointerEvent at(const ViewMapping& mapping, LogicalPoint logical,
                MouseButton button = MouseButton::Left) {
    PointerEvent event;
    event.logical = logical;
    event.world = mapping.transform.logicalToWorld(logical);
    event.device = {logical.x / 15, -logical.y / 15};
    event.button = button;
    return event;
}

// The rubber band the active mode's feedback draws: a hollow rectangle in XOR.
std::optional<CanvasRect> bandShown(const ActiveMode& modes, const ViewMapping& mapping) {
    RecordingCanvas canvas;
    modes.drawFeedback(canvas, mapping.transform);
    std::optional<CanvasRect> band;
    for (const RecordingCanvas::Call& call : canvas.calls) {
        EXPECT_EQ(call.kind, RecordingCanvas::Kind::Rectangle);
        EXPECT_TRUE(call.xorMode && call.brush.hollow);
        EXPECT_FALSE(band) << "one band at a time";
        band = call.rect;
    }
    return band;
}

bool bandActive(const EditMode& mode) {
    const auto* zoom = dynamic_cast<const ZoomOnRectangleMode*>(&mode);
    return zoom != nullptr && zoom->bandActive();
}

// A box of 100 by 100 m drawn at 10 twips per metre: logical (0, 0) is world
// (0, 100) and logical (1000, -1000) world (100, 0).
class NavigationModesTest : public ::testing::Test {
protected:
    NavigationModesTest() {
        mapping.box = {0, 0, 100, 100};
        mapping.transform = {0, 100, 0.1};
    }

    void expectBox(const WorldBox& expected) const {
        EXPECT_NEAR(mapping.box.xmin, expected.xmin, 1e-9);
        EXPECT_NEAR(mapping.box.ymin, expected.ymin, 1e-9);
        EXPECT_NEAR(mapping.box.xmax, expected.xmax, 1e-9);
        EXPECT_NEAR(mapping.box.ymax, expected.ymax, 1e-9);
    }

    // One event with the band it erased (the one shown before, which XOR
    // drawing takes off by drawing it again) and the band it drew.
    struct Step {
        ModeResult result;
        std::optional<CanvasRect> erased;
        std::optional<CanvasRect> drawn;
    };
    Step step(ModeResult (ActiveMode::*event)(const PointerEvent&), LogicalPoint logical) {
        Step done;
        done.erased = bandShown(modes, mapping);
        done.result = (modes.*event)(at(mapping, logical));
        done.drawn = bandShown(modes, mapping);
        return done;
    }
    Step press(LogicalPoint p) { return step(&ActiveMode::press, p); }
    Step move(LogicalPoint p) { return step(&ActiveMode::move, p); }
    Step release(LogicalPoint p) { return step(&ActiveMode::release, p); }

    ViewMapping mapping;
    ActiveMode modes;
};

TEST_F(NavigationModesTest, ZoomOnPointNearAnEdgeCentresOnItAndHalvesTheSize) {
    choose(modes, mapping, Choice::ZoomOnPoint);
    EXPECT_FALSE(mapping.fit);
    EXPECT_EQ(modes.mode().cursor(), ViewCursor::Zoom);
    EXPECT_TRUE(press({990, -10}).result.handled);
    const WorldBox before = mapping.box;
    const ModeResult done = release({990, -10}).result;
    EXPECT_TRUE(done.handled && done.redraw);
    EXPECT_NE(mapping.box, before);
    expectBox({74, 74, 124, 124});
    EXPECT_EQ(modes.id(), ModeId::Idle);
    EXPECT_EQ(modes.mode().cursor(), ViewCursor::Arrow);
}

TEST_F(NavigationModesTest, MoveCentreKeepsTheSize) {
    choose(modes, mapping, Choice::MoveCentre);
    EXPECT_EQ(modes.mode().cursor(), ViewCursor::Centre);
    release({200, -300});
    expectBox({-30, 20, 70, 120});
    EXPECT_EQ(modes.id(), ModeId::Idle);
}

// The three modes give back the mode they interrupted, the very object with
// its cursor, or idle when they interrupted themselves.
TEST_F(NavigationModesTest, NavigationReturnsToTheInterruptedMode) {
    struct Case {
        ModeId editingMode;
        Choice choice;
        ModeId chosen;
        int chooseTimes;
        bool backToEditing;
    };
    const std::vector<Case> cases{
        {ModeId::EditNodes, Choice::ZoomOnPoint, ModeId::ZoomOnPoint, 1, true},
        {ModeId::RegionPolygon, Choice::MoveCentre, ModeId::MoveCentre, 1, true},
        {ModeId::AddNodes, Choice::ZoomOnRectangle, ModeId::ZoomOnRectangle, 1, true},
        {ModeId::EditNodes, Choice::ZoomOnPoint, ModeId::ZoomOnPoint, 2, false},
        {ModeId::MoveNode, Choice::ZoomOnRectangle, ModeId::ZoomOnRectangle, 1, true},
        {ModeId::AddFixedNode, Choice::MoveCentre, ModeId::MoveCentre, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(modeName(c.editingMode));
        ViewMapping own;
        own.transform = mapping.transform;
        ActiveMode nav;
        auto made = std::make_unique<Editing>(c.editingMode);
        const EditMode* editing = made.get();
        nav.set(std::move(made));
        EXPECT_EQ(nav.id(), c.editingMode);
        EXPECT_FALSE(nav.press(at(own, {100, -100})).handled);
        EXPECT_FALSE(nav.release(at(own, {100, -100})).handled);
        for (int i = 0; i < c.chooseTimes; ++i) choose(nav, own, c.choice);
        EXPECT_EQ(nav.id(), c.chosen);
        nav.press(at(own, {100, -100}));
        nav.release(at(own, {400, -500}));
        if (c.backToEditing) {
            EXPECT_EQ(&nav.mode(), editing);
            EXPECT_EQ(nav.mode().cursor(), ViewCursor::CrossHair);
        } else {
            EXPECT_EQ(nav.id(), ModeId::Idle);
            EXPECT_EQ(nav.mode().cursor(), ViewCursor::Arrow);
        }
    }
}

// Each choice interrupts the one before and only that one: after the
// rectangle the centre mode comes back, and its own click leads to idle.
TEST_F(NavigationModesTest, EachChoiceRemembersOnlyTheModeBefore) {
    choose(modes, mapping, Choice::ZoomOnPoint);
    EXPECT_EQ(modes.id(), ModeId::ZoomOnPoint);
    choose(modes, mapping, Choice::MoveCentre);
    EXPECT_EQ(modes.id(), ModeId::MoveCentre);
    choose(modes, mapping, Choice::ZoomOnRectangle);
    EXPECT_EQ(modes.id(), ModeId::ZoomOnRectangle);
    ASSERT_NE(modes.interrupted(), nullptr);
    EXPECT_EQ(modes.interrupted()->id(), ModeId::MoveCentre);

    press({100, -100});
    release({400, -500});
    EXPECT_EQ(modes.id(), ModeId::MoveCentre);
    release({400, -500});
    EXPECT_EQ(modes.id(), ModeId::Idle);
}

TEST_F(NavigationModesTest, RectangleDragDrawsTheBandInXorAndZoomsToIt) {
    choose(modes, mapping, Choice::ZoomOnRectangle);
    const Step pressed = press({500, -600});
    EXPECT_TRUE(pressed.result.capture);
    EXPECT_FALSE(pressed.drawn);
    EXPECT_TRUE(bandActive(modes.mode()));

    const Step first = move({300, -400});
    EXPECT_FALSE(first.erased);
    ASSERT_TRUE(first.drawn);
    const CanvasRect firstBand{300, -400, 500, -600};
    EXPECT_EQ(*first.drawn, firstBand);

    const Step second = move({100, -200});
    ASSERT_TRUE(second.erased && second.drawn);
    EXPECT_EQ(*second.erased, firstBand);
    const CanvasRect secondBand{100, -200, 500, -600};
    EXPECT_EQ(*second.drawn, secondBand);

    const WorldBox before = mapping.box;
    const Step released = release({100, -200});
    EXPECT_TRUE(released.result.releaseCapture && released.result.redraw);
    EXPECT_NE(mapping.box, before);
    ASSERT_TRUE(released.erased);
    EXPECT_EQ(*released.erased, secondBand);
    EXPECT_FALSE(bandActive(modes.mode()));
    expectBox({10, 40, 50, 80});
    EXPECT_EQ(modes.id(), ModeId::Idle);
}

TEST_F(NavigationModesTest, DegenerateRectangleLeavesTheBoxButEndsTheMode) {
    for (const LogicalPoint end : {LogicalPoint{100, -900}, LogicalPoint{700, -200}}) {
        choose(modes, mapping, Choice::ZoomOnRectangle);
        press({100, -200});
        move({400, -500});
        const WorldBox before = mapping.box;
        const Step released = release(end);
        EXPECT_EQ(mapping.box, before);
        EXPECT_TRUE(released.result.releaseCapture && released.erased);
        expectBox({0, 0, 100, 100});
        EXPECT_EQ(modes.id(), ModeId::Idle);
    }
}

// The other buttons stay the program's (the mesh generator's right click opens
// its display options in every mode), and a rectangle release without its
// press, the press having come before the mode, ends nothing.
TEST_F(NavigationModesTest, OnlyALeftClickOrDragEndsANavigationMode) {
    for (const Choice choice : {Choice::ZoomOnPoint, Choice::MoveCentre, Choice::ZoomOnRectangle}) {
        choose(modes, mapping, choice);
        const ModeId chosen = modes.id();
        for (const MouseButton other : {MouseButton::Right, MouseButton::Middle}) {
            EXPECT_FALSE(modes.press(at(mapping, {300, -300}, other)).handled);
            EXPECT_FALSE(modes.release(at(mapping, {300, -300}, other)).handled);
        }
        EXPECT_EQ(modes.id(), chosen);
        modes.set(nullptr);
    }
    choose(modes, mapping, Choice::ZoomOnRectangle);
    const Step stray = release({300, -300});
    EXPECT_TRUE(stray.result.handled);
    EXPECT_FALSE(stray.result.ended || stray.result.redraw);
    EXPECT_EQ(modes.id(), ModeId::ZoomOnRectangle);
    expectBox({0, 0, 100, 100});
}

}  // namespace
}  // namespace vorn
