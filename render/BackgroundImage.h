#pragma once
#include "platform/Canvas.h"

namespace vorn {

class DrawContext;

// The georeferenced photograph shown under the picture, one per program, and
// its nudged origin. The georeference comes from the photo dialog (GeoTIFF
// tags or a world file); pixel sizes are kept as absolute values.
struct BackgroundImage {
    static constexpr double kNudgeStep = 0.1;  // metres per key release

    RasterImage image;
    double pixelSizeX = 0;
    double pixelSizeY = 0;
    double originX = 0;  // world position of the image's upper-left corner
    double originY = 0;
    bool adjusted = false;
    double adjustedOriginX = 0;
    double adjustedOriginY = 0;

    bool loaded() const { return !image.empty(); }
    // A new image and georeference; the nudge is forgotten.
    void place(RasterImage newImage, double sizeX, double sizeY, double x, double y);
    // Shift+arrow: moves the origin in use by kNudgeStep; the first nudge starts from
    // the georeferenced origin. dx, dy are -1, 0 or 1.
    void nudge(int dx, int dy);
    // Shift+Enter: back to the georeferenced origin.
    void undoNudge() { adjusted = false; }
    double usedOriginX() const { return adjusted ? adjustedOriginX : originX; }
    double usedOriginY() const { return adjusted ? adjustedOriginY : originY; }
};

// Draws the image stretched into its world rectangle, when loaded and the
// target is not a printer. The clip of the pass limits it to the plot.
void drawBackgroundImage(const DrawContext& context, const BackgroundImage& background);

}  // namespace vorn
