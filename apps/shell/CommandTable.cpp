/*
 * Looks up entries and keys in a program's command table, and makes the entries the tables are
 * built from. Checkable, inert, Undo/Redo and recent-file entries all start from commandEntry and
 * change one field, while a separator is a bare entry of its own kind.
 */
#include "apps/shell/CommandTable.h"

#include <utility>

namespace vorn::shell {

const MenuEntry* CommandTable::find(CommandId command) const {
    // An id of another program's enum is refused before the search, so a bed id whose number a
    // mesh table also uses finds nothing there.
    if (!command.belongsTo(numbering)) return nullptr;
    for (const Menu& menu : menus) {
        for (const MenuEntry& entry : menu.entries) {
            if (!entry.isSeparator() && entry.command == command) return &entry;
        }
    }
    for (const MenuEntry& entry : hiddenCommands) {
        if (entry.command == command) return &entry;
    }
    return nullptr;
}

// No numbering check is needed here: ids compare by set and number, so only the same id matches,
// and an unbound command gives an empty list.
std::vector<std::string> CommandTable::keysOf(CommandId command) const {
    std::vector<std::string> found;
    for (const KeyBinding& binding : keys) {
        if (binding.command == command) found.push_back(binding.keys);
    }
    return found;
}

MenuEntry commandEntry(std::string text, CommandId command, std::string prompt, std::string tip) {
    MenuEntry entry;
    entry.text = std::move(text);
    entry.command = command;
    entry.prompt = std::move(prompt);
    entry.tip = std::move(tip);
    return entry;
}

MenuEntry checkEntry(std::string text, CommandId command, std::string prompt, std::string tip) {
    MenuEntry entry = commandEntry(std::move(text), command, std::move(prompt), std::move(tip));
    entry.checkable = true;
    return entry;
}

MenuEntry inertEntry(std::string text, CommandId command, std::string prompt, std::string tip) {
    MenuEntry entry = commandEntry(std::move(text), command, std::move(prompt), std::move(tip));
    entry.inert = true;
    return entry;
}

MenuEntry undoEntry() {
    return commandEntry("&Undo\tCtrl+Z", FrameCommand::Undo, "Undo the last action", "Undo");
}

MenuEntry redoEntry() {
    return commandEntry("&Redo\tCtrl+Y", FrameCommand::Redo, "Redo the previously undone action",
                        "Redo");
}

MenuEntry separator() {
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::Separator;
    return entry;
}

MenuEntry recentFilesEntry() {
    MenuEntry entry = commandEntry("Recent File", FrameCommand::RecentFile, "Open this document");
    // Keeps the RecentFile id and prompt of a command entry but changes its kind, so the builder
    // puts a placeholder there instead of an action.
    entry.kind = MenuEntry::Kind::RecentFiles;
    return entry;
}

std::string iconResource(const std::string& icon) { return ":/icons/" + icon + ".svg"; }

}  // namespace vorn::shell
