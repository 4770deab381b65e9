/*
 * Checks QtCanvas pixel by pixel on ImageSurface images. The areas covered are pens and lines, the
 * twips mapping with y up, even-odd and translucent fills, clipping, XOR drawing, ellipses, text,
 * stretched images, giving a caller's painter back as it was, and drawing in two row bands joined
 * afterwards. The helpers read pixels back as Rgb or QRgb with alpha ignored. Most tests switch to
 * the Pixels mapping so that coordinates are image pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <vector>

#include "platform/qt/ImageSurface.h"
#include "platform/qt/QtCanvas.h"
#include "tests/platform/qt/OffscreenGui.h"

namespace vorn {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// Alpha is dropped, so only red, green and blue are compared.
Rgb pixelAt(const ImageSurface& surface, int x, int y) {
    const QRgb p = surface.image().pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
            static_cast<std::uint8_t>(qBlue(p))};
}

int countColour(const ImageSurface& surface, Rgb colour) {
    int count = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) count += pixelAt(surface, x, y) == colour;
    return count;
}

// Alpha is forced to ff, so the set holds colours only. Any smoothed edge shade would add an extra
// entry.
std::set<QRgb> coloursOf(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) | 0xff000000u);
    return colours;
}

QRgb opaque(Rgb c) { return qRgb(c.red, c.green, c.blue); }

class QtCanvasTest : public ::testing::Test {
protected:
    // Each test gets a fresh 40 x 30 surface. Its background counts as white below, and its canvas
    // starts in twips.
    ImageSurface surface{40, 30};
    Canvas& canvas = surface.canvas();

    void usePixels() { canvas.setMapping(Canvas::Mapping::Pixels); }
};

TEST_F(QtCanvasTest, OnePixelLineCoversExactlyItsPixelsInThePenColour) {
    usePixels();
    canvas.setPen({PenStyle::Solid, 1, kRed});
    canvas.drawLine({2, 5}, {10, 5});
    canvas.drawLine({20, 3}, {20, 8});
    // Both end points are drawn: x 2 to 10 is 9 pixels and y 3 to 8 is 6 pixels, 15 in all.
    for (int x = 2; x <= 10; ++x) EXPECT_EQ(pixelAt(surface, x, 5), kRed) << x;
    for (int y = 3; y <= 8; ++y) EXPECT_EQ(pixelAt(surface, 20, y), kRed) << y;
    EXPECT_EQ(countColour(surface, kRed), 9 + 6);
    EXPECT_EQ(countColour(surface, kWhite), 40 * 30 - 15);
}

TEST_F(QtCanvasTest, WidePenIsWidthPixelsAcross) {
    usePixels();
    canvas.setPen({PenStyle::Solid, 3, kRed});
    canvas.drawLine({5, 10}, {30, 10});
    // A 3-pixel pen centred on row 10 covers rows 9 to 11.
    EXPECT_EQ(pixelAt(surface, 15, 9), kRed);
    EXPECT_EQ(pixelAt(surface, 15, 10), kRed);
    EXPECT_EQ(pixelAt(surface, 15, 11), kRed);
    EXPECT_EQ(pixelAt(surface, 15, 8), kWhite);
    EXPECT_EQ(pixelAt(surface, 15, 12), kWhite);
}

TEST_F(QtCanvasTest, DottedAndNullPens) {
    usePixels();
    canvas.setPen({PenStyle::Dotted, 1, kBlue});
    canvas.drawLine({0, 2}, {39, 2});
    const int dotted = countColour(surface, kBlue);
    EXPECT_GT(dotted, 5);
    // The dotted line's pixel count must fall between 5 and 30 of the 40 pixels across.
    EXPECT_LT(dotted, 30);  // gaps between the dots
    canvas.setPen({PenStyle::None, 1, kRed});
    canvas.drawLine({0, 20}, {39, 20});
    EXPECT_EQ(countColour(surface, kRed), 0);
}

TEST(QtCanvasMapping, TwipsMapToDevicePixelsWithYUp) {
    ImageSurface surface(200, 120);
    Canvas& canvas = surface.canvas();
    EXPECT_EQ(canvas.mapping(), Canvas::Mapping::Twips);
    EXPECT_DOUBLE_EQ(canvas.dotsPerInchX(), 96.0);
    EXPECT_EQ(canvas.deviceWidth(), 200);
    EXPECT_EQ(canvas.deviceHeight(), 120);
    // At 96 dpi, 1440 twips is one inch, or 96 pixels. -720 twips is 48 pixels down, because y
    // points up.
    canvas.setPixel({1440, -720}, kRed);  // one inch right, half an inch down
    canvas.setPixel({15, -15}, kBlue);    // 15 twips are one pixel
    EXPECT_EQ(pixelAt(surface, 96, 48), kRed);
    EXPECT_EQ(pixelAt(surface, 1, 1), kBlue);
    EXPECT_EQ(countColour(surface, kWhite), 200 * 120 - 2);
    // Agrees with the interface's own conversion.
    EXPECT_EQ(canvas.twipsToPixels({1440, -720}), (CanvasPoint{96, 48}));
}

TEST(QtCanvasMapping, ResolutionOverrideScalesTwips) {
    ImageSurface surface(100, 100, kWhite, 48.0);
    // At 48 dpi, 1440 twips is 48 pixels.
    surface.canvas().setPixel({1440, -1440}, kRed);
    EXPECT_EQ(pixelAt(surface, 48, 48), kRed);
}

// Every twip position lands on the pixel Canvas::twipsToPixels gives, at
// resolutions whose twip positions fall on half pixels (120 dpi: 6 twips
// are half a pixel) and those that do not, whole and not, up to and past
// one pixel a twip; positions on both sides of 0, where halves go away from it.
TEST(QtCanvasMapping, EveryTwipLandsOnThePixelTheInterfaceGives) {
    for (const double dpi : {96.0, 120.0, 72.0, 300.0, 1440.0, 2400.0, 96.5}) {
        // The device origin sits inside the image, so that negative twips land in it.
        QImage image(120, 120, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.translate(60, 60);
        QtCanvas canvas(painter, dpi, dpi);
        const double pixelTwips = 1440.0 / dpi;
        // reach is 50 pixels' worth of twips on each side of the origin at 60, so every position
        // stays within the 120-pixel image. For example, at 96 dpi a pixel is 15 twips, reach is
        // 750, and the step is max(1, 750 / 400) = 1.
        const int reach = static_cast<int>(50 * pixelTwips);
        for (int twips = -reach; twips <= reach; twips += std::max(1, reach / 400)) {
            // Integer division truncates toward zero, so y takes both signs and odd halves.
            const CanvasPoint at{twips, -twips / 2};
            const CanvasPoint expected = canvas.twipsToPixels(at);
            // The image is refilled each time, so the red checked can only come from this
            // position.
            image.fill(Qt::white);
            canvas.setPixel(at, kRed);
            ASSERT_EQ(image.pixel(60 + expected.x, 60 + expected.y), opaque(kRed))
                << dpi << " dpi, twips " << twips;
        }
    }
}

TEST_F(QtCanvasTest, EvenOddLeavesTheOverlapOfASelfOverlappingPolygonEmpty) {
    usePixels();
    canvas.setPen({PenStyle::None, 1, kBlack});
    canvas.setBrush(Brush::solid(kBlue));
    // Two overlapping squares traced as one outline.
    const std::vector<CanvasPoint> outline{{2, 2}, {14, 2}, {14, 14}, {2, 14}, {2, 2},
                                           {8, 8}, {22, 8}, {22, 22}, {8, 22}, {8, 8}};
    canvas.drawPolygon(outline);
    EXPECT_EQ(pixelAt(surface, 5, 4), kBlue);     // first square only
    EXPECT_EQ(pixelAt(surface, 18, 19), kBlue);   // second square only
    // The middle square, 8 to 14, is crossed twice, so under even-odd it stays unfilled.
    EXPECT_EQ(pixelAt(surface, 11, 11), kWhite);  // both: covered twice
    EXPECT_EQ(pixelAt(surface, 30, 25), kWhite);
}

TEST_F(QtCanvasTest, TranslucentBrushBlendsOverWhatIsDrawn) {
    usePixels();
    canvas.setPen({PenStyle::None, 1, kBlack});
    // Alpha 153 is 0.6 of 255, so green over white becomes 255 * 0.4 = 102. A second layer gives
    // 102 * 0.4 = 40.8, or about 41.
    canvas.setBrush(Brush::solid(kRed, 153));
    canvas.drawPolygon(std::vector<CanvasPoint>{{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    const Rgb blended = pixelAt(surface, 10, 10);
    EXPECT_EQ(blended.red, 255);
    EXPECT_NEAR(blended.green, 102, 1);
    EXPECT_NEAR(blended.blue, 102, 1);
    // A second layer blends over the first.
    canvas.drawPolygon(std::vector<CanvasPoint>{{0, 0}, {20, 0}, {20, 20}, {0, 20}});
    EXPECT_NEAR(pixelAt(surface, 10, 10).green, 41, 1);
    EXPECT_EQ(pixelAt(surface, 30, 10), kWhite);
}

TEST_F(QtCanvasTest, OnlyTheExactColoursAppear) {
    usePixels();
    canvas.setPen({PenStyle::Solid, 1, kRed});
    canvas.setBrush(Brush::solid(kBlue));
    canvas.drawLine({0, 0}, {39, 29});
    canvas.drawLine({3, 29}, {37, 1});
    canvas.drawPolygon(std::vector<CanvasPoint>{{5, 5}, {30, 9}, {12, 25}});
    canvas.drawEllipse({18, 2, 38, 17});
    canvas.setPen({PenStyle::Solid, 3, kRed});
    canvas.drawPolyline(std::vector<CanvasPoint>{{1, 28}, {20, 15}, {39, 27}});
    canvas.frameEllipse({0, 0, 25, 20}, kBlack, 2);
    // Only the four drawn colours may appear, so no smoothed edges are allowed.
    EXPECT_EQ(coloursOf(surface.image()),
              (std::set<QRgb>{opaque(kWhite), opaque(kRed), opaque(kBlue), opaque(kBlack)}));
}

TEST_F(QtCanvasTest, RectanglesCoverTheHalfOpenDeviceRectangle) {
    usePixels();
    // The rectangle is half-open, covering x 2 to 5 and y 2 to 4, which is 4 * 3 = 12 pixels.
    canvas.fillRectangle({6, 5, 2, 2}, kBlue);  // corners in any order
    EXPECT_EQ(countColour(surface, kBlue), 4 * 3);
    EXPECT_EQ(pixelAt(surface, 2, 2), kBlue);
    EXPECT_EQ(pixelAt(surface, 5, 4), kBlue);

    canvas.setPen({PenStyle::Solid, 1, kRed});
    canvas.setBrush(Brush::none());
    canvas.drawRectangle({10, 10, 20, 16});
    EXPECT_EQ(pixelAt(surface, 10, 10), kRed);
    EXPECT_EQ(pixelAt(surface, 19, 15), kRed);
    EXPECT_EQ(pixelAt(surface, 20, 15), kWhite);
    EXPECT_EQ(pixelAt(surface, 19, 16), kWhite);
    EXPECT_EQ(pixelAt(surface, 15, 13), kWhite);  // hollow inside
    // The outline covers x 10 to 19 and y 10 to 15. The top and bottom rows hold 10 pixels each
    // and the sides hold the 4 rows between them, so 2 * 10 + 2 * 4 = 28.
    EXPECT_EQ(countColour(surface, kRed), 2 * 10 + 2 * 4);
}

TEST_F(QtCanvasTest, ClipKeepsPixelsOutsideUntouched) {
    usePixels();
    // The half-open clip covers x 10 to 19 and y 8 to 17, which is 100 pixels. Row 25 lies outside
    // it.
    canvas.setClip({10, 8, 20, 18});
    canvas.fillRectangle({0, 0, 40, 30}, kBlue);
    canvas.setPen({PenStyle::Solid, 1, kRed});
    canvas.drawLine({0, 25}, {39, 25});
    EXPECT_EQ(countColour(surface, kBlue), 10 * 10);
    EXPECT_EQ(pixelAt(surface, 10, 8), kBlue);
    EXPECT_EQ(pixelAt(surface, 19, 17), kBlue);
    EXPECT_EQ(pixelAt(surface, 20, 17), kWhite);
    EXPECT_EQ(countColour(surface, kRed), 0);
    canvas.clearClip();
    canvas.drawLine({0, 25}, {39, 25});
    EXPECT_EQ(countColour(surface, kRed), 40);
}

TEST_F(QtCanvasTest, ClipIsGivenInTwipsUnderTheTwipsMapping) {
    // At the default 96 dpi, 15 twips is one pixel. The fill of 600 x -450 twips therefore covers
    // the whole 40 x 30 surface.
    canvas.setClip({150, -150, 300, -300});  // pixels 10 to 20
    canvas.fillRectangle({0, 0, 600, -450}, kBlue);
    EXPECT_EQ(countColour(surface, kBlue), 10 * 10);
    EXPECT_EQ(pixelAt(surface, 10, 10), kBlue);
}

TEST_F(QtCanvasTest, XorTwiceRestoresThePicture) {
    usePixels();
    canvas.setPen({PenStyle::None, 1, kBlack});
    canvas.setBrush(Brush::solid({0, 200, 50}, 153));
    canvas.drawPolygon(std::vector<CanvasPoint>{{0, 0}, {30, 4}, {8, 29}});
    const QImage before = surface.image().copy();

    const auto rubberBand = [&] {
        canvas.setXorMode(true);
        canvas.setPen({PenStyle::Solid, 1, {127, 127, 127}});
        canvas.setBrush(Brush::none());
        canvas.drawRectangle({3, 3, 35, 25});
        canvas.drawLine({0, 15}, {39, 15});
        canvas.setXorMode(false);
    };
    rubberBand();
    EXPECT_NE(surface.image(), before);
    // XOR of 127 over white 255 gives 128. Drawing the same shapes again XORs it back.
    EXPECT_EQ(pixelAt(surface, 36, 15), (Rgb{128, 128, 128}));  // grey over white inverts
    rubberBand();
    EXPECT_EQ(surface.image(), before);
}

TEST_F(QtCanvasTest, XorModeDoesNotAffectFillsTextOrPixels) {
    usePixels();
    canvas.setXorMode(true);
    canvas.fillRectangle({0, 0, 5, 5}, kRed);
    canvas.fillRectangle({0, 0, 5, 5}, kRed);
    canvas.setPixel({10, 10}, kBlue);
    canvas.setPixel({10, 10}, kBlue);
    // Fills and set pixels ignore XOR mode, so drawing each twice leaves its colour in place.
    EXPECT_EQ(countColour(surface, kRed), 25);
    EXPECT_EQ(pixelAt(surface, 10, 10), kBlue);
}

TEST_F(QtCanvasTest, FrameEllipsePaintsTheRimAndLeavesTheInside) {
    usePixels();
    canvas.fillRectangle({0, 0, 40, 30}, kBlue);
    canvas.frameEllipse({2, 2, 32, 28}, kRed, 3);
    EXPECT_EQ(pixelAt(surface, 17, 15), kBlue);  // centre
    EXPECT_EQ(pixelAt(surface, 0, 0), kBlue);    // outside the ellipse
    EXPECT_EQ(pixelAt(surface, 17, 3), kRed);    // top of the rim
    EXPECT_EQ(pixelAt(surface, 3, 15), kRed);    // left of the rim
    EXPECT_EQ(pixelAt(surface, 17, 7), kBlue);   // just inside the rim
    const int rim = countColour(surface, kRed);
    // The bounds on the rim's pixel count allow for a rim about 3 pixels wide around the ellipse,
    // neither missing nor filled in.
    EXPECT_GT(rim, 150);
    EXPECT_LT(rim, 400);
}

TEST_F(QtCanvasTest, NodeSymbolEllipseIsAWhiteDiscWithABlackRim) {
    canvas.fillRectangle({0, 0, 600, -450}, kBlue);
    canvas.setPen({PenStyle::Solid, 1, kBlack});
    canvas.setBrush(Brush::solid(kWhite));
    // A node at (300, -225) twips, 91 twips across: about 6 pixels.
    canvas.drawEllipse({255, -180, 346, -271});
    EXPECT_EQ(pixelAt(surface, 20, 15), kWhite);
    EXPECT_GT(countColour(surface, kBlack), 8);
    EXPECT_EQ(pixelAt(surface, 20, 10), kBlue);
    EXPECT_EQ(pixelAt(surface, 20, 20), kBlue);
}

TEST(QtCanvasText, MeasuredHeightFollowsTheFontCellHeight) {
    ImageSurface surface(200, 60);
    Canvas& canvas = surface.canvas();
    for (const int height : {240, 300, 360}) {
        canvas.setFont({"Arial", height});
        const TextExtent extent = canvas.measureText("Hg");
        // Under twips the font height and the measured height are both in twips. A tolerance of 30
        // allows about two pixels at 96 dpi.
        EXPECT_NEAR(extent.height, height, 30) << height;
        EXPECT_GT(extent.width, height / 2) << height;
        EXPECT_LT(extent.width, 2 * height) << height;
    }
    canvas.setFont({"Arial", 240});
    EXPECT_GT(canvas.measureText("Bed Elevation").width, canvas.measureText("Bed").width);
    canvas.setMapping(Canvas::Mapping::Pixels);
    canvas.setFont({"Arial", 16});
    // Under the Pixels mapping the font height is in pixels.
    EXPECT_NEAR(canvas.measureText("Hg").height, 16, 2);
}

TEST(QtCanvasText, TextIsBlackOnAWhiteBoxFromItsTopLeftCorner) {
    ImageSurface surface(200, 60, {0, 0, 255});
    Canvas& canvas = surface.canvas();
    canvas.setMapping(Canvas::Mapping::Pixels);
    canvas.setFont({"Arial", 20});
    canvas.setPen({PenStyle::Solid, 1, kRed});  // the pen does not colour text
    const TextExtent extent = canvas.measureText("Scale");
    canvas.drawText({10, 20}, "Scale");
    int black = 0;
    int white = 0;
    int dark = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const Rgb p = pixelAt(surface, x, y);
            const bool inBox =
                x >= 10 && x < 10 + extent.width && y >= 20 && y < 20 + extent.height;
            if (!inBox) {
                EXPECT_EQ(p, (Rgb{0, 0, 255})) << x << "," << y;
                continue;
            }
            black += p == kBlack;
            white += p == kWhite;
            // Dark greys are counted as well as pure black, because glyph edges may be shaded.
            dark += p.red == p.green && p.green == p.blue && p.red < 128;
            EXPECT_TRUE(p.red == p.green && p.green == p.blue) << x << "," << y;  // grey only
        }
    }
    EXPECT_GT(black, 10);
    EXPECT_GT(dark, 20);
    EXPECT_GT(white, extent.width * extent.height / 2);
}

TEST(QtCanvasText, ArialResolvesToAnInstalledFont) {
    ImageSurface surface(100, 40);
    surface.canvas().setFont({"NoSuchFaceAnywhere", 240});
    // A face that does not exist still measures a width above zero.
    EXPECT_GT(surface.canvas().measureText("X").width, 0);
}

TEST_F(QtCanvasTest, DrawImageStretchesIntoDevicePixelsWhateverTheMapping) {
    RasterImage image;
    image.width = 2;
    image.height = 2;
    image.pixels = {0xffff0000u, 0xff0000ffu, 0xff000000u, 0xffffffffu};
    // Twips mapping is in force, yet the rectangle is in pixels.
    canvas.drawImage({10, 4, 20, 14}, image);
    EXPECT_EQ(pixelAt(surface, 11, 5), kRed);
    EXPECT_EQ(pixelAt(surface, 18, 5), kBlue);
    EXPECT_EQ(pixelAt(surface, 11, 12), kBlack);
    EXPECT_EQ(countColour(surface, kRed), 25);
    EXPECT_EQ(countColour(surface, kBlue), 25);
    EXPECT_EQ(countColour(surface, kBlack), 25);
}

TEST_F(QtCanvasTest, MalformedImageIsIgnored) {
    RasterImage image;
    image.width = 4;
    image.height = 4;
    // A 4 x 4 image needs 16 pixels. With only 1, nothing is drawn.
    image.pixels = {0xffff0000u};
    canvas.drawImage({0, 0, 10, 10}, image);
    EXPECT_EQ(countColour(surface, kWhite), 40 * 30);
}

TEST(QtCanvasPainterState, TheCallersPainterIsLeftAsItWas) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::green, 2));
    painter.setBrush(Qt::yellow);
    painter.setRenderHint(QPainter::Antialiasing, true);
    {
        QtCanvas canvas(painter);
        canvas.setPen({PenStyle::Dashed, 1, kRed});
        canvas.setBrush(Brush::solid(kBlue, 10));
        canvas.setClip({0, 0, 75, -75});
        canvas.setXorMode(true);
        canvas.drawLine({0, 0}, {150, -150});
    }
    // Everything the canvas changed on the caller's painter is expected back as it was once the
    // canvas is gone: pen, brush, antialiasing, clip and composition mode.
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_EQ(painter.pen().width(), 2);
    EXPECT_EQ(painter.brush().color(), QColor(Qt::yellow));
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
    EXPECT_FALSE(painter.hasClipping());
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
}

TEST(QtCanvasPainterState, ClearClipKeepsTheCallersOwnClip) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setClipRect(QRect(0, 0, 10, 20));
        QtCanvas canvas(painter);
        canvas.setMapping(Canvas::Mapping::Pixels);
        // The canvas clip meets the caller's clip of x 0 to 9, so red covers only x 5 to 9.
        canvas.setClip({5, 0, 20, 20});
        canvas.fillRectangle({0, 0, 20, 10}, kRed);
        // clearClip drops only the canvas's clip. The caller's clip still limits blue to x 0 to 9.
        canvas.clearClip();
        canvas.fillRectangle({0, 10, 20, 20}, kBlue);
    }
    EXPECT_EQ(image.pixel(4, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(12, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(0, 15), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(12, 15), qRgb(255, 255, 255));
}

// Bands for two threads (Canvas::splitRows): each draws only into its own
// rows. A fill with an outline is not drawn directly: each band keeps it, and
// joinBands draws it within that band's rows (twice over, its translucent
// fill would show it) with the pen and brush it was given, then gives the
// canvas its own state back.
TEST(QtCanvasBands, EachBandDrawsOnlyItsRowsAndKeptDrawingFollowsAtTheJoin) {
    // The scene has a translucent fill without an outline, crossing lines, and a translucent fill
    // with an outline, which is the drawing each band keeps for the join.
    const auto drawScene = [](Canvas& canvas) {
        canvas.setPen({PenStyle::None, 1, kBlack});
        canvas.setBrush(Brush::solid(kRed, 128));
        canvas.drawPolygon(std::vector<CanvasPoint>{{2, 2}, {37, 4}, {20, 27}});
        canvas.setPen({PenStyle::Solid, 1, kBlue});
        canvas.drawLines(std::vector<CanvasPoint>{{0, 0}, {39, 29}, {39, 0}, {0, 29}});
        canvas.setPen({PenStyle::Solid, 1, kBlack});
        canvas.setBrush(Brush::solid(kBlue, 100));
        canvas.drawPolygon(std::vector<CanvasPoint>{{4, 3}, {9, 3}, {9, 26}, {4, 26}});
    };
    ImageSurface alone(40, 30);
    alone.canvas().setMapping(Canvas::Mapping::Pixels);
    drawScene(alone.canvas());

    ImageSurface banded(40, 30);
    Canvas& canvas = banded.canvas();
    canvas.setMapping(Canvas::Mapping::Pixels);
    // The red one-pixel pen is set before the split, so the end of the test can check that the
    // join gave it back.
    canvas.setPen({PenStyle::Solid, 1, kRed});
    std::optional<Canvas::Bands> bands = canvas.splitRows(12);
    ASSERT_TRUE(bands.has_value());
    drawScene(*bands->upper);
    // Nothing of the lower band yet, and nothing of the kept fill.
    EXPECT_EQ(banded.image().pixel(20, 20), qRgb(255, 255, 255));
    EXPECT_EQ(banded.image().pixel(6, 8), qRgb(255, 255, 255));
    drawScene(*bands->lower);
    canvas.joinBands(*bands);
    // The banded picture must match the picture drawn in one pass exactly.
    EXPECT_TRUE(banded.image() == alone.image());
    EXPECT_NE(pixelAt(banded, 6, 11), kWhite);  // the kept fill, in the upper band's rows

    // The canvas draws as before the split: a one-pixel red line.
    canvas.drawLine({30, 10}, {30, 12});
    // The pen set before the split is back in force: a red line one pixel wide.
    EXPECT_EQ(pixelAt(banded, 30, 11), kRed);
    EXPECT_EQ(pixelAt(banded, 31, 11), kWhite);
}

}  // namespace
}  // namespace vorn
