// The click edits of the mesh generator's mouse modes. Each keeps a delta of
// what it changed, not a copy of the mesh: a click on a mesh of 200,000 nodes
// must answer at once. The clicks that take boundary segments out of the
// triangles they are linked to (deleting a boundary node) keep a copy as the
// other edits do.
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "meshgen/MeshDelta.h"
#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocUndo.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Triangle.h"
#include "platform/Prompter.h"

namespace vorn {

namespace {

// The document's flags a click may change.
struct ClickFlags {
    bool triangulationCurrent;
    bool boundaryChanged;
};

constexpr double kSnapRadius = 6.0;

Node* otherEnd(const Segment* s, const Node* node) {
    return s->nodes[0] == node ? s->nodes[1] : s->nodes[1] == node ? s->nodes[0] : nullptr;
}

}  // namespace

class CVornMeshDoc::ClickCommand : public UndoCommand {
public:
    ClickCommand(CVornMeshDoc& doc, std::string text, MeshDelta delta, ClickFlags before,
                 ClickFlags after, bool keepsShape)
        : UndoCommand(std::move(text)),
          doc_(doc),
          delta_(std::move(delta)),
          flags_{before, after},
          keepsShape_(keepsShape) {}
    void undo() override {
        delta_.undo();
        show(0);
    }
    void redo() override {
        delta_.redo();
        show(1);
    }
    std::size_t bytes() const override { return UndoCommand::bytes() + delta_.bytes(); }

private:
    void show(int side) {
        doc_.triangulationCurrent_ = flags_[side].triangulationCurrent;
        doc_.boundaryChanged_ = flags_[side].boundaryChanged;
        doc_.currentNode_ = nullptr;
        if (keepsShape_)
            doc_.changedKeepingShape();
        else
            doc_.changed();
    }
    CVornMeshDoc& doc_;
    MeshDelta delta_;
    ClickFlags flags_[2];
    bool keepsShape_;
};

// Put first in a click edit. With undo on and a mesh to edit, the edit records
// its changes on delta() and they become one step; with `whole` (or no mesh
// yet) the click is recorded as the other edits are, on copies.
class CVornMeshDoc::ClickRecord {
public:
    ClickRecord(CVornMeshDoc& doc, std::string text, bool whole = false)
        : operation_(doc), doc_(doc), text_(std::move(text)) {
        if (whole || !doc_.mesh_) {
            whole_.emplace(doc_, text_);
            return;
        }
        if (doc_.undoEnabled_ && doc_.recordDepth_ == 0) delta_.emplace(*doc_.mesh_);
        before_ = flags();
        shapeBefore_ = doc_.shapeEdits_;
    }
    ClickRecord(const ClickRecord&) = delete;
    ClickRecord& operator=(const ClickRecord&) = delete;
    ~ClickRecord() {
        if (!delta_ || delta_->empty()) return;
        delta_->close();
        doc_.undo_.push(std::make_unique<ClickCommand>(doc_, text_, std::move(*delta_), before_,
                                                       flags(), doc_.shapeEdits_ == shapeBefore_));
    }
    MeshDelta* delta() { return delta_ ? &*delta_ : nullptr; }

private:
    ClickFlags flags() const { return {doc_.triangulationCurrent_, doc_.boundaryChanged_}; }

    Operation operation_;
    CVornMeshDoc& doc_;
    std::string text_;
    std::optional<EditRecord> whole_;
    std::optional<MeshDelta> delta_;
    ClickFlags before_{};
    std::uint64_t shapeBefore_ = 0;
};

Node* CVornMeshDoc::addNodeAt(double x, double y, bool fixed) {
    ClickRecord record(*this, fixed ? "Add Fixed Node" : "Add Floating Node");
    if (!bed_ || !boundary_) return nullptr;
    Tin& mesh = meshOrNew();
    const std::int32_t numberBefore = mesh.lastNodeNumber;
    Node* node = addNode(mesh, x, y, *boundary_, *bed_);
    if (node == nullptr) {
        // A refused click leaves the numbering as it found it.
        mesh.lastNodeNumber = numberBefore;
        return nullptr;
    }
    if (MeshDelta* delta = record.delta()) delta->linked(mesh.newNodes, node);
    if (fixed) node->status = kFixed;
    currentNode_ = node;
    triangulationCurrent_ = false;
    changedKeepingShape();
    return node;
}

Node* CVornMeshDoc::addBreaklineNodeAt(double x, double y, Node* previous) {
    ClickRecord record(*this, "Add Breakline Node");
    if (!bed_ || !boundary_) return nullptr;
    MeshDelta* delta = record.delta();
    double radius = kSnapRadius;
    if (snapToBedBreaklineNode_) {
        for (const Segment* s : each<Segment>(bed_->breaklines)) {
            for (const Node* end : s->nodes) {
                const double d = std::hypot(end->workX - x, end->workY - y);
                if (d < radius) {
                    radius = d;
                    x = end->workX;
                    y = end->workY;
                }
            }
        }
    }
    Tin& mesh = meshOrNew();
    Node* node = nullptr;
    if (snapToMeshBreaklineNode_) {
        double nearest = radius;
        for (ItemList* list : {&mesh.nodes, &mesh.newNodes}) {
            for (Node* n : each<Node>(*list)) {
                if (n->status != kFixed && n->status != kSliding) continue;
                const double d = std::hypot(n->workX - x, n->workY - y);
                if (d < nearest) {
                    nearest = d;
                    node = n;
                }
            }
        }
        if (node != nullptr) {
            if (delta) delta->touching(node);
            node->status = kFixed;
        }
    }
    if (node == nullptr) {
        const std::int32_t numberBefore = mesh.lastNodeNumber;
        node = addNode(mesh, x, y, *boundary_, *bed_);
        if (node == nullptr) {
            mesh.lastNodeNumber = numberBefore;
            return nullptr;
        }
        if (delta) delta->linked(mesh.newNodes, node);
        node->status = kFixed;
    }
    if (previous != nullptr && previous != node) {
        Segment* made = mesh.addPendingBreakline(
            new Segment(mesh.newBreaklines.count() + mesh.breaklines.count() + 1, previous, node));
        if (made != nullptr && delta) delta->linked(mesh.newBreaklines, made);
    }
    currentNode_ = node;
    triangulationCurrent_ = false;
    changedKeepingShape();
    return node;
}

bool CVornMeshDoc::deleteFloatingNodeAt(double x, double y) {
    const Node* probe = mesh_ ? nearestNode(x, y, false) : nullptr;
    if (probe == nullptr) return false;
    // A node on a boundary or breakline leaves its segments as it goes.
    const bool splices = probe->onBoundary == 1 || probe->status == kSliding;
    ClickRecord record(*this, "Delete Floating Node", splices);
    Node* node = nearestNode(x, y, false);
    if (node == nullptr || node->status == kFixed || node->status == kDeleted) return false;
    currentNode_ = node->next != nullptr ? static_cast<Node*>(node->next)
                                         : static_cast<Node*>(mesh_->nodes.head());
    if (MeshDelta* delta = record.delta()) delta->touching(node);
    if (node->onBoundary == 1 && node->status == kFloating) node->status = kSliding;
    mesh_->markDeleted(node);
    triangulationCurrent_ = false;
    changedKeepingShape();
    return true;
}

namespace {

// The first node of each loop of the list: the start of its first segment and
// of every segment that follows one closing a loop.
bool startsALoop(const ItemList& segments, const Node* node) {
    const Node* loopStart = nullptr;
    for (const Segment* s : each<Segment>(segments)) {
        if (loopStart == nullptr) {
            loopStart = s->nodes[0];
            if (loopStart == node) return true;
        }
        if (s->nodes[1] == loopStart) loopStart = nullptr;
    }
    return false;
}

// A fixed node off the boundary whose breaklines reach no boundary node before
// the next fixed node: deleting it touches breaklines and statuses only, which
// a delta follows. Boundary segments are linked into the triangles, so a
// deletion that reaches them keeps copies.
bool deletionStaysOffBoundary(const Tin& mesh, const Node* node) {
    if (node->onBoundary == 1) return false;
    std::unordered_multimap<const Node*, const Node*> joined;
    for (const Segment* s : each<Segment>(mesh.breaklines)) {
        joined.emplace(s->nodes[0], s->nodes[1]);
        joined.emplace(s->nodes[1], s->nodes[0]);
    }
    std::vector<const Node*> open{node};
    std::unordered_set<const Node*> seen{node};
    while (!open.empty()) {
        const Node* at = open.back();
        open.pop_back();
        const auto [first, last] = joined.equal_range(at);
        for (auto it = first; it != last; ++it) {
            const Node* next = it->second;
            if (next->status == kFixed || !seen.insert(next).second) continue;
            if (next->onBoundary == 1) return false;
            open.push_back(next);
        }
    }
    return true;
}

// Tin::markDeleted for a node off the boundary, each change recorded: a
// sliding node leaves the breakline that ends at it, the one after taking
// over its start.
void markDeletedOffBoundary(Tin& mesh, Node* node, MeshDelta* delta) {
    if (node->status == kFixed || node->status == kDeleted) return;
    if (node->status == kSliding) {
        for (Segment* s : each<Segment>(mesh.breaklines)) {
            if (s->nodes[1] != node) continue;
            if (auto* following = static_cast<Segment*>(s->next)) {
                if (delta) delta->touching(following);
                following->nodes[0] = s->nodes[0];
            }
            if (delta) delta->unlinking(mesh.breaklines, s);
            mesh.removeBreakline(s);
            if (delta == nullptr) delete s;
            break;
        }
    }
    if (delta) delta->touching(node);
    node->status = kDeleted;
}

// Tin::deleteBreaklineNode, each change recorded: the breaklines through the
// node go up to the next fixed nodes, with the sliding nodes between.
void deleteBreaklineNodeRecorded(Tin& mesh, Node* node, MeshDelta* delta) {
    const auto touches = [](const Segment* s, const Node* n) {
        return s->nodes[0] == n || s->nodes[1] == n;
    };
    const auto endingAt = [&](const Node* n) -> Segment* {
        for (Segment* s : each<Segment>(mesh.breaklines))
            if (touches(s, n)) return s;
        return nullptr;
    };
    const auto remove = [&](ItemList& list, Segment* s) {
        if (delta) delta->unlinking(list, s);
        if (&list == &mesh.breaklines)
            mesh.removeBreakline(s);
        else
            mesh.removePendingBreakline(s);
        if (delta == nullptr) delete s;
    };
    while (Segment* removed = endingAt(node)) {
        Node* at = otherEnd(removed, node);
        remove(mesh.breaklines, removed);
        while (at != nullptr && at != node && at->status != kFixed) {
            Segment* further = endingAt(at);
            if (further == nullptr) break;
            Node* beyond = otherEnd(further, at);
            remove(mesh.breaklines, further);
            markDeletedOffBoundary(mesh, at, delta);
            at = beyond;
        }
    }
    for (Item* item = mesh.newBreaklines.head(); item != nullptr;) {
        Item* following = item->next;
        if (auto* s = static_cast<Segment*>(item); touches(s, node)) remove(mesh.newBreaklines, s);
        item = following;
    }
    markDeletedOffBoundary(mesh, node, delta);
}

}  // namespace

bool CVornMeshDoc::deleteFixedNodeAt(double x, double y) {
    const Node* probe = mesh_ ? nearestNode(x, y, true) : nullptr;
    if (probe == nullptr) return false;
    ClickRecord record(*this, "Delete Fixed Node", !deletionStaysOffBoundary(*mesh_, probe));
    Node* node = nearestNode(x, y, true);
    if (node == nullptr) return false;
    if (node->onBoundary == 1 && startsALoop(mesh_->boundarySegments, node)) {
        user_.tell("This is the first node in a boundary loop\nand cannot be deleted!");
        return false;
    }
    currentNode_ = node->next != nullptr ? static_cast<Node*>(node->next)
                                         : static_cast<Node*>(mesh_->nodes.head());
    if (node->onBoundary == 0) {
        MeshDelta* delta = record.delta();
        if (delta) delta->touching(node);
        node->status = kSliding;
        deleteBreaklineNodeRecorded(*mesh_, node, delta);
    } else {
        node->status = kSliding;
        for (ItemList* list : {&mesh_->boundarySegments, &mesh_->breaklines})
            for (const Segment* s : each<Segment>(*list))
                if (Node* other = otherEnd(s, node); other != nullptr && other->status == kSliding)
                    other->status = kFixed;
        if (mesh_->markDeleted(node) == 2) {
            node->status = kFixed;
            currentNode_ = node;
        }
        boundaryChanged_ = true;
    }
    triangulationCurrent_ = false;
    // Statuses and breaklines change off the boundary, never the triangles.
    if (node->onBoundary == 0)
        changedKeepingShape();
    else
        changed();
    return true;
}

bool CVornMeshDoc::nextToSlidingNode(Node* node, ItemList& segments) const {
    for (const Segment* s : each<Segment>(segments))
        if (const Node* other = otherEnd(s, node); other != nullptr && other->status == kSliding)
            return true;
    return false;
}

bool CVornMeshDoc::moveNode(Node* node, double x, double y) {
    ClickRecord record(*this, "Move Node");
    if (node == nullptr || !mesh_ || !boundary_) return false;
    const double z = bedElevationAt(x, y);
    if (node->onBoundary == 1) {
        if (z <= 0) return false;
        if (node->status == kSliding ||
            (node->status == kFixed && nextToSlidingNode(node, mesh_->boundarySegments))) {
            user_.tell(
                "Cannot move sliding nodes, and can only move fixed nodes when\n"
                "all adjacent sliding nodes on the boundary have been deleted.");
            return false;
        }
    } else {
        if (node->status == kSliding ||
            (node->status == kFixed && (nextToSlidingNode(node, mesh_->breaklines) ||
                                        nextToSlidingNode(node, mesh_->newBreaklines)))) {
            user_.tell(
                "Cannot move sliding nodes, and can only move fixed nodes when\n"
                "all adjacent sliding nodes along the breakline have been deleted.");
            return false;
        }
        const Triangle* inside = boundary_->locate(x, y);
        if (inside == nullptr || !inside->isActive()) return false;
    }
    if (MeshDelta* delta = record.delta()) delta->touching(node);
    node->setPosition(x, y, z);
    if (node->onBoundary == 1) boundaryChanged_ = true;
    triangulationCurrent_ = false;
    changed();
    return true;
}

bool CVornMeshDoc::deleteBreaklineSegmentAt(double x, double y) {
    ClickRecord record(*this, "Delete Breakline Segment");
    if (!mesh_) {
        user_.tell("There are no breaklines!");
        return false;
    }
    Segment* nearest = nullptr;
    ItemList* from = nullptr;
    double best = 99999999.9;
    for (ItemList* list : {&mesh_->breaklines, &mesh_->newBreaklines}) {
        for (Segment* s : each<Segment>(*list)) {
            const double mx = 0.5 * (s->nodes[0]->workX + s->nodes[1]->workX);
            const double my = 0.5 * (s->nodes[0]->workY + s->nodes[1]->workY);
            const double d = std::hypot(mx - x, my - y);
            if (d < best) {
                best = d;
                nearest = s;
                from = list;
            }
        }
    }
    if (nearest == nullptr) {
        user_.tell("No breaklines were found!");
        return false;
    }
    MeshDelta* delta = record.delta();
    for (Node* end : nearest->nodes) {
        if (delta) delta->touching(end);
        end->status = kFixed;
    }
    if (delta) delta->unlinking(*from, nearest);
    if (from == &mesh_->breaklines)
        mesh_->removeBreakline(nearest);
    else
        mesh_->removePendingBreakline(nearest);
    // Kept by the step while undo is on; gone for good otherwise.
    if (delta == nullptr) delete nearest;
    triangulationCurrent_ = false;
    changedKeepingShape();
    return true;
}

bool CVornMeshDoc::bisectAt(double x, double y) {
    ClickRecord record(*this, "Bisect Boundary Segment");
    Segment* segment = mesh_ ? boundarySegmentNear(*mesh_, x, y) : nullptr;
    if (segment == nullptr) {
        user_.tell("No boundary segment found!\nIs your mesh triangulated?");
        return false;
    }
    MeshDelta* delta = record.delta();
    if (delta) delta->touching(segment);
    Node* node = bisectBoundarySegment(*mesh_, segment, 0.5);
    if (delta) {
        delta->linked(mesh_->nodes, node);
        delta->linked(mesh_->boundarySegments, static_cast<Segment*>(segment->next));
    }
    triangulationCurrent_ = false;
    changed();
    return true;
}

}  // namespace vorn
