/*
 * Builds, once, the mesh generator's command table: the menus with their labels, prompts and tool
 * tips, the commands reached only by key or button, the keyboard shortcuts and the toolbar layout.
 * Each entry pairs text with a command id, either a named constant from command:: or a bare
 * number. The same id ties a menu entry, a shortcut and a toolbar button to one command.
 * makeMeshCommands fills a CommandTable by value, and meshCommands keeps the result in a
 * function-local static, so every caller shares the one table built on the first call.
 */
#include "apps/shell/CommandTable.h"

namespace vorn::shell {

namespace {

// Where the model commands have no prompt of their own the status bar stays
// idle; every toolbar command carries the button's name as its tool tip.
CommandTable makeMeshCommands() {
    // Filled field by field and returned whole; once meshCommands has stored it, that copy is
    // const and nothing writes to it again.
    CommandTable table;
    table.program = "VornMesh";
    // Menus are listed in bar order, each a title and its entries from top to bottom. In a label,
    // & marks the mnemonic letter and the text after the tab is the shortcut shown beside it; the
    // key itself is bound by the matching pair in keys below. commandEntry and checkEntry take an
    // optional prompt and tool tip, with {} leaving the prompt empty. checkEntry marks the entries
    // that show a tick, such as the click modes and Display switches whose state the window sets.
    table.menus = {
        {"&File",
         {
             commandEntry("&New\tCtrl+N", command::kNew, "Create a new document", "New"),
             commandEntry("Open &Bed File\tCtrl+B", command::kOpen, {}, "Open Bed File"),
             commandEntry("Open &Ice File\tCtrl+I", 32839),
             commandEntry("Open &Mesh File\tCtrl+M", 32803),
             commandEntry("Open &MVL File\tCtrl+C", 32827),
             separator(),
             commandEntry("&Save Mesh\tCtrl+S", command::kSave, {}, "Save Mesh"),
             commandEntry("Save &As Mesh\tCtrl+A", 32805),
             commandEntry("Save As &Vornflow Input File\tCtrl+R", 32804),
             separator(),
             commandEntry("&Background...\tCtrl+B", 32841, "Load photos as background"),
             commandEntry("&Export ...", 32843),
             inertEntry("Save As &EMF...", 32838),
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
        {"&View",
         {
             checkEntry("&Toolbar", command::kToggleToolBar, "Show or hide the toolbar",
                        "Toggle ToolBar"),
             checkEntry("&Status Bar", command::kToggleStatusBar, "Show or hide the status bar",
                        "Toggle StatusBar"),
         }},
        {"&Boundary",
         {
             commandEntry("&Define External Boundary", 32796),
             commandEntry("Define Internal &Boundary", 32797),
             separator(),
             commandEntry("Set &Inflow", 32798),
             commandEntry("Set &Outflow", 32799),
             commandEntry("Set &Noflow", 32800),
             separator(),
             commandEntry("Set Inflow by Area", 32828),
             commandEntry("Set Outflow by Area", 32829),
             commandEntry("Set Noflow by Area", 32830),
             separator(),
             commandEntry("Clear Boundary", 32801),
         }},
        {"&Generate",
         {
             commandEntry("&Boundary Nodes", 32783),
             checkEntry("Bisect Boundary Segment", 32834, {}, "Bisect Boundary Segment"),
             separator(),
             checkEntry("Add Floating &Node", 32784, {}, "Add Floating Node"),
             checkEntry("Add Fi&xed Node", 32785, {}, "Add Fixed Node"),
             checkEntry("&Move Node", 32813, {}, "Move Node"),
             separator(),
             commandEntry("&Uniform Fill", 32786),
             commandEntry("Area Fill", 32814),
             commandEntry("R&egion Fill", 32787),
             commandEntry("R&adial Fill", 32788),
             separator(),
             checkEntry("&Breakline", 32789, {}, "Add Breakline"),
             separator(),
             commandEntry("Re&gion Refine", 32790),
             commandEntry("Region Refine (Yellow Triangles)", 32826),
             separator(),
             commandEntry("&Triangulate", 32791, {}, "Triangulate"),
             commandEntry("&Smooth", 32792, {}, "Smooth"),
             commandEntry("Refine to &Quality...", 32870),
             separator(),
             checkEntry("&Delete Floating Node", 32793, {}, "Delete Floating Node"),
             checkEntry("Delete Fixed Node", 32817, {}, "Delete Fixed Node"),
             checkEntry("Delete Breakline Segment", 32815, {}, "Delete Breakline"),
             commandEntry("Delete Floating Nodes in Region", 32831),
             separator(),
             commandEntry("Clear Untriangulated Nodes", 32794),
             commandEntry("&Clear Mesh", 32795),
         }},
        {"&Display",
         {
             commandEntry("Redraw", 32807, "Update display with most current data", "Redraw"),
             separator(),
             commandEntry("&Scale To Fit", 32776, "Fit entire area into window", "Scale to Fit"),
             checkEntry("&Zoom In On Rectangle", 32777, "Display user defined area",
                        "Zoom on Rectangle"),
             checkEntry("Zoom On Point", 32808, "Zoom on a user defined point", "Zoom on Point"),
             commandEntry("Zoom Out", 32809, "Increase current display area by a factor of 2.0",
                          "Zoom Out"),
             commandEntry("&Center On Point", 32778, "Move center of display", "Center On Point"),
             separator(),
             commandEntry("Display Options\t<Rt-Click>", 32825),
             separator(),
             checkEntry("Nodes", 32810),
             checkEntry("&Breaklines", 32781),
             checkEntry("&Mesh", 32780),
             checkEntry("&Generated Contours", 32779),
             checkEntry("&Large Elevation Difference Triangles", 32782),
             checkEntry("Backgroun&d", 32842, "Display photo as background"),
             separator(),
             commandEntry("Find Worst Triangle", 32822, {}, "Find Worst Triangle"),
         }},
        {"&Options",
         {
             checkEntry("Snap to &Mesh Breakline Node", 32771, {}, "Snap to Mesh Breakpoint"),
             checkEntry("Snap to &Bed Breakline Node", 32772, {}, "Snap to Bed Breakpoint"),
             separator(),
             commandEntry("Set &Contour Interval", 32773),
             commandEntry("Set &Topo Smoothing Parameter", 32774),
             commandEntry("Set &Elevation Difference Threshold", 32775),
             commandEntry("Set Bad Triangle Threshold", 32837),
         }},
        {"&Help",
         {
             separator(),
             commandEntry("&About VornMesh...", command::kAbout,
                          "Display program information, version number and copyright", "About"),
         }},
    };
    // These commands have no menu entry: F1 and Shift+F1 in keys below reach them, and the help
    // button on the toolbar uses the context-help one.
    table.hiddenCommands = {
        commandEntry("Help", command::kHelp),
        commandEntry("Context Help", command::kContextHelp, {}, "Help"),
    };
    // Ctrl+B opens a bed file although the Background entry shows it too;
    // Ctrl+C opens the model input file (there is nothing to copy).
    table.keys = {
        {"Ctrl+N", command::kNew},
        {"Ctrl+B", command::kOpen},
        {"Ctrl+I", 32839},
        {"Ctrl+M", 32803},
        {"Ctrl+C", 32827},
        {"Ctrl+S", command::kSave},
        {"Ctrl+A", 32805},
        {"Ctrl+R", 32804},
        {"Ctrl+P", command::kPrint},
        {"F1", command::kHelp},
        {"Shift+F1", command::kContextHelp},
        {"F2", 32777},
        {"F3", 32809},
    };
    // F2 and F3 in keys above reach Zoom In On Rectangle and Zoom Out, whose labels show no key.
    // The toolbar buttons run left to right, each a command id and a name string, and every id
    // here also has a menu or hidden entry above; for example, 32791 is the Triangulate entry. The
    // empty {} entries carry no command and sit between groups of buttons.
    table.toolbar = {
        {command::kNew, "file_new"},
        {command::kOpen, "file_open"},
        {command::kSave, "file_save"},
        {},
        {command::kPrint, "print"},
        {command::kContextHelp, "help"},
        {},
        {32807, "redraw"},
        {},
        {32776, "scale_to_fit"},
        {32777, "zoom_rectangle"},
        {32808, "zoom_point"},
        {32809, "zoom_out"},
        {32778, "centre"},
        {},
        {32791, "triangulate"},
        {32792, "smooth"},
        {},
        {32784, "add_floating_node"},
        {32785, "add_fixed_node"},
        {32793, "delete_floating_node"},
        {32817, "delete_fixed_node"},
        {32813, "move_node"},
        {32834, "bisect"},
        {},
        {32789, "add_breakline"},
        {32815, "delete_breakline"},
        {32822, "worst_triangle"},
        {},
        {32771, "snap_mesh"},
        {32772, "snap_bed"},
    };
    return table;
}

}  // namespace

// The static is initialised on the first call only, and C++ makes that happen once even when
// threads race to it. The returned reference stays valid until the program exits, so callers may
// keep it.
const CommandTable& meshCommands() {
    static const CommandTable table = makeMeshCommands();
    return table;
}

}  // namespace vorn::shell
