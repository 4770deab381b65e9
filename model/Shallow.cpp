/*
 * Shallow-water physics hooks for the mesh model. New nodes and boundary segments are made as
 * ShallowNode and RivBound, node and boundary records are read from a TextInput, and boundary
 * records go through the shared record writer. A read failure is reported through the object's
 * number instead of a null return.
 */
#include "model/Shallow.h"

#include "model/RivBound.h"
#include "model/ShallowNode.h"
#include "model/TextInput.h"
#include "model/TopoRecord.h"

namespace vorn {

Node* Shallow::makeNode(std::int32_t number, double x, double y, double z) const {
    // A made node starts with roughness 0.1, depth 1 and no discharge.
    return new ShallowNode(number, x, y, z, 0.1, 1.0, 0.0, 0.0);
}

Segment* Shallow::makeBoundarySegment(std::int32_t number, Node* start, Node* end,
                                      const Segment* templ) const {
    // Without a template the segment is a no-flow boundary with value 0; with one, it copies the
    // template's code and value.
    const std::int32_t code =
        templ != nullptr ? templ->boundaryCode() : toCode(BoundaryCondition::NoFlow);
    const double value = templ != nullptr ? templ->boundaryValue() : 0.0;
    return new RivBound(number, start, end, code, value);
}

// Record: number, mark, x, y, bed elevation, roughness. A record that ends the
// text right after its elevation keeps the default roughness.
Node* Shallow::readNode(TextInput& in) const {
    auto* node = new ShallowNode(1, 0.0, 0.0, 0.0, 0.05, 1.0, 0.0, 0.0);
    std::int32_t number = 1;
    std::int32_t status = kFloating;
    double x = 0, y = 0, z = 0;
    std::int32_t error = readNodeRecordHead(in, number, status, x, y);
    if (error == 0 && !in.readDouble(z)) error = kRecordY;
    if (error == 0) {
        node->setPosition(x, y, z);
        node->status = status;
        double roughness = 0.05;
        // A record ending the text right after its elevation has set eof, so good() is false and
        // roughness stays 0.05.
        if (in.good() && !in.readDouble(roughness)) error = kRecordRoughness;
        node->roughness = roughness;
    }
    // A nonzero error replaces the number, which is how callers tell a bad record.
    node->number = error != 0 ? error : number;
    return node;
}

Segment* Shallow::readBoundarySegment(std::int32_t number, Node* start, Node* end,
                                      TextInput& in) const {
    std::int32_t code = toCode(BoundaryCondition::NoFlow);
    double value = 0;
    const bool read = in.readInt(code) && in.readDouble(value);
    return new RivBound(read ? number : kBoundaryRecordError, start, end, code, value);
}

TextOutput& Shallow::writeBoundarySegment(TextOutput& out, const Segment& segment) const {
    return writeBoundaryRecord(out, segment);
}

}  // namespace vorn
