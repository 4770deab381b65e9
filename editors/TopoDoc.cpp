/*
 * Implements the topography document: one TIN, plus a region TIN used while a polygon is drawn,
 * with file Open, Save and Import, triangulation and node commands. Every edit ends in report,
 * which bumps the edit counter and shows the views a TriangleChange through updateAllViews for the
 * span of that call. The pick index is invalidated on whole changes and told of single moves.
 * Reads go into a fresh or target TIN through readAnyInto, which tries explicit columns, the file
 * extension, the sniffed layout and then GDAL. Messages and questions all go through the Prompter.
 */
#include "editors/TopoDoc.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "editors/TopoDocUndo.h"
#include "gis/Crs.h"
#include "gis/GisSource.h"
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
    // The error_code overload does not throw; on failure the folder is empty. The result is cut to
    // at most 199 characters.
    workingDirectory_ = std::filesystem::current_path(error).string().substr(0, 199);
}

CTopoDoc::~CTopoDoc() = default;

void CTopoDoc::changed() { changed({}); }

void CTopoDoc::changed(TriangleChange change) {
    // Only a whole change can have moved nodes, so only it drops the pick index.
    if (change.kind == TriangleChange::whole) pickIndex_.invalidate();
    report(std::move(change));
}

void CTopoDoc::changedInPlace() {
    TriangleChange values;
    values.kind = TriangleChange::local;
    report(std::move(values));
}

bool CTopoDoc::writeFieldsOf(Node& node, const NodeFieldValues& values) {
    // The working position before writing tells whether the write moved the node.
    const double x = node.workX, y = node.workY;
    writeFields(node, values);
    if (node.workX == x && node.workY == y) return false;
    pickIndex_.moved(&node);
    return true;
}

void CTopoDoc::changedFields(bool moved) {
    // The views index where the node stood; the pick index knows where it went.
    if (moved)
        report({});
    else
        changedInPlace();
}

void CTopoDoc::report(TriangleChange change) {
    ++edits_;
    // Views read the change through triangleChange() only while updateAllViews runs; afterwards it
    // goes back to the default, a whole change.
    triangleChange_ = std::move(change);
    if (updateAllViews) updateAllViews();
    triangleChange_ = {};
}

bool CTopoDoc::refreshSides() {
    // Nothing to build when the sides are current or there is no TIN.
    if (!sidesStale_ || !tin_) return false;
    tin_->buildSides();
    sidesStale_ = false;
    return true;
}

void CTopoDoc::noteUnrecordedEdit() {
    modified_ = true;
    // The clean state is put out of reach, so undoing back to it cannot mark the document
    // unmodified.
    if (undoEnabled_) undo_.forgetCleanState();
}

void CTopoDoc::setModified(bool on) {
    if (undoEnabled_) {
        if (on)
            undo_.forgetCleanState();
        else
            undo_.setClean();
    }
    modified_ = on;
}

void CTopoDoc::releaseTins() {
    // Undo steps may keep TINs and nodes, so they go first; the dialog and current node are
    // cleared because they point into the TIN released last.
    undo_.clear();
    nodeDialog_ = {};
    currentNode_ = nullptr;
    region_.reset();
    pickIndex_.invalidate();
    tin_.reset();
}

std::unique_ptr<Tin> CTopoDoc::makeTin() {
    auto made = std::make_unique<Tin>(physics());
    // Long operations of the new TIN report through the document's progress callback.
    made->progress = progress;
    return made;
}

bool CTopoDoc::readInto(const std::string& file, Tin& target) {
    const TopographyReadResult read = readTopographyFile(file, target, globalProperties());
    if (!read.ok()) {
        user_.message(read.error, Buttons::ok, MessageIcon::error);
        return false;
    }
    // A readable file may still have skipped records; they are reported as a warning and the read
    // counts as done.
    const std::string warning = describeSkippedRecords(read.skipped, file);
    if (!warning.empty()) user_.message(warning, Buttons::ok, MessageIcon::warning);
    return true;
}

namespace {

std::string lowerExtension(const std::string& file) {
    std::string extension = std::filesystem::path(file).extension().string();
    // The cast to unsigned char keeps tolower defined for bytes above 127; ".BED" then compares as
    // ".bed".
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
           "header), and GDAL reads no raster or vector data from it; " +
           layout.why + ".";
}

}  // namespace

bool CTopoDoc::readPointsInto(const std::string& file, const PointColumns& columns, Tin& target) {
    std::vector<Node*> read;
    // Nodes are collected unnumbered first, so a failed read leaves target untouched.
    const PointReadResult result = readPoints(file, columns, [&](double x, double y, double z) {
        read.push_back(makePointNode(0, x, y, z));
    });
    if (!result.ok()) {
        for (Node* n : read) delete n;
        user_.message(result.error, Buttons::ok, MessageIcon::error);
        return false;
    }
    // Numbers are handed out only after the whole file is read, in file order.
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

bool CTopoDoc::readAnyInto(const std::string& file, Tin& target, const GisImportOptions& options,
                           const PointColumns* columns) {
    // Given columns win; then a topography extension; then the sniffed layout; GDAL only when the
    // layout is neither.
    if (columns != nullptr)
        return readInSidecarCrs(file, target, options.targetCrs,
                                [&] { return readPointsInto(file, *columns, target); });
    if (isTopographyExtension(file))
        return readInSidecarCrs(file, target, options.targetCrs,
                                [&] { return readInto(file, target); });
    const PointFileLayout layout = pointFileLayoutOf(file);
    switch (layout.kind) {
        case PointFileKind::topography:
            return readInSidecarCrs(file, target, options.targetCrs,
                                    [&] { return readInto(file, target); });
        case PointFileKind::points:
            return readInSidecarCrs(file, target, options.targetCrs,
                                    [&] { return readPointsInto(file, layout.columns, target); });
        case PointFileKind::neither:
            break;
    }
    if (gis::gisKindOf(file) != gis::GisKind::none) return readGisInto(file, target, options);
    user_.message(neitherMessage(file, layout), Buttons::ok, MessageIcon::error);
    return false;
}

std::optional<PointColumns> CTopoDoc::choosePointColumns(const std::string& file,
                                                         const PointFileLayout& layout) {
    PointColumns columns = layout.columns;
    // A header that names x, y and z needs no form.
    if (layout.columnsNamed) return columns;
    std::string names;
    for (std::size_t i = 0; i < layout.header.size(); ++i)
        names += (i == 0 ? "" : ", ") + std::to_string(i + 1) + " " + layout.header[i];
    PromptForm form;
    form.title = "Columns of " + std::filesystem::path(file).filename().string();
    // The form is 1-based from 1 to the field count. Example: default x column 0 shows "1", and
    // typing 3 stores column 2.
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
    title_ = "Untitled";
    path_.clear();
    crs_.clear();
    tin_ = makeTin();
    region_.reset();
    currentNode_ = nullptr;
    triangulated_ = false;
    resetForNew();
    hideNodeDialog();
    // A new document fits the bounds of an empty TIN, scaled as for zero nodes.
    worldBox_ = WorldBox::scaleToFit(0, tin_->computeBounds(0.0), WorldBox::kEditorBorder);
    undo_.clear();
    changed();
    modified_ = false;
}

bool CTopoDoc::onOpenDocument(const std::string& file) {
    // Only point extensions are sniffed here; a point extension whose contents are a topography
    // file falls through to readInto.
    if (isPointExtension(file)) {
        const PointFileLayout layout = pointFileLayoutOf(file);
        if (layout.kind == PointFileKind::neither) {
            user_.message(neitherMessage(file, layout), Buttons::ok, MessageIcon::error);
            return false;
        }
        if (layout.kind == PointFileKind::points) {
            const std::optional<PointColumns> columns = choosePointColumns(file, layout);
            // Cancel in the column form opens nothing and returns false.
            return columns && openPointFile(file, *columns);
        }
    }
    // Reading into a separate TIN keeps the current one when the file cannot be read.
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
    tin_ = std::move(opened);
    crs_ = sidecarCrs(file);
    // A point file leaves the document without a path, so save() goes through Save As.
    path_ = pointFile ? std::string() : file;
    title_ = std::filesystem::path(file).filename().string();
    currentNode_ = nullptr;
    hideNodeDialog();
    worldBox_ = WorldBox::scaleToFit(tin_->nodes.count(), tin_->computeBounds(0.0),
                                     WorldBox::kEditorBorder);
    undo_.clear();
    changed();
    modified_ = false;
    fileOpened_ = true;
    return true;
}

bool CTopoDoc::onSaveDocument(const std::string& file) {
    // Saving before New or Open writes an empty TIN.
    if (!tin_) tin_ = makeTin();
    // What is drawn or deleted since the last Triangulate is saved as it would keep it.
    const std::string error =
        writeTopographyFile(file, *tin_, globalProperties(), Tin::WriteScope::kept);
    if (!error.empty()) {
        user_.message(error, Buttons::ok, MessageIcon::error);
        return false;
    }
    const std::string prj = gis::prjPathOf(file);
    if (!crs_.empty()) {
        const std::string prjError = gis::writePrj(prj, crs_);
        if (!prjError.empty()) user_.message(prjError, Buttons::ok, MessageIcon::error);
    } else {
        // A system left beside the file (saved before an import that brought
        // it was undone, or another file's) would be read back as this one's.
        std::string unreadable;
        std::error_code ec;
        // Removal is tried only when readPrj yields a non-empty result; a failed removal is
        // reported, but the save still counts as done.
        if (!gis::readPrj(prj, unreadable).empty() && !std::filesystem::remove(prj, ec))
            user_.message("Cannot remove " + prj + ", which names a coordinate system " + file +
                              " does not have: " + ec.message(),
                          Buttons::ok, MessageIcon::error);
    }
    path_ = file;
    title_ = std::filesystem::path(file).filename().string();
    modified_ = false;
    // The saved state becomes the undo stack's clean state.
    undo_.setClean();
    return true;
}

bool CTopoDoc::save() { return path_.empty() ? saveAs() : onSaveDocument(path_); }

bool CTopoDoc::saveAs() {
    const std::optional<std::string> file =
        user_.saveFile({documentFilter(), documentExtension(), "", path_});
    return file && onSaveDocument(*file);
}

bool CTopoDoc::saveModified() {
    // No question is asked without nodes or changes; an empty TIN closes silently even when
    // modified.
    if (!tin_ || tin_->nodes.empty() || !modified_) return true;
    switch (user_.askYesNoCancel(saveQuestion())) {
        case Answer::yes:
            saveAs();
            return true;
        case Answer::no:
            return true;
        // Cancel, or any answer other than yes or no, stops the close.
        default:
            return false;
    }
}

void CTopoDoc::importTopography() {
    const std::optional<std::string> file = user_.openFile({importFilter(), "", "", ""});
    if (!file) return;
    // Files with topography extensions skip sniffing and go straight to the default import.
    if (!isTopographyExtension(*file)) {
        const PointFileLayout layout = pointFileLayoutOf(*file);
        // Only a CSV whose header leaves the columns unnamed asks for them; Cancel imports
        // nothing.
        if (layout.kind == PointFileKind::points && !layout.columnsNamed) {
            const std::optional<PointColumns> columns = choosePointColumns(*file, layout);
            if (columns) importTopography(*file, *columns);
            return;
        }
        // A raster, which no point layout matched, asks for thinning first; Cancel imports
        // nothing.
        if (layout.kind == PointFileKind::neither &&
            gis::gisKindOf(*file) == gis::GisKind::raster) {
            const std::optional<GisImportOptions> options = askRasterThinning(*file);
            if (options) importTopography(*file, *options);
            return;
        }
    }
    importTopography(*file);
}

bool CTopoDoc::importTopography(const std::string& file) {
    return importInto(file, nullptr, GisImportOptions{});
}

bool CTopoDoc::importTopography(const std::string& file, const PointColumns& columns) {
    return importInto(file, &columns, GisImportOptions{});
}

bool CTopoDoc::importTopography(const std::string& file, const GisImportOptions& options) {
    return importInto(file, nullptr, options);
}

bool CTopoDoc::importInto(const std::string& file, const PointColumns* columns,
                          const GisImportOptions& options) {
    bool imported = false;
    {
        // The inner block ends record before the clean state is set below.
        const EditRecord record(*this, "Import");
        if (!tin_) tin_ = makeTin();
        imported = readAnyInto(file, *tin_, options, columns);
        if (imported) {
            worldBox_ = WorldBox::scaleToFit(tin_->nodes.count(), tin_->computeBounds(0.0),
                                             WorldBox::kEditorBorder);
            changed();
            modified_ = false;
        }
    }
    // An import leaves the document unmodified, as it always has; undoing it
    // makes it modified.
    if (imported && undoEnabled_) undo_.setClean();
    return imported;
}

bool CTopoDoc::triangulate() {
    const EditRecord record(*this, "Triangulate");
    if (!tin_) tin_ = makeTin();
    // Pending nodes and breaklines are committed first, so nodes drawn since the last run count
    // toward the three.
    tin_->commitNewNodes();
    tin_->commitBreaklines();
    if (tin_->nodes.count() < 3) {
        user_.message("Not enough nodes defined", Buttons::ok, MessageIcon::error,
                      "Triangulation Error");
        return false;
    }
    if (tin_->triangulate() == 0) {
        // Nodes on one straight line (after near-duplicates are set aside)
        // bound no area; a triangle of zero area would be no answer.
        user_.message("All nodes lie on one straight line: no triangle can be made", Buttons::ok,
                      MessageIcon::error, "Triangulation Error");
        return false;
    }
    // Whether bad breaklines are dropped is the editor's choice.
    if (dropsInvalidBreaklines()) tin_->dropInvalidBreaklines();
    tin_->enforceBreaklines();
    tin_->buildSides();
    // The sides were just built, so refreshSides has nothing to do until a local edit.
    sidesStale_ = false;
    retriangulated_ = true;
    triangulated_ = true;
    changed();
    modified_ = true;
    return true;
}

Node* CTopoDoc::pickNearestNode(double x, double y) {
    // Without a TIN the current node is returned unchanged.
    if (!tin_) return currentNode_;
    Node* nearest = pickIndex_.nearest(*tin_, x, y);
    // A miss returns null but keeps the current node.
    if (nearest != nullptr) currentNode_ = nearest;
    return nearest;
}

Node* CTopoDoc::addNodeAt(double x, double y) {
    if (!tin_) tin_ = makeTin();
    return addNode(makeMouseNode(tin_->nextNodeNumber(), x, y), tin_->nodes, tin_->nodes.last(),
                   "Add Node");
}

Node* CTopoDoc::nextNode() {
    if (!tin_) return nullptr;
    Item* following = currentNode_ != nullptr ? currentNode_->next : nullptr;
    // Steps to the next node and wraps to the head after the last one; with no current node it
    // starts at the head, and an empty list gives null.
    currentNode_ = static_cast<Node*>(following != nullptr ? following : tin_->nodes.head());
    return currentNode_;
}

Node* CTopoDoc::newNodeBeside() {
    if (!tin_) tin_ = makeTin();
    // Falls back to the first node; with no nodes at all nothing is made.
    if (currentNode_ == nullptr) currentNode_ = static_cast<Node*>(tin_->nodes.head());
    if (currentNode_ == nullptr) return nullptr;
    // Offset by 10 on each axis: a current node at (100, 50) gives one at (110, 60).
    Node* node =
        makeBesideNode(tin_->nextNodeNumber(), currentNode_->workX + 10, currentNode_->workY + 10);
    // The current node may be a pending one; the new node goes beside it.
    bool pending = false;
    // A linear scan of the pending list decides which list receives the node.
    for (const Node* n : each<Node>(tin_->newNodes)) pending = pending || n == currentNode_;
    return addNode(node, pending ? tin_->newNodes : tin_->nodes, currentNode_, "New Node");
}

NodeFieldValues CTopoDoc::fieldsOf(const Node& node) const {
    NodeFieldValues values;
    // A node without a comment shows an empty code.
    values.code = node.comment() != nullptr ? node.comment() : "";
    values.x = node.x;
    values.y = node.y;
    parametersOf(node, values.parameter1, values.parameter2);
    return values;
}

void CTopoDoc::showNodeDialog() {
    nodeDialog_.node = currentNode_;
    nodeDialog_.shown = true;
    // With no current node, the held values and texts stay as they were.
    if (const Node* n = currentNode_) {
        nodeDialog_.held = fieldsOf(*n);
        nodeDialog_.texts = nodeFieldTexts(nodeDialog_.held);
    }
    // Showing changes nothing; with undo on, the applied fields are the edit.
    if (!undoEnabled_) noteUnrecordedEdit();
}

bool CTopoDoc::applyNodeDialog() {
    // With nothing to write, applying succeeds.
    if (!nodeDialog_.shown || nodeDialog_.node == nullptr) return true;
    DialogReading<NodeFieldValues> reading =
        readNodeFields(editorKind(), nodeDialog_.texts, nodeDialog_.held);
    // The refusal is shown, but the fields read before it are still written.
    if (reading.failure) user_.message(reading.failure->message, Buttons::ok, MessageIcon::warning);
    // A field left as it was shown keeps its value exactly: 15 digits do not
    // carry every coordinate, and an untouched dialog must not move its node.
    const NodeFieldTexts shown = nodeFieldTexts(nodeDialog_.held);
    NodeFieldValues& values = reading.values;
    // Example: a held x of 1234567.123456789012 shows as "1234567.12345679"; if left untouched,
    // the exact held value is restored instead of the rounded one.
    if (nodeDialog_.texts.x == shown.x) values.x = nodeDialog_.held.x;
    if (nodeDialog_.texts.y == shown.y) values.y = nodeDialog_.held.y;
    if (nodeDialog_.texts.parameter1 == shown.parameter1)
        values.parameter1 = nodeDialog_.held.parameter1;
    if (nodeDialog_.texts.parameter2 == shown.parameter2)
        values.parameter2 = nodeDialog_.held.parameter2;
    writeNodeFields(*nodeDialog_.node, reading.values);
    // The written values become the reference for the next apply, so a second apply of the same
    // texts changes nothing.
    nodeDialog_.held = reading.values;
    return reading.accepted();
}

void CTopoDoc::hideNodeDialog() {
    nodeDialog_.shown = false;
    nodeDialog_.node = nullptr;
}

void CTopoDoc::clearBoundaries() {
    const EditRecord record(*this, "Clear All Boundaries");
    ++edits_;  // the window redraws on its own account
    if (tin_) {
        // Triangles must not keep pointing at the segments about to go.
        for (Segment* s : each<Segment>(tin_->boundarySegments)) detachFromTriangles(s);
        // Only boundary segments are deleted; nodes and breaklines stay.
        tin_->boundarySegments.deleteAll<Element>();
    }
    // Marked modified even when there is no TIN.
    modified_ = true;
}

Tin& CTopoDoc::beginRegion() {
    // Any earlier region is replaced.
    region_ = makeTin();
    return *region_;
}

Item* CTopoDoc::addRegionVertex(double x, double y) {
    if (!region_) return nullptr;
    // The first vertex is a new node; every later one adds a boundary segment.
    if (region_->newNodes.empty() && region_->boundarySegments.empty())
        return region_->newNode(x, y);
    return region_->addBoundaryVertex(x, y);
}

Segment* CTopoDoc::closeRegion() {
    if (!region_) return nullptr;
    Segment* closing = region_->closeBoundary();
    // When closing is refused the region stays open for more vertices.
    if (closing == nullptr) return nullptr;
    region_->commitNewNodes();
    region_->enforceBoundary();
    return closing;
}

void CTopoDoc::discardRegion() { region_.reset(); }

bool CTopoDoc::takeRetriangulated() {
    // A read-and-reset flag: true once after each successful triangulation.
    const bool was = retriangulated_;
    retriangulated_ = false;
    return was;
}

bool CTopoDoc::valueAccepted(ValueDialog dialog, double value) {
    const std::optional<ValueRange> range = valueDialogInfo(dialog).range;
    // NaN and infinities are refused even when the dialog has no range; without a range any finite
    // value passes.
    return std::isfinite(value) && (!range || range->contains(value));
}

std::optional<double> CTopoDoc::askValue(ValueDialog dialog, double current) {
    const ValueDialogInfo info = valueDialogInfo(dialog);
    // The value is read once more from the accepted text: the check has passed it.
    const std::optional<std::string> entry = user_.inputCheckedLine(
        info.caption, info.label, valueDialogText(current),
        [dialog, current](const std::string& typed) -> std::optional<std::string> {
            // The check captures dialog and current by value and returns the refusal message, or
            // nothing to accept.
            DialogReading<double> reading = readValueDialog(dialog, typed, current);
            if (reading.accepted()) return std::nullopt;
            return std::move(reading.failure->message);
        });
    if (!entry) return std::nullopt;
    // The accepted text is parsed once more to obtain the value itself.
    return readValueDialog(dialog, *entry, current).values;
}

}  // namespace vorn
