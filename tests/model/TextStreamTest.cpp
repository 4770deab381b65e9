// TextInput and TextOutput against the standard streams they stand in for: the
// same operations on the same text must leave the same values, flags and position.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../UniqueTempFolder.h"
#include "model/TextInput.h"
#include "model/TextOutput.h"

namespace {

using namespace vorn;

// What one operation left behind.
struct Observed {
    // Holding a read double by its bits lets NaN equal NaN and tells -0.0 from 0.0.
    std::int64_t result = 0;  // value read (doubles by their bits) or character
    bool fail = false;
    bool eof = false;
    long long position = 0;

    // Defaulted equality compares all four fields, so a mismatch in any flag or in the position
    // fails.
    bool operator==(const Observed&) const = default;
};

// Printing lets gtest show both sides of a failed comparison.
std::ostream& operator<<(std::ostream& os, const Observed& o) {
    return os << "{result " << o.result << (o.fail ? " fail" : "") << (o.eof ? " eof" : "")
              << " at " << o.position << "}";
}

// Operations: i (>> int), d (>> double), p (peek), g (get), c (clear).
Observed applyToStream(std::istringstream& s, char op) {
    std::int64_t result = 0;
    if (op == 'i') {
        // The -77 sentinel shows whether a failed read wrote its variable or left it alone.
        int v = -77;
        s >> v;
        result = v;
    } else if (op == 'd') {
        double v = -77.5;
        s >> v;
        // bit_cast keeps every double distinct, including NaN payloads and signed zeros.
        result = std::bit_cast<std::int64_t>(v);
    } else if (op == 'p') {
        result = s.peek();
    } else if (op == 'g') {
        result = s.get();
    } else {
        s.clear();
    }
    // pubseekoff asks the buffer directly, because tellg returns -1 once failbit is set, and the
    // position after a failure must be compared as well.
    const auto position = s.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    return {result, s.fail(), s.eof(), static_cast<long long>(position)};
}

Observed applyToInput(TextInput& in, char op) {
    std::int64_t result = 0;
    if (op == 'i') {
        // This starts from the same -77 as the stream's int, so overflow and failure must leave
        // the same value.
        std::int32_t v = -77;
        in.readInt(v);
        result = v;
    } else if (op == 'd') {
        double v = -77.5;
        in.readDouble(v);
        result = std::bit_cast<std::int64_t>(v);
    } else if (op == 'p') {
        result = in.peek();
    } else if (op == 'g') {
        result = in.get();
    } else {
        in.clear();
    }
    // position() is compared with the buffer offset, so it must count the characters consumed in
    // the same way.
    return {result, in.fail(), in.eof(), static_cast<long long>(in.position())};
}

// Each operation is applied to the stream and then to the input. The first operation whose value,
// flags or position differ stops the case and is reported with its index.
void expectSameAsStream(const std::string& text, const std::string& ops) {
    std::istringstream stream(text);
    TextInput in = TextInput::view(text);
    for (std::size_t k = 0; k < ops.size(); ++k) {
        const Observed expected = applyToStream(stream, ops[k]);
        const Observed actual = applyToInput(in, ops[k]);
        ASSERT_EQ(actual, expected) << "text \"" << text << "\", operation " << k << " '" << ops[k]
                                    << "' of \"" << ops << "\"";
    }
}

TEST(TextInput, TokensReadAsAnInputStreamReadsThem) {
    struct Case {
        const char* text;
        const char* ops;
    };
    // Each text is paired with an operation string. A "c" follows reads that fail, such as an int
    // overflow, a lone sign or a bare "e", so the next token is read with cleared flags.
    const Case cases[] = {
        {"  12 -7 +3 0042", "iiiii"},
        {"2147483647 2147483648 -2147483648 -2147483649", "iicicic"},
        {"99999999999999999999999 1", "ici"},
        {"- 5 + 5 +-5 -+5", "icicicicici"},
        {"1.5 -.5 5. . .e5 1e 1e+ 1E-3 1e5.5", "dddcdcdcdcdcdddd"},
        {"+1.5 +-1.5 ++1 inf nan -inf 0x1p3", "ddcdcdcdcdcdcddd"},
        {"1e400 -1e400 1e-400 -1e-400 1e-310 4.9e-324", "dcdcdddd"},
        {"0e99999999999999 1e-99999999999999 1e99999999999999", "ddcd"},
        {"000000000000000000000000000000000001.25e0000000000000001", "d"},
        {"123456789012345678901234567890.5e-10", "d"},
        {"1,5 1;2", "dgdcgd"},
        {"\r\n7\r\n8.25\r\n", "idppgg"},
        {"12", "ipgc"},
        {"", "pcgcicd"},
        {" \t\v\f\r\n", "i"},
        {"x1 y", "igidcgd"},
    };
    // Each case gets a fresh stream and input.
    for (const Case& c : cases) expectSameAsStream(c.text, c.ops);
    // The explicit length 6 keeps the embedded NUL, which a string literal would end at.
    expectSameAsStream(std::string("5\0 6.5", 6), "igicdd");
}

TEST(TextInput, RandomTextReadsAsAnInputStreamReadsIt) {
    std::mt19937 random(20240611);
    // The explicit length 21 keeps the trailing NUL as a letter of the alphabet.
    const std::string alphabet("0123456789+-.eEx \t\r\n\0", 21);
    const std::string operations = "iiiddddpgc";
    for (int trial = 0; trial < 20000; ++trial) {
        // Texts of 0 to 13 characters, so empty and single-token texts are common.
        std::string text(random() % 14, ' ');
        for (char& ch : text) ch = alphabet[random() % alphabet.size()];
        std::string ops(1 + random() % 6, ' ');
        for (char& op : ops) op = operations[random() % operations.size()];
        expectSameAsStream(text, ops);
        // A failed ASSERT only leaves the helper; this check stops the trials after the first
        // divergence.
        if (HasFatalFailure()) return;
    }
}

// Decimals of up to twenty digits, the most common tokens of a file, with the
// point anywhere: each must convert to the correctly rounded double.
TEST(TextInput, DecimalsConvertExactly) {
    std::mt19937_64 random(77);
    std::string text;
    std::vector<std::string> tokens;
    for (int k = 0; k < 100000; ++k) {
        std::string token = random() % 4 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 20);
        // The point index runs from -1 to digits. At 0 the token starts with ".", as in ".123"; at
        // digits a point is appended after the last digit.
        const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: none
        for (int d = 0; d < digits; ++d) {
            if (d == point) token += '.';
            token += static_cast<char>('0' + random() % 10);
        }
        // Here point == digits, so the token ends in a point, as in "123.".
        if (point == digits) token += '.';
        tokens.push_back(token);
        text += token + (k % 2 == 0 ? " " : "\r\n");
    }
    // 2^53 + 1 lies halfway between 2^53 and 2^53 + 2 and rounds to even, which is 2^53, so it
    // must read the same as the next token.
    tokens.push_back("9007199254740993");  // 2^53 + 1
    tokens.push_back("9007199254740992");
    tokens.push_back("0.30000000000000004");
    // Only the three hand-written tokens are appended; the random ones are already in the text.
    for (std::size_t k = tokens.size() - 3; k < tokens.size(); ++k) text += tokens[k] + " ";
    TextInput in = TextInput::view(text);
    for (const std::string& token : tokens) {
        double expected = 0;
        // from_chars gives the correctly rounded reference, and every token here is in a form it
        // accepts.
        std::from_chars(token.data(), token.data() + token.size(), expected);
        double actual = -1;
        ASSERT_TRUE(in.readDouble(actual)) << token;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
            << token;
    }
}

TEST(TextInput, LineEndsAreLineFeedsOrCarriageReturnLineFeed) {
    std::string comment;
    TextInput in(std::string("a\r\nb\nc\r\rd\r\nlast"));
    // No line end is next, so this returns false and must leave "a" unconsumed.
    EXPECT_FALSE(in.consumeLineEnd());
    EXPECT_EQ(in.get(), 'a');
    EXPECT_TRUE(in.consumeLineEnd());
    EXPECT_EQ(in.get(), 'b');
    EXPECT_TRUE(in.consumeLineEnd());
    // A lone carriage return belongs to the line; the one before "\n" does not.
    in.takeRestOfLine(comment, 20);
    // Only the "\r" directly before "\n" ends the line; the lone ones stay in the text. The limit
    // of 20 does not cut this line.
    EXPECT_EQ(comment, "c\r\rd");
    EXPECT_EQ(in.peek(), '\r');
    in.skipLine();
    // With a limit of 2 only "la" is kept, yet eof is expected afterwards, so the rest of the line
    // is still consumed.
    in.takeRestOfLine(comment, 2);
    EXPECT_EQ(comment, "la");
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail());

    // skipPast consumes through the dot itself, leaving the space next. With no further dot it
    // sets both eof and fail.
    TextInput cut(std::string("one\r\ntwo. three"));
    cut.skipLine();
    EXPECT_TRUE(cut.skipPast('.'));
    EXPECT_EQ(cut.get(), ' ');
    EXPECT_FALSE(cut.skipPast('.'));
    EXPECT_TRUE(cut.eof());
    EXPECT_TRUE(cut.fail());

    // Every operation on empty text must end quietly. The clear calls reset the flags between
    // them.
    TextInput nothing = TextInput::view(std::string_view());
    nothing.skipLine();
    nothing.clear();
    nothing.takeRestOfLine(comment, 20);
    nothing.clear();
    EXPECT_FALSE(nothing.skipPast('.'));
    // comment held "la" before, so an empty result shows that takeRestOfLine replaces its contents
    // instead of appending.
    EXPECT_EQ(comment, "");

    TextInput noEnd(std::string("tail"));
    noEnd.skipLine();
    EXPECT_TRUE(noEnd.eof());
    // With no line end, skipLine stops at the end of the text: position 4 is the length of "tail".
    EXPECT_EQ(noEnd.position(), 4u);
}

TEST(TextInput, FromFileReadsEveryByteOrSaysWhy) {
    const auto dir = vorn::testing::uniqueTempFolder("vorn_text_input_test");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "bytes.txt").string();
    // The explicit length 7 keeps the NUL. The CR LF pair and the 0xff byte check that the file is
    // read as raw bytes, untranslated.
    const std::string bytes("1 2\0\r\n\xff", 7);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    // The "stale" value checks that a successful open clears the error.
    std::string error = "stale";
    TextInput in = TextInput::fromFile(path, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(in.size(), bytes.size());
    std::string read;
    // NUL and 0xff must come back as ordinary bytes, never mistaken for kEnd.
    for (int c = in.get(); c != TextInput::kEnd; c = in.get()) read.push_back(static_cast<char>(c));
    EXPECT_EQ(read, bytes);

    TextInput missing = TextInput::fromFile((dir / "absent.txt").string(), error);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_EQ(missing.size(), 0u);
    // Opening a directory must report some error; its wording is not checked.
    TextInput folder = TextInput::fromFile(dir.string(), error);
    EXPECT_NE(error, "");
    std::filesystem::remove_all(dir);
}

// Writes `value` through a standard stream in the given state.
std::string streamed(double value, bool fixed, int precision, int width) {
    // Precision and width are set per call, the way TextOutput's real takes them.
    std::ostringstream os;
    if (fixed) os << std::fixed;
    os << std::setprecision(precision) << std::setw(width) << value;
    return os.str();
}

TEST(TextOutput, RealsAsAnOutputStreamWritesThem) {
    const double values[] = {
        0.0,     -0.0,   1000.5,   2000.25,   101.3, 0.05,   -12.345678,
        1e-7,    1.5e-5, 123456.5, 1234567.0, 1e21,  5e-324, std::numeric_limits<double>::max(),
        0.00009, 10.5,   0.92};
    // 17 values times 2 modes, 4 precisions and 3 widths give 408 comparisons, each on a fresh
    // output so no state carries over.
    for (const double v : values)
        for (const bool fixed : {false, true})
            for (const int precision : {0, 3, 6, 17})
                for (const int width : {0, 10, 14}) {
                    TextOutput out;
                    if (fixed) out.setFixed();
                    out.setPrecision(precision).real(v, width);
                    EXPECT_EQ(out.str(), streamed(v, fixed, precision, width))
                        << v << " fixed " << fixed << " precision " << precision << " width "
                        << width;
                }
}

// Fixed-point reals take a short cut for the usual magnitudes; the digits must
// be std::to_chars's all the same: exact halves (rounded to even), products a
// hair either side of a half, carries into a new digit, the edge of the short
// cut's range, signs of zero, and random values of every magnitude.
TEST(TextOutput, FixedRealsAreTheDigitsToCharsWrites) {
    // The list covers ties that round to even, values just below a rounding edge, carries such as
    // 0.9999995 at precision 6, values around 2^50 / 1e6, and non-finite values.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  0.125,
                                  0.375,
                                  1.0 / 128,
                                  -3.0 / 128,
                                  1e-7,
                                  -1e-9,
                                  5e-7,
                                  4.9999999e-7,
                                  0.0000015,
                                  0.9999995,
                                  9.9999999999,
                                  999999.9999996,
                                  4999946.308,
                                  500101.684,
                                  -2010.0,
                                  12345678901.5,
                                  0x1p50 / 1e6,
                                  std::nextafter(0x1p50 / 1e6, 0.0),
                                  0x1p50 - 0.5,
                                  1e15,
                                  1e300,
                                  5e-324,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-12.0, 16.0);
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        // Magnitudes from 1e-12 to 1e16 times a factor of 0.1 to 1, with alternating signs.
        const double v = magnitude * std::uniform_real_distribution<double>(0.1, 1.0)(random);
        values.push_back(i % 2 == 0 ? v : -v);
        // Decimals that end in a 5 one place past the precision: the nearest
        // double lies a hair either side of the half.
        values.push_back(static_cast<double>(10 * (random() % 100000000000ull) + 5) / 1e7);
        // Survey numbers: whole thousandths, and odd multiples of 2^-k that end in a 5.
        values.push_back(static_cast<double>(random() % 10000000000000ull) / 1000.0);
        // An odd numerator over 2^1..2^20 is an exact binary fraction whose last decimal digit is
        // 5, for example 3/8 = 0.375, so rounding it is a true tie.
        values.push_back(static_cast<double>(2 * (random() % 1000000) + 1) /
                         static_cast<double>(1u << (1 + random() % 20)));
    }
    // Every value is checked at each precision from 0 to 12.
    for (const double v : values)
        for (int precision = 0; precision <= 12; ++precision) {
            char expected[512];
            const auto end = std::to_chars(expected, expected + sizeof expected, v,
                                           std::chars_format::fixed, precision);
            // 512 bytes holds the 309 integer digits of the largest double plus 12 decimals, so
            // to_chars must succeed.
            ASSERT_EQ(end.ec, std::errc());
            TextOutput out;
            out.setFixed().setPrecision(precision).real(v);
            ASSERT_EQ(out.str(), std::string(expected, end.ptr))
                << std::hexfloat << v << " precision " << precision;
        }
}

// The formatting mode and precision stay set until changed, while a width applies only to the item
// it is given with.
TEST(TextOutput, FormatStateStaysUntilChangedAndWidthsArePerItem) {
    TextOutput out;
    EXPECT_FALSE(out.fixed());
    EXPECT_EQ(out.precision(), 6);
    // Widths pad on the left, and 123456 in width 5 is written in full rather than cut. endLine
    // writes "\r\n".
    out.integer(12, 5).put(' ').integer(-1, 10).integer(123456, 5).text("x", 3).endLine();
    out.real(12.5, 10).setFixed().real(12.5, 10).real(0.05).setPrecision(3).real(0.92);
    out.setGeneral().real(0.92).setPrecision(-1).real(1.0 / 3);
    // Traced: 12.5 in general mode at width 10 gives "      12.5". In fixed mode it gives "
    // 12.500000". 0.05 gives "0.050000", and precision 3 gives "0.920". General mode then gives
    // "0.92", and precision -1 behaves as 6, giving "0.333333".
    EXPECT_EQ(out.str(),
              "   12         -1123456  x\r\n      12.5 12.5000000.0500000.9200.920.333333");
}

}  // namespace
