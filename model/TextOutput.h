#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

// Text built in memory with the formatting state of a C++ output stream in the
// "C" locale: real numbers in general notation with a precision (default 6, like
// "%.6g") or fixed-point with a precision (like "%.6f"), set by setFixed /
// setGeneral / setPrecision and kept until changed, as std::fixed and
// std::setprecision are. Every write takes a minimum width, as std::setw does for
// the one item after it: shorter output is right-aligned with spaces, longer
// output is written in full. Line ends are written as "\r\n".
class TextOutput {
public:
    TextOutput& setFixed() {
        fixed_ = true;
        return *this;
    }
    TextOutput& setGeneral() {
        fixed_ = false;
        return *this;
    }
    // Negative precisions mean the default of 6, as for a stream.
    TextOutput& setPrecision(int precision) {
        precision_ = precision < 0 ? 6 : precision;
        return *this;
    }
    bool fixed() const { return fixed_; }
    int precision() const { return precision_; }

    TextOutput& text(std::string_view s, int width = 0);
    TextOutput& put(char c) {
        buffer_.push_back(c);
        return *this;
    }
    TextOutput& integer(std::int64_t value, int width = 0);
    // As integer, for a field that follows another on its line: a number as
    // wide as the field gets one space before it, so that it cannot run into
    // the number before it and be read back as one with it.
    TextOutput& nextInteger(std::int64_t value, int width);
    TextOutput& real(double value, int width = 0);
    TextOutput& endLine() { return text("\r\n"); }

    const std::string& str() const { return buffer_; }
    std::string take() { return std::move(buffer_); }
    // Empties the text, keeping its memory and the formatting state.
    void clear() { buffer_.clear(); }
    void reserve(std::size_t bytes) { buffer_.reserve(bytes); }
    std::size_t size() const { return buffer_.size(); }

private:
    void padded(const char* begin, const char* end, int width);

    std::string buffer_;
    bool fixed_ = false;
    int precision_ = 6;
};

}  // namespace vorn
