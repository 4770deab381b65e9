/*
 * Turns the image-export dialog's numbers and a finished export pass into what is saved. A path's
 * extension picks the format, the dialog's settings start from the window and are recalculated
 * from an edited pixel distance, and ExportRaster gives the surface the draw pass runs on. Once
 * that pass has returned its plot rectangle, cropRectangle grows the rectangle by the annotation's
 * margins, and exportGeoReference uses the same plot, the crop and the fitted mapping to place the
 * kept pixels in the world. Both therefore need a pass drawn on passSurface() first.
 */
#include "render/ExportLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vorn {

// A dot before the last slash belongs to a directory, so "maps.v2/plot" gives "", and "plot." also
// gives "". Each character goes through unsigned char because std::tolower is undefined for
// negative values other than EOF.
std::string lowerCaseExtension(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Matching is on the lower-cased extension, so "Bed.TIFF" and "bed.tif" both give Tiff.
ExportFormat exportFormatOf(const std::string& path) {
    const std::string ext = lowerCaseExtension(path);
    if (ext == "tif" || ext == "tiff") return ExportFormat::Tiff;
    if (ext == "jpg" || ext == "jpeg") return ExportFormat::Jpeg;
    if (ext == "png") return ExportFormat::Png;
    if (ext == "bmp") return ExportFormat::Bmp;
    if (ext == "emf") return ExportFormat::Emf;
    if (ext == "svg") return ExportFormat::Svg;
    if (ext == "pdf") return ExportFormat::Pdf;
    return ExportFormat::Unknown;
}

// The product is taken in double from the start, so large sizes cannot overflow int. For example,
// 1000 x 500 x 3 bytes is about 1.43 MB for "tif" and 0.143 MB for "png". The comparison is exact,
// so callers pass the extension already lower-cased.
double estimatedMegabytes(int width, int height, const std::string& extension) {
    double mb = static_cast<double>(width) * height * 3 / 1024 / 1024;
    if (extension != "tif" && extension != "tiff") mb /= 10;
    return mb;
}

ExportImageSettings ExportImageSettings::opened(double screenPixelSize, int clientWidth,
                                                int clientHeight, const std::string& extension) {
    ExportImageSettings s;
    // Rounds to the three decimals the dialog shows: 0.12345 becomes 123.45, rounds to 123 and
    // then to 0.123.
    s.distance = std::round(screenPixelSize * 1000) / 1000;
    s.width = clientWidth;
    s.height = clientHeight;
    s.megabytes = estimatedMegabytes(s.width, s.height, extension);
    return s;
}

void ExportImageSettings::calculate(bool distanceEdited, double plotWorldWidth,
                                    double aspectRatio, const std::string& extension) {
    // A zero or negative distance or aspect would divide by zero or flip the signs, so these leave
    // width and height unchanged. For example, a plot 5000 world units wide at distance 2.5 gives
    // w = 2000, and an aspect of 1.6 gives h = 1250, both truncated toward zero.
    if (distanceEdited && distance > 0 && aspectRatio > 0) {
        const double w = std::trunc(plotWorldWidth / distance);
        const double h = std::trunc(w / aspectRatio);
        // A size beyond any image leaves the numbers as they were.
        if (w >= 0 && h >= 0 && w < 1e9 && h < 1e9) {
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        }
    }
    // Refreshed even when only the extension or an unedited size changed.
    megabytes = estimatedMegabytes(width, height, extension);
}

ExportRaster ExportRaster::forImage(int width, int height, int clientWidth) {
    ExportRaster r;
    r.width = width;
    r.height = height;
    r.scaling = ExportScaling::forImage(width, clientWidth, kTwipsPerPixel);
    return r;
}

// Only the drawing area is described; the spare border stays outside the logical rectangle. At 15
// twips per pixel an 800 x 600 image gives 12000 and -9000. The height is negated because logical
// y runs opposite to the image's rows, the same sign exportGeoReference uses for its corner.
PassSurface ExportRaster::passSurface() const {
    PassSurface s;
    s.target = DrawTarget::ExportImage;
    s.logicalWidth = static_cast<int>(width * scaling.twipsPerPixel);
    s.logicalHeight = -static_cast<int>(height * scaling.twipsPerPixel);
    s.scaling = scaling;
    return s;
}

// The margins add up in twips when both axes and the legend column are kept. They are converted to
// pixels by truncation: 360 twips at 15 twips per pixel is 24 pixels.
CanvasRect cropRectangle(const CanvasRect& plot, const CropAnnotation& annotation,
                         const ExportRaster& raster) {
    int left = 0, right = 0, top = 0, bottom = 0;  // twips
    if (!annotation.meshGenerator) {
        const int base = Margins::kScreenBase;
        if (annotation.axes) {
            left += base + 360;
            right += base + 720;
            top += base;
            bottom += base + 360;
        }
        if (annotation.legendColumn) {
            // This repeats the editor pass's legend column width, so that the crop keeps exactly
            // the column that pass reserved.
            const int column = annotation.bedEditor
                                   ? Margins::kLegendWidth * raster.scaling.wholeEnlargement
                                   : Margins::kLegendWidth;
            left += base + column;
            right += base;
            top += base + 360;
            bottom += base;
        }
    }
    const double perPixel = raster.scaling.twipsPerPixel;
    auto pixels = [perPixel](int twips) { return static_cast<int>(twips / perPixel); };
    // min and max normalise the plot's corners, whose top and bottom may come in either order.
    CanvasRect crop{std::min(plot.left, plot.right) - pixels(left),
                    std::min(plot.top, plot.bottom) - pixels(top),
                    std::max(plot.left, plot.right) + pixels(right),
                    std::max(plot.top, plot.bottom) + pixels(bottom)};
    crop.left = std::clamp(crop.left, 0, raster.surfaceWidth() - 1);
    crop.top = std::clamp(crop.top, 0, raster.surfaceHeight() - 1);
    // Right and bottom are clamped to at least left and top, so the crop is never inverted, and
    // the last pixel index is the surface size minus one.
    crop.right = std::clamp(crop.right, crop.left, raster.surfaceWidth() - 1);
    crop.bottom = std::clamp(crop.bottom, crop.top, raster.surfaceHeight() - 1);
    return crop;
}

// Pixel size is the box's extent over the plot's extent in pixels: a box 1000 units wide on a
// 500-pixel plot gives 2 units per pixel. A zero-sized plot gives 0.
GeoReference exportGeoReference(const CanvasRect& plot, const CanvasRect& crop,
                                const ViewMapping& mapping, const ExportRaster& raster) {
    GeoReference g;
    const int plotWidth = std::abs(plot.right - plot.left);
    const int plotHeight = std::abs(plot.bottom - plot.top);
    g.pixelSizeX = plotWidth > 0 ? std::fabs(mapping.box.width()) / plotWidth : 0;
    g.pixelSizeY = plotHeight > 0 ? std::fabs(mapping.box.height()) / plotHeight : 0;
    // The corner's logical position, in double precision: pixels are twips
    // per pixel apart with y pointing down.
    const double perPixel = raster.scaling.twipsPerPixel;
    const double logicalX = crop.left * perPixel;
    const double logicalY = -crop.top * perPixel;
    // World position is logical position times scale plus origin. For example, crop.left 10 at 15
    // twips per pixel is 150 logical units, which with scale 0.5 and xOrigin 100 gives 175.
    g.originX = logicalX * mapping.transform.scale + mapping.transform.xOrigin;
    g.originY = logicalY * mapping.transform.scale + mapping.transform.yOrigin;
    return g;
}

}  // namespace vorn
