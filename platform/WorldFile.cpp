#include "platform/WorldFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "model/SafeFile.h"

namespace vorn {

namespace {

// A world file is six short lines; anything past this is not read.
constexpr std::size_t kReadLimit = 4096;

void appendLine(std::string& text, double value) {
    // "%f" of a huge value has hundreds of digits; ask for the length first.
    const int length = std::snprintf(nullptr, 0, "\t%f\n", value);
    if (length <= 0) return;
    std::string line(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(line.data(), line.size(), "\t%f\n", value);
    line.resize(static_cast<std::size_t>(length));
    text += line;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The whole word as a finite number, or nullopt. from_chars does not depend on the
// locale, unlike strtod, so a decimal comma setting cannot change what is read.
std::optional<double> parseNumber(std::string_view word) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    double value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::string worldFileText(const GeoReference& geo) {
    std::string text;
    appendLine(text, geo.pixelSizeX);
    appendLine(text, 0.0);
    appendLine(text, 0.0);
    appendLine(text, 0.0 - geo.pixelSizeY);  // not -0.000000 for a zero size
    appendLine(text, geo.originX);
    appendLine(text, geo.originY);
    return text;
}

std::string worldFilePath(const std::string& imagePath) {
    if (imagePath.size() < 3) return imagePath + ".tfw";
    return imagePath.substr(0, imagePath.size() - 3) + "tfw";
}

std::string writeWorldFile(const std::string& imagePath, const GeoReference& geo) {
    return writeWholeFile(worldFilePath(imagePath), worldFileText(geo));
}

std::optional<GeoReference> readWorldFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kReadLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    const bool cutShort = in.gcount() == static_cast<std::streamsize>(kReadLimit);

    std::array<double, 6> values{};
    std::size_t found = 0;
    std::size_t at = 0;
    while (found < values.size()) {
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at == text.size()) return std::nullopt;
        const std::size_t start = at;
        while (at < text.size() && !isBlank(text[at])) ++at;
        // A word that runs into the read limit may continue beyond it.
        if (at == text.size() && cutShort) return std::nullopt;
        const auto value = parseNumber(std::string_view(text).substr(start, at - start));
        if (!value) return std::nullopt;
        values[found++] = *value;
    }
    return GeoReference{std::fabs(values[0]), std::fabs(values[3]), values[4], values[5]};
}

}  // namespace vorn
