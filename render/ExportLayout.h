#pragma once
// The arithmetic of exporting the picture as an image: the properties dialog's
// numbers, the surface a pass draws an image on, what of the rendering is
// kept, and where its pixels lie in the world.
#include <string>

#include "platform/Canvas.h"
#include "platform/WorldFile.h"
#include "render/DrawPass.h"

namespace vorn {

// What a path's extension asks for, lower-cased: "tif"/"tiff", "jpg"/"jpeg",
// "png", "bmp", "emf", "svg", "pdf"; anything else is Unknown.
enum class ExportFormat { Tiff, Jpeg, Png, Bmp, Emf, Svg, Pdf, Unknown };
ExportFormat exportFormatOf(const std::string& path);
// The extension after the last dot, lower-cased; empty when there is none.
std::string lowerCaseExtension(const std::string& path);

// The numbers of the image properties dialog.
struct ExportImageSettings {
    double distance = 1.0;  // world units between pixels, as shown ("%.3f")
    int width = 0;
    int height = 0;
    double megabytes = 0;  // the size estimate shown with "%.2f"
    bool worldFile = true;
    bool geoTiff = false;

    // As the dialog opens: the window's pixel size rounded to three decimals,
    // the window's client size, its estimate.
    static ExportImageSettings opened(double screenPixelSize, int clientWidth, int clientHeight,
                                      const std::string& extension);
    // "Calculate": with an edited distance, width = trunc(world width / distance) and
    // height = trunc(width / aspect); the estimate is refreshed either way.
    void calculate(bool distanceEdited, double plotWorldWidth, double aspectRatio,
                   const std::string& extension);
};

// width x height x 3 bytes in megabytes; a tenth of that unless the extension
// is "tif" or "tiff" (a JPEG is estimated at a tenth).
double estimatedMegabytes(int width, int height, const std::string& extension);

// The image a raster export draws on: `width` x `height` pixels of drawing
// area plus a spare border of 200 pixels on the right and at the bottom.
struct ExportRaster {
    static constexpr int kSpareBorder = 200;
    static constexpr double kTwipsPerPixel = 15.0;  // a 96-dpi display surface

    int width = 0;
    int height = 0;
    ExportScaling scaling{};

    // For an image of width x height asked from a window `clientWidth` pixels wide.
    static ExportRaster forImage(int width, int height, int clientWidth);
    int surfaceWidth() const { return width + kSpareBorder; }
    int surfaceHeight() const { return height + kSpareBorder; }
    // The export pass's surface: the image size in twips as the logical client rectangle.
    PassSurface passSurface() const;
};

// Which annotation the crop keeps around the plot.
struct CropAnnotation {
    bool axes = false;
    bool legendColumn = false;  // editors: any of legend, distance scale, title
    bool meshGenerator = false;  // the mesh generator keeps the plot alone
    bool bedEditor = false;      // its legend column grows with the whole-number enlargement
};

// The part of the rendering that is saved: the plot rectangle (in image
// pixels) grown by the annotation's margins converted from twips, limited to
// the surface. Inclusive of its right and bottom pixels, so the frame stays.
CanvasRect cropRectangle(const CanvasRect& plot, const CropAnnotation& annotation,
                         const ExportRaster& raster);

// World units per pixel from the plot rectangle and the box it shows, and the
// world position of the crop's upper-left corner as the reference point.
GeoReference exportGeoReference(const CanvasRect& plot, const CanvasRect& crop,
                                const ViewMapping& mapping, const ExportRaster& raster);

}  // namespace vorn
