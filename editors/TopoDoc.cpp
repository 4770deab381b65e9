#include "editors/TopoDoc.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "editors/TopoDocUndo.h"
#include "model/Ice.h"
#include "model/Node.h"
#include "model/Physics.h"
#include "model/Segment.h"
#include "model/TinWalk.h"
#include "model/TopographyFile.h"
#include "model/Triangle.h"
#include "platform/Prompter.h"
#include "platform/ReadWarning.h"

namespace vorn {

CTopoDoc::CTopoDoc(Prompter& user) : user_(user) {
    std::error_code error;
    workingDirectory = std::filesystem::current_path(error).string().substr(0, 199);
}

CTopoDoc::~CTopoDoc() = default;

void CTopoDoc::changed() {
    ++edits_;
    if (updateAllViews) updateAllViews();
}

void CTopoDoc::noteUnrecordedEdit() {
    modified = true;
    if (undoEnabled_) undo_.forgetCleanState();
}

std::unique_ptr<Tin> CTopoDoc::makeTin() {
    auto made = std::make_unique<Tin>(physics());
    made->progress = progress;
    return made;
}

bool CTopoDoc::readInto(const std::string& file, Tin& target) {
    const TopographyReadResult read = readTopographyFile(file, target, globalProperties());
    if (!read.ok()) {
        user_.message(read.error, Buttons::ok, MessageIcon::error);
        return false;
    }
    const std::string warning = describeSkippedRecords(read.skipped, file);
    if (!warning.empty()) user_.message(warning, Buttons::ok, MessageIcon::warning);
    return true;
}

void CTopoDoc::onNewDocument() {
    title = "Untitled";
    path.clear();
    tin = makeTin();
    region.reset();
    currentNode = nullptr;
    triangulated = false;
    resetForNew();
    hideNodeDialog();
    worldBox = WorldBox::scaleToFit(0, tin->computeBounds(0.0), WorldBox::kEditorBorder);
    undo_.clear();
    changed();
    modified = false;
}

bool CTopoDoc::onOpenDocument(const std::string& file) {
    auto opened = makeTin();
    if (!readInto(file, *opened)) return false;
    tin = std::move(opened);
    path = file;
    title = std::filesystem::path(file).filename().string();
    currentNode = nullptr;
    hideNodeDialog();
    worldBox =
        WorldBox::scaleToFit(tin->nodes.count(), tin->computeBounds(0.0), WorldBox::kEditorBorder);
    undo_.clear();
    changed();
    modified = false;
    fileOpened = true;
    return true;
}

bool CTopoDoc::onSaveDocument(const std::string& file) {
    if (!tin) tin = makeTin();
    const std::string error = writeTopographyFile(file, *tin, globalProperties());
    if (!error.empty()) {
        user_.message(error, Buttons::ok, MessageIcon::error);
        return false;
    }
    path = file;
    title = std::filesystem::path(file).filename().string();
    modified = false;
    undo_.setClean();
    return true;
}

bool CTopoDoc::save() { return path.empty() ? saveAs() : onSaveDocument(path); }

bool CTopoDoc::saveAs() {
    const std::optional<std::string> file =
        user_.saveFile({documentFilter(), documentExtension(), "", path});
    return file && onSaveDocument(*file);
}

bool CTopoDoc::saveModified() {
    if (!tin || tin->nodes.empty() || !modified) return true;
    switch (user_.askYesNoCancel(saveQuestion())) {
        case Answer::yes:
            saveAs();
            return true;
        case Answer::no:
            return true;
        default:
            return false;
    }
}

void CTopoDoc::importTopography() {
    const std::optional<std::string> file = user_.openFile({importFilter(), "", "", ""});
    if (file) importTopography(*file);
}

bool CTopoDoc::importTopography(const std::string& file) {
    bool imported = false;
    {
        const EditRecord record(*this, "Import");
        imported = importInto(file);
    }
    // An import leaves the document unmodified, as it always has; undoing it
    // makes it modified.
    if (imported && undoEnabled_) undo_.setClean();
    return imported;
}

bool CTopoDoc::importInto(const std::string& file) {
    if (!tin) tin = makeTin();
    if (!readInto(file, *tin)) return false;
    worldBox =
        WorldBox::scaleToFit(tin->nodes.count(), tin->computeBounds(0.0), WorldBox::kEditorBorder);
    changed();
    modified = false;
    return true;
}

bool CTopoDoc::triangulate() {
    const EditRecord record(*this, "Triangulate");
    if (!tin) tin = makeTin();
    tin->commitNewNodes();
    tin->commitBreaklines();
    if (tin->nodes.count() < 3) {
        user_.message("Not enough nodes defined", Buttons::ok, MessageIcon::error,
                      "Triangulation Error");
        return false;
    }
    if (tin->triangulate() == 0) {
        // Nodes on one straight line (after near-duplicates are set aside)
        // bound no area; a triangle of zero area would be no answer.
        user_.message("All nodes lie on one straight line: no triangle can be made", Buttons::ok,
                      MessageIcon::error, "Triangulation Error");
        return false;
    }
    if (dropsInvalidBreaklines()) tin->dropInvalidBreaklines();
    tin->enforceBreaklines();
    tin->buildSides();
    retriangulated = true;
    triangulated = true;
    changed();
    modified = true;
    return true;
}

Node* CTopoDoc::pickNearestNode(double x, double y) {
    if (!tin) return currentNode;
    const Node probe(0, x, y, 0.0);
    Node* nearest = nullptr;
    double best = 0;
    for (ItemList* list : {&tin->nodes, &tin->newNodes}) {
        for (Node* n : each<Node>(*list)) {
            const double d = n->distanceTo(&probe);
            if (nearest == nullptr || d < best) {
                nearest = n;
                best = d;
            }
        }
    }
    if (nearest != nullptr) currentNode = nearest;
    return nearest;
}

Node* CTopoDoc::addNodeAt(double x, double y) {
    if (!tin) tin = makeTin();
    Node* node = makeMouseNode(tin->nextNodeNumber(), x, y);
    tin->nodes.append(node);
    currentNode = node;
    if (triangulated) {
        // Into the triangulation as it stands; the node keeps its own values.
        if (Triangle* t = tin->locate(node)) tin->insertNode(node, t);
    }
    noteUnrecordedEdit();
    return node;
}

Node* CTopoDoc::nextNode() {
    if (!tin) return nullptr;
    Item* following = currentNode != nullptr ? currentNode->next : nullptr;
    currentNode = static_cast<Node*>(following != nullptr ? following : tin->nodes.head());
    return currentNode;
}

Node* CTopoDoc::newNodeBeside() {
    if (!tin) tin = makeTin();
    if (currentNode == nullptr) currentNode = static_cast<Node*>(tin->nodes.head());
    if (currentNode == nullptr) return nullptr;
    Node* node =
        makeBesideNode(tin->nextNodeNumber(), currentNode->workX + 10, currentNode->workY + 10);
    // The current node may be a pending one; the new node goes beside it.
    bool pending = false;
    for (const Node* n : each<Node>(tin->newNodes)) pending = pending || n == currentNode;
    ItemList& list = pending ? tin->newNodes : tin->nodes;
    list.setCurrent(currentNode);
    list.insertAfterCurrent(node);
    currentNode = node;
    noteUnrecordedEdit();
    return node;
}

Node* CTopoDoc::deleteCurrentNode() {
    if (!tin) return nullptr;
    if (currentNode == nullptr) {
        currentNode = static_cast<Node*>(tin->nodes.head());
    } else {
        Node* doomed = currentNode;
        Item* following = doomed->next;
        currentNode = static_cast<Node*>(following != nullptr ? following : tin->nodes.head());
        // A fixed node refuses; the current node has moved on all the same.
        tin->markDeleted(doomed);
    }
    noteUnrecordedEdit();
    return currentNode;
}

NodeFieldValues CTopoDoc::fieldsOf(const Node& node) const {
    NodeFieldValues values;
    values.code = node.comment() != nullptr ? node.comment() : "";
    values.x = node.x;
    values.y = node.y;
    parametersOf(node, values.parameter1, values.parameter2);
    return values;
}

void CTopoDoc::showNodeDialog() {
    nodeDialog.node = currentNode;
    nodeDialog.shown = true;
    if (const Node* n = currentNode) {
        nodeDialog.held = fieldsOf(*n);
        nodeDialog.texts = nodeFieldTexts(nodeDialog.held);
    }
    // Showing changes nothing; with undo on, the applied fields are the edit.
    if (!undoEnabled_) noteUnrecordedEdit();
}

bool CTopoDoc::applyNodeDialog() {
    if (!nodeDialog.shown || nodeDialog.node == nullptr) return true;
    const DialogReading<NodeFieldValues> reading =
        readNodeFields(editorKind(), nodeDialog.texts, nodeDialog.held);
    if (reading.failure) user_.message(reading.failure->message, Buttons::ok, MessageIcon::warning);
    writeNodeFields(*nodeDialog.node, reading.values);
    nodeDialog.held = reading.values;
    return reading.accepted();
}

void CTopoDoc::hideNodeDialog() {
    nodeDialog.shown = false;
    nodeDialog.node = nullptr;
}

Segment* CTopoDoc::addBreaklineSegment(Node* a, Node* b) {
    if (!tin) return nullptr;
    Segment* s = tin->addPendingBreakline(new Segment(tin->breaklines.count() + 1, a, b));
    noteUnrecordedEdit();
    return s;
}

Segment* CTopoDoc::deleteNearestBreaklineSegment(double x, double y) {
    if (!tin) return nullptr;
    const Node probe(0, x, y, 0.0);
    Segment* nearest = nullptr;
    bool pending = false;
    double best = 0;
    for (ItemList* list : {&tin->breaklines, &tin->newBreaklines}) {
        for (Segment* s : each<Segment>(*list)) {
            if (s->nodes[0] == nullptr || s->nodes[1] == nullptr) continue;
            const double d = s->distanceFromMidpoint(&probe);
            if (nearest == nullptr || d < best) {
                nearest = s;
                best = d;
                pending = list == &tin->newBreaklines;
            }
        }
    }
    if (nearest == nullptr) return nullptr;
    if (pending)
        tin->removePendingBreakline(nearest);
    else
        tin->removeBreakline(nearest);
    noteUnrecordedEdit();
    return nearest;
}

Segment* CTopoDoc::addBoundarySegment(Node* a, Node* b) {
    if (!tin) return nullptr;
    Segment* s = physics().makeBoundarySegment(tin->boundarySegments.count() + 1, a, b, nullptr);
    tin->boundarySegments.append(s);
    noteUnrecordedEdit();
    return s;
}

void CTopoDoc::clearBoundaries() {
    const EditRecord record(*this, "Clear All Boundaries");
    ++edits_;  // the window redraws on its own account
    if (tin) {
        // Triangles must not keep pointing at the segments about to go.
        for (Segment* s : each<Segment>(tin->boundarySegments)) detachFromTriangles(s);
        tin->boundarySegments.deleteAll<Element>();
    }
    modified = true;
}

Tin& CTopoDoc::beginRegion() {
    region = makeTin();
    return *region;
}

Item* CTopoDoc::addRegionVertex(double x, double y) {
    if (!region) return nullptr;
    if (region->newNodes.empty() && region->boundarySegments.empty()) return region->newNode(x, y);
    return region->addBoundaryVertex(x, y);
}

Segment* CTopoDoc::closeRegion() {
    if (!region) return nullptr;
    Segment* closing = region->closeBoundary();
    if (closing == nullptr) return nullptr;
    region->commitNewNodes();
    region->enforceBoundary();
    return closing;
}

void CTopoDoc::discardRegion() { region.reset(); }

bool CTopoDoc::takeRetriangulated() {
    const bool was = retriangulated;
    retriangulated = false;
    return was;
}

bool CTopoDoc::valueAccepted(ValueDialog dialog, double value) {
    const std::optional<ValueRange> range = valueDialogInfo(dialog).range;
    return std::isfinite(value) && (!range || range->contains(value));
}

std::optional<double> CTopoDoc::askValue(ValueDialog dialog, double current) {
    const ValueDialogInfo info = valueDialogInfo(dialog);
    // The value is read once more from the accepted text: the check has passed it.
    const std::optional<std::string> entry = user_.inputCheckedLine(
        info.caption, info.label, valueDialogText(current),
        [dialog, current](const std::string& typed) -> std::optional<std::string> {
            DialogReading<double> reading = readValueDialog(dialog, typed, current);
            if (reading.accepted()) return std::nullopt;
            return std::move(reading.failure->message);
        });
    if (!entry) return std::nullopt;
    return readValueDialog(dialog, *entry, current).values;
}

}  // namespace vorn
