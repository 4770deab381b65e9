/*
 * Runs `vorn info`. It dispatches by extension: .msh and .mvl are read into a Tin with Shallow
 * physics, and other files are loaded as topography, with point files refused. describeTin prints
 * the node counts by status, the boundary codes and loop count, the bounds and each parameter's
 * range. printSkipped, or an .mvl-specific line, then reports what the reader passed over.
 */
#include "InfoCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <vector>

#include "TopographyInput.h"
#include "gis/Crs.h"
#include "meshgen/MeshFile.h"
#include "meshgen/ModelInput.h"
#include "meshgen/ModelInputReader.h"
#include "model/BoundaryCondition.h"
#include "model/Extent.h"
#include "model/Node.h"
#include "model/Segment.h"

namespace vorn::cli {
namespace {

// Declared here because its definition comes after runInfo, in a second anonymous namespace.
void printSkipped(const TopoReadReport& skipped);

// Boundary loops: runs of segments in which each starts where the previous ends.
int countLoops(const ItemList& boundary) {
    // A new loop starts whenever a segment's first node is not the previous segment's second node.
    // For example, A→B, B→C, C→A, D→E gives 2. A loop stored out of order counts as several.
    int loops = 0;
    const Segment* previous = nullptr;
    for (const Segment* s : each<Segment>(boundary)) {
        if (previous == nullptr || previous->nodes[1] != s->nodes[0]) ++loops;
        previous = s;
    }
    return loops;
}

// Counts, bounds and parameter ranges of any Tin read from a file.
void describeTin(Tin& tin) {
    // Tallied by status value. Statuses outside kFloating..kDeleted are left out of every count.
    int byStatus[4] = {0, 0, 0, 0};
    int withComment = 0;
    Extent extent;
    const Node* sample = nullptr;
    for (const Node* n : each<Node>(tin.nodes)) {
        if (n->status >= kFloating && n->status <= kDeleted) ++byStatus[n->status];
        // The comparison adds 1 for each node that has a comment.
        withComment += n->comment() != nullptr;
        extent.add(n->x, n->y);
        // After the loop, sample is the last node, or null when there are none.
        sample = n;
    }
    std::printf("nodes: %d  (floating %d, fixed %d, sliding %d, deleted %d; %d with a comment)\n",
                tin.nodes.count(), byStatus[kFloating], byStatus[kFixed], byStatus[kSliding],
                byStatus[kDeleted], withComment);
    std::printf("breaklines: %d\n", tin.breaklines.count());
    // Codes that are neither no flow, inflow nor outflow go into the fourth count.
    int byCode[4] = {0, 0, 0, 0};  // no flow, inflow, outflow, other (two-valued too)
    for (const Segment* s : each<Segment>(tin.boundarySegments)) {
        switch (toBoundaryCondition(s->boundaryCode())) {
            case BoundaryCondition::NoFlow:
                ++byCode[0];
                break;
            case BoundaryCondition::Inflow:
                ++byCode[1];
                break;
            case BoundaryCondition::Outflow:
                ++byCode[2];
                break;
            default:
                ++byCode[3];
                break;
        }
    }
    std::printf("boundary segments: %d in %d loop(s)", tin.boundarySegments.count(),
                countLoops(tin.boundarySegments));
    // The breakdown is printed only when some segment is not no-flow.
    if (byCode[1] + byCode[2] + byCode[3] > 0)
        std::printf("  (no flow %d, inflow %d, outflow %d, other %d)", byCode[0], byCode[1],
                    byCode[2], byCode[3]);
    std::printf("\n");
    // extent gets one point per node, so inside this test there was a node and sample is not null.
    if (!extent.empty()) {
        std::printf("bounds: x %.6f .. %.6f  y %.6f .. %.6f\n", extent.x0, extent.x1, extent.y0,
                    extent.y1);
        // The number of parameters and their names come from sample and are applied to every node.
        // Parameters are numbered from 1.
        for (int i = 1; i <= sample->parameterCount(); ++i) {
            // Starting at plus and minus infinity means the first node sets both bounds.
            double low = std::numeric_limits<double>::infinity();
            double high = -low;
            for (const Node* n : each<Node>(tin.nodes)) {
                low = std::min(low, n->parameter(i));
                high = std::max(high, n->parameter(i));
            }
            const char* name = sample->parameterName(i);
            std::printf("%s: %.6f .. %.6f\n", name != nullptr ? name : "parameter", low, high);
        }
    }
}

int describeMeshFile(const std::string& path) {
    Shallow physics;
    Tin mesh(physics);
    // Comments are turned off before reading, since this command only counts nodes.
    mesh.keepComments = false;
    const MeshFileReadResult read = readMeshFile(path, mesh);
    if (!read.ok()) {
        std::fprintf(stderr, "vorn: %s\n", read.error.c_str());
        return 1;
    }
    std::printf("file: %s (mesh)\n", path.c_str());
    describeTin(mesh);
    printSkipped(read.skipped);
    return 0;
}

int describeModelInput(const std::string& path) {
    Shallow physics;
    Tin mesh(physics);
    ModelInput input(&mesh);
    // The reader is given the file's own folder as well as its path.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const ModelInputReadResult read = readModelInputFile(path, input, folder);
    // The links are released before the result is checked, so this happens on failure too.
    input.releaseLinks();
    if (!read.ok()) {
        std::fprintf(stderr, "vorn: %s\n", read.error.c_str());
        return 1;
    }
    std::printf("file: %s (model input)\n", path.c_str());
    std::printf("elements: %d  boundary elements: %d  boundary segment records: %d\n",
                read.elements, read.boundaryElements, read.records);
    describeTin(mesh);
    // The .mvl reader's counts are reported here in place of printSkipped.
    if (read.complete && read.skippedBoundaryElements == 0) {
        std::printf("skipped: nothing\n");
    } else {
        std::printf("skipped: %d boundary element(s) naming a missing node%s\n",
                    read.skippedBoundaryElements,
                    read.complete ? "" : "; the file ends before its header's counts");
    }
    return 0;
}

}  // namespace

int runInfo(const std::string& path) {
    const std::string extension = lowerExtension(path);
    // The mesh extensions are tested before inputKindOf, so .msh and .mvl never reach the
    // topography reader.
    if (extension == "msh") return describeMeshFile(path);
    if (extension == "mvl") return describeModelInput(path);
    const InputKind kind = inputKindOf(path);
    if (kind == InputKind::points) {
        std::fprintf(stderr,
                     "vorn: %s is not a bed, ice, channel index, mesh or model input file (.bed, "
                     ".ice, .chi, .msh, .mvl)\n",
                     path.c_str());
        // Unlike the other commands, an unsuitable file exits with 1 here, not 2.
        return 1;
    }
    // The read is quiet because the skipped records are reported by printSkipped at the end.
    std::optional<Topography> topography = loadTopography(path, kind, /*quiet=*/true);
    if (!topography) return 1;
    std::printf("file: %s (%s)\n", path.c_str(), kindName(kind));
    describeTin(*topography->tin);
    // Only an ice topography carries the specific gravity.
    if (kind == InputKind::ice)
        std::printf("specific gravity of ice: %.3f\n", topography->ice->specificGravity);
    // The system kept beside the file, as the editors keep it.
    std::string crsError;
    const std::string crs = gis::readPrj(gis::prjPathOf(path), crsError);
    if (!crsError.empty()) std::fprintf(stderr, "vorn: warning: %s\n", crsError.c_str());
    // crsName is printed even when no .prj was found, in which case crs is empty.
    std::printf("coordinate system: %s\n", gis::crsName(crs).c_str());
    printSkipped(topography->read.skipped);
    return 0;
}

namespace {

// Either "nothing" or all four counts. The last clause is added only when some breakline section
// was cut short.
void printSkipped(const TopoReadReport& skipped) {
    if (skipped.empty()) {
        std::printf("skipped: nothing\n");
    } else {
        std::printf(
            "skipped: %d unreadable node record(s), %d refused breakline(s), "
            "%d unreadable boundary record(s)%s\n",
            skipped.skippedNodeRecords, skipped.refusedBreaklines, skipped.skippedBoundaryRecords,
            skipped.breaklineSectionsCutShort > 0
                ? "; breakline records after one naming a missing node were not read"
                : "");
    }
}

}  // namespace
}  // namespace vorn::cli
