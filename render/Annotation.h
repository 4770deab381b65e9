#pragma once
// The annotation around the plot, drawn last in a pass after the clip is
// removed: title, axes labels, colour legend, distance scale.
#include <string>

#include "platform/Canvas.h"
#include "render/ColourRange.h"
#include "render/DrawContext.h"
#include "render/Palette.h"

namespace vorn {

// Which program's fonts an export image uses: the mesh generator's are smaller.
enum class AnnotationFonts { Editor, MeshGenerator };

// Title centred over the plot (window, printer, metafile) or at four tenths of
// the image width above the plot (export image).
void drawTitle(const DrawContext& context, const std::string& title, AnnotationFonts fonts);

// "X", "Y" and the world box's corner coordinates ("%.3f").
void drawAxes(const DrawContext& context, AnnotationFonts fonts);

// The right margin with room for the y-axis corner labels of `box` beside the
// frame: `margin`, or more when the labels are wider than it leaves. Survey
// coordinates have seven digits before the point, which a fixed margin cuts
// off at the window's edge. Export images place their labels otherwise and
// keep `margin`.
int rightMarginForAxes(Canvas& canvas, DrawTarget target, const WorldBox& box, int margin);

// The heading, 21 boxes of the palette (21 at the top) and the values of the
// odd boxes ("%.2f"); on an export image scaled by the whole-number enlargement.
void drawColourLegend(const DrawContext& context, const std::string& heading,
                      const ColourRange& range, const Palette& palette, AnnotationFonts fonts);

// The scale bar `length` metres long with its ticks, "Scale" and "%.1f m",
// below the legend when one was drawn in this pass.
void drawDistanceScale(const DrawContext& context, double length, bool legendDrawn);

}  // namespace vorn
