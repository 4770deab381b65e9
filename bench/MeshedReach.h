#pragma once
// The mesh generator's document over the generated reach, meshed as a user
// would: the bed written and opened, boundary nodes 10 apart, a uniform fill
// spaced for about `meshNodes` nodes, triangulated. The bed file is removed
// once opened.
#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "bench/PointSets.h"
#include "meshgen/MeshDoc.h"
#include "platform/ScriptedPrompter.h"
#include "render/DrawPass.h"

namespace vorn::bench {

inline bool meshReach(CVornMeshDoc& doc, ScriptedPrompter& user, const std::string& bedName,
                      std::size_t points, double meshNodes) {
    const std::string bedPath = (std::filesystem::temp_directory_path() / bedName).string();
    if (!writeReachBed(bedPath, points).empty()) return false;
    const bool opened = doc.openBed(bedPath);
    std::filesystem::remove(bedPath);
    if (!opened) return false;
    user.answer("10");
    doc.generateBoundaryNodesCommand();
    user.answer(exactText(reachFillSpacing(points, meshNodes))).answer("0");
    doc.uniformFill();
    return doc.triangulateMesh();
}

// The point halfway along the generated reach's channel.
inline Point3 reachMiddle(std::size_t points) {
    return surveyFramePoint(surveyLength(points) / 2, 0.0);
}

// The document's view, or with `zoom` below 1 that fraction of its width and
// height centred on the middle of the reach; not fitted to the window.
inline ViewMapping reachView(const CVornMeshDoc& doc, std::size_t points, double zoom) {
    ViewMapping mapping;
    mapping.box = doc.worldBox();
    if (zoom < 1) {
        const Point3 middle = reachMiddle(points);
        mapping.box.zoomAboutCentre(zoom);
        mapping.box.centreOn(middle.x, middle.y);
    }
    mapping.fit = false;
    return mapping;
}

}  // namespace vorn::bench
