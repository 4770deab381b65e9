#pragma once
#include "model/Physics.h"

namespace vorn {

// Ice-cover physics: IceNode and IceBound.
class Ice : public Physics {
public:
    static constexpr double kDefaultSpecificGravity = 0.92;
    double specificGravity = kDefaultSpecificGravity;

    Node* makeNode(std::int32_t number, double x, double y, double z) const override;
    Segment* makeBoundarySegment(std::int32_t number, Node* start, Node* end,
                                 const Segment* templ) const override;
    Node* readNode(TextInput& in) const override;
    Segment* readBoundarySegment(std::int32_t number, Node* start, Node* end,
                                 TextInput& in) const override;
    TextOutput& writeBoundarySegment(TextOutput& out, const Segment& segment) const override;
    const char* name() const override { return "Ice"; }

    // The "Global ice properties" section of an ice topography file. Reading
    // skips to the first digit or minus sign and reads one number as the specific
    // gravity; no readable number, or one outside [0.0001, 10], gives 0.92.
    void readGlobalProperties(TextInput& in);
    // Writes the section with the specific gravity at precision 3 in the
    // stream's current notation.
    void writeGlobalProperties(TextOutput& out) const;
};

}  // namespace vorn
