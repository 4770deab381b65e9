#include "model/SegmentIndex.h"

#include <algorithm>
#include <cmath>

#include "model/Node.h"
#include "model/Segment.h"

namespace vorn {
namespace {

// Grid positions are computed on a box this much wider than the segment, so a
// meeting point that rounding puts a hair outside both boxes is still shared.
constexpr double kMargin = 1e-9;

bool sane(const Node* n) {
    // Well inside the placeable range, so that cell arithmetic cannot overflow.
    return n != nullptr && std::fabs(n->workX) <= 1e15 && std::fabs(n->workY) <= 1e15;
}

std::size_t cellOf(double v, double origin, double size, std::size_t n) {
    const double c = std::floor((v - origin) / size);
    if (!(c > 0)) return 0;
    return c >= static_cast<double>(n - 1) ? n - 1 : static_cast<std::size_t>(c);
}

}  // namespace

bool segmentsCross(const Segment* a, const Segment* b) {
    if (a->nodes[0] == nullptr || a->nodes[1] == nullptr || b->nodes[0] == nullptr ||
        b->nodes[1] == nullptr) {
        return false;
    }
    return a->crossTest(b) == -1 && b->crossTest(a) == -1;
}

SegmentIndex::SegmentIndex(const Extent& extent, std::size_t cells) {
    const bool usable = !extent.empty() && std::isfinite(extent.x0) && std::isfinite(extent.x1) &&
                        std::isfinite(extent.y0) && std::isfinite(extent.y1);
    const double w = usable ? std::max(extent.x1 - extent.x0, 1e-9) : 1.0;
    const double h = usable ? std::max(extent.y1 - extent.y0, 1e-9) : 1.0;
    cells = std::clamp<std::size_t>(cells, 1, std::size_t{1} << 22);
    const double aspect = w / h;
    const double fx =
        std::clamp(std::sqrt(static_cast<double>(cells) * aspect), 1.0, static_cast<double>(cells));
    nx_ = static_cast<std::size_t>(fx);
    ny_ = std::max<std::size_t>(1, cells / nx_);
    x0_ = usable ? extent.x0 : 0.0;
    y0_ = usable ? extent.y0 : 0.0;
    cellWidth_ = w / static_cast<double>(nx_);
    cellHeight_ = h / static_cast<double>(ny_);
    cells_.resize(nx_ * ny_);
}

bool SegmentIndex::cellRange(const Segment* s, CellRange& r) const {
    const Node* a = s->nodes[0];
    const Node* b = s->nodes[1];
    if (!sane(a) || !sane(b)) return false;
    const double mx = kMargin * (1.0 + std::fabs(a->workX) + std::fabs(b->workX));
    const double my = kMargin * (1.0 + std::fabs(a->workY) + std::fabs(b->workY));
    r.i0 = cellOf(std::min(a->workX, b->workX) - mx, x0_, cellWidth_, nx_);
    r.i1 = cellOf(std::max(a->workX, b->workX) + mx, x0_, cellWidth_, nx_);
    r.j0 = cellOf(std::min(a->workY, b->workY) - my, y0_, cellHeight_, ny_);
    r.j1 = cellOf(std::max(a->workY, b->workY) + my, y0_, cellHeight_, ny_);
    return true;
}

void SegmentIndex::insert(Segment* s) {
    CellRange r{};
    if (!cellRange(s, r)) {
        unplaced_.push_back(s);
        return;
    }
    for (std::size_t j = r.j0; j <= r.j1; ++j)
        for (std::size_t i = r.i0; i <= r.i1; ++i) cells_[j * nx_ + i].push_back(s);
}

void SegmentIndex::remove(Segment* s) {
    auto drop = [s](std::vector<Segment*>& v) {
        auto it = std::find(v.begin(), v.end(), s);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    };
    CellRange r{};
    if (!cellRange(s, r)) {
        drop(unplaced_);
        return;
    }
    for (std::size_t j = r.j0; j <= r.j1; ++j)
        for (std::size_t i = r.i0; i <= r.i1; ++i) drop(cells_[j * nx_ + i]);
}

bool SegmentIndex::crossesAny(const Segment* s) const {
    auto crossedBy = [s](const std::vector<Segment*>& v) {
        for (const Segment* other : v)
            if (other != s && segmentsCross(s, other)) return true;
        return false;
    };
    if (crossedBy(unplaced_)) return true;
    CellRange r{};
    if (!cellRange(s, r)) {
        for (const auto& cell : cells_)
            if (crossedBy(cell)) return true;
        return false;
    }
    for (std::size_t j = r.j0; j <= r.j1; ++j)
        for (std::size_t i = r.i0; i <= r.i1; ++i)
            if (crossedBy(cells_[j * nx_ + i])) return true;
    return false;
}

}  // namespace vorn
