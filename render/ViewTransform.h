#pragma once
#include <array>
#include <optional>

#include "render/WorldBox.h"

namespace vorn {

// A position on the drawing surface in logical units (1/1440 inch) with y up,
// so the visible client area lies at negative y.
struct LogicalPoint {
    int x = 0;
    int y = 0;
    bool operator==(const LogicalPoint&) const = default;
};

struct WorldPoint {
    double x = 0;
    double y = 0;
    bool operator==(const WorldPoint&) const = default;
};

// Space kept free around the world box for annotation, in logical units.
struct Margins {
    static constexpr int kScreenBase = 360;  // also metafile and image export
    static constexpr int kPrintBase = 1080;
    static constexpr int kLegendWidth = 1440;

    int left = kScreenBase;
    int right = kScreenBase;
    int top = kScreenBase;
    int bottom = kScreenBase;

    // The base margin on all four sides, adjusted for the annotation shown.
    // `legendShown`: in the editors, any of colour legend, distance scale or
    // title; in the mesh generator, a colour legend that is actually drawn.
    // `legendWidth` grows with the enlargement of an exported image.
    static Margins forAnnotation(int base, bool axesShown, bool legendShown,
                                 int legendWidth = kLegendWidth);

    bool operator==(const Margins&) const = default;
};

// World to logical: x origin and y origin are the world position of logical
// (0, 0); scale is world units per logical unit, the same on both axes. The
// document keeps it and every draw copies it.
struct ViewTransform {
    double xOrigin = 0;
    double yOrigin = 0;
    double scale = 1;

    // Fits the box into the logical client area (width and height taken
    // without sign) less the margins. With `fit` on and the data's own extent
    // given (xmin, ymin, xmax, ymax), the box first shrinks to that extent widened by 1 % on each
    // side (never grows); an intersection that would leave no box is skipped. The box is then
    // widened about its centre on one axis to the area's aspect ratio and stored back, and the
    // transform maps its upper-left corner to logical (left, -top).
    //
    // Returns false, changing neither box nor transform, when the area has no
    // room inside the margins or the box is inverted, not finite or without
    // extent its coordinates resolve (WorldBox::minimumExtent) on both axes;
    // the caller then skips the draw.
    bool fitToWindow(WorldBox& box, int logicalWidth, int logicalHeight, const Margins& margins,
                     bool fit, const std::optional<std::array<double, 4>>& dataExtent);

    // Adds a half and truncates toward zero: positive positions round to the
    // nearest, negative ones lean toward zero (-2.7 becomes -2, -1.0 becomes
    // 0). Points too far off to be drawn saturate at +-kLogicalLimit.
    LogicalPoint worldToLogical(double x, double y) const;
    WorldPoint logicalToWorld(int x, int y) const;
    WorldPoint logicalToWorld(LogicalPoint p) const { return logicalToWorld(p.x, p.y); }

    // The world box spanned by a dragged logical rectangle given by any two
    // opposite corners; nothing when the rectangle has no width or no height
    // or is too small for the coordinates to resolve.
    std::optional<WorldBox> rectangleToWorld(LogicalPoint start, LogicalPoint end) const;

    // Leaves headroom for the offsets that drawing adds to a logical position.
    static constexpr int kLogicalLimit = 1 << 30;

    bool operator==(const ViewTransform&) const = default;
};

}  // namespace vorn
