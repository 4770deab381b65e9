#include "apps/shell/MeshWindow.h"

#include <QAction>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "apps/shell/BackgroundCommands.h"
#include "apps/shell/ExportCommands.h"
#include "apps/shell/MeshDisplayOptionsDialog.h"
#include "apps/shell/MeshStatusLine.h"
#include "apps/shell/QualityReportDialog.h"
#include "meshgen/QualityReport.h"
#include "platform/Prompter.h"

namespace vorn::shell {

namespace {

// Command numbers of the mesh generator's own entries.
namespace meshCommand {
constexpr int kOpenIce = 32839;
constexpr int kOpenMesh = 32803;
constexpr int kOpenModelInput = 32827;
constexpr int kSaveMeshAs = 32805;
constexpr int kSaveModelInput = 32804;
constexpr int kClearBoundary = 32801;
constexpr int kBoundaryNodes = 32783;
constexpr int kUniformFill = 32786;
constexpr int kRadialFill = 32788;
constexpr int kTriangulate = 32791;
constexpr int kSmooth = 32792;
constexpr int kRefineToQuality = 32870;
constexpr int kClearUntriangulatedNodes = 32794;
constexpr int kClearMesh = 32795;
constexpr int kRedraw = 32807;
constexpr int kScaleToFit = 32776;
constexpr int kZoomInOnRectangle = 32777;
constexpr int kZoomOnPoint = 32808;
constexpr int kZoomOut = 32809;
constexpr int kCentreOnPoint = 32778;
constexpr int kFindWorstTriangle = 32822;
constexpr int kMeshQuality = 32891;
constexpr int kSnapToMeshBreaklineNode = 32771;
constexpr int kSnapToBedBreaklineNode = 32772;
constexpr int kSetContourInterval = 32773;
constexpr int kSetSmoothingBias = 32774;
constexpr int kSetElevationThreshold = 32775;
constexpr int kSetBadTriangleThreshold = 32837;
constexpr int kDisplayOptions = 32825;
constexpr int kChooseBackground = 32841;
}  // namespace meshCommand

// Entries whose mouse modes or dialogs are not wired yet: present in the
// menus and on the toolbar, but disabled so that they promise nothing.
constexpr int kNotYetWired[] = {
    32796, 32797,                                                   // boundary drawing
    32798, 32799, 32800, 32828, 32829, 32830,                       // boundary conditions
    32834, 32784, 32785, 32813, 32814, 32787, 32789, 32790, 32826,  // generation modes
    32793, 32817, 32815, 32831,                                     // deleting modes
};

// Marks a document command under way; see MeshWindow::commandDepth_.
class CommandScope {
public:
    explicit CommandScope(int& depth) : depth_(depth) { ++depth_; }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
    ~CommandScope() { --depth_; }

private:
    int& depth_;
};

}  // namespace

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
    info.modeNumbers = NavigationModeNumbers::meshGenerator();
    return info;
}

MeshWindow::MeshWindow(AppSettings& settings, Prompter& user, QWidget* parent)
    : MainFrame(meshProgramInfo(), meshCommands(), settings, user, parent), doc_(user) {
    doc_.progress = progressCallback();
    doc_.updateAllViews = [this] {
        // A command's own changes are taken when it is done.
        if (commandDepth_ == 0) documentChanged();
    };
    scene_.background = &background();
    view().setFittedBox([this] {
        return doc_.bed
                   ? WorldBox::scaleToFit(doc_.bed->nodes.count(), doc_.bed->computeBounds(0.0),
                                          WorldBox::kMeshGeneratorBorder)
                   : WorldBox{};
    });
    view().setStatusReadout([this](WorldPoint at) -> std::optional<QString> {
        if (!doc_.bed || commandDepth_ > 0) return std::nullopt;
        return QString::fromStdString(meshStatusLine(doc_, at, triangulationCurrent_));
    });
    connect(&view(), &DrawingView::mouseModeChanged, this, [this] { updateMenuState(); });
    bindCommands();
    bindExportCommands(*this);
    for (const int command : kNotYetWired)
        if (QAction* entry = action(command)) entry->setEnabled(false);
    documentChanged();
}

MeshWindow::~MeshWindow() {
    doc_.updateAllViews = nullptr;
    doc_.progress = nullptr;
}

void MeshWindow::bindDocumentCommand(int command, std::function<void()> handler) {
    bind(command, [this, handler = std::move(handler)] {
        {
            const CommandScope scope(commandDepth_);
            handler();
        }
        endProgress();
        documentChanged();
    });
}

void MeshWindow::bindDisplaySwitch(int command) {
    QAction* entry = action(command);
    bool* shown = scene_.menuSwitch(command);
    if (entry == nullptr || shown == nullptr) return;
    bind(command, [this, shown] {
        *shown = !*shown;
        updateMenuState();
        view().redraw();
    });
}

void MeshWindow::bindCommands() {
    using namespace meshCommand;
    bindDocumentCommand(kOpenIce, [this] { doc_.openIce(); });
    bindDocumentCommand(kOpenMesh, [this] {
        doc_.openMesh();
        takeDocumentTitle();
    });
    bindDocumentCommand(kOpenModelInput, [this] {
        doc_.openModelInput();
        takeDocumentTitle();
    });
    bindDocumentCommand(command::kSave, [this] { doc_.saveMesh(); });
    bindDocumentCommand(kSaveMeshAs, [this] { doc_.saveMeshAs(); });
    bindDocumentCommand(kSaveModelInput, [this] { doc_.saveModelInput(); });

    bindDocumentCommand(kClearBoundary, [this] {
        doc_.clearBoundary();
        triangulationCurrent_ = false;
    });
    bindDocumentCommand(kBoundaryNodes, [this] {
        doc_.generateBoundaryNodesCommand();
        triangulationCurrent_ = false;
    });
    bindDocumentCommand(kUniformFill, [this] {
        endMouseMode();
        doc_.uniformFill();
        triangulationCurrent_ = false;
    });
    bindDocumentCommand(kRadialFill, [this] {
        doc_.radialFill();
        triangulationCurrent_ = false;
    });
    bindDocumentCommand(kTriangulate, [this] { triangulate(); });
    bindDocumentCommand(kSmooth, [this] { smooth(); });
    bindDocumentCommand(kRefineToQuality, [this] {
        endMouseMode();
        doc_.refineToQualityCommand();
    });
    bindDocumentCommand(kClearUntriangulatedNodes, [this] { doc_.clearUntriangulatedNodes(); });
    bindDocumentCommand(kClearMesh, [this] { doc_.clearMesh(); });
    bindDocumentCommand(kFindWorstTriangle, [this] { doc_.findWorstTriangle(); });
    bind(kMeshQuality, [this] { showQuality(); });

    bindDocumentCommand(kSetContourInterval, [this] { setContourInterval(); });
    bindDocumentCommand(kSetSmoothingBias, [this] { doc_.setSmoothingBiasCommand(); });
    bindDocumentCommand(kSetElevationThreshold, [this] { doc_.setElevationThresholdCommand(); });
    bindDocumentCommand(kSetBadTriangleThreshold,
                        [this] { doc_.setBadTriangleThresholdCommand(); });
    bind(kSnapToMeshBreaklineNode, [this] {
        doc_.snapToMeshBreaklineNode = !doc_.snapToMeshBreaklineNode;
        updateMenuState();
    });
    bind(kSnapToBedBreaklineNode, [this] {
        doc_.snapToBedBreaklineNode = !doc_.snapToBedBreaklineNode;
        updateMenuState();
        view().redraw();
    });

    for (const int command : {displayCommand::kNodes, displayCommand::kBreaklines,
                              displayCommand::kMesh, displayCommand::kGeneratedContours,
                              displayCommand::kLargeDifferences, displayCommand::kBackground})
        bindDisplaySwitch(command);
    bind(kChooseBackground, [this] {
        chooseBackground(*this, [this] {
            scene_.options.showBackground = true;
            updateMenuState();
        });
    });

    bind(kDisplayOptions, [this] { showDisplayOptions(); });
    // Whatever the mouse mode, releasing the right button opens the dialog too.
    connect(&view(), &DrawingView::editingReleased, this, [this](QPoint, Qt::MouseButton button) {
        if (button == Qt::RightButton) showDisplayOptions();
    });

    bind(kRedraw, [this] { view().redraw(); });
    bind(kScaleToFit, [this] { view().scaleToFit(); });
    bind(kZoomInOnRectangle, [this] { view().zoomInOnRectangle(); });
    bind(kZoomOnPoint, [this] { view().zoomInOnPoint(); });
    bind(kZoomOut, [this] { view().zoomOut(); });
    bind(kCentreOnPoint, [this] { view().moveCentre(); });
}

bool MeshWindow::openPath(const std::string& path) {
    bool opened = false;
    {
        const CommandScope scope(commandDepth_);
        opened = doc_.openBed(path);
    }
    if (opened) {
        title_ = std::filesystem::path(path).filename().string();
        // A new bed is shown whole, and refitted to the window at every draw.
        view().navigation().scaleToFit(doc_.worldBox);
        documentBoxSeen_ = doc_.worldBox;
    }
    documentChanged();
    return opened;
}

void MeshWindow::makeNewDocument() {
    {
        const CommandScope scope(commandDepth_);
        doc_.newDocument();
    }
    title_ = "Untitled";
    triangulationCurrent_ = true;
    endMouseMode();
    documentChanged();
}

bool MeshWindow::saveModified() {
    const CommandScope scope(commandDepth_);
    return doc_.saveModified();
}

PassResult MeshWindow::drawScene(Canvas& canvas, const PassSurface& surface, ViewMapping& mapping) {
    // A command under way may have replaced a Tin the scene still names.
    if (commandDepth_ > 0) return {};
    const PassResult result = drawMeshScene(canvas, surface, mapping, scene_.scene());
    if (surface.target == DrawTarget::Window) {
        // The box widened to the window is the document's, as every view of
        // it and the next print take it.
        doc_.worldBox = mapping.box;
        documentBoxSeen_ = mapping.box;
    }
    return result;
}

void MeshWindow::documentChanged() {
    ViewMapping& shown = mapping();
    if (!(doc_.worldBox == documentBoxSeen_)) {
        shown.box = doc_.worldBox;
        shown.fit = false;
        documentBoxSeen_ = doc_.worldBox;
    }
    scene_.refresh(doc_);
    updateMenuState();
    view().redraw();
}

void MeshWindow::updateMenuState() {
    using namespace meshCommand;
    const auto check = [this](int command, bool on) {
        if (QAction* entry = action(command)) entry->setChecked(on);
    };
    for (const int command : {displayCommand::kNodes, displayCommand::kBreaklines,
                              displayCommand::kMesh, displayCommand::kGeneratedContours,
                              displayCommand::kLargeDifferences, displayCommand::kBackground})
        check(command, *scene_.menuSwitch(command));
    // A photograph is laid under a bed: there is none before a bed is opened.
    if (QAction* entry = action(kChooseBackground)) entry->setEnabled(doc_.bed != nullptr);
    check(kSnapToMeshBreaklineNode, doc_.snapToMeshBreaklineNode);
    check(kSnapToBedBreaklineNode, doc_.snapToBedBreaklineNode);
    const int mode = view().navigation().mode();
    const NavigationModeNumbers& numbers = view().navigation().numbers();
    check(kZoomInOnRectangle, mode == numbers.zoomOnRectangle);
    check(kZoomOnPoint, mode == numbers.zoomOnPoint);
    if (QAction* entry = action(kTriangulate)) entry->setEnabled(!triangulationCurrent_);
    if (QAction* entry = action(kSmooth)) entry->setEnabled(triangulationCurrent_);
    if (QAction* entry = action(kMeshQuality))
        entry->setEnabled(doc_.mesh != nullptr && doc_.triangulated != 0 &&
                          !doc_.mesh->triangles.empty());
    if (QAction* entry = action(kRefineToQuality)) entry->setEnabled(triangulationCurrent_);
}

void MeshWindow::takeDocumentTitle() {
    // The document names the window "file - VornMesh" after reading a mesh.
    const std::string suffix = " - " + info().title;
    const std::string& caption = doc_.windowTitle;
    if (caption.size() > suffix.size() &&
        caption.compare(caption.size() - suffix.size(), suffix.size(), suffix) == 0)
        title_ = caption.substr(0, caption.size() - suffix.size());
    updateCaption();
}

void MeshWindow::setContourInterval() {
    char shownInterval[64];
    std::snprintf(shownInterval, sizeof shownInterval, "%f", doc_.contourInterval);
    const std::optional<std::string> entered =
        user().inputLine("Contour Display", "Input desired contour interval", shownInterval);
    // Read as the number dialogs always were: text that is no number gives 0.
    if (entered) doc_.contourInterval = std::strtod(entered->c_str(), nullptr);
    doc_.rebuildBedContours();
    doc_.rebuildMeshContours();
}

void MeshWindow::showDisplayOptions() {
    MeshDisplayOptionsDialog dialog(meshDisplayEntry(scene_.options, doc_.contourInterval), user(),
                                    this);
    if (dialog.exec() != QDialog::Accepted) return;
    const double intervalBefore = doc_.contourInterval;
    storeMeshDisplayEntry(dialog.entry(), scene_.options, doc_.contourInterval);
    updateMenuState();
    if (doc_.contourInterval != intervalBefore) {
        doc_.rebuildBedContours();
        doc_.rebuildMeshContours();
        documentChanged();
    } else {
        view().redraw();
    }
}

void MeshWindow::showQuality() {
    if (!doc_.mesh || doc_.triangulated == 0) {
        user().tell("Mesh must be triangulated first.");
        return;
    }
    const auto showPicked = [this](const RatedTriangle& picked) {
        doc_.worldBox = worldBoxAround(picked);
        documentChanged();
    };
    QualityReportDialog dialog(makeQualityReport(*doc_.mesh), showPicked, this);
    dialog.exec();
}

void MeshWindow::triangulate() {
    if (!doc_.triangulateMesh()) return;
    endMouseMode();
    triangulationCurrent_ = true;
}

void MeshWindow::smooth() {
    endMouseMode();
    if (!doc_.smooth()) return;
    if (scene_.options.meshContours) doc_.rebuildMeshContours();
}

void MeshWindow::endMouseMode() { view().setMouseMode(0, ViewCursor::Arrow); }

}  // namespace vorn::shell
