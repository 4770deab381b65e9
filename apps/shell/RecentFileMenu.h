#pragma once
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace vorn::shell {

// The recent files of the File menu: numbered entries ("&1 path") listed in
// place of the "Recent File" placeholder, which shows, disabled, only while
// the list is empty. The window keeps the list (settings, opens and saves)
// and hands it over whole after every change.
class RecentFileMenu {
public:
    RecentFileMenu(QMenu* menu, QAction* placeholder);
    RecentFileMenu(const RecentFileMenu&) = delete;
    RecentFileMenu& operator=(const RecentFileMenu&) = delete;
    ~RecentFileMenu();

    void setFiles(const QStringList& paths);
    const QStringList& files() const { return files_; }
    // Runs with the chosen path when a numbered entry is triggered.
    void onChosen(std::function<void(const QString&)> handler);

    QAction* placeholder() const { return placeholder_; }
    // The numbered entries, in list order.
    QList<QAction*> fileActions() const;

private:
    QPointer<QMenu> menu_;
    QPointer<QAction> placeholder_;
    QStringList files_;
    std::vector<QPointer<QAction>> fileActions_;
    std::function<void(const QString&)> chosen_;
};

}  // namespace vorn::shell
