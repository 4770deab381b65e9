#include "model/PointReader.h"

#include <algorithm>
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
    LineParser(const PointColumns& columns, const PointSink& sink)
        : columns_(columns), plain_(columns == PointColumns{}), sink_(sink) {}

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
        if (columns_.header && !headerPassed_) {
            headerPassed_ = true;
            ++lineNumber_;
            return;
        }
        double x = 0, y = 0, z = 0;
        const bool read = plain_
                              ? parseNumber(p, e, x) && parseNumber(p, e, y) && parseNumber(p, e, z)
                              : parseFields(p, e, x, y, z);
        if (!read) {
            skip();
            return;
        }
        ++lineNumber_;
        ++result.count;
        sink_(x, y, z);
    }

    // The three columns of a separated or chosen-column line.
    bool parseFields(const char* p, const char* e, double& x, double& y, double& z) const {
        const int last = std::max({columns_.x, columns_.y, columns_.z});
        bool found[3] = {false, false, false};
        for (int field = 0; field <= last && p <= e; ++field) {
            const char* b = p;
            const char* f = nullptr;
            if (columns_.separator == 0) {
                while (b < e && isBlank(*b)) ++b;
                if (b == e) return false;
                f = b;
                while (f < e && !isBlank(*f)) ++f;
            } else {
                f = static_cast<const char*>(std::memchr(b, columns_.separator, e - b));
                if (f == nullptr) f = e;
            }
            if (field == columns_.x || field == columns_.y || field == columns_.z) {
                double value = 0;
                if (!parseField(b, f, value)) return false;
                double* targets[3] = {&x, &y, &z};
                const int wanted[3] = {columns_.x, columns_.y, columns_.z};
                for (int i = 0; i < 3; ++i) {
                    if (wanted[i] != field) continue;
                    *targets[i] = value;
                    found[i] = true;
                }
            }
            p = f + 1;
        }
        return found[0] && found[1] && found[2];
    }

    // One whole field as a finite number, blanks and one pair of quotes around it allowed.
    static bool parseField(const char* b, const char* e, double& value) {
        while (b < e && isBlank(*b)) ++b;
        while (e > b && isBlank(e[-1])) --e;
        if (e - b >= 2 && *b == '"' && e[-1] == '"') {
            ++b;
            --e;
        }
        if (b == e) return false;
        const char* p = b;
        return parseNumber(p, e, value) && p == e;
    }

    PointColumns columns_;
    bool plain_;
    bool headerPassed_ = false;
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
    return readPointsFromText(text, PointColumns{}, sink);
}

PointReadResult readPoints(const std::string& path, const PointSink& sink) {
    return readPoints(path, PointColumns{}, sink);
}

PointReadResult readPointsFromText(std::string_view text, const PointColumns& columns,
                                   const PointSink& sink) {
    LineParser parser(columns, sink);
    parser.feed(text.data(), text.size());
    parser.finish();
    return parser.result;
}

PointReadResult readPoints(const std::string& path, const PointColumns& columns,
                           const PointSink& sink) {
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        PointReadResult failed;
        failed.error = "cannot open " + path + ": " + std::strerror(errno);
        return failed;
    }
    LineParser parser(columns, sink);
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
