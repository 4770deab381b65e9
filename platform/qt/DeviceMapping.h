#pragma once
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Rounding.h"

namespace vorn {

// Canvas positions to device pixels: twips as x * dpiX / 1440 and
// -y * dpiY / 1440, rounded as Canvas::twipsToPixels rounds, or pixels as
// they are. Shared by the canvases that draw on one device, so that each
// puts a position on the same pixel.
class DeviceMapping {
public:
    static constexpr double kTwipsPerInch = 1440.0;

    DeviceMapping(double dpiX, double dpiY)
        : dpiX_(dpiX), dpiY_(dpiY), wholeDpiX_(wholeDpi(dpiX)), wholeDpiY_(wholeDpi(dpiY)) {}

    void setMapping(Canvas::Mapping mapping) { mapping_ = mapping; }
    Canvas::Mapping mapping() const { return mapping_; }
    double dpiX() const { return dpiX_; }
    double dpiY() const { return dpiY_; }

    QPoint operator()(CanvasPoint p) const {
        if (mapping_ == Canvas::Mapping::Pixels) return QPoint(p.x, p.y);
        if (wholeDpiX_ != 0 && wholeDpiY_ != 0)
            return QPoint(wholePixels(p.x, wholeDpiX_),
                          wholePixels(-std::int64_t{p.y}, wholeDpiY_));
        // Same arithmetic as Canvas::twipsToPixels, so both agree to the pixel.
        return QPoint(roundHalfAwayFromZero(p.x * dpiX_ / kTwipsPerInch),
                      roundHalfAwayFromZero(-p.y * dpiY_ / kTwipsPerInch));
    }

    // The rectangle with corners (left, top) and (right, bottom), normalised
    // and half-open in device pixels; `alwaysPixels` takes the corners as
    // device pixels whatever the mapping.
    QRect rect(const CanvasRect& r, bool alwaysPixels = false) const {
        const QPoint a = alwaysPixels ? QPoint(r.left, r.top) : (*this)({r.left, r.top});
        const QPoint b = alwaysPixels ? QPoint(r.right, r.bottom) : (*this)({r.right, r.bottom});
        const int left = std::min(a.x(), b.x());
        const int top = std::min(a.y(), b.y());
        return QRect(left, top, std::max(a.x(), b.x()) - left, std::max(a.y(), b.y()) - top);
    }

    // Every point, into `out` (resized to fit).
    void convert(std::span<const CanvasPoint> points, std::vector<QPoint>& out) const {
        out.resize(points.size());
        if (mapping_ == Canvas::Mapping::Pixels) {
            for (std::size_t i = 0; i < points.size(); ++i)
                out[i] = QPoint(points[i].x, points[i].y);
        } else if (wholeDpiX_ != 0 && wholeDpiY_ != 0) {
            // The whole-resolution path of operator(), in line: a layer
            // converts millions of points.
            for (std::size_t i = 0; i < points.size(); ++i)
                out[i] = QPoint(wholePixels(points[i].x, wholeDpiX_),
                                wholePixels(-std::int64_t{points[i].y}, wholeDpiY_));
        } else {
            for (std::size_t i = 0; i < points.size(); ++i) out[i] = (*this)(points[i]);
        }
    }

private:
    // A resolution as a whole number up to one pixel a twip, or 0.
    static int wholeDpi(double dpi) {
        return dpi >= 1 && dpi <= kTwipsPerInch && dpi == std::floor(dpi) ? static_cast<int>(dpi)
                                                                          : 0;
    }

    // roundHalfAwayFromZero(twips * dpi / 1440) for a whole dpi up to 1440,
    // without a division of doubles: drawing maps millions of points a pass.
    // The product is exact in either, and the quotient of doubles lies within
    // a quarter of 1 / 1440 of the true one, the least a true quotient that is
    // not a half lies from one, so both round alike.
    static int wholePixels(std::int64_t twips, int dpi) {
        constexpr std::int64_t kTwips = 1440;
        const std::int64_t n = twips * dpi;
        return static_cast<int>(n >= 0 ? (n + kTwips / 2) / kTwips : -((kTwips / 2 - n) / kTwips));
    }

    double dpiX_;
    double dpiY_;
    // The resolutions again when they are whole numbers up to 1440 (0 when
    // not): twips then go to pixels in integers, with the same results.
    int wholeDpiX_;
    int wholeDpiY_;
    Canvas::Mapping mapping_ = Canvas::Mapping::Twips;
};

}  // namespace vorn
