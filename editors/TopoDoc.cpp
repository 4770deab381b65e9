#include "editors/TopoDoc.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "editors/TopoDocUndo.h"
#include "model/Ice.h"
#include "model/Node.h"
#include "model/Physics.h"
#include "model/PointFileLayout.h"
#include "model/Segment.h"
#include "model/TinWalk.h"
#include "model/TopographyFile.h"
#include "model/Triangle.h"
#include "platform/PromptForm.h"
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

namespace {

std::string lowerExtension(const std::string& file) {
    std::string extension = std::filesystem::path(file).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool isTopographyExtension(const std::string& file) {
    const std::string extension = lowerExtension(file);
    return extension == ".bed" || extension == ".chi" || extension == ".ice";
}

// Extensions that Open reads as point files when their contents agree.
bool isPointExtension(const std::string& file) {
    const std::string extension = lowerExtension(file);
    return extension == ".xyz" || extension == ".txt" || extension == ".csv" || extension == ".pts";
}

std::string neitherMessage(const std::string& file, const PointFileLayout& layout) {
    return "Cannot read " + file +
           ": it is neither a topography file nor a point file (x y z per line, or CSV with a "
           "header); " +
           layout.why + ".";
}

}  // namespace

bool CTopoDoc::readPointsInto(const std::string& file, const PointColumns& columns, Tin& target) {
    std::vector<Node*> read;
    const PointReadResult result = readPoints(file, columns, [&](double x, double y, double z) {
        read.push_back(makePointNode(0, x, y, z));
    });
    if (!result.ok()) {
        for (Node* n : read) delete n;
        user_.message(result.error, Buttons::ok, MessageIcon::error);
        return false;
    }
    for (Node* n : read) {
        n->number = target.nextNodeNumber();
        target.nodes.append(n);
    }
    if (result.skipped > 0)
        user_.message("Skipped " + std::to_string(result.skipped) +
                          " line(s) that hold no point in " + file + " (the first is line " +
                          std::to_string(result.firstSkippedLine) + "); " +
                          std::to_string(result.count) + " point(s) were read.",
                      Buttons::ok, MessageIcon::warning);
    return true;
}

bool CTopoDoc::readAnyInto(const std::string& file, Tin& target) {
    if (isTopographyExtension(file)) return readInto(file, target);
    const PointFileLayout layout = pointFileLayoutOf(file);
    switch (layout.kind) {
        case PointFileKind::topography:
            return readInto(file, target);
        case PointFileKind::points:
            return readPointsInto(file, layout.columns, target);
        case PointFileKind::neither:
            break;
    }
    user_.message(neitherMessage(file, layout), Buttons::ok, MessageIcon::error);
    return false;
}

std::optional<PointColumns> CTopoDoc::choosePointColumns(const std::string& file,
                                                         const PointFileLayout& layout) {
    PointColumns columns = layout.columns;
    if (layout.columnsNamed) return columns;
    std::string names;
    for (std::size_t i = 0; i < layout.header.size(); ++i)
        names += (i == 0 ? "" : ", ") + std::to_string(i + 1) + " " + layout.header[i];
    PromptForm form;
    form.title = "Columns of " + std::filesystem::path(file).filename().string();
    const double last = layout.fieldCount;
    const char* labels[3] = {"Column of x (easting)", "Column of y (northing)",
                             "Column of z (elevation)"};
    const int defaults[3] = {columns.x, columns.y, columns.z};
    for (int i = 0; i < 3; ++i) {
        std::string label = labels[i];
        if (i == 0 && !names.empty()) label = "Columns: " + names + "\n" + label;
        form.numbers.push_back(formNumber(label, std::to_string(defaults[i] + 1), 1, last, false));
    }
    if (!user_.askForm(form)) return std::nullopt;
    columns.x = static_cast<int>(form.numbers[0].value) - 1;
    columns.y = static_cast<int>(form.numbers[1].value) - 1;
    columns.z = static_cast<int>(form.numbers[2].value) - 1;
    return columns;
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
    if (isPointExtension(file)) {
        const PointFileLayout layout = pointFileLayoutOf(file);
        if (layout.kind == PointFileKind::neither) {
            user_.message(neitherMessage(file, layout), Buttons::ok, MessageIcon::error);
            return false;
        }
        if (layout.kind == PointFileKind::points) {
            const std::optional<PointColumns> columns = choosePointColumns(file, layout);
            return columns && openPointFile(file, *columns);
        }
    }
    auto opened = makeTin();
    if (!readInto(file, *opened)) return false;
    return openTin(std::move(opened), file, false);
}

bool CTopoDoc::openPointFile(const std::string& file, const PointColumns& columns) {
    auto opened = makeTin();
    if (!readPointsInto(file, columns, *opened)) return false;
    return openTin(std::move(opened), file, true);
}

bool CTopoDoc::openTin(std::unique_ptr<Tin> opened, const std::string& file, bool pointFile) {
    tin = std::move(opened);
    path = pointFile ? std::string() : file;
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
    if (!file) return;
    if (!isTopographyExtension(*file)) {
        const PointFileLayout layout = pointFileLayoutOf(*file);
        if (layout.kind == PointFileKind::points && !layout.columnsNamed) {
            const std::optional<PointColumns> columns = choosePointColumns(*file, layout);
            if (columns) importTopography(*file, *columns);
            return;
        }
    }
    importTopography(*file);
}

bool CTopoDoc::importTopography(const std::string& file) { return importInto(file, nullptr); }

bool CTopoDoc::importTopography(const std::string& file, const PointColumns& columns) {
    return importInto(file, &columns);
}

bool CTopoDoc::importInto(const std::string& file, const PointColumns* columns) {
    bool imported = false;
    {
        const EditRecord record(*this, "Import");
        if (!tin) tin = makeTin();
        imported =
            columns != nullptr ? readPointsInto(file, *columns, *tin) : readAnyInto(file, *tin);
        if (imported) {
            worldBox = WorldBox::scaleToFit(tin->nodes.count(), tin->computeBounds(0.0),
                                            WorldBox::kEditorBorder);
            changed();
            modified = false;
        }
    }
    // An import leaves the document unmodified, as it always has; undoing it
    // makes it modified.
    if (imported && undoEnabled_) undo_.setClean();
    return imported;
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
