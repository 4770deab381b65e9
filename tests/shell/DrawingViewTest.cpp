#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "apps/shell/DrawingView.h"
#include "render/BackgroundImage.h"
#include "render/EditorScene.h"
#include "tests/model/TinFixture.h"
#include "tests/shell/OffscreenApplication.h"

namespace vorn::shell {
namespace {

constexpr QRgb kWhite = 0xffffffff;

// A triangulated 10 by 10 grid of nodes 10 m apart, drawn by the bed editor's
// pass with its triangulation, in a window of 300 by 200 pixels after "Scale
// to Fit".
class DrawingViewTest : public vorn::testing::TinFixture {
protected:
    DrawingViewTest() {
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) addNode(10.0 * i, 10.0 * j, 0.1 * (i + j));
        commit();
        tin.triangulate();
        tin.buildSides();
        scene.tin = &tin;
        scene.triangulation = true;

        view = std::make_unique<DrawingView>(mapping);
        view->setScenePass([this](Canvas& canvas, const PassSurface& surface, ViewMapping& m) {
            return drawEditorScene(canvas, surface, m, scene);
        });
        view->setFittedBox([this] {
            return WorldBox::scaleToFit(tin.nodes.count(), *nodeExtent(tin),
                                        WorldBox::kEditorBorder);
        });
        view->resize(300, 200);
        view->show();
        view->scaleToFit();
        picture = paint();
    }

    // Paints the view as the screen would and returns what it shows.
    QImage paint() { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // World units per device pixel of the last draw.
    double pixelSize() const { return mapping.transform.scale * 1440.0 / view->logicalDpiX(); }

    EditorScene scene;
    ViewMapping mapping;
    std::unique_ptr<DrawingView> view;
    QImage picture;
};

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
        EXPECT_LT(differ, shown.width() * shown.height() / 100) << "direct " << direct;
    }
}

TEST_F(DrawingViewTest, ResizeRefitsToTheDataWhileFittingAndOnlyWidensAfterAZoom) {
    // The grid spans 0..90 m, widened by 1 % on each side while fitting.
    EXPECT_NEAR(mapping.box.ymin, -0.9, 1e-9);
    EXPECT_NEAR(mapping.box.ymax, 90.9, 1e-9);
    EXPECT_GT(mapping.box.width(), mapping.box.height());

    view->resize(200, 300);
    paint();
    EXPECT_NEAR(mapping.box.xmin, -0.9, 1e-9);
    EXPECT_NEAR(mapping.box.xmax, 90.9, 1e-9);
    EXPECT_GT(mapping.box.height(), mapping.box.width());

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
    view->zoomOut();
    EXPECT_FALSE(mapping.fit);
    EXPECT_DOUBLE_EQ(mapping.box.width(), 2 * before.width());
    EXPECT_DOUBLE_EQ(mapping.box.centreX(), before.centreX());
    EXPECT_DOUBLE_EQ(mapping.box.centreY(), before.centreY());
    EXPECT_NE(paint(), picture);
}

TEST_F(DrawingViewTest, ClickInZoomOnPointCentresAndHalvesThenTheEditingModeReturns) {
    view->setMouseMode(4, ViewCursor::CrossHair);
    QSignalSpy modes(view.get(), &DrawingView::mouseModeChanged);
    view->zoomInOnPoint();
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    const QPoint at(60, 50);
    const WorldPoint target = view->toWorld(at);
    const double width = mapping.box.width();

    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
    EXPECT_NEAR(mapping.box.centreX(), target.x, 1e-9);
    EXPECT_NEAR(mapping.box.centreY(), target.y, 1e-9);
    EXPECT_NEAR(mapping.box.width(), width / 2, 1e-9);
    EXPECT_EQ(view->navigation().mode(), 4);
    ASSERT_EQ(modes.count(), 2);
    EXPECT_EQ(modes.at(0).at(0).toInt(), 1);
    EXPECT_EQ(modes.at(1).at(0).toInt(), 4);
}

TEST_F(DrawingViewTest, RectangleDragShowsAnXorBandAndZoomsToTheRectangle) {
    view->zoomInOnRectangle();
    const QPoint start(50, 40), corner(120, 90), end(150, 120);
    const WorldPoint first = view->toWorld(start), last = view->toWorld(end);
    const double pixel = pixelSize();

    QTest::mousePress(view.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(view.get(), corner);
    ASSERT_TRUE(view->navigation().bandActive());
    const QImage banded = paint();
    int changed = 0;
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
    EXPECT_GT(changed, 200);

    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, end);
    EXPECT_FALSE(view->navigation().bandActive());
    EXPECT_NEAR(mapping.box.xmin, first.x, pixel);
    EXPECT_NEAR(mapping.box.ymax, first.y, pixel);
    EXPECT_NEAR(mapping.box.xmax, last.x, pixel);
    EXPECT_NEAR(mapping.box.ymin, last.y, pixel);
    EXPECT_EQ(view->navigation().navigationMode(), NavigationMode::Idle);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(DrawingViewTest, KeysPanByAQuarterAndShiftArrowsNudgeTheBackground) {
    BackgroundImage background;
    view->setBackground(&background);
    QSignalSpy status(view.get(), &DrawingView::statusText);
    const WorldBox before = mapping.box;

    QTest::keyClick(view.get(), Qt::Key_Left);
    EXPECT_NEAR(mapping.box.centreX(), before.centreX() - before.width() / 4, 1e-9);
    EXPECT_DOUBLE_EQ(mapping.box.centreY(), before.centreY());
    EXPECT_FALSE(mapping.fit);
    EXPECT_EQ(status.count(), 0);

    const WorldBox panned = mapping.box;
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(mapping.box, panned);
    EXPECT_NEAR(background.usedOriginX(), 0.1, 1e-12);
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).toString(), "Background moved towards right...");
}

TEST_F(DrawingViewTest, StatusShowsTheDevicePositionUntilThereIsData) {
    bool hasData = false;
    view->setStatusReadout([&](WorldPoint p) -> std::optional<QString> {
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
    ASSERT_EQ(status.count(), 3);
    EXPECT_EQ(status.at(2).at(0).toString(), QString("E %1").arg(view->toWorld(at).x, 0, 'f', 3));
}

}  // namespace
}  // namespace vorn::shell
