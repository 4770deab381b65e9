#pragma once
// The annotation around the plot, drawn last in a pass after the clip is
// removed: title, axes labels, colour legend, distance scale.
#include <string>

#include "platform/Canvas.h"
#include "render/ColourRange.h"
#include "render/Palette.h"

namespace vorn {

class DrawContext;

// Which program's fonts an export image uses: the mesh generator's are smaller.
enum class AnnotationFonts { Editor, MeshGenerator };

// Title centred over the plot (window, printer, metafile) or at four tenths of
// the image width above the plot (export image).
void drawTitle(const DrawContext& context, const std::string& title, AnnotationFonts fonts);

// "X", "Y" and the world box's corner coordinates ("%.3f").
void drawAxes(const DrawContext& context, AnnotationFonts fonts);

// The heading, 21 boxes of the palette (21 at the top) and the values of the
// odd boxes ("%.2f"); on an export image scaled by the whole-number enlargement.
void drawColourLegend(const DrawContext& context, const std::string& heading,
                      const ColourRange& range, const Palette& palette, AnnotationFonts fonts);

// The scale bar `length` metres long with its ticks, "Scale" and "%.1f m",
// below the legend when one was drawn in this pass.
void drawDistanceScale(const DrawContext& context, double length, bool legendDrawn);

}  // namespace vorn
