#pragma once
// The menus, keys and toolbar of a program as plain data. The main windows
// are built from these tables (CommandBuilder) and only bind command numbers
// to handlers, so the three programs differ in their tables, not in code.
#include <string>
#include <vector>

namespace vorn::shell {

// Command numbers with a fixed meaning in all three programs.
namespace command {
inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 57604;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kRecentFile = 57616;
inline constexpr int kCopy = 57634;
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;
inline constexpr int kUndo = 57643;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;
inline constexpr int kContextHelp = 57669;
inline constexpr int kHelp = 57670;
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;
inline constexpr int kToggleToolBar = 59392;
inline constexpr int kToggleStatusBar = 59393;
}  // namespace command

struct MenuEntry {
    enum class Kind {
        Command,
        Separator,
        // Stands where the recent files are listed; shown (disabled) while
        // the list is empty.
        RecentFiles,
    };
    Kind kind = Kind::Command;
    // Text with '&' mnemonics; a "\t" introduces the key text shown at the right.
    std::string text;
    int command = 0;
    std::string prompt;  // status-bar text while the pointer is over the entry
    std::string tip;     // tool tip of the toolbar button running the same command
    bool checkable = false;
    // No command behind the entry: it stays disabled whatever the window does.
    bool inert = false;

    bool isSeparator() const { return kind == Kind::Separator; }
};

struct Menu {
    std::string title;
    std::vector<MenuEntry> entries;
};

// A key (Qt's portable key text, e.g. "Ctrl+N", "Shift+Del", "F2") that runs a command.
struct KeyBinding {
    std::string keys;
    int command = 0;
};

// A toolbar button; command 0 is a gap between groups.
struct ToolButton {
    int command = 0;
    std::string icon;  // base name of the SVG in the icon resources

    bool isGap() const { return command == 0; }
};

struct CommandTable {
    std::string program;
    std::vector<Menu> menus;
    // Commands without a menu entry, reached by a key or a toolbar button
    // (help, context help, pane switching); described like menu entries.
    std::vector<MenuEntry> hiddenCommands;
    std::vector<KeyBinding> keys;
    std::vector<ToolButton> toolbar;

    // The menu entry or hidden command running `command`, or null.
    const MenuEntry* find(int command) const;
    // Every key bound to `command`, in table order.
    std::vector<std::string> keysOf(int command) const;
};

// Table building blocks.
MenuEntry commandEntry(std::string text, int command, std::string prompt = {},
                       std::string tip = {});
MenuEntry checkEntry(std::string text, int command, std::string prompt = {}, std::string tip = {});
MenuEntry inertEntry(std::string text, int command, std::string prompt = {}, std::string tip = {});
MenuEntry separator();
MenuEntry recentFilesEntry();

const CommandTable& bedCommands();
const CommandTable& iceCommands();
const CommandTable& meshCommands();

// Resource path of a toolbar icon, e.g. ":/icons/file_new.svg".
std::string iconResource(const std::string& icon);

}  // namespace vorn::shell
