#include "apps/shell/CommandBuilder.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <stdexcept>

// The icons are compiled into this static library; their registration must be
// called explicitly or the linker drops it.
static void registerShellIcons() { Q_INIT_RESOURCE(icons); }

namespace vorn::shell {

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

QList<QKeySequence> keySequences(const CommandTable& table, CommandId command) {
    QList<QKeySequence> sequences;
    for (const std::string& keys : table.keysOf(command)) {
        sequences.append(QKeySequence::fromString(qText(keys), QKeySequence::PortableText));
    }
    return sequences;
}

QAction* makeAction(const CommandTable& table, const MenuEntry& entry, QMainWindow& window) {
    auto* action = new QAction(qText(entry.text), &window);
    action->setObjectName(QStringLiteral("command%1").arg(entry.command.number()));
    action->setData(entry.command.number());
    // A key shown in the entry's text but not in the key table stays unbound;
    // a bound key not shown in the text is bound all the same.
    action->setShortcuts(keySequences(table, entry.command));
    action->setStatusTip(qText(entry.prompt));
    if (!entry.tip.empty()) action->setToolTip(qText(entry.tip));
    action->setCheckable(entry.checkable);
    action->setEnabled(!entry.inert);
    action->setIconVisibleInMenu(false);
    return action;
}

}  // namespace

QAction* BuiltCommands::action(CommandId command) const {
    if (!command.belongsTo(numbering)) return nullptr;
    auto found = actions.find(command.number());
    return found == actions.end() ? nullptr : found->second;
}

void loadShellResources() {
    static const bool loaded = [] {
        registerShellIcons();
        return true;
    }();
    (void)loaded;
}

BuiltCommands buildCommands(const CommandTable& table, QMainWindow& window) {
    loadShellResources();
    BuiltCommands built;
    built.numbering = table.numbering;
    auto actionFor = [&](const MenuEntry& entry) {
        // Actions are kept by number, which is one command only within one numbering.
        if (!entry.command.belongsTo(table.numbering))
            throw std::logic_error(table.program + "'s table holds " + describe(entry.command) +
                                   ", which is not in its numbering");
        QAction*& action = built.actions[entry.command.number()];
        if (!action) action = makeAction(table, entry, window);
        return action;
    };

    QMenuBar* bar = window.menuBar();
    for (const Menu& menu : table.menus) {
        QMenu* qmenu = bar->addMenu(qText(menu.title));
        for (const MenuEntry& entry : menu.entries) {
            switch (entry.kind) {
                case MenuEntry::Kind::Separator:
                    qmenu->addSeparator();
                    break;
                case MenuEntry::Kind::RecentFiles: {
                    auto* placeholder = new QAction(qText(entry.text), qmenu);
                    placeholder->setStatusTip(qText(entry.prompt));
                    qmenu->addAction(placeholder);
                    built.recentFiles = std::make_unique<RecentFileMenu>(qmenu, placeholder);
                    break;
                }
                case MenuEntry::Kind::Command:
                    qmenu->addAction(actionFor(entry));
                    break;
            }
        }
    }
    // Commands without a menu entry still need an action in the window for
    // their keys to reach them.
    for (const MenuEntry& entry : table.hiddenCommands) window.addAction(actionFor(entry));

    built.toolBar = new QToolBar(QStringLiteral("Toolbar"), &window);
    built.toolBar->setObjectName(QStringLiteral("toolBar"));
    built.toolBar->setIconSize(QSize(16, 16));
    for (const ToolButton& button : table.toolbar) {
        if (button.isGap()) {
            built.toolBar->addSeparator();
            continue;
        }
        QAction* action = built.action(button.command);
        if (!action) continue;
        action->setIcon(QIcon(qText(iconResource(button.icon))));
        built.toolBar->addAction(action);
    }
    window.addToolBar(Qt::TopToolBarArea, built.toolBar);
    return built;
}

}  // namespace vorn::shell
