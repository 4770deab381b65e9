#include "model/NearestNodeIndex.h"

#include <algorithm>
#include <cmath>

#include "model/Extent.h"
#include "model/Node.h"
#include "model/Tin.h"

namespace vorn {

namespace {

// About this many nodes per cell: a query looks at a few dozen nodes.
constexpr double kNodesPerCell = 4.0;
constexpr int kMaxCellsPerAxis = 4096;
// Told changes looked at beside the grid before it is built again.
constexpr std::size_t kMaxTold = 4096;
// A cell is never narrower than this part of the largest coordinate, so that
// rounding in placing a node is far smaller than a cell.
constexpr double kMinCellOfMagnitude = 1e-9;
// Widens the searched distance against rounding in distanceTo.
constexpr double kReachSlack = 1e-9;

Node* firstOf(const Tin& tin) {
    Item* head = tin.nodes.head() != nullptr ? tin.nodes.head() : tin.newNodes.head();
    return static_cast<Node*>(head);
}

bool inNodes(const Tin& tin, const Node* node) {
    const Item* item = node;
    while (item->prev != nullptr) item = item->prev;
    return item == tin.nodes.head();
}

// Whether a comes before b in the order nodes, then newNodes; both are in the lists.
bool before(const Tin& tin, const Node* a, const Node* b) {
    for (const Item* item = a->next; item != nullptr; item = item->next)
        if (item == b) return true;
    for (const Item* item = b->next; item != nullptr; item = item->next)
        if (item == a) return false;
    return inNodes(tin, a);
}

}  // namespace

struct NearestNodeIndex::Best {
    const Tin& tin;
    const Node& probe;
    Node* first;
    Node* node;
    double distance;
    std::uint32_t rank;

    // The scan's rule: nearer, or as near and earlier.
    void consider(Node* n, std::uint32_t nRank) {
        const double d = n->distanceTo(&probe);
        if (d < distance || (d == distance && n != node && earlier(n, nRank))) {
            node = n;
            distance = d;
            rank = nRank;
        }
    }
    bool earlier(const Node* n, std::uint32_t nRank) const {
        if (n == first) return true;
        if (node == first) return false;
        if (nRank != kNoRank && rank != kNoRank) return nRank < rank;
        return before(tin, n, node);
    }
};

int NearestNodeIndex::column(double x) const {
    const double c = std::floor((x - x0_) / cell_);
    if (!(c > 0)) return 0;
    return c >= nx_ - 1 ? nx_ - 1 : static_cast<int>(c);
}

int NearestNodeIndex::row(double y) const {
    const double r = std::floor((y - y0_) / cell_);
    if (!(r > 0)) return 0;
    return r >= ny_ - 1 ? ny_ - 1 : static_cast<int>(r);
}

double NearestNodeIndex::cellLowerBound(int c, int r, double x, double y) const {
    // The first and last cells also hold what rounding put beyond the grid.
    const double xlo = c == 0 ? -INFINITY : x0_ + (c - 1) * cell_;
    const double xhi = c == nx_ - 1 ? INFINITY : x0_ + (c + 2) * cell_;
    const double ylo = r == 0 ? -INFINITY : y0_ + (r - 1) * cell_;
    const double yhi = r == ny_ - 1 ? INFINITY : y0_ + (r + 2) * cell_;
    const double gx = x < xlo ? xlo - x : (x > xhi ? x - xhi : 0.0);
    const double gy = y < ylo ? ylo - y : (y > yhi ? y - yhi : 0.0);
    return std::sqrt(gx * gx + gy * gy);
}

bool NearestNodeIndex::current(const Tin& tin) const {
    if (!built_ || &tin != tin_) return false;
    if (extras_.size() + gone_.size() > kMaxTold) return false;
    const std::int64_t present = builtCount_ - static_cast<std::int64_t>(gone_.size()) +
                                 static_cast<std::int64_t>(extras_.size());
    return present == static_cast<std::int64_t>(tin.nodes.count()) + tin.newNodes.count();
}

void NearestNodeIndex::added(Node* node) {
    if (built_) extras_.push_back(node);
}

void NearestNodeIndex::moved(Node* node) {
    if (!built_ || std::find(extras_.begin(), extras_.end(), node) != extras_.end()) return;
    // Its grid entry is passed over; it is looked at where it stands.
    gone_.insert(node);
    extras_.push_back(node);
}

void NearestNodeIndex::removed(const Node* node) {
    if (!built_) return;
    const auto told = std::find(extras_.begin(), extras_.end(), node);
    if (told != extras_.end())
        extras_.erase(told);
    else
        gone_.insert(node);
}

void NearestNodeIndex::build(Tin& tin) {
    tin_ = &tin;
    built_ = true;
    extras_.clear();
    gone_.clear();
    misfits_.clear();
    entries_.clear();

    // One walk of the lists; the positions are kept so that placing the nodes
    // need not visit them again.
    const std::size_t total = static_cast<std::size_t>(tin.nodes.count()) + tin.newNodes.count();
    std::vector<Entry> placed;
    std::vector<double> xs, ys;
    placed.reserve(total);
    xs.reserve(total);
    ys.reserve(total);
    Extent extent;
    std::uint32_t rank = 0;
    for (const ItemList* list : {&tin.nodes, &tin.newNodes}) {
        for (Item* item = list->head(); item != nullptr; item = item->next, ++rank) {
            auto* n = static_cast<Node*>(item);
            if (placeable(n->workX, n->workY)) {
                placed.push_back({n, rank});
                xs.push_back(n->workX);
                ys.push_back(n->workY);
                extent.add(n->workX, n->workY);
            } else {
                misfits_.push_back({n, rank});
            }
        }
    }
    builtCount_ = rank;
    if (placed.empty()) {
        nx_ = ny_ = 0;
        start_.clear();
        return;
    }

    const double width = extent.x1 - extent.x0;
    const double height = extent.y1 - extent.y0;
    const double magnitude = std::max(
        {std::fabs(extent.x0), std::fabs(extent.x1), std::fabs(extent.y0), std::fabs(extent.y1)});
    const double cells = std::max(1.0, static_cast<double>(placed.size()) / kNodesPerCell);
    // Nodes along a line get cells along it.
    cell_ = std::max(std::sqrt(width * height / cells), std::max(width, height) / cells);
    cell_ = std::max({cell_, width / kMaxCellsPerAxis, height / kMaxCellsPerAxis,
                      magnitude * kMinCellOfMagnitude, 1e-300});
    x0_ = extent.x0;
    y0_ = extent.y0;
    nx_ = std::clamp(static_cast<int>(std::ceil(width / cell_)), 1, kMaxCellsPerAxis);
    ny_ = std::clamp(static_cast<int>(std::ceil(height / cell_)), 1, kMaxCellsPerAxis);

    // A counting sort of the nodes by cell, in list order within a cell.
    std::vector<std::uint32_t> cellOf(placed.size());
    start_.assign(static_cast<std::size_t>(nx_) * ny_ + 1, 0);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        cellOf[i] = static_cast<std::uint32_t>(row(ys[i])) * static_cast<std::uint32_t>(nx_) +
                    static_cast<std::uint32_t>(column(xs[i]));
        ++start_[cellOf[i] + 1];
    }
    for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    entries_.resize(placed.size());
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < placed.size(); ++i) entries_[next[cellOf[i]]++] = placed[i];
}

Node* NearestNodeIndex::nearest(Tin& tin, double x, double y) {
    Node* first = firstOf(tin);
    if (first == nullptr) return nullptr;
    const Node probe(0, x, y, 0.0);
    Best best{tin, probe, first, first, first->distanceTo(&probe), kNoRank};
    // The scan keeps a first node at no distance: nothing compares less than NaN.
    if (std::isnan(best.distance)) return first;
    if (!current(tin)) build(tin);

    for (const Entry& e : misfits_)
        if (gone_.empty() || gone_.count(e.node) == 0) best.consider(e.node, e.rank);
    for (Node* n : extras_) best.consider(n, kNoRank);
    if (nx_ == 0) return best.node;

    // Rings of cells about the point's cell, each clipped to the box that the
    // best distance so far reaches, until a ring lies wholly outside that box.
    // A node the scan would prefer is no farther than the best distance, so it
    // lies in the box; the columns of the box's sides are a cell wider against
    // rounding, and column() and row() are monotonic.
    const int pc = column(x), pr = row(y);
    auto visitCell = [&](int c, int r) {
        const double reach = best.distance * (1 + kReachSlack);
        if (cellLowerBound(c, r, x, y) > reach) return;
        const std::size_t cellIndex = static_cast<std::size_t>(r) * nx_ + c;
        for (std::uint32_t i = start_[cellIndex]; i < start_[cellIndex + 1]; ++i) {
            const Entry& e = entries_[i];
            if (gone_.empty() || gone_.count(e.node) == 0) best.consider(e.node, e.rank);
        }
    };
    for (int k = 0;; ++k) {
        const double reach = best.distance * (1 + kReachSlack);
        const int c0 = std::max(0, column(x - reach) - 1);
        const int c1 = std::min(nx_ - 1, column(x + reach) + 1);
        const int r0 = std::max(0, row(y - reach) - 1);
        const int r1 = std::min(ny_ - 1, row(y + reach) + 1);
        if (pc - k < c0 && pc + k > c1 && pr - k < r0 && pr + k > r1) break;
        for (int r = std::max(pr - k, r0), rEnd = std::min(pr + k, r1); r <= rEnd; ++r) {
            if (r == pr - k || r == pr + k) {
                for (int c = std::max(pc - k, c0), cEnd = std::min(pc + k, c1); c <= cEnd; ++c)
                    visitCell(c, r);
            } else {
                if (pc - k >= c0) visitCell(pc - k, r);
                if (pc + k <= c1 && k > 0) visitCell(pc + k, r);
            }
        }
    }
    return best.node;
}

}  // namespace vorn
