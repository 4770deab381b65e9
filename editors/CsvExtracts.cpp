#include "editors/CsvExtracts.h"

#include <cmath>
#include <limits>
#include <vector>

#include "model/IceNode.h"
#include "model/Queries.h"
#include "model/ShallowNode.h"
#include "model/TextInput.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn {

namespace {

// Sample points are numbered from 1 in a node's int32 number.
constexpr double kMostPoints = std::numeric_limits<std::int32_t>::max();

CsvSamples refused(CsvSampling status) {
    CsvSamples samples;
    samples.status = status;
    return samples;
}

// Appends the sample point (number, x, y) to `samples`, unsampled.
Node* appendSample(CsvSamples& samples, CsvEditor editor, std::int32_t number, double x, double y,
                   double z = 100.0) {
    Node* node = makeSampleNode(editor, number, x, y, z).release();
    samples.points->nodes.append(node);
    return node;
}

void sample(CsvSamples& samples, Tin& tin, Node& node) {
    if (!SamplePoint(tin, node)) ++samples.outside;
}

// x, x + s, x + 2s, ... while below `end`, by repeated addition into `out`.
// False when adding s leaves a coordinate unchanged.
bool accumulate(double start, double end, double s, std::vector<double>& out) {
    for (double v = start; v < end;) {
        out.push_back(v);
        const double next = v + s;
        if (next == v) return false;
        v = next;
    }
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A separator between two fields: blanks, one character that cannot be part
// of a number, blanks. Numbers skip their own leading blanks.
bool readSeparator(TextInput& in) {
    int c = in.peek();
    while (c != TextInput::kEnd && isBlank(static_cast<char>(c))) {
        in.get();
        c = in.peek();
    }
    if (c == TextInput::kEnd) return false;
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') return false;
    in.get();
    return true;
}

struct PointRecord {
    std::int32_t number = 0;
    double x = 0, y = 0, z = 0;
};

// One line (without its line feed) as "n,x,y,z" with nothing but blanks after.
bool parseRecord(std::string_view line, PointRecord& record) {
    TextInput in = TextInput::view(line);
    if (!in.readInt(record.number) || !readSeparator(in) || !in.readDouble(record.x) ||
        !readSeparator(in) || !in.readDouble(record.y) || !readSeparator(in) ||
        !in.readDouble(record.z))
        return false;
    for (const char c : in.rest())
        if (!isBlank(c)) return false;
    return true;
}

bool isBlankLine(std::string_view line) {
    for (const char c : line)
        if (!isBlank(c)) return false;
    return true;
}

}  // namespace

std::unique_ptr<Node> makeSampleNode(CsvEditor editor, std::int32_t number, double x, double y,
                                     double z) {
    if (editor == CsvEditor::ice) return std::make_unique<IceNode>(number, x, y, z, 1.0, 0.1);
    return std::make_unique<ShallowNode>(number, x, y, z, 0.05, 1.0, 0.0, 0.0);
}

bool SamplePoint(Tin& tin, Node& node) {
    const Triangle* t = tin.locate(node.x, node.y);
    if (t != nullptr && t->isActive()) {
        takeValuesAt(*t, node.x, node.y, node);
        return true;
    }
    if (node.number > 0) node.number = -node.number;
    return false;
}

CsvSamples sampleGrid(Tin& tin, CsvEditor editor, double x1, double y1, double x2, double y2,
                      double spacing, const ProgressCallback& progress) {
    if (!(spacing > 0)) return refused(CsvSampling::spacingNotPositive);
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return refused(CsvSampling::extentNotFinite);
    // Grids that clearly hold too many points are refused before any loop
    // runs, rather than after billions of steps; the counts by repeated
    // addition decide the rest.
    const double columns = x1 < x2 ? (x2 - x1) / spacing : 0;
    const double rowCount = y1 < y2 ? (y2 - y1) / spacing : 0;
    if (columns > kMostPoints || rowCount > kMostPoints || columns * rowCount > kMostPoints)
        return refused(CsvSampling::tooManyPoints);
    std::vector<double> xs, ys;
    if (columns > 0 && rowCount > 0) {
        if (!accumulate(x1, x2, spacing, xs) || !accumulate(y1, y2, spacing, ys))
            return refused(CsvSampling::spacingBelowPrecision);
        if (static_cast<double>(xs.size()) * static_cast<double>(ys.size()) > kMostPoints)
            return refused(CsvSampling::tooManyPoints);
    }

    CsvSamples samples;
    samples.points = std::make_unique<Tin>(*tin.physics);
    std::vector<Node*> row(xs.size());
    std::int32_t k = 0;  // at most 2^31 - 1 points, so the last number fits
    bool eastward = true;
    for (std::size_t r = 0; r < ys.size(); ++r) {
        const double y = ys[r];
        if (progress) progress("Sampling", static_cast<double>(r) / static_cast<double>(ys.size()));
        for (std::size_t c = 0; c < xs.size(); ++c)
            row[c] = appendSample(samples, editor, ++k, xs[c], y);
        // The rows are written west to east, but located alternately east to
        // west, so that each row's walk starts next to where the last one ended.
        if (eastward) {
            for (Node* n : row) sample(samples, tin, *n);
        } else {
            for (auto it = row.rbegin(); it != row.rend(); ++it) sample(samples, tin, **it);
        }
        eastward = !eastward;
    }
    return samples;
}

// A section reports its progress every so many points, as a grid does every row.
constexpr std::int32_t kSectionPointsPerReport = 4096;

CsvSamples sampleSection(Tin& tin, CsvEditor editor, double x1, double y1, double x2, double y2,
                         double spacing, const ProgressCallback& progress) {
    if (!(spacing > 0)) return refused(CsvSampling::spacingNotPositive);
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return refused(CsvSampling::extentNotFinite);
    const double length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (!std::isfinite(length)) return refused(CsvSampling::extentNotFinite);
    // Room for the start point and a distance sum that rounds up once. With s
    // above L / 2^31, adding s always moves a distance of at most L.
    if (length / spacing > kMostPoints - 2) return refused(CsvSampling::tooManyPoints);
    const double stepX = (x2 - x1) * spacing / length;
    const double stepY = (y2 - y1) * spacing / length;

    CsvSamples samples;
    samples.points = std::make_unique<Tin>(*tin.physics);
    double x = x1, y = y1, d = 0.0;
    for (std::int32_t k = 1;; ++k) {
        if (progress && k % kSectionPointsPerReport == 0) progress("Sampling", d / length);
        sample(samples, tin, *appendSample(samples, editor, k, x, y));
        x += stepX;
        y += stepY;
        if (!(length >= d + spacing)) break;
        d += spacing;
    }
    return samples;
}

CsvSamples extractPoints(Tin& tin, CsvEditor editor, std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    CsvSamples samples;
    samples.points = std::make_unique<Tin>(*tin.physics);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        PointRecord r;
        if (parseRecord(line, r)) {
            sample(samples, tin, *appendSample(samples, editor, r.number, r.x, r.y, r.z));
        } else if (!isBlankLine(line)) {
            ++samples.skippedLines;
        }
    }
    return samples;
}

CsvSamples extractPoints(Tin& tin, CsvEditor editor, const std::string& inputPath) {
    std::string error;
    TextInput input = TextInput::fromFile(inputPath, error);
    if (!error.empty()) {
        CsvSamples samples = refused(CsvSampling::inputUnreadable);
        samples.error = error;
        return samples;
    }
    return extractPoints(tin, editor, input.rest());
}

}  // namespace vorn
