/*
 * Tests the free drawing functions of SceneLayers and the stepping of NodeSymbolStyle on a
 * RecordingCanvas. Every DrawContext shares one world box and transform. window() draws in logical
 * twips and exportImage() in image pixels at enlargement 2.5. Expected points come from each
 * context's at(), so one case list checks both units. Each segment() gets two fresh nodes, so no
 * two segments share an end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "model/Node.h"
#include "model/Segment.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "platform/RecordingCanvas.h"
#include "render/DrawContext.h"
#include "render/SceneLayers.h"

namespace vorn {
namespace {

using Kind = RecordingCanvas::Kind;

// A world box of (0, 0) to (100, 100) drawn at 8 twips per metre; its corners
// fall on logical x 360 and 1160, y -359 and -1159 (halves lean toward zero).
constexpr WorldBox kBox{0, 0, 100, 100};
// x 0 maps to (0 + 45) / 0.125 = 360 and x 100 to 145 / 0.125 = 1160.
constexpr ViewTransform kTransform{-45.0, 145.0, 0.125};

class SceneLayersTest : public ::testing::Test {
protected:
    // Status defaults to 0; the deleted-cross test passes 3.
    Node* node(double x, double y, int status = 0) {
        Node* n = tin.newNode(x, y);
        n->status = status;
        return n;
    }
    void segment(ItemList& list, double x0, double y0, double x1, double y1) {
        list.append(new Segment(list.count() + 1, node(x0, y0), node(x1, y1)));
    }
    DrawContext window() { return DrawContext(canvas, DrawTarget::Window, kTransform, kBox); }
    // forImage(2000, 800) gives an enlargement of 2000 / 800 = 2.5.
    DrawContext exportImage() {
        return DrawContext(canvas, DrawTarget::ExportImage, kTransform, kBox,
                           ExportScaling::forImage(2000, 800));
    }
    std::vector<RecordingCanvas::Call> lines() const { return canvas.callsOf(Kind::Line); }

    Shallow shallow;
    Tin tin{shallow};
    RecordingCanvas canvas;
};

// One edge and where its clipped ends should land; a case with no clipped ends must produce no
// line.
struct EdgeCase {
    const char* what;
    WorldPoint from, to;
    std::optional<WorldPoint> clippedFrom, clippedTo;  // nothing: not drawn
};

// "through a corner only" lies on y = x + 100 and meets the box only at (0, 100), and "on a side"
// runs along the top edge; neither is drawn. "touches a corner" lies on y = 100 - x, passes that
// corner into the box and is cut there.
TEST_F(SceneLayersTest, EdgesAreClippedToTheBoxWithTheirCutEndsOnTheFrame) {
    const std::vector<EdgeCase> cases = {
        {"inside", {10, 10}, {90, 80}, WorldPoint{10, 10}, WorldPoint{90, 80}},
        {"across", {-50, 30}, {150, 30}, WorldPoint{0, 30}, WorldPoint{100, 30}},
        {"down through", {40, 170}, {40, -70}, WorldPoint{40, 100}, WorldPoint{40, 0}},
        {"one end in", {50, 50}, {50, 250}, WorldPoint{50, 50}, WorldPoint{50, 100}},
        {"diagonal", {-10, -10}, {110, 110}, WorldPoint{0, 0}, WorldPoint{100, 100}},
        {"through a corner only", {-20, 80}, {40, 140}, std::nullopt, std::nullopt},
        {"misses", {-20, 70}, {20, 150}, std::nullopt, std::nullopt},
        {"beside", {120, -10}, {130, 110}, std::nullopt, std::nullopt},
        {"on a side", {-10, 100}, {110, 100}, std::nullopt, std::nullopt},
        {"touches a corner", {-10, 110}, {10, 90}, WorldPoint{0, 100}, WorldPoint{10, 90}},
    };
    for (const EdgeCase& c : cases) segment(tin.sides, c.from.x, c.from.y, c.to.x, c.to.y);
    // "touches a corner" runs from outside through the corner into the box.
    // In twips on a window and in pixels on an export image alike.
    for (const DrawContext& context : {window(), exportImage()}) {
        canvas.calls.clear();
        drawClippedEdges(context, tin.sides);
        // Expected lines keep case order, so clipping must neither reorder nor drop an edge that
        // enters the box.
        std::vector<std::vector<CanvasPoint>> expected;
        for (const EdgeCase& c : cases) {
            if (!c.clippedFrom) continue;
            expected.push_back({context.at(c.clippedFrom->x, c.clippedFrom->y),
                                context.at(c.clippedTo->x, c.clippedTo->y)});
        }
        std::vector<std::vector<CanvasPoint>> drawn;
        for (const auto& call : lines()) drawn.push_back(call.points);
        EXPECT_EQ(drawn, expected) << (context.exportImage() ? "export image" : "window");
        // In the window, the across edge cut at y 30 spans x 360 to 1160, and the vertical one at
        // x 40 spans y -359 to -1159, which are the frame's own coordinates.
        if (!context.exportImage() && drawn.size() >= 3) {
            // Cut ends on the sides share the frame's lines.
            EXPECT_EQ(drawn[1], (std::vector<CanvasPoint>{{360, -919}, {1160, -919}}));
            EXPECT_EQ(drawn[2], (std::vector<CanvasPoint>{{680, -359}, {680, -1159}}));
        }
    }
}

// Only segments with an end strictly inside are drawn, and they are drawn uncut. A segment
// crossing with both ends out is dropped, as is one with both ends on the border. Either end may
// be the inside one.
TEST_F(SceneLayersTest, SegmentsNeedAnEndStrictlyInsideAndAreDrawnWhole) {
    segment(tin.breaklines, -50, 30, 150, 30);  // crosses the view, both ends out
    segment(tin.breaklines, 0, 50, 100, 50);    // both ends on the border
    segment(tin.breaklines, 50, 50, 50, 250);   // one end in: drawn end to end
    segment(tin.breaklines, 120, 10, 20, 20);   // the second end in
    const DrawContext context = window();
    drawSegmentsWithAnEndInside(context, tin.breaklines);

    const auto drawn = lines();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].points, (std::vector<CanvasPoint>{context.at(50, 50), context.at(50, 250)}));
    EXPECT_EQ(drawn[1].points, (std::vector<CanvasPoint>{context.at(120, 10), context.at(20, 20)}));

    // The same crossing line as a triangle edge is drawn, cut at the frame.
    segment(tin.sides, -50, 30, 150, 30);
    // drawClippedEdges keeps the same crossing line and cuts it to x 0 and 100.
    canvas.calls.clear();
    drawClippedEdges(context, tin.sides);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].points,
              (std::vector<CanvasPoint>{context.at(0, 30), context.at(100, 30)}));
}

TEST_F(SceneLayersTest, LayersOfManyLinesReachTheCanvasWhole) {
    constexpr int kEdges = 10007;  // more than one batch, and not a whole number of them
    // y runs from 0.005 to 0.005 + 10006 × 0.0099 ≈ 99.07, so every edge lies inside in y and is
    // cut at x 0 and 100.
    for (int i = 0; i < kEdges; ++i) {
        const double y = 0.005 + i * 0.0099;
        segment(tin.sides, -5, y, 105, y);
    }
    // Every line must carry the pen set on the canvas beforehand.
    canvas.setPen(Pen{PenStyle::Solid, 1, {127, 127, 127}});
    drawClippedEdges(window(), tin.sides);
    const auto drawn = lines();
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(kEdges));
    for (const auto& call : drawn) EXPECT_EQ(call.pen.colour, (Rgb{127, 127, 127}));
    // The last line starts at the clipped x 0 of the last edge, which shows that the final partial
    // batch was drawn and kept in order.
    EXPECT_EQ(drawn.back().points[0], window().at(0, 0.005 + (kEdges - 1) * 0.0099));
}

// From the default 45/46, one increase gives 50/55, and normalNodeSize restores 45/46. Eight
// decreases of 5 reach 5/6, and a ninth fails because 5 is below 7. From 10/15 one decrease
// succeeds to 5/10, and after that decrease returns false and leaves the sizes unchanged.
TEST(NodeSymbolStyleTest, SizesStepByFiveAndStopShrinkingBelowSeven) {
    NodeSymbolStyle style;
    style.increaseNodeSize();
    EXPECT_EQ(style.lowHalf, 50);
    EXPECT_EQ(style.highHalf, 55);
    style.normalNodeSize();
    EXPECT_EQ(style.lowHalf, 45);
    EXPECT_EQ(style.highHalf, 46);

    int shrinks = 0;
    while (style.decreaseNodeSize()) ++shrinks;
    EXPECT_EQ(shrinks, 8);  // 45/46 down to 5/6
    EXPECT_EQ(style.lowHalf, 5);
    EXPECT_EQ(style.highHalf, 6);

    style.increaseNodeSize();  // 10/15: both at least 7 again
    EXPECT_TRUE(style.decreaseNodeSize());
    EXPECT_EQ(style.lowHalf, 5);
    EXPECT_EQ(style.highHalf, 10);
    EXPECT_FALSE(style.decreaseNodeSize());
    EXPECT_EQ(style.highHalf, 10);
}

// Decreasing from the default gives width 1 yet marks the width as set. normalLineWidth resets the
// width to 1 and clears the flag. defaultColours clears both colour flags but not the width flag.
TEST(NodeSymbolStyleTest, LineWidthAndColourFlags) {
    NodeSymbolStyle style;
    style.decreaseLineWidth();
    EXPECT_EQ(style.lineWidth, 1);
    EXPECT_TRUE(style.lineWidthSet);
    style.increaseLineWidth();
    style.increaseLineWidth();
    EXPECT_EQ(style.lineWidth, 3);
    style.decreaseLineWidth();
    EXPECT_EQ(style.lineWidth, 2);
    EXPECT_TRUE(style.lineWidthSet);
    style.normalLineWidth();
    EXPECT_EQ(style.lineWidth, 1);
    EXPECT_FALSE(style.lineWidthSet);

    style.nodeColourSet = style.lineColourSet = style.lineWidthSet = true;
    style.defaultColours();
    EXPECT_FALSE(style.nodeColourSet);
    EXPECT_FALSE(style.lineColourSet);
    EXPECT_TRUE(style.lineWidthSet);
}

// The plain symbol is an Ellipse from p minus lowHalf to p plus highHalf on both axes. Setting a
// node colour replaces it with a FrameEllipse rim of thickness 20 in that colour.
TEST_F(SceneLayersTest, NodeSymbolSpansItsHalfSizesOrIsAColouredRim) {
    const Node* n = node(50, 50);
    const DrawContext context = window();
    const CanvasPoint p = context.at(50, 50);
    NodeSymbolStyle style;
    style.increaseNodeSize();
    drawNodeSymbol(context, *n, style);
    ASSERT_EQ(canvas.callsOf(Kind::Ellipse).size(), 1u);
    EXPECT_EQ(canvas.callsOf(Kind::Ellipse)[0].rect,
              (CanvasRect{p.x - 50, p.y - 50, p.x + 55, p.y + 55}));

    canvas.calls.clear();
    style.nodeColourSet = true;
    style.nodeColour = {10, 200, 30};
    drawNodeSymbol(context, *n, style);
    EXPECT_TRUE(canvas.callsOf(Kind::Ellipse).empty());
    const auto rims = canvas.callsOf(Kind::FrameEllipse);
    ASSERT_EQ(rims.size(), 1u);
    EXPECT_EQ(rims[0].colour, (Rgb{10, 200, 30}));
    EXPECT_EQ(rims[0].thickness, 20);
    EXPECT_EQ(rims[0].rect, (CanvasRect{p.x - 50, p.y - 50, p.x + 55, p.y + 55}));

    // On an export image the rim and the half-sizes are image pixels:
    // enlargement 2.5 at 15 twips per pixel.
    canvas.calls.clear();
    const DrawContext image = exportImage();
    drawNodeSymbol(image, *n, style);
    const auto scaled = canvas.callsOf(Kind::FrameEllipse);
    ASSERT_EQ(scaled.size(), 1u);
    const CanvasPoint q = image.at(50, 50);
    // In pixels, 20 / 15 × 2.5 ≈ 3.33 gives thickness 3. The halves 50 and 55 give 8.33 and 9.17,
    // so 8 and 9, and the vertical offsets change sign from the window case.
    EXPECT_EQ(scaled[0].thickness, 3);
    EXPECT_EQ(scaled[0].rect, (CanvasRect{q.x - 8, q.y + 8, q.x + 9, q.y - 9}));
}

// Two red diagonals, solid and 1 wide, each reach 75 twips from the node in both directions and
// cross at it.
TEST_F(SceneLayersTest, DeletedCrossIsTwoRedDiagonals) {
    const Node* n = node(20, 70, 3);
    const DrawContext context = window();
    const CanvasPoint p = context.at(20, 70);
    drawDeletedCross(context, *n);
    const auto drawn = lines();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].points,
              (std::vector<CanvasPoint>{{p.x - 75, p.y - 75}, {p.x + 75, p.y + 75}}));
    EXPECT_EQ(drawn[1].points,
              (std::vector<CanvasPoint>{{p.x - 75, p.y + 75}, {p.x + 75, p.y - 75}}));
    for (const auto& call : drawn) EXPECT_EQ(call.pen, (Pen{PenStyle::Solid, 1, {255, 0, 0}}));
}

// The frame is one closed polyline of five points starting at (360, -1159), drawn in solid black
// whatever pen was set before.
TEST_F(SceneLayersTest, FrameAndExportMargins) {
    canvas.setPen(Pen{PenStyle::Dotted, 1, {255, 0, 0}});
    drawFrame(window());
    const auto frame = canvas.callsOf(Kind::Polyline);
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0].points,
              (std::vector<CanvasPoint>{
                  {360, -1159}, {360, -359}, {1160, -359}, {1160, -1159}, {360, -1159}}));
    EXPECT_EQ(frame[0].pen, (Pen{PenStyle::Solid, 1, {0, 0, 0}}));

    // In image pixels the plot spans 24..77 across and down.
    canvas.calls.clear();
    const DrawContext image = exportImage();
    drawFrame(image);
    // On the image the frame pen is 3 pixels wide.
    EXPECT_EQ(canvas.callsOf(Kind::Polyline)[0].pen.width, 3);
    paintExportMargins(image);
    const auto strips = canvas.callsOf(Kind::FillRectangle);
    ASSERT_EQ(strips.size(), 4u);
    // White strips run left, top, right and bottom; the right and bottom strips start at 78, one
    // past the plot's last pixel 77, and all reach the edge of the 800 by 600 canvas.
    const std::vector<CanvasRect> expected = {
        {0, 0, 24, 600}, {0, 0, 800, 24}, {78, 0, 800, 600}, {0, 78, 800, 600}};
    for (std::size_t i = 0; i < strips.size(); ++i) {
        EXPECT_EQ(strips[i].rect, expected[i]);
        EXPECT_EQ(strips[i].colour, (Rgb{255, 255, 255}));
    }
}

}  // namespace
}  // namespace vorn
