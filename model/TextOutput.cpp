#include "model/TextOutput.h"

#include <charconv>

namespace vorn {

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
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value,
                      fixed_ ? std::chars_format::fixed : std::chars_format::general, precision);
    padded(digits, result.ec == std::errc() ? result.ptr : digits, width);
    return *this;
}

}  // namespace vorn
