/*
 * A canvas that draws nothing and instead appends each call to the public calls list, together
 * with the pen, brush, font, XOR mode and mapping in force at that moment, so what was drawn and
 * in which state can be inspected afterwards; callsOf and texts filter that list.
 */
#include "platform/RecordingCanvas.h"

namespace vorn {

RecordingCanvas::RecordingCanvas(int widthPixels, int heightPixels, double dpi)
    : width_(widthPixels), height_(heightPixels), dpi_(dpi) {}

// The returned reference points into calls, so it must be used before the next record, whose
// emplace_back may reallocate.
RecordingCanvas::Call& RecordingCanvas::record(Kind kind) {
    Call& call = calls.emplace_back();
    call.kind = kind;
    call.pen = pen_;
    call.brush = brush_;
    call.font = font_;
    call.xorMode = xor_;
    call.mapping = mapping_;
    return call;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::callsOf(Kind kind) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.kind == kind) out.push_back(c);
    return out;
}

std::vector<std::string> RecordingCanvas::texts() const {
    std::vector<std::string> out;
    for (const Call& c : calls)
        if (c.kind == Kind::Text) out.push_back(c.text);
    return out;
}

void RecordingCanvas::setClip(const CanvasRect& rect) { record(Kind::Clip).rect = rect; }
void RecordingCanvas::clearClip() { record(Kind::ClearClip); }

void RecordingCanvas::drawLine(CanvasPoint from, CanvasPoint to) {
    record(Kind::Line).points = {from, to};
}

void RecordingCanvas::drawPolyline(std::span<const CanvasPoint> points) {
    record(Kind::Polyline).points.assign(points.begin(), points.end());
}

// Each pair becomes its own Line call; an odd last point is ignored.
void RecordingCanvas::drawLines(std::span<const CanvasPoint> endpoints) {
    for (std::size_t i = 0; i + 1 < endpoints.size(); i += 2)
        drawLine(endpoints[i], endpoints[i + 1]);
}

void RecordingCanvas::drawPolygon(std::span<const CanvasPoint> points) {
    record(Kind::Polygon).points.assign(points.begin(), points.end());
}

void RecordingCanvas::drawEllipse(const CanvasRect& bounds) { record(Kind::Ellipse).rect = bounds; }
void RecordingCanvas::drawRectangle(const CanvasRect& rect) { record(Kind::Rectangle).rect = rect; }

void RecordingCanvas::fillRectangle(const CanvasRect& rect, Rgb colour) {
    Call& c = record(Kind::FillRectangle);
    c.rect = rect;
    c.colour = colour;
}

void RecordingCanvas::frameEllipse(const CanvasRect& bounds, Rgb colour, int thickness) {
    Call& c = record(Kind::FrameEllipse);
    c.rect = bounds;
    c.colour = colour;
    c.thickness = thickness;
}

void RecordingCanvas::setPixel(CanvasPoint at, Rgb colour) {
    Call& c = record(Kind::Pixel);
    c.points = {at};
    c.colour = colour;
}

void RecordingCanvas::drawText(CanvasPoint topLeft, const std::string& text) {
    Call& c = record(Kind::Text);
    c.points = {topLeft};
    c.text = text;
}

// A rough width of half the font height per byte: "abcd" at height 12 measures 24 by 12.
TextExtent RecordingCanvas::measureText(const std::string& text) {
    return {static_cast<int>(text.size()) * font_.height / 2, font_.height};
}

// Only the target rectangle is kept; the pixels are not recorded.
void RecordingCanvas::drawImage(const CanvasRect& devicePixels, const RasterImage&) {
    record(Kind::Image).rect = devicePixels;
}

}  // namespace vorn
