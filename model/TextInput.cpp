/*
 * Implements the slower paths of TextInput and its file loading. Whole files are read into an
 * owned string, and integers and doubles that the header's fast scans reject are re-scanned under
 * the stream's token rules. Line helpers move the cursor with memchr. Every read works on begin_,
 * pos_ and end_ and records failure and end in state_, so after one failed read every later read
 * fails until clear().
 */
#include "model/TextInput.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>

namespace vorn {

namespace {

// True when a scanned number that the conversion found out of range is too
// large rather than too small: its first significant digit stands at or above
// the units place once the exponent is applied. `b`..`e` holds no sign.
bool tooLarge(const char* b, const char* e) {
    // Counts stop at kCap, so long digit runs or long exponents cannot overflow int64.
    constexpr std::int64_t kCap = 1'000'000'000;  // far beyond any double exponent
    std::int64_t integerDigits = 0;
    std::int64_t zerosAfterPoint = 0;
    bool point = false;
    bool significant = false;
    const char* p = b;
    for (; p != e && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            point = true;
        } else if (significant) {
            if (!point && integerDigits < kCap) ++integerDigits;
        } else if (*p != '0') {
            significant = true;
            if (!point) integerDigits = 1;
        } else if (point && zerosAfterPoint < kCap) {
            ++zerosAfterPoint;
        }
    }
    if (!significant) return false;
    std::int64_t exponent = 0;
    bool negative = false;
    if (p != e) ++p;  // the 'e'
    if (p != e && (*p == '+' || *p == '-')) negative = *p++ == '-';
    for (; p != e; ++p)
        if (exponent < kCap) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
    // lead is the power of ten just above the first significant digit: 123e306 gives 3 + 306 > 0,
    // too large; 0.00012e-320 gives -3 - 320, too small.
    const std::int64_t lead = integerDigits > 0 ? integerDigits : -zerosAfterPoint;
    return lead + exponent > 0;
}

// memchr over [b, e); a view of no text may have null pointers, which memchr
// must not be given even for zero bytes.
const void* find(const char* b, const char* e, char c) {
    return b == e ? nullptr : std::memchr(b, c, static_cast<std::size_t>(e - b));
}

}  // namespace

TextInput::TextInput(std::string text) : owned_(std::make_unique<std::string>(std::move(text))) {
    begin_ = pos_ = owned_->data();
    end_ = begin_ + owned_->size();
}

TextInput TextInput::view(std::string_view text) {
    TextInput in;
    // No owned_ here: the cursors point into the caller's text.
    in.begin_ = in.pos_ = text.data();
    in.end_ = text.data() + text.size();
    return in;
}

TextInput TextInput::fromFile(const std::string& path, std::string& error) {
    error.clear();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read " + path + ": it is a folder";
        // Every failure returns an empty owned stream, so a caller that ignores `error` reads
        // nothing.
        return TextInput(std::string());
    }
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return TextInput(std::string());
    }
    std::string data;
    bool failed = false;
    int readErrno = 0;
    try {
        // Sized from the file when it can be, then read on until the end in case
        // it is not a regular file or grows meanwhile.
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        // The +1 leaves room past the expected size, so the first fread comes back short and ends
        // the loop without a second round.
        if (!ec && size < data.max_size()) data.reserve(static_cast<std::size_t>(size) + 1);
        std::size_t used = 0;
        for (;;) {
            const std::size_t room = data.capacity() > used ? data.capacity() - used : 0;
            // Once the reserved room is used, reading goes on in 1 MiB chunks. A short read means
            // end of file or an error, which ferror tells apart below.
            const std::size_t chunk = room > 0 ? room : std::size_t{1} << 20;
            data.resize(used + chunk);
            // errno is reset before each read so the value kept below comes from the last fread.
            errno = 0;
            const std::size_t n = std::fread(data.data() + used, 1, chunk, f);
            used += n;
            if (n < chunk) break;
        }
        data.resize(used);
        failed = std::ferror(f) != 0;
        readErrno = errno;
    } catch (const std::exception&) {  // too large to hold
        failed = true;
        readErrno = ENOMEM;
    }
    std::fclose(f);
    if (failed) {
        error = "cannot read " + path;
        if (readErrno != 0) error += std::string(": ") + std::strerror(readErrno);
        return TextInput(std::string());
    }
    return TextInput(std::move(data));
}

bool TextInput::readIntLong(std::int32_t& value) {
    const char* p = pos_;
    // Reached from readInt when there are no digits or more than nine. A sign is consumed even
    // when no digits follow.
    const bool negative = *p == '-';
    if (negative || *p == '+') ++p;
    const char* digits = p;
    // Stops growing once past every int32 magnitude; the digits are still consumed.
    constexpr std::int64_t kBeyond = std::int64_t{1} << 32;
    std::int64_t magnitude = 0;
    for (; p != end_ && isDigit(*p); ++p)
        if (magnitude < kBeyond) magnitude = magnitude * 10 + (*p - '0');
    pos_ = p;
    if (p == end_) state_ |= kEofBit;
    if (p == digits) {
        value = 0;
        state_ |= kFailBit;
        return false;
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v > std::numeric_limits<std::int32_t>::max()) {
        value = std::numeric_limits<std::int32_t>::max();
        state_ |= kFailBit;
        return false;
    }
    if (v < std::numeric_limits<std::int32_t>::min()) {
        value = std::numeric_limits<std::int32_t>::min();
        state_ |= kFailBit;
        return false;
    }
    value = static_cast<std::int32_t>(v);
    return true;
}

bool TextInput::readDoubleGeneral(double& value) {
    const char* start = pos_;
    const char* p = *start == '+' ? start + 1 : start;
    // The '+' is stripped because from_chars takes none. A '-' after a '+' is left at `first`, so
    // "+-1" skips the fast path.
    const char* first = p != end_ && *p == '-' && p == start ? p + 1 : p;
    // Fast path: the conversion finds the number's end itself. When the character
    // after it could not extend the scanned run, both agree on the token.
    if (first != end_ && (isDigit(*first) || *first == '.')) {
        double v;
        const auto [ptr, ec] = std::from_chars(p, end_, v);
        // For "1e", from_chars stops after the 1 while the stream would consume "1e" and fail,
        // hence the check on the next character.
        if (ec == std::errc() &&
            (ptr == end_ || !(isDigit(*ptr) || *ptr == '.' || *ptr == 'e' || *ptr == 'E'))) {
            pos_ = ptr;
            if (ptr == end_) state_ |= kEofBit;
            value = v;
            return true;
        }
    }
    return readDoubleSlow(start, value);
}

bool TextInput::readDoubleSlow(const char* start, double& value) {
    const char* p = start;
    if (*p == '+' || *p == '-') ++p;
    const char* number = *start == '+' ? start + 1 : start;
    // The token grammar is scanned first, so pos_ moves past exactly what an iostream would
    // consume even when the conversion fails.
    bool mantissa = false;
    bool point = false;
    bool exponent = false;
    while (p != end_) {
        const char c = *p;
        if (isDigit(c)) {
            mantissa = true;
            ++p;
        } else if (c == '.' && !point && !exponent) {
            point = true;
            ++p;
        } else if ((c == 'e' || c == 'E') && !exponent && mantissa) {
            exponent = true;
            ++p;
            if (p != end_ && (*p == '+' || *p == '-')) ++p;
        } else {
            break;
        }
    }
    pos_ = p;
    if (p == end_) state_ |= kEofBit;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(number, p, v);
    // The run must convert whole. "1e", "." or "-" leave ptr short of p or p at number and give 0
    // with fail; "+-5" consumes only the '+'.
    if (ptr != p || p == number) {
        value = 0;
        state_ |= kFailBit;
        return false;
    }
    // from_chars leaves v unset when out of range, so tooLarge chooses between the largest double
    // with fail and a signed zero, which counts as success.
    if (ec == std::errc::result_out_of_range) {
        const bool negative = *number == '-';
        if (tooLarge(negative ? number + 1 : number, p)) {
            const double largest = std::numeric_limits<double>::max();
            value = negative ? -largest : largest;
            state_ |= kFailBit;
            return false;
        }
        value = negative ? -0.0 : 0.0;
        return true;
    }
    if (ec != std::errc()) {
        value = 0;
        state_ |= kFailBit;
        return false;
    }
    value = v;
    return true;
}

bool TextInput::consumeLineEnd() {
    // A lone carriage return is not a line end and is left unconsumed.
    if (state_ != 0 || pos_ == end_) return false;
    if (*pos_ == '\n') {
        ++pos_;
        return true;
    }
    if (*pos_ == '\r' && end_ - pos_ >= 2 && pos_[1] == '\n') {
        pos_ += 2;
        return true;
    }
    return false;
}

void TextInput::skipLine() {
    // As with get(), a stream already failed or at eof stays put and gains fail.
    if (state_ != 0) {
        state_ |= kFailBit;
        return;
    }
    const void* nl = find(pos_, end_, '\n');
    if (nl == nullptr) {
        pos_ = end_;
        state_ |= kEofBit;
        return;
    }
    pos_ = static_cast<const char*>(nl) + 1;
}

bool TextInput::skipPast(char c) {
    if (state_ != 0) {
        state_ |= kFailBit;
        return false;
    }
    const void* hit = find(pos_, end_, c);
    if (hit == nullptr) {
        pos_ = end_;
        state_ |= kEofBit | kFailBit;
        return false;
    }
    pos_ = static_cast<const char*>(hit) + 1;
    return true;
}

void TextInput::takeRestOfLine(std::string& out, std::size_t limit) {
    out.clear();
    if (state_ != 0) {
        state_ |= kFailBit;
        return;
    }
    const void* nl = find(pos_, end_, '\n');
    const char* stop = nl != nullptr ? static_cast<const char*>(nl) : end_;
    // A carriage return is cut only before a line feed. stop stays on the line end so a following
    // consumeLineEnd can take it.
    if (nl != nullptr && stop > pos_ && stop[-1] == '\r') --stop;
    const auto length = static_cast<std::size_t>(stop - pos_);
    out.assign(pos_, length < limit ? length : limit);
    pos_ = stop;
    // A last line without a line feed sets eof, so a following consumeLineEnd returns false.
    if (stop == end_) state_ |= kEofBit;
}

}  // namespace vorn
