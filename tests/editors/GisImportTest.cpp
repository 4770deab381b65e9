// Imports through GDAL in the editors: a DEM's cells become exact survey
// points, lines breaklines, polygons boundary loops in the editors' turning
// sense, and the coordinate system follows the document into its .prj.
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../UniqueTempFolder.h"
#include "editors/BedDoc.h"
#include "gis/Crs.h"
#include "model/Node.h"
#include "model/Segment.h"
#include "platform/ScriptedPrompter.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

class GisImportTest : public ::testing::Test {
protected:
    GisImportTest() {
        GDALAllRegister();
        folder = vorn::testing::uniqueTempFolder("vorn_gisimport");
        fs::create_directories(folder);
        bed.onNewDocument();
    }
    ~GisImportTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // A 40 x 30 GeoTIFF in EPSG:25833, 2 m cells, with a nodata corner.
    std::string writeDem(const std::string& name) {
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
        GDALDataset* d = driver->Create(path(name).c_str(), 40, 30, 1, GDT_Float32, nullptr);
        double transform[6] = {500000, 2, 0, 5000060, 0, -2};
        d->SetGeoTransform(transform);
        OGRSpatialReference srs;
        srs.importFromEPSG(25833);
        d->SetSpatialRef(&srs);
        d->GetRasterBand(1)->SetNoDataValue(-9999);
        cells.resize(40 * 30);
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 40; ++c)
                cells[r * 40 + c] = (c < 3 && r < 3)
                                        ? -9999.0f
                                        : static_cast<float>(100 + 0.1 * c + std::sin(r * 0.4) * 2);
        EXPECT_EQ(d->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, 40, 30, cells.data(), 40, 30,
                                                GDT_Float32, 0, 0, nullptr),
                  CE_None);
        GDALClose(d);
        return path(name);
    }

    std::string writeText(const std::string& name, const std::string& text) {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    std::vector<float> cells;
    fs::path folder;
    ScriptedPrompter user;
    CVorn_BedDoc bed{user};
};

// Twice the signed area of a boundary loop walked along its segments.
double loopArea(const std::vector<const Segment*>& loop) {
    double sum = 0;
    for (const Segment* s : loop)
        sum += s->nodes[0]->x * s->nodes[1]->y - s->nodes[1]->x * s->nodes[0]->y;
    return sum;
}

TEST_F(GisImportTest, DemCellsBecomeExactPointsAndTheSystemIsKept) {
    const std::string dem = writeDem("dem.tif");
    GisImportOptions options;
    options.thinning.maxError = 0.05;
    ASSERT_TRUE(bed.importTopography(dem, options));
    const std::int32_t kept = bed.tin()->nodes.count();
    EXPECT_GT(kept, 3);
    EXPECT_LT(kept, 40 * 30 - 9);
    for (const Node* n : each<Node>(bed.tin()->nodes)) {
        // Every point is a cell centre with that cell's value, never a nodata cell.
        const double c = (n->x - 500000) / 2 - 0.5, r = (5000060 - n->y) / 2 - 0.5;
        ASSERT_EQ(c, std::floor(c));
        ASSERT_EQ(r, std::floor(r));
        const float value = cells[static_cast<int>(r) * 40 + static_cast<int>(c)];
        ASSERT_NE(value, -9999.0f);
        ASSERT_EQ(n->z, static_cast<double>(value));
    }
    EXPECT_EQ(user.messages().back(), "Imported " + std::to_string(kept) +
                                          " points from the 1200 cells of " + dem +
                                          "; 9 cells have no elevation.");
    EXPECT_EQ(gis::crsName(bed.crs()), "ETRS89 / UTM zone 33N (EPSG:25833)");

    // The system goes into a .prj beside the saved file and comes back on Open.
    ASSERT_TRUE(bed.onSaveDocument(path("dem.bed")));
    ASSERT_TRUE(fs::exists(path("dem.prj")));
    bed.onNewDocument();
    EXPECT_EQ(bed.crs(), "");
    ASSERT_TRUE(bed.onOpenDocument(path("dem.bed")));
    std::string error;
    EXPECT_TRUE(gis::sameCrs(bed.crs(), gis::crsFromUserText("EPSG:25833", error)));

    // Every fifth cell of every fifth row, as File > Import's form asks.
    bed.onNewDocument();
    user.answer(dem).answer("5").answer("0");
    bed.importTopography();
    EXPECT_EQ(bed.tin()->nodes.count(), 8 * 6 - 1);  // less the nodata corner cell
}

TEST_F(GisImportTest, PolygonsBecomeLoopsAndLinesBreaklines) {
    // The exterior ring comes clockwise and the hole counter-clockwise: both
    // are turned round. The line carries z; the polygon takes the attribute.
    const std::string features = writeText("features.geojson", R"({"type":"FeatureCollection",
"features":[
{"type":"Feature","properties":{"h":7.5},"geometry":{"type":"Polygon","coordinates":[
 [[0,0],[0,100],[100,100],[100,0],[0,0]],
 [[40,40],[60,40],[60,60],[40,60],[40,40]]]}},
{"type":"Feature","properties":{"h":1},"geometry":{"type":"LineString","coordinates":[
 [10,10,5],[20,10,6],[20,10,6],[30,15,7]]}},
{"type":"Feature","properties":{"h":1},"geometry":{"type":"Point","coordinates":[1,2]}}]})");
    GisImportOptions options;
    options.zField = "h";
    ASSERT_TRUE(bed.importTopography(features, options));
    const Tin& tin = *bed.tin();
    EXPECT_EQ(tin.boundarySegments.count(), 8);
    std::vector<const Segment*> exterior, island;
    for (const Segment* s : each<Segment>(tin.boundarySegments))
        (exterior.size() < 4 ? exterior : island).push_back(s);
    EXPECT_GT(loopArea(exterior), 0);          // counter-clockwise
    EXPECT_LT(loopArea(island), 0);            // clockwise
    EXPECT_EQ(tin.breaklines.count(), 8 + 2);  // the repeated vertex made no segment
    for (const Node* n : each<Node>(tin.nodes)) {
        // The polygon and the line take their attribute, over the geometry's z.
        const double expected = n->x == 0 || n->x == 100 ? 7.5 : n->x == 30 ? 1.0 : n->z;
        EXPECT_EQ(n->z, expected);
    }
    EXPECT_EQ(user.messages().back(),
              "Imported from " + features +
                  ": 10 breakline segments, 2 boundary loops (1 island), 11 nodes. Not imported: "
                  "1 feature(s) without a line or polygon (or without the attribute).");

    // Without the attribute and with no triangulation to drape on, nothing is added.
    EXPECT_FALSE(bed.importTopography(features));
    EXPECT_EQ(user.messages().back(),
              "The lines of " + features +
                  " carry no elevation: name the attribute that holds it, or triangulate a "
                  "surface to drape them on first.");
    EXPECT_EQ(bed.tin()->nodes.count(), 11);
}

// The outline drawn through surveyed points, as a survey that ends at its
// loop has it: each vertex becomes a node on top of a survey point, which a
// triangulation sets aside. The loop and its breaklines stay whole on the
// survey points, and a save keeps them.
TEST_F(GisImportTest, AnOutlineThroughSurveyPointsStaysWholeOnThem) {
    std::string points;
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x)
            points +=
                std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(100 + x) + "\n";
    ASSERT_TRUE(bed.importTopography(writeText("survey.txt", points)));
    ASSERT_TRUE(bed.importTopography(writeText("outline.geojson", R"({"type":"FeatureCollection",
"features":[{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[
 [[2,2,102],[8,2,108],[8,8,108],[2,8,102],[2,2,102]]]}}]})"),
                                     GisImportOptions{}));
    ASSERT_EQ(bed.tin()->nodes.count(), 121 + 4);

    ASSERT_TRUE(bed.triangulate());
    const Tin& tin = *bed.tin();
    EXPECT_EQ(tin.setAsideNodes.count(), 4);
    // Each side of the outline in six pieces, at the survey points on it.
    EXPECT_EQ(tin.breaklines.count(), 4 * 6);
    ASSERT_EQ(tin.boundarySegments.count(), 4);
    std::vector<const Segment*> loop;
    for (const Segment* s : each<Segment>(tin.boundarySegments)) {
        EXPECT_NE(s->nodes[0]->status, kDeleted);
        loop.push_back(s);
    }
    EXPECT_EQ(loopArea(loop), 2 * 36.0);

    const std::string saved = path("saved.bed");
    ASSERT_TRUE(bed.onSaveDocument(saved));
    CVorn_BedDoc reopened{user};
    ASSERT_TRUE(reopened.onOpenDocument(saved));
    EXPECT_EQ(reopened.tin()->nodes.count(), 121);
    EXPECT_EQ(reopened.tin()->breaklines.count(), 4 * 6);
    EXPECT_EQ(reopened.tin()->boundarySegments.count(), 4);
}

TEST_F(GisImportTest, SourcesInAnotherSystemAreRefusedOrReprojected) {
    ASSERT_TRUE(
        bed.importTopography(writeDem("dem.tif"), GisImportOptions{{20, 0}, {}, false, {}}));
    const std::int32_t before = bed.tin()->nodes.count();
    // A line in geographic degrees, with z.
    const std::string wgs84 = writeText("line.geojson", R"({"type":"FeatureCollection",
"features":[{"type":"Feature","properties":{},"geometry":{"type":"LineString",
"coordinates":[[15.0,45.1,3],[15.001,45.1,4]]}}]})");
    EXPECT_FALSE(bed.importTopography(wgs84));
    EXPECT_EQ(user.messages().back(),
              wgs84 +
                  " is in WGS 84 (EPSG:4979), but the document is in ETRS89 / UTM zone 33N "
                  "(EPSG:25833). Reproject it to the document's system first (vorn import "
                  "--to).");
    EXPECT_EQ(bed.tin()->nodes.count(), before);

    std::string error;
    GisImportOptions to;
    to.targetCrs = gis::crsFromUserText("EPSG:25833", error);
    ASSERT_TRUE(bed.importTopography(wgs84, to));
    ASSERT_EQ(bed.tin()->nodes.count(), before + 2);
    int seen = 0;
    for (const Node* n : each<Node>(bed.tin()->nodes)) {
        if (seen++ < before) continue;
        // 15 degrees east is the zone's central meridian: easting 500000.
        EXPECT_NEAR(n->x, seen == before + 1 ? 500000.0 : 500078.8, 0.5);
        EXPECT_NEAR(n->y, 4994059.2, 0.5);  // 0.9996 of the meridian arc
    }
}

// The system an import brought goes with its undo, and so does the .prj a
// save wrote for it; a .prj that names no system is not ours to remove.
TEST_F(GisImportTest, UndoOfAnImportTakesBackItsSystemAndItsSidecar) {
    bed.setUndoEnabled(true);
    const std::string dem = writeDem("dem.tif");
    ASSERT_TRUE(bed.importTopography(dem, GisImportOptions{{10, 0}, {}, false, {}}));
    const std::string imported = bed.crs();
    ASSERT_EQ(gis::crsName(imported), "ETRS89 / UTM zone 33N (EPSG:25833)");
    ASSERT_TRUE(bed.onSaveDocument(path("reach.bed")));
    ASSERT_TRUE(fs::exists(path("reach.prj")));

    bed.undoStack().undo();
    EXPECT_EQ(bed.crs(), "");
    EXPECT_EQ(bed.tin()->nodes.count(), 0);
    ASSERT_TRUE(bed.onSaveDocument(path("reach.bed")));
    EXPECT_FALSE(fs::exists(path("reach.prj")));
    ASSERT_TRUE(bed.onOpenDocument(path("reach.bed")));
    EXPECT_EQ(bed.crs(), "");

    ASSERT_TRUE(bed.importTopography(dem, GisImportOptions{{10, 0}, {}, false, {}}));
    bed.undoStack().undo();
    bed.undoStack().redo();
    EXPECT_EQ(bed.crs(), imported);

    bed.onNewDocument();
    writeText("reach.prj", "not a system");
    ASSERT_TRUE(bed.onSaveDocument(path("reach.bed")));
    EXPECT_TRUE(fs::exists(path("reach.prj")));
}

}  // namespace
}  // namespace vorn
