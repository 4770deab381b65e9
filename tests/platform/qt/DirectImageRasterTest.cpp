#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/qt/DirectImageRaster.h"
#include "platform/qt/QtCanvas.h"
#include "tests/platform/qt/OffscreenGui.h"

namespace vorn {
namespace {

// The same drawing on an opaque image (direct pixels) and on a premultiplied
// one (the painter throughout), both through QtCanvas in pixels.
struct TwoImages {
    QImage direct{50, 40, QImage::Format_RGB32};
    QImage painted{50, 40, QImage::Format_ARGB32_Premultiplied};

    TwoImages() {
        direct.fill(Qt::white);
        painted.fill(Qt::white);
    }

    template <typename Draw>
    void draw(Draw&& drawing) {
        for (QImage* image : {&direct, &painted}) {
            QPainter painter(image);
            QtCanvas canvas(painter);
            canvas.setMapping(Canvas::Mapping::Pixels);
            drawing(canvas);
        }
    }

    std::vector<QPoint> differences() const {
        const QImage opaque = painted.convertToFormat(QImage::Format_RGB32);
        std::vector<QPoint> pixels;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x)
                if (direct.pixel(x, y) != opaque.pixel(x, y)) pixels.emplace_back(x, y);
        return pixels;
    }
};

// Whether the pixel's centre lies exactly on an edge of one of the polygons:
// there the painter's fixed-point edge walk may give the pixel to either side.
bool centreOnAnEdge(QPoint pixel, const std::vector<std::vector<CanvasPoint>>& polygons) {
    const std::int64_t cx = 2 * std::int64_t{pixel.x()} + 1;
    const std::int64_t cy = 2 * std::int64_t{pixel.y()} + 1;
    for (const auto& polygon : polygons) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const CanvasPoint a = polygon[i];
            const CanvasPoint b = polygon[(i + 1) % polygon.size()];
            const std::int64_t ax = 2 * a.x, ay = 2 * a.y, bx = 2 * b.x, by = 2 * b.y;
            const bool collinear = (bx - ax) * (cy - ay) == (by - ay) * (cx - ax);
            const bool within = std::min(ay, by) <= cy && cy <= std::max(ay, by);
            if (collinear && within) return true;
        }
    }
    return false;
}

TEST(DirectImageRaster, FillsMatchThePainterPixelForPixel) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-10, 60);
    std::uniform_int_distribution<int> corners(3, 7);
    std::uniform_int_distribution<int> channel(0, 255);
    std::vector<std::vector<CanvasPoint>> polygons;
    std::vector<Brush> brushes;
    for (int shape = 0; shape < 300; ++shape) {
        std::vector<CanvasPoint> polygon(static_cast<std::size_t>(corners(random)));
        for (CanvasPoint& p : polygon) p = {coordinate(random), coordinate(random)};
        polygons.push_back(polygon);
        const auto c = [&] { return static_cast<std::uint8_t>(channel(random)); };
        const Rgb colour{c(), c(), c()};
        brushes.push_back(Brush::solid(colour, c()));
    }
    TwoImages images;
    images.draw([&](Canvas& canvas) {
        canvas.setPen({PenStyle::None, 1, {}});
        for (std::size_t i = 0; i < polygons.size(); ++i) {
            canvas.setBrush(brushes[i]);
            canvas.drawPolygon(polygons[i]);
        }
    });
    // Same coverage and the same blended values, save for centres on an edge.
    const std::vector<QPoint> differences = images.differences();
    EXPECT_LT(differences.size(), 40u);
    for (const QPoint p : differences)
        EXPECT_TRUE(centreOnAnEdge(p, polygons)) << p.x() << "," << p.y();
}

// The fill rule and blend as documented, worked out afresh for each row and
// pixel: every crossing of the row's centre line with its own division.
void referenceFill(QImage& image, const std::vector<QPoint>& polygon, const QRect& clip,
                   QRgb colour, int alpha) {
    const auto div255 = [](std::uint32_t x) { return (x + (x >> 8) + 0x80u) >> 8; };
    const auto floorDiv = [](std::int64_t n, std::int64_t d) {
        return n >= 0 ? n / d : -((-n + d - 1) / d);
    };
    const auto a = static_cast<std::uint32_t>(alpha);
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        std::vector<std::int64_t> crossings;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            QPoint upper = polygon[i];
            QPoint lower = polygon[(i + 1) % polygon.size()];
            if (upper.y() > lower.y()) std::swap(upper, lower);
            if (y < upper.y() || y >= lower.y()) continue;
            // floor(X + 1/2), X where the edge meets y + 1/2, times 2 dy.
            const std::int64_t dy = lower.y() - upper.y();
            const std::int64_t dx = lower.x() - upper.x();
            crossings.push_back(floorDiv(
                2 * std::int64_t{upper.x()} * dy + dx * (2 * (y - upper.y()) + 1) + dy, 2 * dy));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const std::int64_t from = std::max<std::int64_t>(crossings[k], clip.left());
            const std::int64_t to = std::min<std::int64_t>(crossings[k + 1], clip.right() + 1);
            for (auto x = static_cast<int>(from); x < to; ++x) {
                const QRgb under = image.pixel(x, y);
                const auto blend = [&](int over, int below) {
                    return static_cast<int>(div255(static_cast<std::uint32_t>(over) * a) +
                                            div255(static_cast<std::uint32_t>(below) * (255 - a)));
                };
                image.setPixel(
                    x, y,
                    qRgb(blend(qRed(colour), qRed(under)), blend(qGreen(colour), qGreen(under)),
                         blend(qBlue(colour), qBlue(under))));
            }
        }
    }
}

// Triangles and polygons of every kind (slivers, tall and wide ones, corners
// far outside, self-crossing ones) over a background holding every channel
// value, under a clip: pixel for pixel the rule and blend above.
TEST(DirectImageRaster, FillsFollowTheCrossingRuleAndBlendExactly) {
    constexpr int kWidth = 256, kHeight = 96;
    QImage background(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            background.setPixel(x, y, qRgb(x, (x + 7 * y) & 255, (255 - x + 3 * y) & 255));
    std::mt19937 random(11);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    struct Case {
        int corners;
        int reach;  // how far outside the image corners may lie
    };
    const Case cases[] = {{3, 4}, {3, 40}, {3, 16000000}, {4, 20}, {5, 20}, {9, 300}};
    const QRect clip(9, 5, 230, 80);
    for (const Case& shape : cases) {
        for (int n = 0; n < 200; ++n) {
            std::vector<QPoint> polygon(static_cast<std::size_t>(shape.corners));
            for (QPoint& p : polygon)
                p = {pick(-shape.reach, kWidth + shape.reach),
                     pick(-shape.reach, kHeight + shape.reach)};
            const QRgb colour = qRgb(pick(0, 255), pick(0, 255), pick(0, 255));
            const int alpha = n % 10 == 0 ? 255 : pick(1, 254);
            QImage expected = background.copy();
            referenceFill(expected, polygon, clip, colour, alpha);
            QImage image = background.copy();
            DirectImageRaster raster(image.bits(), kWidth, kHeight, image.bytesPerLine());
            raster.setClip(clip);
            ASSERT_TRUE(
                raster.fillPolygon(polygon.data(), shape.corners, colour & 0xffffffu, alpha));
            ASSERT_EQ(image, expected)
                << shape.corners << " corners within " << shape.reach << ", shape " << n;
        }
    }
}

TEST(DirectImageRaster, ClippedFillsAndLinesStayInsideTheClip) {
    TwoImages images;
    images.draw([](Canvas& canvas) {
        canvas.setClip({8, 6, 31, 27});
        canvas.setPen({PenStyle::None, 1, {}});
        canvas.setBrush(Brush::solid({200, 30, 90}, 153));
        canvas.drawPolygon(std::vector<CanvasPoint>{{-5, -5}, {60, 10}, {20, 50}});
        canvas.setPen({PenStyle::Solid, 1, {0, 0, 255}});
        canvas.drawLine({0, 20}, {49, 20});
        canvas.drawLine({15, 0}, {15, 39});
    });
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            const bool inside = x >= 8 && x < 31 && y >= 6 && y < 27;
            if (!inside) {
                EXPECT_EQ(images.direct.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(images.direct.pixel(8, 20), qRgb(0, 0, 255));
    EXPECT_EQ(images.direct.pixel(30, 20), qRgb(0, 0, 255));
    EXPECT_TRUE(images.differences().empty());
}

TEST(DirectImageRaster, TrianglesSharingEdgesCoverEveryPixelOnce) {
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.setMapping(Canvas::Mapping::Pixels);
        canvas.setPen({PenStyle::None, 1, {}});
        canvas.setBrush(Brush::solid({0, 0, 0}, 128));
        // A fan of thin triangles around (30, 30) tiling the square 5..55.
        std::vector<CanvasPoint> rim;
        for (int x = 5; x < 55; x += 3) rim.push_back({x, 5});
        for (int y = 5; y < 55; y += 7) rim.push_back({55, y});
        for (int x = 55; x > 5; x -= 4) rim.push_back({x, 55});
        for (int y = 55; y > 5; y -= 5) rim.push_back({5, y});
        for (std::size_t i = 0; i < rim.size(); ++i) {
            canvas.drawPolygon(
                std::vector<CanvasPoint>{{30, 30}, rim[i], rim[(i + 1) % rim.size()]});
        }
    }
    const QRgb once = image.pixel(30, 30);
    EXPECT_NE(once, qRgb(255, 255, 255));
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool inside = x >= 5 && x < 55 && y >= 5 && y < 55;
            ASSERT_EQ(image.pixel(x, y), inside ? once : qRgb(255, 255, 255)) << x << "," << y;
        }
    }
}

TEST(DirectImageRaster, LinesCoverBothEndsOnePixelPerStep) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    DirectImageRaster raster(image.bits(), image.width(), image.height(), image.bytesPerLine());
    const struct {
        QPoint from;
        QPoint to;
    } lines[] = {
        {{2, 3}, {30, 11}}, {{35, 1}, {33, 28}}, {{20, 20}, {20, 20}}, {{10, 25}, {0, 15}}};
    int expected = 0;
    for (const auto& line : lines) {
        ASSERT_TRUE(raster.drawLine(line.from, line.to, 0xff0000u));
        EXPECT_EQ(QColor(image.pixel(line.from)), QColor(Qt::red));
        EXPECT_EQ(QColor(image.pixel(line.to)), QColor(Qt::red));
        expected +=
            std::max(std::abs(line.to.x() - line.from.x()), std::abs(line.to.y() - line.from.y())) +
            1;
    }
    int red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) red += image.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(red, expected);
}

// A clip only takes pixels away from a line: lines in every direction drawn
// whole and under clips that cut them into parts agree on every pixel the
// clip keeps.
TEST(DirectImageRaster, ClippedLinesKeepThePixelsOfTheWholeLine) {
    std::mt19937 random(5);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const QRect clips[] = {{10, 8, 40, 30}, {0, 0, 64, 48}, {31, 0, 2, 48}, {0, 23, 64, 1}};
    for (int n = 0; n < 400; ++n) {
        const QPoint from(pick(0, 63), pick(0, 47));
        const QPoint to(pick(0, 63), pick(0, 47));
        QImage whole(64, 48, QImage::Format_RGB32);
        whole.fill(Qt::white);
        DirectImageRaster wholeRaster(whole.bits(), 64, 48, whole.bytesPerLine());
        ASSERT_TRUE(wholeRaster.drawLine(from, to, 0x0000ffu));
        for (const QRect& clip : clips) {
            QImage clipped(64, 48, QImage::Format_RGB32);
            clipped.fill(Qt::white);
            DirectImageRaster raster(clipped.bits(), 64, 48, clipped.bytesPerLine());
            raster.setClip(clip);
            ASSERT_TRUE(raster.drawLine(from, to, 0x0000ffu));
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    ASSERT_EQ(clipped.pixel(x, y),
                              clip.contains(x, y) ? whole.pixel(x, y) : qRgb(255, 255, 255))
                        << "line " << n << " at " << x << "," << y;
        }
    }
}

TEST(DirectImageRaster, FarCoordinatesAreLeftToThePainter) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    DirectImageRaster raster(image.bits(), image.width(), image.height(), image.bytesPerLine());
    EXPECT_FALSE(raster.drawLine({-100000000, 5}, {100000000, 5}, 0));
    const QPoint far[] = {{0, 0}, {1 << 25, 0}, {0, 10}};
    EXPECT_FALSE(raster.fillPolygon(far, 3, 0, 255));
    EXPECT_EQ(image.pixel(3, 5), qRgb(255, 255, 255));

    // Through the canvas they are still drawn.
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        canvas.setMapping(Canvas::Mapping::Pixels);
        canvas.drawLine({-100000000, 5}, {100000000, 5});
    }
    for (int x = 0; x < 40; ++x) EXPECT_EQ(image.pixel(x, 5), qRgb(0, 0, 0)) << x;
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

TEST(DirectImageRaster, StampedEllipsesMatchThePainterPixelForPixel) {
    TwoImages images;
    images.draw([](Canvas& canvas) {
        // Node discs (black rim, white inside), red discs, rims without a fill,
        // fills without a rim, at several sizes, some across the image's edge
        // and some across a clip.
        struct Look {
            Pen pen;
            Brush brush;
        } looks[] = {{Pen{PenStyle::Solid, 1, {0, 0, 0}}, Brush::solid({255, 255, 255})},
                     {Pen{PenStyle::Solid, 1, {255, 0, 0}}, Brush::solid({255, 0, 0})},
                     {Pen{PenStyle::Solid, 1, {0, 0, 255}}, Brush::none()},
                     {Pen{PenStyle::None, 1, {}}, Brush::solid({0, 128, 0})}};
        int k = 0;
        for (const Look& look : looks) {
            canvas.setPen(look.pen);
            canvas.setBrush(look.brush);
            for (int size : {3, 6, 7, 12}) {
                const int x = (k * 11) % 46 - 3, y = (k * 7) % 36 - 2;
                canvas.drawEllipse({x, y, x + size, y + size + k % 2});
                ++k;
            }
        }
        canvas.setClip({10, 10, 30, 25});
        canvas.setPen(Pen{PenStyle::Solid, 1, {0, 0, 0}});
        canvas.setBrush(Brush::solid({255, 255, 255}));
        for (int x = 5; x < 35; x += 4) canvas.drawEllipse({x, 8, x + 7, 15});
    });
    EXPECT_TRUE(images.differences().empty());
}

// Symbols smaller than two pixels: less the pen's pixel their rectangles have
// no or negative width or height, and the painter still draws a few pixels.
TEST(DirectImageRaster, SubPixelSymbolsMatchThePainterPixelForPixel) {
    std::vector<CanvasRect> symbols;
    for (int i = 0; i < 200; ++i) {
        const int x = (i * 13) % 47 - 1, y = (i * 7) % 38 - 1;
        symbols.push_back({x, y, x + i % 3, y + (i / 3) % 3});
    }
    TwoImages images;
    images.draw([&](Canvas& canvas) {
        canvas.setPen(Pen{PenStyle::Solid, 1, {0, 0, 0}});
        canvas.setBrush(Brush::none());
        canvas.drawEllipses(symbols);
        canvas.setBrush(Brush::solid({255, 0, 0}));
        for (const CanvasRect& r : symbols)
            canvas.drawEllipse({r.left + 2, r.top + 1, r.right + 2, r.bottom + 1});
    });
    EXPECT_TRUE(images.differences().empty());
}

// A batch of node symbols filled white with black outlines, then the same
// batch outlined in `outline` under `clip`.
void drawSymbolLayers(Canvas& canvas, const std::vector<CanvasRect>& symbols, CanvasRect clip,
                      Rgb outline) {
    canvas.setPen(Pen{PenStyle::Solid, 1, {0, 0, 0}});
    canvas.setBrush(Brush::solid({255, 255, 255}));
    canvas.drawEllipses(symbols);
    canvas.setClip(clip);
    canvas.setPen(Pen{PenStyle::Solid, 1, outline});
    canvas.setBrush(Brush::none());
    canvas.drawEllipses(symbols);
}

// A batch large enough for repeats to be looked for that has none, as a
// zoomed view's symbols: each at its own place, some overlapping the next,
// some across the image's edge, in two sizes and under a clip.
TEST(DirectImageRaster, BatchedSymbolsAtPlacesOfTheirOwnMatchThePainterPixelForPixel) {
    std::vector<CanvasRect> symbols;
    for (int i = 0; i < 150; ++i) {
        const int x = (i * 7) % 53 - 3, y = (i * 11) % 43 - 3 + i / 53;
        const int size = i % 3 == 0 ? 9 : 6;
        symbols.push_back({x, y, x + size, y + size});
    }
    TwoImages images;
    images.draw([&](Canvas& canvas) {
        drawSymbolLayers(canvas, symbols, {6, 4, 35, 31}, {200, 0, 0});
    });
    EXPECT_TRUE(images.differences().empty());
}

// A layer of node symbols as one batch, large enough for repeats to be looked
// for: symbols drawn again at a place after others overlapped it, in two
// sizes, some across the image's edge, then under a clip; and contour
// pieces, each line with its end pixel in another colour.
TEST(DirectImageRaster, BatchedSymbolsAndEndPixelsMatchThePainterPixelForPixel) {
    std::vector<CanvasRect> symbols;
    for (int i = 0; i < 300; ++i) {
        const int x = (i * 13) % 9 * 5 - 4, y = (i * 7) % 8 * 5 - 3;
        const int size = i < 200 ? 7 : 9;
        symbols.push_back({x, y, x + size, y + size});
    }
    TwoImages images;
    images.draw([&](Canvas& canvas) {
        drawSymbolLayers(canvas, symbols, {7, 5, 33, 29}, {0, 0, 255});
        canvas.clearClip();
        // Straight pieces, where both paths step alike, with their end
        // pixels, some crossed by later pieces and some outside the image.
        canvas.setPen(Pen{PenStyle::Solid, 1, {127, 127, 127}});
        for (int i = 0; i < 40; ++i) {
            const CanvasPoint from{(i * 17) % 50, (i * 11) % 40};
            const CanvasPoint to = i % 2 == 0 ? CanvasPoint{(i * 29) % 54 - 2, from.y}
                                              : CanvasPoint{from.x, (i * 5) % 44 - 2};
            canvas.drawLine(from, to);
            canvas.setPixel(to, {0, 255, 0});
        }
    });
    EXPECT_TRUE(images.differences().empty());
}

}  // namespace
}  // namespace vorn
