// The mesh generator document's Refine to Quality.
#include <cstdio>
#include <limits>
#include <string>

#include "meshgen/MeshDoc.h"
#include "meshgen/MeshDocUndo.h"
#include "meshgen/MeshQuality.h"
#include "meshgen/QualityRefinement.h"
#include "platform/Prompter.h"

namespace vorn {
namespace {

// An equilateral triangle has the highest quality index, sqrt(3)/2.
constexpr double kBestQI = 0.8660254037844386;

}  // namespace

// Returns nullopt when refused, otherwise the refinement's report.
std::optional<QualityRefinementReport> CVornMeshDoc::refineToQuality(double minimumQIWanted,
                                                                     double maxArea,
                                                                     bool splitSegments) {
    const EditRecord record(*this, "Refine to Quality");
    if (!triangulated_ || !mesh_ || !bed_) {
        user_.tell("Mesh must be triangulated first.");
        return std::nullopt;
    }
    currentNode_ = nullptr;
    QualityRefinementSettings settings;
    settings.minimumQI = minimumQIWanted;
    settings.maxArea = maxArea;
    settings.splitSegments = splitSegments;
    // The document's minimum QI and worst triangle are taken from the refined mesh itself, not
    // from the report.
    QualityRefinementReport report = vorn::refineToQuality(*mesh_, *bed_, settings, progress);
    const QualitySummary quality = vorn::minimumQI(*mesh_);
    minimumQI_ = quality.minimumQI;
    worstTriangle_ = quality.worstTriangle;
    // Refinement changes the triangles, so the mesh contours are rebuilt.
    rebuildMeshContours();
    changed();
    return report;
}

void CVornMeshDoc::refineToQualityCommand() {
    const double noLimit = std::numeric_limits<double>::infinity();
    // The QI field is bounded by 0 and the equilateral value; the area field by 0 and infinity,
    // where 0 means no area limit. The split box starts ticked.
    PromptForm form{"Refine to Quality",
                    {formNumber("Minimum quality index (0.0 - 0.866)", "0.3", 0, kBestQI, true),
                     formNumber("Largest triangle area (0 for none)", "0", 0, noLimit, false)},
                    {{"Boundary and breakline segments may be split", true}}};
    // A Cancel ends the command before any edit step is opened.
    if (!user_.askForm(form)) return;
    const std::optional<QualityRefinementReport> report =
        refineToQuality(form.numbers[0].value, form.numbers[1].value, form.checks[0].checked);
    if (!report) return;
    // The buffer is reused for the second line; snprintf cuts text at 256 bytes rather than
    // overrun.
    char text[256];
    std::snprintf(text, sizeof text,
                  "Nodes added: %d\nNodes removed: %d\nMinimum QI: %.4f\nMean QI: %.4f",
                  report->nodesAdded, report->nodesRemoved, report->minimumQI, report->meanQI);
    std::string message = text;
    // The unmended line is added only when some triangles stayed below the wanted quality.
    if (!report->unmended.empty()) {
        std::snprintf(text, sizeof text, "\nTriangles not mended: %zu (%d at sharp corners)",
                      report->unmended.size(), report->sharpCorners);
        message += text;
    }
    user_.tell(message);
}

}  // namespace vorn
