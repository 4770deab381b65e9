#pragma once
#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRegion>
#include <array>
#include <optional>
#include <vector>

#include "platform/Canvas.h"
#include "platform/qt/DeviceMapping.h"
#include "platform/qt/DirectImageRaster.h"

class QPainter;

namespace vorn {

// A Canvas over a QPainter that the caller has begun on any paint device: an
// image, a widget, a printer, an SVG or PDF generator.
//
// Positions are converted to device pixels here (twips: x * dpiX / 1440 and
// -y * dpiY / 1440, rounded as Canvas::twipsToPixels rounds) and drawn with
// integer coordinates in the painter's own coordinate system, which counts as
// the device. Lines and fills are not anti-aliased and use exact colours, so a
// picture on an image is pixel-exact. Pens are cosmetic (width in device
// pixels); a 1-pixel line covers both its end pixels. Rectangles given to
// fillRectangle, setClip, drawRectangle, drawEllipse and drawImage cover
// left <= x < right and top <= y < bottom in device pixels once normalised.
//
// XOR mode inverts what lines, outlines and fills cover (a raster operation),
// so drawing the same shape twice restores the picture. Devices without raster
// operations (SVG, PDF) draw such shapes normally instead; they are only used
// for rubber bands on a window, never in a stored picture.
//
// On an opaque 32-bit image painted without transform, opacity or clip of the
// caller's, one-pixel solid lines and outline-free polygon fills are written
// straight into the pixels (DirectImageRaster, same colours and blending),
// because a shaded network sends millions of them; the rest goes through the
// painter. The caller must not change the painter's transform while the
// canvas lives.
//
// The painter's state is saved on construction and restored on destruction,
// so the caller finds its painter as it left it.
class QtCanvas : public Canvas {
public:
    // Resolution from the device's logical dots per inch.
    explicit QtCanvas(QPainter& painter);
    // Resolution given, e.g. 96 for an export image treated as a display surface.
    QtCanvas(QPainter& painter, double dpiX, double dpiY);
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;
    ~QtCanvas() override;

    double dotsPerInchX() const override { return device_.dpiX(); }
    double dotsPerInchY() const override { return device_.dpiY(); }
    int deviceWidth() const override;
    int deviceHeight() const override;

    void setMapping(Mapping mapping) override;
    Mapping mapping() const override { return device_.mapping(); }

    void setPen(const Pen& pen) override;
    void setBrush(const Brush& brush) override;
    void setFont(const Font& font) override;
    void setXorMode(bool on) override;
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

    // Bands where the pixels are written directly (DirectBandCanvas); none
    // otherwise, or in XOR mode.
    std::optional<Bands> splitRows(int canvasY) override;
    void joinBands(Bands& bands) override;

private:
    // The clip in device pixels (none: the whole device), as setClip and
    // clearClip set it.
    void setDeviceClip(const std::optional<QRect>& device);
    void begin();
    QPoint toDevice(CanvasPoint p) const;
    // Normalised half-open device rectangle.
    QRect toDeviceRect(const CanvasRect& r, bool alwaysPixels = false) const;
    void convert(std::span<const CanvasPoint> points);
    // Shapes honour XOR mode; fills, pixels, text and images are drawn plainly.
    void useShapeComposition() { setRasterXor(xor_ && xorSupported_); }
    void usePlainComposition() { setRasterXor(false); }
    void setRasterXor(bool on);
    const QBrush& qtBrush(const Brush& brush);
    // Fonts need a QGuiApplication; they are built when text is first
    // measured or drawn, so pictures without text need none.
    void buildFont();
    bool directLines() const;
    bool directFills() const;
    // The device rectangle drawEllipse draws the ellipse in.
    QRect ellipseRect(const CanvasRect& bounds) const;
    // Whether an ellipse in the device rectangle can be drawn from a stamp:
    // small (of any sign), with an opaque brush (or none), straight into the pixels.
    bool stampable(const QRect& device) const;
    // Which of the cached stamps is the painter's own ellipse of the size
    // with the current pen and brush, made when it is not yet cached.
    int ellipseStamp(QSize size);
    void drawStamps();
    void drawLineDevice(QPoint from, QPoint to);

    QPainter& painter_;
    DeviceMapping device_;  // resolution and mapping
    double scaleX_ = 1.0;   // device pixels per unit of the current mapping
    double scaleY_ = 1.0;
    Pen pen_{};
    Brush brush_{};
    Font font_{};
    QPen qtPen_;
    QFont qtFont_;
    bool fontBuilt_ = false;
    bool xor_ = false;
    bool xorSupported_ = false;
    bool painterXor_ = false;
    std::optional<QRect> deviceClip_;  // as last set
    // The caller's own clip, kept under every clip set here.
    bool callerClipped_ = false;
    QRegion callerClip_;
    std::vector<QPoint> buffer_;  // reused for every polyline, polygon and batch
    std::optional<DirectImageRaster> direct_;
    // Ellipse stamps of the current pen and brush: node symbols are
    // thousands of ellipses of the few sizes their rounded corners give.
    struct EllipseStamp {
        QSize size;
        QPoint origin;  // where the stamp has the rectangle's top-left corner
        PixelStamp stamp;
    };
    std::vector<EllipseStamp> stamps_;
    std::vector<const PixelStamp*> stampKinds_;
    Pen stampPen_{};
    Brush stampBrush_{};
    std::vector<DirectImageRaster::StampPlacement> placements_;  // a batch of ellipses

    // Brushes are rebuilt often (one per shading band); a small direct-mapped
    // cache avoids allocating a QBrush for every colour change.
    struct CachedBrush {
        Brush key{};
        QBrush brush;
        bool used = false;
    };
    std::array<CachedBrush, 64> brushCache_{};
};

}  // namespace vorn
