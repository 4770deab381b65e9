#include <algorithm>
#include <string>
#include <vector>

#include "apps/shell/CommandTable.h"

namespace vorn::shell {

namespace {

// The bed and the ice editor share one design. The ice editor's table differs
// in a few command numbers and texts, in its "&Ice" and "Options" menus, and
// in having no metafile entry, no boundary loops and no help keys.
CommandTable makeEditorCommands(bool ice) {
    CommandTable table;
    table.program = ice ? "Vorn_Ice" : "Vorn_Bed";
    table.menus = {
        {"&File",
         {
             commandEntry("&New\tCtrl+N", command::kNew, "Create a new document", "New"),
             commandEntry("&Open...\tCtrl+O", command::kOpen, "Open an existing document", "Open"),
             commandEntry("&Background...\tCtrl+B", ice ? 32831 : 32824,
                          "Load photos as background"),
             commandEntry("&Import ...", 32799,
                          "Import additional node, breakline or boundary data files", "Import"),
             commandEntry("&Export ...", ice ? 32834 : 32839),
             commandEntry("&Save\tCtrl+S", command::kSave, "Save the active document", "Save"),
             commandEntry("Save &As...", command::kSaveAs,
                          "Save the active document with a new name", "Save As"),
             separator(),
             commandEntry("&Print...\tCtrl+P", command::kPrint, "Print the active document",
                          "Print"),
             commandEntry("Print Pre&view", command::kPrintPreview, "Display full pages",
                          "Print Preview"),
             commandEntry("P&rint Setup...", command::kPrintSetup,
                          "Change the printer and printing options", "Print Setup"),
             separator(),
             recentFilesEntry(),
             separator(),
             commandEntry("E&xit", command::kExit,
                          "Quit the application; prompts to save documents", "Exit"),
         }},
        {"&Edit",
         {
             inertEntry("&Undo\tCtrl+Z", command::kUndo, "Undo the last action", "Undo"),
             separator(),
             inertEntry("Cu&t\tCtrl+X", command::kCut,
                        "Cut the selection and put it on the Clipboard", "Cut"),
             inertEntry("&Copy\tCtrl+C", command::kCopy,
                        "Copy the selection and put it on the Clipboard", "Copy"),
             inertEntry("&Paste\tCtrl+V", command::kPaste, "Insert Clipboard contents", "Paste"),
         }},
        {"&View",
         {
             checkEntry("&Toolbar", command::kToggleToolBar, "Show or hide the toolbar",
                        "Toggle ToolBar"),
             checkEntry("&Status Bar", command::kToggleStatusBar, "Show or hide the status bar",
                        "Toggle StatusBar"),
         }},
        {"&Display",
         {
             commandEntry("&Redraw", 32812, "Refresh drawing with most current data", "Redraw"),
             separator(),
             commandEntry("&Scale to Fit", 32771, "Fit entire area into window", "Scale to Fit"),
             checkEntry("Zoom In On &Rectangle\tF2", 32773,
                        "Expand selected rectangle to fill window", "Zoom on Rectangle"),
             checkEntry("Zoom In On &Point", 32772, "Zoom in on selected point", "Zoom on Point"),
             commandEntry("&Zoom Out\tF3", 32779, "Zoom out to twice as large an area", "Zoom out"),
             commandEntry("Move &Center to Point", 32774,
                          "Shift display to center on selected point", "Center on Point"),
             separator(),
             checkEntry("&Nodes", 32775, "Display all nodes", "Nodes"),
             checkEntry("&Breaklines", 32776, "Display breaklines", "Breaklines"),
             checkEntry("&Triangulation", 32777, "Display triangulation of nodes and breaklines",
                        "Triangulation"),
             checkEntry(ice ? "&Contours/Colour ..." : "&Contours/Color ...", 32778,
                        "Display contour or color fill of selected parameter", "Contour/Color"),
             checkEntry("Boundar&y", 32780, "Display Default Boundary for Model Mesh"),
             checkEntry("Backgroun&d", ice ? 32832 : 32825, "Display photo as background"),
             separator(),
             commandEntry("&Annotation ...", 32781, "Display Annotation Options Dialog",
                          "Annotation Options"),
             separator(),
             commandEntry("&Dump nodal csv file...", 32818,
                          "Dumps mesh values at nodes to a .csv file"),
             commandEntry("Dump &grid csv file...", 32820,
                          "Dumps mesh values to points in a user defined grid to a .csv file"),
             commandEntry("Extract points to csv file...", 32822,
                          "Dump mesh values at points specified in .csv file to .csv file"),
             commandEntry("Extract section to csv file...", 32816,
                          "Extract mesh values along a section line to a .csv file",
                          "Extract section to csv file"),
         }},
        {ice ? "&Ice" : "&Bed",
         {
             commandEntry("&Triangulate", 32800, "Triangulate all nodes and thread breaklines",
                          "Triangulate"),
             separator(),
             checkEntry("&Add Nodes ...", 32785, "Add Nodes at Selected Points", "Add Nodes"),
             checkEntry("&Edit Nodes ...", 32782, "View and change properties of selected node",
                        "Edit Node"),
             separator(),
             checkEntry("&Define New Breakline", 32795,
                        "Join selected nodes with new breakline segments", "Define New Breakline"),
             checkEntry("Delete Breakline Segments", 32796, "Delete selected breakline segments",
                        "Delete Breakline Segments"),
             separator(),
         }},
    };
    std::vector<MenuEntry>& file = table.menus[0].entries;
    std::vector<MenuEntry>& model = table.menus[4].entries;
    const std::string converterTip =
        "Calculate effective roughness height, ks, or Manning's n for a given depth, D";
    if (!ice) {
        const auto saveAs = std::find_if(file.begin(), file.end(), [](const MenuEntry& e) {
            return e.command == command::kSaveAs;
        });
        file.insert(saveAs + 1, commandEntry("Save As &EMF...", 32815));
        model.insert(
            model.end(),
            {checkEntry("Set &Roughness by Region", 32802),
             commandEntry("&Set Roughness Everywhere ...", 32804),
             commandEntry("Roughness &Converter...", 32823, converterTip), separator(),
             commandEntry("Define Exterior &Boundary Loop (ccw)", 32806,
                          "Define Outside Boundary of Flow Model", "Define Exterior Boundary"),
             commandEntry("Define &Interior Boundary Loop (cw)", 32810,
                          "Define Inside Boundary Loop for flow model", "Define Interior Boundary"),
             commandEntry("&Clear All Boundaries", 32809, "Clear all boundaries",
                          "Clear Boundaries")});
        table.menus.push_back({"&Help",
                               {commandEntry("&About Vorn_Bed...", command::kAbout,
                                             "Display program information, version number and "
                                             "copyright",
                                             "About")}});
    } else {
        model.insert(model.end(),
                     {checkEntry("Set Ice &Roughness by Region", 32802,
                                 "Set the ice roughness height in a user defined region"),
                      commandEntry("&Set Ice Roughness Everywhere ...", 32804,
                                   "Set the ice roughness height throughout the entire domain"),
                      commandEntry("Roughness &Converter ...", 32829, converterTip), separator(),
                      checkEntry("Set &Ice Thickness by Region", 32827),
                      commandEntry("Set Ice &Thickness Everywhere ...", 32825)});
        table.menus.push_back({"Options", {commandEntry("&Set Global Ice Properties...", 32828)}});
        table.menus.push_back(
            {"&Help",
             {separator(), commandEntry("&About Vorn_Ice...", command::kAbout,
                                        "Display program information, version number and "
                                        "copyright",
                                        "About")}});
    }
    table.hiddenCommands = {
        inertEntry("Next Pane", command::kNextPane),
        inertEntry("Previous Pane", command::kPreviousPane),
    };
    if (!ice) {
        table.hiddenCommands.insert(table.hiddenCommands.begin(),
                                    {commandEntry("Help", command::kHelp),
                                     commandEntry("Context Help", command::kContextHelp)});
    }
    table.keys = {
        {"Ctrl+N", command::kNew},
        {"Ctrl+O", command::kOpen},
        {"Ctrl+S", command::kSave},
        {"Ctrl+P", command::kPrint},
        {"Ctrl+Z", command::kUndo},
        {"Alt+Backspace", command::kUndo},
        {"Ctrl+X", command::kCut},
        {"Shift+Del", command::kCut},
        {"Ctrl+C", command::kCopy},
        {"Ctrl+Ins", command::kCopy},
        {"Ctrl+V", command::kPaste},
        {"Shift+Ins", command::kPaste},
        {"F6", command::kNextPane},
        {"Shift+F6", command::kPreviousPane},
        {"F2", 32773},
        {"F3", 32779},
    };
    if (!ice)
        table.keys.insert(table.keys.end(),
                          {{"F1", command::kHelp}, {"Shift+F1", command::kContextHelp}});
    table.toolbar = {
        {command::kNew, "file_new"},
        {command::kOpen, "file_open"},
        {command::kSave, "file_save"},
        {},
        {command::kCut, "cut"},
        {command::kCopy, "copy"},
        {command::kPaste, "paste"},
        {},
        {command::kPrint, "print"},
        {command::kAbout, "help"},
        {},
        {32812, "redraw"},
        {},
        {32771, "scale_to_fit"},
        {32773, "zoom_rectangle"},
        {32772, "zoom_point"},
        {32779, "zoom_out"},
        {32774, "centre"},
        {},
        {32800, "triangulate"},
        {},
        {32785, "add_node"},
        {32782, "edit_node"},
        {32795, "add_breakline"},
        {32796, "delete_breakline"},
    };
    return table;
}

}  // namespace

const CommandTable& bedCommands() {
    static const CommandTable table = makeEditorCommands(false);
    return table;
}

const CommandTable& iceCommands() {
    static const CommandTable table = makeEditorCommands(true);
    return table;
}

}  // namespace vorn::shell
