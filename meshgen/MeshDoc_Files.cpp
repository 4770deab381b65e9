// The mesh generator document's file commands and the small operations around
// them: open, save, new, clear, boundary rebuild and point queries.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocUndo.h"
#include "meshgen/MeshFile.h"
#include "meshgen/MeshQuality.h"
#include "model/Node.h"
#include "model/Queries.h"
#include "model/RivBound.h"
#include "model/Segment.h"
#include "model/TextInput.h"
#include "model/TopographyFile.h"
#include "model/Triangle.h"
#include "platform/Prompter.h"
#include "platform/ReadWarning.h"

namespace vorn {
namespace {

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

CVornMeshDoc::CVornMeshDoc(Prompter& user) : user_(user) {
    std::error_code error;
    // The error_code overload gives an empty path instead of throwing, and the text is cut to at
    // most 100 characters.
    startDirectory_ = std::filesystem::current_path(error).string().substr(0, 100);
}

CVornMeshDoc::~CVornMeshDoc() = default;

// changed() advances both counters, and the shape counter is then put back, so only edits_ moves.
void CVornMeshDoc::changedKeepingShape() {
    const std::uint64_t shape = shapeEdits_;
    changed();
    shapeEdits_ = shape;
}

// edits_ counts every change and shapeEdits_ the shape changes. Inside an open Operation only a
// pending flag is set. Otherwise the views are told at once, if a callback is set.
void CVornMeshDoc::changed() {
    ++edits_;
    ++shapeEdits_;
    if (operationDepth_ > 0)
        changePending_ = true;
    else if (updateAllViews)
        updateAllViews();
}

// Every document Tin except the ice is made here, with the shallow physics, comments not kept, and
// the document's progress callback.
std::unique_ptr<Tin> CVornMeshDoc::makeTin() {
    auto tin = std::make_unique<Tin>(shallowPhysics);
    tin->keepComments = false;
    tin->progress = progress;
    return tin;
}

Tin& CVornMeshDoc::meshOrNew() {
    if (!mesh_) mesh_ = makeTin();
    return *mesh_;
}

std::optional<double> CVornMeshDoc::askNumber(const std::string& title, const std::string& prompt,
                                              const std::string& defaultText) {
    // nullopt means the user cancelled the prompt.
    const std::optional<std::string> text = user_.inputLine(title, prompt, defaultText);
    if (!text) return std::nullopt;
    // As the program always read these fields: text that is no number gives 0.
    return std::strtod(text->c_str(), nullptr);
}

bool CVornMeshDoc::openBed(const std::string& path) {
    const Operation operation(*this);
    // The last three characters are compared without regard to case, so "X.BED" is accepted. A
    // path shorter than three characters is compared whole.
    const std::string ending = path.size() >= 3 ? path.substr(path.size() - 3) : path;
    const std::string kind = lowerCase(ending);
    if (kind == "msh") {
        user_.tell(
            "Error opening .msh file!\nYou must open a .bed file first, then open a MSH "
            "file through the menu.");
        return false;
    }
    if (kind == "mvl") {
        user_.tell(
            "Error opening .mvl file!\nYou must open a .bed file first, then open a MVL "
            "file through the menu.");
        return false;
    }
    if (kind != "bed") {
        user_.tell("Unknown file type! File extension = " + ending +
                   "\nYou must open a .bed file first.");
        return false;
    }
    // Later relative names are resolved in the bed file's folder.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    // The folder must exist and be searchable (X_OK).
    if (!std::filesystem::is_directory(folder, error) || ::access(folder.c_str(), X_OK) != 0) {
        user_.tell("Error changing directories.");
        return false;
    }

    // The bed is read into a new Tin first, so a failed read leaves the open bed, mesh and
    // boundary untouched.
    auto opened = makeTin();
    const TopographyReadResult read = readTopographyFile(path, *opened);
    if (!read.ok()) {
        user_.tell(read.error);
        return false;
    }
    baseFolder_ = std::filesystem::absolute(folder, error).lexically_normal().string();
    bed_ = std::move(opened);
    // The mesh and boundary belonged to the old bed and are dropped with it.
    mesh_.reset();
    boundary_.reset();
    currentNode_ = nullptr;
    worstTriangle_ = nullptr;
    const std::string warning = describeSkippedRecords(read.skipped, path);
    if (!warning.empty()) user_.message(warning, Buttons::ok, MessageIcon::warning);

    // Every bed triangle stays active: the bed is not cut to its boundary loops.
    bed_->triangulate();
    bed_->enforceBreaklines();
    bed_->buildSides();
    rebuildBedContours();
    // The boundary is rebuilt from the bed's own segments (source 1) only when the bed has any.
    if (bed_->boundarySegments.count() > 0) rebuildBoundary(1);
    worldBox_ = WorldBox::scaleToFit(bed_->nodes.count(), bed_->computeBounds(0.0),
                                     WorldBox::kMeshGeneratorBorder);
    undo_.clear();  // the steps were edits of another bed's mesh
    changed();
    // The flag is set after changed() but inside the Operation, so the views hear of the open once
    // the Operation closes, with the flag already set.
    bedOpened_ = true;
    return true;
}

void CVornMeshDoc::openIce() {
    const std::optional<std::string> path =
        user_.openFile({"Ice Topography Files (*.ice)|*.ice|All Files|*.*||", "",
                        "Select an ice topography file", ""});
    // Cancelling still calls changed(), so the views redraw.
    if (path)
        openIce(*path);
    else
        changed();
}

bool CVornMeshDoc::openIce(const std::string& path) {
    const Operation operation(*this);
    std::string error;
    TextInput in = TextInput::fromFile(path, error);
    if (!error.empty()) {
        user_.tell(error);
        changed();
        return false;
    }
    // The ice Tin is built by hand with the ice physics rather than by makeTin. It replaces any
    // earlier ice only after the file has opened.
    ice_ = std::make_unique<Tin>(icePhysics);
    ice_->keepComments = false;
    ice_->progress = progress;
    ice_->readNodes(in);
    ice_->readBreaklines(in);
    ice_->enforceBoundary();
    ice_->enforceBreaklines();
    ice_->buildSides();
    const std::string warning = describeSkippedRecords(ice_->readReport, path);
    if (!warning.empty()) user_.message(warning, Buttons::ok, MessageIcon::warning);
    changed();
    return true;
}

void CVornMeshDoc::openMesh() {
    if (!bed_) {
        user_.tell("Bed topography must be defined first!");
        return;
    }
    const std::optional<std::string> path =
        user_.openFile({"Mesh Files (*.msh)|*.msh", "", "", ""});
    if (path) openMesh(*path);
}

bool CVornMeshDoc::openMesh(const std::string& path) {
    const Operation operation(*this);
    if (!bed_) {
        user_.tell("Bed topography must be defined first!");
        return false;
    }
    // The mesh is read into a new Tin, so a failed read keeps the current mesh.
    auto loaded = makeTin();
    const MeshFileReadResult read = readMeshFile(path, *loaded);
    if (!read.ok()) {
        user_.tell(read.error);
        return false;
    }
    mesh_ = std::move(loaded);
    currentNode_ = nullptr;
    worstTriangle_ = nullptr;
    meshPath_ = path;
    // snprintf cuts the message to fit the 200-byte buffer.
    char counts[200];
    std::snprintf(counts, sizeof counts,
                  "Successfully read %d points, %d boundary segments, and %d breakline segments",
                  read.nodeCount, read.boundaryCount, read.breaklineCount);
    user_.tell(counts);
    const std::string warning = describeSkippedRecords(read.skipped, path);
    if (!warning.empty()) user_.message(warning, Buttons::ok, MessageIcon::warning);
    const std::string outcome = acceptLoadedMesh();
    windowTitle_ = std::filesystem::path(path).filename().string() + " - VornMesh";
    user_.tell(outcome);
    undo_.clear();
    changed();
    // acceptLoadedMesh resets mesh_ when a node lies off the bed, so the result is false in that
    // case, after the reason has been shown.
    return mesh_ != nullptr;
}

std::string CVornMeshDoc::acceptLoadedMesh() {
    // The boundary and breaklines are enforced and the sides built before the nodes take
    // elevations from the bed.
    mesh_->enforceBoundary();
    mesh_->enforceBreaklines();
    mesh_->buildSides();
    // A nonzero count of nodes outside the bed discards the whole mesh.
    if (interpolateNodes(mesh_->nodes, *bed_) != 0) {
        mesh_.reset();
        currentNode_ = nullptr;
        worstTriangle_ = nullptr;
        return "One or more mesh nodes are outside the defined topography";
    }
    const QualitySummary quality = vorn::minimumQI(*mesh_);
    minimumQI_ = quality.minimumQI;
    worstTriangle_ = quality.worstTriangle;
    char totals[120];
    std::snprintf(totals, sizeof totals, "Total nodes = %d, Total elements = %d",
                  mesh_->nodes.count(), mesh_->triangles.count());
    // A loaded mesh counts as generated and triangulated. The boundary is rebuilt from it (source
    // 2), so the segments' condition codes carry over.
    boundaryNodesGenerated_ = 1;
    triangulated_ = 1;
    rebuildMeshContours();
    rebuildBoundary(2);
    return totals;
}

void CVornMeshDoc::saveMesh() {
    if (!mesh_) {
        user_.tell("No mesh data to save!");
        return;
    }
    // The string "NULL" stands for a mesh with no file yet, which goes to Save As.
    if (meshPath_ == "NULL") {
        saveMeshAs();
        return;
    }
    const std::string error = writeMeshFile(meshPath_, *mesh_);
    if (!error.empty()) {
        user_.message(error, Buttons::ok, MessageIcon::error);
        return;
    }
    // Marking the undo stack clean makes isModified false until the next step.
    undo_.setClean();
}

void CVornMeshDoc::saveMeshAs() {
    if (!mesh_) {
        user_.tell("No mesh data to save!");
        return;
    }
    const std::optional<std::string> path =
        user_.saveFile({"Mesh Files (*.msh)|*.msh||", ".msh", "", ""});
    if (path) saveMeshAs(*path);
}

bool CVornMeshDoc::saveMeshAs(const std::string& path) {
    if (!mesh_) {
        user_.tell("No mesh data to save!");
        return false;
    }
    const std::string error = writeMeshFile(path, *mesh_);
    if (!error.empty()) {
        user_.message(error, Buttons::ok, MessageIcon::error);
        return false;
    }
    meshPath_ = path;
    undo_.setClean();
    return true;
}

// true means the caller may go on, and false means the user cancelled.
bool CVornMeshDoc::saveModified() {
    // With undo on, a mesh as it was opened or last saved needs no question.
    if (!mesh_ || (undoEnabled_ && !isModified())) return true;
    switch (user_.askYesNoCancel("Save Mesh?")) {
        case Answer::yes:
            saveMesh();
            return true;
        case Answer::no:
            return true;
        default:
            return false;
    }
}

void CVornMeshDoc::newDocument() {
    const Operation operation(*this);
    bed_.reset();
    mesh_.reset();
    boundary_.reset();
    region_.reset();
    currentNode_ = nullptr;
    worstTriangle_ = nullptr;
    bedContours_.reset();
    meshContours_.reset();
    triangulated_ = 0;
    boundaryNodesGenerated_ = 0;
    triangulationCurrent_ = true;
    undo_.clear();
    changed();
}

// The record goes first so the old boundary is kept for undo before it is reset.
void CVornMeshDoc::clearBoundary() {
    const EditRecord record(*this, "Clear Boundary");
    triangulationCurrent_ = false;
    boundary_.reset();
    boundaryNodesGenerated_ = 0;
    boundaryChanged_ = true;
    // shapeEdits_ is left as it was.
    ++edits_;  // the views redraw on the window's own account
}

void CVornMeshDoc::clearMesh() {
    if (user_.askYesNo("Do you want to clear the generated mesh?")) discardMesh();
}

void CVornMeshDoc::discardMesh() {
    const EditRecord record(*this, "Clear Mesh");
    mesh_.reset();
    currentNode_ = nullptr;
    worstTriangle_ = nullptr;
    meshContours_.reset();
    boundaryNodesGenerated_ = 0;
    triangulated_ = 0;
    changed();
}

void CVornMeshDoc::clearUntriangulatedNodes() {
    if (user_.askYesNo("Do you want to clear untriangulated nodes?")) discardUntriangulatedNodes();
}

void CVornMeshDoc::discardUntriangulatedNodes() {
    const EditRecord record(*this, "Clear Untriangulated Nodes");
    if (mesh_) {
        // Once triangulated, only the new nodes are dropped; before that, discardNew is used.
        // Pending breaklines are deleted either way.
        if (triangulated_)
            mesh_->discardNewNodes();
        else
            mesh_->discardNew();
        mesh_->newBreaklines.deleteAll<Element>();
        currentNode_ = nullptr;
    }
    changed();
}

void CVornMeshDoc::rebuildBoundary(int source) {
    // Source 1 reads the bed and any other source reads the mesh. Only source 2 copies condition
    // codes.
    Tin* from = source == 1 ? bed_.get() : mesh_.get();
    // The boundary Tin is replaced even when there is nothing to read, so after this call
    // boundary_ is never null.
    boundary_ = makeTin();
    if (from == nullptr || !bed_) return;
    const bool fromMesh = source == 2;
    Item* item = from->boundarySegments.head();
    while (item != nullptr) {
        // One loop: its segments follow each other back to its first node.
        const auto* first = static_cast<const Segment*>(item);
        // The loop's code is taken from its first segment and given to each segment made for it.
        const std::int32_t type = first->boundaryCode();
        Node* start = first->nodes[0];
        Node* startNode =
            start ? addNode(*boundary_, start->workX, start->workY, *bed_, *bed_) : nullptr;
        const Segment* s = first;
        while (true) {
            Node* end = s->nodes[1];
            // A loop ends where a segment returns to the loop's first node or has no end.
            const bool closes = end == start || end == nullptr;
            if (!closes && startNode != nullptr) {
                // A vertex outside the bed is skipped.
                if (Segment* made =
                        boundary_->addBoundaryVertexInside(end->workX, end->workY, *bed_);
                    made != nullptr && fromMesh) {
                    static_cast<RivBound*>(made)->code = type;
                }
            }
            item = s->next;
            if (closes || item == nullptr) break;
            s = static_cast<const Segment*>(item);
        }
        // The loop is closed back to its first node unless the last node added is that node
        // already.
        if (startNode != nullptr && boundary_->newNodes.last() != startNode) {
            if (Segment* closing = boundary_->closeBoundaryAt(startNode); closing && fromMesh)
                static_cast<RivBound*>(closing)->code = type;
        }
    }
    // Nodes are committed before the boundary is enforced on them.
    boundary_->commitNewNodes();
    boundary_->enforceBoundary();
}

Node* CVornMeshDoc::nearestNode(double x, double y, bool fixedOnly) {
    // currentNode_ is cleared first, so no mesh or no candidate leaves it null. It then follows
    // the nearest node found.
    currentNode_ = nullptr;
    if (!mesh_) return nullptr;
    double best = 99999999.9;
    const Node probe(0, x, y, 0.0);
    for (ItemList* list : {&mesh_->nodes, &mesh_->newNodes}) {
        for (Node* n : each<Node>(*list)) {
            // Status is tested only for fixed-only searches, so deleted nodes can be returned
            // otherwise. The callers test for that.
            if (fixedOnly && n->status != kFixed) continue;
            const double d = n->distanceTo(&probe);
            if (d < best) {
                best = d;
                currentNode_ = n;
            }
        }
    }
    return currentNode_;
}

namespace {

double elevationIn(Tin* tin, double x, double y) {
    if (tin == nullptr) return 0.0;
    const Triangle* t = tin->locate(x, y);
    // Off the Tin or in an inactive triangle the result is 0, which cannot be told apart from a
    // true elevation of 0.
    if (t == nullptr || !t->isActive()) return 0.0;
    Node there(0, x, y, 0.0);
    t->interpolateAt(x, y, &there);
    return there.z;
}

}  // namespace

double CVornMeshDoc::bedElevationAt(double x, double y) { return elevationIn(bed_.get(), x, y); }

double CVornMeshDoc::meshElevationAt(double x, double y) { return elevationIn(mesh_.get(), x, y); }

void CVornMeshDoc::rebuildBedContours() {
    // The contours use the current contourInterval_, and the set is null when there is no bed.
    bedContours_ = bed_ ? std::make_unique<ContourSet>(*bed_, contourInterval_, 1) : nullptr;
}

void CVornMeshDoc::rebuildMeshContours() {
    meshContours_ = mesh_ ? std::make_unique<ContourSet>(*mesh_, contourInterval_, 1) : nullptr;
}

}  // namespace vorn
