#pragma once
// The main window of the two topography editors. The bed and the ice editor
// differ in their document, command table and texts, which the editor kind
// chooses; everything else is shared.
#include <memory>

#include "apps/shell/MainFrame.h"
#include "editors/TopoDoc.h"
#include "model/ContourSet.h"
#include "render/CullingIndex.h"
#include "render/EditorScene.h"

namespace vorn::shell {

// Command numbers of the editors' own commands that this window handles.
namespace editor_command {
inline constexpr int kImport = 32799;
inline constexpr int kTriangulate = 32800;
inline constexpr int kClearBoundaries = 32809;
inline constexpr int kRedraw = 32812;
inline constexpr int kScaleToFit = 32771;
inline constexpr int kZoomOnPoint = 32772;
inline constexpr int kZoomOnRectangle = 32773;
inline constexpr int kMoveCentre = 32774;
inline constexpr int kZoomOut = 32779;
inline constexpr int kNodes = 32775;
inline constexpr int kBreaklines = 32776;
inline constexpr int kTriangulation = 32777;
inline constexpr int kContoursColour = 32778;
inline constexpr int kAnnotation = 32781;
inline constexpr int kBoundary = 32780;
inline constexpr int kBedBackground = 32825;
inline constexpr int kIceBackground = 32832;
inline constexpr int kBedChooseBackground = 32824;
inline constexpr int kIceChooseBackground = 32831;
}  // namespace editor_command

ProgramInfo editorProgramInfo(EditorKind kind);
const CommandTable& editorCommands(EditorKind kind);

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

protected:
    bool openPath(const std::string& path) override;
    void makeNewDocument() override;
    bool saveModified() override;
    PassResult drawScene(Canvas& canvas, const PassSurface& surface, ViewMapping& mapping) override;
    std::string documentTitle() const override;

private:
    void bindEditorCommands();
    void bindSwitch(int command, bool EditorScene::*flag);
    void save(bool asNewFile);
    void importTopography();
    void triangulate();
    void documentUpdated();
    void enableBackground();
    // The document's box shown whole, as after an open or an import.
    void fitDocument();
    WorldBox fittedBox() const;
    void showModeChecks(int mode);
    void editContoursColour();
    void editAnnotation();

    EditorScene scene_;
    std::unique_ptr<CTopoDoc> document_;
    std::unique_ptr<ContourSet> contours_;
    // Built when a large Tin is drawn zoomed in; dropped at each document change.
    std::unique_ptr<CullingIndex> index_;
    std::unique_ptr<CullingIndex> contourIndex_;
    int updates_ = 0;
};

}  // namespace vorn::shell
