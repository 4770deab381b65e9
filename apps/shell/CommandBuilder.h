#pragma once
// Builds a program's menu bar, keys and toolbar from its command table. Each
// command gets one QAction, shared by its menu entry, its keys and its
// toolbar button; the window connects handlers to the actions.
#include <map>
#include <memory>

#include "apps/shell/CommandTable.h"
#include "apps/shell/RecentFileMenu.h"

class QAction;
class QMainWindow;
class QToolBar;

namespace vorn::shell {

struct BuiltCommands {
    // Every command of the table's menus, hidden commands and keys, by number.
    // Inert commands are there too, disabled.
    std::map<int, QAction*> actions;
    // The table's numbering, which tells whose enum the numbers are read in.
    CommandSet numbering = CommandSet::None;
    QToolBar* toolBar = nullptr;
    // Null when the table has no recent-file entry.
    std::unique_ptr<RecentFileMenu> recentFiles;

    // The command's action; null when the table lacks it, also when the id
    // is another program's whose number the table happens to use.
    QAction* action(CommandId command) const;
};

// Fills the window's menu bar and adds a toolbar at the top (16 x 16 icons).
// Actions belong to the window; the returned recent-file list must not
// outlive it. Throws std::logic_error when an entry's id is neither the
// frame's nor of the table's numbering.
BuiltCommands buildCommands(const CommandTable& table, QMainWindow& window);

// Makes the toolbar icons available as resources (":/icons/...").
void loadShellResources();

}  // namespace vorn::shell
