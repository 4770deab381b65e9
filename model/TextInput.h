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
    bool readInt(std::int32_t& value);

    // ">> double": scans the longest run of the form sign, digits, ".", digits,
    // "e" or "E", sign, digits (the exponent only after a digit), consumes it, and
    // converts it. A run that is not a whole number ("1e", "-", ".") gives 0 and
    // fail; a finite number too large for a double gives the largest double of its
    // sign and fail; one too small gives 0 or a subnormal. "inf" and "nan" are not
    // numbers. Not-good and whitespace-only streams as readInt. True unless fail.
    bool readDouble(double& value);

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

    std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
    std::size_t position() const { return static_cast<std::size_t>(pos_ - begin_); }

private:
    static constexpr unsigned kFailBit = 1;
    static constexpr unsigned kEofBit = 2;

    TextInput() = default;
    // Skips whitespace before a number; false (with the flags set) when the
    // stream is not good or only whitespace is left.
    bool startToken();
    bool readDoubleSlow(const char* start, double& value);

    std::unique_ptr<std::string> owned_;  // on the heap, so moves keep pointers valid
    const char* begin_ = nullptr;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    unsigned state_ = 0;
};

}  // namespace vorn
