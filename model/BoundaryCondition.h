#pragma once
#include <cstdint>

namespace vorn {

// The boundary condition of a boundary segment: what crosses the mesh boundary
// there, and what the segment's value means. Segments keep it as a plain
// std::int32_t (RivBound::code, IceBound::code, Segment::boundaryCode()), and
// files store that number as it is: the boundary records of topography and
// mesh files, and the code columns of a model input file's boundary element and
// boundary segment lines. A file may bring in a number named here by none; the
// segment keeps it and a mesh file writes it back, but the model input file
// treats it as no flow (writes 0 and makes no boundary segment record).
enum class BoundaryCondition : std::int32_t {
    // Nothing crosses. Value 0; every new segment starts so.
    NoFlow = 0,
    // Water enters. Value: the discharge per unit length of boundary, so a
    // stretch's total discharge is the sum of value times length.
    Inflow = 1,
    // Water leaves. Value: the water surface elevation (stage).
    Outflow = 3,
    // An outflow with two values, the stage and a discharge (RivBound::
    // secondValue). Only a model input file brings it in; no command sets it.
    TwoValuedOutflow = 5,
};

constexpr std::int32_t toCode(BoundaryCondition condition) {
    return static_cast<std::int32_t>(condition);
}

// The condition a stored code stands for. Any number converts; one that no
// enumerator names compares unequal to all of them (a switch's default).
constexpr BoundaryCondition toBoundaryCondition(std::int32_t code) {
    return static_cast<BoundaryCondition>(code);
}

constexpr bool isInflow(std::int32_t code) { return code == toCode(BoundaryCondition::Inflow); }

// Both outflow codes: their value is a stage.
constexpr bool isOutflow(std::int32_t code) {
    return code == toCode(BoundaryCondition::Outflow) ||
           code == toCode(BoundaryCondition::TwoValuedOutflow);
}

// The code whose segments carry a second value (RivBound::secondValue).
constexpr bool hasSecondValue(std::int32_t code) {
    return code == toCode(BoundaryCondition::TwoValuedOutflow);
}

}  // namespace vorn
