/*
 * Drives a DrawingView that shows a triangulated grid with offscreen Qt events, and compares
 * grabbed pixels against the picture painted right after "Scale to Fit". The fixture fills the
 * scene, hooks the editor scene pass and the fitted box into the view, sizes the window and fits
 * it. Each test then zooms, clicks, drags or types, and checks the mapping's box, the active mode,
 * the cursor, the pixels and the signals the view emits. CrossHairMode stands in for a mode that a
 * zoom interrupts, and RecordingMode stands in for a program's editing mode.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "apps/shell/DrawingView.h"
#include "editing/NavigationModes.h"
#include "render/BackgroundImage.h"
#include "render/EditorScene.h"
#include "tests/model/TinFixture.h"
#include "tests/shell/OffscreenApplication.h"

namespace vorn::shell {
namespace {

// An editing mode that takes nothing, for what a zoom interrupts.
class CrossHairMode final : public EditMode {
public:
    // Reports EditNodes so the zoom-on-point test can tell that this mode came back once the zoom
    // ended.
    ModeId id() const override { return ModeId::EditNodes; }
    ViewCursor cursor() const override { return ViewCursor::CrossHair; }
};

// Opaque white is the background here; the tests count any other pixel as drawn.
constexpr QRgb kWhite = 0xffffffff;

// A zoom rectangle's band is under way in the view's active mode.
bool bandActive(const EditMode& mode) {
    // The cast gives null for every other mode, so any mode that is not a rectangle zoom reads as
    // having no band.
    const auto* zoom = dynamic_cast<const ZoomOnRectangleMode*>(&mode);
    return zoom != nullptr && zoom->bandActive();
}

// A program's editing mode that keeps what reaches it. It takes the left
// button, and Escape, which ends it; its feedback is a black square 20 pixels
// wide about the last left press.
class RecordingMode final : public EditMode {
public:
    ModeId id() const override { return ModeId::AddNodes; }
    ViewCursor cursor() const override { return ViewCursor::CrossHair; }
    // Only a left press is handled; it marks the press's logical point and sets feedbackChanged so
    // the square about it is drawn.
    ModeResult press(const PointerEvent& event) override {
        ModeResult result = take(event);
        if (result.handled) {
            marked = event.logical;
            result.feedbackChanged = true;
        }
        return result;
    }
    // Counts every move and returns an empty result; the test expects one editingMoved signal per
    // counted move.
    ModeResult move(const PointerEvent&) override {
        ++moves;
        return {};
    }
    ModeResult release(const PointerEvent& event) override { return take(event); }
    ModeResult keyReleased(const KeyEvent& event) override {
        keys.push_back(event.key);
        ModeResult result;
        // Escape is both handled and ended, which drops the mode. Other keys are recorded but left
        // unhandled, so the view pans on them.
        result.handled = result.ended = event.key == NavigationKey::Escape;
        return result;
    }
    void drawFeedback(Canvas& canvas, const ViewTransform&) const override {
        if (!marked) return;
        // Half of a 20-pixel side in twips. The top edge adds half because logical y rises up the
        // screen, and the square spans 10 pixels each way about the press.
        const CanvasPoint half = canvas.pixelsToTwips({10, 10});
        canvas.fillRectangle(
            {marked->x - half.x, marked->y + half.y, marked->x + half.x, marked->y - half.y},
            Rgb{0, 0, 0});
    }

    // events holds every press and release, keys every released key, moves the move count, and
    // marked the last handled left press.
    std::vector<PointerEvent> events;
    std::vector<NavigationKey> keys;
    int moves = 0;
    std::optional<LogicalPoint> marked;

private:
    // Records any button but handles only the left one, so right-button events also pass on to the
    // program's signals.
    ModeResult take(const PointerEvent& event) {
        events.push_back(event);
        ModeResult result;
        result.handled = event.button == MouseButton::Left;
        return result;
    }
};

// A triangulated 10 by 10 grid of nodes 10 m apart, drawn by the bed editor's
// pass with its triangulation, in a window of 300 by 200 pixels after "Scale
// to Fit".
class DrawingViewTest : public vorn::testing::TinFixture {
protected:
    // Nodes at 0..90 m on both axes with z = 0.1 (i + j) are committed, then triangulated and
    // given sides, before the scene points at the tin.
    DrawingViewTest() {
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) addNode(10.0 * i, 10.0 * j, 0.1 * (i + j));
        commit();
        tin.triangulate();
        tin.buildSides();
        scene.tin = &tin;
        scene.triangulation = true;

        view = std::make_unique<DrawingView>(mapping);
        // The view is declared after scene and mapping, so it is destroyed first and these
        // closures never outlive what they capture.
        view->setScenePass([this](Canvas& canvas, const PassSurface& surface, ViewMapping& m) {
            return drawEditorScene(canvas, surface, m, scene);
        });
        // The fitted box spans the node extent with the editor border: 0..90 becomes -0.9..90.9.
        view->setFittedBox([this] {
            return WorldBox::scaleToFit(tin.nodes.count(), *nodeExtent(tin),
                                        WorldBox::kEditorBorder);
        });
        view->resize(300, 200);
        view->show();
        // Fitting before the first paint makes picture the reference that later tests compare
        // against.
        view->scaleToFit();
        picture = paint();
    }

    // Paints the view as the screen would and returns what it shows.
    QImage paint() { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // World units per device pixel of the last draw.
    double pixelSize() const { return mapping.transform.scale * 1440.0 / view->logicalDpiX(); }

    EditorScene scene;
    ViewMapping mapping;
    // The tests read mapping after each view call, so this is the mapping the view updates.
    std::unique_ptr<DrawingView> view;
    QImage picture;
};

// Paints once through the memory picture and once directly. Each must draw over 1000 pixels and
// match the fitted reference.
TEST_F(DrawingViewTest, PaintsTheSceneThroughTheMemoryPictureAndDirectly) {
    for (const bool direct : {false, true}) {
        view->setDrawDirect(direct);
        const QImage shown = paint();
        ASSERT_EQ(shown.size(), QSize(300, 200));
        EXPECT_TRUE(view->lastPass().drawn);
        int drawn = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) drawn += shown.pixel(x, y) != kWhite;
        EXPECT_GT(drawn, 1000) << "direct " << direct;
        // The same picture; one-pixel lines may be stepped differently by the
        // image's direct raster than by the window's painter.
        int differ = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differ += shown.pixel(x, y) != picture.pixel(x, y);
        // Fewer than 1 % of the pixels may differ: 300 * 200 / 100 = 600.
        EXPECT_LT(differ, shown.width() * shown.height() / 100) << "direct " << direct;
    }
}

TEST_F(DrawingViewTest, ResizeRefitsToTheDataWhileFittingAndOnlyWidensAfterAZoom) {
    // The grid spans 0..90 m, widened by 1 % on each side while fitting.
    EXPECT_NEAR(mapping.box.ymin, -0.9, 1e-9);
    EXPECT_NEAR(mapping.box.ymax, 90.9, 1e-9);
    EXPECT_GT(mapping.box.width(), mapping.box.height());

    // In portrait, x now spans exactly the data plus its border, and the box grows taller than it
    // is wide.
    view->resize(200, 300);
    paint();
    EXPECT_NEAR(mapping.box.xmin, -0.9, 1e-9);
    EXPECT_NEAR(mapping.box.xmax, 90.9, 1e-9);
    EXPECT_GT(mapping.box.height(), mapping.box.width());

    // zoomOut clears fit, so turning back to landscape keeps y and only widens x about the same
    // centre.
    view->zoomOut();
    paint();
    const WorldBox zoomed = mapping.box;
    view->resize(300, 200);
    paint();
    EXPECT_FALSE(mapping.fit);
    EXPECT_DOUBLE_EQ(mapping.box.ymin, zoomed.ymin);
    EXPECT_DOUBLE_EQ(mapping.box.ymax, zoomed.ymax);
    EXPECT_LT(mapping.box.xmin, zoomed.xmin);
    EXPECT_GT(mapping.box.xmax, zoomed.xmax);
    EXPECT_NEAR(mapping.box.centreX(), zoomed.centreX(), 1e-9);
}

TEST_F(DrawingViewTest, ZoomOutDoublesTheWidthAboutTheCentre) {
    const WorldBox before = mapping.box;
    // The centre stays the same and the width doubles, so the grabbed picture must change.
    view->zoomOut();
    EXPECT_FALSE(mapping.fit);
    EXPECT_DOUBLE_EQ(mapping.box.width(), 2 * before.width());
    EXPECT_DOUBLE_EQ(mapping.box.centreX(), before.centreX());
    EXPECT_DOUBLE_EQ(mapping.box.centreY(), before.centreY());
    EXPECT_NE(paint(), picture);
}

TEST_F(DrawingViewTest, ClickInZoomOnPointCentresAndHalvesThenTheEditingModeReturns) {
    // An editing mode is set before the spy, so its change isn't counted and the zoom has a mode
    // to give back.
    view->setMouseMode(std::make_unique<CrossHairMode>());
    QSignalSpy modes(view.get(), &DrawingView::mouseModeChanged);
    view->zoomInOnPoint();
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    const QPoint at(60, 50);
    // The target is read before the click, which changes the mapping.
    const WorldPoint target = view->toWorld(at);
    const double width = mapping.box.width();

    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
    EXPECT_NEAR(mapping.box.centreX(), target.x, 1e-9);
    EXPECT_NEAR(mapping.box.centreY(), target.y, 1e-9);
    EXPECT_NEAR(mapping.box.width(), width / 2, 1e-9);
    EXPECT_EQ(view->mouseMode().id(), ModeId::EditNodes);
    // There are two changes: into ZoomOnPoint on the command, and back to EditNodes after the
    // click.
    ASSERT_EQ(modes.count(), 2);
    EXPECT_EQ(modes.at(0).at(0).value<ModeId>(), ModeId::ZoomOnPoint);
    EXPECT_EQ(modes.at(1).at(0).value<ModeId>(), ModeId::EditNodes);
}

TEST_F(DrawingViewTest, RectangleDragShowsAnXorBandAndZoomsToTheRectangle) {
    view->zoomInOnRectangle();
    const QPoint start(50, 40), corner(120, 90), end(150, 120);
    // The corners are mapped before the drag; the final box must match them within one world
    // pixel.
    const WorldPoint first = view->toWorld(start), last = view->toWorld(end);
    const double pixel = pixelSize();

    QTest::mousePress(view.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(view.get(), corner);
    ASSERT_TRUE(bandActive(view->mouseMode()));
    const QImage banded = paint();
    int changed = 0;
    // Only pixels on the band's outline may differ from the reference.
    for (int y = 0; y < banded.height(); ++y)
        for (int x = 0; x < banded.width(); ++x) {
            if (banded.pixel(x, y) == picture.pixel(x, y)) continue;
            ++changed;
            // The canvas's rectangles end before their right and bottom pixel.
            const bool onOutline =
                ((x == start.x() || x == corner.x() - 1) && y >= start.y() && y < corner.y()) ||
                ((y == start.y() || y == corner.y() - 1) && x >= start.x() && x < corner.x());
            EXPECT_TRUE(onOutline) << x << ", " << y;
        }
    // The 70 by 50 outline has 2 * (70 + 50) - 4 = 236 pixels, so more than 200 must change.
    EXPECT_GT(changed, 200);

    // Releasing at end, not at the band's corner: start gives xmin and ymax, and end gives xmax
    // and ymin, because world y rises upward.
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, end);
    EXPECT_FALSE(bandActive(view->mouseMode()));
    EXPECT_NEAR(mapping.box.xmin, first.x, pixel);
    EXPECT_NEAR(mapping.box.ymax, first.y, pixel);
    EXPECT_NEAR(mapping.box.xmax, last.x, pixel);
    EXPECT_NEAR(mapping.box.ymin, last.y, pixel);
    // The rectangle zoom ends in Idle with the arrow cursor.
    EXPECT_EQ(view->mouseMode().id(), ModeId::Idle);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DrawingViewTest, AProgramsModeGetsTheMouseWhereThePictureShowsItAndDrawsItsFeedback) {
    auto made = std::make_unique<RecordingMode>();
    RecordingMode* mode = made.get();
    QSignalSpy modes(view.get(), &DrawingView::mouseModeChanged);
    view->setMouseMode(std::move(made));
    // The spy sees one change, into the recording mode's AddNodes.
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0).at(0).value<ModeId>(), ModeId::AddNodes);
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);

    QSignalSpy pressed(view.get(), &DrawingView::editingPressed);
    QSignalSpy released(view.get(), &DrawingView::editingReleased);
    const QPoint at(60, 50);
    // A shift-click reaches the mode as a press and a release at the same device, logical and
    // world point. Left is held only in the press's buttons.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ShiftModifier, at);
    ASSERT_EQ(mode->events.size(), 2u);
    for (const PointerEvent& event : mode->events) {
        EXPECT_EQ(event.button, MouseButton::Left);
        EXPECT_EQ(event.device, (DevicePoint{60, 50}));
        EXPECT_EQ(event.logical, view->toLogical(at));
        EXPECT_EQ(event.world, view->toWorld(at));
        EXPECT_TRUE(event.modifiers.shift);
    }
    EXPECT_TRUE(mode->events[0].buttons.left);
    EXPECT_FALSE(mode->events[1].buttons.left);
    // The mode handled the left button, so neither editing signal is emitted.
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(released.count(), 0);

    // What the mode leaves reaches the program.
    QTest::mouseClick(view.get(), Qt::RightButton, {}, at);
    EXPECT_EQ(mode->events.size(), 4u);
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0).at(1).value<Qt::MouseButton>(), Qt::RightButton);
    QSignalSpy moved(view.get(), &DrawingView::editingMoved);
    QTest::mouseMove(view.get(), QPoint(200, 150));
    EXPECT_GE(mode->moves, 1);
    EXPECT_EQ(moved.count(), mode->moves);

    // The feedback lies over the kept picture and nowhere else.
    const QImage shown = paint();
    EXPECT_EQ(shown.pixel(at), qRgb(0, 0, 0));
    int changed = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == picture.pixel(x, y)) continue;
            ++changed;
            EXPECT_TRUE(std::abs(x - at.x()) <= 10 && std::abs(y - at.y()) <= 10) << x << ", " << y;
        }
    EXPECT_GT(changed, 100);
}

// The edit's half-made gesture survives the zoom: the very mode comes back.
TEST_F(DrawingViewTest, AZoomInTheMiddleOfAnEditGivesBackTheSameModeWithItsGesture) {
    auto made = std::make_unique<RecordingMode>();
    RecordingMode* mode = made.get();
    view->setMouseMode(std::move(made));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(60, 50));
    ASSERT_TRUE(mode->marked);
    const LogicalPoint mark = *mode->marked;

    // Zoom on point is entered while the mode holds its mark; the zoom's click must not reach the
    // mode.
    view->zoomInOnPoint();
    const double width = mapping.box.width();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_NEAR(mapping.box.width(), width / 2, 1e-9);
    EXPECT_EQ(mode->events.size(), 2u) << "the zoom's click is not the edit's";
    // The very same object comes back, so its mark and cross-hair cursor survive.
    ASSERT_EQ(&view->mouseMode(), mode);
    ASSERT_TRUE(mode->marked);
    EXPECT_EQ(*mode->marked, mark);
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);

    // After the zoom, clicks reach the mode again: two more events.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(120, 90));
    EXPECT_EQ(mode->events.size(), 4u);
}

TEST_F(DrawingViewTest, KeysGoToTheModeFirstAndWhatItLeavesPans) {
    auto made = std::make_unique<RecordingMode>();
    RecordingMode* mode = made.get();
    view->setMouseMode(std::move(made));
    QSignalSpy modes(view.get(), &DrawingView::mouseModeChanged);
    const WorldBox before = mapping.box;

    // Left goes to the mode first; the mode leaves it unhandled, so the view pans left by a
    // quarter of the width.
    QTest::keyClick(view.get(), Qt::Key_Left);
    EXPECT_EQ(mode->keys, std::vector<NavigationKey>{NavigationKey::Left});
    EXPECT_NEAR(mapping.box.centreX(), before.centreX() - before.width() / 4, 1e-9);

    // Escape ends the mode (which is gone with it) and pans nothing.
    const WorldBox panned = mapping.box;
    // Escape is handled and ends the mode, so the box stays put and the only change is into Idle.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(mapping.box, panned);
    EXPECT_EQ(view->mouseMode().id(), ModeId::Idle);
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0).at(0).value<ModeId>(), ModeId::Idle);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DrawingViewTest, KeysPanByAQuarterAndShiftArrowsNudgeTheBackground) {
    // With a background set, Shift with an arrow moves the background instead of the map.
    BackgroundImage background;
    view->setBackground(&background);
    QSignalSpy status(view.get(), &DrawingView::statusText);
    const WorldBox before = mapping.box;

    QTest::keyClick(view.get(), Qt::Key_Left);
    EXPECT_NEAR(mapping.box.centreX(), before.centreX() - before.width() / 4, 1e-9);
    EXPECT_DOUBLE_EQ(mapping.box.centreY(), before.centreY());
    EXPECT_FALSE(mapping.fit);
    // A plain pan emits no status text.
    EXPECT_EQ(status.count(), 0);

    const WorldBox panned = mapping.box;
    // The map stays the same, the background's x origin moves by 0.1, and one status text reports
    // it.
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(mapping.box, panned);
    EXPECT_NEAR(background.usedOriginX(), 0.1, 1e-12);
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).toString(), "Background moved towards right...");
}

TEST_F(DrawingViewTest, StatusShowsTheDevicePositionUntilThereIsData) {
    bool hasData = false;
    view->setStatusReadout([&](WorldPoint p) -> std::optional<QString> {
        // Without data the readout gives nothing, so the view shows the device pixel instead.
        if (!hasData) return std::nullopt;
        return QString("E %1").arg(p.x, 0, 'f', 3);
    });
    QSignalSpy status(view.get(), &DrawingView::statusText);
    const QPoint at(10, 20);
    QTest::mouseMove(view.get(), at);
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).toString(), "x = 10, y = 20");

    hasData = true;
    QTest::mouseMove(view.get(), QPoint(11, 20));
    QTest::mouseMove(view.get(), at);
    // There are three texts, one per move; the third is the readout's east at `at`, to three
    // decimals.
    ASSERT_EQ(status.count(), 3);
    EXPECT_EQ(status.at(2).at(0).toString(), QString("E %1").arg(view->toWorld(at).x, 0, 'f', 3));
}

}  // namespace
}  // namespace vorn::shell
