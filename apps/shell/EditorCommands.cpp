/*
 * Builds each editor's command table: its menus, the commands bound without a menu entry, its
 * shortcut keys and its toolbar. One template fills the layout both editors share and picks the
 * program name, numbering and a few texts by editor. It then appends what only one editor has: the
 * bed's metafile save, roughness and boundary-loop commands, and help keys; the ice's roughness
 * and thickness commands and its Options menu. bedCommands and iceCommands each build their table
 * on first call and return that same object on every later call.
 */
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "apps/shell/CommandTable.h"

namespace vorn::shell {

namespace {

// The bed and the ice editor share one design. The ice editor's table differs
// in a few command numbers and texts, in its "&Ice" and "Options" menus, and
// in having no metafile entry, no boundary loops and no help keys. `Id` is
// the editor's enum: the commands both editors run have one name in both.
template <class Id>
CommandTable makeEditorCommands() {
    // Fixed at compile time by the template argument; it picks the program name, numbering scheme
    // and spelling below, and which editor's extra entries are appended after the shared list.
    constexpr bool ice = std::is_same_v<Id, IceCommand>;
    CommandTable table;
    table.program = ice ? "Vorn_Ice" : "Vorn_Bed";
    table.numbering = ice ? CommandSet::Ice : CommandSet::Bed;
    // The order of the top-level menus is load-bearing: File must stay first and the editor's own
    // menu ("&Ice" or "&Bed") fifth, because the references taken after this list pick those two
    // menus by position, and inserting or moving a menu here would send the appended entries into
    // the wrong one.
    table.menus = {
        {"&File",
         {
             commandEntry("&New\tCtrl+N", FrameCommand::New, "Create a new document", "New"),
             commandEntry("&Open...\tCtrl+O", FrameCommand::Open, "Open an existing document",
                          "Open"),
             commandEntry("&Background...\tCtrl+B", Id::ChooseBackground,
                          "Load photos as background"),
             commandEntry("&Import ...", Id::Import,
                          "Import additional node, breakline or boundary data files", "Import"),
             commandEntry("&Export ...", Id::Export),
             commandEntry("&Save\tCtrl+S", FrameCommand::Save, "Save the active document", "Save"),
             commandEntry("Save &As...", FrameCommand::SaveAs,
                          "Save the active document with a new name", "Save As"),
             separator(),
             commandEntry("&Print...\tCtrl+P", FrameCommand::Print, "Print the active document",
                          "Print"),
             commandEntry("Print Pre&view", FrameCommand::PrintPreview, "Display full pages",
                          "Print Preview"),
             commandEntry("P&rint Setup...", FrameCommand::PrintSetup,
                          "Change the printer and printing options", "Print Setup"),
             separator(),
             recentFilesEntry(),
             separator(),
             commandEntry("E&xit", FrameCommand::Exit,
                          "Quit the application; prompts to save documents", "Exit"),
         }},
        {"&Edit",
         {
             undoEntry(),
             redoEntry(),
             separator(),
             inertEntry("Cu&t\tCtrl+X", FrameCommand::Cut,
                        "Cut the selection and put it on the Clipboard", "Cut"),
             inertEntry("&Copy\tCtrl+C", FrameCommand::Copy,
                        "Copy the selection and put it on the Clipboard", "Copy"),
             inertEntry("&Paste\tCtrl+V", FrameCommand::Paste, "Insert Clipboard contents",
                        "Paste"),
         }},
        {"&View",
         {
             checkEntry("&Toolbar", FrameCommand::ToggleToolBar, "Show or hide the toolbar",
                        "Toggle ToolBar"),
             checkEntry("&Status Bar", FrameCommand::ToggleStatusBar, "Show or hide the status bar",
                        "Toggle StatusBar"),
         }},
        {"&Display",
         {
             commandEntry("&Redraw", Id::Redraw, "Refresh drawing with most current data",
                          "Redraw"),
             separator(),
             commandEntry("&Scale to Fit", Id::ScaleToFit, "Fit entire area into window",
                          "Scale to Fit"),
             checkEntry("Zoom In On &Rectangle\tF2", Id::ZoomOnRectangle,
                        "Expand selected rectangle to fill window", "Zoom on Rectangle"),
             checkEntry("Zoom In On &Point", Id::ZoomOnPoint, "Zoom in on selected point",
                        "Zoom on Point"),
             commandEntry("&Zoom Out\tF3", Id::ZoomOut, "Zoom out to twice as large an area",
                          "Zoom out"),
             commandEntry("Move &Center to Point", Id::CentreOnPoint,
                          "Shift display to center on selected point", "Center on Point"),
             separator(),
             checkEntry("&Nodes", Id::Nodes, "Display all nodes", "Nodes"),
             checkEntry("&Breaklines", Id::Breaklines, "Display breaklines", "Breaklines"),
             checkEntry("&Triangulation", Id::Triangulation,
                        "Display triangulation of nodes and breaklines", "Triangulation"),
             checkEntry(ice ? "&Contours/Colour ..." : "&Contours/Color ...", Id::ContoursColour,
                        "Display contour or color fill of selected parameter", "Contour/Color"),
             checkEntry("Boundar&y", Id::Boundary, "Display Default Boundary for Model Mesh"),
             checkEntry("Backgroun&d", Id::Background, "Display photo as background"),
             separator(),
             commandEntry("&Annotation ...", Id::Annotation, "Display Annotation Options Dialog",
                          "Annotation Options"),
             separator(),
             commandEntry("&Dump nodal csv file...", Id::DumpNodalCsv,
                          "Dumps mesh values at nodes to a .csv file"),
             commandEntry("Dump &grid csv file...", Id::DumpGridCsv,
                          "Dumps mesh values to points in a user defined grid to a .csv file"),
             commandEntry("Extract points to csv file...", Id::ExtractPointsCsv,
                          "Dump mesh values at points specified in .csv file to .csv file"),
             commandEntry("Extract section to csv file...", Id::ExtractSectionCsv,
                          "Extract mesh values along a section line to a .csv file",
                          "Extract section to csv file"),
         }},
        {ice ? "&Ice" : "&Bed",
         {
             commandEntry("&Triangulate", Id::Triangulate,
                          "Triangulate all nodes and thread breaklines", "Triangulate"),
             separator(),
             checkEntry("&Add Nodes ...", Id::AddNodes, "Add Nodes at Selected Points",
                        "Add Nodes"),
             checkEntry("&Edit Nodes ...", Id::EditNodes,
                        "View and change properties of selected node", "Edit Node"),
             separator(),
             checkEntry("&Define New Breakline", Id::DefineBreakline,
                        "Join selected nodes with new breakline segments", "Define New Breakline"),
             checkEntry("Delete Breakline Segments", Id::DeleteBreaklineSegments,
                        "Delete selected breakline segments", "Delete Breakline Segments"),
             separator(),
         }},
    };
    // These references point into table.menus, so they hold only until that vector grows; every
    // use of them comes before the push_back of the Help menu, which may reallocate it.
    std::vector<MenuEntry>& file = table.menus[0].entries;
    std::vector<MenuEntry>& model = table.menus[4].entries;
    // Shared by the bed's and the ice's Roughness Converter entries, whose menu texts differ by a
    // space before the dots.
    const std::string converterTip =
        "Calculate effective roughness height, ks, or Manning's n for a given depth, D";
    if constexpr (!ice) {
        // The File menu must keep its Save As entry: the metafile command is placed one past the
        // entry found here, so it ends up directly after Save As and before the separator and
        // Print.
        const auto saveAs = std::find_if(file.begin(), file.end(), [](const MenuEntry& e) {
            return e.command == FrameCommand::SaveAs;
        });
        file.insert(saveAs + 1, commandEntry("Save As &EMF...", BedCommand::SaveAsMetafile));
        // Appended after the separator that closes the shared editor menu, so the bed menu reads
        // Triangulate, the node and breakline entries, then roughness, another separator and the
        // three boundary-loop commands.
        model.insert(
            model.end(),
            {checkEntry("Set &Roughness by Region", BedCommand::SetRoughnessByRegion),
             commandEntry("&Set Roughness Everywhere ...", BedCommand::SetRoughnessEverywhere),
             commandEntry("Roughness &Converter...", BedCommand::RoughnessConverter, converterTip),
             separator(),
             commandEntry("Define Exterior &Boundary Loop (ccw)",
                          BedCommand::DefineExteriorBoundary,
                          "Define Outside Boundary of Flow Model", "Define Exterior Boundary"),
             commandEntry("Define &Interior Boundary Loop (cw)", BedCommand::DefineInteriorBoundary,
                          "Define Inside Boundary Loop for flow model", "Define Interior Boundary"),
             commandEntry("&Clear All Boundaries", BedCommand::ClearAllBoundaries,
                          "Clear all boundaries", "Clear Boundaries")});
        // Pushed after the editor menu, so the bed's Help becomes the sixth and last menu.
        table.menus.push_back({"&Help",
                               {commandEntry("&About Vorn_Bed...", FrameCommand::About,
                                             "Display program information, version number and "
                                             "copyright",
                                             "About")}});
    } else {
        // The ice menu gets roughness and thickness commands in two groups split by a separator,
        // and no boundary loops.
        model.insert(
            model.end(),
            {checkEntry("Set Ice &Roughness by Region", IceCommand::SetRoughnessByRegion,
                        "Set the ice roughness height in a user defined region"),
             commandEntry("&Set Ice Roughness Everywhere ...", IceCommand::SetRoughnessEverywhere,
                          "Set the ice roughness height throughout the entire domain"),
             commandEntry("Roughness &Converter ...", IceCommand::RoughnessConverter, converterTip),
             separator(),
             checkEntry("Set &Ice Thickness by Region", IceCommand::SetThicknessByRegion),
             commandEntry("Set Ice &Thickness Everywhere ...",
                          IceCommand::SetThicknessEverywhere)});
        // Options sits between the ice menu and Help, so the ice table ends up with seven menus
        // against the bed's six.
        table.menus.push_back(
            {"Options",
             {commandEntry("&Set Global Ice Properties...", IceCommand::SetGlobalIceProperties)}});
        // The ice's Help menu opens with a separator before its single About entry.
        table.menus.push_back(
            {"&Help",
             {separator(), commandEntry("&About Vorn_Ice...", FrameCommand::About,
                                        "Display program information, version number and "
                                        "copyright",
                                        "About")}});
    }
    // Commands with no menu entry; the pane commands are reached by F6 and Shift+F6 in the key
    // list below.
    table.hiddenCommands = {
        inertEntry("Next Pane", FrameCommand::NextPane),
        inertEntry("Previous Pane", FrameCommand::PreviousPane),
    };
    if (!ice) {
        // Inserted at the front, so the bed's hidden list reads Help, Context Help, Next Pane,
        // Previous Pane; they pair with the bed-only F1 and Shift+F1 keys.
        table.hiddenCommands.insert(table.hiddenCommands.begin(),
                                    {commandEntry("Help", FrameCommand::Help),
                                     commandEntry("Context Help", FrameCommand::ContextHelp)});
    }
    // Several commands carry two keys (Undo on Ctrl+Z and Alt+Backspace, Paste on Ctrl+V and
    // Shift+Ins); F2 and F3 match the key texts after the tab in the Display menu's zoom entries.
    table.keys = {
        {"Ctrl+N", FrameCommand::New},   {"Ctrl+O", FrameCommand::Open},
        {"Ctrl+S", FrameCommand::Save},  {"Ctrl+P", FrameCommand::Print},
        {"Ctrl+Z", FrameCommand::Undo},  {"Alt+Backspace", FrameCommand::Undo},
        {"Ctrl+Y", FrameCommand::Redo},  {"Ctrl+Shift+Z", FrameCommand::Redo},
        {"Ctrl+X", FrameCommand::Cut},   {"Shift+Del", FrameCommand::Cut},
        {"Ctrl+C", FrameCommand::Copy},  {"Ctrl+Ins", FrameCommand::Copy},
        {"Ctrl+V", FrameCommand::Paste}, {"Shift+Ins", FrameCommand::Paste},
        {"F6", FrameCommand::NextPane},  {"Shift+F6", FrameCommand::PreviousPane},
        {"F2", Id::ZoomOnRectangle},     {"F3", Id::ZoomOut},
    };
    // Only the bed gets help keys, in step with the hidden Help commands it alone adds above.
    if (!ice)
        table.keys.insert(table.keys.end(),
                          {{"F1", FrameCommand::Help}, {"Shift+F1", FrameCommand::ContextHelp}});
    // The toolbar is the same for both editors because every editor command here uses a name both
    // enums share; the empty entries fall between the button groups.
    table.toolbar = {
        {FrameCommand::New, "file_new"},
        {FrameCommand::Open, "file_open"},
        {FrameCommand::Save, "file_save"},
        {},
        {FrameCommand::Cut, "cut"},
        {FrameCommand::Copy, "copy"},
        {FrameCommand::Paste, "paste"},
        {},
        {FrameCommand::Print, "print"},
        {FrameCommand::About, "help"},
        {},
        {Id::Redraw, "redraw"},
        {},
        {Id::ScaleToFit, "scale_to_fit"},
        {Id::ZoomOnRectangle, "zoom_rectangle"},
        {Id::ZoomOnPoint, "zoom_point"},
        {Id::ZoomOut, "zoom_out"},
        {Id::CentreOnPoint, "centre"},
        {},
        {Id::Triangulate, "triangulate"},
        {},
        {Id::AddNodes, "add_node"},
        {Id::EditNodes, "edit_node"},
        {Id::DefineBreakline, "add_breakline"},
        {Id::DeleteBreaklineSegments, "delete_breakline"},
    };
    return table;
}

}  // namespace

// A function-local static: built on the first call (C++ makes that initialisation happen once even
// under concurrent calls) and kept until the program ends, so callers may hold the reference.
const CommandTable& bedCommands() {
    static const CommandTable table = makeEditorCommands<BedCommand>();
    return table;
}

// Built once on first call like the bed's table, from the same template with the ice's enum.
const CommandTable& iceCommands() {
    static const CommandTable table = makeEditorCommands<IceCommand>();
    return table;
}

}  // namespace vorn::shell
