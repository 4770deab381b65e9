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

// Children of a cell, NE, NW, SW, SE: child i holds the items [start[i],
// start[i + 1]) and has box[i].
struct Quadrants {
    int start[5];
    Box box[4];
};

// The midpoint, kept strictly above lo while the box has width, so that every
// split makes progress even on boxes a few ulps wide.
inline double splitAt(double lo, double hi) {
    double m = 0.5 * lo + 0.5 * hi;  // the same as (lo + hi) / 2, but cannot overflow
    if (!(m > lo) && hi > lo) m = hi;
    return m;
}

// The largest double below v (v finite).
inline double below(double v) {
    if (v == 0) return -std::numeric_limits<double>::denorm_min();
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return std::bit_cast<double>(v > 0 ? bits - 1 : bits + 1);
}

// Reorders the items [begin, end) in place into the children NE, NW, SW, SE.
// In-place partitions read survey points, which come along lines, with
// few swaps and well-predicted branches; they beat a scatter into a second
// array on such data and on grids, and lose little on random points.
template <class T>
Quadrants splitQuadrants(T* items, int begin, int end, const Box& box) {
    const double xm = splitAt(box.x0, box.x1);
    const double ym = splitAt(box.y0, box.y1);
    auto split = [items](int from, int to, auto first) {
        return static_cast<int>(std::partition(items + from, items + to, first) - items);
    };
    const int south = split(begin, end, [ym](const T& q) { return q.y >= ym; });
    const int nw = split(begin, south, [xm](const T& q) { return q.x >= xm; });
    const int se = split(south, end, [xm](const T& q) { return q.x < xm; });
    // West and south children end just below the midline, so that every split
    // shrinks the box even where it is only a few ulps wide.
    const double xWest = std::max(box.x0, below(xm));
    const double ySouth = std::max(box.y0, below(ym));
    return {{begin, nw, south, se, end},
            {{xm, ym, box.x1, box.y1},
             {box.x0, ym, xWest, box.y1},
             {box.x0, box.y0, xWest, ySouth},
             {xm, box.y0, box.x1, ySouth}}};
}

}  // namespace vorn
