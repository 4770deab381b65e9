/*
 * Records drawing calls as an enhanced metafile through libEMF and writes the file whole. create
 * checks the size, opens a SafeFile and calls start, which points the library at an in-memory
 * stream and selects the first pen, brush and font. The drawing methods map twips or pixels to
 * device pixels and emit records. finish closes the stream, lets emf::finishFile complete the
 * bytes using the blocks kept in insertions_, and commits them. The canvas's pen, brush and font
 * objects are deleted when replaced, except while clipped, when deletion waits for clearClip.
 */
#include "platform/emf/EmfCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "platform/emf/EmfRecords.h"

// The library's headers would otherwise define min and max as macros.
#define NOMINMAX
#include <libEMF/emf.h>

namespace vorn {

// Fails the build unless the library's device-context and object handles are unsigned ints, the
// type the canvas's handle fields hold.
static_assert(std::is_same_v<HDC, unsigned int> && std::is_same_v<HGDIOBJ, unsigned int>,
              "the recording library's handles are kept as unsigned ints");

namespace {

constexpr double kTwipsPerInch = 1440.0;
// Handles with this bit set are treated as stock objects, which deleteObject never deletes.
constexpr std::uint32_t kStockObject = 0x80000000;

// Red goes in the low byte, then green, then blue: {255, 128, 0} gives 0x000080FF.
COLORREF colourRef(Rgb c) { return static_cast<COLORREF>(c.red | (c.green << 8) | (c.blue << 16)); }

// Ordinary metafile brushes have no alpha and the library records no alpha
// blend, so a translucent fill is the colour blended over white: exact on the
// white background of the picture, an approximation over other layers.
Rgb blendedOverWhite(const Brush& brush) {
    const auto blend = [a = unsigned{brush.alpha}](std::uint8_t channel) {
        // Blends the channel with white, weighted by alpha/255 and rounded. For example, alpha 128
        // turns a 0 channel into (0 + 255 × 127 + 127) / 255 = 127 and leaves 255 at 255.
        return static_cast<std::uint8_t>((channel * a + 255u * (255u - a) + 127u) / 255u);
    };
    return {blend(brush.colour.red), blend(brush.colour.green), blend(brush.colour.blue)};
}

CanvasRect normalised(const CanvasRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// UTF-8 to UTF-16; a malformed byte becomes the replacement character.
std::vector<WCHAR> utf16(const std::string& text) {
    std::vector<WCHAR> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte's high bits; a stray continuation byte or
        // an invalid lead gives 0, which yields a replacement character.
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1Fu
                        : length == 3 ? lead & 0x0Fu
                                      : lead & 0x07u;
        // Each continuation byte must begin with bits 10; "é" (C3 A9) gives 3 << 6 | 0x29 = 0xE9.
        // On any failure only the lead byte is skipped, so the bytes after it are read again as
        // leads.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next >> 6) == 2;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A code point above the basic plane is split into a surrogate pair: U+1F600 becomes
        // 0xD83D 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<WCHAR>(0xD800 + (code >> 10)));
            out.push_back(static_cast<WCHAR>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<WCHAR>(code));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::vector<POINT> toPoints(std::span<const CanvasPoint> points) {
    std::vector<POINT> out;
    out.reserve(points.size());
    for (const CanvasPoint& p : points) out.push_back(POINT{p.x, p.y});
    return out;
}

// The ellipse inscribed in `r` as a closed polygon fine enough that its
// corners stay below a pixel.
std::vector<POINT> ellipsePolygon(const CanvasRect& r) {
    const double cx = (r.left + r.right) / 2.0;
    const double cy = (r.top + r.bottom) / 2.0;
    const double rx = (r.right - r.left) / 2.0;
    const double ry = (r.bottom - r.top) / 2.0;
    // Uses about one vertex per pixel of diameter, at least 16 and at most 360. Radii 50 and 30
    // give 100 vertices, and radius 3 gives 16.
    const int count = std::clamp(static_cast<int>(std::ceil(std::max(rx, ry) * 2.0)), 16, 360);
    std::vector<POINT> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / count;
        out.push_back(POINT{static_cast<LONG>(std::lround(cx + rx * std::cos(angle))),
                            static_cast<LONG>(std::lround(cy + ry * std::sin(angle)))});
    }
    return out;
}

}  // namespace

std::unique_ptr<EmfCanvas> EmfCanvas::create(const std::string& path, int widthPixels,
                                             int heightPixels, double dpi, std::string& error) {
    error.clear();
    // The negated comparison also refuses a NaN dpi.
    if (widthPixels <= 0 || heightPixels <= 0 || !(dpi > 0.0)) {
        error = "cannot write " + path + ": the picture has no size";
        return nullptr;
    }
    auto output = std::make_unique<SafeFile>(path);
    if (!output->open()) {
        error = output->error();
        return nullptr;
    }
    std::unique_ptr<EmfCanvas> canvas(
        new EmfCanvas(std::move(output), widthPixels, heightPixels, dpi));
    // On failure the canvas is destroyed here, and its destructor closes whatever start opened.
    if (!canvas->start(error)) return nullptr;
    return canvas;
}

EmfCanvas::EmfCanvas(std::unique_ptr<SafeFile> output, int widthPixels, int heightPixels,
                     double dpi)
    : output_(std::move(output)), width_(widthPixels), height_(heightPixels), dpi_(dpi) {}

bool EmfCanvas::start(std::string& error) {
    memory_ = open_memstream(&memoryBuffer_, &memorySize_);
    if (memory_ == nullptr) {
        error = "cannot write " + output_->target() + ": out of memory";
        return false;
    }
    // The frame is in hundredths of a millimetre. At 96 dpi a pixel is 2540 / 96 ≈ 26.46 of them,
    // so 800 pixels give 21167.
    const double hundredthsMmPerPixel = 2540.0 / dpi_;
    const RECT frame{0, 0, static_cast<LONG>(std::lround(width_ * hundredthsMmPerPixel)),
                     static_cast<LONG>(std::lround(height_ * hundredthsMmPerPixel))};
    dc_ = CreateEnhMetaFileWithFILEA(0, memory_, &frame, nullptr);
    if (dc_ == 0) {
        error = "cannot write " + output_->target() + ": the metafile cannot be started";
        return false;
    }
    // Device units are pixels, and ALTERNATE makes frameEllipse's two outlines fill even-odd as a
    // ring.
    SetMapMode(dc_, MM_TEXT);
    SetPolyFillMode(dc_, ALTERNATE);
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, colourRef({255, 255, 255}));
    SetTextColor(dc_, colourRef({0, 0, 0}));
    SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    // Creates objects that match the initial pen_, brush_ and font_, so the later setters always
    // have a held handle to replace.
    selectPen();
    selectBrush();
    selectFont();
    return true;
}

EmfCanvas::~EmfCanvas() {
    // dc_ is still set only if finish never closed it; the metafile is then closed and discarded.
    if (dc_ != 0) DeleteEnhMetaFile(CloseEnhMetaFileWithFILE(dc_));
    if (memory_ != nullptr) std::fclose(memory_);
    std::free(memoryBuffer_);
}

std::string EmfCanvas::finish() {
    if (!recording()) return "cannot write " + output_->target() + ": the metafile is closed";
    // Clearing the clip first restores the context and releases any deferred objects.
    if (clipped_) clearClip();
    // Stock objects are selected so that none of the canvas's own objects is still selected when
    // it is deleted.
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    deleteObject(penObject_);
    deleteObject(brushObject_);
    deleteObject(fontObject_);
    penObject_ = brushObject_ = fontObject_ = 0;
    DeleteEnhMetaFile(CloseEnhMetaFileWithFILE(dc_));
    dc_ = 0;
    // open_memstream's buffer and size are only final after fclose, so the error flag is read
    // first and the bytes are copied afterwards.
    const bool memoryFailed = std::ferror(memory_) != 0;
    const bool closeFailed = std::fclose(memory_) != 0;
    memory_ = nullptr;
    std::vector<std::uint8_t> file(memoryBuffer_, memoryBuffer_ + memorySize_);
    std::free(memoryBuffer_);
    memoryBuffer_ = nullptr;

    std::string problem;
    if (memoryFailed || closeFailed) problem = "out of memory";
    // emf::finishFile gets the raw bytes, the blocks queued by insertRecords in their order, and
    // the picture's size. A non-empty result is its reason for failing.
    if (problem.empty()) problem = emf::finishFile(file, insertions_, {width_, height_, dpi_});
    insertions_.clear();
    if (!problem.empty()) {
        // Every failure path calls abandon on the output rather than commit.
        output_->abandon();
        return "cannot write " + output_->target() + ": " + problem;
    }
    if (std::fwrite(file.data(), 1, file.size(), output_->stream()) != file.size()) {
        output_->abandon();
        return "cannot write " + output_->target();
    }
    if (!output_->commit()) return output_->error();
    return {};
}

CanvasPoint EmfCanvas::toDevice(CanvasPoint p) const {
    return mapping_ == Mapping::Twips ? twipsToPixels(p) : p;
}

CanvasRect EmfCanvas::toDevice(const CanvasRect& r) const {
    const CanvasPoint a = toDevice(CanvasPoint{r.left, r.top});
    const CanvasPoint b = toDevice(CanvasPoint{r.right, r.bottom});
    // The rectangle is normalised so that left ≤ right and top ≤ bottom, whatever order the
    // corners came in.
    return normalised({a.x, a.y, b.x, b.y});
}

int EmfCanvas::lengthToDevice(int length) const {
    if (mapping_ == Mapping::Pixels) return length;
    // Twips become pixels by dpi / 1440: 200 twips at 96 dpi are 13.33, rounded to 13.
    return static_cast<int>(std::lround(length * dpi_ / kTwipsPerInch));
}

void EmfCanvas::deleteObject(GdiHandle object) {
    if (object != 0 && (object & kStockObject) == 0) DeleteObject(object);
}

void EmfCanvas::replaceObject(GdiHandle& held, GdiHandle replacement) {
    SelectObject(dc_, replacement);
    // While clipped, the state saved by SaveDC still refers to the objects selected then, and
    // RestoreDC selects them again. So the replaced object waits in deferredDeletes_ until
    // clearClip releases it.
    if (clipped_) {
        if (held != 0) deferredDeletes_.push_back(held);
    } else {
        deleteObject(held);
    }
    held = replacement;
}

void EmfCanvas::releaseDeferred() {
    for (GdiHandle object : deferredDeletes_) deleteObject(object);
    deferredDeletes_.clear();
}

void EmfCanvas::selectPen() {
    GdiHandle pen = 0;
    if (pen_.style == PenStyle::None) {
        pen = GetStockObject(NULL_PEN);
    } else {
        const int style = pen_.style == PenStyle::Dashed   ? PS_DASH
                          : pen_.style == PenStyle::Dotted ? PS_DOT
                                                           : PS_SOLID;
        // pen_.width is used as given, in device pixels, and a width below 1 becomes 1.
        pen = CreatePen(style, std::max(1, pen_.width), colourRef(pen_.colour));
    }
    replaceObject(penObject_, pen);
}

void EmfCanvas::selectBrush() {
    const GdiHandle brush = brush_.hollow ? GetStockObject(NULL_BRUSH)
                                          : CreateSolidBrush(colourRef(blendedOverWhite(brush_)));
    replaceObject(brushObject_, brush);
}

void EmfCanvas::selectFont() {
    LOGFONTW font{};
    // A negative height asks for that character cell height, not a line height.
    font.lfHeight = -std::max(1, std::abs(lengthToDevice(font_.height)));
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    const std::vector<WCHAR> face = utf16(font_.face);
    // One element is left free so that the zero-initialised LOGFONTW keeps a terminating zero; a
    // longer face name is cut.
    const std::size_t length = std::min(face.size(), std::size(font.lfFaceName) - 1);
    std::copy_n(face.begin(), length, font.lfFaceName);
    replaceObject(fontObject_, CreateFontIndirectW(&font));
    // The mapping is remembered because the pixel height depends on the mapping in force; setFont
    // and drawText compare against it.
    fontMapping_ = mapping_;
}

void EmfCanvas::setPen(const Pen& pen) {
    if (!recording() || pen == pen_) return;
    pen_ = pen;
    selectPen();
}

void EmfCanvas::setBrush(const Brush& brush) {
    if (!recording() || brush == brush_) return;
    brush_ = brush;
    selectBrush();
}

void EmfCanvas::setFont(const Font& font) {
    // An equal font is still selected again when the mapping has changed, since its pixel height
    // differs.
    if (!recording() || (font == font_ && mapping_ == fontMapping_)) return;
    font_ = font;
    selectFont();
}

void EmfCanvas::insertRecords(std::vector<std::uint8_t> bytes) {
    // Records a SetMiterLimit that carries emf::placeholderLimit of this insertion's index, and
    // keeps the bytes at that same index in insertions_ for finish.
    SetMiterLimit(dc_, static_cast<FLOAT>(emf::placeholderLimit(insertions_.size())), nullptr);
    insertions_.push_back(std::move(bytes));
}

void EmfCanvas::recordRop(bool xorOn) { insertRecords(emf::setRop2(xorOn)); }

void EmfCanvas::setXorMode(bool on) {
    if (!recording() || on == xor_) return;
    xor_ = on;
    recordRop(on);
}

void EmfCanvas::setClip(const CanvasRect& rect) {
    if (!recording()) return;
    // A new clip replaces the old one rather than narrowing it.
    if (clipped_) clearClip();
    SaveDC(dc_);
    clipped_ = true;
    // The XOR state at the save is kept so that clearClip knows whether restoring undid a later
    // change.
    xorWhenClipped_ = xor_;
    insertRecords(emf::intersectClipRect(toDevice(rect)));
}

void EmfCanvas::clearClip() {
    if (!recording() || !clipped_) return;
    RestoreDC(dc_, -1);
    clipped_ = false;
    // Restoring selected the objects and raster operation of the time of the
    // clip; select the current ones again.
    SelectObject(dc_, penObject_);
    SelectObject(dc_, brushObject_);
    SelectObject(dc_, fontObject_);
    // The restored raster operation differs from xor_ only when XOR was toggled inside the clip.
    if (xor_ != xorWhenClipped_) recordRop(xor_);
    // Released last, after the current objects are selected again, so none of the deleted objects
    // is still selected.
    releaseDeferred();
}

void EmfCanvas::drawLine(CanvasPoint from, CanvasPoint to) {
    if (!recording()) return;
    const CanvasPoint a = toDevice(from);
    const CanvasPoint b = toDevice(to);
    MoveToEx(dc_, a.x, a.y, nullptr);
    LineTo(dc_, b.x, b.y);
}

void EmfCanvas::drawPolyline(std::span<const CanvasPoint> points) {
    // Each point is mapped on its own before the call; fewer than two points draw nothing.
    if (!recording() || points.size() < 2) return;
    std::vector<CanvasPoint> device;
    device.reserve(points.size());
    for (const CanvasPoint& p : points) device.push_back(toDevice(p));
    const std::vector<POINT> gdi = toPoints(device);
    Polyline(dc_, gdi.data(), static_cast<INT>(gdi.size()));
}

void EmfCanvas::drawLines(std::span<const CanvasPoint> endpoints) {
    // Endpoints are taken in pairs, and an odd last point is ignored.
    for (std::size_t i = 0; i + 1 < endpoints.size(); i += 2) {
        drawLine(endpoints[i], endpoints[i + 1]);
    }
}

void EmfCanvas::drawPolygon(std::span<const CanvasPoint> points) {
    if (!recording() || points.size() < 2) return;
    std::vector<CanvasPoint> device;
    device.reserve(points.size());
    for (const CanvasPoint& p : points) device.push_back(toDevice(p));
    const std::vector<POINT> gdi = toPoints(device);
    Polygon(dc_, gdi.data(), static_cast<INT>(gdi.size()));
}

void EmfCanvas::drawEllipse(const CanvasRect& bounds) {
    if (!recording()) return;
    const CanvasRect r = toDevice(bounds);
    Ellipse(dc_, r.left, r.top, r.right, r.bottom);
}

void EmfCanvas::drawRectangle(const CanvasRect& rect) {
    if (!recording()) return;
    const CanvasRect r = toDevice(rect);
    Rectangle(dc_, r.left, r.top, r.right, r.bottom);
}

void EmfCanvas::fillRectangle(const CanvasRect& rect, Rgb colour) {
    if (!recording()) return;
    const CanvasRect r = toDevice(rect);
    const GdiHandle brush = CreateSolidBrush(colourRef(colour));
    // A temporary brush and the null pen replace the current ones for this call only. The canvas's
    // own pen and brush are selected again before the brush is deleted, so the selected objects
    // are back to the canvas's own afterwards.
    SelectObject(dc_, GetStockObject(NULL_PEN));
    SelectObject(dc_, brush);
    // Without a pen a rectangle leaves out its right and bottom rows.
    Rectangle(dc_, r.left, r.top, r.right + 1, r.bottom + 1);
    SelectObject(dc_, penObject_);
    SelectObject(dc_, brushObject_);
    DeleteObject(brush);
}

void EmfCanvas::frameEllipse(const CanvasRect& bounds, Rgb colour, int thickness) {
    if (!recording()) return;
    const CanvasRect outer = toDevice(bounds);
    // The thickness is mapped like any length and kept at least one pixel.
    const int rim = std::max(1, lengthToDevice(thickness));
    // The library records no regions, so the rim is a ring: the outer and the
    // inner ellipse as one polygon set, filled even-odd without an outline.
    std::vector<POINT> points = ellipsePolygon(outer);
    std::vector<INT> counts{static_cast<INT>(points.size())};
    const CanvasRect inner{outer.left + rim, outer.top + rim, outer.right - rim,
                           outer.bottom - rim};
    // With an outer rectangle of 0, 0, 20, 20 and a rim of 3, the hole is 3, 3, 17, 17. When the
    // rim meets in the middle, no hole is added and the whole ellipse is filled.
    if (inner.right > inner.left && inner.bottom > inner.top) {
        const std::vector<POINT> hole = ellipsePolygon(inner);
        points.insert(points.end(), hole.begin(), hole.end());
        counts.push_back(static_cast<INT>(hole.size()));
    }
    const GdiHandle brush = CreateSolidBrush(colourRef(colour));
    SelectObject(dc_, GetStockObject(NULL_PEN));
    SelectObject(dc_, brush);
    PolyPolygon(dc_, points.data(), counts.data(), static_cast<UINT>(counts.size()));
    SelectObject(dc_, penObject_);
    SelectObject(dc_, brushObject_);
    DeleteObject(brush);
}

void EmfCanvas::setPixel(CanvasPoint at, Rgb colour) {
    if (!recording()) return;
    const CanvasPoint p = toDevice(at);
    SetPixel(dc_, p.x, p.y, colourRef(colour));
}

void EmfCanvas::drawText(CanvasPoint topLeft, const std::string& text) {
    if (!recording() || text.empty()) return;
    // The font's height was converted with the mapping of its time.
    if (mapping_ != fontMapping_) selectFont();
    const CanvasPoint p = toDevice(topLeft);
    const std::vector<WCHAR> wide = utf16(text);
    // The text is placed by its top-left corner, as aligned in start, over the opaque white
    // background set there.
    ExtTextOutW(dc_, p.x, p.y, 0, nullptr, wide.data(), static_cast<UINT>(wide.size()), nullptr);
}

TextExtent EmfCanvas::measureText(const std::string& text) {
    if (measurer_ != nullptr) {
        // The measuring canvas is given this canvas's mapping and font before each measurement.
        measurer_->setMapping(mapping_);
        measurer_->setFont(font_);
        return measurer_->measureText(text);
    }
    // Without a measuring canvas: half the font height per character, which
    // is near the mean advance of a proportional sans-serif face.
    const auto characters = static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        // Counts the bytes that are not UTF-8 continuation bytes, that is, the code points.
        // "héllo" at height 200 gives 5 × 200 / 2 = 500 wide and 200 high.
        return (static_cast<unsigned char>(c) >> 6) != 2;
    }));
    const int height = std::abs(font_.height);
    return {characters * height / 2, height};
}

void EmfCanvas::drawImage(const CanvasRect& devicePixels, const RasterImage& image) {
    if (!recording() || image.empty() ||
        image.pixels.size() < static_cast<std::size_t>(image.width) * image.height) {
        return;
    }
    // The rectangle is already in device pixels, so it is normalised but not mapped; a zero-width
    // or zero-height one draws nothing.
    const CanvasRect r = normalised(devicePixels);
    if (r.right == r.left || r.bottom == r.top) return;
    insertRecords(emf::stretchDIBits(r, image));
}

}  // namespace vorn
