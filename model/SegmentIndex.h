#pragma once
#include <cstddef>
#include <vector>

#include "model/Extent.h"

namespace vorn {

class Segment;

// A uniform grid over segments that answers "does any indexed segment cross
// this one?" by looking only at segments whose cells it shares. It gives the
// same answer as testing every indexed segment: two segments that meet share
// the cell of their meeting point. Segments whose ends the grid cannot place
// (missing, not finite, or far beyond any survey) are kept aside and always tested.
class SegmentIndex {
public:
    // `extent` should cover the segments (those outside go to the border
    // cells, which stays correct); about `cells` cells are made.
    SegmentIndex(const Extent& extent, std::size_t cells);

    void insert(Segment* segment);
    void remove(Segment* segment);
    // True when an indexed segment other than `segment` crosses it, by the
    // crossing rule of breaklines (crossTest gives -1 both ways).
    bool crossesAny(const Segment* segment) const;

private:
    struct CellRange {
        std::size_t i0, j0, i1, j1;
    };
    bool cellRange(const Segment* segment, CellRange& range) const;

    double x0_, y0_, cellWidth_, cellHeight_;
    std::size_t nx_, ny_;
    std::vector<std::vector<Segment*>> cells_;
    std::vector<Segment*> unplaced_;
};

// The breakline crossing rule: both segments see the other's line within
// their own length. Segments with a missing end never cross.
bool segmentsCross(const Segment* a, const Segment* b);

}  // namespace vorn
