/*
 * Tests triangle shading and the shading and contour layers by drawing onto a RecordingCanvas and
 * checking the recorded polygon, line and pixel calls. A triangle is either shaded directly from
 * three standalone nodes through shade, or built into the fixture's Tin with node and triangle and
 * then drawn with drawShadingLayer. Palette entry k has red channel k, so binsOf can read each
 * fill's bin from its colour. areaOf adds up band areas to show that the bands tile the triangle
 * with no gaps or overlaps. Each test reads only the calls recorded since the canvas was last
 * cleared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/ContourSet.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/Triangle.h"
#include "platform/RecordingCanvas.h"
#include "render/DrawContext.h"
#include "render/Shading.h"

namespace vorn {
namespace {

using Call = RecordingCanvas::Call;
using Kind = RecordingCanvas::Kind;

// One metre is one twip and logical = world, so positions read off directly.
constexpr ViewTransform kIdentity{0, 0, 1};
// Holds the test triangle (0, 0), (1000, 0), (0, 1000), whose area is 500000.
constexpr WorldBox kBox{0, 0, 1000, 1000};

// Entry k is (k, 0, 0): a fill's red channel names its bin.
Palette binPalette() {
    // Entries 0 and 21 hold the bins the cases below expect for values below and above a user
    // range, and 1 to 20 hold the bins inside it.
    Palette p{};
    for (int k = 0; k < 22; ++k)
        p[static_cast<std::size_t>(k)] = Rgb{static_cast<std::uint8_t>(k), 0, 0};
    return p;
}

// Twenty equal steps, so 0..10 gives a step of 0.5, and bin k covers 0.5 (k - 1) to 0.5 k.
ColourRange automaticRange(double minimum, double maximum) {
    ColourRange r;
    r.minimum = minimum;
    r.maximum = maximum;
    r.step = (maximum - minimum) / 20;
    r.automatic = true;
    return r;
}

std::vector<int> binsOf(const std::vector<Call>& polygons) {
    std::vector<int> bins;
    for (const Call& c : polygons) bins.push_back(c.brush.colour.red);
    return bins;
}

// Uses the shoelace formula. The products are taken in double so that large coordinates cannot
// overflow int, and the absolute value makes the result the same for either winding. For example,
// (0, 0), (1000, 0), (0, 1000) gives twice = 1000000 and an area of 500000.
double areaOf(const std::vector<CanvasPoint>& points) {
    double twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CanvasPoint& a = points[i];
        const CanvasPoint& b = points[(i + 1) % points.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::fabs(twice) / 2;
}

// shallow is declared before tin because tin is constructed from it, and members are initialised
// in declaration order.
class ShadingTest : public ::testing::Test {
protected:
    DrawContext window(const WorldBox& box = kBox) {
        return DrawContext(canvas, DrawTarget::Window, kIdentity, box);
    }
    // Uses layer 1 and the fixed right triangle from kBox, with z0, z1 and z2 at (0, 0), (1000, 0)
    // and (0, 1000).
    void shade(double z0, double z1, double z2, const ColourRange& range, int opacity = 153) {
        const Node a(1, 0, 0, z0), b(2, 1000, 0, z1), c(3, 0, 1000, z2);
        shadeTriangle(window(), a, b, c, 1, range, palette, opacity);
    }
    // newNode takes only x and y, so setPosition is called afterwards to give the node its height.
    Node* node(double x, double y, double z) {
        Node* n = tin.newNode(x, y);
        n->setPosition(x, y, z);
        return n;
    }
    Triangle* triangle(Node* a, Node* b, Node* c) {
        // Ids follow the count, so they run 1, 2, 3 in the order of creation.
        auto* t = new Triangle(tin.triangles.count() + 1, a, b, c);
        tin.triangles.append(t);
        return t;
    }
    std::vector<Call> polygons() const { return canvas.callsOf(Kind::Polygon); }

    Palette palette = binPalette();
    Shallow shallow;
    Tin tin{shallow};
    RecordingCanvas canvas;
};

TEST_F(ShadingTest, AgreeingCornersFillOnceWithTheirBinIncludingTheRangeEnds) {
    struct Case {
        const char* what;
        double value;
        ColourRange range;
        int bin;
    };
    const Case cases[] = {
        {"automatic maximum belongs to the top bin", 10, automaticRange(0, 10), 20},
        {"automatic minimum is the first bin", 0, automaticRange(0, 10), 1},
        {"above an automatic range stays in the top bin", 12, automaticRange(0, 10), 20},
        {"above a user range is white", 3, ColourRange::user(0, 2), 21},
        {"below a range is white", -1, ColourRange::user(0, 2), 0},
    };
    for (const Case& c : cases) {
        // Clearing the canvas between cases keeps each case's single fill apart from the ones
        // before it.
        canvas.calls.clear();
        shade(c.value, c.value, c.value, c.range, 60);
        const auto fills = polygons();
        ASSERT_EQ(fills.size(), 1u) << c.what;
        EXPECT_EQ(fills[0].brush, Brush::solid(palette[static_cast<std::size_t>(c.bin)], 60))
            << c.what;
        EXPECT_EQ(fills[0].pen.style, PenStyle::None) << c.what;
        // A uniform value yields one unoutlined fill that is the triangle itself, carrying the
        // requested opacity of 60.
        EXPECT_EQ(fills[0].points, (std::vector<CanvasPoint>{{0, 0}, {1000, 0}, {0, 1000}}))
            << c.what;
    }
}

// The value grows with x only (z = x / 100), so band k of the range 0..10 is
// the strip 50 (k - 1) <= x < 50 k of the triangle.
TEST_F(ShadingTest, BandsFollowTheIsoLinesInAscendingBinsAndTileTheTriangle) {
    shade(0, 10, 0, automaticRange(0, 10));
    const auto fills = polygons();
    ASSERT_EQ(fills.size(), 20u);
    double area = 0;
    for (std::size_t i = 0; i < fills.size(); ++i) {
        const int bin = static_cast<int>(i) + 1;
        EXPECT_EQ(fills[i].brush.colour.red, bin);
        const auto& points = fills[i].points;
        ASSERT_GE(points.size(), 3u);
        ASSERT_LE(points.size(), 5u);
        // These sentinels lie outside every coordinate of the triangle, so the first point
        // replaces both.
        int low = 1000000, high = -1000000;
        for (const CanvasPoint& p : points) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        EXPECT_EQ(low, 50 * (bin - 1)) << "bin " << bin;
        EXPECT_EQ(high, 50 * bin) << "bin " << bin;
        area += areaOf(points);
    }
    // Neighbouring bands share their crossing points exactly, so nothing is
    // lost or filled twice.
    EXPECT_DOUBLE_EQ(area, 500000.0);
}

// Both out-of-range bands appear here, so the fills cover all 22 bins, from 0 for below the range
// to 21 for above it, in ascending order.
TEST_F(ShadingTest, PartsBeyondAUserRangeAreTheirOwnWhiteBands) {
    // Corner values -1 and 3 over 0..2: the band below and the band above
    // the range come first and last.
    shade(-1, 3, 1, ColourRange::user(0, 2));
    const auto bins = binsOf(polygons());
    ASSERT_EQ(bins.size(), 22u);
    for (int k = 0; k < 22; ++k) EXPECT_EQ(bins[static_cast<std::size_t>(k)], k);
    double area = 0;
    for (const Call& c : polygons()) area += areaOf(c.points);
    EXPECT_DOUBLE_EQ(area, 500000.0);
}

// The expected points imply 15 world units per pixel, with y flipped: (1500, 0) becomes (100, 0)
// and (0, -3000) becomes (0, 200).
TEST_F(ShadingTest, ExportImageFillsInPixelsWithYDown) {
    const Node a(1, 0, 0, 5), b(2, 1500, 0, 5), c(3, 0, -3000, 5);
    const DrawContext image(canvas, DrawTarget::ExportImage, kIdentity, kBox);
    shadeTriangle(image, a, b, c, 1, automaticRange(0, 10), palette, 255);
    const auto fills = polygons();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].points, (std::vector<CanvasPoint>{{0, 0}, {100, 0}, {0, 200}}));
}

// A view of (0, 0) to (100, 100), diagonal about 141.4, inside a huge triangle.
TEST_F(ShadingTest, FarCornersArePulledInToTheBoxDiagonal) {
    const WorldBox box{0, 0, 100, 100};
    const double diagonal = std::hypot(100.0, 100.0);
    // z = y everywhere: the corner pulled in toward (50, 1e6) carries about
    // 191, inside the user range 0..200; the far corner's own value would be
    // above it (bin 21).
    triangle(node(50, 50, 50), node(1e6, 50, 50), node(50, 1e6, 1e6));
    drawShadingLayer(window(box), tin, 1, ColourRange::user(0, 200), palette, 153);
    const auto fills = polygons();
    ASSERT_FALSE(fills.empty());
    std::vector<int> expected;
    // The inside corner's value of 50 starts the run at bin 6, and the pulled-in value of 191 ends
    // it at bin 20; this is consistent with twenty bins of 10 over 0..200.
    for (int k = 6; k <= 20; ++k) expected.push_back(k);
    EXPECT_EQ(binsOf(fills), expected);
    int top = 0;
    for (const Call& c : fills)
        for (const CanvasPoint& p : c.points) {
            EXPECT_LE(std::hypot(p.x - 50.0, p.y - 50.0), diagonal + 1) << p.x << ", " << p.y;
            top = std::max(top, p.y);
        }
    // 50 plus the diagonal of 141.4 is 191.4, which rounds to 191.
    EXPECT_EQ(top, 191);
}

// With z uniform at 1, each piece is a single fill. The far corner is pulled in separately toward
// each inside corner, giving two points and a quadrilateral that is drawn as two triangles sharing
// q.
TEST_F(ShadingTest, TwoCornersInsideShadeTwoTrianglesWithinTheDiagonalOfEach) {
    const WorldBox box{0, 0, 100, 100};
    const double diagonal = std::hypot(100.0, 100.0);
    Node* k = node(40, 50, 1);
    Node* m = node(60, 50, 1);
    triangle(k, m, node(50, 1e6, 1));
    drawShadingLayer(window(box), tin, 1, ColourRange::user(0, 2), palette, 153);
    const auto fills = polygons();
    ASSERT_EQ(fills.size(), 2u);
    // (k, m, q) then (m, p, q): q within the diagonal of k, p within it of m.
    const CanvasPoint q = fills[0].points[2];
    const CanvasPoint p = fills[1].points[1];
    EXPECT_EQ(fills[0].points[0], (CanvasPoint{40, 50}));
    EXPECT_EQ(fills[0].points[1], (CanvasPoint{60, 50}));
    EXPECT_EQ(fills[1].points[0], (CanvasPoint{60, 50}));
    EXPECT_EQ(fills[1].points[2], q);
    EXPECT_NEAR(std::hypot(q.x - 40.0, q.y - 50.0), diagonal, 1.0);
    EXPECT_NEAR(std::hypot(p.x - 60.0, p.y - 50.0), diagonal, 1.0);
    EXPECT_GT(q.y, 50);
    EXPECT_GT(p.y, 50);
}

// Only the first triangle qualifies: it is active and has a corner strictly inside the view.
TEST_F(ShadingTest, OnlyActiveTrianglesWithACornerInsideAreShaded) {
    const WorldBox box{0, 0, 100, 100};
    triangle(node(10, 10, 1), node(20, 10, 1), node(10, 20, 1));
    // Covers the whole view with every corner outside it.
    triangle(node(-1000, -1000, 1), node(3000, -1000, 1), node(-1000, 3000, 1));
    // Inside, but not part of the triangulated region.
    triangle(node(30, 30, 1), node(40, 30, 1), node(30, 40, 1))->status =
        toCode(ElementStatus::Inactive);
    // A corner on the frame counts as outside.
    triangle(node(0, 50, 1), node(-10, 40, 1), node(-10, 60, 1));
    drawShadingLayer(window(box), tin, 1, ColourRange::user(0, 2), palette, 153);
    const auto fills = polygons();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].points, (std::vector<CanvasPoint>{{10, 10}, {20, 10}, {10, 20}}));
}

TEST_F(ShadingTest, ContourPiecesNeedAnEndInsideAndMarkTheirSecondEndGreen) {
    // The lambda gives every node and segment id 1, because only their positions matter to
    // drawContourLayer.
    ContourSet contours(tin, 1.0, 1);  // no nodes: an empty set to fill by hand
    auto piece = [&](double x0, double y0, double x1, double y1) {
        auto* a = new Node(1, x0, y0, 0);
        auto* b = new Node(1, x1, y1, 0);
        contours.contourNodes.append(a);
        contours.contourNodes.append(b);
        contours.contourSegments.append(new Segment(1, a, b));
    };
    piece(10, 10, 20, 20);
    piece(-10, 500, 1500, 500);  // crosses the view with both ends outside
    piece(900, 900, 1200, 1300);
    const Pen grey{PenStyle::Solid, 1, {127, 127, 127}};
    // The line is expected to use this pen, which shows that the layer draws with whatever pen the
    // canvas already holds.
    canvas.setPen(grey);
    drawContourLayer(window(), contours);

    // Four calls means two pieces, each a line followed by a pixel. The piece with both ends
    // outside is skipped, and the setPen call is not among the recorded calls.
    ASSERT_EQ(canvas.calls.size(), 4u);
    const Rgb green{0, 255, 0};
    EXPECT_EQ(canvas.calls[0].kind, Kind::Line);
    EXPECT_EQ(canvas.calls[0].points, (std::vector<CanvasPoint>{{10, 10}, {20, 20}}));
    EXPECT_EQ(canvas.calls[0].pen, grey);
    EXPECT_EQ(canvas.calls[1].kind, Kind::Pixel);
    EXPECT_EQ(canvas.calls[1].points, (std::vector<CanvasPoint>{{20, 20}}));
    EXPECT_EQ(canvas.calls[1].colour, green);
    // The third piece is drawn in full even though its second end, (1200, 1300), lies outside the
    // box, because its first end is inside.
    EXPECT_EQ(canvas.calls[2].points, (std::vector<CanvasPoint>{{900, 900}, {1200, 1300}}));
    EXPECT_EQ(canvas.calls[3].points, (std::vector<CanvasPoint>{{1200, 1300}}));
    EXPECT_EQ(canvas.calls[3].colour, green);
}

}  // namespace
}  // namespace vorn
