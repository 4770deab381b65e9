#include "editors/CsvRows.h"

#include <charconv>
#include <cstdio>

#include "model/ItemList.h"
#include "model/Node.h"
#include "model/SafeFile.h"

namespace vorn {

namespace {

// Fixed-point with four decimals; std::to_chars rounds the exact binary value
// to nearest, ties to even, as "%.4f" does, and never uses a locale.
void appendReal(std::string& out, double value) {
    // The largest double has 309 integer digits.
    char digits[320];
    const std::to_chars_result r =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 4);
    out.append(digits, r.ptr);
}

// Rows are gathered in a buffer of about this size and written in one call.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

}  // namespace

void appendCsvRow(std::string& out, const Node& node, const CsvColumns& columns) {
    char number[16];
    const std::to_chars_result r = std::to_chars(number, number + sizeof number, node.number);
    out.append(number, r.ptr);
    out.push_back(',');
    appendReal(out, node.x);
    out.push_back(',');
    appendReal(out, node.y);
    out.push_back(',');
    if (columns.editor == CsvEditor::bed) {
        appendReal(out, node.parameter(1));
        out.push_back(',');
        appendReal(out, node.parameter(2));
    } else {
        appendReal(out, node.parameter(columns.colourParameter));
    }
    out.append("\r\n");
}

void WriteCsvRows(const ItemList& nodes, const CsvColumns& columns, std::string& out) {
    for (const Node* n : each<Node>(nodes)) appendCsvRow(out, *n, columns);
}

std::string writeCsvFile(const std::string& path, const ItemList& nodes,
                         const CsvColumns& columns) {
    SafeFile file(path);
    if (!file.open()) return file.error();
    std::string chunk;
    chunk.reserve(kChunkBytes + 1024);
    for (const Node* n : each<Node>(nodes)) {
        appendCsvRow(chunk, *n, columns);
        if (chunk.size() >= kChunkBytes) {
            // A short write sets the stream's error, which commit() reports.
            std::fwrite(chunk.data(), 1, chunk.size(), file.stream());
            chunk.clear();
        }
    }
    std::fwrite(chunk.data(), 1, chunk.size(), file.stream());
    if (!file.commit()) return file.error();
    return {};
}

}  // namespace vorn
