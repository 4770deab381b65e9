#pragma once
#include <array>
#include <optional>

#include "platform/Canvas.h"
#include "render/DrawContext.h"
#include "render/ViewTransform.h"
#include "render/WorldBox.h"

namespace vorn {

class Tin;

// Where one pass draws: its target and the logical client rectangle (the
// window's client area, the page's drawing rectangle, or an export image's
// size, in twips), and for an export image its scaling.
struct PassSurface {
    DrawTarget target = DrawTarget::Window;
    int logicalWidth = 0;
    int logicalHeight = 0;
    ExportScaling scaling{};

    // A canvas's whole device as the logical client rectangle.
    static PassSurface wholeCanvas(const Canvas& canvas, DrawTarget target);
};

// The mapping a view keeps between passes and that each pass refits: the
// document's world box (widened to the window's aspect and stored back) and
// the fit flag of "Scale to Fit".
struct ViewMapping {
    WorldBox box;
    bool fit = true;
    ViewTransform transform;
};

// What a pass reports: whether it drew anything beyond the background, and
// the plot rectangle (the world box's corners) in canvas coordinates, which
// the export crops to and takes its pixel sizes from.
struct PassResult {
    bool drawn = false;
    CanvasRect plot{};  // left, top, right, bottom as drawn (y up in twips, down in pixels)
};

// Starts the layers of a pass once its mapping is fitted: selects the target's
// units (pixels on an export image, twips elsewhere), paints an export image
// white or clips other targets to the plot, and gives the plot rectangle.
CanvasRect preparePlot(const DrawContext& context);

// The nodes' own extent, xmin, ymin, xmax, ymax; nothing when the Tin has no nodes.
std::optional<std::array<double, 4>> nodeExtent(const Tin& tin);

}  // namespace vorn
