// Tin::joinSegmentsAtDuplicates: a point surveyed twice, or a loop imported
// through survey points, leaves breaklines and boundary loops ending at nodes
// that duplicate marking sets aside. They are moved onto the node kept at
// that place, so that they stay whole: a set-aside node is in no triangle,
// could never be a side's end, and is not written to a file.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "model/Node.h"
#include "model/Segment.h"
#include "model/Tin.h"

namespace vorn {

namespace {

// How firmly a status holds a node in place: a fixed node never moves, a
// sliding one only along its segments, a floating one anywhere.
int firmness(std::int32_t status) {
    switch (status) {
        case kFixed:
            return 2;
        case kSliding:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

void Tin::joinSegmentsAtDuplicates(const std::vector<Duplicate>& duplicates) {
    if (duplicates.empty()) return;
    std::unordered_map<const Node*, const Duplicate*> byNode;
    byNode.reserve(duplicates.size());
    for (const Duplicate& d : duplicates)
        // A keeper deleted itself goes too: its place is not taken.
        if (d.keeper->status != kDeleted) byNode.emplace(d.node, &d);
    if (byNode.empty()) return;

    endSegmentBatch();  // the segments are about to change under it
    for (ItemList* list : {&breaklines, &newBreaklines, &boundarySegments, &newBoundarySegments}) {
        for (Item* item = list->head(); item != nullptr;) {
            Item* following = item->next;
            auto* segment = static_cast<Segment*>(item);
            bool moved = false;
            for (int i = 0; i < 2; ++i) {
                const auto found = byNode.find(static_cast<const Node*>(segment->nodes[i]));
                if (found == byNode.end()) continue;
                const Duplicate& d = *found->second;
                Node* keeper = d.keeper;
                segment->nodes[i] = keeper;
                // The keeper stands where the duplicate stood on the line, held
                // as firmly as it was.
                if (firmness(d.status) > firmness(keeper->status)) keeper->status = d.status;
                keeper->onBoundary = std::max(keeper->onBoundary, d.node->onBoundary);
                moved = true;
            }
            // Both ends at one place: nothing is left of the segment, and the
            // segments before and after it meet there already.
            if (moved && segment->nodes[0] == segment->nodes[1]) {
                list->unlink(segment);
                delete segment;
            }
            item = following;
        }
    }
}

}  // namespace vorn
