#pragma once
#include "render/DrawPass.h"

namespace vorn {

class ContourSet;
class CullingIndex;
class Node;
class Tin;
struct BackgroundImage;

// The mesh generator's display options.
struct MeshDisplayOptions {
    enum class DifferenceDisplay { AboveThreshold, FullRange };
    enum class ColourMap { None, BedElevation, IceThickness };

    bool mesh = true;
    bool meshContours = false;
    bool bedContours = true;
    bool meshBreaklines = true;
    bool bedBreaklines = true;
    bool meshNodes = true;
    bool largeDifferences = false;
    DifferenceDisplay differenceDisplay = DifferenceDisplay::AboveThreshold;
    ColourMap colourMap = ColourMap::None;
    bool automaticRange = true;
    double rangeMinimum = 0.0;
    double rangeMaximum = 100.0;
    int opacity = 153;  // 0..255
    bool colourLegend = false;
    bool axes = false;
    bool nodeNumbers = false;
    bool badTriangles = false;  // "QI values"
    bool blackBackground = false;
    bool greyBoundary = false;
    int fixedNodeRadius = 35;     // twips
    int floatingNodeRadius = 12;  // twips
    bool showBackground = false;
};

// Everything the mesh generator's draw pass reads from its document and view.
// The Tins are not const only because interpolating in the bed moves its
// cursors; the pass changes no data.
struct MeshScene {
    Tin* bed = nullptr;  // null: only the background is drawn
    Tin* ice = nullptr;
    Tin* mesh = nullptr;
    Tin* boundary = nullptr;
    const Tin* regionPolygon = nullptr;
    const Node* currentNode = nullptr;
    const ContourSet* bedContours = nullptr;
    const ContourSet* meshContours = nullptr;
    const BackgroundImage* background = nullptr;
    // Indexes of the bed and the mesh the view keeps and rebuilds after every
    // document change; when given and current, they choose what the colour map
    // and the mesh layer look at.
    const CullingIndex* bedIndex = nullptr;
    const CullingIndex* meshIndex = nullptr;
    const CullingIndex* bedContourIndex = nullptr;   // of `bedContours`, rebuilt with them
    const CullingIndex* meshContourIndex = nullptr;  // of `meshContours`
    bool triangulated = false;
    bool boundaryNodesGenerated = false;
    double elevationThreshold = 0.5;
    double badTriangleThreshold = 0.1;
    MeshDisplayOptions options;
};

// The mesh generator's draw pass: black background, background image, colour
// map, large elevation difference triangles, bed contours, bed breaklines, mesh
// contours, mesh, bad triangles, mesh nodes, mesh breaklines, node numbers,
// boundary by condition, region polygon, frame, legend and axes.
PassResult drawMeshScene(Canvas& canvas, const PassSurface& surface, ViewMapping& mapping,
                         const MeshScene& scene);

}  // namespace vorn
