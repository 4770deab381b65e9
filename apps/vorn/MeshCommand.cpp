/*
 * Runs the mesh generator from the command line. It reads and checks every option first, failing
 * with exit code 2 before any file is opened. It then drives one CVornMeshDoc through the
 * generator's steps in a fixed order: open the bed, boundary nodes, the optional fills,
 * triangulate, refine, smooth, refine to quality, set boundary conditions, and write the files. A
 * ConsolePrompter answers for the user, and a ProgressLine on stderr is shown only on a terminal.
 * At the end it prints one summary line of mesh statistics, plus the quality refinement report
 * when that step ran.
 */
#include "MeshCommand.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "ConsolePrompter.h"
#include "ProgressLine.h"
#include "meshgen/MeshDoc.h"
#include "meshgen/MeshQuality.h"
#include "model/BoundaryCondition.h"
#include "model/Node.h"
#include "model/Triangle.h"

namespace vorn::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Comma-separated numbers; nothing when any is malformed or the count is off.
std::optional<std::vector<double>> numbers(const std::string& text, std::size_t least,
                                           std::size_t most) {
    // Each piece between commas must parse completely, so an empty piece ("1,,2") fails. So does a
    // piece with a leading space, because std::from_chars accepts no whitespace: "10, 30" is
    // rejected while "10,30" gives {10, 30}.
    std::vector<double> out;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        double v = 0;
        const char* end = part.data() + part.size();
        const auto [ptr, ec] = std::from_chars(part.data(), end, v);
        if (ec != std::errc() || ptr != end) return std::nullopt;
        out.push_back(v);
    }
    // The count is checked only after every piece has parsed. An empty text gives no numbers, so
    // it fails whenever at least one number is required.
    if (out.size() < least || out.size() > most) return std::nullopt;
    return out;
}

// A rectangle with its corners sorted so that x1 <= x2 and y1 <= y2, together with the value set
// inside it.
struct AreaCondition {
    double x1, y1, x2, y2, value;
};

// The text is split at the first '='. Exactly four corner numbers must come before it and exactly
// one value after it. The corners may come in any order: "10,20,0,5=3.5" gives x1 0, y1 5, x2 10,
// y2 20 and value 3.5.
std::optional<AreaCondition> areaCondition(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) return std::nullopt;
    const auto corners = numbers(text.substr(0, equals), 4, 4);
    const auto value = numbers(text.substr(equals + 1), 1, 1);
    if (!corners || !value) return std::nullopt;
    const auto& c = *corners;
    return AreaCondition{std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]),
                         std::max(c[1], c[3]), (*value)[0]};
}

// Prints the complaint and returns 2, the exit code for malformed options.
int usage(const std::string& what) {
    std::fprintf(stderr, "vorn: %s\n", what.c_str());
    return 2;
}

}  // namespace

int runMesh(const MeshOptions& options) {
    // Read every option before any work is done.
    std::optional<std::vector<double>> fill, radial;
    // The optional is assigned inside the condition, so it stays empty when the option was not
    // given.
    if (!options.fill.empty() && !(fill = numbers(options.fill, 1, 2)))
        return usage("--fill takes SPACING or SPACING,ANGLE");
    if (!options.radial.empty() && !(radial = numbers(options.radial, 5, 5)))
        return usage("--radial takes X,Y,RMIN,LINES,ANGLE");
    std::optional<std::vector<double>> quality;
    // The negated comparisons also reject a NaN, which std::from_chars can parse from "nan". The
    // upper bound 0.8661 lets the 0.866 named in the message through.
    if (!options.quality.empty() && (!(quality = numbers(options.quality, 1, 2)) ||
                                     !((*quality)[0] > 0 && (*quality)[0] < 0.8661) ||
                                     (quality->size() > 1 && !((*quality)[1] >= 0))))
        return usage("--quality takes QI[,AREA] with QI between 0 and 0.866 and AREA >= 0");
    // Inflow rectangles are collected before outflow ones, and the conditions are later applied in
    // this same order.
    std::vector<std::pair<int, AreaCondition>> conditions;
    for (const auto& [code, list] :
         {std::pair{toCode(BoundaryCondition::Inflow), &options.inflow},
          std::pair{toCode(BoundaryCondition::Outflow), &options.outflow}})
        for (const std::string& text : *list) {
            const auto c = areaCondition(text);
            if (!c) return usage("--inflow and --outflow take X1,Y1,X2,Y2=VALUE");
            conditions.emplace_back(code, *c);
        }
    // Checked here, with the other options, so a missing estimate fails before the bed is even
    // opened.
    if (!options.output.empty() && !options.estimate)
        return usage(
            "writing a model input file (-o) needs --estimate, the inflow water surface "
            "elevation");

    ConsolePrompter user;
    CVornMeshDoc doc(user);
    ProgressLine progress;
    // Progress is drawn only when stderr is a terminal, so redirected output gets no
    // carriage-return lines.
    const bool showProgress = !options.quiet && isatty(STDERR_FILENO) != 0;
    if (showProgress) {
        doc.progress = [&progress](const char* stage, double fraction) {
            progress.update(stage, fraction);
        };
        // Clears the progress line when the prompter reports a message, so the message does not
        // land on a half-drawn line.
        user.onMessage = [&progress] { progress.clear(); };
    }
    const Clock::time_point start = Clock::now();
    // Shows each new stage at 0%; the document's progress callback then advances the fraction
    // within the stage.
    auto step = [&](const char* what) {
        if (showProgress) progress.update(what, 0.0);
    };
    // Clears any progress line before the failure exit. The prompter's messages explain the
    // failure, so nothing more is printed here.
    auto failed = [&] {
        progress.clear();
        return 1;
    };

    step("Opening the bed");
    if (!doc.openBed(options.bed)) return failed();
    // Checked before any nodes are generated, because boundary nodes are placed along the bed's
    // boundary segments.
    if (!doc.boundary() || doc.boundary()->boundarySegments.empty()) {
        progress.clear();
        std::fprintf(stderr,
                     "vorn: %s has no boundary loops; draw the domain's loops in the bed editor\n",
                     options.bed.c_str());
        return 1;
    }
    if (!options.ice.empty()) doc.openIce(options.ice);
    step("Boundary nodes");
    if (!doc.generateBoundaryNodes(options.boundarySpacing)) return failed();
    if (fill) {
        step("Uniform fill");
        // With only a spacing given, the fill angle is 0.
        doc.uniformFill((*fill)[0], fill->size() > 1 ? (*fill)[1] : 0.0);
    }
    if (radial) {
        step("Radial fill");
        const std::vector<double>& v = *radial;
        // The five values are passed in their option order: X, Y, RMIN, LINES, ANGLE.
        doc.radialFill({v[0], v[1], v[2], v[3], v[4]});
    }
    step("Triangulating");
    if (!doc.triangulateMesh()) return failed();
    if (options.refineDifference) {
        step("Refining");
        // The four corners built from box[0], box[1], box[2] and box[3] make a rectangle around
        // the whole bed, so the refinement applies everywhere. The mesh is then triangulated
        // again.
        const std::array<double, 4> box = doc.bed()->computeBounds(0.01);
        Tin& region = doc.makeRegion();
        region.newNode(box[0], box[1]);
        region.addBoundaryVertex(box[2], box[1]);
        region.addBoundaryVertex(box[2], box[3]);
        region.addBoundaryVertex(box[0], box[3]);
        region.closeBoundary();
        doc.runRegionOperation(CVornMeshDoc::RegionOperation::refineYellow);
        if (!doc.triangulateMesh()) return failed();
    }
    // A count of zero or less runs no passes; a failing pass stops the command.
    for (int i = 0; i < options.smooth; ++i) {
        step("Smoothing");
        if (!doc.smooth()) return failed();
    }
    // Last of the mesh changes, so that smoothing cannot undo the quality
    // reached: the files get the triangles reported here.
    std::optional<QualityRefinementReport> refined;
    if (quality) {
        step("Refining to quality");
        refined =
            doc.refineToQuality((*quality)[0], quality->size() > 1 ? (*quality)[1] : 0.0, true);
        if (!refined) return failed();
    }
    step("Boundary conditions");
    for (const auto& [code, c] : conditions)
        doc.setConditionInArea(c.x1, c.y1, c.x2, c.y2, code, c.value);

    // -1 means no model input file was written, and the summary then leaves out the record count.
    std::int32_t records = -1;
    if (!options.msh.empty()) {
        step("Writing the mesh file");
        if (!doc.saveMeshAs(options.msh)) return failed();
    }
    if (!options.output.empty()) {
        step("Writing the model input file");
        // The numbering choice must be set before saving, since it decides how the file is
        // numbered.
        doc.setNumberFromPeripheralNode(options.peripheralStart);
        records = doc.saveModelInput(options.output, *options.estimate);
        if (records < 0) return failed();
    }
    progress.clear();
    // The operations called take their values; a question means one of them
    // was a dialog's command, which the command line cannot answer.
    if (user.unanswered() > 0) {
        std::fprintf(stderr,
                     "vorn: the mesh generator asked a question the command line cannot answer\n");
        return 1;
    }

    const Tin& mesh = *doc.mesh();
    int inside = 0, bad = 0;
    // Counts the active triangles and those under the document's bad-triangle threshold over every
    // triangle of the mesh.
    for (const Triangle* t : each<Triangle>(mesh.triangles)) {
        inside += t->isActive();
        bad += isBadTriangle(*t, doc.badTriangleThreshold());
    }
    std::printf("nodes: %d  elements: %d (%d inside)  minimum QI: %.4f", mesh.nodes.count(),
                mesh.triangles.count(), inside, doc.minimumQI());
    if (doc.worstTriangle() != nullptr) {
        // The centroid is obtained by interpolating into a scratch node, whose x and y are then
        // printed.
        Node centroid(0, 0, 0, 0);
        doc.worstTriangle()->interpolateCentroid(&centroid);
        std::printf(" at (%.3f, %.3f)", centroid.x, centroid.y);
    }
    std::printf("  bad triangles (QI < %g): %d", doc.badTriangleThreshold(), bad);
    if (records >= 0) std::printf("  boundary segment records: %d", records);
    // The time runs from before the bed was opened, so it covers every step and file write.
    std::printf("  time: %.3f s\n", std::chrono::duration<double>(Clock::now() - start).count());
    // Each triangle the quality refinement could not mend is listed with its QI and centroid.
    if (refined) {
        std::printf(
            "refined to quality: %d nodes added (%d on segments), %d removed from beside "
            "segments, minimum QI %.4f, mean QI %.4f, %zu triangles not mended",
            refined->nodesAdded, refined->segmentsSplit, refined->nodesRemoved, refined->minimumQI,
            refined->meanQI, refined->unmended.size());
        if (refined->sharpCorners > 0) std::printf(" (%d at sharp corners)", refined->sharpCorners);
        std::printf("\n");
        for (const Triangle* t : refined->unmended) {
            Node centroid(0, 0, 0, 0);
            t->interpolateCentroid(&centroid);
            std::printf("  not mended: QI %.4f at (%.3f, %.3f)\n", t->qualityIndex(), centroid.x,
                        centroid.y);
        }
    }
    // Quiet drops only the "wrote" lines; the summary lines above are always printed.
    if (!options.quiet) {
        if (!options.msh.empty()) std::printf("wrote: %s\n", options.msh.c_str());
        if (!options.output.empty()) std::printf("wrote: %s\n", options.output.c_str());
    }
    return 0;
}

}  // namespace vorn::cli
