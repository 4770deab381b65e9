/*
 * Reports mesh quality for a .msh or .mvl file. The extension is checked first (exit 2), then the
 * file is opened through MeshInput (exit 1 when that fails). One QualityReport is built and
 * printed either as text or as hand-written JSON. In the JSON, every number goes through
 * jsonNumber and every string through jsonString.
 */
#include "QualityCommand.h"

#include <cmath>
#include <cstdio>

#include "MeshInput.h"
#include "TopographyInput.h"
#include "meshgen/QualityReport.h"
#include "model/Tin.h"

namespace vorn::cli {
namespace {

// Shortest text that reads back as the same double; null for what JSON cannot hold.
std::string jsonNumber(double v) {
    // JSON has no literal for NaN or infinity. "%.17g" gives enough digits to read back the same
    // double, and 32 characters hold its longest output.
    if (!std::isfinite(v)) return "null";
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Every field is printed whether or not the mesh has inside triangles, unlike the text form.
void printJson(const QualityOptions& options, const QualityReport& r) {
    std::printf("{\n  \"file\": %s,\n  \"bed\": %s,\n", jsonString(options.mesh).c_str(),
                options.bed.empty() ? "null" : jsonString(options.bed).c_str());
    std::printf("  \"elements\": %d,\n  \"nodes\": %d,\n", r.elements, r.nodes);
    std::printf(
        "  \"qi\": {\"minimum\": %s, \"mean\": %s, \"percentile5\": %s, \"percentile25\": %s, "
        "\"median\": %s},\n",
        jsonNumber(r.minimumQI).c_str(), jsonNumber(r.meanQI).c_str(),
        jsonNumber(r.percentile5QI).c_str(), jsonNumber(r.percentile25QI).c_str(),
        jsonNumber(r.medianQI).c_str());
    std::printf("  \"angles\": {\"smallest\": %s, \"largest\": %s},\n",
                jsonNumber(r.smallestAngle).c_str(), jsonNumber(r.largestAngle).c_str());
    std::printf("  \"histogram\": [");
    for (std::size_t i = 0; i < r.histogram.size(); ++i)
        std::printf("%s%d", i == 0 ? "" : ", ", r.histogram[i]);
    std::printf("],\n");
    // A first triangle number of 0 is taken to mean that no neighbouring pair was found, printed
    // as null.
    if (r.areaRatioTriangles[0] == 0)
        std::printf("  \"largestAreaRatio\": null,\n");
    else
        std::printf("  \"largestAreaRatio\": {\"ratio\": %s, \"triangles\": [%d, %d]},\n",
                    jsonNumber(r.largestAreaRatio).c_str(), r.areaRatioTriangles[0],
                    r.areaRatioTriangles[1]);
    // The band is cast so that it matches %lld whatever its declared type.
    std::printf("  \"band\": %lld,\n  \"worst\": [", static_cast<long long>(r.band));
    // Every entry after the first is preceded by a comma. The closing bracket goes on its own line
    // only when there are entries, so an empty list prints as "[]".
    for (std::size_t i = 0; i < r.worst.size(); ++i) {
        const RatedTriangle& t = r.worst[i];
        std::printf("%s\n    {\"number\": %d, \"qi\": %s, \"x\": %s, \"y\": %s}", i == 0 ? "" : ",",
                    t.number, jsonNumber(t.qi).c_str(), jsonNumber(t.centroidX).c_str(),
                    jsonNumber(t.centroidY).c_str());
    }
    std::printf("%s]\n}\n", r.worst.empty() ? "" : "\n  ");
}

void printText(const QualityOptions& options, const QualityReport& r) {
    std::printf("file: %s\n", options.mesh.c_str());
    if (options.bed.empty())
        std::printf("opened without a bed: its own nodes triangulated with its boundary\n");
    else
        std::printf("opened over the bed %s\n", options.bed.c_str());
    std::printf("elements: %d  nodes: %d\n", r.elements, r.nodes);
    // With no inside triangles the text report stops after the counts, since the statistics would
    // have nothing to describe.
    if (r.elements == 0) {
        std::printf("no inside triangles\n");
        return;
    }
    std::printf("QI: minimum %.4f  mean %.4f  5th percentile %.4f  25th %.4f  median %.4f\n",
                r.minimumQI, r.meanQI, r.percentile5QI, r.percentile25QI, r.medianQI);
    std::printf("angles: smallest %.2f  largest %.2f degrees\n", r.smallestAngle, r.largestAngle);
    if (r.areaRatioTriangles[0] == 0)
        std::printf("largest area ratio of neighbours: none (no two inside triangles meet)\n");
    else
        std::printf("largest area ratio of neighbours: %.3f (triangles %d and %d)\n",
                    r.largestAreaRatio, r.areaRatioTriangles[0], r.areaRatioTriangles[1]);
    std::printf("band of the node numbering: %lld\n", static_cast<long long>(r.band));
    std::printf("QI histogram:\n");
    // Bin i is labelled from 0.1*i to 0.1*(i+1): bin 3 prints as "0.3 - 0.4". The number of bins
    // comes from the report.
    for (std::size_t i = 0; i < r.histogram.size(); ++i)
        std::printf("  %.1f - %.1f  %8d\n", 0.1 * static_cast<double>(i),
                    0.1 * static_cast<double>(i + 1), r.histogram[i]);
    std::printf("worst triangles:\n  %8s  %8s  %14s  %14s\n", "number", "QI", "x", "y");
    for (const RatedTriangle& t : r.worst)
        std::printf("  %8d  %8.4f  %14.3f  %14.3f\n", t.number, t.qi, t.centroidX, t.centroidY);
}

}  // namespace

int runQuality(const QualityOptions& options) {
    if (!isMeshFile(options.mesh)) return 2;
    const MeshInput input(options.mesh, options.bed);
    if (input.mesh() == nullptr) return 1;
    const Tin* mesh = input.mesh();

    const QualityReport report = makeQualityReport(*mesh);
    if (options.json)
        printJson(options, report);
    else
        printText(options, report);
    return 0;
}

}  // namespace vorn::cli
