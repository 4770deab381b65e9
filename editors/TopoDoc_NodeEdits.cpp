// Node and segment edits of the bed and ice editors as delta steps: each keeps
// the items it added or took out and, for a node put into the triangulation,
// the few triangles it changed, never a copy of the TIN.
#include <memory>
#include <string>
#include <utility>

#include "editors/TopoDoc.h"
#include "editors/TopoDocUndo.h"
#include "model/Node.h"
#include "model/Physics.h"
#include "model/Segment.h"
#include "model/TriangleDelta.h"

namespace vorn {

namespace {

// What an insertion recorded in `delta` did to the triangles, done or undone.
CTopoDoc::TriangleChange changeOf(const TriangleDelta* delta, bool undone) {
    if (delta == nullptr) return CTopoDoc::TriangleChange::unchanged();
    CTopoDoc::TriangleChange change;
    change.kind = CTopoDoc::TriangleChange::local;
    change.live = delta->changedTriangles();
    for (const Triangle* t : delta->addedTriangles())
        (undone ? change.gone : change.live).push_back(t);
    return change;
}

}  // namespace

void CTopoDoc::record(std::unique_ptr<UndoCommand> step) {
    if (undoEnabled_)
        undo_.push(std::move(step));
    else
        modified_ = true;
}

// An item put into a list after `prev` (null: first), or taken out from there.
// Out of its list, the item is the step's.
template <class T>
class CTopoDoc::ListItemCommand : public UndoCommand {
public:
    ListItemCommand(CTopoDoc& doc, std::string text, ItemList& list, T* item, Item* prev,
                    bool added)
        : UndoCommand(std::move(text)),
          doc_(doc),
          list_(list),
          item_(item),
          prev_(prev),
          added_(added),
          inList_(added) {}
    ~ListItemCommand() override {
        if (!inList_) delete item_;
    }
    void undo() override { added_ ? takeOut() : putBack(); }
    void redo() override { added_ ? putBack() : takeOut(); }

private:
    void putBack() {
        if (prev_ != nullptr) {
            list_.setCurrent(prev_);
            list_.insertAfterCurrent(item_);
        } else {
            list_.pushFront(item_);
        }
        inList_ = true;
        doc_.changed(TriangleChange::unchanged());
    }
    void takeOut() {
        list_.unlink(item_);
        inList_ = false;
        doc_.changed(TriangleChange::unchanged());
    }
    CTopoDoc& doc_;
    ItemList& list_;
    T* item_;
    Item* prev_;
    bool added_;
    bool inList_;
};

// A node added to a list and, when the TIN is triangulated, to its triangles,
// where it may have split a breakline or boundary segment.
class CTopoDoc::NodeInsertCommand : public UndoCommand {
public:
    NodeInsertCommand(CTopoDoc& doc, std::string text, ItemList& list, Node* node, Item* prev,
                      Node* currentBefore, const NodeInsertion& placed,
                      std::unique_ptr<TriangleDelta> delta, bool sides)
        : UndoCommand(std::move(text)),
          doc_(doc),
          list_(list),
          node_(node),
          prev_(prev),
          currentBefore_(currentBefore),
          placed_(placed),
          delta_(std::move(delta)),
          sides_(sides) {}
    ~NodeInsertCommand() override {
        if (inTin_) return;
        if (placed_.rest != nullptr) delete placed_.rest;
        delete node_;
    }
    void undo() override {
        Tin& tin = *doc_.tin_;
        if (delta_) delta_->undo(tin);
        if (placed_.split != nullptr) {
            placed_.split->nodes[1] = placed_.rest->nodes[1];
            placed_.segments->unlink(placed_.rest);
        }
        list_.unlink(node_);
        doc_.pickIndex_.removed(node_);
        --tin.lastNodeNumber;
        inTin_ = false;
        if (doc_.nodeDialog_.node == node_) doc_.hideNodeDialog();
        doc_.currentNode_ = currentBefore_;
        finish(tin, true);
    }
    void redo() override {
        Tin& tin = *doc_.tin_;
        ++tin.lastNodeNumber;
        if (prev_ != nullptr) {
            list_.setCurrent(prev_);
            list_.insertAfterCurrent(node_);
        } else {
            list_.pushFront(node_);
        }
        doc_.pickIndex_.added(node_);
        if (placed_.split != nullptr) {
            placed_.split->nodes[1] = node_;
            placed_.segments->setCurrent(placed_.split);
            placed_.segments->insertAfterCurrent(placed_.rest);
        }
        if (delta_) delta_->redo(tin);
        inTin_ = true;
        doc_.currentNode_ = node_;
        finish(tin, false);
    }
    std::size_t bytes() const override {
        return UndoCommand::bytes() + sizeof(*this) - sizeof(UndoCommand) +
               (delta_ ? delta_->bytes() : 0);
    }

private:
    void finish(Tin& tin, bool undone) {
        // The side list the triangulation layer draws is built again when drawn.
        if (sides_ && delta_) doc_.sidesStale_ = !tin.sides.empty();
        doc_.changed(changeOf(delta_.get(), undone));
    }
    CTopoDoc& doc_;
    ItemList& list_;
    Node* node_;
    Item* prev_;
    Node* currentBefore_;
    NodeInsertion placed_;
    std::unique_ptr<TriangleDelta> delta_;
    bool sides_;
    bool inTin_ = true;
};

// Delete Node: the node stays where it is, marked deleted until the next
// triangulation sets it aside.
class CTopoDoc::NodeStatusCommand : public UndoCommand {
public:
    NodeStatusCommand(CTopoDoc& doc, Node& node, std::int32_t before, Node* currentAfter)
        : UndoCommand("Delete Node"),
          doc_(doc),
          node_(node),
          before_(before),
          after_(node.status),
          currentAfter_(currentAfter) {}
    void undo() override {
        node_.status = before_;
        doc_.currentNode_ = &node_;
        doc_.changed(TriangleChange::unchanged());
    }
    void redo() override {
        node_.status = after_;
        doc_.currentNode_ = currentAfter_;
        doc_.changed(TriangleChange::unchanged());
    }

private:
    CTopoDoc& doc_;
    Node& node_;
    std::int32_t before_;
    std::int32_t after_;
    Node* currentAfter_;
};

Node* CTopoDoc::addNode(Node* node, ItemList& list, Item* prev, const std::string& text) {
    Node* currentBefore = currentNode_;
    NodeInsertion placed;
    std::unique_ptr<TriangleDelta> delta;
    const bool sides = !tin_->sides.empty();
    if (triangulated_ && !tin_->triangles.empty()) {
        if (undoEnabled_) delta = std::make_unique<TriangleDelta>();
        placed = tin_->insertNode(node, delta.get());
        if (placed.kind == NodeInsertion::atNode) {
            // A node stands there already: it is the one the click meant.
            delete node;
            --tin_->lastNodeNumber;
            currentNode_ = placed.existing;
            return currentNode_;
        }
        if (placed.kind == NodeInsertion::outside || (delta && delta->empty())) delta.reset();
    }
    if (prev != nullptr) {
        list.setCurrent(prev);
        list.insertAfterCurrent(node);
    } else {
        list.pushFront(node);
    }
    pickIndex_.added(node);
    currentNode_ = node;
    if (sides && placed.kind != NodeInsertion::outside) sidesStale_ = true;
    if (placed.kind == NodeInsertion::outside)
        changed(TriangleChange::unchanged());
    else if (delta)
        changed(changeOf(delta.get(), false));
    else
        changed();
    const bool undoable = placed.kind == NodeInsertion::outside || delta != nullptr;
    if (undoEnabled_ && !undoable) {
        // The insertion changed more than its record saw: nothing before it can be undone.
        undo_.clear();
        undo_.forgetCleanState();
        modified_ = true;
        return node;
    }
    record(std::make_unique<NodeInsertCommand>(*this, text, list, node, prev, currentBefore, placed,
                                               std::move(delta), sides));
    return node;
}

Node* CTopoDoc::deleteCurrentNode() {
    if (!tin_) return nullptr;
    if (currentNode_ == nullptr) {
        currentNode_ = static_cast<Node*>(tin_->nodes.head());
        return currentNode_;
    }
    Node* doomed = currentNode_;
    Item* following = doomed->next;
    Node* next = static_cast<Node*>(following != nullptr ? following : tin_->nodes.head());
    if (doomed->status == kSliding) {
        deleteSlidingNode(doomed);
        return currentNode_;
    }
    const std::int32_t before = doomed->status;
    // A fixed node refuses; the current node has moved on all the same.
    tin_->markDeleted(doomed);
    currentNode_ = next;
    if (doomed->status != before) {
        changed(TriangleChange::unchanged());
        record(std::make_unique<NodeStatusCommand>(*this, *doomed, before, next));
    } else if (!undoEnabled_) {
        modified_ = true;  // as it always was; with undo on, a refusal is no step
    }
    return currentNode_;
}

Segment* CTopoDoc::addBreaklineSegment(Node* a, Node* b) {
    if (!tin_) return nullptr;
    Item* last = tin_->newBreaklines.last();
    Segment* s = tin_->addPendingBreakline(new Segment(tin_->breaklines.count() + 1, a, b));
    if (s != nullptr) {
        changed(TriangleChange::unchanged());
        record(std::make_unique<ListItemCommand<Segment>>(*this, "Define Breakline",
                                                          tin_->newBreaklines, s, last, true));
    }
    return s;
}

Segment* CTopoDoc::deleteNearestBreaklineSegment(double x, double y) {
    if (!tin_) return nullptr;
    const Node probe(0, x, y, 0.0);
    Segment* nearest = nullptr;
    ItemList* from = nullptr;
    double best = 0;
    for (ItemList* list : {&tin_->breaklines, &tin_->newBreaklines}) {
        for (Segment* s : each<Segment>(*list)) {
            if (s->nodes[0] == nullptr || s->nodes[1] == nullptr) continue;
            const double d = s->distanceFromMidpoint(&probe);
            if (nearest == nullptr || d < best) {
                nearest = s;
                best = d;
                from = list;
            }
        }
    }
    if (nearest == nullptr) return nullptr;
    Item* prev = nearest->prev;
    if (from == &tin_->newBreaklines)
        tin_->removePendingBreakline(nearest);
    else
        tin_->removeBreakline(nearest);
    changed(TriangleChange::unchanged());
    // Without undo the caller frees the segment; a step would free it too.
    if (undoEnabled_)
        record(std::make_unique<ListItemCommand<Segment>>(*this, "Delete Breakline Segment", *from,
                                                          nearest, prev, false));
    else
        modified_ = true;
    return nearest;
}

Segment* CTopoDoc::addBoundarySegment(Node* a, Node* b) {
    if (!tin_) return nullptr;
    Item* last = tin_->boundarySegments.last();
    Segment* s = physics().makeBoundarySegment(tin_->boundarySegments.count() + 1, a, b, nullptr);
    tin_->boundarySegments.append(s);
    changed(TriangleChange::unchanged());
    record(std::make_unique<ListItemCommand<Segment>>(*this, "Define Boundary Loop",
                                                      tin_->boundarySegments, s, last, true));
    return s;
}

void CTopoDoc::deleteSlidingNode(Node* doomed) {
    // The step works on a copy of the TIN: find the node there by its place.
    ItemList* list = &tin_->nodes;
    std::int32_t k = 0;
    Item* n = list->head();
    for (; n != nullptr && n != doomed; n = n->next) ++k;
    if (n == nullptr) {
        list = &tin_->newNodes;
        k = 0;
        for (n = list->head(); n != nullptr && n != doomed; n = n->next) ++k;
    }
    const bool pending = list == &tin_->newNodes;
    const EditRecord step(*this, "Delete Node");
    ItemList& copied = pending ? tin_->newNodes : tin_->nodes;
    Item* copy = copied.head();
    for (std::int32_t i = 0; i < k && copy != nullptr; ++i) copy = copy->next;
    if (copy == nullptr) return;
    Item* following = copy->next != nullptr ? copy->next : tin_->nodes.head();
    tin_->markDeleted(static_cast<Node*>(copy));
    changed();
    currentNode_ = static_cast<Node*>(following);
}

}  // namespace vorn
