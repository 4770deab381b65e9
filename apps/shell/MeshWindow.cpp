/*
 * Runs the mesh generator's main window, binding each command of the mesh command table to the
 * document, the view or a dialog. Commands that change the document go through
 * bindDocumentCommand, which ends any progress dialog and calls documentChanged; the document also
 * calls documentChanged through updateAllViews when an operation ends. documentChanged refreshes
 * the scene from the document, takes any world box the document set, updates ticks and enabled
 * states, and redraws. Click modes are toggled through toggleMode or set outright, and
 * updateMenuState ticks the entry of whichever mode the view holds.
 */
#include "apps/shell/MeshWindow.h"

#include <QAction>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "apps/shell/BackgroundCommands.h"
#include "apps/shell/ExportCommands.h"
#include "apps/shell/MeshDisplayOptionsDialog.h"
#include "apps/shell/MeshStatusLine.h"
#include "apps/shell/QualityReportDialog.h"
#include "apps/shell/UndoMenu.h"
#include "gis/Crs.h"
#include "meshgen/QualityReport.h"
#include "meshgen/modes/MeshModes.h"
#include "model/BoundaryCondition.h"
#include "platform/Prompter.h"

namespace vorn::shell {

namespace {

constexpr const char* kNoBoundary = "Boundary must be defined first.";

// The menu entries of the click modes, checked while their mode is on.
struct CheckedMode {
    MeshCommand command;
    ModeId mode;
};
// updateMenuState ticks an entry exactly when the view's mode is the one paired here. Modes not
// listed, such as boundary drawing, fills and the condition modes, tick nothing, and the two zoom
// modes are checked there separately.
constexpr CheckedMode kCheckedModes[] = {
    {MeshCommand::AddFloatingNode, ModeId::AddFloatingNode},
    {MeshCommand::AddFixedNode, ModeId::AddFixedNode},
    {MeshCommand::AddBreakline, ModeId::AddBreakline},
    {MeshCommand::DeleteFloatingNode, ModeId::DeleteFloatingNode},
    {MeshCommand::DeleteFixedNode, ModeId::DeleteFixedNode},
    {MeshCommand::MoveNode, ModeId::MoveNode},
    {MeshCommand::DeleteBreaklineSegment, ModeId::DeleteBreaklineSegment},
    {MeshCommand::BisectBoundarySegment, ModeId::BisectBoundarySegment},
};

}  // namespace

// These are the fixed texts MainFrame takes for this program: window title, idle status text,
// recent-file count, About box lines and the file dialog's filter.
ProgramInfo meshProgramInfo() {
    ProgramInfo info;
    info.title = "VornMesh";
    info.idleText = "For Help, press F1";
    info.recentFileCount = kMeshRecentFileCount;
    info.aboutCaption = "About VornMesh";
    info.versionLine = "VornMesh Version 2.03";
    info.dateLine = "January 11, 2006";
    info.filterName = "Vorn_Bed Files (*.bed)";
    info.filterExtension = ".BED";
    // The program's icon is compiled into the program (apps/VornMesh), which sets it.
    return info;
}

// MainFrame is built first from the program info and command table, then doc_ with the same
// Prompter. The hooks are set before any command is bound, and the closing documentChanged gives
// the first scene, ticks and enabled states. The fitted box is the bed's bounds with the mesh
// generator's border, or an empty box when there is no bed. The status readout shows nothing with
// no bed or while the document is busy.
MeshWindow::MeshWindow(AppSettings& settings, Prompter& user, QWidget* parent)
    : MainFrame(meshProgramInfo(), meshCommands(), settings, user, parent), doc_(user) {
    doc_.progress = progressCallback();
    // The document tells once an operation is done, never in the middle of one.
    doc_.updateAllViews = [this] { documentChanged(); };
    scene_.background = &background();
    view().setFittedBox([this] {
        return doc_.bed()
                   ? WorldBox::scaleToFit(doc_.bed()->nodes.count(), doc_.bed()->computeBounds(0.0),
                                          WorldBox::kMeshGeneratorBorder)
                   : WorldBox{};
    });
    view().setStatusReadout([this](WorldPoint at) -> std::optional<QString> {
        if (!doc_.bed() || doc_.busy()) return std::nullopt;
        return QString::fromStdString(meshStatusLine(doc_, at, doc_.triangulationCurrent()));
    });
    connect(&view(), &DrawingView::mouseModeChanged, this, [this] { updateMenuState(); });
    doc_.setUndoEnabled(true);
    doc_.undoStack().onChange = [this] {
        showUndoState(*this, doc_.undoStack());
        updateCaption();
    };
    // Steps the view hands over are pushed on the document's undo stack, so Undo and Redo reach
    // them too.
    view().setStepRecorder(
        [this](std::unique_ptr<UndoCommand> step) { doc_.undoStack().push(std::move(step)); });
    bindCommands();
    showUndoState(*this, doc_.undoStack());
    bindExportCommands(*this);
    documentChanged();
}

// The hooks capture this. Clearing them keeps the document, destroyed after this body as a member,
// from calling back into a window that is being torn down.
MeshWindow::~MeshWindow() {
    doc_.undoStack().onChange = nullptr;
    doc_.updateAllViews = nullptr;
    doc_.progress = nullptr;
}

// Wraps handler so that once it has run, the progress dialog closes and the window refreshes; the
// handler is moved into the closure.
void MeshWindow::bindDocumentCommand(CommandId command, std::function<void()> handler) {
    bind(command, [this, handler = std::move(handler)] {
        handler();
        endProgress();
        documentChanged();
    });
}

// shown points into scene_.options, which lives as long as the window, so the closure may hold it.
// A command that is not a switch throws while the window is being built, rather than binding a
// null flag. updateMenuState relies on this when it dereferences menuSwitch for the same list.
void MeshWindow::bindDisplaySwitch(MeshCommand command) {
    bool* shown = scene_.menuSwitch(command);
    if (shown == nullptr)
        throw std::logic_error(describe(command) + " is not a switch of the mesh view");
    bind(command, [this, shown] {
        *shown = !*shown;
        updateMenuState();
        view().redraw();
    });
}

void MeshWindow::bindCommands() {
    bindDocumentCommand(MeshCommand::OpenIce, [this] { doc_.openIce(); });
    // Reading a mesh or model input renames the window from the document's caption; opening ice
    // keeps the title.
    bindDocumentCommand(MeshCommand::OpenMesh, [this] {
        doc_.openMesh();
        takeDocumentTitle();
    });
    bindDocumentCommand(MeshCommand::OpenModelInput, [this] {
        doc_.openModelInput();
        takeDocumentTitle();
    });
    // Undo and Redo go through the same wrapper, so the scene is rebuilt from whatever state they
    // restore.
    bindDocumentCommand(FrameCommand::Undo, [this] { doc_.undoStack().undo(); });
    bindDocumentCommand(FrameCommand::Redo, [this] { doc_.undoStack().redo(); });
    bindDocumentCommand(FrameCommand::Save, [this] { doc_.saveMesh(); });
    bindDocumentCommand(MeshCommand::SaveMeshAs, [this] { doc_.saveMeshAs(); });
    bindDocumentCommand(MeshCommand::SaveModelInput, [this] { doc_.saveModelInput(); });

    bindDocumentCommand(MeshCommand::ClearBoundary, [this] { doc_.clearBoundary(); });
    // Boundary nodes and radial fill end only a breakline in progress, while uniform fill and
    // refine end any mode.
    bindDocumentCommand(MeshCommand::BoundaryNodes, [this] {
        endBreaklineDrawing();
        doc_.generateBoundaryNodesCommand();
    });
    bindDocumentCommand(MeshCommand::UniformFill, [this] {
        endMouseMode();
        doc_.uniformFill();
    });
    bindDocumentCommand(MeshCommand::RadialFill, [this] {
        endBreaklineDrawing();
        doc_.radialFill();
    });
    bindDocumentCommand(MeshCommand::Triangulate, [this] { triangulate(); });
    bindDocumentCommand(MeshCommand::Smooth, [this] { smooth(); });
    bindDocumentCommand(MeshCommand::RefineToQuality, [this] {
        endMouseMode();
        doc_.refineToQualityCommand();
    });
    bindDocumentCommand(MeshCommand::ClearUntriangulatedNodes,
                        [this] { doc_.clearUntriangulatedNodes(); });
    bindDocumentCommand(MeshCommand::ClearMesh, [this] { doc_.clearMesh(); });
    bindDocumentCommand(MeshCommand::FindWorstTriangle, [this] { doc_.findWorstTriangle(); });
    bind(MeshCommand::MeshQuality, [this] { showQuality(); });

    bindDocumentCommand(MeshCommand::SetContourInterval, [this] { setContourInterval(); });
    bindDocumentCommand(MeshCommand::SetSmoothingBias, [this] { doc_.setSmoothingBiasCommand(); });
    bindDocumentCommand(MeshCommand::SetElevationThreshold,
                        [this] { doc_.setElevationThresholdCommand(); });
    bindDocumentCommand(MeshCommand::SetBadTriangleThreshold,
                        [this] { doc_.setBadTriangleThresholdCommand(); });
    // The mesh snap only changes its tick; the bed snap also redraws the view.
    bind(MeshCommand::SnapToMeshBreaklineNode, [this] {
        doc_.setSnapToMeshBreaklineNode(!doc_.snapToMeshBreaklineNode());
        updateMenuState();
    });
    bind(MeshCommand::SnapToBedBreaklineNode, [this] {
        doc_.setSnapToBedBreaklineNode(!doc_.snapToBedBreaklineNode());
        updateMenuState();
        view().redraw();
    });

    for (const MeshCommand command : kMeshDisplaySwitches) bindDisplaySwitch(command);
    bind(MeshCommand::ChooseBackground, [this] {
        chooseBackground(*this, [this] {
            scene_.options.showBackground = true;
            updateMenuState();
        });
    });

    bind(MeshCommand::DisplayOptions, [this] { showDisplayOptions(); });
    // Whatever the mouse mode, releasing the right button opens the dialog too.
    connect(&view(), &DrawingView::editingReleased, this, [this](QPoint, Qt::MouseButton button) {
        if (button == Qt::RightButton) showDisplayOptions();
    });

    bindModeCommands();

    bind(MeshCommand::Redraw, [this] { view().redraw(); });
    bind(MeshCommand::ScaleToFit, [this] { view().scaleToFit(); });
    bind(MeshCommand::ZoomOnRectangle, [this] { view().zoomInOnRectangle(); });
    bind(MeshCommand::ZoomOnPoint, [this] { view().zoomInOnPoint(); });
    bind(MeshCommand::ZoomOut, [this] { view().zoomOut(); });
    bind(MeshCommand::CentreOnPoint, [this] { view().moveCentre(); });
}

// For example, "/data/site.bed" gives the title "site.bed". A .prj read error is shown as a
// warning, but the bed stays open. documentBoxSeen_ is set to the fitted box, so the
// documentChanged below finds no new box and leaves the fit alone. documentChanged runs even when
// opening failed.
bool MeshWindow::openPath(const std::string& path) {
    const bool opened = doc_.openBed(path);
    if (opened) {
        title_ = std::filesystem::path(path).filename().string();
        std::string crsError;
        bedCrs_ = gis::readPrj(gis::prjPathOf(path), crsError);
        if (!crsError.empty()) user().message(crsError, Buttons::ok, MessageIcon::warning);
        // A new bed is shown whole, and refitted to the window at every draw.
        view().navigation().scaleToFit(doc_.worldBox());
        documentBoxSeen_ = doc_.worldBox();
    }
    documentChanged();
    return opened;
}

void MeshWindow::makeNewDocument() {
    doc_.newDocument();
    title_ = "Untitled";
    bedCrs_.clear();
    endMouseMode();
    documentChanged();
}

bool MeshWindow::saveModified() { return doc_.saveModified(); }

// A busy document yields an empty result and nothing is drawn. Only a window pass writes its box
// back: the document and documentBoxSeen_ both take it, so the next documentChanged sees no change
// and keeps the fit. Print passes leave both alone.
PassResult MeshWindow::drawScene(Canvas& canvas, const PassSurface& surface, ViewMapping& mapping) {
    // An operation under way may have replaced a Tin the scene still names.
    if (doc_.busy()) return {};
    const PassResult result = drawMeshScene(canvas, surface, mapping, scene_.scene());
    if (surface.target == DrawTarget::Window) {
        // The box widened to the window is the document's, as every view of
        // it and the next print take it.
        doc_.setWorldBox(mapping.box);
        documentBoxSeen_ = mapping.box;
    }
    return result;
}

// A box the document set since the last look, for example from showQuality's picked triangle,
// becomes the mapping's box with fit off. The view then shows exactly that box instead of
// refitting, and the scene, ticks and redraw follow in that order.
void MeshWindow::documentChanged() {
    // The document reports a change when its operation has ended: a progress
    // dialog it showed goes too, also for operations a mouse mode started
    // (closing a boundary or a region), which no command's end closes.
    endProgress();
    ViewMapping& shown = mapping();
    if (!(doc_.worldBox() == documentBoxSeen_)) {
        shown.box = doc_.worldBox();
        shown.fit = false;
        documentBoxSeen_ = doc_.worldBox();
    }
    scene_.refresh(doc_);
    updateMenuState();
    view().redraw();
}

// Each display switch flag read here is non-null, because the constructor threw for any command
// without one. Triangulate is enabled only while the triangulation is out of date, and Smooth and
// Refine to Quality only while it is current. The quality report is enabled only for a
// triangulated mesh with at least one triangle.
void MeshWindow::updateMenuState() {
    const auto check = [this](MeshCommand command, bool on) {
        requireAction(command).setChecked(on);
    };
    for (const MeshCommand command : kMeshDisplaySwitches)
        check(command, *scene_.menuSwitch(command));
    // A photograph is laid under a bed: there is none before a bed is opened.
    requireAction(MeshCommand::ChooseBackground).setEnabled(doc_.bed() != nullptr);
    check(MeshCommand::SnapToMeshBreaklineNode, doc_.snapToMeshBreaklineNode());
    check(MeshCommand::SnapToBedBreaklineNode, doc_.snapToBedBreaklineNode());
    const ModeId mode = view().mouseMode().id();
    check(MeshCommand::ZoomOnRectangle, mode == ModeId::ZoomOnRectangle);
    check(MeshCommand::ZoomOnPoint, mode == ModeId::ZoomOnPoint);
    for (const CheckedMode& entry : kCheckedModes) check(entry.command, mode == entry.mode);
    requireAction(MeshCommand::Triangulate).setEnabled(!doc_.triangulationCurrent());
    requireAction(MeshCommand::Smooth).setEnabled(doc_.triangulationCurrent());
    requireAction(MeshCommand::MeshQuality)
        .setEnabled(doc_.mesh() != nullptr && doc_.triangulated() &&
                    !doc_.mesh()->triangles.empty());
    requireAction(MeshCommand::RefineToQuality).setEnabled(doc_.triangulationCurrent());
}

// With the program title T, the caption "site.msh - T" gives "site.msh". A caption without the
// suffix, or equal to it, leaves title_ as it was.
void MeshWindow::takeDocumentTitle() {
    // The document names the window "file - VornMesh" after reading a mesh.
    const std::string suffix = " - " + info().title;
    const std::string& caption = doc_.windowTitle();
    if (caption.size() > suffix.size() &&
        caption.compare(caption.size() - suffix.size(), suffix.size(), suffix) == 0)
        title_ = caption.substr(0, caption.size() - suffix.size());
    updateCaption();
}

// %f shows six decimals, so 5 appears as "5.000000". A cancelled prompt keeps the interval, but
// both contour sets are rebuilt either way, and the wrapper then refreshes the window.
void MeshWindow::setContourInterval() {
    char shownInterval[64];
    std::snprintf(shownInterval, sizeof shownInterval, "%f", doc_.contourInterval());
    const std::optional<std::string> entered =
        user().inputLine("Contour Display", "Input desired contour interval", shownInterval);
    // Read as the number dialogs always were: text that is no number gives 0.
    if (entered) doc_.setContourInterval(std::strtod(entered->c_str(), nullptr));
    doc_.rebuildBedContours();
    doc_.rebuildMeshContours();
}

// The dialog runs modally on the stack, and nothing changes unless it returns Accepted. The menu
// ticks are updated because the dialog can flip the same switches, such as mesh nodes or
// breaklines. Contours are rebuilt and the scene refreshed only when the interval changed;
// otherwise a redraw is enough, since scene() reads options afresh.
void MeshWindow::showDisplayOptions() {
    MeshDisplayOptionsDialog dialog(meshDisplayEntry(scene_.options, doc_.contourInterval()),
                                    user(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    const double intervalBefore = doc_.contourInterval();
    double interval = intervalBefore;
    storeMeshDisplayEntry(dialog.entry(), scene_.options, interval);
    doc_.setContourInterval(interval);
    updateMenuState();
    if (doc_.contourInterval() != intervalBefore) {
        doc_.rebuildBedContours();
        doc_.rebuildMeshContours();
        documentChanged();
    } else {
        view().redraw();
    }
}

void MeshWindow::showQuality() {
    if (!doc_.mesh() || !doc_.triangulated()) {
        user().tell("Mesh must be triangulated first.");
        return;
    }
    // The box around the picked triangle is set on the document, and documentChanged then makes it
    // the view's box.
    const auto showPicked = [this](const RatedTriangle& picked) {
        doc_.setWorldBox(worldBoxAround(picked));
        documentChanged();
    };
    QualityReportDialog dialog(makeQualityReport(*doc_.mesh()), showPicked, this);
    dialog.exec();
}

// The mouse mode ends only when triangulation succeeds, whereas smooth below ends it before
// trying.
void MeshWindow::triangulate() {
    if (!doc_.triangulateMesh()) return;
    endMouseMode();
}

void MeshWindow::smooth() {
    endMouseMode();
    if (!doc_.smooth()) return;
    if (scene_.options.meshContours) doc_.rebuildMeshContours();
}

void MeshWindow::endMouseMode() { view().setMouseMode(nullptr); }

void MeshWindow::endBreaklineDrawing() {
    if (view().mouseMode().id() == ModeId::AddBreakline) endMouseMode();
}

// Choosing the command of the active mode turns it off. make runs only when a new mode is switched
// on, and that mode replaces any other.
void MeshWindow::toggleMode(ModeId id, const std::function<std::unique_ptr<EditMode>()>& make) {
    view().setMouseMode(view().mouseMode().id() == id ? nullptr : make());
}

bool MeshWindow::boundaryDefined() {
    if (doc_.boundary() != nullptr) return true;
    user().tell(kNoBoundary);
    return false;
}

void MeshWindow::bindModeCommands() {
    // Adding nodes waits while an external boundary is being drawn.
    const auto addNodes = [this](ModeId id, bool fixed) {
        // Without a boundary the user is told so; during external boundary drawing the command is
        // ignored without a message.
        if (!boundaryDefined() || view().mouseMode().id() == ModeId::ExternalBoundary) return;
        toggleMode(id, [this, fixed]() -> std::unique_ptr<EditMode> {
            if (fixed) return std::make_unique<AddFixedNodeMode>(doc_);
            return std::make_unique<AddFloatingNodeMode>(doc_);
        });
    };
    bind(MeshCommand::AddFloatingNode, [=] { addNodes(ModeId::AddFloatingNode, false); });
    bind(MeshCommand::AddFixedNode, [=] { addNodes(ModeId::AddFixedNode, true); });
    bind(MeshCommand::AddBreakline, [this] {
        // Right after a fixed node was added, the breakline starts from it.
        const Node* from =
            view().mouseMode().id() == ModeId::AddFixedNode ? doc_.currentNode() : nullptr;
        toggleMode(ModeId::AddBreakline,
                   [this, from] { return std::make_unique<AddBreaklineMode>(doc_, from); });
        view().redraw();
    });
    bind(MeshCommand::MoveNode, [this] {
        toggleMode(ModeId::MoveNode, [this] { return std::make_unique<MoveNodeMode>(doc_); });
    });
    bind(MeshCommand::DeleteFloatingNode, [this] {
        toggleMode(ModeId::DeleteFloatingNode,
                   [this] { return std::make_unique<DeleteFloatingNodeMode>(doc_); });
    });
    bind(MeshCommand::DeleteFixedNode, [this] {
        toggleMode(ModeId::DeleteFixedNode,
                   [this] { return std::make_unique<DeleteFixedNodeMode>(doc_); });
    });
    bind(MeshCommand::DeleteBreaklineSegment, [this] {
        toggleMode(ModeId::DeleteBreaklineSegment,
                   [this] { return std::make_unique<DeleteBreaklineSegmentMode>(doc_); });
    });
    bind(MeshCommand::BisectBoundarySegment, [this] {
        if (!boundaryDefined()) return;
        // Bisecting also needs generated boundary nodes; each refusal is told to the user, and no
        // mode starts.
        if (!doc_.boundaryNodesGenerated()) {
            user().tell(
                "Boundary nodes must be defined first and\nmesh triangulated at least once.");
            return;
        }
        toggleMode(ModeId::BisectBoundarySegment,
                   [this] { return std::make_unique<BisectBoundarySegmentMode>(doc_); });
    });

    // Boundary modes are set outright rather than toggled. An external boundary needs no boundary
    // to exist yet, and an internal one needs the external one first.
    bind(MeshCommand::DefineExternalBoundary, [this] {
        if (doc_.boundary() != nullptr) {
            user().tell("A boundary already exists!  You must clear the existing boundary first.");
            return;
        }
        view().setMouseMode(std::make_unique<ExternalBoundaryMode>(doc_));
    });
    bind(MeshCommand::DefineInternalBoundary, [this] {
        if (doc_.boundary() == nullptr) {
            user().tell("External boundary must be defined first.");
            return;
        }
        view().setMouseMode(std::make_unique<InternalBoundaryMode>(doc_));
    });

    const auto bySegment = [this](std::int32_t code) {
        if (boundaryDefined())
            view().setMouseMode(std::make_unique<ConditionBySegmentMode>(doc_, code));
    };
    const auto byArea = [this](std::int32_t code) {
        if (boundaryDefined())
            view().interruptMouseMode(std::make_unique<ConditionByAreaMode>(doc_, code));
    };
    // The three codes are computed once and copied into each closure, so the by-segment and
    // by-area commands share them.
    const std::int32_t inflow = toCode(BoundaryCondition::Inflow);
    const std::int32_t outflow = toCode(BoundaryCondition::Outflow);
    const std::int32_t noFlow = toCode(BoundaryCondition::NoFlow);
    bind(MeshCommand::SetInflow, [=] { bySegment(inflow); });
    bind(MeshCommand::SetOutflow, [=] { bySegment(outflow); });
    bind(MeshCommand::SetNoflow, [=] { bySegment(noFlow); });
    bind(MeshCommand::SetInflowByArea, [=] { byArea(inflow); });
    bind(MeshCommand::SetOutflowByArea, [=] { byArea(outflow); });
    bind(MeshCommand::SetNoflowByArea, [=] { byArea(noFlow); });

    // Area fill ends a breakline in progress, then starts only if the document allows a fill.
    bind(MeshCommand::AreaFill, [this] {
        endBreaklineDrawing();
        if (doc_.fillAllowed()) view().interruptMouseMode(std::make_unique<AreaFillMode>(doc_));
    });
    using Operation = CVornMeshDoc::RegionOperation;
    // Checks that the operation is allowed, has the document make a region, and only then sets the
    // mode make builds. A refused operation leaves any mode other than breakline drawing running.
    const auto region = [this](Operation operation,
                               const std::function<std::unique_ptr<EditMode>()>& make) {
        endBreaklineDrawing();
        if (!doc_.regionAllowed(operation)) return;
        doc_.makeRegion();
        view().setMouseMode(make());
    };
    bind(MeshCommand::RegionFill, [this, region] {
        region(Operation::fill, [this] { return std::make_unique<RegionFillMode>(doc_); });
    });
    bind(MeshCommand::DeleteFloatingNodesInRegion, [this, region] {
        region(Operation::deleteFloating,
               [this] { return std::make_unique<DeleteFloatingNodesInRegionMode>(doc_); });
    });
    bind(MeshCommand::RegionRefine, [this, region] {
        region(Operation::refine, [this] { return std::make_unique<RegionRefineMode>(doc_); });
    });
    bind(MeshCommand::RegionRefineYellowTriangles, [this, region] {
        region(Operation::refineYellow,
               [this] { return std::make_unique<RegionRefineMode>(doc_, true); });
    });
}

}  // namespace vorn::shell
