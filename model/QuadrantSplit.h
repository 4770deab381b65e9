#pragma once
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vorn {

// The quadrant subdivision shared by duplicate marking and triangulation: a
// cell's box is split at its midpoints into four children, NE, NW, SW, SE;
// items on a midline go north or east.

struct Box {
    double x0, y0, x1, y1;
    bool isPoint() const { return x0 == x1 && y0 == y1; }
};

// Children of a cell: child i holds the items [start[i], start[i + 1]) and has box[i].
struct Quadrants {
    int start[5];
    Box box[4];
};

// The midpoint, kept strictly above lo while the box has width, so that every
// split makes progress even on boxes a few ulps wide.
inline double splitAt(double lo, double hi) {
    double m = 0.5 * (lo + hi);
    if (!(m > lo) && hi > lo) m = hi;
    return m;
}

// The largest double below v (v finite).
inline double below(double v) {
    if (v == 0) return -std::numeric_limits<double>::denorm_min();
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return std::bit_cast<double>(v > 0 ? bits - 1 : bits + 1);
}

// Scatters the items [begin, end) of `from` into the same positions of `to`,
// grouped by quadrant in the order NE, NW, SW, SE and otherwise in their order.
// Branch-free per item: on scattered survey points a comparison-driven
// partition mispredicts half of its branches.
template <class T>
Quadrants splitQuadrants(const T* from, T* to, int begin, int end, const Box& box) {
    const double xm = splitAt(box.x0, box.x1);
    const double ym = splitAt(box.y0, box.y1);
    // Index: 2 * north + east -> child (SW, SE, NW, NE).
    static constexpr int kChild[4] = {2, 3, 1, 0};
    auto childOf = [xm, ym](const T& item) {
        return kChild[2 * static_cast<int>(item.y >= ym) + static_cast<int>(item.x >= xm)];
    };
    int count[4] = {0, 0, 0, 0};
    for (int i = begin; i < end; ++i) ++count[childOf(from[i])];
    Quadrants q;
    q.start[0] = begin;
    for (int c = 0; c < 4; ++c) q.start[c + 1] = q.start[c] + count[c];
    int next[4] = {q.start[0], q.start[1], q.start[2], q.start[3]};
    for (int i = begin; i < end; ++i) to[next[childOf(from[i])]++] = from[i];
    // West and south children end just below the midline, so that every split
    // shrinks the box even where it is only a few ulps wide.
    const double xWest = std::max(box.x0, below(xm));
    const double ySouth = std::max(box.y0, below(ym));
    q.box[0] = {xm, ym, box.x1, box.y1};
    q.box[1] = {box.x0, ym, xWest, box.y1};
    q.box[2] = {box.x0, box.y0, xWest, ySouth};
    q.box[3] = {xm, box.y0, box.x1, ySouth};
    return q;
}

}  // namespace vorn
