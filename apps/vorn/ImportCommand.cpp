/*
 * Runs `vorn import`. It builds an ice or bed document according to the output extension, opens
 * the optional starting file, imports each source in order and saves. The documents report through
 * a ScriptedPrompter that only collects messages. printMessages prints the new ones after each
 * step, using a shared index so that each message appears once. A progress line is shown only when
 * stderr is a terminal.
 */
#include "ImportCommand.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "ProgressLine.h"
#include "TopographyInput.h"
#include "editors/BedDoc.h"
#include "editors/IceDoc.h"
#include "gis/Crs.h"
#include "gis/GisSource.h"
#include "model/Tin.h"
#include "platform/ScriptedPrompter.h"

namespace vorn::cli {

namespace {

// shown is the index of the first message not yet printed, and it is advanced past all of them.
// When quiet, only errors and warnings are kept, and those go to stderr with the "vorn: " prefix.
void printMessages(ScriptedPrompter& user, std::size_t& shown, bool quiet) {
    const std::vector<ScriptedPrompter::Shown>& all = user.shown();
    for (; shown < all.size(); ++shown) {
        const ScriptedPrompter::Shown& s = all[shown];
        const bool problem = s.icon == MessageIcon::error || s.icon == MessageIcon::warning;
        if (quiet && !problem) continue;
        std::fprintf(problem ? stderr : stdout, "%s%s\n", problem ? "vorn: " : "", s.text.c_str());
    }
}

}  // namespace

int runImport(const ImportOptions& options) {
    const InputKind kind = inputKindOf(options.output);
    if (kind == InputKind::points) {
        std::fprintf(stderr, "vorn: %s is not a .bed, .chi or .ice file\n", options.output.c_str());
        return 2;
    }
    // The stride must be at least 1 and the error at least 0. For example, a stride of 0 exits
    // with 2 before any file is touched.
    if (options.stride < 1 || options.maxError < 0) {
        std::fprintf(stderr, "vorn: the stride must be 1 or more and the error 0 or more\n");
        return 2;
    }
    GisImportOptions gisOptions;
    gisOptions.thinning = {options.stride, options.maxError};
    gisOptions.zField = options.zField;
    gisOptions.drape = options.drape;
    if (!options.to.empty()) {
        std::string error;
        gisOptions.targetCrs = gis::crsFromUserText(options.to, error);
        // An empty result means the text was refused, and error explains why.
        if (gisOptions.targetCrs.empty()) {
            std::fprintf(stderr, "vorn: %s\n", error.c_str());
            return 2;
        }
    }

    ScriptedPrompter user;
    std::unique_ptr<CTopoDoc> doc;
    // .bed and .chi outputs both get a bed document.
    if (kind == InputKind::ice)
        doc = std::make_unique<CVorn_IceDoc>(user);
    else
        doc = std::make_unique<CVorn_BedDoc>(user);
    doc->onNewDocument();
    std::size_t shown = 0;
    // A failure to open the starting file prints every message, even when quiet.
    if (!options.into.empty() && !doc->onOpenDocument(options.into)) {
        printMessages(user, shown, false);
        return 1;
    }
    ProgressLine line;
    // The callback captures line by reference, which is sound because line lives until the
    // function returns.
    if (!options.quiet && isatty(STDERR_FILENO) != 0)
        doc->progress = [&line](const char* stage, double fraction) {
            line.update(stage, fraction);
        };
    for (const std::string& source : options.sources) {
        // Lines are draped on what came before them, triangulated as the
        // editor's Triangulate does.
        const bool vector = gis::gisKindOf(source) == gis::GisKind::vector &&
                            inputKindOf(source) == InputKind::points;
        // A vector source that is not a point file needs a surface to drape on. For example, a
        // raster followed by a shapefile triangulates the raster's nodes before the shapefile is
        // imported. With fewer than three nodes, nothing is triangulated.
        if (vector && !doc->triangulated() && doc->tin()->nodes.count() >= 3) doc->triangulate();
        const bool imported = doc->importTopography(source, gisOptions);
        // The progress line is cleared before messages are printed, so the two do not share a
        // line.
        line.clear();
        printMessages(user, shown, options.quiet);
        // The first failed source stops the command, and nothing is saved.
        if (!imported) return 1;
    }
    // A failed save prints every message, even when quiet.
    if (!doc->onSaveDocument(options.output)) {
        printMessages(user, shown, false);
        return 1;
    }
    if (!options.quiet) {
        const Tin& tin = *doc->tin();
        std::printf("wrote: %s (%d nodes, %d breaklines, %d boundary segments)\n",
                    options.output.c_str(), tin.nodes.count(), tin.breaklines.count(),
                    tin.boundarySegments.count());
        // Reports the system the document holds after the imports.
        std::printf("coordinate system: %s\n", gis::crsName(doc->crs()).c_str());
    }
    return 0;
}

}  // namespace vorn::cli
