#pragma once
// The mesh generator's main window: the shared frame with the mesh
// generator's command table, its document and the view state the commands
// and the draw pass share (display switches, whether the mesh on screen is
// the last triangulation's, the culling indexes).
#include <string>

#include "apps/shell/MainFrame.h"
#include "apps/shell/MeshViewScene.h"
#include "meshgen/MeshDoc.h"

namespace vorn::shell {

// The mesh generator's shell entries: title, idle text, About lines and the
// bed file template.
ProgramInfo meshProgramInfo();

// How many files the mesh generator's recent-file list keeps.
inline constexpr std::size_t kMeshRecentFileCount = 3;

class MeshWindow : public MainFrame {
    Q_OBJECT

public:
    // `settings` and `user` must outlive the window; the document asks
    // through `user` too.
    MeshWindow(AppSettings& settings, Prompter& user, QWidget* parent = nullptr);
    ~MeshWindow() override;

    CVornMeshDoc& document() { return doc_; }
    // The scene as the next draw takes it, with the display switches.
    const MeshScene& scene() { return scene_.scene(); }
    MeshDisplayOptions& displayOptions() { return scene_.options; }
    bool triangulationCurrent() const { return doc_.triangulationCurrent(); }
    // The coordinate system (WKT) of the .prj beside the bed file opened last;
    // empty when it has none. Exports name it.
    const std::string& bedCrs() const { return bedCrs_; }

protected:
    bool openPath(const std::string& path) override;
    void makeNewDocument() override;
    bool saveModified() override;
    PassResult drawScene(Canvas& canvas, const PassSurface& surface, ViewMapping& mapping) override;
    std::string documentTitle() const override { return title_; }

private:
    // Binds a command that changes the document; the views and menus follow
    // once it is done (also when it was cancelled and changed nothing).
    void bindDocumentCommand(CommandId command, std::function<void()> handler);
    void bindDisplaySwitch(MeshCommand command);
    void bindCommands();
    // After the document changed: the view takes the document's box when the
    // document moved it, rebuilds its scene and redraws.
    void documentChanged();
    void updateMenuState();
    // Mesh files set the caption themselves.
    void takeDocumentTitle();
    void setContourInterval();
    // The Display Options dialog over the view's switches and the contour
    // interval; OK takes them, rebuilding the contours when the interval moved.
    void showDisplayOptions();
    // Mesh Quality: the report of the mesh as it stands; a triangle picked in
    // its list is shown in the view.
    void showQuality();
    void triangulate();
    void smooth();
    void endMouseMode();
    // The mouse mode commands: each checks what its gesture needs, with the
    // program's messages, and makes the mode (or ends it when it is on).
    void bindModeCommands();
    void toggleMode(ModeId id, const std::function<std::unique_ptr<EditMode>()>& make);
    void endBreaklineDrawing();
    // The boundary exists; otherwise the message that it must be defined first.
    bool boundaryDefined();

    CVornMeshDoc doc_;
    MeshViewScene scene_;
    std::string title_ = "Untitled";
    std::string bedCrs_;
    // The document's box as the view last saw it, to tell a move of the
    // document's (Find Worst Triangle) from the view's own zooms.
    WorldBox documentBoxSeen_;
};

}  // namespace vorn::shell
