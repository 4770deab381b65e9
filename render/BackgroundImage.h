#pragma once
#include <cstdint>
#include <memory>

#include "platform/Canvas.h"
#include "platform/Photo.h"

namespace vorn {

class DrawContext;

// The georeferenced photograph shown under the picture, one per program, and
// its nudged origin. The georeference comes from the photo dialog (GeoTIFF
// tags or a world file); pixel sizes are kept as absolute values. Nudging is a
// plain change of this value, so that an undoable command can hold the origin
// before and after it.
struct BackgroundImage {
    static constexpr double kNudgeStep = 0.1;  // metres per key release

    std::shared_ptr<const Photo> photo;
    double pixelSizeX = 0;
    double pixelSizeY = 0;
    double originX = 0;  // world position of the image's upper-left corner
    double originY = 0;
    bool adjusted = false;
    double adjustedOriginX = 0;
    double adjustedOriginY = 0;
    // Counts the placements: a nudge kept for undo belongs to the one it moved.
    std::uint64_t placements = 0;

    bool loaded() const { return photo && photo->width() > 0 && photo->height() > 0; }
    // A new image and georeference; the nudge is forgotten.
    void place(std::shared_ptr<const Photo> newPhoto, double sizeX, double sizeY, double x,
               double y);
    // The same for pixels already in memory.
    void place(RasterImage image, double sizeX, double sizeY, double x, double y);
    // Shift+arrow: moves the origin in use by kNudgeStep; the first nudge starts from
    // the georeferenced origin. dx, dy are -1, 0 or 1.
    void nudge(int dx, int dy);
    // Shift+Enter: back to the georeferenced origin.
    void undoNudge() { adjusted = false; }
    double usedOriginX() const { return adjusted ? adjustedOriginX : originX; }
    double usedOriginY() const { return adjusted ? adjustedOriginY : originY; }
};

// Draws the image stretched into its world rectangle, when loaded and the
// target is not a printer. The clip of the pass limits it to the plot. Only the
// part on the device is taken from the photograph, at about one image pixel per
// device pixel, so a redraw costs the same whether the whole photograph shows
// or a small part of it.
void drawBackgroundImage(const DrawContext& context, const BackgroundImage& background);

}  // namespace vorn
