// The mesh generator document's Refine to Quality.
#include <cstdio>
#include <string>

#include "meshgen/MeshDoc.h"
#include "meshgen/MeshQuality.h"
#include "meshgen/QualityRefinement.h"
#include "platform/Prompter.h"

namespace vorn {
namespace {

// An equilateral triangle has the highest quality index, sqrt(3)/2.
constexpr double kBestQI = 0.8660254037844386;

}  // namespace

std::optional<QualityRefinementReport> CVornMeshDoc::refineToQuality(double minimumQIWanted,
                                                                     double maxArea,
                                                                     bool splitSegments) {
    if (!triangulated || !mesh || !bed) {
        user_.tell("Mesh must be triangulated first.");
        return std::nullopt;
    }
    currentNode = nullptr;
    QualityRefinementSettings settings;
    settings.minimumQI = minimumQIWanted;
    settings.maxArea = maxArea;
    settings.splitSegments = splitSegments;
    QualityRefinementReport report = vorn::refineToQuality(*mesh, *bed, settings, progress);
    const QualitySummary quality = vorn::minimumQI(*mesh);
    minimumQI = quality.minimumQI;
    worstTriangle = quality.worstTriangle;
    rebuildMeshContours();
    changed();
    return report;
}

void CVornMeshDoc::refineToQualityCommand() {
    const std::optional<double> wanted =
        askNumber("Refine to Quality", "Minimum quality index (0.0 - 0.866)", "0.3");
    if (!wanted) return;
    if (!(*wanted > 0 && *wanted < kBestQI)) {
        user_.tell("Invalid parameter.");
        return;
    }
    const std::optional<double> area =
        askNumber("Refine to Quality", "Largest triangle area (0 for none)", "0");
    if (!area) return;
    if (!(*area >= 0)) {
        user_.tell("Invalid parameter.");
        return;
    }
    const bool split = user_.askYesNo("May boundary and breakline segments be split?");
    const std::optional<QualityRefinementReport> report = refineToQuality(*wanted, *area, split);
    if (!report) return;
    char text[256];
    std::snprintf(text, sizeof text, "Nodes added: %d\nMinimum QI: %.4f\nMean QI: %.4f",
                  report->nodesAdded, report->minimumQI, report->meanQI);
    std::string message = text;
    if (!report->unmended.empty()) {
        std::snprintf(text, sizeof text, "\nTriangles not mended: %zu (%d at sharp corners)",
                      report->unmended.size(), report->sharpCorners);
        message += text;
    }
    user_.tell(message);
}

}  // namespace vorn
