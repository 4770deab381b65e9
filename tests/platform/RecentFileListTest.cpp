/*
 * These tests check a most-recent-first list of paths capped at the length given to its
 * constructor. Adding a path puts it on top and drops the oldest entry past the cap. A path
 * already listed under another spelling, such as a relative form or one with "..", moves to the
 * top instead of being listed twice. remove reports whether the path was found. assign reloads a
 * stored list. menuTexts numbers the entries with an ampersand mnemonic, doubles literal
 * ampersands and shortens each path through shortenedPath against the current folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RecentFileList.h"

namespace vorn {
namespace {

using Paths = std::vector<std::string>;

// Five paths go into lists capped at 4 and 3, so "a" falls off the first list and "a" and "b" fall
// off the second.
TEST(RecentFileList, KeepsTheNewestUpToItsLengthMostRecentFirst) {
    const Paths opened = {"/data/a.bed", "/data/b.bed", "/data/c.bed", "/data/d.bed",
                          "/data/e.bed"};
    RecentFileList editor(4);
    RecentFileList meshGenerator(3);
    for (const std::string& path : opened) {
        editor.add(path);
        meshGenerator.add(path);
    }
    EXPECT_EQ(editor.entries(),
              (Paths{"/data/e.bed", "/data/d.bed", "/data/c.bed", "/data/b.bed"}));
    EXPECT_EQ(meshGenerator.entries(), (Paths{"/data/e.bed", "/data/d.bed", "/data/c.bed"}));
}

TEST(RecentFileList, AFileAddedAgainMovesToTheTopUnderAnySpelling) {
    RecentFileList list(4);
    list.add("/data/a.bed");
    list.add("/data/b.bed");
    list.add("/data/c.bed");
    // "/data/sub/../a.bed" resolves to "/data/a.bed", so that entry moves to the top in its
    // resolved spelling and the count stays at 3.
    list.add("/data/sub/../a.bed");
    EXPECT_EQ(list.entries(), (Paths{"/data/a.bed", "/data/c.bed", "/data/b.bed"}));

    // A relative path counts as the same file as its absolute form.
    const std::string relative = "reach.bed";
    list.add(relative);
    list.add(absolutePath(relative));
    // The relative path and its absolute form make one entry, which brings the total to 4.
    EXPECT_EQ(list.entries().size(), 4u);
    EXPECT_EQ(list.entries().front(), absolutePath(relative));
    EXPECT_EQ(list.entries().front().front(), '/');
}

TEST(RecentFileList, RemovesAnEntryAndReadsBackAStoredList) {
    RecentFileList list(3);
    list.add("/data/a.bed");
    list.add("/data/b.bed");
    EXPECT_TRUE(list.remove("/data/a.bed"));
    EXPECT_FALSE(list.remove("/data/a.bed"));
    EXPECT_EQ(list.entries(), (Paths{"/data/b.bed"}));

    // The empty string and the second "/x/1.bed" are skipped, and the cap of 3 keeps 1, 2 and 3 in
    // their stored order while 4 is dropped.
    list.assign({"/x/1.bed", "", "/x/2.bed", "/x/1.bed", "/x/3.bed", "/x/4.bed"});
    EXPECT_EQ(list.entries(), (Paths{"/x/1.bed", "/x/2.bed", "/x/3.bed"}));
}

TEST(RecentFileList, MenuTextsAreNumberedShortenedAndEscaped) {
    RecentFileList list(4);
    list.add("/home/user/projects/rivers/north/reaches/upper.bed");  // 49 characters
    list.add("/home/user/R&D/x.bed");
    list.add("/work/here/local.bed");
    EXPECT_EQ(list.menuTexts("/work/here"), (Paths{"&1 local.bed", "&2 /home/user/R&&D/x.bed",
                                                   "&3 /.../north/reaches/upper.bed"}));

    RecentFileList many(10);
    for (int i = 10; i >= 1; --i) many.add("/d/" + std::to_string(i) + ".bed");
    const Paths texts = many.menuTexts("/d");
    EXPECT_EQ(texts.front(), "&1 1.bed");
    // For entries 1 to 9 the mnemonic ampersand goes before the single digit; entry 10 carries it
    // before its last digit, giving "1&0".
    EXPECT_EQ(texts.back(), "1&0 10.bed");
}

TEST(RecentFileList, ShortenedPaths) {
    struct Case {
        std::string path;
        std::string currentFolder;
        std::size_t maxLength;
        std::string shown;
    };
    // A file directly in the current folder is shown by name alone, with or without a trailing
    // slash. Otherwise the full path is shown if it fits maxLength: "/a/b/c.bed" is exactly 10. If
    // not, leading folders give way to "/...": "/.../three/four.bed" is 19 characters and
    // "/.../four.bed" is 13. When even that is too long, the bare name is shown, however long it
    // is.
    const std::vector<Case> cases = {
        {"/a/b/c.bed", "/a/b", 30, "c.bed"},
        {"/a/b/c.bed", "/a/b/", 30, "c.bed"},
        {"/a/b/c.bed", "/a", 30, "/a/b/c.bed"},
        {"/a/b/c.bed", "", 10, "/a/b/c.bed"},
        {"/one/two/three/four.bed", "", 20, "/.../three/four.bed"},
        {"/one/two/three/four.bed", "", 13, "/.../four.bed"},
        {"/one/two/three/four.bed", "", 12, "four.bed"},
        {"/one/two/averyveryverylongname.bed", "", 10, "averyveryverylongname.bed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortenedPath(c.path, c.currentFolder, c.maxLength), c.shown)
            << c.path << " in " << c.currentFolder << " within " << c.maxLength;
    }
}

}  // namespace
}  // namespace vorn
