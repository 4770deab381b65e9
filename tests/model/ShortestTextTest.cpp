/*
 * Checks that writeShortest gives exactly the text std::to_chars gives in its shortest form. It
 * first tries hand-picked values: signed zeros, powers of ten, the neighbours of a value, the
 * extremes, infinities and NaN. It then tries a million generated values. Both helpers format into
 * a stack buffer and build the string from the end pointer they get back. The random sweep stops
 * after ten mismatches, so a broken formatter reports a few failures rather than a million.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "model/ShortestText.h"

namespace vorn {
namespace {

std::string shortest(double v) {
    char text[32];
    // writeShortest returns the end of what it wrote, so the string spans exactly the written
    // characters with no terminator needed.
    return {text, writeShortest(text, v)};
}

std::string reference(double v) {
    char text[32];
    // With no format argument, to_chars writes the shortest text that reads back to the same
    // double, choosing fixed or scientific form by length. Its ptr marks the end of that text.
    return {text, std::to_chars(text, text + sizeof text, v).ptr};
}

TEST(ShortestText, WritesWhatToCharsWritesForEveryKindOfNumber) {
    const double fixedCases[] = {0.0,
                                 -0.0,
                                 1.0,
                                 -1.0,
                                 0.5,
                                 0.0001,
                                 9.9999,
                                 10.0,
                                 1e6,  // 1e+06 in scientific notation
                                 1234567.0,
                                 500105.891,
                                 -4999944.084,
                                 152.2,
                                 1e11,
                                 99999999999.9999,
                                 1e15,
                                 0.1 + 0.2,
                                 std::nextafter(500105.891, 1e300),
                                 std::nextafter(500105.891, 0.0),
                                 std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
    // Streaming the expected text names which value failed.
    for (const double v : fixedCases) EXPECT_EQ(shortest(v), reference(v)) << reference(v);

    // Millimetre coordinates, their neighbours one unit in the last place away,
    // whole numbers with trailing zeros, numbers over the decades, random bits.
    std::mt19937_64 gen(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int mismatches = 0;
    // Both limits hold: the loop ends after a million values or after the tenth mismatch,
    // whichever comes first.
    for (int i = 0; i < 1000000 && mismatches < 10; ++i) {
        double v = 0;
        // Six generators take turns, so each kind of value gets about a sixth of the trials.
        switch (i % 6) {
            case 0:
                // Whole thousandths from -1e9 to just under 1e9; for example 1234567 becomes
                // 1234.567.
                v = static_cast<double>(static_cast<std::int64_t>(gen() % 2000000000000) -
                                        1000000000000) /
                    1000.0;
                break;
            case 1:
                // One unit in the last place above or below a thousandth under 100000, where the
                // shortest text needs nearly all 17 digits.
                v = std::nextafter(static_cast<double>(gen() % 100000000) / 1000.0,
                                   gen() % 2 == 0 ? 1e300 : -1e300);
                break;
            case 2:
                // Up to 99999 times 10^0..10^11, giving trailing zeros that may switch the text to
                // exponent form.
                v = static_cast<double>(gen() % 100000) *
                    std::pow(10.0, static_cast<int>(gen() % 12));
                break;
            case 3:
                v = static_cast<double>(gen() % 1000000000) /
                    std::pow(10.0, static_cast<int>(gen() % 7));
                break;
            case 4:
                // Magnitudes spread evenly in logarithm from 1e-6 to 1e18, of either sign.
                v = std::pow(10.0, unit(gen) * 24 - 6) * (gen() % 2 == 0 ? 1 : -1);
                break;
            default: {
                // Raw bit patterns also yield subnormals, infinities and NaNs.
                const std::uint64_t bits = gen();
                std::memcpy(&v, &bits, sizeof v);
            }
        }
        const std::string got = shortest(v);
        const std::string want = reference(v);
        if (got != want) {
            ++mismatches;
            ADD_FAILURE() << "got " << got << " for " << want;
        }
    }
}

}  // namespace
}  // namespace vorn
