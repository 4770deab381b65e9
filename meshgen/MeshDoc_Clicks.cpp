// The click edits of the mesh generator's mouse modes. Each keeps a delta of
// what it changed, not a copy of the mesh: a click on a mesh of 200,000 nodes
// must answer at once.
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "meshgen/MeshDelta.h"
#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocUndo.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/TinWalk.h"
#include "model/Triangle.h"
#include "platform/Prompter.h"

namespace vorn {

namespace {

// The document's flags a click may change.
struct ClickFlags {
    // Read just before and just after a click, so that undo and redo can each put both flags back
    // as they were on their side of the step.
    bool triangulationCurrent;
    bool boundaryChanged;
};

// Snap distance, in the same work units as workX and workY: a bed breakline end or a mesh node
// nearer than this to the click takes the click's place.
constexpr double kSnapRadius = 6.0;

// Returns the end of s that is not node, or nullptr when node is at neither end.
Node* otherEnd(const Segment* s, const Node* node) {
    return s->nodes[0] == node ? s->nodes[1] : s->nodes[1] == node ? s->nodes[0] : nullptr;
}

// Tin::markDeleted, each change recorded: a sliding node leaves the boundary
// segment and the breakline that end at it, the segments after them taking
// over their starts, and the two sides of a boundary segment linked into the
// triangles become neighbours. 2, with the node left as it is, when its
// boundary segment is the last of the list.
int markDeletedRecorded(Tin& mesh, Node* node, MeshDelta* delta) {
    // A result of 0 means nothing was changed: fixed and already deleted nodes are left alone.
    if (node->status == kFixed || node->status == kDeleted) return 0;
    // The node's state is recorded before any of its fields change, so that undo can restore it.
    if (delta) delta->touching(node);
    if (node->status == kSliding) {
        // Segments run from nodes[0] to nodes[1], so this finds the first segment of the list that
        // enters the node.
        const auto endingAt = [node](ItemList& list) -> Segment* {
            for (Segment* s : each<Segment>(list))
                if (s->nodes[1] == node) return s;
            return nullptr;
        };
        Segment* boundary = endingAt(mesh.boundarySegments);
        if (boundary != nullptr && boundary->next == nullptr) return 2;
        // The segment after s in list order takes over s's start, so the chain A→node→B becomes
        // A→B. For example, with (3,7) then (7,9), removing (3,7) leaves (3,9).
        const auto spliceOut = [delta](ItemList& list, Segment* s) {
            if (auto* following = static_cast<Segment*>(s->next)) {
                if (delta) delta->touching(following);
                following->nodes[0] = s->nodes[0];
            }
            // The links of s and of its neighbouring sides must be recorded before
            // detachFromTriangles rewrites them, or undo could not reconnect them.
            if (delta) {
                delta->relinking(s);
                for (Element* side : s->neighbours)
                    if (side != nullptr) delta->relinking(side);
            }
            detachFromTriangles(s);
            // The list position is recorded before the unlink, so undo can put s back in the same
            // place.
            if (delta) delta->unlinking(list, s);
            list.unlink(s);
            // Kept by the step while undo is on.
            if (delta == nullptr) delete s;
        };
        if (boundary != nullptr) {
            spliceOut(mesh.boundarySegments, boundary);
            // The node is no longer a vertex of the boundary chain.
            node->onBoundary = 0;
        }
        if (Segment* breakline = endingAt(mesh.breaklines)) spliceOut(mesh.breaklines, breakline);
    }
    // The node stays in its list and is only marked, so its slot is kept for undo and the views.
    node->status = kDeleted;
    return 1;
}

}  // namespace

// An undo step for a click. It holds the click's MeshDelta and the flags from before and after.
// undo runs the delta backwards and shows side 0; redo runs it forwards and shows side 1.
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
    // The delta's own size is added to the base size, so the step's reported bytes cover its
    // change records.
    std::size_t bytes() const override { return UndoCommand::bytes() + delta_.bytes(); }

private:
    // Side 0 is the state before the click and side 1 the state after it. currentNode_ is cleared
    // because the applied delta may have unlinked the node it pointed at.
    void show(int side) {
        doc_.triangulationCurrent_ = flags_[side].triangulationCurrent;
        doc_.boundaryChanged_ = flags_[side].boundaryChanged;
        doc_.currentNode_ = nullptr;
        // An edit that kept the shape leaves shapeEdits_ as it was. Otherwise noteShapeChange gets
        // the current shapeEdits_ count and the delta's shape change for this direction (true on
        // redo), and changed() then advances the counters.
        if (keepsShape_) {
            doc_.changedKeepingShape();
        } else {
            doc_.noteShapeChange(doc_.shapeEdits_, delta_.shapeChange(side == 1));
            doc_.changed();
        }
    }
    CVornMeshDoc& doc_;
    MeshDelta delta_;
    ClickFlags flags_[2];
    bool keepsShape_;
};

// Put first in a click edit. With undo on and a mesh to edit, the edit records
// its changes on delta() and they become one step; with no mesh yet the click
// is recorded as the other edits are, on copies.
class CVornMeshDoc::ClickRecord {
public:
    // operation_ is declared first, so it opens before anything else and is destroyed last, after
    // the step has been pushed.
    ClickRecord(CVornMeshDoc& doc, std::string text)
        : operation_(doc), doc_(doc), text_(std::move(text)) {
        // With no mesh, the click will create one through meshOrNew, and that cannot be written as
        // a delta, so the whole edit is recorded on copies by an EditRecord.
        if (!doc_.mesh_) {
            whole_.emplace(doc_, text_);
            return;
        }
        // A delta is kept only while undo is on and no other record is open (recordDepth_ zero). A
        // click made inside another recorded edit therefore adds no step of its own.
        if (doc_.undoEnabled_ && doc_.recordDepth_ == 0) delta_.emplace(*doc_.mesh_);
        // The flags and the shape counter are taken before the edit starts. The destructor
        // compares them with their later values.
        before_ = flags();
        shapeBefore_ = doc_.shapeEdits_;
    }
    ClickRecord(const ClickRecord&) = delete;
    ClickRecord& operator=(const ClickRecord&) = delete;
    // No step is pushed without a delta or when the delta is empty, which is the case when a click
    // is refused before it changes anything.
    ~ClickRecord() {
        if (!delta_ || delta_->empty()) return;
        delta_->close();
        // changedKeepingShape leaves shapeEdits_ unchanged, and each changed() advances it by one.
        // When it moved by exactly one, the click's shape change is passed to noteShapeChange
        // against the count from before.
        const bool keepsShape = doc_.shapeEdits_ == shapeBefore_;
        if (!keepsShape && doc_.shapeEdits_ == shapeBefore_ + 1)
            doc_.noteShapeChange(shapeBefore_, delta_->shapeChange(true));
        doc_.undo_.push(std::make_unique<ClickCommand>(doc_, text_, std::move(*delta_), before_,
                                                       flags(), keepsShape));
    }
    // Returns nullptr whenever the click is not being recorded on a delta, so callers test the
    // result before every record call.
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

// The record is opened before the checks. A click refused here makes no change and calls no record
// method, so it yields no undo step.
Node* CVornMeshDoc::addNodeAt(double x, double y, bool fixed) {
    ClickRecord record(*this, fixed ? "Add Fixed Node" : "Add Floating Node");
    if (!bed_ || !boundary_) return nullptr;
    // The first click on a bed creates an empty mesh. This is why ClickRecord falls back to
    // recording on copies when there is no mesh.
    Tin& mesh = meshOrNew();
    const std::int32_t numberBefore = mesh.lastNodeNumber;
    Node* node = addNode(mesh, x, y, *boundary_, *bed_);
    if (node == nullptr) {
        // A refused click leaves the numbering as it found it.
        mesh.lastNodeNumber = numberBefore;
        return nullptr;
    }
    // The new node goes into newNodes, which holds nodes not yet triangulated. Undo unlinks it
    // whole, so its later status change needs no record of its own.
    if (MeshDelta* delta = record.delta()) delta->linked(mesh.newNodes, node);
    if (fixed) node->status = kFixed;
    currentNode_ = node;
    triangulationCurrent_ = false;
    // An untriangulated node leaves the triangles alone, so the shape counter stays as it was.
    changedKeepingShape();
    return node;
}

Node* CVornMeshDoc::addBreaklineNodeAt(double x, double y, Node* previous) {
    ClickRecord record(*this, "Add Breakline Node");
    if (!bed_ || !boundary_) return nullptr;
    MeshDelta* delta = record.delta();
    // radius starts at the snap distance. Whenever a bed breakline end lies nearer than radius,
    // the point moves onto that end and radius shrinks to the distance. Later ends are then
    // measured from the moved point.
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
    // Only fixed or sliding nodes are candidates, in both the committed and the new node lists.
    // They must lie within radius, which the bed snap may already have shrunk.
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
        // A node that is snapped to is touched before it is made fixed, so undo brings back its
        // old status.
        if (node != nullptr) {
            if (delta) delta->touching(node);
            node->status = kFixed;
        }
    }
    if (node == nullptr) {
        // The numbering is saved so that a refused node leaves lastNodeNumber as it was, as in
        // addNodeAt.
        const std::int32_t numberBefore = mesh.lastNodeNumber;
        node = addNode(mesh, x, y, *boundary_, *bed_);
        if (node == nullptr) {
            mesh.lastNodeNumber = numberBefore;
            return nullptr;
        }
        if (delta) delta->linked(mesh.newNodes, node);
        node->status = kFixed;
    }
    // A null previous starts a new breakline. A previous equal to the node would give a
    // zero-length segment, so none is made.
    if (previous != nullptr && previous != node) {
        // The number counts pending and committed breaklines together. For example, 3 committed
        // and 2 pending give segment number 6. Only a segment that addPendingBreakline returns is
        // recorded.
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
    // This check comes before the record, so with no mesh no EditRecord is opened and no copies
    // are made.
    if (!mesh_) return false;
    ClickRecord record(*this, "Delete Floating Node");
    // nearestNode also sets currentNode_, but that value is replaced further down when the
    // deletion goes ahead.
    Node* node = nearestNode(x, y, false);
    if (node == nullptr || node->status == kFixed || node->status == kDeleted) return false;
    // The current node moves to the next node in the same list. After the last one it wraps to the
    // head of the committed nodes.
    currentNode_ = node->next != nullptr ? static_cast<Node*>(node->next)
                                         : static_cast<Node*>(mesh_->nodes.head());
    MeshDelta* delta = record.delta();
    if (delta) delta->touching(node);
    // A node on a boundary or breakline leaves its segments as it goes.
    if (node->onBoundary == 1 && node->status == kFloating) node->status = kSliding;
    // The result is not checked. When the node's boundary segment is the last of its list, the
    // node is left as it is apart from the sliding status set just above.
    markDeletedRecorded(*mesh_, node, delta);
    triangulationCurrent_ = false;
    changedKeepingShape();
    return true;
}

namespace {

// The first node of each loop of the list: the start of its first segment and
// of every segment that follows one closing a loop.
bool startsALoop(const ItemList& segments, const Node* node) {
    // loopStart goes back to null when a segment returns to it, so the next segment's start is the
    // first node of the next loop. For example, with (1,2),(2,3),(3,1),(4,5),(5,4), the loop
    // starts are 1 and 4.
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

// Tin::deleteBreaklineNode, each change recorded: the breaklines through the
// node go up to the next fixed nodes, with the sliding nodes between.
void deleteBreaklineNodeRecorded(Tin& mesh, Node* node, MeshDelta* delta) {
    const auto touches = [](const Segment* s, const Node* n) {
        return s->nodes[0] == n || s->nodes[1] == n;
    };
    // Despite its name, this matches a committed breakline at either end of n.
    const auto endingAt = [&](const Node* n) -> Segment* {
        for (Segment* s : each<Segment>(mesh.breaklines))
            if (touches(s, n)) return s;
        return nullptr;
    };
    // Each segment leaves its own list by that list's remover, and it is deleted only when no
    // delta keeps it.
    const auto remove = [&](ItemList& list, Segment* s) {
        if (delta) delta->unlinking(list, s);
        if (&list == &mesh.breaklines)
            mesh.removeBreakline(s);
        else
            mesh.removePendingBreakline(s);
        if (delta == nullptr) delete s;
    };
    // Each breakline touching the node is removed, and then the walk goes outward through
    // non-fixed nodes. It stops at a fixed node, at the node itself, or where no segment
    // continues. For example, in F1-S2-S3-node, the walk removes (S3,node), (S2,S3) and (F1,S2),
    // marks S3 and S2 deleted, and stops at F1.
    while (Segment* removed = endingAt(node)) {
        Node* at = otherEnd(removed, node);
        remove(mesh.breaklines, removed);
        while (at != nullptr && at != node && at->status != kFixed) {
            Segment* further = endingAt(at);
            if (further == nullptr) break;
            Node* beyond = otherEnd(further, at);
            remove(mesh.breaklines, further);
            markDeletedRecorded(mesh, at, delta);
            at = beyond;
        }
    }
    // following is read before removal, because the removal unlinks the item.
    for (Item* item = mesh.newBreaklines.head(); item != nullptr;) {
        Item* following = item->next;
        if (auto* s = static_cast<Segment*>(item); touches(s, node)) remove(mesh.newBreaklines, s);
        item = following;
    }
    // The caller has already set the node sliding, so markDeletedRecorded also looks for any
    // boundary segment or breakline that still ends at it.
    markDeletedRecorded(mesh, node, delta);
}

}  // namespace

bool CVornMeshDoc::deleteFixedNodeAt(double x, double y) {
    if (!mesh_) return false;
    ClickRecord record(*this, "Delete Fixed Node");
    // Only fixed nodes are searched, whatever the click's distance from them.
    Node* node = nearestNode(x, y, true);
    if (node == nullptr) return false;
    // The loop-start check applies only to nodes on the boundary.
    if (node->onBoundary == 1 && startsALoop(mesh_->boundarySegments, node)) {
        user_.tell("This is the first node in a boundary loop\nand cannot be deleted!");
        return false;
    }
    currentNode_ = node->next != nullptr ? static_cast<Node*>(node->next)
                                         : static_cast<Node*>(mesh_->nodes.head());
    MeshDelta* delta = record.delta();
    if (delta) delta->touching(node);
    // The node is made sliding first because markDeletedRecorded returns at once for fixed nodes.
    // The sliding branch is the one that splices its segments out.
    node->status = kSliding;
    if (node->onBoundary == 0) {
        deleteBreaklineNodeRecorded(*mesh_, node, delta);
    } else {
        // Every sliding node that shares a boundary segment or breakline with the node is made
        // fixed, each one recorded first.
        for (ItemList* list : {&mesh_->boundarySegments, &mesh_->breaklines})
            for (const Segment* s : each<Segment>(*list))
                if (Node* other = otherEnd(s, node);
                    other != nullptr && other->status == kSliding) {
                    if (delta) delta->touching(other);
                    other->status = kFixed;
                }
        // A result of 2 means the node ends its list's last boundary segment and was not removed.
        // It is made fixed again and stays current, while the neighbours fixed above stay fixed.
        if (markDeletedRecorded(*mesh_, node, delta) == 2) {
            node->status = kFixed;
            currentNode_ = node;
        }
        boundaryChanged_ = true;
    }
    triangulationCurrent_ = false;
    // Statuses, segments and their links change, never the nodes' places or
    // the triangles.
    changedKeepingShape();
    return true;
}

// True when some segment of the list has node at one end and a sliding node at the other.
bool CVornMeshDoc::nextToSlidingNode(Node* node, ItemList& segments) const {
    for (const Segment* s : each<Segment>(segments))
        if (const Node* other = otherEnd(s, node); other != nullptr && other->status == kSliding)
            return true;
    return false;
}

bool CVornMeshDoc::moveNode(Node* node, double x, double y) {
    ClickRecord record(*this, "Move Node");
    if (node == nullptr || !mesh_ || !boundary_) return false;
    // bedElevationAt gives 0 off the bed or in an inactive bed triangle. A boundary node is
    // therefore refused anywhere the bed is not above 0.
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
        // An interior node must land in an active triangle of the boundary Tin, which keeps it
        // inside the boundary loops.
        const Triangle* inside = boundary_->locate(x, y);
        if (inside == nullptr || !inside->isActive()) return false;
    }
    if (MeshDelta* delta = record.delta()) delta->touching(node);
    node->setPosition(x, y, z);
    if (node->onBoundary == 1) boundaryChanged_ = true;
    triangulationCurrent_ = false;
    // The node's place changes, so this is a shape change, unlike the status-only edits.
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
    // best starts at 99999999.9, so a segment whose midpoint is farther from the click than that
    // is never picked.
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
    // Both ends are made fixed, each recorded first, so no sliding node is left at an open end.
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
    // Without a mesh there are no mesh boundary segments to search, so the click goes to the same
    // refusal.
    Segment* segment = mesh_ ? boundarySegmentNear(*mesh_, x, y) : nullptr;
    if (segment == nullptr) {
        user_.tell("No boundary segment found!\nIs your mesh triangulated?");
        return false;
    }
    MeshDelta* delta = record.delta();
    // The segment is recorded before the bisection rewrites it. The new node and the second half
    // are then recorded as linked. The second half is read as segment->next, the place where the
    // bisection puts it.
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
