/*
 * Checks three Qt building blocks. ImageSurface gives an image filled with its background at a
 * chosen size and resolution, crops rectangles limited to the image, and reports a size without
 * area while still giving a usable canvas. The conversion functions carry ARGB pixels between
 * RasterImage and QImage unchanged, including alpha, and they refuse empty or short pixel data.
 * OffscreenBuffer prepares a background-filled image, reuses its storage for the next pass of the
 * same size, and copies onto a painter by replacing pixels rather than blending them.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/qt/ImageSurface.h"
#include "platform/qt/OffscreenBuffer.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/RasterImageConversion.h"
#include "tests/platform/qt/OffscreenGui.h"

namespace vorn {
namespace {

// These colours are in QRgb layout: alpha in the top byte, then red, green and blue. kGrey is the
// {100, 100, 100} background used below.
constexpr std::uint32_t kRed = 0xffff0000u;
constexpr std::uint32_t kBlue = 0xff0000ffu;
constexpr std::uint32_t kGrey = 0xff646464u;

TEST(ImageSurface, StartsFilledWithTheBackgroundAtItsResolution) {
    // The fourth argument sets the resolution. Both the canvas and the QImage report it, the image
    // as a whole number.
    ImageSurface surface(30, 20, {100, 100, 100}, 300.0);
    EXPECT_TRUE(surface.ok());
    const RasterImage pixels = surface.pixels();
    ASSERT_EQ(pixels.width, 30);
    ASSERT_EQ(pixels.height, 20);
    for (const std::uint32_t p : pixels.pixels) ASSERT_EQ(p, kGrey);
    EXPECT_DOUBLE_EQ(surface.canvas().dotsPerInchX(), 300.0);
    EXPECT_EQ(surface.image().logicalDpiX(), 300);
}

TEST(ImageSurface, CropTakesTheRectangleLimitedToTheImage) {
    ImageSurface surface(30, 20, {100, 100, 100});
    // With the Pixels mapping, the points given to setPixel are image pixels, not twips.
    surface.canvas().setMapping(Canvas::Mapping::Pixels);
    surface.canvas().setPixel({5, 4}, {255, 0, 0});
    surface.canvas().setPixel({9, 7}, {0, 0, 255});

    // The corners are taken in any order and the rectangle is half-open. x runs from 5 to 9 and y
    // from 4 to 7, which gives 5 x 4 pixels. Red at (5, 4) is index 0, and blue at (9, 7) is row
    // 3, column 4, which is index 3 * 5 + 4 = 19.
    const RasterImage crop = surface.cropped({10, 8, 5, 4});  // any two corners
    ASSERT_EQ(crop.width, 5);
    ASSERT_EQ(crop.height, 4);
    EXPECT_EQ(crop.pixels[0], kRed);
    EXPECT_EQ(crop.pixels[3 * 5 + 4], kBlue);
    EXPECT_EQ(crop.pixels[1], kGrey);

    // The crop is limited to the 30 x 20 image, so it is 30 - 25 = 5 pixels wide and 20 - 15 = 5
    // pixels high.
    const RasterImage edge = surface.cropped({25, 15, 40, 40});
    EXPECT_EQ(edge.width, 5);
    EXPECT_EQ(edge.height, 5);
    // A rectangle wholly outside the image, or one of zero width, gives an empty image.
    EXPECT_TRUE(surface.cropped({40, 40, 50, 50}).empty());
    EXPECT_TRUE(surface.cropped({3, 3, 3, 10}).empty());
}

TEST(ImageSurface, SizeWithoutAreaIsReportedNotCrashed) {
    // A 0 x 10 surface is not ok and its error names the size. Drawing on it still works, and
    // width() reports 1.
    ImageSurface surface(0, 10);
    EXPECT_FALSE(surface.ok());
    EXPECT_NE(surface.error().find("0 x 10"), std::string::npos);
    surface.canvas().drawLine({0, 0}, {100, -100});  // still a usable canvas
    EXPECT_EQ(surface.width(), 1);
}

// The round trip includes a half-transparent pixel and a fully transparent one, and both must come
// back with the same bytes.
TEST(RasterImageConversion, RoundTripKeepsEveryPixelAndAlpha) {
    RasterImage image;
    image.width = 3;
    image.height = 2;
    image.pixels = {kRed, 0x80112233u, kBlue, 0x00000000u, 0xffffffffu, kGrey};
    const QImage qimage = toQImage(image);
    ASSERT_EQ(qimage.size(), QSize(3, 2));
    EXPECT_EQ(qimage.pixel(1, 0), 0x80112233u);
    EXPECT_EQ(qimage.pixel(2, 1), kGrey);
    const RasterImage back = toRasterImage(qimage);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);
}

// An RGB888 image has no alpha, so each pixel comes back with an alpha of ff.
TEST(RasterImageConversion, OtherFormatsAndEmptyImages) {
    QImage rgb888(2, 1, QImage::Format_RGB888);
    rgb888.setPixel(0, 0, qRgb(1, 2, 3));
    rgb888.setPixel(1, 0, qRgb(250, 251, 252));
    const RasterImage converted = toRasterImage(rgb888);
    EXPECT_EQ(converted.pixels, (std::vector<std::uint32_t>{0xff010203u, 0xfffafbfcu}));
    EXPECT_TRUE(toRasterImage(QImage()).empty());
    EXPECT_TRUE(toQImage(RasterImage{}).isNull());
    // A 4 x 4 image needs 16 pixels but has only 1, so it converts to a null QImage.
    RasterImage short_;
    short_.width = 4;
    short_.height = 4;
    short_.pixels = {kRed};
    EXPECT_TRUE(toQImage(short_).isNull());
}

TEST(OffscreenBuffer, PreparesABackgroundImageAndCopiesItStraight) {
    QImage window(40, 30, QImage::Format_ARGB32);
    window.fill(qRgb(0, 255, 0));
    OffscreenBuffer buffer;
    // prepare gives the image the window's size and resolution and fills it with the background
    // colour.
    QImage& picture = buffer.prepare(window, {255, 255, 255});
    ASSERT_EQ(picture.size(), QSize(40, 30));
    EXPECT_EQ(picture.logicalDpiX(), window.logicalDpiX());
    EXPECT_EQ(picture.pixel(39, 29), qRgb(255, 255, 255));
    {
        QPainter painter(&picture);
        QtCanvas canvas(painter);
        canvas.setMapping(Canvas::Mapping::Pixels);
        canvas.fillRectangle({0, 0, 10, 10}, {255, 0, 0});
    }
    // Drawn translucently over the window, the pass would blend; the copy replaces.
    QPainter target(&window);
    // Half opacity is set so that a blending copy would not give pure red at (5, 5). The red found
    // there shows that the copy replaced the pixels.
    target.setOpacity(0.5);
    buffer.copyTo(target, QPoint(0, 0));
    target.end();
    EXPECT_EQ(window.pixel(5, 5), kRed);
    EXPECT_EQ(window.pixel(20, 20), qRgb(255, 255, 255));

    // The next pass reuses the image, filled afresh.
    const uchar* before = buffer.image().constBits();
    // At the same size, prepare keeps the same pixel storage, which is the same bits pointer, and
    // fills it with black afresh. A new size, as on the next call, gives an image of that size.
    buffer.prepare(40, 30, 96, 96, {0, 0, 0});
    EXPECT_EQ(buffer.image().constBits(), before);
    EXPECT_EQ(buffer.image().pixel(5, 5), qRgb(0, 0, 0));
    buffer.prepare(20, 10, 96, 96, {0, 0, 0});
    EXPECT_EQ(buffer.image().size(), QSize(20, 10));
}

TEST(OffscreenBuffer, CopyLandsAtTheGivenPosition) {
    QImage window(20, 20, QImage::Format_RGB32);
    window.fill(qRgb(0, 255, 0));
    OffscreenBuffer buffer;
    buffer.prepare(5, 5, 96, 96, {0, 0, 255});
    QPainter target(&window);
    // The 5 x 5 buffer copied at (10, 12) covers x 10 to 14 and y 12 to 16. The pixels at (9, 12)
    // and (15, 17) fall just outside it.
    buffer.copyTo(target, QPoint(10, 12));
    target.end();
    EXPECT_EQ(window.pixel(10, 12), kBlue);
    EXPECT_EQ(window.pixel(14, 16), kBlue);
    EXPECT_EQ(window.pixel(9, 12), qRgb(0, 255, 0));
    EXPECT_EQ(window.pixel(15, 17), qRgb(0, 255, 0));
}

}  // namespace
}  // namespace vorn
