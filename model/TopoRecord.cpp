/*
 * Reads the node-record head that every physics shares, and writes one boundary segment record
 * through TextOutput.
 */
#include "model/TopoRecord.h"

#include "model/Node.h"
#include "model/Segment.h"
#include "model/TextInput.h"
#include "model/TextOutput.h"

namespace vorn {

std::int32_t readNodeRecordHead(TextInput& in, std::int32_t& number, std::int32_t& status,
                                double& x, double& y) {
    if (!in.good()) return kRecordStreamNotGood;
    if (!in.readInt(number)) return kRecordNumber;
    // Skips any characters before a number's start. An 'x' or 's' sets the status, the last one
    // met wins, and status stays as given when neither appears. So "12 x 3.5 7" gives 12, kFixed,
    // 3.5 and 7.
    for (;;) {
        const int c = in.peek();
        if (c == TextInput::kEnd || c == '-' || c == '.' || (c >= '0' && c <= '9')) break;
        in.get();
        if (c == 'x') {
            status = kFixed;
        } else if (c == 's') {
            status = kSliding;
        }
    }
    if (!in.readDouble(x)) return kRecordX;
    if (!in.readDouble(y)) return kRecordY;
    return 0;
}

TextOutput& writeBoundaryRecord(TextOutput& out, const Segment& segment) {
    const Node* start = segment.nodes[0];
    const Node* end = segment.nodes[1];
    out.integer(segment.number, 5);
    // A missing corner is written as -1.
    out.nextInteger(start != nullptr ? start->number : -1, 10);
    out.nextInteger(end != nullptr ? end->number : -1, 10);
    out.nextInteger(segment.boundaryCode(), 10).put(' ');
    return out.real(segment.boundaryValue(), 10).endLine();
}

}  // namespace vorn
