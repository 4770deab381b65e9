#include "InfoCommand.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "TopographyInput.h"
#include "model/Extent.h"
#include "model/Node.h"
#include "model/Segment.h"

namespace vorn::cli {
namespace {

// Boundary loops: runs of segments in which each starts where the previous ends.
int countLoops(const ItemList& boundary) {
    int loops = 0;
    const Segment* previous = nullptr;
    for (const Segment* s : each<Segment>(boundary)) {
        if (previous == nullptr || previous->nodes[1] != s->nodes[0]) ++loops;
        previous = s;
    }
    return loops;
}

}  // namespace

int runInfo(const std::string& path) {
    const InputKind kind = inputKindOf(path);
    if (kind == InputKind::points) {
        std::fprintf(stderr,
                     "vorn: %s is not a bed, ice or channel index file (.bed, .ice, .chi)\n",
                     path.c_str());
        return 1;
    }
    std::optional<Topography> topography = loadTopography(path, kind, /*quiet=*/true);
    if (!topography) return 1;
    Tin& tin = *topography->tin;

    int byStatus[4] = {0, 0, 0, 0};
    int withComment = 0;
    Extent extent;
    const Node* sample = nullptr;
    for (const Node* n : each<Node>(tin.nodes)) {
        if (n->status >= 0 && n->status <= 3) ++byStatus[n->status];
        withComment += n->comment() != nullptr;
        extent.add(n->x, n->y);
        sample = n;
    }
    std::printf("file: %s (%s)\n", path.c_str(), kindName(kind));
    std::printf("nodes: %d  (floating %d, fixed %d, sliding %d, deleted %d; %d with a comment)\n",
                tin.nodes.count(), byStatus[0], byStatus[1], byStatus[2], byStatus[3], withComment);
    std::printf("breaklines: %d\n", tin.breaklines.count());
    std::printf("boundary segments: %d in %d loop(s)\n", tin.boundarySegments.count(),
                countLoops(tin.boundarySegments));
    if (!extent.empty()) {
        std::printf("bounds: x %.6f .. %.6f  y %.6f .. %.6f\n", extent.x0, extent.x1, extent.y0,
                    extent.y1);
        for (int i = 1; i <= sample->parameterCount(); ++i) {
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
    if (kind == InputKind::ice)
        std::printf("specific gravity of ice: %.3f\n", topography->ice->specificGravity);

    const TopoReadReport& skipped = topography->read.skipped;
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
    return 0;
}

}  // namespace vorn::cli
