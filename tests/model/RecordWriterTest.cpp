#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "model/RecordWriter.h"

namespace vorn {
namespace {

// Enough records for two threads and a few dozen chunks.
constexpr std::size_t kRecords = 250000;

// Record i: "R i v" with a value of varying length, or two lines every seventh.
double valueOf(std::size_t i) { return static_cast<double>(i) / 7.0 + 1e5; }

// The text of record i, written plainly.
void appendRecord(std::string& text, std::size_t i) {
    char digits[32];
    text += "R ";
    text.append(digits, std::to_chars(digits, digits + 32, i).ptr);
    text += ' ';
    text.append(digits, std::to_chars(digits, digits + 32, valueOf(i)).ptr);
    text += '\n';
    if (i % 7 == 0) text += "S\n";
}

// The same text, written plainly in one loop.
std::string expectedText(std::size_t records) {
    std::string text;
    for (std::size_t i = 0; i < records; ++i) appendRecord(text, i);
    return text;
}

bool format(std::size_t i, RecordText& text) {
    text.card("R").add(i).add(valueOf(i)).endLine();
    if (i % 7 == 0) text.card("S").endLine();
    return true;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, got);
    return text;
}

TEST(RecordWriterTest, WritesEveryRecordInOrderWhateverTheCount) {
    for (const std::size_t records :
         {std::size_t{0}, std::size_t{1}, std::size_t{16385}, kRecords}) {
        SCOPED_TRACE(records);
        std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
        ASSERT_TRUE(file);
        const RecordsWritten written = writeRecords(file.get(), records, format);
        EXPECT_TRUE(written.ok());
        EXPECT_EQ(contents(file.get()), expectedText(records));
    }
}

TEST(RecordWriterTest, AppendedTextMayBeLongerThanARecord) {
    // Every thousandth record brings a line of 5000 bytes made elsewhere.
    auto longLine = [](std::size_t i) {
        return std::string(5000, static_cast<char>('a' + i % 26));
    };
    std::string expected;
    for (std::size_t i = 0; i < kRecords; ++i) {
        appendRecord(expected, i);
        if (i % 1000 == 0) expected += longLine(i) + '\n';
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    ASSERT_TRUE(file);
    const RecordsWritten written =
        writeRecords(file.get(), kRecords, [&](std::size_t i, RecordText& text) {
            format(i, text);
            if (i % 1000 == 0) {
                const std::string line = longLine(i) + '\n';
                text.append(line.data(), line.size());
            }
            return true;
        });
    EXPECT_TRUE(written.ok());
    EXPECT_EQ(contents(file.get()), expected);
}

TEST(RecordWriterTest, StopsBeforeTheFirstRefusedRecordInOrder) {
    // Two refusals in different chunks: the earlier one is reported whichever
    // thread reaches its refusal first, and nothing from its chunk on is written.
    std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    ASSERT_TRUE(file);
    const RecordsWritten written =
        writeRecords(file.get(), kRecords, [](std::size_t i, RecordText& text) {
            if (i == 40000 || i == 200000) return false;
            return format(i, text);
        });
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(written.writeFailed);
    EXPECT_EQ(written.refused, 40000u);
    const std::string text = contents(file.get());
    const std::string all = expectedText(kRecords);
    EXPECT_EQ(all.compare(0, text.size(), text), 0) << "not a prefix of the records";
    EXPECT_LT(text.size(), expectedText(40000).size() + 1);
}

}  // namespace
}  // namespace vorn
