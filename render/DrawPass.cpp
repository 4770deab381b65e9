/*
 * Prepares a draw pass: measures the whole canvas in twips, sets the canvas mapping, turns the
 * world box into the plot rectangle on the canvas, and finds the extent of a Tin's placeable
 * nodes.
 */
#include "render/DrawPass.h"

#include "model/Extent.h"
#include "model/ItemList.h"
#include "model/Node.h"
#include "model/Tin.h"

namespace vorn {

PassSurface PassSurface::wholeCanvas(const Canvas& canvas, DrawTarget target) {
    // Twips have y up, so the device's height comes out negative, as the
    // client area lies at negative logical y.
    const CanvasPoint size = canvas.pixelsToTwips({canvas.deviceWidth(), canvas.deviceHeight()});
    PassSurface surface;
    surface.target = target;
    surface.logicalWidth = size.x;
    surface.logicalHeight = size.y;
    return surface;
}

CanvasRect preparePlot(const DrawContext& context) {
    Canvas& canvas = context.canvas;
    canvas.setMapping(context.exportImage() ? Canvas::Mapping::Pixels : Canvas::Mapping::Twips);
    const WorldBox& box = context.box;
    // World y runs up, so the box's top-left corner is (xmin, ymax).
    const CanvasPoint upperLeft = context.at(box.xmin, box.ymax);
    const CanvasPoint lowerRight = context.at(box.xmax, box.ymin);
    const CanvasRect plot{upperLeft.x, upperLeft.y, lowerRight.x, lowerRight.y};
    // An export image has its whole device filled white, while other targets are clipped to the
    // plot.
    if (context.exportImage())
        canvas.fillRectangle({0, 0, canvas.deviceWidth(), canvas.deviceHeight()}, {255, 255, 255});
    else
        canvas.setClip(plot);
    return plot;
}

std::optional<std::array<double, 4>> nodeExtent(const Tin& tin) {
    Extent extent;
    for (const Node* n : each<Node>(tin.nodes))
        if (placeable(n->x, n->y)) extent.add(n->x, n->y);
    // An empty result, unlike a zero box, tells a caller that no node has a placeable position.
    if (extent.empty()) return std::nullopt;
    return std::array<double, 4>{extent.x0, extent.y0, extent.x1, extent.y1};
}

}  // namespace vorn
