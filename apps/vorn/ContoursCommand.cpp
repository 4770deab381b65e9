/*
 * Runs `vorn contours` in a fixed order: it refuses point files, loads the topography,
 * triangulates it as the editor does, builds a ContourSet for the asked interval and parameter,
 * and prints a summary line even when quiet. Only then, if an output path is given, is that path's
 * extension checked and the pieces written. GeoJSON with no coordinate system is written directly
 * through SafeFile by writeGeoJson. Every other line layer, including GeoJSON when a .prj was
 * found beside the input, goes through gis::writeLineLayer, which is fed one piece per callback.
 */
#include "ContoursCommand.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "TopographyInput.h"
#include "gis/Crs.h"
#include "gis/LineLayerWriter.h"
#include "model/ContourSet.h"
#include "model/Node.h"
#include "model/SafeFile.h"
#include "model/Segment.h"
#include "model/Tin.h"

namespace vorn::cli {

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so the printed times do not jump if the system clock is changed during a
// run.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Shortest text that reads back as the same double; JSON has no infinities or NaN.
class NumberText {
public:
    // std::to_chars with no format or precision gives the shortest text that reads back as the
    // same double, and the result stays valid only until the next call on the same instance.
    const char* operator()(double value) {
        // The test also catches NaN, and in that case a string literal is returned instead of the
        // buffer.
        if (!std::isfinite(value)) return "null";
        // The end is one byte short of the buffer, so the terminator written at r.ptr always fits.
        // The shortest form of any double is far below the 31 bytes this leaves.
        const std::to_chars_result r = std::to_chars(buffer_, buffer_ + sizeof buffer_ - 1, value);
        *r.ptr = '\0';
        return buffer_;
    }

private:
    char buffer_[32];
};

// One LineString feature per piece, level in its properties, in list order.
void writeGeoJson(ContourSet& set, std::FILE* out) {
    // There are five separate instances because each returns a pointer into its own buffer and all
    // five are read by one fprintf. A single shared instance would print one value five times.
    NumberText a, b, c, d, z;
    std::fputs("{\"type\":\"FeatureCollection\",\"features\":[", out);
    // The first feature is preceded only by a newline and later ones by ",\n", so the array never
    // ends in a comma.
    const char* separator = "\n";
    // nextSegment takes no argument, so the walk is held by the set itself. That is why the set is
    // non-const, and any later walk must restart with firstSegment.
    for (const Segment* s = set.firstSegment(); s != nullptr; s = set.nextSegment()) {
        // Each piece is the straight line between its two end nodes. The level written is the z of
        // the first end.
        const Node& p = *s->nodes[0];
        const Node& q = *s->nodes[1];
        std::fprintf(out,
                     "%s{\"type\":\"Feature\",\"properties\":{\"level\":%s},\"geometry\":"
                     "{\"type\":\"LineString\",\"coordinates\":[[%s,%s],[%s,%s]]}}",
                     separator, z(p.z), a(p.x), b(p.y), c(q.x), d(q.y));
        separator = ",\n";
    }
    std::fputs("\n]}\n", out);
}

}  // namespace

// The exit codes are 0, 1 and 2 as described in the header. Note that the output extension is
// checked only after contouring, so a bad extension still costs the whole computation.
int runContours(const ContoursOptions& options) {
    const InputKind kind = inputKindOf(options.input);
    if (kind == InputKind::points) {
        std::fprintf(stderr, "vorn: %s is not a .bed, .ice or .chi file\n", options.input.c_str());
        return 2;
    }
    const Clock::time_point readStart = Clock::now();
    std::optional<Topography> topography = loadTopography(options.input, kind, options.quiet);
    if (!topography) return 1;
    Tin& tin = *topography->tin;
    if (!options.quiet)
        std::printf("read: %d nodes, %d breaklines, %d boundary segments in %.3f s\n",
                    tin.nodes.count(), tin.breaklines.count(), tin.boundarySegments.count(),
                    secondsSince(readStart));

    // The editor's Triangulate; contours cover every triangle of it, as the
    // editors draw them, so boundary loops are not enforced.
    if (tin.nodes.count() + tin.newNodes.count() < 3) {
        // With fewer than three nodes in all, counting newNodes, there can be no triangle. The
        // command only warns, and the ContourSet is then built on the untriangulated Tin.
        std::fprintf(stderr, "vorn: warning: %d node(s) cannot be triangulated\n",
                     tin.nodes.count() + tin.newNodes.count());
    } else {
        // The second argument is false only for .ice input. Breaklines that could not become
        // triangle sides are reported but do not stop the command.
        const EditorTriangulation editor = triangulateAsEditor(tin, kind != InputKind::ice, false);
        if (!editor.breaklinesNotSides.empty())
            std::fprintf(stderr,
                         "vorn: warning: %zu breakline(s) could not be made triangle sides\n",
                         editor.breaklinesNotSides.size());
    }

    const Clock::time_point contourStart = Clock::now();
    // The timing covers only the ContourSet construction, not the read or the triangulation.
    ContourSet set(tin, options.interval, options.parameter);
    const double contourSeconds = secondsSince(contourStart);
    // The parameter's name is taken from the first node. With no nodes, the summary reads
    // "unnamed".
    const Node* sample = tin.nodes.empty() ? nullptr : static_cast<const Node*>(tin.nodes.head());
    const char* name = sample != nullptr ? sample->parameterName(options.parameter) : nullptr;
    NumberText first, every;
    std::printf("pieces: %d  ", set.contourSegments.count());
    // For a single level, only firstLevel is printed. Otherwise, an interval of 0.5 with a first
    // level of 101 prints "levels: every 0.5 from 101".
    if (set.singleLevel != 0)
        std::printf("level: %s", first(set.firstLevel));
    else
        std::printf("levels: every %s from %s", every(set.interval), first(set.firstLevel));
    std::printf("  parameter: %d (%s)  time: %.3f s\n", options.parameter,
                name != nullptr ? name : "unnamed", contourSeconds);

    // With no output path, the summary line is the whole result.
    if (!options.output.empty()) {
        std::string crsError;
        // A .prj that cannot be read is only a warning, and crs then stays empty, which routes
        // GeoJSON to the direct writer below.
        const std::string crs = gis::readPrj(gis::prjPathOf(options.input), crsError);
        if (!crsError.empty()) std::fprintf(stderr, "vorn: warning: %s\n", crsError.c_str());
        const std::string extension = lowerExtension(options.output);
        // For example, out.geojson beside an input with a readable .prj takes the OGR branch, so
        // the system is recorded. Without a .prj it is written here.
        if ((extension == "geojson" || extension == "json") && crs.empty()) {
            SafeFile out(options.output);
            // If the file cannot be opened, or the commit fails after writing, SafeFile's error is
            // printed and the exit code is 1.
            if (!out.open()) {
                std::fprintf(stderr, "vorn: %s\n", out.error().c_str());
                return 1;
            }
            writeGeoJson(set, out.stream());
            if (!out.commit()) {
                std::fprintf(stderr, "vorn: %s\n", out.error().c_str());
                return 1;
            }
        } else if (gis::isLineLayerPath(options.output)) {
            // Through OGR: GeoPackage and shapefile, and GeoJSON that names its system.
            const Segment* s = set.firstSegment();
            // s is captured by reference. Each callback fills one piece from the current segment,
            // with the first end's z as its "level", and advances. Returning false at the end of
            // the list stops the writer.
            const std::string error =
                gis::writeLineLayer(options.output, "level", crs, [&](gis::LinePiece& piece) {
                    if (s == nullptr) return false;
                    const Node& p = *s->nodes[0];
                    const Node& q = *s->nodes[1];
                    piece = {p.x, p.y, q.x, q.y, p.z};
                    s = set.nextSegment();
                    return true;
                });
            if (!error.empty()) {
                std::fprintf(stderr, "vorn: %s\n", error.c_str());
                return 1;
            }
        } else {
            // This is a usage error, exit code 2, even though the contours were already computed
            // and summarised.
            std::fprintf(stderr, "vorn: %s is not a .geojson, .gpkg or .shp file\n",
                         options.output.c_str());
            return 2;
        }
        if (!options.quiet)
            std::printf("wrote: %s (%d pieces)\n", options.output.c_str(),
                        set.contourSegments.count());
    }
    // stdout is flushed before the exit code is returned.
    std::fflush(stdout);
    return 0;
}

}  // namespace vorn::cli
