#include "model/PointReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/Node.h"
#include "model/Tin.h"

namespace vorn {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Parses one finite number token starting at p (blanks before it are skipped).
// On success p rests on the first character after the token.
bool parseNumber(const char*& p, const char* end, double& value) {
    while (p < end && isBlank(*p)) ++p;
    if (p < end && *p == '+') {  // from_chars rejects an explicit plus sign
        ++p;
        if (p < end && *p == '-') return false;
    }
    const auto [ptr, ec] = std::from_chars(p, end, value, std::chars_format::general);
    if (ec != std::errc() || ptr == p) return false;
    if (ptr < end && !isBlank(*ptr)) return false;  // "1.5abc", "1,2"
    if (!std::isfinite(value)) return false;
    p = ptr;
    return true;
}

// Splits input that arrives in chunks into lines and turns them into points.
// Keeps at most kMaxLineLength bytes of an unfinished line; a longer line is
// remembered only as "too long" and skipped when its end arrives.
class LineParser {
public:
    explicit LineParser(const PointSink& sink) : sink_(sink) {}

    void feed(const char* data, std::size_t size) {
        const char* p = data;
        const char* end = data + size;
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
            const char* stop = nl != nullptr ? nl : end;
            if (carry_.empty() && !overlong_ && nl != nullptr) {
                line(p, stop);  // whole line inside this chunk: no copy
            } else {
                append(p, stop);
                if (nl != nullptr) {
                    if (overlong_) {
                        skip();
                    } else {
                        line(carry_.data(), carry_.data() + carry_.size());
                    }
                    carry_.clear();
                    overlong_ = false;
                }
            }
            p = nl != nullptr ? nl + 1 : end;
        }
    }

    void finish() {
        if (overlong_) {
            skip();
        } else if (!carry_.empty()) {
            line(carry_.data(), carry_.data() + carry_.size());
        }
        carry_.clear();
        overlong_ = false;
    }

    PointReadResult result;

private:
    void append(const char* b, const char* e) {
        if (overlong_) return;
        if (carry_.size() + static_cast<std::size_t>(e - b) > kMaxLineLength) {
            overlong_ = true;
            carry_.clear();
            return;
        }
        carry_.append(b, e);
    }

    void skip() {
        ++lineNumber_;
        ++result.skipped;
        if (result.firstSkippedLine == 0) result.firstSkippedLine = lineNumber_;
    }

    void line(const char* b, const char* e) {
        if (lineNumber_ == 0 && e - b >= 3 && std::memcmp(b, "\xEF\xBB\xBF", 3) == 0) {
            b += 3;  // UTF-8 byte order mark
        }
        if (static_cast<std::size_t>(e - b) > kMaxLineLength) {
            skip();
            return;
        }
        const char* p = b;
        while (p < e && isBlank(*p)) ++p;
        if (p == e || *p == '#') {
            ++lineNumber_;
            return;
        }
        double x = 0, y = 0, z = 0;
        if (!parseNumber(p, e, x) || !parseNumber(p, e, y) || !parseNumber(p, e, z)) {
            skip();
            return;
        }
        ++lineNumber_;
        ++result.count;
        sink_(x, y, z);
    }

    const PointSink& sink_;
    std::string carry_;
    bool overlong_ = false;
    std::int64_t lineNumber_ = 0;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

PointReadResult readPointsFromText(std::string_view text, const PointSink& sink) {
    LineParser parser(sink);
    parser.feed(text.data(), text.size());
    parser.finish();
    return parser.result;
}

PointReadResult readPoints(const std::string& path, const PointSink& sink) {
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        PointReadResult failed;
        failed.error = "cannot open " + path + ": " + std::strerror(errno);
        return failed;
    }
    LineParser parser(sink);
    constexpr std::size_t kChunk = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(buffer.get(), 1, kChunk, file.get());
        if (got > 0) parser.feed(buffer.get(), got);
        if (got < kChunk) {
            if (std::ferror(file.get()) != 0) {
                const int err = errno;
                parser.result.error = "cannot read " + path;
                if (err != 0) parser.result.error += std::string(": ") + std::strerror(err);
                return parser.result;
            }
            break;
        }
    }
    parser.finish();
    return parser.result;
}

PointReadResult readPoints(const std::string& path, Tin& tin) {
    return readPoints(path, [&tin](double x, double y, double z) {
        Node* node = tin.newNode(x, y);
        node->z = z;
    });
}

}  // namespace vorn
