#include "model/Ice.h"

#include "model/IceBound.h"
#include "model/IceNode.h"

namespace vorn {

Node* Ice::makeNode(std::int32_t number, double x, double y, double z) const {
    return new IceNode(number, x, y, z, 1.0, 0.1);
}

Segment* Ice::makeBoundarySegment(std::int32_t number, Node* start, Node* end,
                                  const Segment* templ) const {
    const std::int32_t code = templ != nullptr ? templ->boundaryCode() : 0;
    const double value = templ != nullptr ? templ->boundaryValue() : 0.0;
    return new IceBound(number, start, end, code, value);
}

}  // namespace vorn
