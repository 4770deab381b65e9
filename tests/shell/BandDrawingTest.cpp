// The editors' pass over a Tin large enough to be drawn by two threads in
// bands of rows: the picture must be the one a single thread draws, pixel for
// pixel, whether the view shows the whole Tin or a zoomed part through the
// culling index, on a window or on an export image.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <random>
#include <string>

#include "model/Node.h"
#include "model/Parallel.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "platform/qt/ImageSurface.h"
#include "render/CullingIndex.h"
#include "render/DrawPass.h"
#include "render/EditorScene.h"
#include "tests/shell/OffscreenApplication.h"

namespace vorn {
namespace {

class BandDrawingTest : public ::testing::Test {
protected:
    BandDrawingTest() {
        // Enough triangles for a second thread; z varies so that the shading
        // has bands within triangles.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> along(0, 1000), across(0, 600);
        for (int i = 0; i < 60000; ++i) {
            const double x = along(random), y = across(random);
            tin.newNode(x, y)->z = 100 + 0.01 * x + 5 * std::sin(y / 40);
        }
        tin.commitNewNodes();
        tin.triangulate();
        tin.buildSides();
        index = std::make_unique<CullingIndex>(tin);

        scene.tin = &tin;
        scene.index = index.get();
        scene.triangulation = true;
        scene.nodes = true;
        scene.contourColour.colourParameter = 1;
    }

    // `enlargement` 2: an export image twice the window's width, whose pens
    // are two pixels wide and go through the painter.
    QImage draw(DrawTarget target, int enlargement, double zoom, bool inBands) {
        ImageSurface surface(900, 700);
        ViewMapping mapping;
        mapping.box = WorldBox{0, 0, 1000, 600};
        if (zoom != 1) {
            mapping.box.zoomAboutCentre(zoom);
            mapping.fit = false;
        }
        EditorScene drawn = scene;
        drawn.inBands = inBands;
        PassSurface passSurface = PassSurface::wholeCanvas(surface.canvas(), target);
        passSurface.scaling = ExportScaling::forImage(900, 900 / enlargement);
        const PassResult result = drawEditorScene(surface.canvas(), passSurface, mapping, drawn);
        EXPECT_TRUE(result.drawn);
        return surface.image().copy();
    }

    Shallow shallow;
    Tin tin{shallow};
    std::unique_ptr<CullingIndex> index;
    EditorScene scene;
};

TEST_F(BandDrawingTest, TwoThreadsDrawTheOneThreadPicture) {
    // The pass does split here.
    ASSERT_TRUE(worthTwoThreads(static_cast<std::size_t>(tin.triangles.count())));
    ImageSurface probe(10, 10);
    ASSERT_TRUE(probe.canvas().splitRows(0).has_value());
    struct Case {
        DrawTarget target;
        int enlargement;
        double zoom;
        const char* name;
    };
    for (const Case& c : {Case{DrawTarget::Window, 1, 1.0, "window, whole"},
                          Case{DrawTarget::Window, 1, 0.3, "window, zoomed"},
                          Case{DrawTarget::Window, 1, 0.05, "window, zoomed far"},
                          Case{DrawTarget::ExportImage, 1, 0.05, "export image, zoomed far"},
                          Case{DrawTarget::ExportImage, 2, 0.3, "enlarged export image"}}) {
        SCOPED_TRACE(c.name);
        const QImage alone = draw(c.target, c.enlargement, c.zoom, false);
        const QImage banded = draw(c.target, c.enlargement, c.zoom, true);
        ASSERT_EQ(alone.size(), banded.size());
        int differing = 0;
        int drawn = 0;
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x) {
                differing += alone.pixel(x, y) != banded.pixel(x, y);
                drawn += alone.pixel(x, y) != qRgb(255, 255, 255);
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(drawn, alone.width() * alone.height() / 4);
    }
}

}  // namespace
}  // namespace vorn
