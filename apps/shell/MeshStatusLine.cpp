/*
 * Formats the status-bar text for the point under the cursor from the document's bed and mesh. The
 * window calls it only while a bed is open and the document is not busy.
 */
#include "apps/shell/MeshStatusLine.h"

#include <cstdio>

#include "meshgen/MeshDoc.h"

namespace vorn::shell {

namespace {

// Positions far outside any survey read as 0 rather than filling the pane.
double shownCoordinate(double value) { return value < 0.0 || value > 100000000.0 ? 0.0 : value; }

}  // namespace

std::string meshStatusLine(CVornMeshDoc& doc, WorldPoint at, bool triangulationCurrent) {
    const double x = shownCoordinate(at.x);
    const double y = shownCoordinate(at.y);
    const int nodes = doc.mesh() ? doc.mesh()->nodes.count() + doc.mesh()->newNodes.count() : 0;
    const double bedZ = doc.bedElevationAt(x, y);
    char text[400];
    // A bed elevation of exactly 0 counts as no bed there, so no dz is shown at such a point.
    if (triangulationCurrent && bedZ != 0.0) {
        const double difference = doc.meshElevationAt(x, y) - bedZ;
        std::snprintf(text, sizeof text,
                      "x = %.5lf, y = %.5lf, z = %.5lf, dz = %.5lf, # nodes = %d, QI = %.8lf", x, y,
                      bedZ, difference, nodes, doc.minimumQI());
    } else {
        std::snprintf(text, sizeof text, "x = %.5f, y = %.5f, z = %.5f, # nodes = %d, QI = %.8f", x,
                      y, bedZ, nodes, doc.minimumQI());
    }
    return text;
}

}  // namespace vorn::shell
