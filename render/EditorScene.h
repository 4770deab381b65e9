#pragma once
#include <cstdint>
#include <string>

#include "render/DrawPass.h"
#include "render/SceneLayers.h"

namespace vorn {

class ContourSet;
class CullingIndex;
class Node;
class Tin;
struct BackgroundImage;

enum class EditorKind { Bed, Ice };

// The contour and colour settings of an editor view (its "Contours/Color" dialog).
// Parameters: 0 nothing, 1 bed elevation or ice thickness, 2 roughness height.
struct ContourColourSettings {
    std::int32_t contourParameter = 0;
    double contourInterval = 0.5;
    std::int32_t colourParameter = 0;
    bool automaticRange = true;
    double userMinimum = 0.0;
    double userMaximum = 2.0;
    int opacity = 153;  // 0..255
};

// The annotation settings of an editor view (its "Annotation Options" dialog).
struct AnnotationSettings {
    bool axes = false;
    bool colourLegend = false;
    bool distanceScale = false;
    double scaleLength = 10.0;
    bool title = false;
    std::string titleText = "Untitled";
};

// Everything an editor's draw pass reads: the document's data and the view's
// switches and settings. The pass changes nothing here but the mapping.
struct EditorScene {
    EditorKind kind = EditorKind::Bed;
    const Tin* tin = nullptr;              // null: only the background is drawn
    const Node* currentNode = nullptr;     // the node picked for editing
    const Tin* regionPolygon = nullptr;    // while a region is being drawn
    const ContourSet* contours = nullptr;  // the view's contour object, may be null
    const BackgroundImage* background = nullptr;
    // An index of `tin` the view keeps and rebuilds after every document change;
    // when given and current, it chooses what the shading and triangulation look at.
    const CullingIndex* index = nullptr;
    const CullingIndex* contourIndex = nullptr;  // of `contours`, rebuilt with them

    bool nodes = true;
    bool breaklines = false;
    bool triangulation = false;
    bool boundary = true;
    bool showBackground = false;
    // The shading and triangulation of a large Tin drawn by two threads where
    // the canvas allows it; off, one thread draws everything (the same picture).
    bool inBands = true;
    ContourColourSettings contourColour;
    AnnotationSettings annotation;
    NodeSymbolStyle symbols;
};

// The editors' draw pass, layers in order: background image, shading,
// triangulation, breaklines, contours, boundary, nodes, region polygon, frame,
// annotation. Fits `mapping` to the surface first (margins for the annotation
// shown) and stores the widened box back.
PassResult drawEditorScene(Canvas& canvas, const PassSurface& surface, ViewMapping& mapping,
                           const EditorScene& scene);

}  // namespace vorn
