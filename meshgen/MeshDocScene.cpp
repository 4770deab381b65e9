#include "meshgen/MeshDocScene.h"

#include "meshgen/MeshDoc.h"

namespace vorn {

void takeDocument(MeshScene& scene, CVornMeshDoc& doc) {
    scene.bed = doc.bed.get();
    scene.ice = doc.ice.get();
    scene.mesh = doc.mesh.get();
    scene.boundary = doc.boundary.get();
    scene.currentNode = doc.currentNode;
    scene.bedContours = doc.bedContours.get();
    scene.meshContours = doc.meshContours.get();
    scene.triangulated = doc.triangulated != 0;
    scene.boundaryNodesGenerated = doc.boundaryNodesGenerated != 0;
    scene.elevationThreshold = doc.elevationThreshold;
    scene.badTriangleThreshold = doc.badTriangleThreshold;
}

}  // namespace vorn
