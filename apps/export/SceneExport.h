#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/DrawPass.h"
#include "render/ExportLayout.h"

class QGuiApplication;

namespace vorn {

// Draws one program's scene on a canvas for a surface, refitting the mapping:
// the view's draw pass with its switches bound.
using ScenePainter = std::function<PassResult(Canvas&, const PassSurface&, ViewMapping&)>;

// What to export and for which window.
struct ExportRequest {
    std::string path;  // the extension chooses the format
    int width = 0;     // raster image size in pixels (without the spare border)
    int height = 0;
    int clientWidth = 0;  // the window the picture is composed for, pixels
    int clientHeight = 0;
    bool worldFile = false;
    bool geoTiff = false;
    CropAnnotation crop;
    // The document's coordinate system (WKT; empty: none known): named in the
    // GeoTIFF keys, and a .prj of the picture's name goes beside the world file.
    std::string crs;
};

struct ExportOutcome {
    std::string error;                 // empty on success
    std::vector<std::string> written;  // every file written, the picture first
    std::vector<std::string> notes;    // what was asked for and could not be done
    GeoReference georeference{};       // of a raster picture
};

// Exports the scene: EMF, SVG and PDF as vector drawings of the window's size
// drawn directly; TIFF, JPEG, PNG and BMP by drawing the pass into an image of
// the requested size with the export enlargement, cropping it to the plot and
// its annotation, and writing it, with a world file and GeoTIFF tags when asked.
// Works on a copy of the mapping: exporting leaves the view as it was. Needs a
// QGuiApplication (fonts): see GuiApplicationScope.
ExportOutcome exportScene(const ExportRequest& request, const ScenePainter& painter,
                          ViewMapping mapping);

// While alive, the process has a QGuiApplication: the one it had, or one made
// here on the offscreen platform unless QT_QPA_PLATFORM names another. What a
// command line needs to draw text without a display; keep it on main's stack.
class GuiApplicationScope {
public:
    GuiApplicationScope();
    GuiApplicationScope(const GuiApplicationScope&) = delete;
    GuiApplicationScope& operator=(const GuiApplicationScope&) = delete;
    ~GuiApplicationScope();

private:
    std::unique_ptr<QGuiApplication> own_;
};

}  // namespace vorn
