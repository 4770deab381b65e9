#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace vorn {

class Node;
class Tin;

// The node a click picks: of a Tin's `nodes` and then `newNodes`, the one
// nearest the point by Node::distanceTo (working positions), the earlier in
// that order on a tie, deleted nodes included: what a scan of both lists in
// order finds, also for points far outside and positions that are not numbers
// (a first node at no distance, NaN, is what the scan keeps). A uniform grid
// over the nodes answers without walking the lists.
//
// The grid describes the lists as they were at its build. Nodes put into them
// or taken out since are told through added() and removed(), and nodes moved
// through moved(); a query looks at them beside the grid. Anything else (a
// replaced Tin, reordered lists) needs invalidate(), after which the next query
// builds the grid again. A change in
// the lists' sizes that was not told, or another Tin, also makes it build again.
class NearestNodeIndex {
public:
    // Null when both lists are empty.
    Node* nearest(Tin& tin, double x, double y);

    void added(Node* node);
    void removed(const Node* node);
    // A node of the lists that now stands elsewhere.
    void moved(Node* node);
    void invalidate() { built_ = false; }

private:
    struct Entry {
        Node* node;
        std::uint32_t rank;  // place in the lists' order at the build
    };
    // The best answer so far; rank kNoRank for a node added since the build.
    struct Best;
    static constexpr std::uint32_t kNoRank = 0xffffffffu;

    void build(Tin& tin);
    bool current(const Tin& tin) const;
    int column(double x) const;
    int row(double y) const;
    // No node of cell (c, r) lies nearer (x, y) than this; a cell's slack on
    // every side covers rounding in the cell a node was put in.
    double cellLowerBound(int c, int r, double x, double y) const;

    bool built_ = false;
    const Tin* tin_ = nullptr;
    std::int64_t builtCount_ = 0;  // nodes in both lists at the build
    double x0_ = 0, y0_ = 0, cell_ = 1;
    int nx_ = 0, ny_ = 0;
    // Cells in compressed rows: cell c holds entries_[start_[c]] to entries_[start_[c + 1] - 1].
    std::vector<std::uint32_t> start_;
    std::vector<Entry> entries_;
    // Nodes at positions the grid cannot place (not numbers, or beyond 1e30):
    // looked at by every query.
    std::vector<Entry> misfits_;
    // Told since the build: nodes put in or moved (looked at by every query),
    // and built nodes taken out or moved (passed over in the grid).
    std::vector<Node*> extras_;
    std::unordered_set<const Node*> gone_;
};

}  // namespace vorn
