// Telling point files from topography files and from anything else by their
// first lines, and finding x, y and z in a CSV header.
#include <gtest/gtest.h>

#include <string>

#include "model/PointFileLayout.h"

namespace vorn {
namespace {

TEST(PointFileLayout, TellsTheKindAndTheColumns) {
    struct Case {
        const char* name;
        std::string text;
        PointFileKind kind;
        PointColumns columns;
        bool named;
    };
    // Default columns: what a whitespace-separated point file is expected to report, and filler
    // where the kind is not points and columns go unchecked.
    const PointColumns plain;
    // Three numbers followed by a text code still count as points, while node records, brace or
    // bracket lines and a lone terminator line mark topography; JSON, binary bytes, prose and
    // lines of two numbers are neither. The binary case gives its length so the bytes after the
    // NULs stay in. Header names set the indices whatever their case, quoting or order:
    // id;"Z";north;EAST gives x 3, y 2, z 1. named is false where the columns stay open, as with
    // an unrecognised header or four unnamed fields.
    const Case cases[] = {
        {"x y z text", "# survey\n\n500102.994 4999945.616 152.231\n1 2 3\n", PointFileKind::points,
         plain, true},
        {"x y z and a code", "1.5 2.5 3.5 PT17\n", PointFileKind::points, plain, true},
        {"bed node record", "    1    500102.994000 4999945.616000 152.231000   0.404092 \r\n",
         PointFileKind::topography, plain, false},
        {"fixed node record", "   12 x 1000.5 2000.25 101.3 0.05\n", PointFileKind::topography,
         plain, false},
        {"loop bracket", "{\n1 0 0 1 0.1\n", PointFileKind::topography, plain, false},
        {"bracket before a record", "[ 1 0 0 1 0.1\n", PointFileKind::topography, plain, false},
        {"GeoJSON", "{\"type\":\"FeatureCollection\",\n\"features\":[]}\n", PointFileKind::neither,
         plain, false},
        {"terminator only", "\nno more nodes.\n\n", PointFileKind::topography, plain, false},
        {"named header",
         "Easting,Northing,Elevation\n1,2,3\n",
         PointFileKind::points,
         {',', 0, 1, 2, true},
         true},
        {"named header, other order",
         "id;\"Z\";north;EAST;code\n7;3;2;1;a\n",
         PointFileKind::points,
         {';', 3, 2, 1, true},
         true},
        {"unnamed header",
         "a,b,c,d\n1,2,3,4\n",
         PointFileKind::points,
         {',', 0, 1, 2, true},
         false},
        {"three unnamed columns",
         "1,2,3\n4,5,6\n",
         PointFileKind::points,
         {',', 0, 1, 2, false},
         true},
        {"four columns, no header",
         "1,2,3,4\n",
         PointFileKind::points,
         {',', 0, 1, 2, false},
         false},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), PointFileKind::neither, plain,
         false},
        {"prose", "Survey of the reach\nby the river office\n", PointFileKind::neither, plain,
         false},
        {"two numbers a line", "1 2\n3 4\n", PointFileKind::neither, plain, false},
        {"empty", "", PointFileKind::neither, plain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PointFileLayout layout = pointFileLayout(c.text);
        EXPECT_EQ(layout.kind, c.kind);
        // Every rejected text must give its reason in why.
        if (c.kind == PointFileKind::neither) {
            EXPECT_FALSE(layout.why.empty());
        }
        // Columns and naming are compared only for point files.
        if (c.kind != PointFileKind::points) continue;
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.columnsNamed, c.named);
    }
}

TEST(PointFileLayout, KeepsTheHeaderForTheColumnQuestion) {
    // Blanks around header fields are trimmed and all four are kept, but these names do not settle
    // the columns, so columnsNamed stays false and the header is left for the caller to choose
    // from.
    const PointFileLayout layout = pointFileLayout(" id , lon , lat , h \n1,2,3,4\n");
    EXPECT_EQ(layout.fieldCount, 4);
    EXPECT_EQ(layout.header, (std::vector<std::string>{"id", "lon", "lat", "h"}));
    EXPECT_FALSE(layout.columnsNamed);
}

}  // namespace
}  // namespace vorn
