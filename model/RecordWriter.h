#pragma once
// Writing millions of text records (one line each) fast: records are formatted
// in chunks into memory, on two threads when there are many, and the chunks
// go to the file in record order, one thread writing while the other formats.
// Memory stays at a chunk per thread whatever the count.
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>

#include "model/ShortestText.h"

namespace vorn {

// The text of a chunk of records. A record is at most kMaxRecordLength bytes
// long; room for one is made before each record is formatted.
class RecordText {
public:
    static constexpr std::size_t kMaxRecordLength = 512;

    // Starts a line with the card's name.
    RecordText& card(const char* name) {
        while (*name != 0) *end_++ = *name++;
        return *this;
    }
    // A space, then the shortest text that reads back as `v`.
    template <class Number>
    RecordText& add(Number v) {
        *end_++ = ' ';
        end_ = std::to_chars(end_, end_ + 32, v).ptr;
        return *this;
    }
    RecordText& add(double v) {
        *end_++ = ' ';
        end_ = writeShortest(end_, v);
        return *this;
    }
    RecordText& endLine() {
        *end_++ = '\n';
        return *this;
    }
    // Appends text made elsewhere, of any length.
    RecordText& append(const char* text, std::size_t size);

    const char* data() const { return text_.get(); }
    std::size_t size() const { return static_cast<std::size_t>(end_ - text_.get()); }
    void clear() { end_ = text_.get(); }
    // Makes room for one more record.
    void reserveRecord() { reserve(kMaxRecordLength); }

private:
    void reserve(std::size_t bytes);

    std::unique_ptr<char[]> text_;
    std::size_t capacity_ = 0;
    char* end_ = nullptr;
};

// Formats record `index` (appending one or more whole lines); false refuses
// it, which stops the writing before that record's chunk.
using RecordFormat = std::function<bool(std::size_t index, RecordText& text)>;

struct RecordsWritten {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t refused = kNone;  // the first record in order that `format` refused
    bool writeFailed = false;     // a write to the file failed; errno says why

    bool ok() const { return refused == kNone && !writeFailed; }
};

// Writes records 0 .. count-1 to `file` in order. `format` is called from two
// threads at once when count is large: it must only read shared data. Nothing
// after a refused record or a failed write is written.
RecordsWritten writeRecords(std::FILE* file, std::size_t count, const RecordFormat& format);

}  // namespace vorn
