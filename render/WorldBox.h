#pragma once
#include <array>
#include <cstdint>

namespace vorn {

// The four keyboard pan moves, each a quarter of the visible width or height.
enum class PanDirection { Left, Right, Up, Down };

// The part of the world (metres, x east, y north) that must be visible. The
// document keeps it so that every view of the document, and a print run that
// saves and restores it, agree on what is shown.
struct WorldBox {
    // Shown when there is nothing to fit to.
    static constexpr double kDefaultMin = 1000.0;
    static constexpr double kDefaultMax = 3000.0;
    // Fraction of the data's width and height added on each side by scaleToFit.
    static constexpr double kEditorBorder = 0.05;
    static constexpr double kMeshGeneratorBorder = 0.01;

    double xmin = kDefaultMin;
    double ymin = kDefaultMin;
    double xmax = kDefaultMax;
    double ymax = kDefaultMax;

    // The box around the nodes' own extent (xmin, ymin, xmax, ymax, as
    // Tin::computeBounds(0.0) gives it) widened by `border` times its width on
    // the left and right and times its height below and above. Fewer than two
    // nodes, coincident nodes or a non-finite extent give the default box.
    static WorldBox scaleToFit(std::int64_t nodeCount, double x0, double y0, double x1, double y1,
                               double border);
    static WorldBox scaleToFit(std::int64_t nodeCount, const std::array<double, 4>& extent,
                               double border);

    double width() const { return xmax - xmin; }
    double height() const { return ymax - ymin; }
    double centreX() const { return (xmin + xmax) / 2; }
    double centreY() const { return (ymin + ymax) / 2; }

    // Strictly inside, so a point on the boundary counts as outside.
    bool isInsideBox(double x, double y) const;

    // Keeps the centre and multiplies width and height by `factor` (2 zooms
    // out, 0.5 in). A factor that is not positive, a result that is not finite
    // or a zoom in past the resolution of the coordinates leaves the box as it is.
    void zoomAboutCentre(double factor);
    // Moves the box, unchanged in size, so that its centre is (x, y).
    void centreOn(double x, double y);
    // Centres on the point, then halves width and height.
    void zoomInOnPoint(double x, double y);
    // Centres on the point a quarter of the box's width or height away.
    void pan(PanDirection direction);

    // The smallest width or height the mapping still resolves around this box:
    // a box shrunk below it could round to a point, and a point never zooms
    // back out.
    double minimumExtent() const;

    bool operator==(const WorldBox&) const = default;
};

}  // namespace vorn
