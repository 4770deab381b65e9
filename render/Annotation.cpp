/*
 * Draws the text and symbols around the plot on the context's canvas, placed from the plot
 * rectangle or from logical points near the base margin. Each function has two regimes: window,
 * printer or metafile in logical twips with y growing upward, and export image in pixels with y
 * growing downward. rightMarginForAxes draws nothing; it only measures, and it leaves its 240-twip
 * font selected.
 */
#include "render/Annotation.h"

#include <algorithm>
#include <cstdio>

#include "render/DrawContext.h"

namespace vorn {

namespace {

constexpr const char* kFace = "Arial";

// The y-axis labels start this far right of the frame (window, printer, metafile).
constexpr int kAxisLabelOffset = 80;

// Character cell heights: twips on a window, printer or metafile, pixels on an
// export image, where the mesh generator's are smaller.
struct FontHeights {
    int title;
    int heading;  // "X", "Y", the legend heading, "Scale"
    int numbers;
};

FontHeights heightsFor(const DrawContext& context, AnnotationFonts fonts) {
    // On a window these are 18, 15 and 12 points.
    if (!context.exportImage()) return {360, 300, 240};
    if (fonts == AnnotationFonts::MeshGenerator) return {20, 20, 15};
    return {25, 25, 16};
}

void select(const DrawContext& context, int height) { context.canvas.setFont(Font{kFace, height}); }

// Text longer than 63 characters is cut by snprintf, which also keeps the buffer terminated.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The world box's corners as drawn: left, top, right, bottom in canvas units.
CanvasRect plotRectangle(const DrawContext& context) {
    const CanvasPoint upperLeft = context.at(context.box.xmin, context.box.ymax);
    const CanvasPoint lowerRight = context.at(context.box.xmax, context.box.ymin);
    return {upperLeft.x, upperLeft.y, lowerRight.x, lowerRight.y};
}

// A legend position: logical on a window; on an export image in pixels,
// spread by the whole-number enlargement so the column grows with the image.
CanvasPoint legendPoint(const DrawContext& context, int x, int y) {
    const CanvasPoint p = context.toCanvas({x, y});
    if (!context.exportImage()) return p;
    const int k = context.scaling.wholeEnlargement;
    // With an enlargement of 2, the pixel point (100, 50) becomes (200, 100).
    return {p.x * k, p.y * k};
}

}  // namespace

void drawTitle(const DrawContext& context, const std::string& title, AnnotationFonts fonts) {
    select(context, heightsFor(context, fonts).title);
    const CanvasRect plot = plotRectangle(context);
    if (context.exportImage()) {
        // On a 1000-pixel-wide image the title starts at x 400, 35 pixels above the plot's top
        // edge.
        const int x = 4 * context.canvas.deviceWidth() / 10;
        context.canvas.drawText({x, plot.top - 35}, title);
        return;
    }
    const TextExtent extent = context.canvas.measureText(title);
    // Plot from 1000 to 9000 and text 2000 wide give x = 1000 + 4000 - 1000 = 4000; y adds the
    // text height plus 30 twips upward.
    const int x = plot.left + (plot.right - plot.left) / 2 - extent.width / 2;
    context.canvas.drawText({x, plot.top + extent.height + 30}, title);
}

void drawAxes(const DrawContext& context, AnnotationFonts fonts) {
    const FontHeights heights = heightsFor(context, fonts);
    const CanvasRect p = plotRectangle(context);
    const WorldBox& box = context.box;
    Canvas& canvas = context.canvas;
    const std::string xmin = formatted("%.3f", box.xmin);
    const std::string xmax = formatted("%.3f", box.xmax);
    const std::string ymin = formatted("%.3f", box.ymin);
    const std::string ymax = formatted("%.3f", box.ymax);
    select(context, heights.heading);
    if (context.exportImage()) {
        canvas.drawText({p.left + (p.right - p.left) / 2, p.bottom + 2}, "X");
        canvas.drawText({p.right + 4, p.top + (p.bottom - p.top) / 2}, "Y");
        select(context, heights.numbers);
        canvas.drawText({p.left, p.bottom + 3}, xmin);
        canvas.drawText({p.right - 3, p.bottom + 3}, xmax);
        canvas.drawText({p.right + 2, p.top}, ymax);
        canvas.drawText({p.right + 2, p.bottom - 10}, ymin);
        return;
    }
    // In twips adding moves up, so bottom - 180 lies below the frame.
    canvas.drawText({p.left + (p.right - p.left) / 2 - 5, p.bottom - 180}, "X");
    canvas.drawText({p.right + kAxisLabelOffset, p.bottom + (p.top - p.bottom) / 2 + 140}, "Y");
    select(context, heights.numbers);
    canvas.drawText({p.right + kAxisLabelOffset, p.top + 140}, ymax);
    canvas.drawText({p.right + kAxisLabelOffset, p.bottom + 140}, ymin);
    canvas.drawText({p.right - 300, p.bottom - 180}, xmax);
    canvas.drawText({p.left - 300, p.bottom - 180}, xmin);
}

int rightMarginForAxes(Canvas& canvas, DrawTarget target, const WorldBox& box, int margin) {
    if (target == DrawTarget::ExportImage) return margin;
    canvas.setFont(Font{kFace, 240});
    // One digit more than today's labels: fitting the box to the window may
    // widen its y extent a little.
    int widest = 0;
    // For ymax 1234567.891 the text measured is "1234567.8910"; the result is the larger of
    // `margin` and 80 plus its width.
    for (const double y : {box.ymin, box.ymax})
        widest = std::max(widest, canvas.measureText(formatted("%.3f", y) + "0").width);
    return std::max(margin, kAxisLabelOffset + widest);
}

void drawColourLegend(const DrawContext& context, const std::string& heading,
                      const ColourRange& range, const Palette& palette, AnnotationFonts fonts) {
    const FontHeights heights = heightsFor(context, fonts);
    const int base = context.baseMargin();
    Canvas& canvas = context.canvas;
    select(context, heights.heading);
    // Placed with toCanvas alone, so on an export image the heading is not spread by the
    // enlargement the way the boxes are.
    canvas.drawText(context.toCanvas({base, -base}), heading);

    canvas.setPen(Pen{PenStyle::None, 1, {}});
    for (int g = kColourBins + 1; g >= 1; --g) {
        // Box g spans logical y from 200g - base - 4740 to 200g - base - 4540, so higher bins
        // stack upward; box 1 ends at -4540 - base.
        const int top = 200 * g - base - 4540;
        const CanvasPoint a = legendPoint(context, base, top - 200);
        const CanvasPoint b = legendPoint(context, base + 500, top);
        canvas.setBrush(Brush::solid(palette[static_cast<std::size_t>(g)]));
        canvas.drawRectangle({a.x, a.y, b.x, b.y});
    }

    select(context, heights.numbers);
    for (int g = kColourBins + 1; g >= 1; g -= 2) {
        // Each label sits at the middle of box g, 50 twips right of the boxes, for every second
        // box counting down from the top one.
        const CanvasPoint at = legendPoint(context, base + 550, 200 * g - base - 4640);
        canvas.drawText(at, formatted("%.2f", range.binFloor(g)));
    }
}

void drawDistanceScale(const DrawContext& context, double length, bool legendDrawn) {
    const FontHeights heights = heightsFor(context, AnnotationFonts::Editor);
    const int base = context.baseMargin();
    // 4700 puts "Scale" below the lowest legend box, which ends at -4540 - base.
    const int offset = legendDrawn ? 4700 : 0;
    Canvas& canvas = context.canvas;
    canvas.setPen(context.pen(Rgb{0, 0, 0}));

    const LogicalPoint start{base, -420 - offset - base};
    const WorldPoint world = context.transform.logicalToWorld(start);
    // The length is added in world units at the bar's start and mapped back, so the bar's logical
    // span follows the current scale.
    const LogicalPoint end = context.transform.worldToLogical(world.x + length, world.y);
    canvas.drawLine(context.toCanvas(start), context.toCanvas(end));
    auto tick = [&](int x, int height) {
        canvas.drawLine(context.toCanvas({x, start.y}), context.toCanvas({x, start.y + height}));
    };
    const int span = end.x - start.x;
    // With a span of 1000, the tall ticks fall at 0, 500 and 1000 and the short ones at 0, 100 …
    // 900.
    for (int i = 0; i <= 2; ++i) tick(start.x + i * span / 2, 80);
    for (int j = 0; j <= 9; ++j) tick(start.x + j * span / 10, 40);

    select(context, heights.heading);
    canvas.drawText(context.toCanvas({base, -offset - base}), "Scale");
    select(context, heights.numbers);
    canvas.drawText(context.toCanvas({base, -440 - offset - base}), formatted("%.1f m", length));
}

}  // namespace vorn
