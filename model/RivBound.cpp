/*
 * Builds a RivBound; secondValue and record keep their defaults of 0 and null.
 */
#include "model/RivBound.h"

namespace vorn {

RivBound::RivBound(std::int32_t id, Node* start, Node* end, std::int32_t c, double v)
    : Segment(id, start, end), code(c), value(v) {}

}  // namespace vorn
