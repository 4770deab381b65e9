// Point files in the editors: Import and Open tell them from topography files
// by their contents, read them as `vorn triangulate` does, ask for the columns
// of a CSV file whose header does not name them, and refuse anything else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../UniqueTempFolder.h"
#include "editors/BedDoc.h"
#include "editors/IceDoc.h"
#include "model/IceNode.h"
#include "model/ShallowNode.h"
#include "model/TopographyFile.h"
#include "platform/ScriptedPrompter.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = std::string(VORN_TEST_DATA) + "/../../examples";

class PointImportTest : public ::testing::Test {
protected:
    PointImportTest() {
        folder = vorn::testing::uniqueTempFolder("vorn_pointimport");
        fs::create_directories(folder);
        bed.onNewDocument();
        bed.setUndoEnabled(true);
    }
    ~PointImportTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    struct Xyz {
        double x, y, z;
        bool operator==(const Xyz&) const = default;
    };
    static std::vector<Xyz> pointsOf(const Tin& tin) {
        std::vector<Xyz> points;
        for (const Node* n : each<Node>(tin.nodes)) points.push_back({n->x, n->y, n->z});
        return points;
    }

    fs::path folder;
    ScriptedPrompter user;
    CVorn_BedDoc bed{user};
};

// The sample's survey as x y z text: every node of reach.bed at its place,
// where reading it as a bed file made half as many nodes on a vertical line.
TEST_F(PointImportTest, TheSampleSurveyAsTextGivesEveryPoint) {
    user.answer(kExamples + "/reach_points.txt");
    bed.importTopography();
    EXPECT_EQ(user.messages(), std::vector<std::string>{});
    ASSERT_EQ(bed.tin()->nodes.count(), 4554);

    Shallow physics;
    Tin reach(physics);
    ASSERT_TRUE(readTopographyFile(kExamples + "/reach.bed", reach).ok());
    EXPECT_EQ(pointsOf(*bed.tin()), pointsOf(reach));
    std::int32_t number = 0;
    for (const Node* n : each<Node>(bed.tin()->nodes)) {
        ASSERT_EQ(static_cast<const ShallowNode*>(n)->roughness, 0.1);  // the physics' default
        ASSERT_EQ(n->number, ++number);
    }

    // One undo step, and the bed file is still read as a bed file.
    EXPECT_EQ(bed.undoStack().undoText(), "Import");
    bed.undoStack().undo();
    EXPECT_EQ(bed.tin()->nodes.count(), 0);
    ASSERT_TRUE(bed.importTopography(kExamples + "/reach.bed"));
    EXPECT_EQ(bed.tin()->breaklines.count() > 0, true);
}

TEST_F(PointImportTest, CsvColumnsByHeaderOrByTheForm) {
    ASSERT_TRUE(
        bed.importTopography(write("named.csv", "Elevation,Northing,Easting\n3,2,1\n6,5,4\n")));
    EXPECT_EQ(pointsOf(*bed.tin()), (std::vector<Xyz>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_TRUE(user.shown().empty());

    // Unnamed columns: the form asks, offering the header's names.
    const std::string unnamed = write("unnamed.csv", "id,h,e,n\n1,30,10,20\n2,60,40,50\n");
    user.answer(unnamed).answer("3").answer("4").answer("2");
    bed.importTopography();
    ASSERT_EQ(user.shown().size(), 4u);  // the file, then one number each
    EXPECT_EQ(user.shown()[1].caption, "Columns of unnamed.csv");
    EXPECT_NE(user.shown()[1].text.find("1 id, 2 h, 3 e, 4 n"), std::string::npos);
    EXPECT_EQ(pointsOf(*bed.tin()),
              (std::vector<Xyz>{{1, 2, 3}, {4, 5, 6}, {10, 20, 30}, {40, 50, 60}}));

    // A column past the last is refused by the form; Cancel imports nothing.
    user.answer(unnamed).answer("5").cancel();
    bed.importTopography();
    EXPECT_NE(user.messages().back().find("at least 1 and at most 4"), std::string::npos);
    EXPECT_EQ(bed.tin()->nodes.count(), 4);
}

TEST_F(PointImportTest, SkippedLinesAreReportedAndOtherFilesRefused) {
    ASSERT_TRUE(bed.importTopography(write("some.xyz", "1 2 3\n4 5\n7 8 9\nnan 1 2\n")));
    EXPECT_EQ(bed.tin()->nodes.count(), 2);
    EXPECT_EQ(user.messages().back(), "Skipped 2 line(s) that hold no point in " +
                                          (folder / "some.xyz").string() +
                                          " (the first is line 2); 2 point(s) were read.");

    const std::string binary = write("photo.txt", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12));
    EXPECT_FALSE(bed.importTopography(binary));
    EXPECT_EQ(user.messages().back(),
              "Cannot read " + binary +
                  ": it is neither a topography file nor a point file (x y z per line, or CSV "
                  "with a header), and GDAL reads no raster or vector data from it; it holds "
                  "binary data, not lines of text.");
    EXPECT_FALSE(bed.onOpenDocument(binary));
    EXPECT_EQ(bed.tin()->nodes.count(), 2);  // neither changed the document
}

TEST_F(PointImportTest, OpenReadsAPointFileIntoANewUntitledFile) {
    bed.addNodeAt(0, 0);
    const std::string survey = write("survey.csv", "a,b,c,d\n1,2,3,4\n5,6,7,8\n9,1,2,3\n");
    user.answer("2").answer("3").answer("4");
    ASSERT_TRUE(bed.onOpenDocument(survey));
    EXPECT_EQ(pointsOf(*bed.tin()), (std::vector<Xyz>{{2, 3, 4}, {6, 7, 8}, {1, 2, 3}}));
    EXPECT_EQ(bed.title(), "survey.csv");
    EXPECT_EQ(bed.path(), "");  // Save asks where the bed file goes
    EXPECT_FALSE(bed.modified());

    // The ice editor: the third number is the thickness, roughness the default.
    ScriptedPrompter iceUser;
    CVorn_IceDoc ice(iceUser);
    ice.onNewDocument();
    ASSERT_TRUE(ice.onOpenDocument(write("cover.xyz", "10 20 0.75\n")));
    const auto* node = static_cast<const IceNode*>(ice.tin()->nodes.head());
    EXPECT_EQ(node->thickness, 0.75);
    EXPECT_EQ(node->iceRoughness, 0.1);
}

}  // namespace
}  // namespace vorn
