#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorn {

// The drawing surface every picture of the three programs is drawn on: a
// window, a printer page, a raster image, an SVG or PDF file, a metafile, or a
// recording for tests. No toolkit type appears here.
//
// Coordinates are ints in the canvas's current mapping:
// - Mapping::Twips: logical units of 1/1440 inch with y up; logical (0, 0) is
//   the device's top-left corner, so the visible area lies at negative y.
//   Device pixels follow from the device's resolution (15 twips per pixel at
//   96 dots per inch).
// - Mapping::Pixels: device pixels with y down, (0, 0) at the top-left.
// Pen widths are always in device pixels. Font heights are character cell
// heights in the current mapping's units.

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct CanvasPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

// Any two opposite corners; the canvas normalises them.
struct CanvasRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const CanvasRect&) const = default;
};

enum class PenStyle { Solid, Dashed, Dotted, None };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;  // device pixels; below 1 counts as 1
    Rgb colour{};
    bool operator==(const Pen&) const = default;
};

// A fill. `alpha` 255 is opaque; below it the colour is blended over what is
// already drawn. Hollow brushes fill nothing.
struct Brush {
    bool hollow = false;
    Rgb colour{255, 255, 255};
    std::uint8_t alpha = 255;
    static Brush none() { return Brush{true, {}, 255}; }
    static Brush solid(Rgb c, std::uint8_t a = 255) { return Brush{false, c, a}; }
    bool operator==(const Brush&) const = default;
};

// Normal weight, upright, the toolkit's sans-serif family when the face is missing.
struct Font {
    std::string face = "Arial";
    int height = 240;  // character cell height, current mapping's units
    bool operator==(const Font&) const = default;
};

struct TextExtent {
    int width = 0;
    int height = 0;
};

// Packed 0xAARRGGBB pixels, rows top first; what a background photograph is
// decoded into.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool empty() const { return width <= 0 || height <= 0; }
};

class Canvas {
public:
    enum class Mapping { Twips, Pixels };

    virtual ~Canvas() = default;

    // Resolution and size of the device, in pixels.
    virtual double dotsPerInchX() const = 0;
    virtual double dotsPerInchY() const = 0;
    virtual int deviceWidth() const = 0;
    virtual int deviceHeight() const = 0;

    virtual void setMapping(Mapping mapping) = 0;
    virtual Mapping mapping() const = 0;

    // State selected for the following calls, as on a drawing context. The
    // defaults are a black 1-pixel solid pen, a white solid brush and Arial 240.
    virtual void setPen(const Pen& pen) = 0;
    virtual void setBrush(const Brush& brush) = 0;
    virtual void setFont(const Font& font) = 0;

    // While on, lines and outlines invert what they cross (drawing twice
    // restores the picture): the rubber band of a zoom rectangle.
    virtual void setXorMode(bool on) = 0;

    // Drawing is limited to the rectangle until clearClip.
    virtual void setClip(const CanvasRect& rect) = 0;
    virtual void clearClip() = 0;

    virtual void drawLine(CanvasPoint from, CanvasPoint to) = 0;
    virtual void drawPolyline(std::span<const CanvasPoint> points) = 0;
    // Separate lines from points[0] to points[1], points[2] to points[3] and so
    // on: how a layer of many edges reaches the device in one call.
    virtual void drawLines(std::span<const CanvasPoint> endpoints) = 0;
    // Filled with the brush under the even-odd rule, outlined with the pen; no anti-aliasing.
    virtual void drawPolygon(std::span<const CanvasPoint> points) = 0;
    // The ellipse inscribed in the rectangle, filled and outlined.
    virtual void drawEllipse(const CanvasRect& bounds) = 0;
    // drawEllipse for each rectangle in order: how a layer of many node
    // symbols reaches the device in one call.
    virtual void drawEllipses(std::span<const CanvasRect> bounds);
    virtual void drawRectangle(const CanvasRect& rect) = 0;
    // Paints the rectangle with the colour; no outline, pen and brush untouched.
    virtual void fillRectangle(const CanvasRect& rect, Rgb colour) = 0;
    // The inside rim of the ellipse, `thickness` wide (current units), in the
    // colour; the inside is left as it is.
    virtual void frameEllipse(const CanvasRect& bounds, Rgb colour, int thickness) = 0;
    virtual void setPixel(CanvasPoint at, Rgb colour) = 0;

    // Text with its top-left corner at the point, black on an opaque white
    // background, in the selected font.
    virtual void drawText(CanvasPoint topLeft, const std::string& text) = 0;
    virtual TextExtent measureText(const std::string& text) = 0;

    // The whole image stretched into the rectangle, given in device pixels
    // whatever the mapping.
    virtual void drawImage(const CanvasRect& devicePixels, const RasterImage& image) = 0;

    // Two canvases that draw what this one would, each into its own rows of
    // the device within the current clip: `upper` the rows above the one
    // `canvasY` falls on, `lower` that row and those below. They start with
    // this canvas's mapping, pen and brush; two threads may draw on them at
    // once, one each, while this canvas is left alone, and joinBands then
    // finishes what they could not draw apart. None where the device cannot
    // be drawn on so (the default).
    struct Bands {
        std::unique_ptr<Canvas> upper;
        std::unique_ptr<Canvas> lower;
    };
    virtual std::optional<Bands> splitRows(int canvasY);
    // Draws here what the bands of splitRows left to this canvas, upper then
    // lower, each within its rows; the bands are done with after it.
    virtual void joinBands(Bands& bands);

    // Converts between the two mappings with this device's resolution.
    CanvasPoint twipsToPixels(CanvasPoint twips) const;
    CanvasPoint pixelsToTwips(CanvasPoint pixels) const;
};

}  // namespace vorn
