#include "model/PointReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/Node.h"
#include "model/Parallel.h"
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
    // `atFileStart`: the text begins the file (and may begin with a byte order mark).
    LineParser(const PointColumns& columns, const PointSink& sink, bool atFileStart = true)
        : columns_(columns),
          plain_(columns == PointColumns{}),
          sink_(sink),
          atFileStart_(atFileStart) {}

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
    // Lines seen so far, counted or not.
    std::int64_t lines() const { return lineNumber_; }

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
        if (atFileStart_ && lineNumber_ == 0 && e - b >= 3 &&
            std::memcmp(b, "\xEF\xBB\xBF", 3) == 0) {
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
    bool atFileStart_;
    std::string carry_;
    bool overlong_ = false;
    std::int64_t lineNumber_ = 0;
};

// The bytes of a file read to its end in large blocks, starting with the
// size it had when opened (a file that grows meanwhile is read on).
class WholeFile {
public:
    // False on a read error, with errno set.
    bool read(std::FILE* file, std::size_t expected) {
        reserve(expected + 1);  // one byte more, so that the end is seen without growing
        for (;;) {
            if (size_ == capacity_) reserve(2 * capacity_);
            errno = 0;
            const std::size_t got = std::fread(bytes_.get() + size_, 1, capacity_ - size_, file);
            size_ += got;
            if (got == 0) return std::ferror(file) == 0;
        }
    }
    std::string_view text() const { return {bytes_.get(), size_}; }

private:
    void reserve(std::size_t capacity) {
        std::unique_ptr<char[]> grown(new char[capacity]);  // left uninitialised: read over
        if (size_ > 0) std::memcpy(grown.get(), bytes_.get(), size_);
        bytes_ = std::move(grown);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Text of at least this size is parsed in two halves on two threads.
constexpr std::size_t kSplitBytes = 1 << 20;

// Parses the whole text of a file. When it is large, the second half (from a
// line start near the middle) is parsed on a helper thread into a list while
// this thread parses the first half into the sink; the list then follows.
// Results, line numbers and the sink's calls (all on this thread, in file
// order) are those of one pass over the text.
PointReadResult parseWholeText(std::string_view text, const PointColumns& columns,
                               const PointSink& sink) {
    const char* middle =
        text.size() >= kSplitBytes && !columns.header && std::thread::hardware_concurrency() > 1
            ? static_cast<const char*>(
                  std::memchr(text.data() + text.size() / 2, '\n', text.size() - text.size() / 2))
            : nullptr;
    if (middle == nullptr) return readPointsFromText(text, columns, sink);

    const std::size_t split = static_cast<std::size_t>(middle - text.data()) + 1;
    struct Point {
        double x, y, z;
    };
    std::vector<Point> later;
    const PointSink collect = [&later](double x, double y, double z) {
        later.push_back({x, y, z});
    };
    LineParser first(columns, sink);
    LineParser second(columns, collect, false);
    inParallel(
        [&] {
            second.feed(text.data() + split, text.size() - split);
            second.finish();
        },
        [&] {
            first.feed(text.data(), split);
            first.finish();
        });
    for (const Point& p : later) sink(p.x, p.y, p.z);

    PointReadResult result = first.result;
    result.count += second.result.count;
    result.skipped += second.result.skipped;
    if (result.firstSkippedLine == 0 && second.result.firstSkippedLine != 0)
        result.firstSkippedLine = first.lines() + second.result.firstSkippedLine;
    return result;
}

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
    const auto readFailed = [&path](int err) {
        PointReadResult failed;
        failed.error = "cannot read " + path;
        if (err != 0) failed.error += std::string(": ") + std::strerror(err);
        return failed;
    };
    // A regular file is read whole in large blocks and parsed in one go;
    // anything else (a pipe, a device) in chunks as it comes.
    struct stat status {};
    if (fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode)) {
        WholeFile whole;
        if (!whole.read(file.get(), static_cast<std::size_t>(status.st_size)))
            return readFailed(errno);
        return parseWholeText(whole.text(), columns, sink);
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
                PointReadResult failed = readFailed(errno);
                failed.count = parser.result.count;
                failed.skipped = parser.result.skipped;
                failed.firstSkippedLine = parser.result.firstSkippedLine;
                return failed;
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
