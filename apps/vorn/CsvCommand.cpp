/*
 * Runs `vorn csv`. Every argument combination is checked before the topography is read, and each
 * refusal exits with 2 through usageError. The nodal extract writes tin.nodes untriangulated and
 * stops there. The grid, section and points extracts triangulate first and then sample; a grid,
 * when no --extent is given, uses the defaults the editor offers. In every case, writeCsvFile
 * writes the nodes it is given with columns set by the editor kind (bed, or ice for .ice input)
 * and the colour option.
 */
#include "CsvCommand.h"

#include <array>
#include <cstdio>
#include <optional>

#include "TopographyInput.h"
#include "editors/CsvCommands.h"
#include "editors/CsvExtracts.h"
#include "model/Tin.h"

namespace vorn::cli {

namespace {

// Prints the message and returns the usage exit code, so each check below is a single return.
int usageError(const char* what) {
    std::fprintf(stderr, "vorn: %s\n", what);
    return 2;
}

}  // namespace

int runCsv(const CsvOptions& options) {
    const InputKind kind = inputKindOf(options.input);
    if (kind == InputKind::points) {
        std::fprintf(stderr, "vorn: %s is not a .bed, .ice or .chi file\n", options.input.c_str());
        return 2;
    }
    // The four strings differ, so at most one flag is set. None set is refused just below.
    const bool nodal = options.extract == "nodal";
    const bool grid = options.extract == "grid";
    const bool section = options.extract == "section";
    const bool points = options.extract == "points";
    if (!nodal && !grid && !section && !points)
        return usageError("the extract is one of nodal, grid, section and points");
    // A points file is required exactly when the extract is points. For example, "grid" given with
    // a points file is refused as "only csv points takes…".
    if (points != !options.points.empty())
        return usageError(points
                              ? "csv points needs the CSV file of points after the topography file"
                              : "only csv points takes a CSV file of points");
    // An extent holds either no numbers or exactly four.
    if (!options.extent.empty() && options.extent.size() != 4)
        return usageError("--extent takes four numbers: X1,Y1,X2,Y2");
    if (section && options.extent.empty())
        return usageError("csv section needs the line as --extent X1,Y1,X2,Y2");
    // A section was already refused without --extent, so only a grid ever reaches the defaults
    // below.
    if ((nodal || points) && !options.extent.empty())
        return usageError("--extent is for csv grid and csv section");

    // The file is read only once every usage check has passed, so a usage error never costs a
    // read.
    std::optional<Topography> topography = loadTopography(options.input, kind, options.quiet);
    if (!topography) return 1;
    Tin& tin = *topography->tin;
    const bool ice = kind == InputKind::ice;
    const CsvEditor editor = ice ? CsvEditor::ice : CsvEditor::bed;
    const CsvColumns columns{editor, options.colour};

    // Writes the nodes exactly as read. newNodes are not written and no triangulation is done.
    if (nodal) {
        const std::string error = writeCsvFile(options.output, tin.nodes, columns);
        if (!error.empty()) {
            std::fprintf(stderr, "vorn: %s\n", error.c_str());
            return 1;
        }
        if (!options.quiet)
            std::printf("wrote: %s (%d nodes)\n", options.output.c_str(), tin.nodes.count());
        return 0;
    }

    // Unlike contours, this warning is silenced by --quiet. Sampling still runs on the
    // untriangulated Tin.
    if (tin.nodes.count() + tin.newNodes.count() < 3) {
        if (!options.quiet)
            std::fprintf(stderr,
                         "vorn: warning: %d node(s) cannot be triangulated; every point lies "
                         "outside\n",
                         tin.nodes.count() + tin.newNodes.count());
    } else {
        // The triangulation's report of breaklines that failed to become sides is not used here.
        triangulateAsEditor(tin, !ice, false);
    }

    CsvSamples samples;
    if (points) {
        samples = extractPoints(tin, editor, options.points);
        // Only an unreadable points file stops the command at this point.
        if (samples.status == CsvSampling::inputUnreadable) {
            std::fprintf(stderr, "vorn: %s\n", samples.error.c_str());
            return 1;
        }
    } else {
        std::array<double, 4> e{};
        if (!options.extent.empty())
            e = {options.extent[0], options.extent[1], options.extent[2], options.extent[3]};
        else {
            const GridFieldValues offered = csvGridDefaults(tin);
            e = {offered.x1, offered.y1, offered.x2, offered.y2};
        }
        // The same four numbers serve both extracts: a grid reads them as the corners of a box, a
        // section as the two ends of a line.
        samples = grid ? sampleGrid(tin, editor, e[0], e[1], e[2], e[3], options.spacing)
                       : sampleSection(tin, editor, e[0], e[1], e[2], e[3], options.spacing);
        // A refused spacing or extent becomes a usage error, with the text from
        // csvSamplingRefusal.
        if (!samples.ok()) return usageError(csvSamplingRefusal(samples.status).c_str());
        // The defaulted box is shown as x1..x2 then y1..y2, for example "grid: x 0.0000 ..
        // 10.1000, y …".
        if (!options.quiet && options.extent.empty())
            std::printf("grid: x %.4f .. %.4f, y %.4f .. %.4f, spacing %g\n", e[0], e[2], e[1],
                        e[3], options.spacing);
    }
    // Skipped lines are only warned about; the points that were read are still written.
    if (samples.skippedLines > 0 && !options.quiet)
        std::fprintf(stderr,
                     "vorn: warning: skipped %d line(s) of %s that are not records n,x,y,z\n",
                     samples.skippedLines, options.points.c_str());

    // Writes the sampled nodes, not the Tin's own nodes.
    const std::string error = writeCsvFile(options.output, samples.points->nodes, columns);
    if (!error.empty()) {
        std::fprintf(stderr, "vorn: %s\n", error.c_str());
        return 1;
    }
    if (!options.quiet)
        std::printf("wrote: %s (%d points, %d outside the triangulation)\n", options.output.c_str(),
                    samples.points->nodes.count(), samples.outside);
    return 0;
}

}  // namespace vorn::cli
