#include "render/BandDrawing.h"

#include <cstdlib>

#include "model/Parallel.h"
#include "render/WorldBox.h"

namespace vorn {

namespace {

// Items reaching a band lie within this many pixels of its rows: positions
// round to the nearest pixel, and a band's own clip decides the rest.
constexpr double kMarginPixels = 3.0;

}  // namespace

bool drawInTwoBands(const DrawContext& context, std::size_t items,
                    const std::function<void(const DrawContext&)>& draw) {
    if (!worthTwoThreads(items)) return false;
    const WorldBox& box = context.box;
    const double middle = 0.5 * (box.ymin + box.ymax);
    std::optional<Canvas::Bands> bands = context.canvas.splitRows(context.at(box.xmin, middle).y);
    if (!bands) return false;
    // World units a pixel row spans: logical units (twips) per pixel, times
    // world units per logical unit.
    const double logicalPerPixel = context.exportImage()
                                       ? context.scaling.twipsPerPixel
                                       : std::abs(context.canvas.pixelsToTwips({0, 1}).y);
    const double margin = kMarginPixels * logicalPerPixel * context.transform.scale;
    const DrawContext upper(context, *bands->upper,
                            WorldBox{box.xmin, middle - margin, box.xmax, box.ymax});
    const DrawContext lower(context, *bands->lower,
                            WorldBox{box.xmin, box.ymin, box.xmax, middle + margin});
    inParallel([&] { draw(upper); }, [&] { draw(lower); });
    context.canvas.joinBands(*bands);
    return true;
}

}  // namespace vorn
