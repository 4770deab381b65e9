#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorn {

class Segment;

// A grid over segments that answers "does any indexed segment cross this one?"
// by looking only at segments whose cells it shares. It gives the same answer
// as testing every indexed segment: two segments that meet share the cell of
// their meeting point (positions beyond the grid's range go to its border
// cells, which keeps that true). Cells are about twice the mean segment length
// and only those in use are stored, so a thin survey strip across a wide box
// costs no more than a compact one. The grid is rebuilt over its members
// whenever they have doubled. Segments that would cover very many cells, or
// whose ends the grid cannot place (missing, not finite, far beyond any
// survey), are kept aside and always tested.
// The members' nodes must not move while they are indexed.
class SegmentIndex {
public:
    void insert(Segment* segment);
    void remove(Segment* segment);
    // True when an indexed segment other than `segment` crosses it, by the
    // crossing rule of breaklines (crossTest gives -1 both ways).
    bool crossesAny(const Segment* segment) const;

private:
    struct CellRange {
        std::int64_t i0, j0, i1, j1;
    };
    bool cellRange(const Segment* segment, CellRange& range) const;
    void place(Segment* segment);
    void rebuild();
    static std::uint64_t key(std::int64_t i, std::int64_t j);

    std::unordered_set<Segment*> members_;
    std::size_t builtFor_ = 0;  // member count at the last rebuild
    double x0_ = 0, y0_ = 0, cellSize_ = 1;
    std::unordered_map<std::uint64_t, std::vector<Segment*>> cells_;
    std::vector<Segment*> unplaced_;
};

// The breakline rule, decided exactly: two segments conflict when they cross,
// when one touches the other anywhere but at a shared end node, or when they
// run along each other for more than a point. Two segments on the same pair of
// nodes do not conflict, nor do segments with a missing end.
bool segmentsCross(const Segment* a, const Segment* b);

}  // namespace vorn
