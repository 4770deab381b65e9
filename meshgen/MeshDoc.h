#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editing/UndoStack.h"
#include "meshgen/MeshDelta.h"
#include "meshgen/NodeGeneration.h"
#include "meshgen/QualityRefinement.h"
#include "model/ContourSet.h"
#include "model/Ice.h"
#include "model/RandomSource.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "render/WorldBox.h"

namespace vorn {

class Node;
class Prompter;
class RivBound;
class Segment;
class Triangle;

// The values of a radial fill, as its five questions ask them.
struct RadialFillValues {
    double centreX = 1.0;
    double centreY = 1.0;
    double minimumRadius = 1.0;
    double lines = 16;  // truncated to a whole number of radial lines
    double startAngle = 0.0;
};

// The mesh generator's document: the bed it meshes, an optional ice cover, the
// boundary polygons drawn over the bed, a scratch region polygon and the mesh,
// with the generation settings. It carries out the file commands and the
// operations the view's commands and mouse modes call. It never shows a
// window: every message, question, number and file choice goes through the
// Prompter it is given.
//
// Each operation that asks for values comes twice: the command (no arguments,
// or the clicked position) asks through the Prompter in the order the program
// always asked and then calls the operation of the same name that takes the
// values. That one asks nothing; it tells refusals through the Prompter with
// the same messages, makes one undo step, and returns whether it did the work.
// The command line calls only those.
class CVornMeshDoc {
public:
    explicit CVornMeshDoc(Prompter& user);
    CVornMeshDoc(const CVornMeshDoc&) = delete;
    CVornMeshDoc& operator=(const CVornMeshDoc&) = delete;
    ~CVornMeshDoc();

    // The physics that makes the bed's and the ice's nodes.
    Shallow shallowPhysics;
    Ice icePhysics;

    // --- What the document holds (null: not there yet) ---
    // The Tins stay the document's: callers read and query them (a Tin's
    // point location moves its search hints, hence no const), but replace,
    // clear or edit them only through the operations below.
    Tin* bed() const { return bed_.get(); }
    Tin* boundary() const { return boundary_.get(); }
    // The scratch polygon of a region operation, made by makeRegion().
    Tin* region() const { return region_.get(); }
    Tin* mesh() const { return mesh_.get(); }
    Tin* ice() const { return ice_.get(); }
    const ContourSet* bedContours() const { return bedContours_.get(); }
    const ContourSet* meshContours() const { return meshContours_.get(); }
    // The node a mouse mode last picked, and the worst active triangle of the
    // mesh as the last quality check found it; both go when their mesh does.
    const Node* currentNode() const { return currentNode_; }
    const Triangle* worstTriangle() const { return worstTriangle_; }
    double minimumQI() const { return minimumQI_; }
    // The mesh file the mesh was read from or saved to, "NULL" for none.
    const std::string& meshPath() const { return meshPath_; }
    // The vertices clicked while a boundary polygon is drawn.
    std::vector<MapPoint>& polygon() { return polygon_; }
    // The mesh has been triangulated (and not cleared since); boundary nodes
    // have been generated or a mesh read.
    bool triangulated() const { return triangulated_ != 0; }
    bool boundaryNodesGenerated() const { return boundaryNodesGenerated_ != 0; }
    // A bed has been opened in this document's life.
    bool bedOpened() const { return bedOpened_; }
    // Where relative file names (boundary condition series of a model input
    // file) are resolved: the folder of the bed file opened last. The process's
    // working folder is left alone.
    const std::string& baseFolder() const { return baseFolder_; }
    // The working folder at construction, at most 100 characters.
    const std::string& startDirectory() const { return startDirectory_; }
    // The main window's title as the last open set it; empty until then.
    const std::string& windowTitle() const { return windowTitle_; }

    // --- Settings ---
    double smoothingBias() const { return smoothingBias_; }
    double elevationThreshold() const { return elevationThreshold_; }
    double badTriangleThreshold() const { return badTriangleThreshold_; }
    // The contour interval of both contour sets; the sets are rebuilt by
    // rebuildBedContours() and rebuildMeshContours().
    double contourInterval() const { return contourInterval_; }
    void setContourInterval(double interval) { contourInterval_ = interval; }
    bool snapToMeshBreaklineNode() const { return snapToMeshBreaklineNode_; }
    void setSnapToMeshBreaklineNode(bool on) { snapToMeshBreaklineNode_ = on; }
    bool snapToBedBreaklineNode() const { return snapToBedBreaklineNode_; }
    void setSnapToBedBreaklineNode(bool on) { snapToBedBreaklineNode_ = on; }
    // Model input files number their nodes from a pseudo-peripheral node rather
    // than the first of the list (the estimate prompt's check box).
    bool numberFromPeripheralNode() const { return numberFromPeripheralNode_; }
    void setNumberFromPeripheralNode(bool on) { numberFromPeripheralNode_ = on; }

    // The visible part of the world, which the views map into their windows;
    // Find Worst Triangle moves it, and the views give back what they show.
    const WorldBox& worldBox() const { return worldBox_; }
    void setWorldBox(const WorldBox& box) { worldBox_ = box; }

    // Called once after each operation that changed what the views show, and
    // after each undo and redo.
    std::function<void()> updateAllViews;
    // Counts the changes that may have moved, added or replaced the mesh's
    // committed nodes or its triangles. Edits that only add pending nodes and
    // breaklines, change statuses or set conditions leave it, so a view may
    // keep what it indexes of the mesh while it stands still.
    std::uint64_t shapeEdits() const { return shapeEdits_; }
    // What the change that took shapeEdits() from `from` to its value now did
    // to the mesh's nodes, when that was one click edit (made, undone or
    // redone): the view patches what it indexes of the mesh with it. Null
    // after any other change, or more than one.
    const MeshShapeChange* shapeChangeFrom(std::uint64_t from) const {
        return from == shapeChangeFrom_ && shapeEdits_ == from + 1 ? &shapeChange_ : nullptr;
    }
    // An operation is under way (it may be showing progress): the document
    // may be half changed, and views must not draw it.
    bool busy() const { return operationDepth_ > 0; }
    // Progress of long operations (reading, triangulating, filling).
    ProgressCallback progress;

    // --- Files ---
    // Opens a bed topography file; false, after the message, when the file is
    // not a bed file or its folder cannot be entered.
    bool openBed(const std::string& path);
    void openIce();
    bool openIce(const std::string& path);
    void openMesh();
    bool openMesh(const std::string& path);
    void openModelInput();
    bool openModelInput(const std::string& path);
    // Save As model input file: asks for the file and the inflow elevation
    // estimate (with numberFromPeripheralNode's check box); returns the count
    // of boundary segment records written, or -1.
    std::int32_t saveModelInput();
    std::int32_t saveModelInput(const std::string& path, double inflowElevationEstimate);
    // The common tail of opening a mesh or model input file; returns the
    // message it leaves for the caller to show.
    std::string acceptLoadedMesh();
    void saveMesh();
    void saveMeshAs();
    bool saveMeshAs(const std::string& path);
    // Before the document is closed or replaced: false when the user cancels.
    bool saveModified();
    void newDocument();

    // --- Clearing ---
    void clearBoundary();
    // Clear Mesh and Clear Untriangulated Nodes ask first; discard... do not.
    void clearMesh();
    void discardMesh();
    void clearUntriangulatedNodes();
    void discardUntriangulatedNodes();

    // --- Queries ---
    // Rebuilds the boundary Tin from the loops of the bed (1) or the mesh (2).
    void rebuildBoundary(int source);
    Node* nearestNode(double x, double y, bool fixedOnly);
    double bedElevationAt(double x, double y);
    double meshElevationAt(double x, double y);
    void rebuildBedContours();
    void rebuildMeshContours();

    // --- Boundary and node generation ---
    // Closes the clicked `polygon` as an external (kind 1) or internal (kind 2)
    // boundary loop; an external one starts a new boundary.
    void closePolygon(int kind);
    void generateBoundaryNodesCommand();
    // Nodes along the boundary about `spacing` apart.
    bool generateBoundaryNodes(double spacing);
    void uniformFill();
    bool uniformFill(double spacing, double angle);
    // Checks for the fills: the bed and the boundary must exist (with messages).
    bool fillAllowed();
    void areaFill(double x1, double y1, double x2, double y2);
    bool areaFill(double x1, double y1, double x2, double y2, double spacing);
    // Bisect Boundary Segment at the segment whose midpoint is nearest the
    // click (a click edit); false, after the message, when none is near.
    bool bisectAt(double x, double y);
    void radialFill();
    bool radialFill(const RadialFillValues& values);
    // Region commands: checks before the user draws the region polygon.
    enum class RegionOperation { fill, deleteFloating, refine, refineYellow };
    bool regionAllowed(RegionOperation operation);
    Tin& makeRegion();
    // Runs the operation on the closed region polygon; the fill asks for its
    // spacing, the deletion for a yes. The second form takes the fill's spacing
    // (the others ignore it) and asks nothing.
    void runRegionOperation(RegionOperation operation);
    bool runRegionOperation(RegionOperation operation, double spacing);
    // A breakline click: a fixed node, joined to `previous` when given; the
    // new node, or null when it falls outside the boundary or the bed.
    Node* addBreaklineNode(double x, double y, Node* previous);

    // --- Click edits ---
    // Each is one undo step that keeps only what the click changed, so that a
    // click costs the same on a mesh of any size. Refusals are told with the
    // program's messages; clicks outside the boundary or the bed are ignored.
    // Add Floating Node and Add Fixed Node: the node made (null outside),
    // which becomes the current node.
    Node* addNodeAt(double x, double y, bool fixed);
    // A click while breaklines are drawn: the position snaps to the nearest end
    // of a bed breakline closer than 6 (with snapToBedBreaklineNode), and a
    // fixed or sliding mesh node closer than that is reused and made fixed
    // (with snapToMeshBreaklineNode); otherwise a fixed node is made. A node
    // reached is joined to `previous` (when given) by a pending breakline and
    // becomes current. Null when the click is refused.
    Node* addBreaklineNodeAt(double x, double y, Node* previous);
    // The node nearest (x, y) of any status; null without one. It becomes current.
    Node* pickNode(double x, double y) { return nearestNode(x, y, false); }
    // Delete Floating Node and Delete Fixed Node on the node nearest the click;
    // false when nothing was deleted.
    bool deleteFloatingNodeAt(double x, double y);
    bool deleteFixedNodeAt(double x, double y);
    // Move Node: `node` (a node of the mesh) to (x, y), taking the bed's
    // elevation there; false, with the message when it is refused, when it stays.
    bool moveNode(Node* node, double x, double y);
    // Delete Breakline Segment: the breakline or pending breakline whose
    // midpoint is nearest; its ends become fixed.
    bool deleteBreaklineSegmentAt(double x, double y);

    // --- Triangulation, smoothing and quality ---
    // Triangulate: false, after the message, when it could not run.
    bool triangulateMesh();
    bool smooth();
    void setSmoothingBiasCommand();
    bool setSmoothingBias(double value);
    void setElevationThresholdCommand();
    bool setElevationThreshold(double value);
    void setBadTriangleThresholdCommand();
    bool setBadTriangleThreshold(double value);
    // Centres the world box on the worst triangle and zooms in; false when
    // there is no inside worst triangle.
    bool findWorstTriangle();
    // Refine to Quality: Delaunay refinement of the triangulated mesh
    // (refineToQuality in QualityRefinement.h); nothing, after the message,
    // when the mesh is not triangulated.
    std::optional<QualityRefinementReport> refineToQuality(double minimumQI, double maxArea,
                                                           bool splitSegments);
    // Asks for the minimum quality index, the largest area and whether
    // segments may be split, refines and tells what it did.
    void refineToQualityCommand();

    // --- Boundary conditions ---
    // The boundary segment nearest the click takes the condition; an inflow's
    // discharge is shared out per unit length.
    void setConditionAt(double x, double y, std::int32_t code);
    bool setConditionAt(double x, double y, std::int32_t code, double value);
    // Every boundary segment with both ends inside the rectangle takes the
    // condition, an inflow's discharge shared by length; the count of
    // segments set, or -1 when there are none to set.
    void setConditionInArea(double x1, double y1, double x2, double y2, std::int32_t code);
    int setConditionInArea(double x1, double y1, double x2, double y2, std::int32_t code,
                           double value);

    // --- Undo ---
    // Off until a window turns it on: the command line keeps no steps. With
    // it on, every edit works on copies of the boundary and the mesh while its
    // step keeps the ones it replaced, so undo puts back the very same objects.
    void setUndoEnabled(bool on) { undoEnabled_ = on; }
    UndoStack& undoStack() { return undo_; }
    // Differs from what was last opened or saved (always false with undo off).
    bool isModified() const { return !undo_.isClean(); }

    // The mesh shown is the last Triangulate's: no node or boundary has been
    // generated or cleared since. Triangulate is offered only when it is not,
    // Smooth and Refine to Quality only when it is.
    bool triangulationCurrent() const { return triangulationCurrent_; }

    // Makes the mesh when it does not exist yet.
    Tin& meshOrNew();
    std::unique_ptr<Tin> makeTin();

private:
    // --- State, in the order the program has always kept it ---
    Node* currentNode_ = nullptr;
    std::string meshPath_ = "NULL";
    std::unique_ptr<Tin> bed_;
    std::unique_ptr<Tin> boundary_;
    std::unique_ptr<Tin> region_;
    std::unique_ptr<Tin> mesh_;
    std::unique_ptr<Tin> ice_;
    Triangle* worstTriangle_ = nullptr;
    std::vector<MapPoint> polygon_;
    std::unique_ptr<ContourSet> bedContours_;
    // Shared with the undo steps, which keep the contours of the mesh they keep.
    std::shared_ptr<ContourSet> meshContours_;
    double smoothingBias_ = 0.5;
    double contourInterval_ = 0.5;
    double elevationThreshold_ = 0.5;
    double minimumQI_ = 0.0;
    double badTriangleThreshold_ = 0.1;
    std::int32_t triangulated_ = 0;
    std::int32_t boundaryNodesGenerated_ = 0;
    bool snapToMeshBreaklineNode_ = false;
    bool snapToBedBreaklineNode_ = false;
    bool boundaryChanged_ = false;
    bool numberFromPeripheralNode_ = false;
    std::string startDirectory_;
    bool bedOpened_ = false;
    WorldBox worldBox_;
    std::string baseFolder_;
    std::string windowTitle_;

    class Operation;
    class EditRecord;
    class EditCommand;
    class ConditionsCommand;
    class ClickCommand;
    class ClickRecord;
    struct EditableState;
    // One segment's condition code and value, before [0] and after [1] a step.
    struct ConditionChange {
        RivBound* segment;
        std::int32_t code[2];
        double value[2];
    };
    // Exchanges the document's editable state with `state`.
    void swapEditableState(EditableState& state);

    // One of the number dialogs: the entered text as a number (text that is
    // not a number gives 0), or nothing on Cancel.
    std::optional<double> askNumber(const std::string& title, const std::string& prompt,
                                    const std::string& defaultText);
    void changed();
    // changed() for an edit that leaves the mesh's shape as it was (shapeEdits).
    void changedKeepingShape();
    // The click edit that takes shapeEdits() from `from` to `from + 1` did `change`.
    void noteShapeChange(std::uint64_t from, MeshShapeChange change) {
        shapeChangeFrom_ = from;
        shapeChange_ = std::move(change);
    }
    // The segment list the condition commands act on, or null after the message.
    ItemList* conditionSegments();
    std::optional<double> conditionValue(std::int32_t code);
    bool boundaryNodesAllowed();
    // A fill's spacing, or the message that refuses it.
    bool spacingAccepted(double spacing);
    // Gives each segment `code` and its value, as one step that keeps the
    // codes and values it replaced.
    void setConditions(const std::vector<std::pair<Segment*, double>>& values, std::int32_t code);
    void keepConditionStep(std::vector<ConditionChange> changes);
    // The boundary segments of the mesh that end at `node`, either way round.
    bool nextToSlidingNode(Node* node, ItemList& segments) const;
    // The model input file just written lacks an inflow or an outflow: say which.
    void warnOfMissingConditions();

    Prompter& user_;
    UndoStack undo_;
    bool undoEnabled_ = false;
    bool triangulationCurrent_ = true;
    int operationDepth_ = 0;  // Operations open
    bool changePending_ = false;
    int recordDepth_ = 0;      // EditRecords open; only the outermost records
    std::uint64_t edits_ = 0;  // counts changes, so a record knows whether one happened
    std::uint64_t shapeEdits_ = 0;
    // shapeChangeFrom(): no change starts at the largest count.
    std::uint64_t shapeChangeFrom_ = ~std::uint64_t{0};
    MeshShapeChange shapeChange_;
    // The fills' jitter. Each document starts it afresh, so the same commands
    // on a new document (a window or `vorn mesh`) make the same nodes.
    MinstdRandom fillRandom_{1};
};

}  // namespace vorn
