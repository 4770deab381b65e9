#include <gtest/gtest.h>

#include <vector>

#include "platform/RecordingCanvas.h"
#include "render/BackgroundImage.h"
#include "render/DrawContext.h"

namespace vorn {
namespace {

using Kind = RecordingCanvas::Kind;

RasterImage blankImage(int width, int height) {
    return RasterImage{width, height,
                       std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
}

class BackgroundImageTest : public ::testing::Test {
protected:
    // A device of 1440 dots per inch, so that a twip is a pixel and the
    // rectangles below read in logical units.
    RecordingCanvas canvas{800, 600, 1440.0};
    WorldBox box{0, 0, 100, 100};
    // Two twips per metre; world y 30 at logical 0.
    ViewTransform transform{0.0, 30.0, 0.5};

    CanvasRect drawnRect(DrawTarget target, const BackgroundImage& background) {
        canvas.calls.clear();
        drawBackgroundImage(DrawContext(canvas, target, transform, box), background);
        const auto images = canvas.callsOf(Kind::Image);
        return images.size() == 1 ? images[0].rect : CanvasRect{-1, -1, -1, -1};
    }
};

TEST_F(BackgroundImageTest, CornersSitAtTheirWorldPositionsTruncatedNotRounded) {
    BackgroundImage background;
    // 4 by 2 pixels of half a metre from (10.375, 20): x 10.375 to 12.375, y 20 down to 19.
    // 10.375 m is logical 20.75, drawn at 20 (rounding would give 21).
    background.place(blankImage(4, 2), 0.5, -0.5, 10.375, 20.0);
    EXPECT_EQ(drawnRect(DrawTarget::Window, background), (CanvasRect{20, 20, 24, 22}));
    EXPECT_EQ(drawnRect(DrawTarget::Metafile, background), (CanvasRect{20, 20, 24, 22}));

    // The y pixel size is used without its sign.
    BackgroundImage positive;
    positive.place(blankImage(4, 2), 0.5, 0.5, 10.375, 20.0);
    EXPECT_EQ(drawnRect(DrawTarget::Window, positive), (CanvasRect{20, 20, 24, 22}));
}

TEST_F(BackgroundImageTest, NotOnAPrinterNorWithoutAnImage) {
    BackgroundImage background;
    drawBackgroundImage(DrawContext(canvas, DrawTarget::Window, transform, box), background);
    EXPECT_TRUE(canvas.calls.empty());

    background.place(blankImage(4, 2), 0.5, 0.5, 10.0, 20.0);
    drawBackgroundImage(DrawContext(canvas, DrawTarget::Printer, transform, box), background);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(BackgroundImageTest, OnAnExportImageCornersAreImagePixels) {
    BackgroundImage background;
    background.place(blankImage(4, 2), 1.5, 1.5, 15.0, 15.0);
    transform = ViewTransform{0.0, 30.0, 0.125};
    // Logical (120, -120) and (168, -144) at 15 twips per image pixel.
    EXPECT_EQ(drawnRect(DrawTarget::ExportImage, background), (CanvasRect{8, 8, 11, 10}));
}

TEST_F(BackgroundImageTest, NudgesMoveTheImageUntilUndoneOrReplaced) {
    BackgroundImage background;
    background.place(blankImage(4, 2), 0.5, 0.5, 10.375, 20.0);
    for (int i = 0; i < 3; ++i) background.nudge(1, 0);
    EXPECT_NEAR(background.usedOriginX(), 10.675, 1e-9);
    EXPECT_DOUBLE_EQ(background.usedOriginY(), 20.0);
    // 10.675 m is logical 21.35.
    EXPECT_EQ(drawnRect(DrawTarget::Window, background), (CanvasRect{21, 20, 25, 22}));

    background.undoNudge();
    EXPECT_EQ(drawnRect(DrawTarget::Window, background), (CanvasRect{20, 20, 24, 22}));
    // A nudge after the undo starts again from the georeferenced origin.
    background.nudge(-1, 0);
    EXPECT_NEAR(background.usedOriginX(), 10.275, 1e-9);

    // A new image forgets the nudge: the first nudge moves it from its own origin.
    background.place(blankImage(2, 2), 1.0, 1.0, 50.0, 40.0);
    EXPECT_FALSE(background.adjusted);
    EXPECT_DOUBLE_EQ(background.usedOriginX(), 50.0);
    background.nudge(0, 1);
    EXPECT_DOUBLE_EQ(background.usedOriginX(), 50.0);
    EXPECT_NEAR(background.usedOriginY(), 40.1, 1e-9);
}

}  // namespace
}  // namespace vorn
