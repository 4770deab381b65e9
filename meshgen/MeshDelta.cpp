/*
 * Records what a click edit did to one Tin as a flat list of Change records, so the edit can be
 * taken back and redone in place. The edit calls linked, unlinking, touching and relinking as it
 * works; each stores the before side and, for list changes, the item's predecessor. close() then
 * reads the after side of every value record and the node counter. undo() writes side 0 walking
 * backwards and redo() writes side 1 forwards; done_ tracks which state the Tin is in, and that
 * decides both what the destructor deletes and what shapeChange() reports to views.
 */
#include "meshgen/MeshDelta.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "model/Element.h"
#include "model/ItemList.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

MeshDelta::MeshDelta(Tin& tin) : tin_(tin) { lastNodeNumber_[0] = tin.lastNodeNumber; }

MeshDelta::MeshDelta(MeshDelta&& other) noexcept
    : tin_(other.tin_), changes_(std::move(other.changes_)), done_(other.done_) {
    lastNodeNumber_[0] = other.lastNodeNumber_[0];
    lastNodeNumber_[1] = other.lastNodeNumber_[1];
    // The moved-from delta is emptied so that its destructor deletes nothing this one now holds.
    other.changes_.clear();
}

MeshDelta::~MeshDelta() {
    for (Change& change : changes_) {
        // What is out of the lists in the state the Tin is left in is ours.
        const bool outNow = (change.kind == Change::Kind::Linked && !done_) ||
                            (change.kind == Change::Kind::Unlinked && done_);
        // A Linked item while undone, or an Unlinked item while done, sits in no list, so only the
        // delta can delete it; every other item belongs to the Tin.
        if (outNow) destroy(change);
    }
}

// Segment items are cast back through Segment* because that is the type they were recorded from;
// the item pointer is nulled after the delete.
void MeshDelta::destroy(Change& change) {
    if (change.isNode)
        delete static_cast<Node*>(change.item);
    else
        delete static_cast<Element*>(static_cast<Segment*>(change.item));
    change.item = nullptr;
}

void MeshDelta::record(Change::Kind kind, ItemList* list, Item* item, bool isNode) {
    Change change{};
    change.kind = kind;
    change.isNode = isNode;
    change.list = list;
    change.item = item;
    // For Linked this is read after the link, and for Unlinked before the unlink, so in both cases
    // it is the predecessor the item has while it is in the list.
    change.prev = item->prev;
    changes_.push_back(change);
}

void MeshDelta::linked(ItemList& list, Node* node) {
    record(Change::Kind::Linked, &list, node, true);
}

void MeshDelta::linked(ItemList& list, Segment* segment) {
    record(Change::Kind::Linked, &list, segment, false);
}

void MeshDelta::unlinking(ItemList& list, Node* node) {
    record(Change::Kind::Unlinked, &list, node, true);
}

void MeshDelta::unlinking(ItemList& list, Segment* segment) {
    record(Change::Kind::Unlinked, &list, segment, false);
}

void MeshDelta::touching(Node* node) {
    record(Change::Kind::NodeValues, nullptr, node, true);
    // Only the before side is filled here; close() fills side 1.
    changes_.back().node[0] = {node->x, node->y,      node->workX,     node->workY,
                               node->z, node->status, node->onBoundary};
}

void MeshDelta::touching(Segment* segment) {
    record(Change::Kind::SegmentEnds, nullptr, segment, false);
    changes_.back().ends[0][0] = segment->nodes[0];
    changes_.back().ends[0][1] = segment->nodes[1];
}

void MeshDelta::relinking(Element* element) {
    record(Change::Kind::Links, nullptr, element, false);
    readLinks(changes_.back(), changes_.back().links[0]);
}

void MeshDelta::readLinks(const Change& change, Element* (&links)[3]) {
    const auto* element = static_cast<const Element*>(change.item);
    if (element->isTriangle()) {
        const auto* t = static_cast<const Triangle*>(element);
        std::copy(std::begin(t->neighbours), std::end(t->neighbours), links);
    } else {
        const auto* s = static_cast<const Segment*>(element);
        links[0] = s->neighbours[0];
        links[1] = s->neighbours[1];
        // A segment has two neighbours; the third slot is nulled so both sides compare and copy
        // alike.
        links[2] = nullptr;
    }
}

void MeshDelta::close() {
    // The step keeps the delta for as long as it is on the stack.
    changes_.shrink_to_fit();
    lastNodeNumber_[1] = tin_.lastNodeNumber;
    // The after values come from the Tin as it stands now, so a node touched several times gets
    // the same side 1 in each record.
    for (Change& change : changes_) {
        if (change.kind == Change::Kind::NodeValues) {
            const Node* node = static_cast<Node*>(change.item);
            change.node[1] = {node->x, node->y,      node->workX,     node->workY,
                              node->z, node->status, node->onBoundary};
        } else if (change.kind == Change::Kind::SegmentEnds) {
            const auto* segment = static_cast<Segment*>(change.item);
            change.ends[1][0] = segment->nodes[0];
            change.ends[1][1] = segment->nodes[1];
        } else if (change.kind == Change::Kind::Links) {
            readLinks(change, change.links[1]);
        }
    }
}

void MeshDelta::put(Change& change, bool present) {
    if (!present) {
        change.list->unlink(change.item);
        // Clearing the links keeps an item that is out of the list from holding stale neighbours.
        change.item->next = change.item->prev = nullptr;
        return;
    }
    // A null predecessor means the item was first in the list. Otherwise it goes back in after its
    // old predecessor, which is in the list again because undo and redo replay the records in
    // reverse order of each other.
    if (change.prev == nullptr) {
        change.list->pushFront(change.item);
    } else {
        change.list->setCurrent(change.prev);
        change.list->insertAfterCurrent(change.item);
    }
}

void MeshDelta::write(Change& change, int side) {
    switch (change.kind) {
        case Change::Kind::Linked:
            put(change, side == 1);
            break;
        case Change::Kind::Unlinked:
            put(change, side == 0);
            break;
        case Change::Kind::NodeValues: {
            auto* node = static_cast<Node*>(change.item);
            const NodeValues& v = change.node[side];
            node->x = v.x;
            node->y = v.y;
            node->workX = v.workX;
            node->workY = v.workY;
            node->z = v.z;
            node->status = v.status;
            node->onBoundary = v.onBoundary;
            break;
        }
        case Change::Kind::SegmentEnds: {
            auto* segment = static_cast<Segment*>(change.item);
            segment->nodes[0] = change.ends[side][0];
            segment->nodes[1] = change.ends[side][1];
            break;
        }
        case Change::Kind::Links: {
            auto* element = static_cast<Element*>(change.item);
            Element* const* links = change.links[side];
            if (element->isTriangle())
                std::copy_n(links, 3, static_cast<Triangle*>(element)->neighbours);
            else
                std::copy_n(links, 2, static_cast<Segment*>(element)->neighbours);
            break;
        }
    }
}

void MeshDelta::undo() {
    // Walking backwards lets the earliest record of an item be written last. For example, a node
    // touched twice is first set to its intermediate values and then to its original ones, which
    // stay.
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) write(*change, 0);
    tin_.lastNodeNumber = lastNodeNumber_[0];
    done_ = false;
}

void MeshDelta::redo() {
    for (Change& change : changes_) write(change, 1);
    tin_.lastNodeNumber = lastNodeNumber_[1];
    done_ = true;
}

MeshShapeChange MeshDelta::shapeChange(bool done) const {
    MeshShapeChange shape;
    // Side `from` holds the state before the one the Tin is in now: side 0 when done, side 1 when
    // undone.
    const int from = done ? 0 : 1;
    // The values after the edit are read for every record of a node, so the
    // first record of each holds where it stood both ways.
    std::vector<const Change*> firstTouch;
    for (const Change& change : changes_) {
        if (change.kind == Change::Kind::NodeValues) {
            if (std::none_of(firstTouch.begin(), firstTouch.end(),
                             [&](const Change* c) { return c->item == change.item; }))
                firstTouch.push_back(&change);
        } else if ((change.kind == Change::Kind::Linked || change.kind == Change::Kind::Unlinked) &&
                   change.list == &tin_.nodes) {
            // A Linked node is in the list while the edit is done, and an Unlinked node is in it
            // while the edit is undone.
            const bool inNow = (change.kind == Change::Kind::Linked) == done;
            (inNow ? shape.added : shape.removed).push_back(static_cast<const Node*>(change.item));
        }
    }
    for (const Change* change : firstTouch) {
        const auto* node = static_cast<const Node*>(change->item);
        const NodeValues& was = change->node[from];
        // A node whose values changed but whose x and y did not is left out.
        if (was.x != node->x || was.y != node->y) shape.moved.push_back({node, was.x, was.y});
    }
    return shape;
}

std::size_t MeshDelta::bytes() const {
    // An estimate: the records' storage plus the delta itself, not the items it holds.
    return sizeof(*this) + changes_.capacity() * sizeof(Change);
}

}  // namespace vorn
