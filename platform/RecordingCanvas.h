#pragma once
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace vorn {

// A canvas that draws nothing and keeps every call with the state selected at
// the time, so tests can check what a draw pass drew, in which order and with
// which pen. A 96-dpi device of the given size; text is half its font height
// wide per character and one font height high.
class RecordingCanvas : public Canvas {
public:
    enum class Kind {
        Line,
        Polyline,
        Polygon,
        Ellipse,
        Rectangle,
        FillRectangle,
        FrameEllipse,
        Pixel,
        Text,
        Image,
        Clip,
        ClearClip
    };

    struct Call {
        Kind kind{};
        std::vector<CanvasPoint> points;  // lines, polylines, polygons, pixel, text position
        CanvasRect rect{};                // ellipses, rectangles, clip, image
        Pen pen{};
        Brush brush{};
        Font font{};
        Rgb colour{};  // fills, frames, pixels
        int thickness = 0;
        std::string text;
        bool xorMode = false;
        Mapping mapping = Mapping::Twips;
    };

    explicit RecordingCanvas(int widthPixels = 800, int heightPixels = 600, double dpi = 96.0);

    std::vector<Call> calls;

    // The calls of one kind, in order.
    std::vector<Call> callsOf(Kind kind) const;
    // Texts drawn, in order.
    std::vector<std::string> texts() const;

    double dotsPerInchX() const override { return dpi_; }
    double dotsPerInchY() const override { return dpi_; }
    int deviceWidth() const override { return width_; }
    int deviceHeight() const override { return height_; }
    void setMapping(Mapping mapping) override { mapping_ = mapping; }
    Mapping mapping() const override { return mapping_; }
    void setPen(const Pen& pen) override { pen_ = pen; }
    void setBrush(const Brush& brush) override { brush_ = brush; }
    void setFont(const Font& font) override { font_ = font; }
    void setXorMode(bool on) override { xor_ = on; }
    void setClip(const CanvasRect& rect) override;
    void clearClip() override;
    void drawLine(CanvasPoint from, CanvasPoint to) override;
    void drawPolyline(std::span<const CanvasPoint> points) override;
    // Kept as one Line call per pair.
    void drawLines(std::span<const CanvasPoint> endpoints) override;
    void drawPolygon(std::span<const CanvasPoint> points) override;
    void drawEllipse(const CanvasRect& bounds) override;
    void drawRectangle(const CanvasRect& rect) override;
    void fillRectangle(const CanvasRect& rect, Rgb colour) override;
    void frameEllipse(const CanvasRect& bounds, Rgb colour, int thickness) override;
    void setPixel(CanvasPoint at, Rgb colour) override;
    void drawText(CanvasPoint topLeft, const std::string& text) override;
    TextExtent measureText(const std::string& text) override;
    void drawImage(const CanvasRect& devicePixels, const RasterImage& image) override;

    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    const Font& font() const { return font_; }

private:
    Call& record(Kind kind);

    int width_;
    int height_;
    double dpi_;
    Mapping mapping_ = Mapping::Twips;
    Pen pen_{};
    Brush brush_{};
    Font font_{};
    bool xor_ = false;
};

}  // namespace vorn
