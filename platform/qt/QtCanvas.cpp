/*
 * Implements Canvas on a caller's QPainter. Each canvas point is mapped to device pixels through
 * DeviceMapping, then drawn either straight into an RGB32 image's pixels through DirectImageRaster
 * or through the painter. Construction saves the painter's state and sets the twips mapping, pen
 * and brush; destruction restores that state. Pen and brush are turned into Qt objects and handed
 * to the painter only when they change, while the Qt font is built lazily on first use. Small
 * opaque ellipses are drawn in batches from cached per-size stamps. splitRows hands out
 * DirectBandCanvas bands over the same pixels, and joinBands replays what they kept, then brings
 * back this canvas's own state.
 */
#include "platform/qt/QtCanvas.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Rounding.h"
#include "platform/qt/DirectBandCanvas.h"

namespace vorn {

namespace {

constexpr double kTwipsPerInch = DeviceMapping::kTwipsPerInch;

int roundToInt(double v) { return roundHalfAwayFromZero(v); }

QColor toQColor(Rgb c, int alpha = 255) { return QColor(c.red, c.green, c.blue, alpha); }

// A width below 1 is drawn as 1 pixel, so widths 0 and 1 both give a plain one-pixel line. The pen
// is cosmetic, so its width stays in device pixels whatever the transform. Only pens wider than
// one pixel get round caps and joins.
QPen toQPen(const Pen& pen) {
    if (pen.style == PenStyle::None) return QPen(Qt::NoPen);
    QPen qpen(toQColor(pen.colour));
    const int width = std::max(1, pen.width);
    qpen.setWidth(width);
    qpen.setCosmetic(true);
    if (pen.style == PenStyle::Dashed) qpen.setStyle(Qt::DashLine);
    if (pen.style == PenStyle::Dotted) qpen.setStyle(Qt::DotLine);
    if (width > 1) {
        qpen.setCapStyle(Qt::RoundCap);
        qpen.setJoinStyle(Qt::RoundJoin);
    }
    return qpen;
}

// Mixes the colour, alpha and hollow flag into a key whose low six bits pick one of brushCache_'s
// 64 slots. Two brushes landing on the same slot simply replace each other in qtBrush.
std::size_t brushSlot(const Brush& b) {
    const unsigned key = (unsigned{b.colour.red} * 7u) ^ (unsigned{b.colour.green} * 13u) ^
                         (unsigned{b.colour.blue} * 29u) ^ (unsigned{b.alpha} * 3u) ^
                         (b.hollow ? 61u : 0u);
    return key & 63u;
}

}  // namespace

// Reads its resolution from the device the painter is on, so the painter must already be begun on
// a device.
QtCanvas::QtCanvas(QPainter& painter)
    : painter_(painter), device_(painter.device()->logicalDpiX(), painter.device()->logicalDpiY()) {
    begin();
}

QtCanvas::QtCanvas(QPainter& painter, double dpiX, double dpiY)
    : painter_(painter), device_(dpiX, dpiY) {
    begin();
}

// Undoes the save() made in begin(), bringing back the caller's pen, brush, clip and composition
// mode.
QtCanvas::~QtCanvas() { painter_.restore(); }

void QtCanvas::begin() {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setBackgroundMode(Qt::TransparentMode);
    // Raster XOR is used only when the engine reports RasterOpModes; otherwise useShapeComposition
    // draws shapes normally.
    xorSupported_ = painter_.paintEngine() != nullptr &&
                    painter_.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    // The caller's clip is kept so that setDeviceClip can intersect every later clip with it
    // rather than replace it.
    callerClipped_ = painter_.hasClipping();
    if (callerClipped_) callerClip_ = painter_.clipRegion();
    QPaintDevice* device = painter_.device();
    // Direct pixel writing is set up only for an unclipped QImage drawn without transform and at
    // full opacity, where device coordinates are the image's own columns and rows.
    if (device != nullptr && device->devType() == QInternal::Image && !callerClipped_ &&
        painter_.deviceTransform().isIdentity() && painter_.opacity() == 1.0) {
        auto* image = static_cast<QImage*>(device);
        // Only RGB32 images get the direct path; other formats go through the painter.
        if (image->format() == QImage::Format_RGB32) {
            // The painter detached the image when it began; its pixels are
            // the ones the painter draws on.
            direct_.emplace(const_cast<std::uint8_t*>(image->constBits()), image->width(),
                            image->height(), image->bytesPerLine());
        }
    }
    // Starts in twips; setting the mapping also computes scaleX_ and scaleY_.
    setMapping(Mapping::Twips);
    // The default pen and brush are pushed to the painter here because setPen and setBrush skip
    // values equal to the current ones.
    qtPen_ = toQPen(pen_);
    painter_.setPen(qtPen_);
    painter_.setBrush(qtBrush(brush_));
}

int QtCanvas::deviceWidth() const { return painter_.device()->width(); }
int QtCanvas::deviceHeight() const { return painter_.device()->height(); }

void QtCanvas::setMapping(Mapping mapping) {
    device_.setMapping(mapping);
    // Example: at 96 dpi in twips, scaleX_ is 96 / 1440 = 0.0667 pixels per twip, so 1440 twips
    // measure 96 pixels. Any other mapping counts one unit per pixel.
    if (mapping == Mapping::Twips) {
        scaleX_ = device_.dpiX() / kTwipsPerInch;
        scaleY_ = device_.dpiY() / kTwipsPerInch;
    } else {
        scaleX_ = 1.0;
        scaleY_ = 1.0;
    }
    // The font height is given in the mapping's units.
    fontBuilt_ = false;
}

QPoint QtCanvas::toDevice(CanvasPoint p) const { return device_(p); }

QRect QtCanvas::toDeviceRect(const CanvasRect& r, bool alwaysPixels) const {
    return device_.rect(r, alwaysPixels);
}

void QtCanvas::convert(std::span<const CanvasPoint> points) { device_.convert(points, buffer_); }

void QtCanvas::setRasterXor(bool on) {
    // painterXor_ mirrors what the painter has, so the draw methods can call this before every
    // shape without resetting the composition mode each time.
    if (on == painterXor_) return;
    painter_.setCompositionMode(on ? QPainter::RasterOp_SourceXorDestination
                                   : QPainter::CompositionMode_SourceOver);
    painterXor_ = on;
}

void QtCanvas::setPen(const Pen& pen) {
    if (pen == pen_) return;
    pen_ = pen;
    qtPen_ = toQPen(pen);
    painter_.setPen(qtPen_);
}

// Returns a reference into the cache, which stays valid until another brush takes the same slot.
// Hollow brushes become Qt::NoBrush; the others carry the brush's alpha.
const QBrush& QtCanvas::qtBrush(const Brush& brush) {
    CachedBrush& slot = brushCache_[brushSlot(brush)];
    if (!slot.used || !(slot.key == brush)) {
        slot.key = brush;
        slot.brush =
            brush.hollow ? QBrush(Qt::NoBrush) : QBrush(toQColor(brush.colour, brush.alpha));
        slot.used = true;
    }
    return slot.brush;
}

void QtCanvas::setBrush(const Brush& brush) {
    if (brush == brush_) return;
    brush_ = brush;
    painter_.setBrush(qtBrush(brush));
}

void QtCanvas::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    fontBuilt_ = false;
}

void QtCanvas::buildFont() {
    if (fontBuilt_) return;
    fontBuilt_ = true;
    const Font& font = font_;
    // The height is the character cell (ascent plus descent); Qt sizes fonts by
    // their em, so scale the em until the cell has the asked height.
    const double cell = std::max(1.0, std::abs(font.height * scaleY_));
    qtFont_ = QFont();
    qtFont_.setFamilies({QString::fromStdString(font.face)});
    qtFont_.setStyleHint(QFont::SansSerif);
    qtFont_.setWeight(QFont::Normal);
    qtFont_.setItalic(false);
    qtFont_.setPixelSize(std::max(1, roundToInt(cell)));
    // Measured on the painter's device, so the printer's or image's resolution applies.
    const double measured = QFontMetricsF(qtFont_, painter_.device()).height();
    // Example: asked cell 20, font at pixel size 20 measures 23, so the size becomes round(20 * 20
    // / 23) = 17. A zero measurement keeps the first guess.
    if (measured > 0) qtFont_.setPixelSize(std::max(1, roundToInt(cell * cell / measured)));
}

// Only records the mode; the painter's composition changes when a shape is next drawn, through
// useShapeComposition.
void QtCanvas::setXorMode(bool on) { xor_ = on; }

bool QtCanvas::directLines() const { return direct_ && rasterDrawsLines(pen_, xor_); }

bool QtCanvas::directFills() const { return direct_ && rasterDrawsFills(pen_, brush_, xor_); }

void QtCanvas::setClip(const CanvasRect& rect) { setDeviceClip(toDeviceRect(rect)); }

void QtCanvas::clearClip() { setDeviceClip(std::nullopt); }

void QtCanvas::setDeviceClip(const std::optional<QRect>& device) {
    deviceClip_ = device;
    // The direct raster gets the same clip, so pixels written straight and those drawn by the
    // painter are cut alike.
    if (direct_) {
        if (device)
            direct_->setClip(*device);
        else
            direct_->clearClip();
    }
    // With a caller clip, the region is reset first and the new rectangle intersected with it, so
    // clips set here never reach past the caller's.
    if (callerClipped_) {
        painter_.setClipRegion(callerClip_);
        if (device) painter_.setClipRect(*device, Qt::IntersectClip);
    } else if (device) {
        painter_.setClipRect(*device, Qt::ReplaceClip);
    } else {
        // With neither clip, clipping is turned off entirely.
        painter_.setClipping(false);
    }
}

std::optional<Canvas::Bands> QtCanvas::splitRows(int canvasY) {
    // No bands without direct pixels or in XOR mode.
    if (!direct_ || xor_) return std::nullopt;
    const int row = toDevice({0, canvasY}).y();
    const int width = deviceWidth();
    const int height = deviceHeight();
    // Example: row 300 on a 500-row device gives rows 0 to 299 above and 300 to 499 below. A row
    // off the device is clamped, so one band may have no rows.
    const QRect above(0, 0, width, std::clamp(row, 0, height));
    const QRect below(0, above.height(), width, height - above.height());
    // Each band gets its rows of the pixels along with this canvas's clip, mapping, pen, brush and
    // font as they are now.
    const auto band = [&](const QRect& rows) {
        return std::make_unique<DirectBandCanvas>(direct_->band(rows), rows, deviceClip_, device_,
                                                  width, height, pen_, brush_, font_);
    };
    return Bands{band(above), band(below)};
}

void QtCanvas::joinBands(Bands& bands) {
    // What the bands kept is drawn with the state it was asked in, each
    // within its band's rows; this canvas's own state comes back after.
    const Mapping mapping = device_.mapping();
    const Pen pen = pen_;
    const Brush brush = brush_;
    const Font font = font_;
    const bool xorMode = xor_;
    const std::optional<QRect> clip = deviceClip_;
    bool drew = false;
    for (Canvas* canvas : {bands.upper.get(), bands.lower.get()}) {
        const auto* band = dynamic_cast<const DirectBandCanvas*>(canvas);
        // Bands of any other type have nothing to replay.
        if (band == nullptr) continue;
        for (const DirectBandCanvas::Kept& kept : band->kept()) {
            setMapping(kept.mapping);
            setPen(kept.pen);
            setBrush(kept.brush);
            setFont(kept.font);
            setXorMode(kept.xorMode);
            // Each replayed drawing is clipped to its band's rows, intersected with the clip it
            // was kept with, so the two bands' drawings stay in their own rows.
            setDeviceClip(kept.clip ? kept.clip->intersected(band->rows()) : band->rows());
            kept.draw(*this);
            drew = true;
        }
    }
    // The bands are released here. If nothing was replayed, no state changed, so restoring is
    // skipped.
    bands = {};
    if (!drew) return;
    setMapping(mapping);
    setPen(pen);
    setBrush(brush);
    setFont(font);
    setXorMode(xorMode);
    setDeviceClip(clip);
}

void QtCanvas::drawLineDevice(QPoint from, QPoint to) {
    // The painter draws the line whenever the direct path is unavailable or drawLine refuses it by
    // returning false.
    if (directLines() && direct_->drawLine(from, to, rasterColour(pen_.colour))) return;
    useShapeComposition();
    painter_.drawLine(from, to);
}

void QtCanvas::drawLine(CanvasPoint from, CanvasPoint to) {
    drawLineDevice(toDevice(from), toDevice(to));
}

void QtCanvas::drawPolyline(std::span<const CanvasPoint> points) {
    if (points.size() < 2) return;
    useShapeComposition();
    convert(points);
    painter_.drawPolyline(buffer_.data(), static_cast<int>(buffer_.size()));
}

void QtCanvas::drawLines(std::span<const CanvasPoint> endpoints) {
    // An odd last endpoint is ignored: 5 endpoints give 2 lines from the first 4.
    const std::size_t lineCount = endpoints.size() / 2;
    if (lineCount == 0) return;
    convert(endpoints.first(lineCount * 2));
    if (directLines()) {
        // Lines too far out for the direct path go to the painter one by one, in order.
        const std::uint32_t rgb = rasterColour(pen_.colour);
        for (std::size_t i = 0; i < lineCount;) {
            // direct_->drawLines answers how many lines it drew before one it would not. That line
            // goes through the painter, and the loop resumes after it, keeping the lines in order.
            i += direct_->drawLines(buffer_.data() + 2 * i, lineCount - i, rgb);
            if (i == lineCount) break;
            useShapeComposition();
            painter_.drawLine(buffer_[2 * i], buffer_[2 * i + 1]);
            ++i;
        }
        return;
    }
    useShapeComposition();
    painter_.drawLines(buffer_.data(), static_cast<int>(lineCount));
}

void QtCanvas::drawPolygon(std::span<const CanvasPoint> points) {
    if (points.size() < 3) return;
    // With neither outline nor fill nothing would show, so even the conversion is skipped.
    if (pen_.style == PenStyle::None && brush_.hollow) return;
    convert(points);
    // When the direct fill refuses the polygon or is unavailable, the painter draws it, filling
    // self-crossing shapes odd-even.
    if (directFills() && direct_->fillPolygon(buffer_.data(), static_cast<int>(buffer_.size()),
                                              rasterColour(brush_.colour), brush_.alpha)) {
        return;
    }
    useShapeComposition();
    painter_.drawPolygon(buffer_.data(), static_cast<int>(buffer_.size()), Qt::OddEvenFill);
}

// An outline drawn by a cosmetic pen on QRect(x, y, w, h) covers x to x + w, so
// the rectangle shrinks by one pixel to stay within the half-open rectangle;
// a fill alone covers the rectangle as given.
QRect QtCanvas::ellipseRect(const CanvasRect& bounds) const {
    QRect r = toDeviceRect(bounds);
    // Example: device pixels 10 to 30 give QRect(10, 10, 20, 20), which becomes width 19, and its
    // outline spans pixels 10 to 29.
    if (pen_.style != PenStyle::None) r.adjust(0, 0, -1, -1);
    return r;
}

void QtCanvas::drawEllipse(const CanvasRect& bounds) { drawEllipses({&bounds, 1}); }

void QtCanvas::drawEllipses(std::span<const CanvasRect> bounds) {
    useShapeComposition();
    for (const CanvasRect& rect : bounds) {
        const QRect r = ellipseRect(rect);
        // A non-stampable ellipse first draws the pending batch, so ellipses still appear in the
        // order given.
        if (!stampable(r)) {
            drawStamps();
            painter_.drawEllipse(r);
            continue;
        }
        const int kind = ellipseStamp(r.size());
        // The placement is the rectangle's top-left less the stamp's origin, so the stamped
        // ellipse lands where the painter would have drawn it.
        placements_.push_back({r.topLeft() - stamps_[static_cast<std::size_t>(kind)].origin, kind});
    }
    // Draws what is left, so nothing stays pending after the call.
    drawStamps();
}

void QtCanvas::drawStamps() {
    // Placements are only added when stampable held, which needs direct_, so direct_ is set
    // whenever the batch is non-empty.
    if (!placements_.empty())
        direct_->stamp(stampKinds_.data(), placements_.data(), placements_.size());
    placements_.clear();
}

bool QtCanvas::stampable(const QRect& device) const {
    // The stamp image is 5 pixels larger than the rectangle each way, so this bound keeps it
    // within kLargestStamp.
    constexpr int kLargest = DirectImageRaster::kLargestStamp - 5;
    return direct_ && !xor_ && std::abs(device.width()) <= kLargest &&
           std::abs(device.height()) <= kLargest && pen_.width <= 1 &&
           (pen_.style == PenStyle::Solid || pen_.style == PenStyle::None) &&
           (brush_.hollow || brush_.alpha == 255);
}

int QtCanvas::ellipseStamp(QSize size) {
    // A new pen or brush makes every cached stamp stale. The pending placements refer to those
    // stamps, so they are drawn first.
    if (!(stampPen_ == pen_) || !(stampBrush_ == brush_)) {
        drawStamps();
        stamps_.clear();
        stampPen_ = pen_;
        stampBrush_ = brush_;
    }
    for (std::size_t k = 0; k < stamps_.size(); ++k)
        if (stamps_[k].size == size) return static_cast<int>(k);
    // When every kind is taken, the cache starts over, after drawing the batch that points into
    // it.
    if (stamps_.size() == DirectImageRaster::kStampKinds) {
        drawStamps();
        stamps_.clear();
    }
    // Without anti-aliasing the painter's ellipse is the same set of pixels
    // wherever its whole-pixel rectangle lies, so one stamp serves them all.
    // A rectangle of no or negative width or height (a symbol smaller than a
    // pixel, less the pen's pixel) still draws a few pixels, up to its width
    // and height on the left and above: the stamp leaves room all round.
    const QPoint origin(2 + std::max(0, -size.width()), 2 + std::max(0, -size.height()));
    QImage image(std::abs(size.width()) + 5, std::abs(size.height()) + 5, QImage::Format_ARGB32);
    // Starts transparent, so pixels the ellipse leaves untouched have zero alpha in the stamp.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Uses this canvas's cosmetic pen and cached brush, so the stamp matches what the painter
    // would paint.
    painter.setPen(pen_.style == PenStyle::None ? QPen(Qt::NoPen) : qtPen_);
    painter.setBrush(qtBrush(brush_));
    painter.drawEllipse(QRect(origin, size));
    painter.end();
    stamps_.push_back({size, origin, PixelStamp(image)});
    // The batch points at the stamps: they move only when stamps_ grows,
    // and stamps_ grows only here, so the pointers are taken again.
    stampKinds_.clear();
    for (const EllipseStamp& e : stamps_) stampKinds_.push_back(&e.stamp);
    return static_cast<int>(stamps_.size() - 1);
}

void QtCanvas::drawRectangle(const CanvasRect& rect) {
    useShapeComposition();
    QRect r = toDeviceRect(rect);
    // As in ellipseRect, an outlined rectangle shrinks by one pixel so its outline stays within
    // the half-open rectangle.
    if (pen_.style != PenStyle::None) r.adjust(0, 0, -1, -1);
    painter_.drawRect(r);
}

void QtCanvas::fillRectangle(const CanvasRect& rect, Rgb colour) {
    usePlainComposition();
    // fillRect uses the given colour alone, neither the pen nor the current brush.
    painter_.fillRect(toDeviceRect(rect), toQColor(colour));
}

void QtCanvas::frameEllipse(const CanvasRect& bounds, Rgb colour, int thickness) {
    usePlainComposition();
    const QRectF outer = toDeviceRect(bounds);
    // The rim is the thickness in device pixels, at least 1. Example: 30 twips at 96 dpi gives 2
    // pixels on each side.
    const double rimX = std::max(1.0, std::abs(thickness * scaleX_));
    const double rimY = std::max(1.0, std::abs(thickness * scaleY_));
    QPainterPath rim;
    rim.setFillRule(Qt::OddEvenFill);
    rim.addEllipse(outer);
    const QRectF inner = outer.adjusted(rimX, rimY, -rimX, -rimY);
    // Odd-even filling leaves the inner ellipse empty. When the rim would swallow it, the inner
    // ellipse is left out and the whole ellipse is filled.
    if (inner.width() > 0 && inner.height() > 0) rim.addEllipse(inner);
    painter_.fillPath(rim, toQColor(colour));
}

void QtCanvas::setPixel(CanvasPoint at, Rgb colour) {
    usePlainComposition();
    const QPoint p = toDevice(at);
    // Pixels are always plain: written straight on the direct path, otherwise drawn as a 1 by 1
    // fill.
    if (direct_) {
        direct_->setPixel(p, rasterColour(colour));
        return;
    }
    painter_.fillRect(QRect(p.x(), p.y(), 1, 1), toQColor(colour));
}

void QtCanvas::drawText(CanvasPoint topLeft, const std::string& text) {
    if (text.empty()) return;
    usePlainComposition();
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    buildFont();
    const QFontMetricsF metrics(qtFont_, painter_.device());
    const QPoint at = toDevice(topLeft);
    // The box is the text's advance and line height rounded up. It is filled white first, so the
    // text is black on white whatever lies under it.
    const QRectF box(at.x(), at.y(), std::ceil(metrics.horizontalAdvance(qtext)),
                     std::ceil(metrics.height()));
    painter_.fillRect(box, Qt::white);
    painter_.setPen(QPen(Qt::black));
    painter_.setFont(qtFont_);
    // drawText places the baseline, so the ascent is added to put the cell's top at topLeft.
    painter_.drawText(QPointF(at.x(), at.y() + metrics.ascent()), qtext);
    // Restores the shape pen, which the black text pen replaced on the painter.
    painter_.setPen(qtPen_);
}

TextExtent QtCanvas::measureText(const std::string& text) {
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    buildFont();
    const QFontMetricsF metrics(qtFont_, painter_.device());
    const double width = std::ceil(metrics.horizontalAdvance(qtext));
    const double height = std::ceil(metrics.height());
    // Converts the pixel box back to the mapping's units. Example: 24 pixels at 96 dpi in twips is
    // 24 / 0.0667 = 360 twips.
    return {roundToInt(width / scaleX_), roundToInt(height / scaleY_)};
}

void QtCanvas::drawImage(const CanvasRect& devicePixels, const RasterImage& image) {
    // Empty images, or ones with fewer pixels than width times height, draw nothing.
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) *
                                                   static_cast<std::size_t>(image.height)) {
        return;
    }
    usePlainComposition();
    // Wraps the pixels without copying: 0xAARRGGBB words are Qt's ARGB32 layout.
    const QImage wrapped(reinterpret_cast<const uchar*>(image.pixels.data()), image.width,
                         image.height, static_cast<qsizetype>(image.width) * 4,
                         QImage::Format_ARGB32);
    // The painter scales the image to fill the target rectangle.
    painter_.drawImage(toDeviceRect(devicePixels, true), wrapped);
}

}  // namespace vorn
