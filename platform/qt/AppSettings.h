#pragma once
#include <QSettings>
#include <memory>
#include <string>

#include "platform/RecentFileList.h"

namespace vorn {

// A program's settings store and its recent-file list. The store is the
// user's own, under the organisation "Local AppWizard-Generated Applications"
// and the program's title; the list lives in its section "Recent File List"
// as "File1".."FileN", most recent first. Every change of the list is written
// at once, so a crash loses none of it.
class AppSettings {
public:
    static constexpr const char* kOrganisation = "Local AppWizard-Generated Applications";
    static constexpr const char* kRecentSection = "Recent File List";

    // The user's store for the program titled `applicationTitle`.
    AppSettings(const std::string& applicationTitle, std::size_t recentFileCount);
    // A store in the given INI file instead (tests, portable installs); the
    // program's settings sit in a group named by its title.
    AppSettings(const std::string& iniFile, const std::string& applicationTitle,
                std::size_t recentFileCount);

    const RecentFileList& recentFiles() const { return recentFiles_; }
    // After a successful open or save.
    void addRecentFile(const std::string& path);
    // After an entry of the list failed to open.
    void removeRecentFile(const std::string& path);

    // The store itself, for the program's other settings.
    QSettings& store() { return *store_; }
    // Writes pending changes to disk; false when the store cannot be written.
    bool flush();

private:
    void loadRecentFiles();
    void saveRecentFiles();

    std::unique_ptr<QSettings> store_;
    RecentFileList recentFiles_;
};

}  // namespace vorn
