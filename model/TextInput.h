#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vorn {

// A character stream over a whole text held in memory, with the state and token
// rules of a C++ input stream in the "C" locale, so that a reader grammar written
// in terms of peek, get, ">> int" and ">> double" reads exactly as it would from
// an iostream, at the speed of a plain scan.
//
// State: good (no flag), fail (a read failed; every further read fails until
// clear()), eof (the end was reached). As with an iostream, peek() and get() on a
// stream that is not good set fail and return kEnd; peek() at the end sets eof;
// get() at the end sets eof and fail.
//
// Numbers skip leading whitespace (space, \t, \n, \v, \f, \r), so a carriage
// return before a line feed is never part of a token. Reading never goes past the
// end of the text, whatever bytes it holds.
class TextInput {
public:
    static constexpr int kEnd = -1;

    // Owns the text.
    explicit TextInput(std::string text);
    // Views text that the caller keeps alive and unchanged while this stream is used.
    static TextInput view(std::string_view text);
    // Reads a whole file. On failure the stream is empty and `error` says why;
    // on success `error` is cleared.
    static TextInput fromFile(const std::string& path, std::string& error);

    TextInput(TextInput&&) noexcept = default;
    TextInput& operator=(TextInput&&) noexcept = default;
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    bool good() const { return state_ == 0; }
    bool fail() const { return (state_ & kFailBit) != 0; }
    bool eof() const { return (state_ & kEofBit) != 0; }
    void clear() { state_ = 0; }

    // The next character as 0..255 without consuming it.
    int peek() {
        if (state_ != 0) {
            state_ |= kFailBit;
            return kEnd;
        }
        if (pos_ == end_) {
            state_ |= kEofBit;
            return kEnd;
        }
        return static_cast<unsigned char>(*pos_);
    }

    // Consumes and returns the next character as 0..255.
    int get() {
        if (state_ != 0) {
            state_ |= kFailBit;
            return kEnd;
        }
        if (pos_ == end_) {
            state_ |= kEofBit | kFailBit;
            return kEnd;
        }
        return static_cast<unsigned char>(*pos_++);
    }

    // ">> int": optional sign and decimal digits. No digits gives 0 and fail; a
    // value outside the int32 range gives the nearest limit and fail. Every sign
    // and digit scanned is consumed. A stream that is not good, or has only
    // whitespace left, sets fail and leaves `value` alone. True unless fail is set.
    bool readInt(std::int32_t& value) {
        if (!startToken()) return false;
        // Up to nine digits cannot overflow; longer runs take the careful path.
        const char* p = pos_;
        const bool negative = *p == '-';
        if (negative || *p == '+') ++p;
        const char* digits = p;
        std::int32_t v = 0;
        while (p != end_ && p - digits < 9 && isDigit(*p)) v = v * 10 + (*p++ - '0');
        if (p == digits || (p != end_ && isDigit(*p))) return readIntLong(value);
        pos_ = p;
        if (p == end_) state_ |= kEofBit;
        value = negative ? -v : v;
        return true;
    }

    // ">> double": scans the longest run of the form sign, digits, ".", digits,
    // "e" or "E", sign, digits (the exponent only after a digit), consumes it, and
    // converts it. A run that is not a whole number ("1e", "-", ".") gives 0 and
    // fail; a finite number too large for a double gives the largest double of its
    // sign and fail; one too small gives 0 or a subnormal. "inf" and "nan" are not
    // numbers. Not-good and whitespace-only streams as readInt. True unless fail.
    bool readDouble(double& value) {
        if (!startToken()) return false;
        return readShortDecimal(value) || readDoubleGeneral(value);
    }

    // Line ends are "\n" or "\r\n". True when the stream is good and the next
    // character or two form a line end, which are then consumed.
    bool consumeLineEnd();
    // Consumes characters up to and including the next line end, or to the end.
    void skipLine();
    // Consumes characters up to and including the next `c`. Without one, consumes
    // the rest and sets eof and fail, as a loop of get() would; returns false then.
    bool skipPast(char c);
    // Consumes up to `limit` characters before the next line end (or the end of
    // the text) into `out`, then skips the rest of the line, leaving its line end
    // in the stream.
    void takeRestOfLine(std::string& out, std::size_t limit);

    // The text not consumed yet, for a reader that looks ahead.
    std::string_view rest() const {
        return std::string_view(pos_, static_cast<std::size_t>(end_ - pos_));
    }
    std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
    std::size_t position() const { return static_cast<std::size_t>(pos_ - begin_); }

private:
    static constexpr unsigned kFailBit = 1;
    static constexpr unsigned kEofBit = 2;

    TextInput() = default;
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    // Skips whitespace before a number; false (with the flags set) when the
    // stream is not good or only whitespace is left.
    bool startToken() {
        if (state_ != 0) {
            state_ |= kFailBit;
            return false;
        }
        while (pos_ != end_ && isSpace(*pos_)) ++pos_;
        if (pos_ == end_) {
            state_ |= kEofBit | kFailBit;
            return false;
        }
        return true;
    }

    // The numbers files are mostly made of: an optional minus, at most 19
    // digits with at most one point among them, then a character that cannot
    // continue a number. When the digits as an integer m fit in 53 bits and
    // there are at most 22 decimals d, m / 10^d in double arithmetic is the
    // correctly rounded value, the same as any exact conversion gives. False,
    // with nothing consumed, for anything else.
    bool readShortDecimal(double& value) {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const char* p = pos_;
        const bool negative = *p == '-';
        if (negative) ++p;
        const char* first = p;
        std::uint64_t m = 0;
        while (p != end_ && isDigit(*p)) m = m * 10 + static_cast<unsigned>(*p++ - '0');
        std::ptrdiff_t digits = p - first;
        std::ptrdiff_t decimals = 0;
        if (p != end_ && *p == '.') {
            const char* point = ++p;
            while (p != end_ && isDigit(*p)) m = m * 10 + static_cast<unsigned>(*p++ - '0');
            decimals = p - point;
            digits += decimals;
        }
        if (digits == 0 || digits > 19 || decimals > 22 || m > (std::uint64_t{1} << 53))
            return false;
        if (p != end_ && (*p == '.' || *p == 'e' || *p == 'E')) return false;
        const double v = static_cast<double>(m) / kPowers[decimals];
        value = negative ? -v : v;
        pos_ = p;
        if (p == end_) state_ |= kEofBit;
        return true;
    }

    bool readIntLong(std::int32_t& value);
    bool readDoubleGeneral(double& value);
    bool readDoubleSlow(const char* start, double& value);

    std::unique_ptr<std::string> owned_;  // on the heap, so moves keep pointers valid
    const char* begin_ = nullptr;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    unsigned state_ = 0;
};

}  // namespace vorn
