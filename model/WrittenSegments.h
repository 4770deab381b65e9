#pragma once
#include <unordered_set>

#include "model/ItemList.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Tin.h"

namespace vorn {

// Which segments a scope writes: those whose ends are both written nodes (an
// empty corner is written as -1 in either scope). A record names a node by the
// number its node record was just given; a node not written keeps an older
// number, which names another node of the file or none.
class WrittenSegments {
public:
    WrittenSegments(const Tin& tin, Tin::WriteScope scope) : kept_(scope == Tin::WriteScope::kept) {
        if (kept_) return;
        // The committed scope writes `nodes` as they are, deleted ones too; the
        // nodes a triangulation set aside (duplicates, unplaceable positions)
        // and pending ones are not written. There are seldom any.
        for (const ItemList* list : {&tin.setAsideNodes, &tin.newNodes})
            for (const Node* node : each<Node>(*list)) unwritten_.insert(node);
    }

    bool writes(const Segment& segment) const {
        if (!kept_ && unwritten_.empty()) return true;
        for (const Node* end : segment.nodes) {
            if (end == nullptr) continue;
            if (kept_ ? end->status == kDeleted : unwritten_.count(end) != 0) return false;
        }
        return true;
    }

private:
    bool kept_;
    std::unordered_set<const Node*> unwritten_;
};

}  // namespace vorn
