// The numbers of an image export: the properties dialog, the export surface,
// the crop and the georeference.
#include <gtest/gtest.h>

#include "render/ExportLayout.h"

namespace vorn {
namespace {

TEST(ExportLayout, FormatFollowsTheLowerCasedExtension) {
    struct Case {
        const char* path;
        ExportFormat format;
    } cases[] = {{"map.TIF", ExportFormat::Tiff},     {"a/b.tiff", ExportFormat::Tiff},
                 {"shot.JPeG", ExportFormat::Jpeg},   {"shot.jpg", ExportFormat::Jpeg},
                 {"x.emf", ExportFormat::Emf},        {"x.svg", ExportFormat::Svg},
                 {"x.pdf", ExportFormat::Pdf},        {"x.png", ExportFormat::Png},
                 {"folder.d/name", ExportFormat::Unknown}, {"noextension", ExportFormat::Unknown}};
    for (const Case& c : cases) EXPECT_EQ(exportFormatOf(c.path), c.format) << c.path;
}

TEST(ExportLayout, DialogEstimatesAndCalculates) {
    ExportImageSettings s = ExportImageSettings::opened(0.98765, 1000, 800, "jpg");
    EXPECT_DOUBLE_EQ(s.distance, 0.988);
    EXPECT_EQ(s.width, 1000);
    EXPECT_EQ(s.height, 800);
    // A JPEG is estimated at a tenth of 3 bytes per pixel.
    EXPECT_NEAR(s.megabytes, 1000.0 * 800 * 3 / 1024 / 1024 / 10, 1e-12);
    EXPECT_NEAR(estimatedMegabytes(1000, 800, "tiff"), 2.288818, 1e-6);

    // Without an edited distance only the estimate is refreshed.
    s.distance = 0.5;
    s.calculate(false, 1000.0, 1.25, "tif");
    EXPECT_EQ(s.width, 1000);
    EXPECT_NEAR(s.megabytes, 2.288818, 1e-6);
    // Halving the distance doubles the width for the same plot.
    s.distance = 1.0;
    s.calculate(true, 1000.0, 1.25, "tif");
    EXPECT_EQ(s.width, 1000);
    EXPECT_EQ(s.height, 800);
    s.distance = 0.5;
    s.calculate(true, 1000.0, 1.25, "tif");
    EXPECT_EQ(s.width, 2000);
    EXPECT_EQ(s.height, 1600);
    // A distance of 0 cannot give a size: the numbers stay.
    s.distance = 0;
    s.calculate(true, 1000.0, 1.25, "tif");
    EXPECT_EQ(s.width, 2000);
}

TEST(ExportLayout, EnlargementAndSurface) {
    const ExportRaster wide = ExportRaster::forImage(2500, 2000, 1000);
    EXPECT_DOUBLE_EQ(wide.scaling.enlargement, 2.5);
    EXPECT_EQ(wide.scaling.wholeEnlargement, 2);
    EXPECT_EQ(wide.surfaceWidth(), 2700);
    EXPECT_EQ(wide.surfaceHeight(), 2200);
    const PassSurface surface = wide.passSurface();
    EXPECT_EQ(surface.target, DrawTarget::ExportImage);
    EXPECT_EQ(surface.logicalWidth, 2500 * 15);
    EXPECT_EQ(surface.logicalHeight, -2000 * 15);

    const ExportRaster small = ExportRaster::forImage(600, 400, 1000);
    EXPECT_LT(small.scaling.enlargement, 1.0);
    EXPECT_EQ(small.scaling.wholeEnlargement, 1);
    EXPECT_EQ(ExportRaster::forImage(9000, 10, 1000).scaling.wholeEnlargement, 3);
}

TEST(ExportLayout, CropKeepsThePlotAndTheAnnotationShown) {
    const ExportRaster raster = ExportRaster::forImage(2000, 1500, 1000);  // whole enlargement 2
    const CanvasRect plot{300, 100, 1700, 1300};
    struct Case {
        CropAnnotation annotation;
        CanvasRect expected;
    } cases[] = {
        // The mesh generator keeps the plot alone, and so do editors without annotation.
        {{false, false, true, false}, {300, 100, 1700, 1300}},
        {{false, false, false, false}, {300, 100, 1700, 1300}},
        // Axes: base + 360 left (48 px), base + 720 right (72), base top (24), base + 360 bottom (48).
        {{true, false, false, false}, {252, 76, 1772, 1348}},
        // Legend column: base + 1440 left (120 px), base right, base + 360 top, base bottom.
        {{false, true, false, false}, {180, 52, 1724, 1324}},
        // The bed editor's column grows with the whole-number enlargement: 360 + 2880 twips.
        {{false, true, false, true}, {84, 52, 1724, 1324}},
    };
    for (const Case& c : cases) EXPECT_EQ(cropRectangle(plot, c.annotation, raster), c.expected);
    // Nothing beyond the rendering is kept.
    const CanvasRect edge{10, 5, 2150, 1690};
    EXPECT_EQ(cropRectangle(edge, {true, true, false, true}, raster),
              (CanvasRect{0, 0, 2199, 1699}));
}

TEST(ExportLayout, GeoReferenceOfTheCropCorner) {
    const ExportRaster raster = ExportRaster::forImage(1000, 1000, 1000);
    ViewMapping mapping;
    mapping.box = WorldBox{500000, 4000000, 501000, 4001000};
    // Logical (0, 0) at world (499990, 4001010), 2/15 m per twip: 2 m per pixel.
    mapping.transform = ViewTransform{499990.0, 4001010.0, 2.0 / 15};
    const CanvasRect plot{5, 5, 505, 505};
    const GeoReference g = exportGeoReference(plot, CanvasRect{2, 3, 505, 505}, mapping, raster);
    EXPECT_DOUBLE_EQ(g.pixelSizeX, 2.0);
    EXPECT_DOUBLE_EQ(g.pixelSizeY, 2.0);
    EXPECT_DOUBLE_EQ(g.originX, 499990.0 + 2 * 2.0);
    EXPECT_DOUBLE_EQ(g.originY, 4001010.0 - 3 * 2.0);
}

}  // namespace
}  // namespace vorn
