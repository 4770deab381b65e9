#pragma once
// One line of a card file (a card name, then numbers separated by spaces),
// as the 2DM writers write them. The text keeps its capacity between lines,
// so writing millions of lines allocates nothing after the first.
#include <charconv>
#include <cstdio>
#include <string>

namespace vorn {

class CardLine {
public:
    CardLine() { line_.reserve(160); }
    CardLine& start(const char* card) {
        line_.assign(card);
        return *this;
    }
    // The shortest text that reads back as `v`.
    template <class Number>
    CardLine& add(Number v) {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        line_ += ' ';
        line_.append(digits, end);
        return *this;
    }
    // False when the file took less than the whole line.
    bool writeTo(std::FILE* f) {
        line_ += '\n';
        return std::fwrite(line_.data(), 1, line_.size(), f) == line_.size();
    }

private:
    std::string line_;
};

}  // namespace vorn
