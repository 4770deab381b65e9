#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/ItemList.h"

namespace vorn {

class KeptSides;
class Node;
class Physics;
class Segment;
struct SideRef;
class SegmentIndex;
class TextInput;
class TextOutput;
class Triangle;
class TriangleDelta;

// What the topography section readers skipped or refused, so that a document
// can warn instead of losing data silently. Counts add up over every read into
// the same Tin until reset.
struct TopoReadReport {
    std::int32_t skippedNodeRecords = 0;  // node records that could not be read
    // crossing, touching or running along another segment, without length, or
    // touching a deleted node
    std::int32_t refusedBreaklines = 0;
    std::int32_t breaklineSectionsCutShort = 0;  // a record named a node that does not exist
    std::int32_t skippedBoundaryRecords =
        0;  // a boundary record whose code or value was unreadable
    bool empty() const {
        return skippedNodeRecords == 0 && refusedBreaklines == 0 &&
               breaklineSectionsCutShort == 0 && skippedBoundaryRecords == 0;
    }
    // What one read added: the counts after it minus those before.
    TopoReadReport operator-(const TopoReadReport& before) const {
        return {skippedNodeRecords - before.skippedNodeRecords,
                refusedBreaklines - before.refusedBreaklines,
                breaklineSectionsCutShort - before.breaklineSectionsCutShort,
                skippedBoundaryRecords - before.skippedBoundaryRecords};
    }
};

// Where Tin::placeNode put a node.
struct NodePlacement {
    enum Kind {
        outside,    // beyond the triangles; nothing changed
        placed,     // the node is a corner of the triangulation now
        atNode,     // another node stands there (`node`); nothing changed
        onSegment,  // on a linked boundary segment or a kept side; nothing changed
    };
    Kind kind = outside;
    Node* node = nullptr;
    Triangle* triangle = nullptr;  // a triangle at that place
};

// Where Tin::insertNode put a node.
struct NodeInsertion {
    enum Kind {
        outside,     // beyond the triangles: the node is in no triangle
        inTriangle,  // the triangle holding it was split in three
        onSide,      // the two triangles beside the side it lies on were split in two each
        onHull,      // on a side of the hull: its triangle was split in two
        atNode,      // another node stands there (`existing`); nothing changed
    };
    Kind kind = outside;
    Node* existing = nullptr;
    // The breakline or boundary segment the node lies on, split there: it ends
    // at the node now and `rest` follows it in `segments`. Null when none.
    Segment* split = nullptr;
    Segment* rest = nullptr;
    ItemList* segments = nullptr;
};

// Reports progress of long operations: a stage name and the fraction done (0..1).
using ProgressCallback = std::function<void(const char* stage, double fraction)>;

// One triangulated irregular network: nodes, breaklines, boundary segments, the
// triangles of its Delaunay triangulation and, on demand, the triangle sides.
// The Tin owns every item in every list; the physics is borrowed.
class Tin {
public:
    explicit Tin(const Physics& physics);
    Tin(const Tin&) = delete;
    Tin& operator=(const Tin&) = delete;
    ~Tin();

    ItemList nodes;
    ItemList boundarySegments;
    ItemList triangles;
    ItemList sides;
    ItemList breaklines;
    ItemList newNodes;
    ItemList newBoundarySegments;
    ItemList newBreaklines;
    ItemList setAsideNodes;
    std::array<double, 4> bounds{0, 0, 0, 0};  // xmin, ymin, xmax, ymax
    const Physics* physics;
    std::int32_t lastNodeNumber = 0;

    ProgressCallback progress;  // optional

    // A copy of everything the Tin holds, down to the list cursors, the
    // triangles' neighbours and the nodes' hints, so that what is done to the
    // copy comes out as it would on this one. Not while a segment batch is open.
    std::unique_ptr<Tin> clone() const;
    // The memory its items take, roughly: what keeping a copy costs.
    std::size_t footprint() const;

    std::int32_t nextNodeNumber() { return ++lastNodeNumber; }
    Node* newNode(double x, double y);  // physics node with z 100.0, appended to newNodes
    void commitNewNodes();              // newNodes to the end of nodes; renumbers 1..N
    void discardNewNodes();
    void discardNew();  // new nodes and new boundary segments
    // Bounds of the working positions, each extent widened on both sides by m times itself.
    std::array<double, 4> computeBounds(double m);
    std::int32_t markDuplicates();  // returns the (unchanged) triangle count
    // A node duplicate marking set aside, the earlier node at its place, and
    // the status it had.
    struct Duplicate {
        Node* node;
        Node* keeper;
        std::int32_t status;
    };
    // Delaunay triangulation of the nodes' stored positions, decided exactly:
    // working positions are reset to the stored ones first. Returns the
    // triangle count; 0, with no triangle, when every node lies on one line.
    std::int32_t triangulate();
    // Puts `node`, in no list yet, into the made triangulation at its stored
    // position, every decision exact: in a triangle, on a side between two
    // triangles or on the hull, the triangles there are split, and flips
    // restore the constrained Delaunay property with every committed breakline
    // kept. A breakline (committed or pending) or boundary segment that the
    // node lies on strictly between its ends is split at it, both pieces in
    // their list, a linked boundary segment linked again; at a node nothing
    // changes. New triangles take the status of the one they were cut from.
    // The caller appends the node to `nodes` unless it stands at a node. With
    // `delta`, the triangles changed are recorded for undo; a delta that could
    // not see every change is left empty.
    NodeInsertion insertNode(Node* node, TriangleDelta* delta = nullptr);

    // --- Adding to a made triangulation in place (Insertion.cpp) ---
    // Puts `node` into the triangulation at its stored position, found by an
    // exact walk from `start` (the list's cursor when null): a triangle it lies
    // in is split in three, a free side it lies on (between two triangles or on
    // the hull) splits the triangles beside it in two. Flips then restore the
    // constrained Delaunay property, leaving the sides in `kept` and linked
    // boundary segments in place. New triangles take the status of the one they
    // were cut from. The caller appends a placed node to `nodes`.
    NodePlacement placeNode(Node* node, Triangle* start, const KeptSides& kept);
    // splitSegment for a segment that is a side of the triangulation (a linked
    // boundary segment, or a breakline in `kept`): the triangles on both sides
    // are split at the new node, the halves of a boundary segment linked again,
    // those of a breakline put in `kept`, and the Delaunay property restored.
    // Null, with nothing changed, when the segment is not a side or a piece
    // would not be counter-clockwise at the rounded position of the new node.
    Node* splitSegmentInPlace(Segment* segment, ItemList& list, double t, KeptSides& kept);
    void flip(Triangle* t, Triangle* u);
    std::int32_t buildSides();
    int markDeleted(Node* node);

    // --- Breaklines (Breaklines.cpp) ---
    // 1 when the segment may be added, -1 when it has no length (one node at
    // both ends, or two nodes stored at one place), an end node is deleted, or
    // it crosses, touches or runs along a breakline, pending breakline or
    // boundary segment anywhere but at a shared end node.
    int checkSegment(const Segment* segment);
    // Appends to `list` when checkSegment allows it; otherwise destroys the
    // segment and returns null.
    Segment* addBreakline(Segment* segment, ItemList& list);
    Segment* addPendingBreakline(Segment* segment) { return addBreakline(segment, newBreaklines); }
    void commitBreaklines();
    void removeBreakline(Segment* segment);         // unlinks; the caller destroys
    void removePendingBreakline(Segment* segment);  // unlinks; the caller destroys
    void dropInvalidBreaklines();
    // Makes every breakline triangle sides by flipping, then restores the
    // constrained Delaunay property with every breakline piece kept. Adds no
    // node: a breakline running exactly through nodes is split into a chain at
    // them. 1 when every breakline is a triangle side, else minus the number of
    // a breakline that would not conform.
    std::int32_t enforceBreaklines();
    // Splits `segment` of `list` at t (clamped to [0.01, 0.99]) with a new node
    // appended to `nodes`; returns the new node. The mesh generator bisects
    // boundary segments with it.
    Node* splitSegment(Segment* segment, ItemList& list, double t);
    // Breaklines of `breaklines` that are not a side of any triangle, in list order.
    std::vector<Segment*> nonConformingBreaklines();
    void deleteBreaklineNode(Node* node);
    // Between these two calls checkSegment looks only at nearby segments, through
    // a grid over the segments of breaklines, newBreaklines and boundarySegments
    // at the start. Only addBreakline, removeBreakline, removePendingBreakline
    // and dropInvalidBreaklines keep the grid current, so nothing else may change
    // those lists, or move their nodes, in between.
    void beginSegmentBatch();
    void endSegmentBatch();

    // --- Boundary loops (BoundaryLoops.cpp) ---
    Segment* addBoundaryVertex(double x, double y);
    Segment* addBoundaryVertexInside(double x, double y, Tin& region);
    Segment* closeBoundary();
    Segment* closeBoundaryAt(Node* node);
    void commitBoundary();
    // Triangulates, makes every boundary segment a triangle side and marks the
    // triangles outside the loops inactive; returns the triangle count.
    std::int32_t enforceBoundary();
    // The same on the current triangulation, without triangulating first.
    std::int32_t conformToBoundary();
    // Boundary segments that could not be made a triangle side by the last
    // enforceBoundary or conformToBoundary, in list order.
    std::vector<Segment*> nonConformingBoundary;

    // --- Point location (Locate.cpp) ---
    // The triangle containing the working position of `point`, walking from the
    // cursor of `triangles`; null outside the triangulation.
    Triangle* locate(const Node* point);
    Triangle* locate(double x, double y);
    Triangle* locateFromHint(Node* node);

    // --- Topography file sections (TopoSections.cpp) ---
    // Editors keep node comments; the mesh generator drops them.
    bool keepComments = true;
    TopoReadReport readReport;
    std::int32_t readNodes(TextInput& in);
    std::int32_t readBreaklines(TextInput& in);  // -1 when a record names a missing node
    std::int32_t readBoundary(TextInput& in);
    // Which items the section writers write.
    enum class WriteScope {
        // nodes, breaklines and boundarySegments as they are, but for segments
        // that end at a node set aside or pending, whose number no record has
        committed,
        // What Triangulate would keep of a Tin under edit, so that a save
        // loses no edit: pending nodes and breaklines follow the committed
        // ones; deleted nodes are left out, and with them the segments that
        // end at one (no record could name that end).
        kept,
    };
    void writeNodes(TextOutput& out, WriteScope scope = WriteScope::committed);
    // writeNodes in parts, for writers that format the records apart: the
    // number format the section and the segment sections after it take, the
    // nodes the scope writes in order and numbered 1..N as segment records
    // will name them, one record (in the format startNodeSection set), and
    // the section's end.
    void startNodeSection(TextOutput& out, WriteScope scope) const;
    std::vector<Node*> numberNodesToWrite(WriteScope scope);
    void writeNodeRecord(TextOutput& out, const Node& node) const;
    void endNodeSection(TextOutput& out) const;
    void writeBreaklines(TextOutput& out, WriteScope scope = WriteScope::committed);
    void writeBoundary(TextOutput& out, WriteScope scope = WriteScope::committed);

private:
    // Numbers of the nodes the last readNodes read into an empty Tin, kept for
    // the segment sections read after it from the same stream.
    std::shared_ptr<struct TopoNodeNumbers> topoNodeNumbers_;

    void destroyTriangles();
    // The segment of breaklines, newBreaklines or boundarySegments on whose
    // open interior `node` lies, with its list; null when none.
    Segment* segmentThrough(const Node* node, ItemList*& list);
    // `segment` of `list` ends at `node`, which lay on it; a segment from
    // `node` to its old end follows it in `list`.
    void splitAtNode(Segment* segment, ItemList& list, Node* node);
    // The node that splitSegment puts at t along `segment`, not yet in any list.
    Node* makeSplitNode(const Segment* segment, double t);
    // Splits the side opposite corner i of t, and the triangle beyond it when
    // there is one, at m; the sides opposite m go to `pending`. False, with
    // nothing changed, when a boundary segment is linked there or a piece would
    // not be counter-clockwise.
    bool splitSideAt(Triangle* t, int i, Node* m, std::vector<SideRef>& pending);
    // Splits t in three at m, strictly inside it; the sides opposite m go to `pending`.
    void splitTriangleAt(Triangle* t, Node* m, std::vector<SideRef>& pending);
    bool inTriangulation(const Node* node) const;
    std::size_t walkLimit() const;
    bool linkBoundarySegment(Segment* segment, Triangle* start, std::vector<Triangle*>& scratch);

    std::unique_ptr<SegmentIndex> segmentIndex_;
    std::vector<Duplicate> markAndListDuplicates();
    // Breaklines and boundary segments that end at a duplicate end at its
    // keeper instead, which takes the duplicate's part in them.
    void joinSegmentsAtDuplicates(const std::vector<Duplicate>& duplicates);
};

}  // namespace vorn
