/*
 * Builds the editors' status-bar text for a world point. A probe node of the editor's own type is
 * placed at the point and located in the TIN; outside any triangle, or in an inactive one, only
 * the coordinates are shown. Otherwise the triangle interpolates its values into the probe, and
 * the chosen parameters are named and formatted. The ice editor's colour values count only where
 * all three corners have some of the property.
 */
#include "apps/shell/EditorReadout.h"

#include <cstdio>

#include "model/IceNode.h"
#include "model/ShallowNode.h"
#include "model/Tin.h"
#include "model/Triangle.h"

namespace vorn::shell {

namespace {

template <class... Args>
std::string format(const char* pattern, Args... args) {
    // Output longer than 511 characters is cut short by snprintf, which always ends the text with
    // a terminator.
    char text[512];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

const char* nameOf(const Node& node, std::int32_t parameter) {
    // A parameter number the node has no name for is shown as "unknown value".
    const char* name = node.parameterName(parameter);
    return name != nullptr ? name : "unknown value";
}

// Ice values count only where the whole triangle has some of the property:
// at an edge of the ice the interpolated value would be a fraction of it.
double iceValue(const Triangle& triangle, const Node& probe, std::int32_t parameter) {
    for (int corner = 0; corner < 3; ++corner) {
        const Node* node = triangle.node(corner);
        // The negated comparison also yields 0 for a NaN corner value; corners of 0.5, 0.3 and 0.0
        // give 0 however large the interpolated value is.
        if (node == nullptr || !(node->parameter(parameter) > 0.0)) return 0.0;
    }
    return probe.parameter(parameter);
}

std::string bedReadout(Tin& tin, double x, double y, std::int32_t colourParameter) {
    // A probe with plausible values, so that a failed interpolation shows nothing absurd.
    ShallowNode probe(0, x, y, 100.0, 0.05, 0.0, 0.0, 0.0);
    Triangle* triangle = tin.locate(&probe);
    if (triangle == nullptr || !triangle->isActive()) return format("x = %f, y = %f", x, y);
    triangle->interpolateAt(x, y, &probe);
    // Parameter 0 means none is chosen; the bed then shows parameter 1, so colour 0 reads the same
    // as colour 1.
    const std::int32_t shown = colourParameter == 0 ? 1 : colourParameter;
    return format("x = %f, y = %f, %s = %f", x, y, nameOf(probe, shown), probe.parameter(shown));
}

std::string iceReadout(Tin& tin, double x, double y, std::int32_t colour, std::int32_t contour) {
    IceNode probe(0, x, y, 1.0, 1.0, 0.1);
    Triangle* triangle = tin.locate(&probe);
    // With neither a colour nor a contour parameter chosen there is nothing to interpolate, so
    // only the coordinates are shown.
    if (triangle == nullptr || !triangle->isActive() || (colour == 0 && contour == 0))
        return format("x = %f, y = %f", x, y);
    triangle->interpolateAt(x, y, &probe);
    if (colour != 0 && contour != 0)
        return format("x = %f, y = %f, Colour Map: %s = %f , Contour Map: %s = %f", x, y,
                      nameOf(probe, colour), iceValue(*triangle, probe, colour),
                      nameOf(probe, contour), probe.parameter(contour));
    if (colour != 0)
        return format("x = %f, y = %f, Colour Map: %s = %f", x, y, nameOf(probe, colour),
                      iceValue(*triangle, probe, colour));
    return format("x = %f, y = %f, Contour Map: %s = %f", x, y, nameOf(probe, contour),
                  probe.parameter(contour));
}

}  // namespace

std::string editorReadout(EditorKind kind, Tin& tin, double x, double y,
                          std::int32_t colourParameter, std::int32_t contourParameter) {
    return kind == EditorKind::Bed ? bedReadout(tin, x, y, colourParameter)
                                   : iceReadout(tin, x, y, colourParameter, contourParameter);
}

}  // namespace vorn::shell
