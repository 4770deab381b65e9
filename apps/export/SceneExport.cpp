/*
 * Exports a program's drawn scene to a picture file whose extension picks the route. exportScene
 * checks the request, then EMF, SVG and PDF are drawn straight onto a vector canvas at the
 * window's size. TIFF, JPEG, PNG and BMP are drawn into an image surface, cropped to the plot,
 * given a georeference and written, with a world file, a .prj and GeoTIFF keys when asked.
 * Failures come back in the outcome's error rather than being thrown, and files already written
 * stay listed. GuiApplicationScope supplies the QGuiApplication that drawing needs when a command
 * line has none.
 */
#include "apps/export/SceneExport.h"

#include <QGuiApplication>
#include <memory>
#include <optional>

#include "gis/Crs.h"
#include "platform/WorldFile.h"
#include "platform/emf/EmfCanvas.h"
#include "platform/geo/TiffFile.h"
#include "platform/geo/TiffWriter.h"
#include "platform/qt/ImageSurface.h"
#include "platform/qt/PdfFileTarget.h"
#include "platform/qt/RasterFileWriter.h"
#include "platform/qt/SvgFileTarget.h"

namespace vorn {

namespace {

// The system as GeoTIFF keys name it by its EPSG code; nothing when it has
// none (or none is known).
std::optional<GeoTiffCrs> geoTiffCrsOf(const gis::CrsCode& code) {
    // Zero, negative and codes from 32767 up all give nothing, as does a system of kind none, so
    // the caller then writes the system by its WKT instead.
    if (code.kind == gis::CrsCode::Kind::none || code.epsg <= 0 || code.epsg >= 32767)
        return std::nullopt;
    return GeoTiffCrs{code.kind == gis::CrsCode::Kind::geographic, code.epsg};
}

// A GeoTIFF whose system has no EPSG code: GDAL writes its projection and
// parameters into the keys of a finished copy, which then replaces the target.
std::string writeTiffNamingSystem(const std::string& path, const RasterImage& picture,
                                  const GeoReference& tags, const std::string& wkt) {
    // The staged copy is made beside the target; an empty path means it could not be created, and
    // its own error is quoted.
    TemporaryFile staged(path);
    if (staged.path().empty())
        return "cannot write " + path +
               ": cannot create a temporary file beside it: " + staged.error();
    // The plain TIFF comes first and the system keys are added only when it succeeded; either
    // error returns before the move, so the target is left as it was.
    std::string error = writeTiff(staged.path(), picture, tags);
    if (error.empty()) error = gis::writeGeoTiffSystem(staged.path(), wkt);
    if (!error.empty()) return error;
    // Only a fully written copy replaces the target.
    const std::string moveError = staged.moveTo(path);
    return moveError.empty() ? std::string() : "cannot write " + path + ": " + moveError;
}

// An outcome holding only the error: no files written, no notes, a default georeference.
ExportOutcome failed(std::string why) {
    ExportOutcome outcome;
    outcome.error = std::move(why);
    return outcome;
}

// EMF, SVG and PDF: the window's picture as vector drawing, drawn directly at
// the window's size with the screen's margins.
ExportOutcome exportVector(const ExportRequest& request, ExportFormat format,
                           const ScenePainter& painter, ViewMapping& mapping) {
    // Filled in by draw when the format's writer calls it; its drawn flag decides the note at the
    // end.
    PassResult result;
    auto draw = [&](Canvas& canvas) {
        // The mapping is passed by reference, so the painter's refit lands on exportScene's own
        // copy and never on the view.
        result = painter(canvas, PassSurface::wholeCanvas(canvas, DrawTarget::Metafile), mapping);
    };
    std::string error;
    if (format == ExportFormat::Emf) {
        // On failure create gives no canvas and fills error.
        auto canvas =
            EmfCanvas::create(request.path, request.clientWidth, request.clientHeight, error);
        if (!canvas) return failed(error);
        // A metafile has no font metrics: an image canvas measures its text.
        ImageSurface measurer(1, 1);
        canvas->setTextMeasurer(&measurer.canvas());
        draw(*canvas);
        error = canvas->finish();
    } else if (format == ExportFormat::Svg) {
        error = writeSvgFile(request.path, request.clientWidth, request.clientHeight, draw);
    } else {
        error = writePdfFile(request.path, request.clientWidth, request.clientHeight, draw);
    }
    // A writer's error wins, so nothing is listed as written.
    if (!error.empty()) return failed(error);
    ExportOutcome outcome;
    outcome.written.push_back(request.path);
    // An undrawn pass still leaves a valid file holding only the background, so it counts as
    // written with a note rather than as a failure.
    if (!result.drawn)
        outcome.notes.push_back(
            "the window is too small for its margins: only the background was drawn");
    return outcome;
}

// TIFF, JPEG, PNG, BMP: the pass drawn into an image of the requested size,
// cropped to the plot and its annotation, with its georeference.
ExportOutcome exportRaster(const ExportRequest& request, ExportFormat format,
                           const ScenePainter& painter, ViewMapping& mapping) {
    // The layout derives the surface's size and the pass surface from the requested size and the
    // window's width; the request's size excludes the spare border, so the surface can be larger
    // than width by height.
    const ExportRaster raster =
        ExportRaster::forImage(request.width, request.height, request.clientWidth);
    ImageSurface surface(raster.surfaceWidth(), raster.surfaceHeight());
    if (!surface.ok()) return failed(surface.error());
    const PassResult result = painter(surface.canvas(), raster.passSurface(), mapping);
    // Unlike the vector route, an undrawn raster pass is a failure: there is no plot to crop to.
    if (!result.drawn)
        return failed(
            "Nothing to export: there is no data, or the image is too small for its margins.");

    // The crop's right and bottom edges are inclusive, hence the added one: a crop from column 10
    // to 109 keeps 100 columns.
    const CanvasRect crop = cropRectangle(result.plot, request.crop, raster);
    const RasterImage picture =
        surface.cropped({crop.left, crop.top, crop.right + 1, crop.bottom + 1});
    ExportOutcome outcome;
    // The georeference is worked out for every raster format, so the world file and the caller get
    // it even without GeoTIFF keys.
    outcome.georeference = exportGeoReference(result.plot, crop, mapping, raster);

    std::string error;
    if (format == ExportFormat::Tiff) {
        // The system is looked up only when GeoTIFF keys are asked for and a system is known;
        // otherwise the code stays default.
        const gis::CrsCode code =
            request.geoTiff && !request.crs.empty() ? gis::crsCodeOf(request.crs) : gis::CrsCode{};
        // A known system without a usable EPSG code takes the staged route, which names the system
        // through its WKT.
        if (request.geoTiff && code.kind != gis::CrsCode::Kind::none && !geoTiffCrsOf(code)) {
            error = writeTiffNamingSystem(request.path, picture, outcome.georeference, request.crs);
        } else {
            // Keys are written only when asked for; a system that is neither projected nor
            // geographic still gets the placement keys but no system, with a note.
            std::optional<GeoReference> tags;
            if (request.geoTiff) tags = outcome.georeference;
            if (request.geoTiff && !request.crs.empty() && code.kind == gis::CrsCode::Kind::none)
                outcome.notes.push_back("the coordinate system " + gis::crsName(request.crs) +
                                        " is neither projected nor geographic; the GeoTIFF "
                                        "tags name none");
            error = writeTiff(request.path, picture, tags, 300, geoTiffCrsOf(code));
        }
    } else {
        // The other formats cannot carry GeoTIFF keys, so asking for them there gives a note, not
        // a failure.
        error = writeRasterFile(request.path, picture);
        if (request.geoTiff)
            outcome.notes.push_back("GeoTIFF tags need a .tif or .tiff picture; none were written");
    }
    if (!error.empty()) return failed(error);
    outcome.written.push_back(request.path);

    // A failing world file or .prj returns with the picture already in written and the error set:
    // a partial outcome.
    if (request.worldFile) {
        error = writeWorldFile(request.path, outcome.georeference);
        if (!error.empty()) {
            outcome.error = error;
            return outcome;
        }
        outcome.written.push_back(worldFilePath(request.path));
        // The .prj takes the picture's name and is written only when a system is known.
        if (!request.crs.empty()) {
            const std::string prj = gis::prjPathOf(request.path);
            error = gis::writePrj(prj, request.crs);
            if (!error.empty()) {
                outcome.error = error;
                return outcome;
            }
            outcome.written.push_back(prj);
        }
    }
    return outcome;
}

}  // namespace

// Checks run in order: format, window size, a running application, then the image size only for
// raster formats, since vector drawings take the window's size.
ExportOutcome exportScene(const ExportRequest& request, const ScenePainter& painter,
                          ViewMapping mapping) {
    const ExportFormat format = exportFormatOf(request.path);
    if (format == ExportFormat::Unknown)
        return failed("No picture format has the extension of " + request.path + ".");
    if (request.clientWidth < 1 || request.clientHeight < 1)
        return failed("The window to export has no size.");
    if (!QGuiApplication::instance()) return failed("Drawing needs a running QGuiApplication.");
    if (format == ExportFormat::Emf || format == ExportFormat::Svg || format == ExportFormat::Pdf)
        return exportVector(request, format, painter, mapping);
    if (request.width < 1 || request.height < 1) return failed("The image to export has no size.");
    return exportRaster(request, format, painter, mapping);
}

namespace {
// Without a desktop session Qt warns that it has no runtime folder, which a
// command line does not need; every other message is passed on.
QtMessageHandler passedOn = nullptr;
// Filters messages for the lifetime of a scope that made its own application.
void quietAboutRuntimeFolder(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    // Every message mentioning that variable is dropped, whatever its type.
    if (message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
    // Everything else goes to the handler that was in place before the scope installed this one.
    if (passedOn) passedOn(type, context, message);
}
}  // namespace

GuiApplicationScope::GuiApplicationScope() {
    // An existing application is used as it is: no platform change, no handler, and own_ stays
    // empty so the destructor does nothing.
    if (QCoreApplication::instance()) return;
    // A platform already chosen through the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application is built, so warnings raised while it starts are filtered
    // too.
    passedOn = qInstallMessageHandler(quietAboutRuntimeFolder);
    // Static because a QGuiApplication needs argc and argv to stay valid for its whole life.
    static int argc = 1;
    static char name[] = "vorn";
    static char* argv[] = {name, nullptr};
    own_ = std::make_unique<QGuiApplication>(argc, argv);
}

GuiApplicationScope::~GuiApplicationScope() {
    // Only a scope that made the application tears it down and restores the handler.
    if (!own_) return;
    // The application goes first, so messages raised while it shuts down still pass through the
    // filter.
    own_.reset();
    qInstallMessageHandler(passedOn);
}

}  // namespace vorn
