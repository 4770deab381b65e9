#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/SafeFile.h"
#include "platform/Canvas.h"

namespace vorn {

// A canvas that records everything drawn on it as an enhanced metafile: the
// vector drawing of a window at the window's size, for other programs to open.
//
// The metafile's logical units are the reference device's pixels (the default
// text mapping): twips are converted here, so readers need not interpret any
// mapping mode and all of them place the drawing alike. The header gives the
// picture's size (the frame) and a reference device of the given resolution.
//
// Nothing reaches the target until finish(): the records are collected in
// memory, then written to a temporary file made beside the target at creation,
// which replaces the target only once complete. A canvas destroyed without
// finish() removes its temporary file and leaves the target as it was.
class EmfCanvas final : public Canvas {
public:
    // Null (with `error`) when no file can be created beside `path`.
    static std::unique_ptr<EmfCanvas> create(const std::string& path, int widthPixels,
                                             int heightPixels, double dpi, std::string& error);
    static std::unique_ptr<EmfCanvas> create(const std::string& path, int widthPixels,
                                             int heightPixels, std::string& error) {
        return create(path, widthPixels, heightPixels, 96.0, error);
    }

    EmfCanvas(const EmfCanvas&) = delete;
    EmfCanvas& operator=(const EmfCanvas&) = delete;
    ~EmfCanvas() override;

    // Closes the metafile and puts it in place: empty on success, else why the
    // file could not be written (the target is then untouched). Drawing after
    // finish() is ignored.
    std::string finish();

    // A metafile has no font metrics of its own; text is measured by this
    // canvas when one is given (it is handed this canvas's mapping and font
    // first), else estimated.
    void setTextMeasurer(Canvas* measurer) { measurer_ = measurer; }

    double dotsPerInchX() const override { return dpi_; }
    double dotsPerInchY() const override { return dpi_; }
    int deviceWidth() const override { return width_; }
    int deviceHeight() const override { return height_; }
    void setMapping(Mapping mapping) override { mapping_ = mapping; }
    Mapping mapping() const override { return mapping_; }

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
    void drawRectangle(const CanvasRect& rect) override;
    void fillRectangle(const CanvasRect& rect, Rgb colour) override;
    void frameEllipse(const CanvasRect& bounds, Rgb colour, int thickness) override;
    void setPixel(CanvasPoint at, Rgb colour) override;
    void drawText(CanvasPoint topLeft, const std::string& text) override;
    TextExtent measureText(const std::string& text) override;
    void drawImage(const CanvasRect& devicePixels, const RasterImage& image) override;

private:
    // The recording library's handles are plain unsigned ints.
    using GdiHandle = unsigned int;

    EmfCanvas(std::unique_ptr<SafeFile> output, int widthPixels, int heightPixels, double dpi);
    bool start(std::string& error);
    bool recording() const { return dc_ != 0; }

    CanvasPoint toDevice(CanvasPoint p) const;
    CanvasRect toDevice(const CanvasRect& r) const;
    int lengthToDevice(int length) const;

    void selectPen();
    void selectBrush();
    void selectFont();
    void replaceObject(GdiHandle& held, GdiHandle replacement);
    void deleteObject(GdiHandle object);
    void releaseDeferred();
    // Records `bytes` (whole records the library cannot make) at this point
    // of the drawing; finish() puts them in place of a placeholder record.
    void insertRecords(std::vector<std::uint8_t> bytes);
    void recordRop(bool xorOn);
    void polygonOfPoints(std::span<const CanvasPoint> devicePoints);

    std::unique_ptr<SafeFile> output_;
    int width_ = 0;
    int height_ = 0;
    double dpi_ = 96.0;
    Mapping mapping_ = Mapping::Twips;
    Canvas* measurer_ = nullptr;

    std::FILE* memory_ = nullptr;
    char* memoryBuffer_ = nullptr;
    std::size_t memorySize_ = 0;
    GdiHandle dc_ = 0;

    Pen pen_{};
    Brush brush_{};
    Font font_{};
    GdiHandle penObject_ = 0;
    GdiHandle brushObject_ = 0;
    GdiHandle fontObject_ = 0;
    Mapping fontMapping_ = Mapping::Twips;
    bool xor_ = false;
    bool clipped_ = false;
    bool xorWhenClipped_ = false;
    // Objects replaced while a clip state is saved stay alive until the state
    // is restored, since restoring selects them again.
    std::vector<GdiHandle> deferredDeletes_;
    std::vector<std::vector<std::uint8_t>> insertions_;
};

}  // namespace vorn
