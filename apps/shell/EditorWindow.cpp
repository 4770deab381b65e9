/*
 * Builds and runs the main window of the bed or the ice editor; the kind chosen at construction
 * picks the document class, the command table and the texts. The constructor wires the document's
 * progress, cancel, update and undo callbacks to the window, and the destructor clears them again.
 * Commands are bound once, through templates over each editor's command enum; `bindEditorCommands`
 * fills `entries_` and `bindModeCommands` fills `modeEntries_`, and `showModeChecks` and
 * `enableBackground` read both. Mouse-mode commands swap the view's mode unless a boundary loop or
 * region is under way. Each document update patches or drops the culling index and rebuilds the
 * contours, and each draw pass copies the document's current state into `scene_`.
 */
#include "apps/shell/EditorWindow.h"

#include <QAction>
#include <QColorDialog>
#include <type_traits>
#include <vector>

#include "apps/shell/AnnotationDialog.h"
#include "apps/shell/BackgroundCommands.h"
#include "apps/shell/ContourColourDialog.h"
#include "apps/shell/EditorCsvCommands.h"
#include "apps/shell/EditorReadout.h"
#include "apps/shell/EditorValueCommands.h"
#include "apps/shell/ExportCommands.h"
#include "apps/shell/NodeDialog.h"
#include "apps/shell/UndoMenu.h"
#include "editors/BedDoc.h"
#include "editors/IceDoc.h"
#include "platform/Prompter.h"

namespace vorn::shell {

namespace {

// Below this many triangles a pass walks the lists faster than it could
// build an index; above it, a zoomed view looks only at what is near.
constexpr std::int32_t kIndexedTriangles = 20000;

}  // namespace

// Any kind other than Bed gets the ice editor's texts, filter and icon; only the recent-file count
// is shared by both.
ProgramInfo editorProgramInfo(EditorKind kind) {
    ProgramInfo info;
    // Open reads point files too, as a new document without a file.
    info.otherOpenFilters = "Point Files (*.xyz;*.txt;*.csv;*.pts)|*.xyz;*.txt;*.csv;*.pts";
    if (kind == EditorKind::Bed) {
        info.title = "Vorn_Bed";
        info.idleText = "For Help, press F1";
        info.aboutCaption = "About Vorn_Bed";
        info.versionLine = "Vorn_Bed Version 1.25";
        info.dateLine = "January 11, 2006";
        info.filterName = "Vorn_Bed Files (*.bed)";
        info.filterExtension = ".BED";
        info.icon = appIconResource("vorn_bed");
    } else {
        info.title = "Vorn_Ice";
        info.idleText = "Ready";
        info.aboutCaption = "About Vorn_Ice";
        info.versionLine = "Vorn_Ice Version 0.01";
        info.dateLine = "September 30, 2002";
        info.filterName = "Vorn_Ice Files (*.ice)";
        info.filterExtension = ".ice";
        info.icon = appIconResource("vorn_ice");
    }
    info.recentFileCount = 4;
    return info;
}

// This table must match the enum that `withEditorCommands` gives for the same kind, because the
// window's bindings and `requireAction` look up that enum's ids in it.
const CommandTable& editorCommands(EditorKind kind) {
    return kind == EditorKind::Bed ? bedCommands() : iceCommands();
}

EditorWindow::EditorWindow(EditorKind kind, AppSettings& settings, Prompter& user, QWidget* parent)
    : MainFrame(editorProgramInfo(kind), editorCommands(kind), settings, user, parent) {
    scene_.kind = kind;
    if (kind == EditorKind::Bed)
        document_ = std::make_unique<CVorn_BedDoc>(user);
    else
        document_ = std::make_unique<CVorn_IceDoc>(user);
    // Set before the document makes its first Tin, which takes the callback over.
    document_->progress = progressCallback();
    // These callbacks capture `this`; the destructor sets them to null so the document cannot call
    // into a window that is going away.
    document_->cancelRequested = [this] { return progressCancelled(); };
    document_->updateAllViews = [this] { documentUpdated(); };
    document_->setUndoEnabled(true);
    document_->undoChanged = [this] {
        showUndoState(*this, document_->undoStack());
        updateCaption();
    };
    // Each step the view hands over goes onto the document's undo stack, so Undo and Redo undo a
    // mouse gesture in the same way as a document command.
    view().setStepRecorder([this](std::unique_ptr<UndoCommand> step) {
        document_->undoStack().push(std::move(step));
    });
    // The ice editor draws straight onto the window.
    view().setDrawDirect(kind == EditorKind::Ice);
    // The view asks for this box when it scales to fit; see `fittedBox` for the empty case.
    view().setFittedBox([this] { return fittedBox(); });
    view().setStatusReadout([this](WorldPoint at) -> std::optional<QString> {
        // World positions wherever there is data, opened or imported into a new document.
        const Tin* tin = document_->tin();
        // There is no readout without a Tin, or for a new document with no nodes; a new document
        // with imported nodes still gets one.
        if (tin == nullptr || (!document_->fileOpened() && tin->nodes.empty())) return std::nullopt;
        return QString::fromStdString(editorReadout(scene_.kind, *document_->tin(), at.x, at.y,
                                                    scene_.contourColour.colourParameter,
                                                    scene_.contourColour.contourParameter));
    });
    // Example: while a boundary loop is being drawn, a switch to ZoomOnPoint leaves
    // `loopOrRegion_` true, so mode commands stay blocked; a later switch to any mode other than a
    // zoom or MoveCentre recomputes it.
    connect(&view(), &DrawingView::mouseModeChanged, this, [this](ModeId mode) {
        // A zoom keeps the loop or region it interrupted waiting; anything else ends it.
        if (mode != ModeId::ZoomOnPoint && mode != ModeId::ZoomOnRectangle &&
            mode != ModeId::MoveCentre)
            loopOrRegion_ = mode == ModeId::BoundaryLoop || mode == ModeId::RegionPolygon;
        showModeChecks();
    });
    connect(&view(), &DrawingView::editingPressed, this, [this](QPoint at, Qt::MouseButton b) {
        if (b == Qt::RightButton) showSymbolMenu(at);
    });
    // Binding must come before `enableBackground` and `showUndoState` below, because these use the
    // entries that the binding stores.
    withEditorCommands(kind, [this]<class Id> { bindEditorCommands<Id>(); });
    bindValueCommands(*this);
    bindCsvCommands(*this);
    bindExportCommands(*this);
    enableBackground();
    showUndoState(*this, document_->undoStack());
}

EditorWindow::~EditorWindow() {
    // The view may still paint while the window goes; it must find no document.
    view().setScenePass({});
    // The document is a member and outlives this body; with its callbacks cleared, anything it
    // does while members are destroyed no longer reaches the window.
    document_->updateAllViews = nullptr;
    document_->undoChanged = nullptr;
    document_->progress = nullptr;
    document_->cancelRequested = nullptr;
}

// Ties a checkable entry to a bool in `scene_` through a pointer to member: the mark starts from
// the scene's value, and each toggle writes the flag back and redraws.
void EditorWindow::bindSwitch(CommandId command, bool EditorScene::*flag) {
    QAction& toggle = requireAction(command);
    toggle.setChecked(scene_.*flag);
    connect(&toggle, &QAction::toggled, this, [this, flag](bool on) {
        scene_.*flag = on;
        view().redraw();
    });
}

template <class Id>
void EditorWindow::bindEditorCommands() {
    // This is assigned first because the ChooseBackground handler and `showModeChecks` at the end
    // of this method read these ids.
    entries_ = {Id::ZoomOnPoint, Id::ZoomOnRectangle, Id::ContoursColour, Id::ChooseBackground,
                Id::Background};
    bind(FrameCommand::Undo, [this] { document_->undoStack().undo(); });
    bind(FrameCommand::Redo, [this] { document_->undoStack().redo(); });
    bind(FrameCommand::Save, [this] { save(false); });
    bind(FrameCommand::SaveAs, [this] { save(true); });
    bind(Id::Import, [this] { importTopography(); });
    bind(Id::Triangulate, [this] { triangulate(); });
    // Only the bed has boundary loops to clear.
    if constexpr (std::is_same_v<Id, BedCommand>) {
        // Unlike the other document commands, this one redraws itself, since it does not go
        // through `documentUpdated`.
        bind(BedCommand::ClearAllBoundaries, [this] {
            document_->clearBoundaries();
            view().redraw();
        });
    }
    bind(Id::Redraw, [this] { redisplay(); });
    // A checkable entry flips its mark when chosen; the view's mode decides it.
    auto navigate = [this](void (DrawingView::*step)()) {
        return [this, step] {
            (view().*step)();
            showModeChecks();
        };
    };
    bind(Id::ScaleToFit, navigate(&DrawingView::scaleToFit));
    bind(Id::ZoomOnRectangle, navigate(&DrawingView::zoomInOnRectangle));
    bind(Id::ZoomOnPoint, navigate(&DrawingView::zoomInOnPoint));
    bind(Id::ZoomOut, navigate(&DrawingView::zoomOut));
    bind(Id::CentreOnPoint, navigate(&DrawingView::moveCentre));
    bindSwitch(Id::Nodes, &EditorScene::nodes);
    bindSwitch(Id::Breaklines, &EditorScene::breaklines);
    bindSwitch(Id::Triangulation, &EditorScene::triangulation);
    bindSwitch(Id::Boundary, &EditorScene::boundary);
    bindSwitch(Id::Background, &EditorScene::showBackground);
    bindModeCommands<Id>();
    // On success, checking the Background entry also fires its `bindSwitch` handler, which sets
    // the same flag again and redraws.
    bind(Id::ChooseBackground, [this] {
        chooseBackground(*this, [this] {
            scene_.showBackground = true;
            requireAction(entries_.background).setChecked(true);
        });
    });
    bind(Id::ContoursColour, [this] { editContoursColour(); });
    bind(Id::Annotation, [this] { editAnnotation(); });
    showModeChecks();
}

// Example: a node-click mode that picks nodes and draws a breakline checks Edit nodes and Define
// breakline but not Add nodes; a region mode for ice thickness checks only the thickness entry,
// and only the ice editor has one.
void EditorWindow::showModeChecks() {
    const ModeId mode = view().mouseMode().id();
    requireAction(entries_.zoomOnPoint).setChecked(mode == ModeId::ZoomOnPoint);
    requireAction(entries_.zoomOnRectangle).setChecked(mode == ModeId::ZoomOnRectangle);
    const NodeClickMode* clicks = nodeClickMode();
    const bool picking = clicks != nullptr && clicks->nodes() == NodeClickMode::Nodes::Picked;
    const bool adding = clicks != nullptr && clicks->nodes() == NodeClickMode::Nodes::Added;
    requireAction(modeEntries_.editNodes).setChecked(picking);
    requireAction(modeEntries_.addNodes).setChecked(adding);
    requireAction(modeEntries_.defineBreakline)
        .setChecked(clicks != nullptr && clicks->drawsBreakline());
    requireAction(modeEntries_.deleteSegments).setChecked(mode == ModeId::DeleteBreaklineSegments);
    const auto* region = dynamic_cast<const RegionPolygonMode*>(&view().mouseMode());
    requireAction(modeEntries_.regionRoughness)
        .setChecked(region != nullptr && region->value() == RegionPolygonMode::Value::Roughness);
    if (modeEntries_.regionThickness)
        requireAction(*modeEntries_.regionThickness)
            .setChecked(region != nullptr &&
                        region->value() == RegionPolygonMode::Value::IceThickness);
}

template <class Id>
void EditorWindow::bindModeCommands() {
    // The thickness entry starts as nullopt; only the ice branch below sets it, so
    // `showModeChecks` skips it in the bed editor.
    modeEntries_ = {Id::EditNodes,
                    Id::AddNodes,
                    Id::DefineBreakline,
                    Id::DeleteBreaklineSegments,
                    Id::SetRoughnessByRegion,
                    std::nullopt};
    bind(Id::EditNodes, [this] { chooseNodeMode(NodeClickMode::Nodes::Picked); });
    bind(Id::AddNodes, [this] { chooseNodeMode(NodeClickMode::Nodes::Added); });
    bind(Id::DefineBreakline, [this] { defineBreakline(); });
    bind(Id::DeleteBreaklineSegments, [this] { deleteBreaklineSegments(); });
    // The number is stored in the ice document's `regionProperty` while the polygon is drawn;
    // `regionClosed` sets it back to 0, and a bed document never reads it.
    bind(Id::SetRoughnessByRegion,
         [this] { regionPolygon(RegionPolygonMode::Value::Roughness, 1); });
    if constexpr (std::is_same_v<Id, BedCommand>) {
        // Both loops are one mode: the click order gives the direction.
        bind(BedCommand::DefineExteriorBoundary, [this] { boundaryLoop(); });
        bind(BedCommand::DefineInteriorBoundary, [this] { boundaryLoop(); });
    } else {
        modeEntries_.regionThickness = IceCommand::SetThicknessByRegion;
        bind(IceCommand::SetThicknessByRegion,
             [this] { regionPolygon(RegionPolygonMode::Value::IceThickness, 2); });
    }
}

bool EditorWindow::loopOrRegionUnderWay() const { return loopOrRegion_; }

void EditorWindow::endGestures() {
    // The document's new TIN has none of the nodes a gesture held.
    view().setMouseMode(nullptr);
    if (nodeDialog_ != nullptr) nodeDialog_->hide();
}

// Null when the active mode is of any other class, including the idle mode.
const NodeClickMode* EditorWindow::nodeClickMode() {
    return dynamic_cast<const NodeClickMode*>(&view().mouseMode());
}

std::unique_ptr<NodeClickMode> EditorWindow::nodeClickMode(NodeClickMode::Nodes nodes,
                                                           bool breakline) {
    // The mode's `nodeShown` callback opens, or creates, the node dialog whenever a click shows a
    // node.
    auto mode = std::make_unique<NodeClickMode>(*document_, mapping(), nodes, breakline);
    mode->nodeShown = [this] { showNodeDialog(); };
    return mode;
}

// Example: in picking mode, choosing Add nodes switches straight to adding and drops breakline
// drawing; choosing Edit nodes again returns to idle. The check marks are refreshed even when
// nothing changes, because choosing the entry flipped its own mark.
void EditorWindow::chooseNodeMode(NodeClickMode::Nodes nodes) {
    if (!loopOrRegionUnderWay()) {
        const NodeClickMode* now = nodeClickMode();
        // The same entry again ends the mode, and drawing a breakline with it.
        if (now != nullptr && now->nodes() == nodes)
            view().setMouseMode(nullptr);
        else
            view().setMouseMode(nodeClickMode(nodes, false));
    }
    showModeChecks();
}

void EditorWindow::defineBreakline() {
    if (!loopOrRegionUnderWay()) {
        // Picking or adding as before; a new breakline starts with no open end.
        const NodeClickMode* now = nodeClickMode();
        // The mode is always replaced, even when it is already drawing a breakline, so choosing
        // the entry again restarts the line.
        view().setMouseMode(
            nodeClickMode(now != nullptr ? now->nodes() : NodeClickMode::Nodes::Picked, true));
        showBreaklines();
    }
    showModeChecks();
}

void EditorWindow::deleteBreaklineSegments() {
    if (!loopOrRegionUnderWay()) {
        // Choosing the entry a second time toggles this mode off again.
        if (view().mouseMode().id() == ModeId::DeleteBreaklineSegments) {
            view().setMouseMode(nullptr);
        } else {
            view().setMouseMode(
                std::make_unique<DeleteBreaklineSegmentsMode>(*document_, mapping()));
            showBreaklines();
        }
    }
    showModeChecks();
}

void EditorWindow::boundaryLoop() {
    if (!loopOrRegionUnderWay())
        view().setMouseMode(std::make_unique<BoundaryLoopMode>(*document_, mapping()));
    showModeChecks();
}

// The property is set before the mode is made, so the ice document already knows which value the
// polygon is for when drawing starts.
void EditorWindow::regionPolygon(RegionPolygonMode::Value value, int iceProperty) {
    if (!loopOrRegionUnderWay()) {
        if (auto* ice = dynamic_cast<CVorn_IceDoc*>(document_.get()))
            ice->regionProperty = iceProperty;
        view().setMouseMode(std::make_unique<RegionPolygonMode>(
            *document_, mapping(), value, [this, value] { regionClosed(value); }));
        view().redraw();
    }
    showModeChecks();
}

// A bed document always sets roughness, whatever `value` is; an ice document chooses by `value`
// and then clears `regionProperty`.
void EditorWindow::regionClosed(RegionPolygonMode::Value value) {
    // OK or Cancel, the region goes afterwards.
    if (auto* bed = dynamic_cast<CVorn_BedDoc*>(document_.get())) {
        bed->setRoughness();
    } else if (auto* ice = dynamic_cast<CVorn_IceDoc*>(document_.get())) {
        if (value == RegionPolygonMode::Value::IceThickness)
            ice->setIceThickness();
        else
            ice->setIceRoughness();
        ice->regionProperty = 0;
    }
}

void EditorWindow::showBreaklines() {
    // Returns early when breaklines are already shown; otherwise checking the entry also fires
    // `bindSwitch`'s toggled handler, which sets the flag and redraws as well.
    if (scene_.breaklines) return;
    scene_.breaklines = true;
    withEditorCommands(scene_.kind,
                       [this]<class Id> { requireAction(Id::Breaklines).setChecked(true); });
    view().redraw();
}

void EditorWindow::showNodeDialog() {
    // The dialog is made once, with the window as its Qt parent, and is reused; its callback
    // redraws the view after each change.
    if (nodeDialog_ == nullptr)
        nodeDialog_ = new NodeDialog(
            scene_.kind, *document_, [this] { view().redraw(); }, this);
    nodeDialog_->present();
}

void EditorWindow::showSymbolMenu(QPoint device) {
    const Tin* tin = document_->tin();
    // The menu is offered under the same condition as the status readout: an opened file, or a new
    // document with nodes.
    if (!document_->fileOpened() && (tin == nullptr || tin->nodes.empty())) return;
    // The menu is built once; its entries hold a reference to `scene_.symbols`, which lives as
    // long as the window that owns the menu.
    if (symbolMenu_ == nullptr) {
        symbolMenu_ = new QMenu("Modification", this);
        symbolMenu_->setObjectName("symbolMenu");
        NodeSymbolStyle& style = scene_.symbols;
        auto entry = [this](QMenu* menu, const char* text, auto act) {
            QAction* a = menu->addAction(text);
            connect(a, &QAction::triggered, this, [this, act] {
                act();
                view().redraw();
            });
        };
        auto colour = [this](bool& set, Rgb& value, const char* title) {
            const QColor initial = set ? QColor(value.red, value.green, value.blue) : Qt::black;
            const QColor chosen = QColorDialog::getColor(initial, this, title);
            // Cancelling the colour dialog gives an invalid colour, and the style is left as it
            // was.
            if (!chosen.isValid()) return;
            set = true;
            value = {static_cast<std::uint8_t>(chosen.red()),
                     static_cast<std::uint8_t>(chosen.green()),
                     static_cast<std::uint8_t>(chosen.blue())};
        };
        entry(symbolMenu_, "Modify the color of the nodes...",
              [&style, colour] { colour(style.nodeColourSet, style.nodeColour, "Node Colour"); });
        QMenu* nodeSize = symbolMenu_->addMenu("Modify the size of the nodes...");
        entry(nodeSize, "Increase", [&style] { style.increaseNodeSize(); });
        entry(nodeSize, "Decrease", [&style] { style.decreaseNodeSize(); });
        nodeSize->addSeparator();
        entry(nodeSize, "Normal", [&style] { style.normalNodeSize(); });
        entry(symbolMenu_, "Modify the color of the lines...",
              [&style, colour] { colour(style.lineColourSet, style.lineColour, "Line Colour"); });
        QMenu* lineSize = symbolMenu_->addMenu("Modify the size of the lines...");
        entry(lineSize, "Increase", [&style] { style.increaseLineWidth(); });
        entry(lineSize, "Decrease", [&style] { style.decreaseLineWidth(); });
        lineSize->addSeparator();
        entry(lineSize, "Normal", [&style] { style.normalLineWidth(); });
        // Default resets the colours and the node size but leaves the line width as it is.
        entry(symbolMenu_, "Default...", [&style] {
            style.defaultColours();
            style.normalNodeSize();
        });
    }
    symbolMenu_->popup(view().mapToGlobal(device));
}

void EditorWindow::editContoursColour() {
    ContourColourSettings& settings = scene_.contourColour;
    ContourColourDialog dialog(scene_.kind, contourDialogValues(settings), user(), this);
    if (dialog.exec() == QDialog::Accepted) {
        storeContourDialog(dialog.values(), settings);
        redisplay();
    }
    // Choosing the entry flipped its mark; it shows whether contours or colours are on.
    requireAction(entries_.contoursColour)
        .setChecked(settings.contourParameter != 0 || settings.colourParameter != 0);
}

void EditorWindow::editAnnotation() {
    AnnotationDialog dialog(annotationDialogValues(scene_.annotation), user(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    storeAnnotationDialog(dialog.values(), scene_.annotation);
    view().redraw();
}

bool EditorWindow::openPath(const std::string& path) {
    const bool opened = document_->onOpenDocument(path);
    // The entry is re-enabled whether or not the open succeeded, since its state follows
    // `fileOpened` as it now stands; a failed open leaves the mouse mode and the zoom untouched.
    enableBackground();
    if (!opened) return false;
    endGestures();
    fitDocument();
    return true;
}

void EditorWindow::makeNewDocument() {
    document_->onNewDocument();
    endGestures();
    enableBackground();
    fitDocument();
}

// Returns false only when the document's own `saveModified` does, and the caller then stops.
// Example: a modified document answered with Yes and saved gets a recent-file entry; answered with
// No, it stays modified and gets none.
bool EditorWindow::saveModified() {
    const bool wasModified = document_->modified();
    if (!document_->saveModified()) return false;
    // Yes to the question saved the file: it joins the recent files.
    if (wasModified && !document_->modified() && !document_->path().empty())
        documentSaved(document_->path());
    return true;
}

void EditorWindow::save(bool asNewFile) {
    const bool saved = asNewFile ? document_->saveAs() : document_->save();
    if (saved) documentSaved(document_->path());
}

void EditorWindow::importTopography() {
    const std::size_t nodesBefore = document_->tin() ? document_->tin()->nodes.count() : 0;
    const std::string pathBefore = document_->path();
    // A long import through GDAL stops at Cancel and leaves the document as it was.
    allowProgressCancel();
    document_->importTopography();
    endProgress();
    enableBackground();
    // Only a completed import refits the view; a cancelled one keeps the zoom.
    const std::size_t nodesAfter = document_->tin() ? document_->tin()->nodes.count() : 0;
    // The test compares node counts, so an import that ends with exactly as many nodes as before
    // is not refitted either.
    if (nodesAfter != nodesBefore) fitDocument();
    updateCaption();
    view().redraw();
}

void EditorWindow::triangulate() {
    // `documentUpdated` increments `updates_`; if the count is unchanged, the triangulation
    // reported no update and the contours are rebuilt here instead.
    const int updatesBefore = updates_;
    document_->triangulate();
    endProgress();
    // The document's update already rebuilt the contours when it reported one.
    if (updates_ == updatesBefore) rebuildContours();
    view().redraw();
}

void EditorWindow::enableBackground() {
    // A photograph is laid under a file's data: there is none before one is opened.
    requireAction(entries_.chooseBackground).setEnabled(document_->fileOpened());
}

void EditorWindow::documentUpdated() {
    ++updates_;
    enableBackground();
    // The retriangulation is taken before `triangleChange` is read, so the change describes the
    // triangles the Tin now holds.
    document_->takeRetriangulated();
    // A click's few triangles patch the index; anything more builds it again.
    const CTopoDoc::TriangleChange& change = document_->triangleChange();
    if (change.kind == CTopoDoc::TriangleChange::whole || document_->tin() == nullptr)
        index_.reset();
    else if (change.kind == CTopoDoc::TriangleChange::local && index_)
        index_->patchTriangles(*document_->tin(), change.live, change.gone);
    rebuildContours();
    updateCaption();
    // Undo may take away the node the dialog shows.
    if (nodeDialog_ != nullptr && !document_->nodeDialog().shown) nodeDialog_->hide();
    view().redraw();
}

void EditorWindow::rebuildContours() {
    // The contour index is always dropped because it was built over the old lines; with a contour
    // parameter of 0, `contours_` is kept but `drawScene` stops drawing it.
    contourIndex_.reset();
    const ContourColourSettings& settings = scene_.contourColour;
    if (settings.contourParameter == 0 || !document_->tin()) return;
    contours_ = std::make_unique<ContourSet>(*document_->tin(), settings.contourInterval,
                                             settings.contourParameter);
}

void EditorWindow::redisplay() {
    rebuildContours();
    view().redraw();
}

void EditorWindow::fitDocument() {
    ViewMapping& shown = mapping();
    shown.box = document_->worldBox();
    shown.fit = true;
    // Both indexes are dropped, because a fitted view draws without them and the next zoomed pass
    // rebuilds them for the new data.
    index_.reset();
    contourIndex_.reset();
}

WorldBox EditorWindow::fittedBox() const {
    Tin* tin = document_->tin();
    // With no nodes there is nothing to fit, so the document's stored box is used as it stands.
    if (tin == nullptr || tin->nodes.count() == 0) return document_->worldBox();
    return WorldBox::scaleToFit(tin->nodes.count(), tin->computeBounds(0.0),
                                WorldBox::kEditorBorder);
}

PassResult EditorWindow::drawScene(Canvas& canvas, const PassSurface& surface,
                                   ViewMapping& mapping) {
    // The side list follows the triangles only when the triangulation is drawn.
    if (scene_.triangulation && document_->refreshSides()) index_.reset();
    const Tin* tin = document_->tin();
    scene_.tin = tin;
    scene_.currentNode = document_->currentNode();
    scene_.regionPolygon = document_->region();
    scene_.background = &background();
    // Choosing no contour parameter keeps the old lines but stops drawing them.
    const bool contoured = scene_.contourColour.contourParameter != 0 && contours_ != nullptr;
    scene_.contours = contoured ? contours_.get() : nullptr;
    // Example: 20000 triangles never use an index; 20001 triangles use one only while the view is
    // zoomed rather than fitted. An existing index is reused only while it still covers this Tin.
    const bool large = tin != nullptr && tin->triangles.count() > kIndexedTriangles;
    if (large && !mapping.fit) {
        if (!index_ || !index_->covers(*tin)) index_ = std::make_unique<CullingIndex>(*tin);
        if (contoured && (!contourIndex_ || !contourIndex_->covers(*contours_)))
            contourIndex_ = std::make_unique<CullingIndex>(*contours_);
    }
    scene_.index = large && !mapping.fit && index_ ? index_.get() : nullptr;
    // The contour index is used only alongside the triangle index, so a fitted view culls neither.
    scene_.contourIndex = contoured && scene_.index != nullptr ? contourIndex_.get() : nullptr;
    const PassResult result = drawEditorScene(canvas, surface, mapping, scene_);
    // The document keeps the box the window shows, widened to its shape.
    if (surface.target == DrawTarget::Window) document_->setWorldBox(mapping.box);
    return result;
}

std::string EditorWindow::documentTitle() const { return document_->title(); }

}  // namespace vorn::shell
