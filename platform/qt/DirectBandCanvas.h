#pragma once
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/qt/DeviceMapping.h"
#include "platform/qt/DirectImageRaster.h"

namespace vorn {

// One band of rows of the image a QtCanvas draws on, for a thread of its own
// (Canvas::splitRows). One-pixel solid lines and outline-free fills go
// straight into the band's pixels, as the QtCanvas would draw them; the rest
// needs the painter, which only the QtCanvas's thread may use, so it is kept
// with the state it was asked in (mapping, pen, brush, font, XOR mode, clip)
// and drawn by the QtCanvas when the threads are done (QtCanvas::joinBands).
// Kept drawing comes after the band's own: the same pixels for lines of one
// pen and for fills that do not overlap, which is what is drawn in bands.
// Text cannot be measured in a band.
class DirectBandCanvas final : public Canvas {
public:
    // `raster` draws on the QtCanvas's pixels, `rows` are the band's and
    // `clip` the device clip the QtCanvas had (none: the whole device).
    DirectBandCanvas(const DirectImageRaster& raster, const QRect& rows,
                     const std::optional<QRect>& clip, const DeviceMapping& device, int deviceWidth,
                     int deviceHeight, const Pen& pen, const Brush& brush, const Font& font);

    double dotsPerInchX() const override { return device_.dpiX(); }
    double dotsPerInchY() const override { return device_.dpiY(); }
    int deviceWidth() const override { return deviceWidth_; }
    int deviceHeight() const override { return deviceHeight_; }

    void setMapping(Mapping mapping) override { device_.setMapping(mapping); }
    Mapping mapping() const override { return device_.mapping(); }

    void setPen(const Pen& pen) override { pen_ = pen; }
    void setBrush(const Brush& brush) override { brush_ = brush; }
    void setFont(const Font& font) override { font_ = font; }
    void setXorMode(bool on) override { xor_ = on; }
    void setClip(const CanvasRect& rect) override;
    void clearClip() override;

    void drawLine(CanvasPoint from, CanvasPoint to) override;
    void drawPolyline(std::span<const CanvasPoint> points) override;
    void drawLines(std::span<const CanvasPoint> endpoints) override;
    void drawPolygon(std::span<const CanvasPoint> points) override;
    void drawEllipse(const CanvasRect& bounds) override;
    void drawEllipses(std::span<const CanvasRect> bounds) override;
    void drawRectangle(const CanvasRect& rect) override;
    void fillRectangle(const CanvasRect& rect, Rgb colour) override;
    void frameEllipse(const CanvasRect& bounds, Rgb colour, int thickness) override;
    void setPixel(CanvasPoint at, Rgb colour) override;
    void drawText(CanvasPoint topLeft, const std::string& text) override;
    TextExtent measureText(const std::string& text) override;
    void drawImage(const CanvasRect& devicePixels, const RasterImage& image) override;

    // What was kept for the painter, in the order it was asked for.
    struct Kept {
        Mapping mapping;
        Pen pen;
        Brush brush;
        Font font;
        bool xorMode;
        std::optional<QRect> clip;  // the caller's, device pixels; none: the whole device
        std::function<void(Canvas&)> draw;
    };
    const std::vector<Kept>& kept() const { return kept_; }
    const QRect& rows() const { return rows_; }

private:
    void keep(std::function<void(Canvas&)> draw);
    bool directLines() const;
    bool directFills() const;

    DirectImageRaster raster_;
    QRect rows_;
    std::optional<QRect> clip_;
    DeviceMapping device_;
    int deviceWidth_;
    int deviceHeight_;
    Pen pen_;
    Brush brush_;
    Font font_;
    bool xor_ = false;
    std::vector<QPoint> buffer_;
    std::vector<Kept> kept_;
};

}  // namespace vorn
