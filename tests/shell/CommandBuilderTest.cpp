/*
 * Builds each program's command table into a bare QMainWindow and checks what a user would see:
 * the menu titles and entries in order with their separators, the keys, the status and tool tips,
 * the check marks, which entries stay disabled, the toolbar buttons with their icons, and the
 * recent-file list. BuiltWindow calls buildCommands once and reads the result back through the
 * menu bar's actions. Expected texts keep the & mnemonic and the tab before a shortcut, because
 * that is how the action text holds them. A table that names another program's id must make
 * buildCommands throw std::logic_error while it is being built.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QWidget>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/shell/CommandBuilder.h"
#include "tests/shell/OffscreenApplication.h"

namespace vorn::shell {
namespace {

using Texts = std::vector<std::string>;
// Stands for a separator in the expected entry lists. entries() writes this text wherever an
// action is a separator.
const char* const kSep = "-";

// The commands are built into the struct's own window when it is constructed. Members are
// initialised in the order they are declared, so `window` must stay declared before `built`:
// buildCommands is handed `window` in the initialiser, and the window has to exist by then.
struct BuiltWindow {
    explicit BuiltWindow(const CommandTable& table) : built(buildCommands(table, window)) {}
    QMainWindow window;
    BuiltCommands built;

    // Gives the menu behind each menu-bar action, in the order of the bar, so index 0 is the menu
    // under the first title.
    std::vector<QMenu*> menus() const {
        std::vector<QMenu*> found;
        for (QAction* action : window.menuBar()->actions()) found.push_back(action->menu());
        return found;
    }
    Texts titles() const {
        Texts found;
        for (QAction* action : window.menuBar()->actions()) {
            found.push_back(action->text().toStdString());
        }
        return found;
    }
    // at() throws std::out_of_range for an index past the last menu. Hidden actions are skipped,
    // so the recent-file placeholder drops out of the list once files replace it.
    Texts entries(std::size_t menu) const {
        Texts found;
        for (QAction* action : menus().at(menu)->actions()) {
            if (!action->isVisible()) continue;
            found.push_back(action->isSeparator() ? kSep : action->text().toStdString());
        }
        return found;
    }
    // Returns null for a command the table does not hold, as the mixed-table test shows.
    QAction* action(CommandId command) const { return built.action(command); }
};

// These two lists are shared by the bed and ice editors. The mesh generator's Edit menu holds only
// Undo and Redo.
const Texts kEditorViewMenu = {"&Toolbar", "&Status Bar"};
const Texts kEditorEditMenu = {"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", kSep,
                               "Cu&t\tCtrl+X",  "&Copy\tCtrl+C", "&Paste\tCtrl+V"};

// The bed and ice editors share this Display menu. Only the contour entry's text differs between
// them ("Color" against "Colour"), so it is passed in.
Texts editorDisplayMenu(const std::string& contours) {
    return {"&Redraw",
            kSep,
            "&Scale to Fit",
            "Zoom In On &Rectangle\tF2",
            "Zoom In On &Point",
            "&Zoom Out\tF3",
            "Move &Center to Point",
            kSep,
            "&Nodes",
            "&Breaklines",
            "&Triangulation",
            contours,
            "Boundar&y",
            "Backgroun&d",
            kSep,
            "&Annotation ...",
            kSep,
            "&Dump nodal csv file...",
            "Dump &grid csv file...",
            "Extract points to csv file...",
            "Extract section to csv file..."};
}

// Menu indexes 0 to 5 follow the order of the titles checked just above.
TEST(CommandBuilderTest, BedEditorMenusHoldEveryEntryInOrder) {
    BuiltWindow bed(bedCommands());
    EXPECT_EQ(bed.titles(), (Texts{"&File", "&Edit", "&View", "&Display", "&Bed", "&Help"}));
    // "Recent File" is the disabled placeholder that the recent-file menu shows while it lists no
    // files.
    EXPECT_EQ(bed.entries(0), (Texts{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Background...\tCtrl+B",
                                     "&Import ...", "&Export ...", "&Save\tCtrl+S", "Save &As...",
                                     "Save As &EMF...", kSep, "&Print...\tCtrl+P", "Print Pre&view",
                                     "P&rint Setup...", kSep, "Recent File", kSep, "E&xit"}));
    EXPECT_EQ(bed.entries(1), kEditorEditMenu);
    EXPECT_EQ(bed.entries(2), kEditorViewMenu);
    EXPECT_EQ(bed.entries(3), editorDisplayMenu("&Contours/Color ..."));
    EXPECT_EQ(bed.entries(4),
              (Texts{"&Triangulate", kSep, "&Add Nodes ...", "&Edit Nodes ...", kSep,
                     "&Define New Breakline", "Delete Breakline Segments", kSep,
                     "Set &Roughness by Region", "&Set Roughness Everywhere ...",
                     "Roughness &Converter...", kSep, "Define Exterior &Boundary Loop (ccw)",
                     "Define &Interior Boundary Loop (cw)", "&Clear All Boundaries"}));
    EXPECT_EQ(bed.entries(5), (Texts{"&About Vorn_Bed..."}));
}

// Compared with the bed editor, the ice editor has an extra "Options" menu, no "Save As &EMF..."
// entry, and a Help menu that opens with a separator.
TEST(CommandBuilderTest, IceEditorMenusDifferFromTheBedEditorsAsItsTableSays) {
    BuiltWindow ice(iceCommands());
    EXPECT_EQ(ice.titles(),
              (Texts{"&File", "&Edit", "&View", "&Display", "&Ice", "Options", "&Help"}));
    EXPECT_EQ(ice.entries(0),
              (Texts{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Background...\tCtrl+B", "&Import ...",
                     "&Export ...", "&Save\tCtrl+S", "Save &As...", kSep, "&Print...\tCtrl+P",
                     "Print Pre&view", "P&rint Setup...", kSep, "Recent File", kSep, "E&xit"}));
    EXPECT_EQ(ice.entries(1), kEditorEditMenu);
    EXPECT_EQ(ice.entries(2), kEditorViewMenu);
    EXPECT_EQ(ice.entries(3), editorDisplayMenu("&Contours/Colour ..."));
    EXPECT_EQ(ice.entries(4),
              (Texts{"&Triangulate", kSep, "&Add Nodes ...", "&Edit Nodes ...", kSep,
                     "&Define New Breakline", "Delete Breakline Segments", kSep,
                     "Set Ice &Roughness by Region", "&Set Ice Roughness Everywhere ...",
                     "Roughness &Converter ...", kSep, "Set &Ice Thickness by Region",
                     "Set Ice &Thickness Everywhere ..."}));
    EXPECT_EQ(ice.entries(5), (Texts{"&Set Global Ice Properties..."}));
    EXPECT_EQ(ice.entries(6), (Texts{kSep, "&About Vorn_Ice..."}));
    // The background entry shows Ctrl+B in its text, yet the key test expects no key at all on
    // this command.
    EXPECT_EQ(ice.action(IceCommand::ChooseBackground)->text(), "&Background...\tCtrl+B");
    EXPECT_EQ(ice.action(IceCommand::Background)->text(), "Backgroun&d");
    EXPECT_EQ(ice.action(IceCommand::SetThicknessEverywhere)->text(),
              "Set Ice &Thickness Everywhere ...");
}

// The mesh generator has its own eight-menu layout. Its Open entries each carry their own Ctrl
// key, in place of a single Open.
TEST(CommandBuilderTest, MeshGeneratorMenusHoldEveryEntryInOrder) {
    BuiltWindow mesh(meshCommands());
    EXPECT_EQ(mesh.titles(), (Texts{"&File", "&Edit", "&View", "&Boundary", "&Generate", "&Display",
                                    "&Options", "&Help"}));
    EXPECT_EQ(mesh.entries(0), (Texts{"&New\tCtrl+N",
                                      "Open &Bed File\tCtrl+B",
                                      "Open &Ice File\tCtrl+I",
                                      "Open &Mesh File\tCtrl+M",
                                      "Open &MVL File\tCtrl+C",
                                      kSep,
                                      "&Save Mesh\tCtrl+S",
                                      "Save &As Mesh\tCtrl+A",
                                      "Save As &Vornflow Input File\tCtrl+R",
                                      kSep,
                                      "&Background...\tCtrl+B",
                                      "&Export ...",
                                      "Save As &EMF...",
                                      kSep,
                                      "&Print...\tCtrl+P",
                                      "Print Pre&view",
                                      "P&rint Setup...",
                                      kSep,
                                      "Recent File",
                                      kSep,
                                      "E&xit"}));
    EXPECT_EQ(mesh.entries(1), (Texts{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y"}));
    EXPECT_EQ(mesh.entries(2), kEditorViewMenu);
    EXPECT_EQ(mesh.entries(3),
              (Texts{"&Define External Boundary", "Define Internal &Boundary", kSep, "Set &Inflow",
                     "Set &Outflow", "Set &Noflow", kSep, "Set Inflow by Area",
                     "Set Outflow by Area", "Set Noflow by Area", kSep, "Clear Boundary"}));
    EXPECT_EQ(mesh.entries(4), (Texts{"&Boundary Nodes",
                                      "Bisect Boundary Segment",
                                      kSep,
                                      "Add Floating &Node",
                                      "Add Fi&xed Node",
                                      "&Move Node",
                                      kSep,
                                      "&Uniform Fill",
                                      "Area Fill",
                                      "R&egion Fill",
                                      "R&adial Fill",
                                      kSep,
                                      "&Breakline",
                                      kSep,
                                      "Re&gion Refine",
                                      "Region Refine (Yellow Triangles)",
                                      kSep,
                                      "&Triangulate",
                                      "&Smooth",
                                      "Refine to &Quality...",
                                      kSep,
                                      "&Delete Floating Node",
                                      "Delete Fixed Node",
                                      "Delete Breakline Segment",
                                      "Delete Floating Nodes in Region",
                                      kSep,
                                      "Clear Untriangulated Nodes",
                                      "&Clear Mesh"}));
    // "Display Options" carries "<Rt-Click>" after a tab, exactly as the action text holds it.
    EXPECT_EQ(mesh.entries(5),
              (Texts{"Redraw", kSep, "&Scale To Fit", "&Zoom In On Rectangle", "Zoom On Point",
                     "Zoom Out", "&Center On Point", kSep, "Display Options\t<Rt-Click>", kSep,
                     "Nodes", "&Breaklines", "&Mesh", "&Generated Contours",
                     "&Large Elevation Difference Triangles", "Backgroun&d", kSep,
                     "Find Worst Triangle", "Mesh &Quality..."}));
    EXPECT_EQ(mesh.entries(6),
              (Texts{"Snap to &Mesh Breakline Node", "Snap to &Bed Breakline Node", kSep,
                     "Set &Contour Interval", "Set &Topo Smoothing Parameter",
                     "Set &Elevation Difference Threshold", "Set Bad Triangle Threshold"}));
    EXPECT_EQ(mesh.entries(7), (Texts{kSep, "&About VornMesh..."}));
}

// Turning the shortcut list into a set lets two sets of keys be compared regardless of their
// order.
std::set<QKeySequence> keysOf(const QAction* action) {
    const QList<QKeySequence> list = action->shortcuts();
    return {list.begin(), list.end()};
}

// A case with an empty set expects the command to have no key. That is so for both background
// commands, although their menu text ends in Ctrl+B. In the mesh generator Ctrl+B opens a bed file
// instead.
TEST(CommandBuilderTest, KeysReachTheirCommands) {
    struct Case {
        const char* program;
        const CommandTable& table;
        CommandId command;
        std::set<QKeySequence> keys;
    };
    const CommandTable& bed = bedCommands();
    const CommandTable& ice = iceCommands();
    const CommandTable& mesh = meshCommands();
    const Case cases[] = {
        {"bed New", bed, FrameCommand::New, {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {"bed Open", bed, FrameCommand::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {"bed Zoom rectangle", bed, BedCommand::ZoomOnRectangle, {QKeySequence(Qt::Key_F2)}},
        {"bed Zoom out", bed, BedCommand::ZoomOut, {QKeySequence(Qt::Key_F3)}},
        {"bed Background", bed, BedCommand::ChooseBackground, {}},
        {"bed Undo",
         bed,
         FrameCommand::Undo,
         {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
        {"bed Redo",
         bed,
         FrameCommand::Redo,
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
        {"mesh Undo",
         mesh,
         FrameCommand::Undo,
         {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
        {"bed Cut",
         bed,
         FrameCommand::Cut,
         {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {"bed Copy",
         bed,
         FrameCommand::Copy,
         {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {"bed Paste",
         bed,
         FrameCommand::Paste,
         {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {"bed next pane", bed, FrameCommand::NextPane, {QKeySequence(Qt::Key_F6)}},
        {"bed help", bed, FrameCommand::Help, {QKeySequence(Qt::Key_F1)}},
        {"bed context help",
         bed,
         FrameCommand::ContextHelp,
         {QKeySequence(Qt::SHIFT | Qt::Key_F1)}},
        {"ice Save", ice, FrameCommand::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {"ice Print", ice, FrameCommand::Print, {QKeySequence(Qt::CTRL | Qt::Key_P)}},
        {"ice previous pane",
         ice,
         FrameCommand::PreviousPane,
         {QKeySequence(Qt::SHIFT | Qt::Key_F6)}},
        {"mesh Open Bed", mesh, FrameCommand::Open, {QKeySequence(Qt::CTRL | Qt::Key_B)}},
        {"mesh Background", mesh, MeshCommand::ChooseBackground, {}},
        {"mesh MVL", mesh, MeshCommand::OpenModelInput, {QKeySequence(Qt::CTRL | Qt::Key_C)}},
        {"mesh Ice", mesh, MeshCommand::OpenIce, {QKeySequence(Qt::CTRL | Qt::Key_I)}},
        {"mesh Mesh", mesh, MeshCommand::OpenMesh, {QKeySequence(Qt::CTRL | Qt::Key_M)}},
        {"mesh Vornflow", mesh, MeshCommand::SaveModelInput, {QKeySequence(Qt::CTRL | Qt::Key_R)}},
        {"mesh Save As Mesh", mesh, MeshCommand::SaveMeshAs, {QKeySequence(Qt::CTRL | Qt::Key_A)}},
        {"mesh Save Mesh", mesh, FrameCommand::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {"mesh Zoom rectangle", mesh, MeshCommand::ZoomOnRectangle, {QKeySequence(Qt::Key_F2)}},
        {"mesh Zoom out", mesh, MeshCommand::ZoomOut, {QKeySequence(Qt::Key_F3)}},
        {"mesh context help",
         mesh,
         FrameCommand::ContextHelp,
         {QKeySequence(Qt::SHIFT | Qt::Key_F1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // Each case builds a fresh window, so no action from an earlier case is left in it.
        BuiltWindow window(c.table);
        QAction* action = window.action(c.command);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(keysOf(action), c.keys);
    }
}

// `owner` records, for each key, the first command that took it. When emplace finds the key
// already present it returns false, and it->second names the earlier command in the failure
// message.
TEST(CommandBuilderTest, NoKeyIsBoundTwiceAndTheIceEditorHasNoHelpKeys) {
    for (const CommandTable* table : {&bedCommands(), &iceCommands(), &meshCommands()}) {
        SCOPED_TRACE(table->program);
        BuiltWindow window(*table);
        std::map<QKeySequence, int> owner;
        for (const auto& [command, action] : window.built.actions) {
            for (const QKeySequence& key : action->shortcuts()) {
                auto [it, fresh] = owner.emplace(key, command);
                EXPECT_TRUE(fresh)
                    << key.toString().toStdString() << " runs " << it->second << " and " << command;
            }
        }
        // The ice editor alone has no F1. Ctrl+O is bound exactly once in the two editors and not
        // at all in the mesh generator, whose Open uses Ctrl+B.
        const bool hasHelp = table != &iceCommands();
        EXPECT_EQ(owner.count(QKeySequence(Qt::Key_F1)), hasHelp ? 1U : 0U);
        EXPECT_EQ(owner.count(QKeySequence(Qt::CTRL | Qt::Key_O)),
                  table != &meshCommands() ? 1U : 0U);
    }
}

TEST(CommandBuilderTest, CommandsWithoutHandlerStayDisabled) {
    BuiltWindow bed(bedCommands());
    int editEntries = 0;
    // Undo and Redo have their handlers in the windows; the clipboard entries have none.
    for (QAction* action : bed.menus().at(1)->actions()) {
        if (action->isSeparator() || action == bed.action(FrameCommand::Undo) ||
            action == bed.action(FrameCommand::Redo))
            continue;
        ++editEntries;
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    }
    EXPECT_EQ(editEntries, 3);
    for (FrameCommand command : {FrameCommand::Cut, FrameCommand::Copy, FrameCommand::Paste}) {
        // The toolbar button must be disabled as well as the action. widgetForAction returns null
        // when the action has no button, and the ASSERT catches that.
        QWidget* button = bed.built.toolBar->widgetForAction(bed.action(command));
        ASSERT_NE(button, nullptr) << describe(command);
        EXPECT_FALSE(button->isEnabled()) << describe(command);
    }
    EXPECT_FALSE(bed.action(FrameCommand::NextPane)->isEnabled());
    EXPECT_TRUE(bed.action(FrameCommand::New)->isEnabled());
    EXPECT_TRUE(bed.built.toolBar->widgetForAction(bed.action(FrameCommand::Save))->isEnabled());

    BuiltWindow ice(iceCommands());
    EXPECT_FALSE(ice.action(FrameCommand::Paste)->isEnabled());
    BuiltWindow mesh(meshCommands());
    // In the mesh generator, Save As EMF stays disabled while Open MVL File has a handler and is
    // enabled.
    EXPECT_FALSE(mesh.action(MeshCommand::SaveAsMetafile)->isEnabled());
    EXPECT_TRUE(mesh.action(MeshCommand::OpenModelInput)->isEnabled());
}

// A table that names another program's id is refused as it is built, before
// that id can take the action of its own entry with the same number.
TEST(CommandBuilderTest, ATableHoldingAnotherProgramsIdIsRefused) {
    // A table is built by hand with Mesh numbering. In its first form it holds only a frame id and
    // a mesh id, so building it must succeed.
    CommandTable table;
    table.program = "VornMesh";
    table.numbering = CommandSet::Mesh;
    table.menus = {{"&File",
                    {commandEntry("&New", FrameCommand::New),
                     commandEntry("Open &Ice File", MeshCommand::OpenIce)}}};
    {
        // This window and `built` are destroyed at the end of the block, before the second build
        // uses a window of its own.
        QMainWindow window;
        const BuiltCommands built = buildCommands(table, window);
        EXPECT_NE(built.action(MeshCommand::OpenIce), nullptr);
        // A bed id that the table does not hold finds no action.
        EXPECT_EQ(built.action(BedCommand::Export), nullptr);
    }
    table.menus[0].entries.push_back(commandEntry("&Export ...", BedCommand::Export));
    QMainWindow window;
    // Adding one bed entry to the mesh-numbered table is enough for the build to throw.
    EXPECT_THROW(buildCommands(table, window), std::logic_error);
}

TEST(CommandBuilderTest, PromptsTipsAndCheckMarksComeFromTheTable) {
    struct Case {
        const CommandTable& table;
        CommandId command;
        const char* prompt;
        // A null tip leaves the tool tip unchecked. An empty prompt expects an empty status tip.
        const char* tip;  // null: the action's own default
        bool checkable;
    };
    const CommandTable& bed = bedCommands();
    const CommandTable& ice = iceCommands();
    const CommandTable& mesh = meshCommands();
    const Case cases[] = {
        {bed, FrameCommand::New, "Create a new document", "New", false},
        {bed, BedCommand::Import, "Import additional node, breakline or boundary data files",
         "Import", false},
        {bed, BedCommand::ZoomOnRectangle, "Expand selected rectangle to fill window",
         "Zoom on Rectangle", true},
        {bed, BedCommand::Nodes, "Display all nodes", "Nodes", true},
        {bed, BedCommand::Redraw, "Refresh drawing with most current data", "Redraw", false},
        {bed, BedCommand::Export, "", nullptr, false},
        {bed, BedCommand::RoughnessConverter,
         "Calculate effective roughness height, ks, or Manning's n for a given depth, D", nullptr,
         false},
        {bed, FrameCommand::Exit, "Quit the application; prompts to save documents", "Exit", false},
        {bed, FrameCommand::About, "Display program information, version number and copyright",
         "About", false},
        {ice, IceCommand::SetRoughnessByRegion,
         "Set the ice roughness height in a user defined region", nullptr, true},
        {ice, IceCommand::RoughnessConverter,
         "Calculate effective roughness height, ks, or Manning's n for a given depth, D", nullptr,
         false},
        {ice, IceCommand::Background, "Display photo as background", nullptr, true},
        {mesh, MeshCommand::ZoomOut, "Increase current display area by a factor of 2.0", "Zoom Out",
         false},
        {mesh, MeshCommand::Redraw, "Update display with most current data", "Redraw", false},
        {mesh, MeshCommand::Nodes, "", nullptr, true},
        {mesh, MeshCommand::SnapToMeshBreaklineNode, "", "Snap to Mesh Breakpoint", true},
        {mesh, FrameCommand::ContextHelp, "", "Help", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.program + " " + describe(c.command));
        BuiltWindow window(c.table);
        QAction* action = window.action(c.command);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->statusTip().toStdString(), c.prompt);
        if (c.tip != nullptr) {
            EXPECT_EQ(action->toolTip().toStdString(), c.tip);
        }
        EXPECT_EQ(action->isCheckable(), c.checkable);
    }
}

// `table` is a function, so each case calls it and reads the one table that function returns.
struct ToolbarCase {
    const char* program;
    const CommandTable& (*table)();
    std::vector<int> buttons;  // 0: gap
};

TEST(CommandBuilderTest, ToolbarsShowTheButtonsInOrderWithGaps) {
    // Each number is read from a button action's data(), and 0 marks a separator. The bed and ice
    // editors share one list; the mesh generator has its own.
    const std::vector<int> editors = {57600, 57601, 57603, 0,     57635, 57634, 57637, 0,     57607,
                                      57664, 0,     32812, 0,     32771, 32773, 32772, 32779, 32774,
                                      0,     32800, 0,     32785, 32782, 32795, 32796};
    const ToolbarCase cases[] = {
        {"bed", bedCommands, editors},
        {"ice", iceCommands, editors},
        {"mesh", meshCommands, {57600, 57601, 57603, 0,     57607, 57669, 0,     32807,
                                0,     32776, 32777, 32808, 32809, 32778, 0,     32791,
                                32792, 0,     32784, 32785, 32793, 32817, 32813, 32834,
                                0,     32789, 32815, 32822, 0,     32771, 32772}},
    };
    for (const ToolbarCase& c : cases) {
        SCOPED_TRACE(c.program);
        BuiltWindow window(c.table());
        QToolBar* toolBar = window.built.toolBar;
        ASSERT_NE(toolBar, nullptr);
        EXPECT_EQ(window.window.toolBarArea(toolBar), Qt::TopToolBarArea);
        EXPECT_EQ(toolBar->iconSize(), QSize(16, 16));
        std::vector<int> shown;
        // Separators count as 0. Every other button must carry an icon as well as the expected
        // number.
        for (QAction* action : toolBar->actions()) {
            shown.push_back(action->isSeparator() ? 0 : action->data().toInt());
            if (!action->isSeparator()) {
                EXPECT_FALSE(action->icon().isNull()) << shown.back();
            }
        }
        EXPECT_EQ(shown, c.buttons);
    }
}

// An icon is usable when it renders at both sizes with some opaque ink
// and some transparent background.
void expectDrawn(const QString& path, int size) {
    // The image is converted to ARGB32 so that qAlpha reads a real alpha whatever format the
    // pixmap came in.
    const QImage image =
        QIcon(path).pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(size, size)) << path.toStdString();
    int opaque = 0;
    int clear = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            // Only alpha above 200 counts as ink and only alpha 0 counts as background; partly
            // transparent edge pixels count as neither.
            opaque += alpha > 200 ? 1 : 0;
            clear += alpha == 0 ? 1 : 0;
        }
    }
    // Integer division sets the threshold: at 16 pixels it is 256/20 = 12, so more than 12 pixels
    // must be opaque; at 32 it is 1024/20 = 51.
    EXPECT_GT(opaque, size * size / 20) << path.toStdString() << " at " << size;
    EXPECT_GT(clear, 0) << path.toStdString() << " at " << size;
}

TEST(CommandBuilderTest, EveryIconResourceLoadsAtBothSizes) {
    // The resources have to be loaded before ":/icons" is listed, or the directory iterator finds
    // nothing.
    loadShellResources();
    std::set<std::string> listed;
    QDirIterator files(QStringLiteral(":/icons"));
    while (files.hasNext()) listed.insert(files.next().toStdString());
    // Exactly 29 files are listed. Every toolbar icon must resolve to one of them, and every
    // listed file, whether a toolbar uses it or not, must draw at both sizes.
    EXPECT_EQ(listed.size(), 29U);
    for (const CommandTable* table : {&bedCommands(), &iceCommands(), &meshCommands()}) {
        for (const ToolButton& button : table->toolbar) {
            if (!button.isGap()) {
                EXPECT_EQ(listed.count(iconResource(button.icon)), 1U) << button.icon;
            }
        }
    }
    for (const std::string& path : listed) {
        expectDrawn(QString::fromStdString(path), 16);
        expectDrawn(QString::fromStdString(path), 32);
    }
}

TEST(CommandBuilderTest, RecentFilesAreListedInPlaceOfThePlaceholder) {
    BuiltWindow bed(bedCommands());
    ASSERT_NE(bed.built.recentFiles, nullptr);
    RecentFileMenu& recent = *bed.built.recentFiles;
    EXPECT_FALSE(recent.placeholder()->isEnabled());

    // A "&" in a path is doubled in the menu text ("R&&D") so that it shows as written instead of
    // marking a mnemonic. The chosen path is still reported with a single "&".
    recent.setFiles({"/data/reach.bed", "/data/R&D.bed"});
    Texts file = bed.entries(0);
    // Takes the last six entries of the File menu. The placeholder is hidden now, so entries()
    // leaves it out.
    const Texts tail(file.end() - 6, file.end());
    EXPECT_EQ(tail, (Texts{"P&rint Setup...", kSep, "&1 /data/reach.bed", "&2 /data/R&&D.bed", kSep,
                           "E&xit"}))
        << "(placeholder hidden, so not shown)";
    EXPECT_FALSE(recent.placeholder()->isVisible());

    QString chosen;
    recent.onChosen([&](const QString& path) { chosen = path; });
    // fileActions() follows the order given to setFiles, so index 1 is the second path.
    recent.fileActions().at(1)->trigger();
    EXPECT_EQ(chosen, "/data/R&D.bed");

    // An empty list removes every file action and shows the placeholder again.
    recent.setFiles({});
    EXPECT_TRUE(recent.fileActions().isEmpty());
    EXPECT_TRUE(recent.placeholder()->isVisible());
}

}  // namespace
}  // namespace vorn::shell
