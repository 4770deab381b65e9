/*
 * Checks that AppSettings keeps a capped, most-recent-first list of recent files in an INI store,
 * with one section per program name, and that a later instance reads the list back. SetUp gives
 * each test its own empty temporary folder and TearDown deletes it. The inner blocks end each
 * writing instance's life before the store is read again.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt/AppSettings.h"
#include "tests/UniqueTempFolder.h"
#include "tests/platform/qt/OffscreenGui.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

class AppSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testing::uniqueTempFolder("vorn_settings");
        fs::create_directories(folder);
        ini = (folder / "settings.ini").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string ini;
};

TEST_F(AppSettingsTest, RecentFilesSurviveIntoTheNextRunInTheirOwnSection) {
    {
        AppSettings editor(ini, "Vorn_Bed", 4);
        for (const char* name : {"/r/a.bed", "/r/b.bed", "/r/c.bed", "/r/d.bed", "/r/e.bed"}) {
            editor.addRecentFile(name);
        }
        // The same file spelled through "x/..": after a to e with a cap of 4 the list is e, d, c,
        // b, and this moves c to the front as "/r/c.bed" (c, e, d, b) instead of adding a fifth
        // entry.
        editor.addRecentFile("/r/x/../c.bed");
    }
    AppSettings again(ini, "Vorn_Bed", 4);
    EXPECT_EQ(again.recentFiles().entries(),
              (Paths{"/r/c.bed", "/r/e.bed", "/r/d.bed", "/r/b.bed"}));

    // The keys as the store holds them, most recent first.
    QSettings raw(QString::fromStdString(ini), QSettings::IniFormat);
    raw.beginGroup("Vorn_Bed");
    raw.beginGroup("Recent File List");
    // Entries are numbered keys File1 to FileN under "Vorn_Bed/Recent File List".
    EXPECT_EQ(raw.childKeys(), QStringList({"File1", "File2", "File3", "File4"}));
    EXPECT_EQ(raw.value("File1").toString(), QString("/r/c.bed"));
    EXPECT_EQ(raw.value("File4").toString(), QString("/r/b.bed"));
}

TEST_F(AppSettingsTest, ARemovedEntryStaysRemovedAndProgramsKeepTheirOwnLists) {
    {
        AppSettings mesh(ini, "VornMesh", 3);
        for (const char* name : {"/m/1.bed", "/m/2.bed", "/m/3.bed", "/m/4.bed", "/m/5.bed"}) {
            mesh.addRecentFile(name);
        }
        // With a cap of 3 the list after 1 to 5 is 5, 4, 3; removing 4 leaves 5, 3.
        mesh.removeRecentFile("/m/4.bed");
        AppSettings ice(ini, "Vorn_Ice", 4);
        ice.addRecentFile("/i/glacier.ice");
    }
    EXPECT_EQ(AppSettings(ini, "VornMesh", 3).recentFiles().entries(),
              (Paths{"/m/5.bed", "/m/3.bed"}));
    EXPECT_EQ(AppSettings(ini, "Vorn_Ice", 4).recentFiles().entries(), (Paths{"/i/glacier.ice"}));

    // A shorter list read from a longer one's store keeps the newest.
    EXPECT_EQ(AppSettings(ini, "VornMesh", 1).recentFiles().entries(), (Paths{"/m/5.bed"}));

    QSettings raw(QString::fromStdString(ini), QSettings::IniFormat);
    // Only two entries remain after the removal, so no stale third key may be left behind in the
    // store.
    EXPECT_FALSE(raw.contains("VornMesh/Recent File List/File3"));
}

TEST_F(AppSettingsTest, AnUnwritableStoreIsReported) {
    // A directory at the INI path makes writing the store fail.
    fs::create_directories(folder / "blocked.ini");  // a folder where the file should be
    AppSettings settings((folder / "blocked.ini").string(), "Vorn_Bed", 4);
    settings.addRecentFile("/r/a.bed");
    EXPECT_FALSE(settings.flush());
}

}  // namespace
}  // namespace vorn
