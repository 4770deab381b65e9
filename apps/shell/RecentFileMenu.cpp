/*
 * Keeps the numbered recent-file actions of the File menu in step with a list that is handed over
 * whole. Each setFiles deletes the previous actions and inserts fresh ones before the placeholder.
 * The actions are held through QPointer, so ones the menu has already destroyed are skipped.
 * Triggering an action calls the handler set by onChosen with that action's own copy of the path.
 */
#include "apps/shell/RecentFileMenu.h"

#include <QAction>
#include <QMenu>
#include <utility>

namespace vorn::shell {

RecentFileMenu::RecentFileMenu(QMenu* menu, QAction* placeholder)
    : menu_(menu), placeholder_(placeholder) {
    if (placeholder_) placeholder_->setEnabled(false);
}

RecentFileMenu::~RecentFileMenu() {
    // The entries call back into this object, so they go with it.
    for (const QPointer<QAction>& action : fileActions_) delete action.data();
}

QList<QAction*> RecentFileMenu::fileActions() const {
    QList<QAction*> actions;
    for (const QPointer<QAction>& action : fileActions_) {
        if (action) actions.append(action.data());
    }
    return actions;
}

void RecentFileMenu::setFiles(const QStringList& paths) {
    files_ = paths;
    // If the menu has already destroyed an action, the QPointer's data() is null and deleting it
    // does nothing.
    for (const QPointer<QAction>& action : fileActions_) delete action.data();
    fileActions_.clear();
    // Without a menu or placeholder, the list is kept in files_ but nothing is shown.
    if (!menu_ || !placeholder_) return;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // '&' in a path must stay visible rather than become a mnemonic.
        QString label = QStringLiteral("&%1 %2").arg(i + 1).arg(
            QString(paths[i]).replace(u'&', QStringLiteral("&&")));
        auto* action = new QAction(label, menu_);
        const QString path = paths[i];
        // The path is captured by value, and menu_ is the connection's context, so the connection
        // ends with the menu. chosen_ is read at trigger time, so a handler set after setFiles
        // still applies.
        QObject::connect(action, &QAction::triggered, menu_, [this, path] {
            if (chosen_) chosen_(path);
        });
        menu_->insertAction(placeholder_, action);
        fileActions_.emplace_back(action);
    }
    placeholder_->setVisible(paths.isEmpty());
}

void RecentFileMenu::onChosen(std::function<void(const QString&)> handler) {
    chosen_ = std::move(handler);
}

}  // namespace vorn::shell
