#pragma once
// The mesh generator's document over the generated reach, meshed as a user
// would: the bed written and opened, boundary nodes 10 apart, a uniform fill
// spaced for about `meshNodes` nodes, triangulated. The bed file is removed
// once opened.
#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "meshgen/MeshDoc.h"
#include "platform/ScriptedPrompter.h"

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

}  // namespace vorn::bench
