/*
 * Keeps the world box a view must show and the moves that change it. Fitting widens the data's
 * extent by a border. Zoom, centre and pan rebuild the box and keep its size or scale it. Pan and
 * zoom-in-on-point are built from centreOn and zoomAboutCentre. minimumExtent sets a floor that
 * zooming in cannot cross, so the box never collapses to a point.
 */
#include "render/WorldBox.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Relative to the coordinates' magnitude; far above the 2^-52 of a double, so
// that logical positions inside the box stay exact to a fraction of a twip.
constexpr double kRelativeResolution = 1e-9;

bool finite(const WorldBox& b) {
    return std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) &&
           std::isfinite(b.ymax);
}

}  // namespace

WorldBox WorldBox::scaleToFit(std::int64_t nodeCount, double x0, double y0, double x1, double y1,
                              double border) {
    const WorldBox extent{x0, y0, x1, y1};
    // One axis may lack extent, as with data on a line, and still get a box. Fewer than two nodes,
    // coincident points or an inverted or non-finite extent give the default box.
    if (nodeCount < 2 || !finite(extent) || x1 < x0 || y1 < y0 ||
        (extent.width() == 0 && extent.height() == 0))
        return WorldBox{};
    const double dx = extent.width() * border, dy = extent.height() * border;
    // For example, extent (0, 0, 100, 50) with border 0.05 gives (-5, -2.5, 105, 52.5).
    return WorldBox{x0 - dx, y0 - dy, x1 + dx, y1 + dy};
}

WorldBox WorldBox::scaleToFit(std::int64_t nodeCount, const std::array<double, 4>& extent,
                              double border) {
    return scaleToFit(nodeCount, extent[0], extent[1], extent[2], extent[3], border);
}

bool WorldBox::isInsideBox(double x, double y) const {
    return xmin < x && x < xmax && ymin < y && y < ymax;
}

void WorldBox::zoomAboutCentre(double factor) {
    // The negated comparison also turns away NaN.
    if (!(factor > 0) || !std::isfinite(factor)) return;
    const double hx = width() / 2, hy = height() / 2;
    // With factor 2 on x from 0 to 100, hx is 50, so x runs from -50 to 150.
    const WorldBox zoomed{xmin - (factor - 1) * hx, ymin - (factor - 1) * hy,
                          xmax + (factor - 1) * hx, ymax + (factor - 1) * hy};
    if (!finite(zoomed)) return;
    // An axis already without extent (data on one line) may stay so; any
    // other must keep enough extent to be resolved.
    const double least = zoomed.minimumExtent();
    // Only a shrink on an axis that was still resolved is refused; an axis already below the floor
    // may stay there.
    if ((zoomed.width() < least && width() >= least) ||
        (zoomed.height() < least && height() >= least))
        return;
    *this = zoomed;
}

void WorldBox::centreOn(double x, double y) {
    const double dx = x - centreX(), dy = y - centreY();
    xmin += dx;
    xmax += dx;
    ymin += dy;
    ymax += dy;
}

void WorldBox::zoomInOnPoint(double x, double y) {
    centreOn(x, y);
    // Centring first keeps the chosen point at the centre after halving.
    zoomAboutCentre(0.5);
}

void WorldBox::pan(PanDirection direction) {
    const double w = width(), h = height();
    switch (direction) {
        case PanDirection::Left:
            // Each move centres a quarter from one edge, so x from 0 to 100 panned Left becomes
            // -25 to 75, keeping y.
            centreOn(xmin + 0.25 * w, ymin + 0.5 * h);
            break;
        case PanDirection::Right:
            centreOn(xmax - 0.25 * w, ymin + 0.5 * h);
            break;
        case PanDirection::Up:
            centreOn(xmin + 0.5 * w, ymax - 0.25 * h);
            break;
        case PanDirection::Down:
            centreOn(xmin + 0.5 * w, ymin + 0.25 * h);
            break;
    }
}

double WorldBox::minimumExtent() const {
    // The floor of 1.0 keeps the minimum at 1e-9 near the origin; coordinates up to 500000 give
    // 5e-4.
    const double magnitude =
        std::max({1.0, std::fabs(xmin), std::fabs(xmax), std::fabs(ymin), std::fabs(ymax)});
    return kRelativeResolution * magnitude;
}

}  // namespace vorn
