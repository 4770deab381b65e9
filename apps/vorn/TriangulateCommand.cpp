/*
 * Runs the triangulate command. It reads a point file or a bed, channel index or ice topography,
 * triangulates it, prints counts and warnings, and can write a mesh or topography file with the
 * input's coordinate system beside it. A point file goes into a bed-physics Tin owned here and
 * gets a plain triangulation. A topography file is loaded by loadTopography and triangulated as
 * the editors do. writeOutput picks the format from the output's extension, and
 * carryCoordinateSystem runs only after a successful write. At the end the TIN is handed to
 * keepUntilExit, so it is not taken apart item by item before the process ends.
 */
#include "TriangulateCommand.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "ProgressLine.h"
#include "TopographyInput.h"
#include "model/PointReader.h"
#include "model/SafeFile.h"
#include "model/Shallow.h"
#include "model/Sms2dmWriter.h"
#include "model/Tin.h"
#include "model/Triangle.h"
#include "model/WrittenSegments.h"

namespace vorn::cli {

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock is used so timings are not upset by changes to the wall clock.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

namespace {

// Prints "N <what>:", up to a few numbers of a list, then how many more.
void printNumbers(const char* what, const std::vector<std::int32_t>& numbers) {
    // An empty list prints nothing, not even its heading.
    if (numbers.empty()) return;
    std::fprintf(stderr, "vorn: warning: %zu %s:", numbers.size(), what);
    // At most ten numbers are shown: a list of 14 prints the first ten, then "and 4 more".
    const std::size_t shown = std::min<std::size_t>(numbers.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) std::fprintf(stderr, " %d", numbers[i]);
    if (shown < numbers.size()) std::fprintf(stderr, " and %zu more", numbers.size() - shown);
    std::fprintf(stderr, "\n");
}

// Reads a point file into a bed Tin's pending nodes and commits them.
bool readPointFile(const TriangulateOptions& options, Tin& tin) {
    const Clock::time_point readStart = Clock::now();
    // The timer covers only readPoints; committing the nodes comes after it.
    const PointReadResult read = readPoints(options.input, tin);
    const double readSeconds = secondsSince(readStart);
    if (!read.ok()) {
        std::fprintf(stderr, "vorn: %s\n", read.error.c_str());
        return false;
    }
    // Malformed lines do not fail the read. They are counted, and the line number of the first is
    // given.
    if (read.skipped > 0) {
        std::fprintf(stderr,
                     "vorn: warning: skipped %lld malformed line(s) in %s (first at line %lld)\n",
                     static_cast<long long>(read.skipped), options.input.c_str(),
                     static_cast<long long>(read.firstSkippedLine));
    }
    // The points read are pending nodes until they are committed here; the triangulation in
    // runTriangulate needs them committed.
    tin.commitNewNodes();
    if (!options.quiet) {
        std::printf("read: %lld points in %.3f s\n", static_cast<long long>(read.count),
                    readSeconds);
    }
    // Fewer than three points still counts as success. The run goes on to triangulate and write
    // with only this warning.
    if (read.count < 3) {
        std::fprintf(stderr, "vorn: warning: %lld point(s) cannot be triangulated\n",
                     static_cast<long long>(read.count));
    }
    return true;
}

// The input's coordinate system goes with what is written from it: the .prj
// beside the input is copied beside the output as it stands. Empty, or why it
// could not be.
std::string carryCoordinateSystem(const std::string& input, const std::string& output) {
    namespace fs = std::filesystem;
    // replace_extension swaps or adds the extension: "survey.xyz" gives "survey.prj", and
    // "out.2dm" gives "out.prj".
    const fs::path from = fs::path(input).replace_extension(".prj");
    const fs::path to = fs::path(output).replace_extension(".prj");
    std::error_code ec;
    // With no .prj beside the input nothing is copied, and a .prj already beside the output is
    // left alone with a warning.
    if (!fs::exists(from, ec)) {
        if (fs::exists(to, ec))
            std::fprintf(stderr,
                         "vorn: warning: %s is left as it was, though %s has no coordinate "
                         "system beside it\n",
                         to.c_str(), input.c_str());
        return {};
    }
    // When input and output share a folder and base name, both .prj paths are the same file and
    // the copy is skipped. If the output's .prj does not exist yet, equivalent reports false and
    // the copy goes ahead.
    if (fs::equivalent(from, to, ec)) return {};
    // Binary mode keeps the file's bytes exactly as they are.
    std::ifstream in(from, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return "cannot read " + from.string();
    // writeWholeFile's result is passed back unchanged: empty on success, or else the text of the
    // failure.
    return writeWholeFile(to.string(), text.str());
}

// Writes by the output's extension; 0, or the exit code of the failure.
int writeOutput(const TriangulateOptions& options, Tin& tin, InputKind tinKind, const Ice* ice) {
    const Clock::time_point writeStart = Clock::now();
    const InputKind outputKind = inputKindOf(options.output);
    // Any extension other than bed, chi or ice, ".2dm" among them, is written as an SMS 2dm mesh
    // whatever the TIN's kind.
    if (outputKind == InputKind::points) {
        const Sms2dmResult written = writeSms2dm(tin, options.output);
        if (!written.ok()) {
            std::fprintf(stderr, "vorn: %s\n", written.error.c_str());
            return 1;
        }
        if (!options.quiet)
            std::printf("wrote: %s (%d nodes, %d triangles) in %.3f s\n", options.output.c_str(),
                        written.nodes, written.triangles, secondsSince(writeStart));
        return 0;
    }
    // A topography output must match the TIN's physics. A point or bed TIN goes only to .bed or
    // .chi, and an ice TIN only to .ice. A mismatch is an option error, exit code 2.
    if (outputKind != (tinKind == InputKind::ice ? InputKind::ice : InputKind::bed)) {
        std::fprintf(stderr, "vorn: a %s TIN cannot be written as %s\n",
                     tinKind == InputKind::ice ? "ice" : "bed", options.output.c_str());
        return 2;
    }
    // Records name nodes by their written numbers: a segment that ends at a
    // node set aside has no number to name it by.
    const WrittenSegments written(tin, Tin::WriteScope::committed);
    // Collects the numbers of the segments in a list that the writer will leave out, in list
    // order.
    const auto leftOut = [&written](const ItemList& segments) {
        std::vector<std::int32_t> numbers;
        for (const Segment* s : each<Segment>(segments))
            if (!written.writes(*s)) numbers.push_back(s->number);
        return numbers;
    };
    const std::vector<std::int32_t> breaklinesLeftOut = leftOut(tin.breaklines);
    const std::vector<std::int32_t> boundaryLeftOut = leftOut(tin.boundarySegments);
    // These are only warnings: the write goes ahead without those segments.
    printNumbers("breakline(s) end at a node set aside and are not written", breaklinesLeftOut);
    printNumbers("boundary segment(s) end at a node set aside and are not written",
                 boundaryLeftOut);
    const std::string error = writeTopographyFile(options.output, tin, ice);
    if (!error.empty()) {
        std::fprintf(stderr, "vorn: %s\n", error.c_str());
        return 1;
    }
    // The printed breakline and boundary counts subtract the segments left out, so they count only
    // those written.
    if (!options.quiet)
        std::printf("wrote: %s (%d nodes, %d breaklines, %d boundary segments) in %.3f s\n",
                    options.output.c_str(), tin.nodes.count(),
                    tin.breaklines.count() - static_cast<int>(breaklinesLeftOut.size()),
                    tin.boundarySegments.count() - static_cast<int>(boundaryLeftOut.size()),
                    secondsSince(writeStart));
    return 0;
}

// The command ends the process: its memory goes back to the system at once,
// where taking a TIN of millions of items apart one by one costs a tenth of a
// second per million nodes. The pointer kept here keeps the TIN (or the
// topography with its TIN and physics) reachable, not leaked.
template <class Owned>
void keepUntilExit(std::unique_ptr<Owned> owned) {
    // A function-local static gives one slot per Owned type, so the point Tin and the Topography
    // are kept apart. A second call for the same type frees the one kept before.
    static Owned* kept = nullptr;  // trivially destroyed: still there when a leak checker looks
    // exchange stores the new pointer and returns the old one for delete to free. On the first
    // call the old one is null, and deleting null does nothing.
    delete std::exchange(kept, owned.release());
}

}  // namespace

int runTriangulate(const TriangulateOptions& options) {
    const InputKind kind = inputKindOf(options.input);
    std::optional<Topography> topography;
    Shallow pointPhysics;
    std::unique_ptr<Tin> pointTin;
    // tin points into either pointTin or the loaded topography; this pointer never owns it.
    Tin* tin = nullptr;
    if (kind == InputKind::points) {
        pointTin = std::make_unique<Tin>(pointPhysics);
        // An unreadable point file ends the command with exit code 1 before any triangulation.
        if (!readPointFile(options, *pointTin)) return 1;
        tin = pointTin.get();
    } else {
        const Clock::time_point readStart = Clock::now();
        topography = loadTopography(options.input, kind, options.quiet);
        if (!topography) return 1;
        tin = topography->tin.get();
        if (!options.quiet)
            std::printf("read: %d nodes, %d breaklines, %d boundary segments in %.3f s\n",
                        tin->nodes.count(), tin->breaklines.count(), tin->boundarySegments.count(),
                        secondsSince(readStart));
    }

    ProgressLine progress;
    // The progress line is drawn only when not quiet and stderr is a terminal, so stderr sent to a
    // file gets no progress updates.
    if (!options.quiet && isatty(STDERR_FILENO) != 0) {
        // The callback holds progress by reference. progress lives until this function returns,
        // and the callback is only set up for the triangulation below.
        tin->progress = [&progress](const char* stage, double fraction) {
            progress.update(stage, fraction);
        };
    }
    const Clock::time_point triangulateStart = Clock::now();
    std::int32_t triangles = 0;
    EditorTriangulation editor;
    if (kind == InputKind::points) {
        // A point file has no breaklines or boundary, so it gets only the plain triangulation and
        // its editor results stay at their defaults.
        triangles = tin->triangulate();
    } else {
        // Invalid breaklines are dropped only for bed and channel index files, as the bed editor
        // does. Ice files keep theirs, as the ice editor does.
        editor = triangulateAsEditor(*tin, kind == InputKind::bed, options.boundary);
        triangles = editor.triangles;
    }
    const double triangulateSeconds = secondsSince(triangulateStart);
    // The progress line is cleared before the summary is printed, so the two do not share a
    // terminal line.
    progress.clear();

    std::printf("nodes: %d  set aside: %d  triangles: %d  time: %.3f s\n", tin->nodes.count(),
                tin->setAsideNodes.count(), triangles, triangulateSeconds);
    // Zero triangles from three or more nodes is reported as all nodes lying on one line. Below
    // three nodes, a point file's read has already warned.
    if (triangles == 0 && tin->nodes.count() >= 3)
        std::fprintf(stderr,
                     "vorn: warning: all %d nodes lie on one straight line: no triangle can be "
                     "made\n",
                     tin->nodes.count());
    if (kind != InputKind::points) {
        std::int32_t active = 0;
        // isActive gives a bool that adds as 0 or 1. The active count is printed only with
        // --boundary, since only then is the outside marked inactive.
        for (const Triangle* t : each<Triangle>(tin->triangles)) active += t->isActive();
        std::printf("breaklines: %d  dropped: %d", tin->breaklines.count(),
                    editor.droppedBreaklines);
        if (options.boundary)
            std::printf("  boundary segments: %d  active triangles: %d",
                        tin->boundarySegments.count(), active);
        std::printf("\n");
        // A negative enforce result carries a breakline number, negated: -7 reports breakline 7.
        if (editor.enforceResult < 0)
            std::fprintf(stderr,
                         "vorn: warning: breakline %d would cross a breakline made a side "
                         "before it\n",
                         -editor.enforceResult);
        printNumbers("breakline(s) are not triangle sides", editor.breaklinesNotSides);
        printNumbers("boundary segment(s) are not triangle sides", editor.boundaryNotSides);
    }

    if (!options.output.empty()) {
        // Point input is written as a bed TIN, so it can go to .2dm, .bed or .chi. Only ice input
        // passes its Ice, which carries the file's global properties.
        const int code =
            writeOutput(options, *tin, kind == InputKind::ice ? InputKind::ice : InputKind::bed,
                        kind == InputKind::ice ? topography->ice.get() : nullptr);
        if (code != 0) return code;
        // The coordinate system is copied only after a successful write. A failure to copy it
        // makes the exit code 1, even though the output file has been written.
        const std::string error = carryCoordinateSystem(options.input, options.output);
        if (!error.empty()) {
            std::fprintf(stderr, "vorn: %s\n", error.c_str());
            return 1;
        }
    }
    std::fflush(stdout);
    if (pointTin) keepUntilExit(std::move(pointTin));
    // The Topography is moved into a heap object so that its Tin and both physics objects stay
    // together in one kept slot. The moved-from optional holds only null pointers.
    if (topography) keepUntilExit(std::make_unique<Topography>(std::move(*topography)));
    return 0;
}

}  // namespace vorn::cli
