/*
 * Checks the editors' parsing and formatting of typed values. Numbers are accepted only as whole
 * decimal text, with optional blanks around them, and any other text gets one fixed message. Range
 * and integer checks first parse the text, so text that does not parse gets the parse message
 * rather than the range message. Text length counts UTF-8 characters, and doubles print with
 * fifteen significant digits.
 */
#include <gtest/gtest.h>

#include <string>

#include "editors/ValueChecks.h"

namespace vorn {
namespace {

TEST(ValueChecks, NumbersAreDecimalTextWithBlanksAround) {
    struct Case {
        const char* text;
        double value;
    };
    const Case accepted[] = {{"12.5", 12.5}, {"  -3 ", -3.0},   {"+4", 4.0},    {".5", 0.5},
                             {"5.", 5.0},    {"-1e3", -1000.0}, {"2E-2", 0.02}, {"\t7\n", 7.0}};
    for (const Case& c : accepted) {
        const Checked<double> read = readDouble(c.text);
        ASSERT_TRUE(read.ok()) << c.text;
        EXPECT_EQ(*read.value, c.value) << c.text;
        EXPECT_TRUE(read.message.empty()) << c.text;
    }
    // Infinity, NaN, hexadecimal, a bare exponent and doubled signs are refused. So are 1e400,
    // which overflows a double, and 1e-400, which is below the smallest double.
    const char* refused[] = {"",     "   ", "abc", "1,5", "12a", "1 2",   "inf",   "nan",
                             "0x10", "1e",  "--1", "+-1", ".",   "1e400", "1e-400"};
    for (const char* text : refused) {
        const Checked<double> read = readDouble(text);
        EXPECT_FALSE(read.ok()) << text;
        EXPECT_EQ(read.message, "Please enter a number.") << text;
    }
}

TEST(ValueChecks, RangesAreClosedAndTheMessageNamesBothBounds) {
    const ValueRange range{0.0, 99999.999};
    EXPECT_TRUE(readDouble("0", range).ok());
    EXPECT_TRUE(readDouble("99999.999", range).ok());
    // This is just past the upper bound. Together with -0.001 just below zero, it shows that both
    // bounds are inclusive and that both sides share one message.
    const Checked<double> above = readDouble("99999.9991", range);
    EXPECT_FALSE(above.ok());
    EXPECT_EQ(above.message, "Please enter a number between 0 and 99999.999.");
    EXPECT_EQ(readDouble("-0.001", range).message, above.message);
    // A text that is no number gets the number message, not the range message.
    EXPECT_EQ(readDouble("x", range).message, "Please enter a number.");
    // Bounds are written as %.15g writes them.
    EXPECT_EQ(rangeMessage(0.000001, 1000000.0),
              "Please enter a number between 1e-06 and 1000000.");
}

TEST(ValueChecks, IntegersRefuseFractionsAndOutOfRangeValues) {
    EXPECT_EQ(*readInteger(" 60 ", 0, 100).value, 60);
    EXPECT_EQ(*readInteger("+100", 0, 100).value, 100);
    EXPECT_EQ(readInteger("60.5", 0, 100).message, "Please enter an integer.");
    EXPECT_EQ(readInteger("", 0, 100).message, "Please enter an integer.");
    EXPECT_EQ(readInteger("+-1", 0, 100).message, "Please enter an integer.");
    // A number too large to read as an integer gets the integer message, not the range message
    // that 101 gets.
    EXPECT_EQ(readInteger("99999999999", 0, 100).message, "Please enter an integer.");
    EXPECT_EQ(readInteger("101", 0, 100).message, "Please enter an integer between 0 and 100.");
    EXPECT_EQ(readInteger("-1", 0, 100).message, "Please enter an integer between 0 and 100.");
}

TEST(ValueChecks, TextLengthCountsCharactersNotBytes) {
    EXPECT_EQ(*readText(std::string(20, 'a'), 20).value, std::string(20, 'a'));
    const Checked<std::string> longer = readText(std::string(21, 'a'), 20);
    EXPECT_FALSE(longer.ok());
    EXPECT_EQ(longer.message, "Enter no more than 20 characters.");
    std::string accented;
    for (int i = 0; i < 20; ++i) accented += "\xC3\xA9";  // 20 times e acute, 40 bytes
    // Forty bytes but twenty characters, so it fits the limit. One more ASCII character makes
    // twenty-one and is refused.
    EXPECT_TRUE(readText(accented, 20).ok());
    EXPECT_FALSE(readText(accented + "a", 20).ok());
    EXPECT_TRUE(readText("", 20).ok());
}

TEST(ValueChecks, DoublesAreShownWithFifteenSignificantDigits) {
    // The sum is 0.30000000000000004, and fifteen significant digits round it to 0.3.
    EXPECT_EQ(formatDouble(0.1 + 0.2), "0.3");
    EXPECT_EQ(formatDouble(512345.678901234), "512345.678901234");
    EXPECT_EQ(formatDouble(1.0 / 3.0), "0.333333333333333");
    // At this exponent %g changes to exponent form.
    EXPECT_EQ(formatDouble(1e20), "1e+20");
}

}  // namespace
}  // namespace vorn
