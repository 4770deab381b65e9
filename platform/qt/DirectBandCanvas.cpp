/*
 * Sends each drawing call of a band either straight into the band's pixels through the raster or
 * into a list of kept closures that the painter replays later. A call goes to the raster only when
 * the current pen, brush and XOR state allow it and the raster accepts the coordinates. Otherwise
 * the call is recorded together with the state it was asked in. The setters update the members
 * that keep() copies, so each kept call carries the mapping, pen, brush, font, XOR mode and clip
 * of its own moment. The raster's clip here is the caller's clip cut down to the band's rows, so
 * direct drawing stays inside this band.
 */
#include "platform/qt/DirectBandCanvas.h"

#include <utility>

namespace vorn {

DirectBandCanvas::DirectBandCanvas(const DirectImageRaster& raster, const QRect& rows,
                                   const std::optional<QRect>& clip, const DeviceMapping& device,
                                   int deviceWidth, int deviceHeight, const Pen& pen,
                                   const Brush& brush, const Font& font)
    : raster_(raster),
      rows_(rows),
      clip_(clip),
      device_(device),
      deviceWidth_(deviceWidth),
      deviceHeight_(deviceHeight),
      pen_(pen),
      brush_(brush),
      font_(font) {
    // With no caller clip, the band's rows alone bound what the raster may write.
    raster_.setClip(clip_ ? clip_->intersected(rows_) : rows_);
}

void DirectBandCanvas::setClip(const CanvasRect& rect) {
    // clip_ holds the caller's device clip, not cut to the band, because kept calls are replayed
    // over the whole device; only the raster gets the band's part.
    clip_ = device_.rect(rect);
    raster_.setClip(clip_->intersected(rows_));
}

void DirectBandCanvas::clearClip() {
    clip_.reset();
    raster_.setClip(rows_);
}

bool DirectBandCanvas::directLines() const { return rasterDrawsLines(pen_, xor_); }

bool DirectBandCanvas::directFills() const { return rasterDrawsFills(pen_, brush_, xor_); }

void DirectBandCanvas::keep(std::function<void(Canvas&)> draw) {
    // The state is copied at the time of asking, so a later setPen or setClip does not change
    // calls already kept; kept_ keeps them in request order.
    kept_.push_back({device_.mapping(), pen_, brush_, font_, xor_, clip_, std::move(draw)});
}

void DirectBandCanvas::drawLine(CanvasPoint from, CanvasPoint to) {
    // When the raster declines the line, for example because an endpoint lies beyond its
    // coordinate range, it falls through to keep.
    if (directLines() && raster_.drawLine(device_(from), device_(to), rasterColour(pen_.colour)))
        return;
    keep([from, to](Canvas& canvas) { canvas.drawLine(from, to); });
}

void DirectBandCanvas::drawLines(std::span<const CanvasPoint> endpoints) {
    // An odd trailing endpoint is dropped: 5 endpoints give 2 lines.
    const std::size_t lineCount = endpoints.size() / 2;
    if (lineCount == 0) return;
    if (!directLines()) {
        std::vector<CanvasPoint> copy(endpoints.begin(), endpoints.begin() + 2 * lineCount);
        keep([copy = std::move(copy)](Canvas& canvas) { canvas.drawLines(copy); });
        return;
    }
    device_.convert(endpoints.first(lineCount * 2), buffer_);
    const std::uint32_t rgb = rasterColour(pen_.colour);
    // A line too far out for the raster is kept for the painter, and the
    // lines after it go on here.
    for (std::size_t i = 0; i < lineCount;) {
        i += raster_.drawLines(buffer_.data() + 2 * i, lineCount - i, rgb);
        if (i == lineCount) break;
        const CanvasPoint from = endpoints[2 * i], to = endpoints[2 * i + 1];
        keep([from, to](Canvas& canvas) { canvas.drawLine(from, to); });
        ++i;
    }
}

void DirectBandCanvas::drawPolygon(std::span<const CanvasPoint> points) {
    if (points.size() < 3) return;
    // With no outline and a hollow brush there is nothing to draw.
    if (pen_.style == PenStyle::None && brush_.hollow) return;
    if (directFills()) {
        device_.convert(points, buffer_);
        // If the raster declines, for example because a vertex lies out of range, the whole
        // polygon is kept.
        if (raster_.fillPolygon(buffer_.data(), static_cast<int>(buffer_.size()),
                                rasterColour(brush_.colour), brush_.alpha))
            return;
    }
    std::vector<CanvasPoint> copy(points.begin(), points.end());
    keep([copy = std::move(copy)](Canvas& canvas) { canvas.drawPolygon(copy); });
}

void DirectBandCanvas::setPixel(CanvasPoint at, Rgb colour) {
    // This call is never kept; the raster's clip drops any pixel outside the band or the caller's
    // clip.
    raster_.setPixel(device_(at), rasterColour(colour));
}

void DirectBandCanvas::drawPolyline(std::span<const CanvasPoint> points) {
    // The points are copied because the closure runs after this call returns, when the caller's
    // span may no longer exist.
    std::vector<CanvasPoint> copy(points.begin(), points.end());
    keep([copy = std::move(copy)](Canvas& canvas) { canvas.drawPolyline(copy); });
}

void DirectBandCanvas::drawEllipse(const CanvasRect& bounds) {
    keep([bounds](Canvas& canvas) { canvas.drawEllipse(bounds); });
}

void DirectBandCanvas::drawEllipses(std::span<const CanvasRect> bounds) {
    std::vector<CanvasRect> copy(bounds.begin(), bounds.end());
    keep([copy = std::move(copy)](Canvas& canvas) { canvas.drawEllipses(copy); });
}

void DirectBandCanvas::drawRectangle(const CanvasRect& rect) {
    keep([rect](Canvas& canvas) { canvas.drawRectangle(rect); });
}

void DirectBandCanvas::fillRectangle(const CanvasRect& rect, Rgb colour) {
    keep([rect, colour](Canvas& canvas) { canvas.fillRectangle(rect, colour); });
}

void DirectBandCanvas::frameEllipse(const CanvasRect& bounds, Rgb colour, int thickness) {
    keep([bounds, colour, thickness](Canvas& canvas) {
        canvas.frameEllipse(bounds, colour, thickness);
    });
}

void DirectBandCanvas::drawText(CanvasPoint topLeft, const std::string& text) {
    keep([topLeft, text](Canvas& canvas) { canvas.drawText(topLeft, text); });
}

TextExtent DirectBandCanvas::measureText(const std::string&) { return {}; }

void DirectBandCanvas::drawImage(const CanvasRect& devicePixels, const RasterImage& image) {
    keep([devicePixels, image](Canvas& canvas) { canvas.drawImage(devicePixels, image); });
}

}  // namespace vorn
