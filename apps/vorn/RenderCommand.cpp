/*
 * Renders a picture file of a bed or ice editor's view, or of the mesh generator's view. The
 * output format and the sizes are checked first, and malformed options exit with 2. The chosen
 * view opens its documents, builds a scene and sets layer switches, colouring, range, opacity,
 * contours and an optional georeferenced background photo. writePicture then hands a painter
 * lambda over that scene, with the document's world box as mapping, to exportScene. Unreadable
 * inputs and export errors exit with 1.
 */
#include "RenderCommand.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "ConsolePrompter.h"
#include "TopographyInput.h"
#include "apps/export/SceneExport.h"
#include "apps/photo/PhotoFiles.h"
#include "editors/BedDoc.h"
#include "editors/IceDoc.h"
#include "gis/Crs.h"
#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocScene.h"
#include "model/ContourSet.h"
#include "render/BackgroundImage.h"
#include "render/EditorScene.h"
#include "render/ExportLayout.h"
#include "render/MeshScene.h"

namespace vorn::cli {
namespace {

// The whole text must parse. Empty text, leading spaces and trailing characters all give nothing.
std::optional<double> number(const std::string& text) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// "W x H" in pixels, both at least 1.
std::optional<std::pair<int, int>> pixelSize(const std::string& text) {
    // Split at the first x or X: "800x600" gives 800 and 600. Fractions pass the range check and
    // are truncated, so "800.7x600" gives 800.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    const auto w = number(text.substr(0, x));
    const auto h = number(text.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 30000 || *h > 30000) return std::nullopt;
    return std::pair{static_cast<int>(*w), static_cast<int>(*h)};
}

// Two comma-separated numbers.
std::optional<std::pair<double, double>> pair(const std::string& text) {
    // Split at the first comma only, so "1,2,3" fails because "2,3" is not one number.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto a = number(text.substr(0, comma));
    const auto b = number(text.substr(comma + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

// --range MIN,MAX into the view's user range; false (after the message) when malformed.
bool readUserRange(const std::string& text, bool& automatic, double& minimum, double& maximum) {
    // An empty option leaves the view's automatic range as it was. A given range turns automatic
    // off, and minimum and maximum are stored as typed, unordered.
    if (text.empty()) return true;
    const auto r = pair(text);
    if (!r) {
        std::fprintf(stderr, "vorn: --range takes MIN,MAX\n");
        return false;
    }
    automatic = false;
    minimum = r->first;
    maximum = r->second;
    return true;
}

// Prints the complaint and returns 2, the exit code for malformed options.
int refuse(const std::string& why) {
    std::fprintf(stderr, "vorn: %s\n", why.c_str());
    return 2;
}

// Applies "name" / "-name" switches through a table of the program's switches.
bool applyLayers(const std::vector<std::string>& layers,
                 const std::map<std::string, bool*>& table) {
    // Switches apply in order, so a later switch wins: "nodes" then "-nodes" leaves nodes off. A
    // lone "-" names the empty layer, which is always unknown.
    for (const std::string& layer : layers) {
        const bool off = !layer.empty() && layer[0] == '-';
        const std::string name = off ? layer.substr(1) : layer;
        auto it = table.find(name);
        if (it == table.end()) {
            std::string known;
            // std::map iterates in key order, so the known layers are listed alphabetically.
            for (const auto& [n, unused] : table) known += (known.empty() ? "" : ", ") + n;
            refuse("unknown layer \"" + name + "\" (known: " + known + ")");
            return false;
        }
        *it->second = !off;
    }
    return true;
}

// The picture's size in pixels, and the client (window) size the view is laid out for. runRender
// sets the client size to the picture size unless --window is given.
struct Geometry {
    int width = 0;
    int height = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

// An export error returns 1. Otherwise the export's notes go to stderr, and the written files are
// listed unless quiet.
int writePicture(const RenderOptions& options, const Geometry& g, const ScenePainter& painter,
                 const ViewMapping& mapping, const CropAnnotation& crop, const std::string& crs) {
    ExportRequest request;
    request.path = options.output;
    request.width = g.width;
    request.height = g.height;
    request.clientWidth = g.clientWidth;
    request.clientHeight = g.clientHeight;
    request.worldFile = options.worldFile;
    request.geoTiff = options.geoTiff;
    request.crop = crop;
    request.crs = crs;
    const ExportOutcome outcome = exportScene(request, painter, mapping);
    if (!outcome.error.empty()) {
        std::fprintf(stderr, "vorn: %s\n", outcome.error.c_str());
        return 1;
    }
    for (const std::string& note : outcome.notes) std::fprintf(stderr, "vorn: %s\n", note.c_str());
    if (!options.quiet)
        for (const std::string& file : outcome.written) std::printf("wrote %s\n", file.c_str());
    return 0;
}

// The photo of --background with its georeference; false (after the message)
// when it cannot be read or placed. Nothing to do without the option.
bool loadBackground(const RenderOptions& options, BackgroundImage& background) {
    // Without the option, the BackgroundImage stays unloaded, which turns the background off in
    // the scene.
    if (options.background.empty()) return true;
    // The georeference is looked up before the photo is opened, so a photo that cannot be placed
    // is never decoded.
    const PhotoGeoReference place = findPhotoGeoReference(options.background);
    if (!place.error.empty()) {
        std::fprintf(stderr, "vorn: %s\n", place.error.c_str());
        return false;
    }
    PhotoOpening opening = openPhoto(options.background);
    if (!opening.photo) {
        std::fprintf(stderr, "vorn: %s\n", opening.error.c_str());
        return false;
    }
    background.place(std::move(opening.photo), place.geo.pixelSizeX, place.geo.pixelSizeY,
                     place.geo.originX, place.geo.originY);
    return true;
}

// The bed or ice document is chosen by the input's kind. A file that opens without a TIN also
// fails with 1.
int renderEditor(const RenderOptions& options, const Geometry& geometry, bool ice) {
    ConsolePrompter user;
    std::unique_ptr<CTopoDoc> doc;
    if (ice)
        doc = std::make_unique<CVorn_IceDoc>(user);
    else
        doc = std::make_unique<CVorn_BedDoc>(user);
    if (!doc->onOpenDocument(options.input) || !doc->tin()) return 1;

    EditorScene scene;
    scene.kind = ice ? EditorKind::Ice : EditorKind::Bed;
    if (!applyLayers(options.layers, {{"nodes", &scene.nodes},
                                      {"breaklines", &scene.breaklines},
                                      {"triangulation", &scene.triangulation},
                                      {"boundary", &scene.boundary},
                                      {"axes", &scene.annotation.axes},
                                      {"legend", &scene.annotation.colourLegend},
                                      {"scale", &scene.annotation.distanceScale},
                                      {"title", &scene.annotation.title}}))
        return 2;
    ContourColourSettings& cc = scene.contourColour;
    if (!options.colour.empty()) {
        const auto p = number(options.colour);
        // "1.0" parses as 1 and is accepted; any value other than 1 or 2 is refused.
        if (!p || (*p != 1 && *p != 2)) return refuse("--colour takes 1 or 2");
        cc.colourParameter = static_cast<int>(*p);
    }
    if (!readUserRange(options.range, cc.automaticRange, cc.userMinimum, cc.userMaximum)) return 2;
    // Scales the percentage to 0..255: 100 gives 255.
    cc.opacity = options.opacity * 255 / 100;
    if (!options.contours.empty()) {
        const auto c = pair(options.contours);
        // Only the parameter is checked; the interval is taken as typed.
        if (!c || (c->first != 1 && c->first != 2))
            return refuse("--contours takes PARAM,INTERVAL");
        cc.contourParameter = static_cast<int>(c->first);
        cc.contourInterval = c->second;
    }
    if (!options.title.empty()) scene.annotation.titleText = options.title;
    BackgroundImage background;
    if (!loadBackground(options, background)) return 1;
    scene.background = &background;
    scene.showBackground = background.loaded();

    // Shading, contours and the triangulation need the editor's Triangulate first.
    if (scene.triangulation || cc.colourParameter != 0 || cc.contourParameter != 0)
        doc->triangulate();
    // The contours, background and scene are locals that the scene and painter point to. They stay
    // alive until writePicture returns below.
    std::unique_ptr<ContourSet> contours;
    if (cc.contourParameter != 0)
        contours =
            std::make_unique<ContourSet>(*doc->tin(), cc.contourInterval, cc.contourParameter);
    scene.tin = doc->tin();
    scene.contours = contours.get();

    ViewMapping mapping;
    mapping.box = doc->worldBox();
    const ScenePainter painter = [&scene](Canvas& canvas, const PassSurface& surface,
                                          ViewMapping& m) {
        return drawEditorScene(canvas, surface, m, scene);
    };
    CropAnnotation crop;
    crop.axes = scene.annotation.axes;
    // Room for the legend column is kept when any of the legend, the scale or the title is on.
    crop.legendColumn =
        scene.annotation.colourLegend || scene.annotation.distanceScale || scene.annotation.title;
    crop.bedEditor = !ice;
    return writePicture(options, geometry, painter, mapping, crop, doc->crs());
}

// The bed is opened first, then the mesh or model input (chosen by extension), then the ice. Any
// failure exits with 1.
int renderMeshGenerator(const RenderOptions& options, const Geometry& geometry) {
    ConsolePrompter user;
    CVornMeshDoc doc(user);
    if (!doc.openBed(options.input)) return 1;
    if (!options.mesh.empty()) {
        const bool opened = lowerCaseExtension(options.mesh) == "mvl"
                                ? doc.openModelInput(options.mesh)
                                : doc.openMesh(options.mesh);
        if (!opened) return 1;
    }
    if (!options.ice.empty() && !doc.openIce(options.ice)) return 1;

    MeshScene scene;
    MeshDisplayOptions& o = scene.options;
    if (!applyLayers(options.layers, {{"mesh", &o.mesh},
                                      {"mesh-contours", &o.meshContours},
                                      {"bed-contours", &o.bedContours},
                                      {"mesh-breaklines", &o.meshBreaklines},
                                      {"bed-breaklines", &o.bedBreaklines},
                                      {"nodes", &o.meshNodes},
                                      {"differences", &o.largeDifferences},
                                      {"legend", &o.colourLegend},
                                      {"axes", &o.axes},
                                      {"numbers", &o.nodeNumbers},
                                      {"qi", &o.badTriangles},
                                      {"black", &o.blackBackground},
                                      {"grey-boundary", &o.greyBoundary}}))
        return 2;
    // "differences" sets the difference display rather than the colour map; any other non-empty
    // word is refused.
    if (options.colour == "bed")
        o.colourMap = MeshDisplayOptions::ColourMap::BedElevation;
    else if (options.colour == "ice")
        o.colourMap = MeshDisplayOptions::ColourMap::IceThickness;
    else if (options.colour == "differences")
        o.differenceDisplay = MeshDisplayOptions::DifferenceDisplay::FullRange;
    else if (!options.colour.empty())
        return refuse("--colour takes bed, ice or differences with --mesh");
    if (!readUserRange(options.range, o.automaticRange, o.rangeMinimum, o.rangeMaximum)) return 2;
    o.opacity = options.opacity * 255 / 100;
    if (!options.contours.empty()) {
        const auto interval = number(options.contours);
        if (!interval) return refuse("--contours takes INTERVAL with --mesh");
        // The new interval is set before both contour sets are rebuilt, so the bed and mesh
        // contours both use it.
        doc.setContourInterval(*interval);
        doc.rebuildBedContours();
        doc.rebuildMeshContours();
    }

    // The scene is filled from the document only after the contours are rebuilt.
    takeDocument(scene, doc);
    BackgroundImage background;
    if (!loadBackground(options, background)) return 1;
    scene.background = &background;
    o.showBackground = background.loaded();

    ViewMapping mapping;
    mapping.box = doc.worldBox();
    const ScenePainter painter = [&scene](Canvas& canvas, const PassSurface& surface,
                                          ViewMapping& m) {
        return drawMeshScene(canvas, surface, m, scene);
    };
    CropAnnotation crop;
    crop.meshGenerator = true;
    // The mesh generator's picture is in the system of its bed.
    std::string crsError;
    // The coordinate system comes from the bed's .prj file. A read error is only a warning, and
    // the picture is still written.
    const std::string crs = gis::readPrj(gis::prjPathOf(options.input), crsError);
    if (!crsError.empty()) std::fprintf(stderr, "vorn: warning: %s\n", crsError.c_str());
    return writePicture(options, geometry, painter, mapping, crop, crs);
}

}  // namespace

// The output name is checked before any input file is read.
int runRender(const RenderOptions& options) {
    if (exportFormatOf(options.output) == ExportFormat::Unknown)
        return refuse(
            "the output must end in .png, .tif, .tiff, .jpg, .jpeg, .bmp, .svg, .pdf or .emf");
    const auto size = pixelSize(options.size);
    if (!size) return refuse("--size takes WIDTHxHEIGHT in pixels, 1 to 30000 each");
    // The client size defaults to the picture size.
    Geometry g{size->first, size->second, size->first, size->second};
    if (!options.window.empty()) {
        const auto window = pixelSize(options.window);
        if (!window) return refuse("--window takes WIDTHxHEIGHT in pixels, 1 to 30000 each");
        g.clientWidth = window->first;
        g.clientHeight = window->second;
    }
    const InputKind kind = inputKindOf(options.input);
    // The GUI scope is held for the whole rendering, whichever view is drawn.
    const GuiApplicationScope gui;
    // Asking for a mesh or an ice file selects the mesh generator's view, which can open only over
    // a bed.
    if (!options.mesh.empty() || !options.ice.empty()) {
        if (kind != InputKind::bed) return refuse("the mesh generator's view needs a .bed file");
        return renderMeshGenerator(options, g);
    }
    // Point files are refused; any other input kind is drawn in the bed editor's view unless it is
    // an ice file.
    if (kind == InputKind::points) return refuse("render takes a .bed or .ice file");
    return renderEditor(options, g, kind == InputKind::ice);
}

}  // namespace vorn::cli
