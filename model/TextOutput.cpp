#include "model/TextOutput.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn {

namespace {

// The fixed-point text std::to_chars writes for `v` with `precision` decimals,
// for the numbers files are full of, without its exact long arithmetic; null
// when this cannot tell the digits. v * 10^precision below 2^50 is within
// 1/16 of its exact value: the nearest whole number to the exact value is the
// nearest to the product unless the product lies within 1/16 of a half, and
// then to_chars decides (also for exact halves, which it rounds to even).
char* fixedDigits(char* out, double v, int precision) {
    static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    static constexpr std::uint64_t kUnits[] = {1,      10,      100,      1000,      10000,
                                               100000, 1000000, 10000000, 100000000, 1000000000};
    if (precision < 0 || precision > 9) return nullptr;
    const double product = std::fabs(v) * kScale[precision];
    if (!(product < 0x1p50)) return nullptr;  // also NaN and infinity
    const double whole = std::floor(product);
    const double fraction = product - whole;  // exact below 2^52
    if (std::fabs(fraction - 0.5) <= 0.0625) return nullptr;
    const std::uint64_t scaled = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    if (std::signbit(v)) *out++ = '-';
    out = std::to_chars(out, out + 24, scaled / kUnits[precision]).ptr;
    if (precision > 0) {
        *out++ = '.';
        std::uint64_t decimals = scaled % kUnits[precision];
        for (int i = precision - 1; i >= 0; --i) {
            out[i] = static_cast<char>('0' + decimals % 10);
            decimals /= 10;
        }
        out += precision;
    }
    return out;
}

}  // namespace

void TextOutput::padded(const char* begin, const char* end, int width) {
    const auto length = static_cast<std::size_t>(end - begin);
    if (width > 0 && static_cast<std::size_t>(width) > length)
        buffer_.append(static_cast<std::size_t>(width) - length, ' ');
    buffer_.append(begin, length);
}

TextOutput& TextOutput::text(std::string_view s, int width) {
    padded(s.data(), s.data() + s.size(), width);
    return *this;
}

TextOutput& TextOutput::integer(std::int64_t value, int width) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    padded(digits, result.ptr, width);
    return *this;
}

TextOutput& TextOutput::nextInteger(std::int64_t value, int width) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    if (result.ptr - digits >= width) buffer_.push_back(' ');
    padded(digits, result.ptr, width);
    return *this;
}

TextOutput& TextOutput::real(double value, int width) {
    // The largest double written fixed-point has 309 integer digits; a precision
    // too large for this buffer is written with the most it can hold.
    char digits[512];
    constexpr int kMostDecimals = 160;
    const int precision = precision_ < kMostDecimals ? precision_ : kMostDecimals;
    if (fixed_) {
        if (const char* end = fixedDigits(digits, value, precision)) {
            padded(digits, end, width);
            return *this;
        }
    }
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value,
                      fixed_ ? std::chars_format::fixed : std::chars_format::general, precision);
    padded(digits, result.ec == std::errc() ? result.ptr : digits, width);
    return *this;
}

}  // namespace vorn
