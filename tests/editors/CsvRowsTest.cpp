// The editors' CSV row format and the file writer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "CsvTestSupport.h"
#include "editors/CsvRows.h"
#include "model/IceNode.h"
#include "model/ShallowNode.h"

namespace vorn {
namespace {

using testing::fixture;
using testing::readBytes;
using testing::ScratchFolder;

std::string bedRow(const ShallowNode& node) {
    std::string out;
    appendCsvRow(out, node, CsvColumns{CsvEditor::bed, 0});
    return out;
}

TEST(CsvRowsTest, BedRowsAsInTheFormatsExamples) {
    const ShallowNode node(12, 1003.25, 2450.0, 101.337, 0.05, 1.0, 0, 0);
    EXPECT_EQ(bedRow(node), "12,1003.2500,2450.0000,101.3370,0.0500\r\n");
    const ShallowNode outside(-7, 990.0, 2400.0, 100.0, 0.05, 1.0, 0, 0);
    EXPECT_EQ(bedRow(outside), "-7,990.0000,2400.0000,100.0000,0.0500\r\n");
}

TEST(CsvRowsTest, IceRowsCarryTheColourParameterOnly) {
    const IceNode node(4, 10.5, 20.25, 100.0, 1.75, 0.135);
    const struct {
        int colour;
        const char* row;
    } cases[] = {
        {0, "4,10.5000,20.2500,0.0000\r\n"},  // "Nothing"
        {1, "4,10.5000,20.2500,1.7500\r\n"},  // ice thickness
        {2, "4,10.5000,20.2500,0.1350\r\n"},  // ice roughness height
    };
    for (const auto& c : cases) {
        std::string out;
        appendCsvRow(out, node, CsvColumns{CsvEditor::ice, c.colour});
        EXPECT_EQ(out, c.row) << "colour parameter " << c.colour;
    }
}

// Reals are rounded from their exact binary value, as "%.4f" rounds them;
// scaling by 10^4 and rounding in double arithmetic gets several of these wrong.
TEST(CsvRowsTest, RealsAreFixedPointWithFourDecimals) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1200.5, "1200.5000"},
        {-2.25, "-2.2500"},
        {0.12345, "0.1235"},  // stored a little above the half
        {0.00015, "0.0001"},  // stored a little below
        {2.00005, "2.0000"},  // below
        {1.00005, "1.0001"},  // above
        {2.5e-5, "0.0000"},
        {-1e-5, "-0.0000"},  // the sign stays, as a stream writes it
        {5000000.0625, "5000000.0625"},
        {1e20, "100000000000000000000.0000"},  // never in exponent form
    };
    for (const auto& c : cases) {
        const IceNode node(1, 0, 0, 100.0, c.value, 0);
        std::string out;
        appendCsvRow(out, node, CsvColumns{CsvEditor::ice, 1});
        EXPECT_EQ(out, std::string("1,0.0000,0.0000,") + c.text + "\r\n") << c.value;
    }
    std::string out;
    appendCsvRow(out, IceNode(std::numeric_limits<std::int32_t>::min(), 0, 0, 0, 0, 0),
                 CsvColumns{CsvEditor::ice, 0});
    EXPECT_EQ(out, "-2147483648,0.0000,0.0000,0.0000\r\n");
}

// Nodal dump: every node in list order with its stored number and values,
// a deleted node not yet set aside included.
TEST(CsvRowsTest, NodalDumpWritesEveryNodeAsStored) {
    Shallow physics;
    Tin tin(physics);
    tin.nodes.append(new ShallowNode(7, -0.5, 1e7, -2.25, 0.3, 1.0, 0, 0));
    auto* deleted = new ShallowNode(3, 500000.125, 5000000.0625, 1200.5, 0.12345, 1.0, 0, 0);
    deleted->status = kDeleted;
    tin.nodes.append(deleted);
    tin.nodes.append(new ShallowNode(12, 1003.25, 2450.0, 101.337, 0.05, 1.0, 0, 0));

    ScratchFolder folder;
    const std::string path = folder.file("out.csv");
    ASSERT_EQ(writeCsvFile(path, tin.nodes, CsvColumns{}), "");
    EXPECT_EQ(readBytes(path), fixture("nodal_bed.csv"));

    std::string rows;
    WriteCsvRows(tin.nodes, CsvColumns{}, rows);
    EXPECT_EQ(rows, fixture("nodal_bed.csv"));
}

TEST(CsvRowsTest, FileIsReplacedWholeOrLeftAlone) {
    Shallow physics;
    Tin tin(physics);
    // About 1.5 MB of rows: more than one of the writer's chunks.
    for (int k = 1; k <= 40000; ++k)
        tin.nodes.append(new ShallowNode(k, k, 2.0 * k, 100.0, 0.05, 1.0, 0, 0));
    ScratchFolder folder;
    const std::string path = folder.file("grid.csv");
    ASSERT_EQ(writeCsvFile(path, tin.nodes, CsvColumns{}), "");
    std::string all;
    WriteCsvRows(tin.nodes, CsvColumns{}, all);
    ASSERT_GT(all.size(), std::size_t{1} << 20);
    EXPECT_EQ(readBytes(path), all);

    // A shorter list replaces the longer file entirely.
    Tin one(physics);
    one.nodes.append(new ShallowNode(1, 1, 2, 3, 0.5, 1.0, 0, 0));
    ASSERT_EQ(writeCsvFile(path, one.nodes, CsvColumns{}), "");
    EXPECT_EQ(readBytes(path), "1,1.0000,2.0000,3.0000,0.5000\r\n");

    // Nothing is created where the folder does not exist; the reason comes back.
    const std::string missing = folder.file("no-such-folder/out.csv");
    EXPECT_NE(writeCsvFile(missing, one.nodes, CsvColumns{}), "");
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(readBytes(path), "1,1.0000,2.0000,3.0000,0.5000\r\n");

    // An empty list gives an empty file.
    Tin none(physics);
    ASSERT_EQ(writeCsvFile(path, none.nodes, CsvColumns{}), "");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

}  // namespace
}  // namespace vorn
