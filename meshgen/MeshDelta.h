#pragma once
#include <cstdint>
#include <vector>

namespace vorn {

class Element;
struct Item;
class ItemList;
class Node;
class Segment;
class Tin;

// What a click edit did to the places of a mesh's committed nodes, done or
// undone, for views that index them. No triangle changes in a click edit.
struct MeshShapeChange {
    struct Moved {
        const Node* node;
        double fromX, fromY;
    };
    // Nodes whose stored position changed (of the node list or the pending
    // one), with where they stood.
    std::vector<Moved> moved;
    // Linked into the node list, or unlinked from it.
    std::vector<const Node*> added, removed;
};

// What a click edit changed in one Tin, kept so that it can be taken back and
// done again without a copy of the Tin: items linked into or unlinked from its
// lists, and the values of the nodes and segments it touched. The edit records
// each change as it makes it (values before they change, links after); close()
// then reads the values after. Undo runs the changes backwards, redo forwards,
// so every item goes back to the very place it had and a file written after an
// undo is the file written before the edit.
//
// Items the edit unlinked are the delta's while the edit is done, items it
// linked are the delta's while it is undone; the delta destroys what it holds.
class MeshDelta {
public:
    explicit MeshDelta(Tin& tin);
    MeshDelta(const MeshDelta&) = delete;
    MeshDelta& operator=(const MeshDelta&) = delete;
    MeshDelta(MeshDelta&& other) noexcept;
    MeshDelta& operator=(MeshDelta&&) = delete;
    ~MeshDelta();

    // `item` has just been linked into `list` (appended or inserted).
    void linked(ItemList& list, Node* node);
    void linked(ItemList& list, Segment* segment);
    // `item`, still in `list`, is about to be unlinked; the caller unlinks it
    // and no longer destroys it.
    void unlinking(ItemList& list, Node* node);
    void unlinking(ItemList& list, Segment* segment);
    // The node's status, boundary flag and position, or the segment's end
    // nodes, are about to change.
    void touching(Node* node);
    void touching(Segment* segment);
    // The neighbour links of the triangle or segment are about to change.
    void relinking(Element* element);
    // The edit is done: the values after it are read.
    void close();

    bool empty() const { return changes_.empty(); }
    void undo();
    void redo();
    std::size_t bytes() const;
    // What the delta did to the places of the Tin's nodes, as it now stands
    // done (`done`) or undone.
    MeshShapeChange shapeChange(bool done) const;

private:
    struct NodeValues {
        double x, y, workX, workY, z;
        std::int32_t status, onBoundary;
    };
    struct Change {
        enum class Kind : std::uint8_t { Linked, Unlinked, NodeValues, SegmentEnds, Links } kind;
        bool isNode;
        ItemList* list;
        Item* item;
        // Linked and Unlinked: the item before it in the list while it is there.
        Item* prev;
        // Before [0] and after [1] the edit, by kind.
        union {
            NodeValues node[2];
            Node* ends[2][2];
            Element* links[2][3];
        };
    };
    void record(Change::Kind kind, ItemList* list, Item* item, bool isNode);
    static void put(Change& change, bool present);
    static void write(Change& change, int side);
    static void destroy(Change& change);
    static void readLinks(const Change& change, Element* (&links)[3]);

    Tin& tin_;
    std::vector<Change> changes_;
    std::int32_t lastNodeNumber_[2] = {0, 0};
    bool done_ = true;
};

}  // namespace vorn
