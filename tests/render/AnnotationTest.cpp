/*
 * Checks the annotation drawers (title, axes, colour legend, distance scale and right-margin
 * sizing) against a RecordingCanvas, comparing the logged text calls by exact position and font
 * height. A fixture builds DrawContexts on one shared canvas, either for the window or for an
 * image export scaled from image and client widths. Calls accumulate, so tests clear canvas.calls
 * between draws. Expected numbers follow from the fixed world box and transform below and the
 * canvas's fixed text measurements.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/RecordingCanvas.h"
#include "render/Annotation.h"
#include "render/DrawContext.h"

namespace vorn {
namespace {

using Call = RecordingCanvas::Call;
using Kind = RecordingCanvas::Kind;

// A world box of (0, 0) to (1000, 1000) at one twip per metre. Its plot
// rectangle: L 2000, R 3000, T -6999, B -7999 (halves lean toward zero).
constexpr WorldBox kBox{0, 0, 1000, 1000};
constexpr ViewTransform kTransform{-2000, 8000, 1};

// One logged text call reduced to its string, first point and font height; the defaulted == and
// the << below let EXPECT_EQ compare and print whole vectors.
struct Text {
    std::string text;
    CanvasPoint at;
    int height;
    bool operator==(const Text&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Text& t) {
    return out << '"' << t.text << "\" at (" << t.at.x << ", " << t.at.y << ") height " << t.height;
}

class AnnotationTest : public ::testing::Test {
protected:
    DrawContext window() { return DrawContext(canvas, DrawTarget::Window, kTransform, kBox); }
    DrawContext exportImage(int imageWidth, int clientWidth) {
        return DrawContext(canvas, DrawTarget::ExportImage, kTransform, kBox,
                           ExportScaling::forImage(imageWidth, clientWidth));
    }
    // Keeps the order in which text calls were made, so expectations also fix the drawing order.
    std::vector<Text> texts() const {
        std::vector<Text> out;
        for (const Call& c : canvas.callsOf(Kind::Text))
            out.push_back({c.text, c.points.at(0), c.font.height});
        return out;
    }

    RecordingCanvas canvas;
};

TEST_F(AnnotationTest, TitleIsCentredOverThePlotOnAWindowAndPlacedByTheImageWidthOnExport) {
    // The recording canvas measures "Untitled" in the 360 font as 1440 by 360.
    drawTitle(window(), "Untitled", AnnotationFonts::Editor);
    // Window x is plot left 2000, plus half the 1000 plot width, minus half the 1440 text width; y
    // is plot top, plus the 360 text height, plus a 30 gap.
    EXPECT_EQ(texts(),
              (std::vector<Text>{{"Untitled", {2000 + 500 - 720, -6999 + 360 + 30}, 360}}));
    EXPECT_EQ(canvas.calls.back().font.face, "Arial");

    canvas.calls.clear();
    // Plot top -6999 twips is pixel 467 (y down); the image is 800 pixels wide.
    drawTitle(exportImage(800, 800), "Untitled", AnnotationFonts::Editor);
    // On export the title is placed by the image and shrinks to a height of 25 pixels.
    EXPECT_EQ(texts(), (std::vector<Text>{{"Untitled", {320, 467 - 35}, 25}}));
}

TEST_F(AnnotationTest, AxesNameTheCornersOfTheFrame) {
    drawAxes(window(), AnnotationFonts::Editor);
    // In the window the X and Y names come first, then the Y range 80 right of the frame's right
    // edge 3000, then the X range below the frame at -8179.
    EXPECT_EQ(texts(), (std::vector<Text>{{"X", {2495, -8179}, 300},
                                          {"Y", {3080, -7359}, 300},
                                          {"1000.000", {3080, -6859}, 240},
                                          {"0.000", {3080, -7859}, 240},
                                          {"1000.000", {2700, -8179}, 240},
                                          {"0.000", {1700, -8179}, 240}}));

    canvas.calls.clear();
    // In pixels the plot is left 133, top 467, right 200, bottom 533; the
    // mesh generator's fonts are the smaller ones.
    drawAxes(exportImage(800, 800), AnnotationFonts::MeshGenerator);
    // Export lists the X range before the Y range, and each minimum before its maximum, in
    // 15-pixel labels.
    EXPECT_EQ(texts(), (std::vector<Text>{{"X", {166, 535}, 20},
                                          {"Y", {204, 500}, 20},
                                          {"0.000", {133, 536}, 15},
                                          {"1000.000", {197, 536}, 15},
                                          {"1000.000", {202, 467}, 15},
                                          {"0.000", {202, 523}, 15}}));
}

TEST_F(AnnotationTest, RightMarginGrowsToHoldTheWidestYLabelBesideTheFrame) {
    // The recording canvas measures 240-high text at 120 per character.
    const WorldBox survey{499884.0, 4999883.0, 501024.0, 5000698.0};
    // "5000698.000" plus a spare digit is 12 characters: 1440, after the 80 offset.
    EXPECT_EQ(rightMarginForAxes(canvas, DrawTarget::Window, survey, 1080), 80 + 1440);
    EXPECT_EQ(rightMarginForAxes(canvas, DrawTarget::Printer, survey, 1080), 80 + 1440);
    // Short labels ("10.000" and a spare digit: 840) and export images keep
    // the margin they were given.
    EXPECT_EQ(rightMarginForAxes(canvas, DrawTarget::Window, WorldBox{0, 0, 10, 10}, 1080), 1080);
    EXPECT_EQ(rightMarginForAxes(canvas, DrawTarget::ExportImage, survey, 1080), 1080);
}

TEST_F(AnnotationTest, LegendLabelsTheOddBoxesWithTheirLowerValues) {
    // Range 10 to 30 with step 1 gives 21 boxes, g = 21 down to 1, drawn top to bottom. Palette
    // entry g has green g, so each box's brush traces back to its index.
    ColourRange range;
    range.minimum = 10;
    range.maximum = 30;
    range.step = 1;
    Palette palette{};
    for (int g = 0; g < 22; ++g)
        palette[static_cast<std::size_t>(g)] = Rgb{0, static_cast<std::uint8_t>(g), 0};
    drawColourLegend(window(), "Bed Elevation", range, palette, AnnotationFonts::Editor);

    std::vector<Text> expected{{"Bed Elevation", {360, -360}, 300}};
    // Only odd g get a label, 11 in all, each worth 10 + (g - 1) and set at x 910 at the middle
    // height of its box: g 21 gives 30.00 at y -800, inside the box from -900 to -700.
    for (int g = 21; g >= 1; g -= 2) {
        char label[16];
        std::snprintf(label, sizeof label, "%.2f", 10.0 + (g - 1));
        expected.push_back({label, {910, 200 * g - 5000}, 240});
    }
    EXPECT_EQ(texts(), expected);
    EXPECT_EQ(expected[1].text, "30.00");
    EXPECT_EQ(expected.back().text, "10.00");

    const auto boxes = canvas.callsOf(Kind::Rectangle);
    ASSERT_EQ(boxes.size(), 21u);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int g = 21 - static_cast<int>(i);
        EXPECT_EQ(boxes[i].brush, Brush::solid(palette[static_cast<std::size_t>(g)])) << g;
        // Boxes are filled with no outline.
        EXPECT_EQ(boxes[i].pen.style, PenStyle::None) << g;
    }
    EXPECT_EQ(boxes.front().rect, (CanvasRect{360, -900, 860, -700}));
    EXPECT_EQ(boxes.back().rect, (CanvasRect{360, -4900, 860, -4700}));
}

// Box and label coordinates are pixel positions multiplied by the whole enlargement 2, while the
// heading keeps its unscaled pixel position and a height of 25. With minimum 0 and step 1, the top
// box is labelled 20.00.
TEST_F(AnnotationTest, ExportLegendIsSpreadByTheWholeEnlargementButItsHeadingIsNot) {
    ColourRange range;
    range.minimum = 0;
    range.step = 1;
    // 2000 pixels from an 800-pixel window: enlargement 2.5, whole number 2.
    drawColourLegend(exportImage(2000, 800), "Ice Thickness", range, Palette{},
                     AnnotationFonts::Editor);
    const auto boxes = canvas.callsOf(Kind::Rectangle);
    ASSERT_EQ(boxes.size(), 21u);
    // (360, -900) is pixel (24, 60), (860, -700) is (57, 47).
    EXPECT_EQ(boxes.front().rect, (CanvasRect{48, 120, 114, 94}));
    const auto written = texts();
    // The heading plus the 11 odd-box labels.
    ASSERT_EQ(written.size(), 12u);
    EXPECT_EQ(written[0], (Text{"Ice Thickness", {24, 24}, 25}));
    // (910, -800) is pixel (61, 53).
    EXPECT_EQ(written[1], (Text{"20.00", {122, 106}, 16}));
}

// Draws once alone and once below a legend, which moves everything 4700 down. The canvas starts
// with a dotted red pen, so the check shows the scale sets its own solid black pen.
TEST_F(AnnotationTest, DistanceScaleSitsBelowTheLegendWhenOneWasDrawn) {
    for (const bool legend : {false, true}) {
        SCOPED_TRACE(legend ? "below the legend" : "alone");
        canvas.calls.clear();
        canvas.setPen(Pen{PenStyle::Dotted, 1, {255, 0, 0}});
        drawDistanceScale(window(), 100.0, legend);
        const int y = -780 - (legend ? 4700 : 0);

        const auto lines = canvas.callsOf(Kind::Line);
        // One bar, three 80-long major ticks at 0, 50 and 100 twips, and ten 40-long minor ticks
        // every 10 from the start.
        ASSERT_EQ(lines.size(), 14u);
        for (const Call& c : lines) EXPECT_EQ(c.pen, (Pen{PenStyle::Solid, 1, {0, 0, 0}}));
        // The end is the logical position 100 m east of the start's world point.
        EXPECT_EQ(lines[0].points, (std::vector<CanvasPoint>{{360, y}, {460, y + 1}}));
        for (int i = 0; i <= 2; ++i)
            EXPECT_EQ(lines[static_cast<std::size_t>(1 + i)].points,
                      (std::vector<CanvasPoint>{{360 + 50 * i, y}, {360 + 50 * i, y + 80}}));
        for (int j = 0; j <= 9; ++j)
            EXPECT_EQ(lines[static_cast<std::size_t>(4 + j)].points,
                      (std::vector<CanvasPoint>{{360 + 10 * j, y}, {360 + 10 * j, y + 40}}));

        const int offset = legend ? 4700 : 0;
        EXPECT_EQ(texts(), (std::vector<Text>{{"Scale", {360, -360 - offset}, 300},
                                              {"100.0 m", {360, -800 - offset}, 240}}));
    }
}

// With zero length all ticks share x 360, and the line count stays at 14.
TEST_F(AnnotationTest, ZeroLengthScaleStacksEveryTickAtItsStart) {
    drawDistanceScale(window(), 0.0, false);
    const auto lines = canvas.callsOf(Kind::Line);
    ASSERT_EQ(lines.size(), 14u);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].points[0].x, 360);
    EXPECT_EQ(texts().back().text, "0.0 m");
}

}  // namespace
}  // namespace vorn
