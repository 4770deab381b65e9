/*
 * Writes, finds and reads the small text files that place a north-up raster image in world
 * coordinates. worldFileText, worldFilePath and writeWorldFile store a GeoReference, and
 * readWorldFile reads one back, taking the origin as written. The second group serves the photo
 * dialog: its functions move the six raw numbers, choose the file's name among candidates, refuse
 * unusable numbers, and turn good ones into a GeoReference whose origin is moved half a pixel.
 * Both readers parse with from_chars, so the locale never changes a number.
 */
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

// Measures the line with a null buffer first, then writes into a string one byte longer to hold
// snprintf's terminating zero, and drops that byte. For example, 12.5 gives a tab, "12.500000" and
// a line feed. A failed format appends nothing.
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
    // from_chars rejects a leading '+', so one is skipped here and "+2.5" reads as 2.5. The whole
    // word must be consumed, so "2.5m" is refused, and "inf", "nan" and the out-of-range "1e999"
    // all give nullopt.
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
    // A read that filled the whole buffer may have stopped inside the file, so a word that touches
    // the buffer's end may be incomplete.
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
    // Only the pixel sizes are made positive, and the origin is taken as written. Text from
    // worldFileText therefore reads back to the same GeoReference up to %f's six decimals: a size
    // of 0.1234567 returns as 0.123457.
    return GeoReference{std::fabs(values[0]), std::fabs(values[3]), values[4], values[5]};
}

}  // namespace vorn

namespace vorn {

namespace {

constexpr std::size_t kDialogReadLimit = 499;

bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The leading number of a line as the C library's atof takes it, but without
// the locale: a decimal comma setting cannot change what is read.
double leadingNumber(std::string_view text) {
    while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A line with no number, or with an out-of-range one such as 1e999, gives 0. The stop position
    // is not checked, so trailing text is ignored.
    if (error != std::errc() || !std::isfinite(value)) return 0;
    static_cast<void>(stop);
    return value;
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::optional<WorldFileLines> readWorldFileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kDialogReadLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));

    WorldFileLines lines{};
    std::size_t start = 0;
    for (double& line : lines) {
        // Once the text runs out, the remaining lines keep their 0. For example, "1\n2" fills the
        // first two lines and leaves the other four at 0, and a text that ends in a line feed
        // gives one more, empty line, which reads as 0.
        if (start > text.size()) break;
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        line = leadingNumber(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string worldFileLinesText(const WorldFileLines& lines) {
    std::string text;
    for (const double value : lines) {
        const int length = std::snprintf(nullptr, 0, "\t%f\r\n", value);
        if (length <= 0) continue;
        std::string line(static_cast<std::size_t>(length) + 1, '\0');
        std::snprintf(line.data(), line.size(), "\t%f\r\n", value);
        line.resize(static_cast<std::size_t>(length));
        text += line;
    }
    return text;
}

std::vector<std::string> worldFileCandidates(const std::string& imagePath) {
    std::vector<std::string> candidates;
    auto add = [&candidates](const std::string& path) {
        for (const std::string& known : candidates)
            if (known == path) return;
        candidates.push_back(path);
    };
    const std::size_t dot = imagePath.rfind('.');
    const std::size_t slash = imagePath.rfind('/');
    // A dot counts only when it comes after the last slash and before the last character. So
    // "dir.v2/photo" and "photo." have no extension and are offered only worldFilePath's name.
    const bool hasExtension = dot != std::string::npos &&
                              (slash == std::string::npos || dot > slash) &&
                              dot + 1 < imagePath.size();
    if (hasExtension) {
        const std::string stem = imagePath.substr(0, dot + 1);
        const std::string extension = imagePath.substr(dot + 1);
        for (const std::string& e : {extension, lowered(extension)}) {
            // The w is upper case when the extension ends in an upper-case letter. For "MAP.TIF"
            // the names are MAP.TFW, MAP.TIFW, MAP.tfw, MAP.tifw and MAP.wld; worldFilePath's
            // MAP.tfw then duplicates an earlier name, and add drops it.
            const char w = e.back() >= 'A' && e.back() <= 'Z' ? 'W' : 'w';
            add(stem + e.front() + e.back() + w);
            add(stem + e + w);
        }
        // The generic name some writers use for every image kind.
        add(stem + "wld");
    }
    add(worldFilePath(imagePath));
    return candidates;
}

std::string findWorldFile(const std::string& imagePath) {
    for (const std::string& candidate : worldFileCandidates(imagePath)) {
        std::ifstream in(candidate, std::ios::binary);
        // A candidate counts as existing when it can be opened for reading.
        if (in) return candidate;
    }
    return {};
}

std::string worldFileForWriting(const std::string& imagePath) {
    const std::string existing = findWorldFile(imagePath);
    // The candidate list always holds at least worldFilePath's name, so front() has an element.
    return existing.empty() ? worldFileCandidates(imagePath).front() : existing;
}

std::optional<std::string> worldFileRefusal(const WorldFileLines& lines) {
    // Non-finite values are checked first, before the rotation test, where a NaN term would
    // compare unequal to 0.
    for (const double value : lines)
        if (!std::isfinite(value)) return "The world file holds a number that is not finite.";
    if (lines[0] == 0 || lines[3] == 0)
        return "The world file gives a pixel size of 0 (X Vector X or Y Vector Y): the photo "
               "cannot be placed.";
    if (lines[1] != 0 || lines[2] != 0)
        return "The world file is rotated (X Vector Y or Y Vector X is not 0). Photos are "
               "drawn without rotation, so this one cannot be placed; save it north-up with "
               "a world file whose rotation terms are 0.";
    return std::nullopt;
}

GeoReference georeferenceOf(const WorldFileLines& lines) {
    const double sizeX = std::fabs(lines[0]);
    const double sizeY = std::fabs(lines[3]);
    // The file's y runs north, so the corner half a pixel up is centre y plus half the size. For
    // example, lines {2, 0, 0, -2, 1000, 5000} give sizes 2 and 2 and origin (999, 5001).
    return {sizeX, sizeY, lines[4] - sizeX / 2, lines[5] + sizeY / 2};
}

}  // namespace vorn
