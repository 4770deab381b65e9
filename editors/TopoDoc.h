#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editing/UndoStack.h"
#include "editors/GisImportOptions.h"
#include "editors/NodeFields.h"
#include "editors/ValueDialogs.h"
#include "model/NearestNodeIndex.h"
#include "model/PointReader.h"
#include "model/Tin.h"
#include "render/WorldBox.h"

namespace vorn {

class Ice;
class Node;
class Physics;
class Prompter;
class Segment;
class Triangle;
struct PointFileLayout;

// What the edit-node dialog holds while it is on screen: the node it shows,
// the values it was filled with and its fields as typed.
struct NodeDialogState {
    bool shown = false;
    Node* node = nullptr;
    NodeFieldValues held;
    NodeFieldTexts texts;
};

// The document of a topography editor: one TIN and the physics that makes its
// nodes, with every command that changes it. The bed and the ice editor share
// this design; their differences are the few virtual operations below. It
// never shows a window: messages, questions and file choices go through the
// Prompter it is given.
class CTopoDoc {
public:
    explicit CTopoDoc(Prompter& user);
    CTopoDoc(const CTopoDoc&) = delete;
    CTopoDoc& operator=(const CTopoDoc&) = delete;
    virtual ~CTopoDoc();

    // --- What the document holds ---
    // The TIN stays the document's: callers read and query it (point location
    // moves its search hints, hence no const) and change it through the
    // operations below. Null only before the first New or Open.
    Tin* tin() const { return tin_.get(); }
    // The region polygon being drawn or closed, null when there is none.
    Tin* region() const { return region_.get(); }
    // The node the node commands act on; it goes when its TIN does.
    Node* currentNode() const { return currentNode_; }
    // A node of the TIN picked by the view, or null.
    void setCurrentNode(Node* node) { currentNode_ = node; }
    // The node dialog as the view shows it: the view types into its texts.
    NodeDialogState& nodeDialog() { return nodeDialog_; }
    bool triangulated() const { return triangulated_; }
    // Differs from its file: closing asks whether to save it.
    bool modified() const { return modified_; }
    // Sets the flag as the framework does; with undo on, unmodified makes the
    // present state the clean one and modified puts the clean state out of reach.
    void setModified(bool on);
    // A file has been opened in this document's life (photos are laid under one).
    bool fileOpened() const { return fileOpened_; }
    // The working folder at construction.
    const std::string& workingDirectory() const { return workingDirectory_; }
    // The framework's part: the document's file (empty when it has none) and title.
    const std::string& path() const { return path_; }
    const std::string& title() const { return title_; }
    // The visible part of the world, which the views map into their windows
    // and give back widened to their shape.
    const WorldBox& worldBox() const { return worldBox_; }
    void setWorldBox(const WorldBox& box) { worldBox_ = box; }
    // The coordinate system of the TIN as WKT, kept in a .prj file beside the
    // document (read on Open, written on Save; a Save without one removes a
    // .prj that names a system); empty when none is known. An import that
    // sets it is undone with it.
    const std::string& crs() const { return crs_; }
    // Called after every change that needs the views redrawn.
    std::function<void()> updateAllViews;
    // What the change being reported did to the triangles, for views that
    // index them: nothing, a few (listed), or anything. Node values may have
    // changed with a local change, which lists no triangle when only they did.
    struct TriangleChange {
        enum Kind { none, local, whole };
        Kind kind = whole;
        std::vector<const Triangle*> live;  // local: changed or added, in the TIN
        std::vector<const Triangle*> gone;  // local: taken out of the TIN
        static TriangleChange unchanged() {
            TriangleChange change;
            change.kind = none;
            return change;
        }
    };
    const TriangleChange& triangleChange() const { return triangleChange_; }
    // Builds the TIN's side list again when a local edit left it behind; the
    // triangulation layer draws it. True when it was built.
    bool refreshSides();
    ProgressCallback progress;
    // Asked during long imports; true stops them, changing nothing.
    std::function<bool()> cancelRequested;

    // --- Files ---
    void onNewDocument();
    // False, with the TIN unchanged, when the file cannot be read. A point
    // file (.xyz, .txt, .csv, .pts holding points) opens as a new document
    // without a file, so that Save asks where the topography file goes; when
    // its header does not name x, y and z, the columns are asked for.
    bool onOpenDocument(const std::string& file);
    // A point file opened with the columns given.
    bool openPointFile(const std::string& file, const PointColumns& columns);
    // False, after the message, when the file cannot be written.
    bool onSaveDocument(const std::string& file);
    // "&Save": to the document's file, or through Save As when it has none.
    bool save();
    // "Save &As...": always asks for the file.
    bool saveAs();
    // Before the document is closed or replaced: false when the user cancels.
    bool saveModified();
    // "&Import ...": asks for the file (and for the columns of a CSV file
    // whose header does not name x, y and z), then imports it.
    void importTopography();
    // Appends the file's nodes, breaklines and boundary; false, after the
    // message, when it cannot be read. The file is told by what it holds: a
    // topography file, or a point file read with the columns its header
    // names (else the first three); anything else is refused.
    bool importTopography(const std::string& file);
    // Appends a point file's points, read from `columns`: each a node with the
    // physics' other values (see makePointNode). Skipped lines are reported.
    bool importTopography(const std::string& file, const PointColumns& columns);
    // Appends what GDAL reads from the file: a raster's cells as points (see
    // gis::thinGrid), lines as breaklines, polygons as boundary loops. Lines
    // without z are draped on the triangulation. A source in another system
    // than the document's is refused unless it is reprojected on request.
    bool importTopography(const std::string& file, const GisImportOptions& options);
    // How a raster is thinned, asked for in one form (a cell stride and a
    // vertical error); nothing on Cancel.
    std::optional<GisImportOptions> askRasterThinning(const std::string& file);
    // The columns of x, y and z, asked for in one form when the layout does
    // not name them; nothing on Cancel.
    std::optional<PointColumns> choosePointColumns(const std::string& file,
                                                   const PointFileLayout& layout);
    bool triangulate();

    // --- Undo ---
    // Off until a window turns it on. With it on, Import, Triangulate and Clear
    // All Boundaries work on a copy of the TIN while their step keeps the one
    // they replaced, the value commands keep the values they replaced, and
    // `modified` follows the stack's clean state.
    void setUndoEnabled(bool on);
    bool undoEnabled() const { return undoEnabled_; }
    UndoStack& undoStack() { return undo_; }
    // Called after every push, undo, redo and save, once `modified` follows.
    std::function<void()> undoChanged;

    // --- Nodes ---
    // Each edit below is one undo step of its own ("Add Node", "New Node",
    // "Delete Node", "Define Breakline", "Delete Breakline Segment", "Define
    // Boundary Loop") that keeps only what it changed.
    // The node nearest (x, y) of the committed and then the pending nodes,
    // the earlier on a tie, deleted ones included; it becomes the current node.
    Node* pickNearestNode(double x, double y);
    // A node at (x, y), put into the triangulation exactly there when the TIN
    // is triangulated (see Tin::insertNode); where a node stands already, that
    // node becomes the current one and nothing is added.
    Node* addNodeAt(double x, double y);
    Node* nextNode();
    // Into the triangulation, too, when the TIN is triangulated.
    Node* newNodeBeside();
    Node* deleteCurrentNode();
    void showNodeDialog();
    // Writes the dialog's fields into its node. Fields are read in the dialog's
    // order; at the first that fails its check the message is shown, and that
    // field and the later ones keep the values the dialog was filled with. The
    // node is written either way; false when a field failed.
    bool applyNodeDialog();
    void hideNodeDialog();

    // --- Segments ---
    Segment* addBreaklineSegment(Node* a, Node* b);
    // The segment taken out; with undo on its step keeps it, else the caller frees it.
    Segment* deleteNearestBreaklineSegment(double x, double y);
    Segment* addBoundarySegment(Node* a, Node* b);
    void clearBoundaries();

    // --- Regions ---
    Tin& beginRegion();
    // The first vertex node, or the new segment; null when refused.
    Item* addRegionVertex(double x, double y);
    Segment* closeRegion();
    void discardRegion();
    bool takeRetriangulated();

protected:
    virtual Physics& physics() = 0;
    virtual const char* saveQuestion() const = 0;
    virtual const char* documentFilter() const = 0;
    virtual const char* documentExtension() const = 0;
    virtual const char* importFilter() const = 0;
    virtual bool dropsInvalidBreaklines() const = 0;
    // The ice editor's global properties, read and written with the file.
    virtual Ice* globalProperties() { return nullptr; }
    virtual void resetForNew() {}
    // A node added with the mouse, and one made beside the current node.
    virtual Node* makeMouseNode(std::int32_t number, double x, double y) = 0;
    virtual Node* makeBesideNode(std::int32_t number, double x, double y) = 0;
    // A node of a point file: the third number is the bed elevation (the ice
    // thickness), every other value the physics' default.
    virtual Node* makePointNode(std::int32_t number, double x, double y, double z) = 0;
    virtual TopoEditor editorKind() const = 0;
    // The node dialog's two parameters of a node, and writing the fields back.
    virtual void parametersOf(const Node& node, double& first, double& second) const = 0;
    virtual void writeFields(Node& node, const NodeFieldValues& values) = 0;
    NodeFieldValues fieldsOf(const Node& node) const;
    // Writes the fields into the node as one undo step, "Edit Node", when they
    // change it.
    void writeNodeFields(Node& node, const NodeFieldValues& values);

    // A value dialog through the Prompter's checked input, which refuses what
    // the dialog's check refuses; nothing on Cancel.
    std::optional<double> askValue(ValueDialog dialog, double current);
    // Whether the value dialog would take `value`.
    static bool valueAccepted(ValueDialog dialog, double value);
    // Sets a value on every node, or on the nodes inside the closed region, and
    // makes `current` (the value new nodes take) the value too: one undo step
    // named `text`, which keeps the values it replaced.
    void setEverywhereOrInRegion(const std::string& text, double value, double& current,
                                 const std::function<double(const Node&)>& get,
                                 const std::function<void(Node&, double)>& set);
    // A document-wide setting changed to `value`, as one undo step.
    void setSetting(const std::string& text, double& setting, double value);
    void changed();
    // A change whose effect on the triangles is `change`, reported to the views.
    void changed(TriangleChange change);
    // A change of node values (or settings) alone: no triangle changed and no
    // node moved, so the views keep their indexes but drop what they keep of
    // the values (a local change of no triangle), and the pick index stays.
    void changedInPlace();
    // writeFields, and the pick index told when the node moved; true then.
    bool writeFieldsOf(Node& node, const NodeFieldValues& values);
    // After writeFieldsOf: a moved node is a whole change to the views.
    void changedFields(bool moved);
    // An edit that keeps no undo step yet: the document is modified until saved.
    void noteUnrecordedEdit();
    std::unique_ptr<Tin> makeTin();
    // The whole file into `target` (appending), with its warnings; false when unreadable.
    bool readInto(const std::string& file, Tin& target);
    // A point file's points appended to target's nodes, with the warning for
    // skipped lines; false, after the message, when the file cannot be read.
    bool readPointsInto(const std::string& file, const PointColumns& columns, Tin& target);
    // A topography, point or GDAL file told by its contents (a point file read
    // from `columns` when they are given), in the document's coordinate system;
    // false, after the message, when it is none of them or cannot be read.
    bool readAnyInto(const std::string& file, Tin& target, const GisImportOptions& options,
                     const PointColumns* columns = nullptr);
    // What GDAL reads from the file, appended to target.
    bool readGisInto(const std::string& file, Tin& target, const GisImportOptions& options);
    // Whether data in `sourceCrs` can join the document (refused with the
    // message when not); the document takes the system it does not have yet.
    // `reproject` is set when the source's positions must be reprojected.
    bool acceptCrs(const std::string& file, const std::string& sourceCrs,
                   const std::string& targetCrs, bool& reproject);
    // The system in the .prj beside `file`, empty when there is none; an
    // unreadable one is reported.
    std::string sidecarCrs(const std::string& file);
    // Runs `read`, which appends `file` to target, when the system of the
    // .prj beside the file can join the document's, and reprojects the nodes
    // it appended when `targetCrs` asks for it.
    bool readInSidecarCrs(const std::string& file, Tin& target, const std::string& targetCrs,
                          const std::function<bool()>& read);

    // The TINs hold nodes of the derived document's physics: its destructor
    // lets them go (with the undo steps that keep TINs) while that lives.
    void releaseTins();
    void setWorkingDirectory(std::string folder) { workingDirectory_ = std::move(folder); }

    Prompter& user_;

private:
    std::unique_ptr<Tin> tin_;
    WorldBox worldBox_;
    Node* currentNode_ = nullptr;
    NodeDialogState nodeDialog_;
    bool triangulated_ = false;
    bool retriangulated_ = false;
    bool modified_ = false;
    bool fileOpened_ = false;
    TriangleChange triangleChange_;
    bool sidesStale_ = false;
    std::unique_ptr<Tin> region_;
    // Answers picks; told of the nodes a click adds or undo takes out, and
    // built again after any other change.
    NearestNodeIndex pickIndex_;
    std::string workingDirectory_;
    std::string path_;
    std::string title_ = "Untitled";
    std::string crs_;

    // Tells the views of a change.
    void report(TriangleChange change);

    class EditRecord;
    class ValuesCommand;
    class SettingCommand;
    class NodeFieldsCommand;
    class NodeInsertCommand;
    class NodeStatusCommand;
    template <class T>
    class ListItemCommand;
    // Pushes the step of an edit just made, or notes the edit when undo is off.
    void record(std::unique_ptr<UndoCommand> step);
    // Puts `node` into `list` after `prev` (null: first) and, when the TIN is
    // triangulated, into the triangulation, as one step named `text`.
    Node* addNode(Node* node, ItemList& list, Item* prev, const std::string& text);
    // Delete Node on a node that segments run through, which it splices out
    // of them: a step that keeps the whole TIN.
    void deleteSlidingNode(Node* doomed);
    struct EditableState;
    void swapEditableState(EditableState& state);
    // Import as one step, taken as the clean state; `columns` null: told by the contents.
    bool importInto(const std::string& file, const PointColumns* columns,
                    const GisImportOptions& options);
    bool openTin(std::unique_ptr<Tin> opened, const std::string& file, bool pointFile);

    UndoStack undo_;
    bool undoEnabled_ = false;
    int recordDepth_ = 0;
    std::uint64_t edits_ = 0;
};

}  // namespace vorn
