#include "model/Shallow.h"

#include "model/RivBound.h"
#include "model/ShallowNode.h"

namespace vorn {

Node* Shallow::makeNode(std::int32_t number, double x, double y, double z) const {
    return new ShallowNode(number, x, y, z, 0.1, 1.0, 0.0, 0.0);
}

Segment* Shallow::makeBoundarySegment(std::int32_t number, Node* start, Node* end,
                                      const Segment* templ) const {
    const std::int32_t code = templ != nullptr ? templ->boundaryCode() : 0;
    const double value = templ != nullptr ? templ->boundaryValue() : 0.0;
    return new RivBound(number, start, end, code, value);
}

}  // namespace vorn
