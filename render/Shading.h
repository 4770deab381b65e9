#pragma once
// Colour shading of one node parameter over a Tin's triangles, in bands of a
// colour range, and the contour line layer.
#include <cstdint>

#include "platform/Canvas.h"
#include "render/ColourRange.h"
#include "render/Palette.h"

namespace vorn {

class ContourSet;
class CullingIndex;
class DrawContext;
class Node;
class Tin;
class Triangle;

// Fills the triangle (a, b, c) in bands: one fill when the three corners share
// a bin, otherwise for each bin from the lowest to the highest corner bin the
// polygon (three to five corners) where the linearly interpolated value lies in
// that bin, filled with the palette colour at `opacity` (0..255) blended over
// what is drawn, without outline, even-odd. Band corners on an edge are
// interpolated between the rounded logical end positions and rounded.
void shadeTriangle(const DrawContext& context, const Node& a, const Node& b, const Node& c,
                   std::int32_t parameterIndex, const ColourRange& range, const Palette& palette,
                   int opacity);

// The shading layer: every active triangle of the Tin with a corner strictly
// inside the world box, its far corners pulled in to within the box diagonal
// (the shortened-triangle rule), shaded with the parameter. No outlines. An
// index of the Tin, when given and current, chooses the triangles looked at.
void drawShadingLayer(const DrawContext& context, const Tin& tin, std::int32_t parameterIndex,
                      const ColourRange& range, const Palette& palette, int opacity,
                      const CullingIndex* index = nullptr);

// The contour layer with the caller's pen: every piece with at least one end
// strictly inside the box, end to end, and the pixel at its second end green.
// An index of the set, when given and current, chooses the pieces looked at.
void drawContourLayer(const DrawContext& context, const ContourSet& contours,
                      const CullingIndex* index = nullptr);

}  // namespace vorn
