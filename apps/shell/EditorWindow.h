#pragma once
// The main window of the two topography editors. The bed and the ice editor
// differ in their document, command table and texts, which the editor kind
// chooses; everything else is shared.
#include <QMenu>
#include <QPoint>
#include <memory>
#include <optional>

#include "apps/shell/MainFrame.h"
#include "editors/TopoDoc.h"
#include "editors/TopoModes.h"
#include "model/ContourSet.h"
#include "render/CullingIndex.h"
#include "render/EditorScene.h"

namespace vorn::shell {

// Calls `body.template operator()<Id>()` with the command enum of `kind`'s
// editor, BedCommand or IceCommand: code both editors share names a command
// once (`Id::Triangulate`) and gets each editor's number for it, and a command
// only one editor has does not compile there.
template <class Body>
decltype(auto) withEditorCommands(EditorKind kind, Body&& body) {
    if (kind == EditorKind::Bed) return body.template operator()<BedCommand>();
    return body.template operator()<IceCommand>();
}

ProgramInfo editorProgramInfo(EditorKind kind);
const CommandTable& editorCommands(EditorKind kind);

class NodeDialog;

class EditorWindow : public MainFrame {
    Q_OBJECT

public:
    EditorWindow(EditorKind kind, AppSettings& settings, Prompter& user, QWidget* parent = nullptr);
    ~EditorWindow() override;

    EditorKind kind() const { return scene_.kind; }
    CTopoDoc& document() { return *document_; }
    // The view's switches and settings; call redisplay() after changing them.
    EditorScene& scene() { return scene_; }
    const ContourSet* contours() const { return contours_.get(); }

    // Builds the contour lines again when a contour parameter is chosen.
    void rebuildContours();
    // Contours rebuilt as the "&Redraw" command does, then the picture.
    void redisplay();
    // The node dialog, made when a click first shows a node; null before.
    NodeDialog* nodeDialog() const { return nodeDialog_; }
    // The context menu of symbol styles a right click on the drawing opened
    // last; null before the first.
    QMenu* symbolMenu() const { return symbolMenu_; }

protected:
    bool openPath(const std::string& path) override;
    void makeNewDocument() override;
    bool saveModified() override;
    PassResult drawScene(Canvas& canvas, const PassSurface& surface, ViewMapping& mapping) override;
    std::string documentTitle() const override;

private:
    // The entries the window checks or enables after binding, in its editor's numbering.
    struct Entries {
        CommandId zoomOnPoint;
        CommandId zoomOnRectangle;
        CommandId contoursColour;
        CommandId chooseBackground;
        CommandId background;
    };

    template <class Id>
    void bindEditorCommands();
    void bindSwitch(CommandId command, bool EditorScene::*flag);
    void save(bool asNewFile);
    void importTopography();
    void triangulate();
    void documentUpdated();
    void enableBackground();
    // The document's box shown whole, as after an open or an import.
    void fitDocument();
    WorldBox fittedBox() const;
    // The zoom entries' check marks follow the view's active mode.
    void showModeChecks();
    void editContoursColour();
    void editAnnotation();

    // The mouse modes' commands. A boundary loop or region being drawn must
    // be finished first: until then they do nothing.
    template <class Id>
    void bindModeCommands();
    bool loopOrRegionUnderWay() const;
    // New and Open: the view back to idle and the node dialog hidden.
    void endGestures();
    const NodeClickMode* nodeClickMode();
    std::unique_ptr<NodeClickMode> nodeClickMode(NodeClickMode::Nodes nodes, bool breakline);
    void chooseNodeMode(NodeClickMode::Nodes nodes);
    void defineBreakline();
    void deleteBreaklineSegments();
    void boundaryLoop();
    void regionPolygon(RegionPolygonMode::Value value, int iceProperty);
    void regionClosed(RegionPolygonMode::Value value);
    void showBreaklines();
    void showNodeDialog();
    void showSymbolMenu(QPoint device);

    EditorScene scene_;
    Entries entries_;
    std::unique_ptr<CTopoDoc> document_;
    std::unique_ptr<ContourSet> contours_;
    // Built when a large Tin is drawn zoomed in; dropped at each document change.
    std::unique_ptr<CullingIndex> index_;
    std::unique_ptr<CullingIndex> contourIndex_;
    int updates_ = 0;
    // The entries whose check marks follow the mouse mode, in the editor's numbering.
    struct ModeEntries {
        CommandId editNodes;
        CommandId addNodes;
        CommandId defineBreakline;
        CommandId deleteSegments;
        CommandId regionRoughness;
        std::optional<CommandId> regionThickness;  // ice editor
    };
    ModeEntries modeEntries_{};
    // Set while a loop or region mode is active or waits under a zoom.
    bool loopOrRegion_ = false;
    NodeDialog* nodeDialog_ = nullptr;
    QMenu* symbolMenu_ = nullptr;
};

}  // namespace vorn::shell
