#pragma once
// What the tests read back from a PDF file: whether it is one, and how many
// page objects it has.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorn::testing {

struct PdfSummary {
    bool isPdf = false;
    int pages = 0;  // page objects, as against the page tree's "/Type /Pages"
};

inline PdfSummary readPdfSummary(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PdfSummary summary;
    summary.isPdf = text.compare(0, 5, "%PDF-") == 0;
    for (std::size_t at = text.find("/Type"); at != std::string::npos;
         at = text.find("/Type", at + 1)) {
        std::size_t name = text.find_first_not_of(" \t\r\n", at + 5);
        if (name != std::string::npos && text.compare(name, 5, "/Page") == 0 &&
            text.compare(name, 6, "/Pages") != 0)
            ++summary.pages;
    }
    return summary;
}

}  // namespace vorn::testing
