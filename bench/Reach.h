#pragma once
#include <cstddef>
#include <cstdint>

namespace vorn {
class Tin;
}

namespace vorn::bench {

// A bed model of the surveyed reach of surveyPoints, as a bed editor user
// would build it: the survey points, breaklines along the toe and the top of
// both banks, an exterior boundary loop (counter-clockwise) a little inside the
// surveyed strip and one island loop (clockwise) on the left floodplain.
// Roughness heights follow the zones: gravel bed about 0.08 m, banks 0.25 m,
// vegetated floodplain 0.4 m, each with a little scatter.
struct ReachOptions {
    std::size_t points = 4000;
    // Breakline segments in all, shared by the four bank lines; 0 puts a vertex
    // every 10 m along them.
    std::size_t breaklineSegments = 0;
    bool boundary = true;
    std::uint64_t seed = 1;
};

// Fills `tin` (a bed Tin, empty): committed nodes, breaklines and boundary
// segments, numbered in list order.
void buildReach(Tin& tin, const ReachOptions& options);

}  // namespace vorn::bench
