/*
 * Keeps a recent-file list in a QSettings store. Each constructor builds the store and only then
 * loads the list from it; each change to the list is written back and synced at once. Entries live
 * in the recent section as File1 to File<capacity>.
 */
#include "platform/qt/AppSettings.h"

#include <vector>

namespace vorn {

namespace {

// Keys count from one: index 0 is "File1".
QString fileKey(std::size_t index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

AppSettings::AppSettings(const std::string& applicationTitle, std::size_t recentFileCount)
    : store_(std::make_unique<QSettings>(QSettings::UserScope, QString(kOrganisation),
                                         QString::fromStdString(applicationTitle))),
      recentFiles_(recentFileCount) {
    // Loading needs store_, which is declared, and so built, before recentFiles_.
    loadRecentFiles();
}

AppSettings::AppSettings(const std::string& iniFile, const std::string& applicationTitle,
                         std::size_t recentFileCount)
    : store_(std::make_unique<QSettings>(QString::fromStdString(iniFile), QSettings::IniFormat)),
      recentFiles_(recentFileCount) {
    // An INI file holds one program's settings; the title names its group so
    // that one file can serve several programs, as the user's store does.
    store_->beginGroup(QString::fromStdString(applicationTitle));
    loadRecentFiles();
}

void AppSettings::addRecentFile(const std::string& path) {
    recentFiles_.add(path);
    saveRecentFiles();
}

void AppSettings::removeRecentFile(const std::string& path) {
    if (recentFiles_.remove(path)) saveRecentFiles();
}

bool AppSettings::flush() {
    store_->sync();
    return store_->status() == QSettings::NoError;
}

void AppSettings::loadRecentFiles() {
    store_->beginGroup(QString(kRecentSection));
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < recentFiles_.capacity(); ++i) {
        // A missing key reads as an empty string and is handed to assign like any other.
        paths.push_back(store_->value(fileKey(i)).toString().toStdString());
    }
    store_->endGroup();
    recentFiles_.assign(paths);
}

void AppSettings::saveRecentFiles() {
    store_->beginGroup(QString(kRecentSection));
    const auto& entries = recentFiles_.entries();
    // Keys past the list's length are removed, so a list shortened by removeRecentFile leaves no
    // stale entry: with capacity 4 and two entries, File3 and File4 go.
    for (std::size_t i = 0; i < recentFiles_.capacity(); ++i) {
        if (i < entries.size()) {
            store_->setValue(fileKey(i), QString::fromStdString(entries[i]));
        } else {
            store_->remove(fileKey(i));
        }
    }
    store_->endGroup();
    // Failures here are not reported; flush() gives the store's status.
    store_->sync();
}

}  // namespace vorn
