/*
 * Fills a MeshScene from the document by reading each accessor in turn. The bed, ice, mesh,
 * boundary, current node, both contour sets, the two progress flags and both thresholds are taken,
 * and nothing else in the scene is touched.
 */
#include "meshgen/MeshDocScene.h"

#include "meshgen/MeshDoc.h"

namespace vorn {

void takeDocument(MeshScene& scene, CVornMeshDoc& doc) {
    scene.bed = doc.bed();
    scene.ice = doc.ice();
    scene.mesh = doc.mesh();
    scene.boundary = doc.boundary();
    scene.currentNode = doc.currentNode();
    scene.bedContours = doc.bedContours();
    scene.meshContours = doc.meshContours();
    scene.triangulated = doc.triangulated();
    scene.boundaryNodesGenerated = doc.boundaryNodesGenerated();
    scene.elevationThreshold = doc.elevationThreshold();
    scene.badTriangleThreshold = doc.badTriangleThreshold();
}

}  // namespace vorn
