// The sampling behind the grid, section and extract-points CSV files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CsvTestSupport.h"
#include "editors/CsvExtracts.h"
#include "model/Node.h"
#include "model/Triangle.h"

namespace vorn {
namespace {

using testing::fixture;
using testing::readBytes;
using testing::ScratchFolder;
using testing::SquareTin;

std::string rows(const CsvSamples& samples, CsvColumns columns = {}) {
    std::string out;
    if (samples.points) WriteCsvRows(samples.points->nodes, columns, out);
    return out;
}

std::string firstRows(const std::string& text, int count) {
    std::size_t end = 0;
    for (int k = 0; k < count && end != std::string::npos; ++k) end = text.find("\r\n", end + 1);
    return text.substr(0, end == std::string::npos ? end : end + 2);
}

std::vector<const Node*> nodesOf(const CsvSamples& samples) {
    std::vector<const Node*> nodes;
    for (const Node* n : each<Node>(samples.points->nodes)) nodes.push_back(n);
    return nodes;
}

// The box is 40 wide with spacing 10: the last column lies at x2 - s, and the
// column beyond the square is outside and negated with the sample point's own
// values. The second row is located east to west but written west to east.
TEST(CsvExtractsTest, GridRowsSouthToNorthWestToEast) {
    SquareTin bed(false);
    const CsvSamples samples = sampleGrid(*bed.tin, CsvEditor::bed, 75, 85, 115, 105, 10);
    ASSERT_TRUE(samples.ok());
    EXPECT_EQ(samples.outside, 2);
    EXPECT_EQ(rows(samples), fixture("grid_bed.csv"));

    ScratchFolder folder;
    const std::string path = folder.file("grid.csv");
    ASSERT_EQ(writeCsvFile(path, samples.points->nodes, CsvColumns{}), "");
    EXPECT_EQ(readBytes(path), fixture("grid_bed.csv"));
}

// A long sampling reports its progress: a grid once per row, a section every
// few thousand points, with shares that grow and stay below one.
TEST(CsvExtractsTest, SamplingReportsItsProgress) {
    SquareTin bed(false);
    std::vector<double> heard;
    const ProgressCallback listen = [&heard](const char* stage, double fraction) {
        EXPECT_STREQ(stage, "Sampling");
        heard.push_back(fraction);
    };
    ASSERT_TRUE(sampleGrid(*bed.tin, CsvEditor::bed, 75, 85, 115, 105, 10, listen).ok());
    EXPECT_EQ(heard, (std::vector<double>{0.0, 0.5}));

    heard.clear();
    ASSERT_TRUE(sampleSection(*bed.tin, CsvEditor::bed, 0, 0, 100, 0, 0.01, listen).ok());
    ASSERT_EQ(heard.size(), 10001u / 4096u);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_GT(heard.front(), 0.0);
    EXPECT_LT(heard.back(), 1.0);
}

TEST(CsvExtractsTest, IceGridWithColourNothingWritesZero) {
    SquareTin ice(true);
    const CsvSamples samples = sampleGrid(*ice.tin, CsvEditor::ice, 75, 85, 115, 105, 10);
    ASSERT_TRUE(samples.ok());
    EXPECT_EQ(rows(samples, CsvColumns{CsvEditor::ice, 0}), fixture("grid_ice_nothing.csv"));
    // The same samples with the other colour parameters: interpolated inside,
    // the sample point's thickness 1.0 and ice roughness 0.1 outside.
    EXPECT_EQ(firstRows(rows(samples, CsvColumns{CsvEditor::ice, 1}), 4),
              "1,75.0000,85.0000,1.7500\r\n2,85.0000,85.0000,1.8500\r\n"
              "3,95.0000,85.0000,1.9500\r\n-4,105.0000,85.0000,1.0000\r\n");
    EXPECT_EQ(firstRows(rows(samples, CsvColumns{CsvEditor::ice, 2}), 4),
              "1,75.0000,85.0000,0.1350\r\n2,85.0000,85.0000,0.1350\r\n"
              "3,95.0000,85.0000,0.1350\r\n-4,105.0000,85.0000,0.1000\r\n");
}

// Coordinates advance by repeated addition: 0.1 added seven times to 0 gives
// 0.7999999999999999, still below 0.8, so a ninth column and row appear that
// multiplying by the index would not give.
TEST(CsvExtractsTest, GridCoordinatesAccumulate) {
    SquareTin bed(false);
    const CsvSamples samples = sampleGrid(*bed.tin, CsvEditor::bed, 0, 0, 0.8, 0.8, 0.1);
    ASSERT_TRUE(samples.ok());
    const std::vector<const Node*> nodes = nodesOf(samples);
    ASSERT_EQ(nodes.size(), 81u);
    EXPECT_EQ(std::abs(nodes[8]->number), 9);
    EXPECT_EQ(nodes[8]->x, 0.7999999999999999);
    EXPECT_EQ(std::abs(nodes[80]->number), 81);
    EXPECT_EQ(nodes[80]->y, 0.7999999999999999);
}

TEST(CsvExtractsTest, GridWithAnEmptyBoxWritesAnEmptyFile) {
    SquareTin bed(false);
    ScratchFolder folder;
    const std::string path = folder.file("grid.csv");
    const double boxes[][4] = {
        {50, 10, 50, 60}, {60, 10, 50, 60}, {10, 60, 50, 60}, {10, 70, 50, 60}};
    for (const auto& b : boxes) {
        const CsvSamples samples = sampleGrid(*bed.tin, CsvEditor::bed, b[0], b[1], b[2], b[3], 10);
        ASSERT_TRUE(samples.ok());
        EXPECT_EQ(samples.points->nodes.count(), 0);
        ASSERT_EQ(writeCsvFile(path, samples.points->nodes, CsvColumns{}), "");
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(std::filesystem::file_size(path), 0u);
    }
}

// A 30-40-50 line with spacing 10: six points, the last on the end point.
TEST(CsvExtractsTest, SectionAlongTheLine) {
    SquareTin bed(false);
    const CsvSamples samples = sampleSection(*bed.tin, CsvEditor::bed, 10, 5, 40, 45, 10);
    ASSERT_TRUE(samples.ok());
    EXPECT_EQ(rows(samples), fixture("section_bed.csv"));
}

TEST(CsvExtractsTest, SectionPointCounts) {
    SquareTin bed(false);
    const struct {
        double x1, y1, x2, y2, s;
        int count;
        double lastX, lastY;
    } cases[] = {
        {10, 5, 40, 45, 7, 8, 10 + 7 * 4.2, 5 + 7 * 5.6},  // up to 49 of 50
        {10, 5, 40, 45, 60, 1, 10, 5},                     // spacing beyond the end
        {20, 20, 20, 20, 5, 1, 20, 20},                    // a line of length 0
        {90, 50, 30, 50, 20, 4, 30, 50},                   // westward, end included
    };
    for (const auto& c : cases) {
        const CsvSamples samples =
            sampleSection(*bed.tin, CsvEditor::bed, c.x1, c.y1, c.x2, c.y2, c.s);
        ASSERT_TRUE(samples.ok());
        const std::vector<const Node*> nodes = nodesOf(samples);
        ASSERT_EQ(static_cast<int>(nodes.size()), c.count) << c.x1 << "," << c.y1 << " s " << c.s;
        EXPECT_EQ(nodes.back()->number, c.count);
        EXPECT_NEAR(nodes.back()->x, c.lastX, 1e-9);
        EXPECT_NEAR(nodes.back()->y, c.lastY, 1e-9);
    }
}

TEST(CsvExtractsTest, RefusedSpacingsAndExtents) {
    SquareTin bed(false);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double x = 1e6, justAbove = std::nextafter(std::nextafter(x, inf), inf);
    const struct {
        double x1, y1, x2, y2, s;
        CsvSampling grid, section;
    } cases[] = {
        {0, 0, 100, 100, 0, CsvSampling::spacingNotPositive, CsvSampling::spacingNotPositive},
        {0, 0, 100, 100, -10, CsvSampling::spacingNotPositive, CsvSampling::spacingNotPositive},
        {0, 0, 100, 100, nan, CsvSampling::spacingNotPositive, CsvSampling::spacingNotPositive},
        {-inf, 0, 100, 100, 10, CsvSampling::extentNotFinite, CsvSampling::extentNotFinite},
        {0, 0, 100, nan, 10, CsvSampling::extentNotFinite, CsvSampling::extentNotFinite},
        {-1e200, 0, 1e200, 100, 1e199, CsvSampling::ok, CsvSampling::extentNotFinite},
        {0, 0, 1000, 1000, 0.01, CsvSampling::tooManyPoints, CsvSampling::ok},
        {0, 0, 1e4, 1e4, 1e-6, CsvSampling::tooManyPoints, CsvSampling::tooManyPoints},
        // Adding 1e-11 to 1e6 leaves it unchanged, though the box is 23 steps wide.
        {x, 0, justAbove, 1e-10, 1e-11, CsvSampling::spacingBelowPrecision, CsvSampling::ok},
    };
    for (const auto& c : cases) {
        const CsvSamples grid = sampleGrid(*bed.tin, CsvEditor::bed, c.x1, c.y1, c.x2, c.y2, c.s);
        EXPECT_EQ(grid.status, c.grid) << c.x1 << " " << c.x2 << " s " << c.s;
        EXPECT_EQ(grid.points == nullptr, !grid.ok());
        const CsvSamples section =
            sampleSection(*bed.tin, CsvEditor::bed, c.x1, c.y1, c.x2, c.y2, c.s);
        EXPECT_EQ(section.status, c.section) << c.x1 << " " << c.x2 << " s " << c.s;
        EXPECT_EQ(section.points == nullptr, !section.ok());
    }
}

// Records inside take the bed's values; outside, a positive number is negated
// and the record's own elevation kept, while 0 and negative numbers stay. A
// header line, a text field, too few or too many fields and a number with a
// decimal point are skipped and counted; a blank line is not counted; a bare
// line feed, blanks around fields and another separator are accepted.
TEST(CsvExtractsTest, ExtractPointsFromAFile) {
    SquareTin bed(false);
    const CsvSamples samples = extractPoints(*bed.tin, CsvEditor::bed,
                                             std::string(VORN_TEST_DATA "/editors/points_in.csv"));
    ASSERT_TRUE(samples.ok());
    EXPECT_EQ(samples.skippedLines, 5);
    EXPECT_EQ(samples.outside, 3);
    EXPECT_EQ(rows(samples), fixture("points_bed.csv"));
}

TEST(CsvExtractsTest, ExtractPointsLines) {
    SquareTin ice(true);
    const struct {
        const char* text;
        int records, skipped;
    } cases[] = {
        {"", 0, 0},
        {"\xEF\xBB\xBF"
         "1,10,20,3\r\n",
         1, 0},  // byte order mark
        {"1,10,20,3\n\n\n2,10,20,3", 2, 0},
        {"1,10,\n20,3\r\n", 0, 2},  // a record does not run over lines
        {"1,10,20,3 2,10,20,3\r\n", 0, 1},
        {"1 10 20 3\r\n", 0, 1},  // blanks alone do not separate
        {"1,10,20,nan\r\n1,10,20,1e999\r\n9999999999,10,20,3\r\n", 0, 3},
        {"1,,20,3\r\n,1,10,20,3\r\n1,10,20,3,\r\n", 0, 3},
    };
    for (const auto& c : cases) {
        const CsvSamples samples =
            extractPoints(*ice.tin, CsvEditor::ice, std::string_view(c.text));
        ASSERT_TRUE(samples.ok());
        EXPECT_EQ(samples.points->nodes.count(), c.records) << c.text;
        EXPECT_EQ(samples.skippedLines, c.skipped) << c.text;
    }
    const CsvSamples samples =
        extractPoints(*ice.tin, CsvEditor::ice, std::string_view("4,10,20,3\r\n4,200,20,3\r\n"));
    EXPECT_EQ(rows(samples, CsvColumns{CsvEditor::ice, 1}),
              "4,10.0000,20.0000,1.1000\r\n-4,200.0000,20.0000,1.0000\r\n");
}

TEST(CsvExtractsTest, ExtractPointsFromAMissingFile) {
    SquareTin bed(false);
    const CsvSamples samples =
        extractPoints(*bed.tin, CsvEditor::bed, std::string(VORN_TEST_DATA "/editors/none.csv"));
    EXPECT_EQ(samples.status, CsvSampling::inputUnreadable);
    EXPECT_NE(samples.error.find("none.csv"), std::string::npos);
    EXPECT_EQ(samples.points, nullptr);
}

// An inactive triangle counts as outside; a Tin never triangulated has every
// point outside.
TEST(CsvExtractsTest, SamplePointNeedsAnActiveTriangle) {
    SquareTin bed(false);
    auto node = makeSampleNode(CsvEditor::bed, 6, 30, 40);
    EXPECT_TRUE(SamplePoint(*bed.tin, *node));
    EXPECT_EQ(node->number, 6);
    EXPECT_NEAR(node->z, 10 + 3 + 2, 1e-9);
    EXPECT_EQ(node->x, 30);
    EXPECT_EQ(node->y, 40);

    for (Triangle* t : each<Triangle>(bed.tin->triangles))
        t->status = toCode(ElementStatus::Inactive);
    node = makeSampleNode(CsvEditor::bed, 6, 30, 40);
    EXPECT_FALSE(SamplePoint(*bed.tin, *node));
    EXPECT_EQ(node->number, -6);
    EXPECT_EQ(node->parameter(1), 100.0);
    EXPECT_EQ(node->parameter(2), 0.05);

    Shallow physics;
    Tin untriangulated(physics);
    untriangulated.nodes.append(makeSampleNode(CsvEditor::bed, 1, 0, 0).release());
    const CsvSamples grid = sampleGrid(untriangulated, CsvEditor::bed, 0, 0, 20, 10, 10);
    EXPECT_EQ(rows(grid),
              "-1,0.0000,0.0000,100.0000,0.0500\r\n-2,10.0000,0.0000,100.0000,0.0500\r\n");
}

}  // namespace
}  // namespace vorn
