#pragma once
#include <cstdint>

namespace vorn {

class Node;
class Segment;
class TextInput;
class TextOutput;

// Error codes a node record reader gives as the node's number. They are
// negative, so a caller tells a failed record by its number alone.
enum NodeRecordError : std::int32_t {
    kRecordStreamNotGood = -990,
    kRecordNumber = -991,
    kRecordX = -992,
    kRecordY = -993,  // also the bed elevation
    kRecordThickness = -994,
    kRecordRoughness = -995,
};
// Number of a boundary segment whose code or value could not be read.
inline constexpr std::int32_t kBoundaryRecordError = -891;

// The part of a node record that every physics shares: number, status mark
// ("x" fixed, "s" sliding; every other character before the first "-", "." or
// digit is ignored), x and y. Returns 0, or the error code of the first value
// that could not be read.
std::int32_t readNodeRecordHead(TextInput& in, std::int32_t& number, std::int32_t& status,
                                double& x, double& y);

// Boundary record: segment number (width 5), its node numbers (width 10; -1 for
// an empty corner), code (width 10), a space, value (width 10, current format).
TextOutput& writeBoundaryRecord(TextOutput& out, const Segment& segment);

}  // namespace vorn
