/*
 * Tests the point reader, which calls a callback with x, y and z for each accepted line and
 * returns the counts of accepted and skipped lines, the first skipped line and any error. readText
 * and readFile gather the callback's points next to the result, so tests can compare order and
 * counts. A fixture gives each file test its own scratch folder. The large-file tests compare file
 * reading with text reading, so chunked or split reading must give exactly what one pass over the
 * same text gives. Further tests cover reading into a Tin's pending nodes and taking chosen
 * columns from separated values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/Node.h"
#include "model/PointReader.h"
#include "model/Shallow.h"
#include "model/Tin.h"

namespace vorn {
namespace {

struct Point {
    double x, y, z;
    bool operator==(const Point&) const = default;
};

struct Collected {
    PointReadResult result;
    std::vector<Point> points;
};

// Points are appended in callback order, so the vector shows the order the reader delivered them
// in.
Collected readText(std::string_view text) {
    Collected c;
    c.result = readPointsFromText(text, [&c](double x, double y, double z) {
        c.points.push_back({x, y, z});
    });
    return c;
}

Collected readFile(const std::string& path) {
    Collected c;
    c.result = readPoints(path, [&c](double x, double y, double z) {
        c.points.push_back({x, y, z});
    });
    return c;
}

// A scratch folder per test, removed afterwards.
class PointFileTest : public ::testing::Test {
protected:
    // The test name plus a random number keeps folders from different tests, or from leftover
    // runs, apart.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("vorn-pointreader-" + std::string(info->name()) + "-" +
                std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& content) {
        const auto path = dir_ / name;
        // Binary mode writes "\r\n" and other bytes unchanged; the temporary stream is flushed and
        // closed at the end of the statement, before the reader opens the path.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST(PointReader, ParsesEachLineFormAsDocumented) {
    struct Case {
        const char* line;
        bool accepted;
        Point point;
    };
    const Case cases[] = {
        {"1 2 3", true, {1, 2, 3}},
        {"  500000.125\t5000000.5   101.25  ", true, {500000.125, 5000000.5, 101.25}},
        {"1 2 3\r", true, {1, 2, 3}},
        {"-1.5e3 +2 .5", true, {-1500, 2, 0.5}},
        {"1 2 3 PT17 0.05", true, {1, 2, 3}},  // extra columns ignored
        {"1 2", false, {}},
        {"1", false, {}},
        {"x y z", false, {}},
        {"1.5abc 2 3", false, {}},
        {"1,2,3", false, {}},
        {"1 2 3,", false, {}},
        {"1 nan 3", false, {}},
        {"1 2 NaN", false, {}},
        {"inf 2 3", false, {}},
        {"1 -infinity 3", false, {}},
        {"1e999 2 3", false, {}},
        {"1 2 --3", false, {}},
        {"1 +-2 3", false, {}},
        {"0x10 2 3", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Collected got = readText(c.line);
        // A skipped line is not an error; ok() stays true.
        EXPECT_TRUE(got.result.ok());
        EXPECT_EQ(got.result.count, c.accepted ? 1 : 0);
        EXPECT_EQ(got.result.skipped, c.accepted ? 0 : 1);
        if (c.accepted) {
            ASSERT_EQ(got.points.size(), 1u);
            EXPECT_EQ(got.points[0], c.point);
        } else {
            EXPECT_TRUE(got.points.empty());
            EXPECT_EQ(got.result.firstSkippedLine, 1);
        }
    }
}

TEST(PointReader, KeepsFileOrderIgnoresCommentsAndCountsSkippedLines) {
    const Collected got = readText(
        "\xEF\xBB\xBF# survey 2024, x y z\n"
        "10 20 1.5\r\n"
        "\n"
        "   \t\n"
        "  # a comment after blanks\n"
        "11 21\n"
        "12 22 2.5\n"
        "bad line\n"
        "13 23 3.5");  // no newline at the end
    EXPECT_TRUE(got.result.ok());
    EXPECT_EQ(got.result.count, 3);
    EXPECT_EQ(got.result.skipped, 2);
    EXPECT_EQ(got.result.firstSkippedLine, 6);
    EXPECT_EQ(got.points, (std::vector<Point>{{10, 20, 1.5}, {12, 22, 2.5}, {13, 23, 3.5}}));
}

// padded plus "1 2 3" is kMaxLineLength - 5 characters, so it is kept. Twice padded plus "4 5 6"
// is over the limit and is skipped despite holding three numbers, and reading resumes on the next
// line.
TEST(PointReader, SkipsOverlongLinesAndGoesOn) {
    const std::string padded(kMaxLineLength - 10, ' ');
    const std::string text = padded + "1 2 3\n" +                           // long but within limit
                             std::string(kMaxLineLength + 1, '7') + "\n" +  // over the limit
                             padded + padded + "4 5 6\n" +                  // over the limit
                             "7 8 9\n";
    const Collected got = readText(text);
    EXPECT_EQ(got.result.count, 2);
    EXPECT_EQ(got.result.skipped, 2);
    EXPECT_EQ(got.result.firstSkippedLine, 2);
    EXPECT_EQ(got.points, (std::vector<Point>{{1, 2, 3}, {7, 8, 9}}));
}

// Fuzz input under a fixed seed, so failures repeat. Every even-numbered input is drawn from
// number characters and the letters of nan and inf, to reach the parser deeper. Whatever the
// bytes, the result must be ok, counts must match delivered points, and every point must be
// finite.
TEST(PointReader, SurvivesGarbageBytes) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);

    std::vector<std::string> inputs = {everyByte, std::string(1000, '\0'),
                                       std::string("1 2 3\0 4\n", 9), "\n\n\n\r\r\r"};
    std::mt19937 gen(7);
    for (int i = 0; i < 50; ++i) {
        std::string s(1 + gen() % 5000, '\0');
        for (char& ch : s) ch = static_cast<char>(gen() % 256);
        if (i % 2 == 0) {  // mostly digits, blanks and signs: closer to numbers
            static const char kAlphabet[] = "0123456789 \t\n.-+eE#naif\r";
            for (char& ch : s) ch = kAlphabet[gen() % (sizeof kAlphabet - 1)];
        }
        inputs.push_back(std::move(s));
    }
    for (const std::string& input : inputs) {
        const Collected got = readText(input);
        // Newlines plus one counts an unterminated last line; blanks and comments are why the sum
        // may be lower.
        const auto lines = std::count(input.begin(), input.end(), '\n') + 1;
        EXPECT_TRUE(got.result.ok());
        EXPECT_LE(got.result.count + got.result.skipped, lines);
        EXPECT_EQ(got.result.count, static_cast<std::int64_t>(got.points.size()));
        for (const Point& p : got.points) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
}

TEST_F(PointFileTest, FileReadingMatchesTextReadingAcrossBufferBoundaries) {
    // Several megabytes, so that lines (including an overlong one) straddle the
    // reader's internal chunk boundaries.
    std::string text;
    std::mt19937 gen(3);
    for (int i = 0; i < 120000; ++i) {
        text += std::to_string(500000.0 + static_cast<double>(gen() % 100000) / 7.0) + " " +
                std::to_string(5000000.0 + static_cast<double>(gen() % 100000) / 3.0) + " " +
                std::to_string(static_cast<double>(gen() % 10000) / 100.0) + "\n";
        if (i % 9973 == 0) text += "garbage\n";
        if (i == 60000) text += std::string(3 << 20, '5') + "\n";
    }
    const std::string path = write("big.xyz", text);
    const Collected fromFile = readFile(path);
    const Collected fromText = readText(text);
    EXPECT_TRUE(fromFile.result.ok()) << fromFile.result.error;
    EXPECT_EQ(fromFile.result.count, 120000);
    EXPECT_EQ(fromFile.result.skipped, fromText.result.skipped);
    EXPECT_EQ(fromFile.result.firstSkippedLine, 2);
    EXPECT_EQ(fromFile.points, fromText.points);
}

TEST_F(PointFileTest, LargeFilesReadInHalvesCountAsOnePass) {
    // Files of megabytes are parsed in two halves split near the middle. Lines of
    // every kind, with the first malformed line before, at and after the middle,
    // must give the points, counts and first skipped line of one pass over the text.
    std::mt19937 gen(11);
    // Clean lines take the default form of three numbers and a code, as does a random pick of 0.
    // Other picks give blanks, comments, too few fields, text, an inner byte-order mark, signs
    // with tab and CR, out-of-range values, and once in about forty an overlong line.
    const auto line = [&gen](bool clean) -> std::string {
        const auto number = [&gen] {
            return std::to_string(static_cast<double>(gen() % 2000000) / 1000.0 - 1000.0);
        };
        switch (clean ? 0 : gen() % 9) {
            case 1:
                return "";
            case 2:
                return "# comment " + number();
            case 3:
                return number() + " " + number();  // too few
            case 4:
                return number() + " x " + number();  // text
            case 5:
                return "\xEF\xBB\xBF" + number() + " 1 2";  // a mark inside the file
            case 6:                                         // overlong, now and then
                if (gen() % 40 == 0) return std::string(kMaxLineLength + 1, '1');
                [[fallthrough]];
            case 7:
                return " +" + number() + "\t-" + number() + " 3e2\r";  // signs, tab, CR
            case 8:
                return number() + " " + number() + " 1e999";  // out of range
            default:
                return number() + " " + number() + " " + number() + " code";
        }
    };
    for (const double firstBad : {0.3, 0.5, 0.7, 2.0}) {
        SCOPED_TRACE(firstBad);
        std::string text;
        const int lines = 60000;
        // Lines before firstBad * lines are always clean; after that, one in five is random.
        // firstBad 2.0 keeps every line clean.
        for (int i = 0; i < lines; ++i) text += line(i < firstBad * lines || gen() % 5 != 0) + "\n";
        text += "1 2 3";  // no newline at the end
        const std::string path = write("halves.xyz", text);

        const Collected fromFile = readFile(path);
        const Collected fromText = readText(text);
        ASSERT_TRUE(fromFile.result.ok()) << fromFile.result.error;
        EXPECT_EQ(fromFile.result.count, fromText.result.count);
        EXPECT_EQ(fromFile.result.skipped, fromText.result.skipped);
        EXPECT_EQ(fromFile.result.firstSkippedLine, fromText.result.firstSkippedLine);
        EXPECT_EQ(fromFile.points, fromText.points);
        if (firstBad < 1) {
            // With firstBad below 1, tens of thousands of random lines follow, so some must be
            // skipped, and the halves are really tested against skips.
            EXPECT_GT(fromText.result.skipped, 0);
        }
    }
}

TEST_F(PointFileTest, UnopenableOrUnreadableFileIsAnError) {
    const std::string missing = (dir_ / "no-such-file.xyz").string();
    // A missing file and a directory must both fail before any point is delivered, and the error
    // must name the path.
    for (const std::string& path : {missing, dir_.string()}) {
        SCOPED_TRACE(path);
        int calls = 0;
        const PointReadResult r = readPoints(path, [&calls](double, double, double) { ++calls; });
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
        EXPECT_EQ(calls, 0);
    }
}

// The Tin overload puts points into newNodes in file order and leaves nodes empty; the bad line is
// only counted.
TEST_F(PointFileTest, ReadsIntoPendingNodesOfATin) {
    const std::string path = write("three.xyz", "1 2 3.5\nnot a point\n4 5 6.5\n7 8 9.5\n");
    Shallow physics;
    Tin tin(physics);
    const PointReadResult r = readPoints(path, tin);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(tin.nodes.count(), 0);
    ASSERT_EQ(tin.newNodes.count(), 3);
    std::vector<Point> got;
    for (const Node* n : each<Node>(tin.newNodes)) got.push_back({n->x, n->y, n->z});
    EXPECT_EQ(got, (std::vector<Point>{{1, 2, 3.5}, {4, 5, 6.5}, {7, 8, 9.5}}));
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

TEST(PointReader, ReadsChosenColumnsOfSeparatedValues) {
    const PointColumns columns{';', 3, 1, 0, true};
    std::vector<Point> points;
    const PointReadResult result = readPointsFromText(
        "z;y;code;x\n"
        "3;2;a;1\r\n"
        " \"30\" ; 20 ;b; 10 \n"  // quotes and blanks around fields
        "3;2;c\n"                 // x missing
        "3;;c;1\n"                // y empty
        "3;2,5;c;1\n",            // decimal comma: not a number here
        columns, [&points](double x, double y, double z) {
            points.push_back({x, y, z});
        });
    EXPECT_EQ(points, (std::vector<Point>{{1, 2, 3}, {10, 20, 30}}));
    EXPECT_EQ(result.count, 2);
    EXPECT_EQ(result.skipped, 3);
    EXPECT_EQ(result.firstSkippedLine, 4);
}

}  // namespace
}  // namespace vorn
