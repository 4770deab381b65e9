#pragma once
// The menus, keys and toolbar of a program as plain data. The main windows
// are built from these tables (CommandBuilder) and only bind command ids to
// handlers, so the three programs differ in their tables, not in code.
#include <string>
#include <vector>

#include "apps/shell/CommandIds.h"

namespace vorn::shell {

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
    CommandId command;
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
    CommandId command;
};

// A toolbar button; no command is a gap between groups.
struct ToolButton {
    CommandId command;
    std::string icon;  // base name of the SVG in the icon resources

    bool isGap() const { return command.isNone(); }
};

// A program's table holds the frame's ids and its own enum's, no other
// program's: `find` and the windows' bindings refuse an id of another set even
// where its number is in the table.
struct CommandTable {
    std::string program;
    CommandSet numbering = CommandSet::None;
    std::vector<Menu> menus;
    // Commands without a menu entry, reached by a key or a toolbar button
    // (help, context help, pane switching); described like menu entries.
    std::vector<MenuEntry> hiddenCommands;
    std::vector<KeyBinding> keys;
    std::vector<ToolButton> toolbar;

    // The menu entry or hidden command running `command`, or null (also for
    // an id of another program's enum).
    const MenuEntry* find(CommandId command) const;
    // Every key bound to `command`, in table order.
    std::vector<std::string> keysOf(CommandId command) const;
};

// Table building blocks.
MenuEntry commandEntry(std::string text, CommandId command, std::string prompt = {},
                       std::string tip = {});
MenuEntry checkEntry(std::string text, CommandId command, std::string prompt = {},
                     std::string tip = {});
MenuEntry inertEntry(std::string text, CommandId command, std::string prompt = {},
                     std::string tip = {});
// Edit ▸ Undo and Redo; the window names the step in their texts ("&Undo Smooth").
MenuEntry undoEntry();
MenuEntry redoEntry();
MenuEntry separator();
MenuEntry recentFilesEntry();

const CommandTable& bedCommands();
const CommandTable& iceCommands();
const CommandTable& meshCommands();

// Resource path of a toolbar icon, e.g. ":/icons/file_new.svg".
std::string iconResource(const std::string& icon);

}  // namespace vorn::shell
