/*
 * Makes, reads and writes the nodes, boundary segments and global specific gravity of the ice
 * physics. New nodes get thickness 1.0 and roughness 0.1. A read node reports a failed record by
 * carrying its error code as its number, so callers must check that number before using the node.
 */
#include "model/Ice.h"

#include "model/IceBound.h"
#include "model/IceNode.h"
#include "model/TextInput.h"
#include "model/TextOutput.h"
#include "model/TopoRecord.h"

namespace vorn {

Node* Ice::makeNode(std::int32_t number, double x, double y, double z) const {
    return new IceNode(number, x, y, z, 1.0, 0.1);
}

Segment* Ice::makeBoundarySegment(std::int32_t number, Node* start, Node* end,
                                  const Segment* templ) const {
    // Without a template, a segment starts as no-flow with value 0.
    const std::int32_t code =
        templ != nullptr ? templ->boundaryCode() : toCode(BoundaryCondition::NoFlow);
    const double value = templ != nullptr ? templ->boundaryValue() : 0.0;
    return new IceBound(number, start, end, code, value);
}

// Record: number, mark, x, y, thickness, under-ice roughness. The record carries
// no elevation; z is 100.0 as for every ice node made without one.
Node* Ice::readNode(TextInput& in) const {
    auto* node = new IceNode(1, 0.0, 0.0, 0.0, 1.0, 0.1);
    std::int32_t number = 1;
    std::int32_t status = kFloating;
    double x = 0, y = 0, thickness = 0, roughness = 0;
    // Each read runs only while no earlier one has failed, so the first failure's code is the one
    // kept.
    std::int32_t error = readNodeRecordHead(in, number, status, x, y);
    if (error == 0 && !in.readDouble(thickness)) error = kRecordThickness;
    if (error == 0 && !in.readDouble(roughness)) error = kRecordRoughness;
    // On error, the node keeps its constructed position and default values.
    if (error == 0) {
        node->setPosition(x, y, 100.0);
        node->status = status;
        node->thickness = thickness;
        node->iceRoughness = roughness;
    }
    node->number = error != 0 ? error : number;
    return node;
}

Segment* Ice::readBoundarySegment(std::int32_t number, Node* start, Node* end,
                                  TextInput& in) const {
    std::int32_t code = toCode(BoundaryCondition::NoFlow);
    double value = 0;
    const bool read = in.readInt(code) && in.readDouble(value);
    // A failed read still yields a segment, but numbers it kBoundaryRecordError.
    return new IceBound(read ? number : kBoundaryRecordError, start, end, code, value);
}

TextOutput& Ice::writeBoundarySegment(TextOutput& out, const Segment& segment) const {
    return writeBoundaryRecord(out, segment);
}

void Ice::readGlobalProperties(TextInput& in) {
    for (;;) {
        const int c = in.peek();
        // Stopping at the end of input keeps the skip from looping forever when no number follows.
        if (c == TextInput::kEnd || c == '-' || (c >= '0' && c <= '9')) break;
        in.get();
    }
    double value = 0;
    const bool read = in.readDouble(value);
    specificGravity = read && value >= 0.0001 && value <= 10.0 ? value : kDefaultSpecificGravity;
}

void Ice::writeGlobalProperties(TextOutput& out) const {
    out.text("Global ice properties").endLine().endLine();
    out.text("Specific gravity of ice = ").setPrecision(3).real(specificGravity).endLine();
}

}  // namespace vorn
