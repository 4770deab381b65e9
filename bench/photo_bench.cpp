// A 10,000 x 10,000 pixel RGB aerial photograph under a full-HD window:
// opening it and its first draw, then redraws of the whole photograph and of
// 10 % and 1 % of its width, as the background layer draws them (halved
// copies when zoomed out, only the pieces shown when zoomed in). The photo is
// written in strips (as most writers leave a TIFF) and in 256-pixel tiles.
// The peer decodes the whole image with libtiff's RGBA reader and draws it
// scaled with QPainter, as a program that holds the full picture would.
// Prints times (median of 5 redraws), memory held and the peak resident size.
//
//   photo_bench [--size N] [--folder DIR]
#include <sys/resource.h>
#include <tiffio.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apps/export/SceneExport.h"
#include "platform/geo/TiffPhoto.h"
#include "platform/geo/TiffReader.h"
#include "platform/qt/ImageSurface.h"
#include "render/BackgroundImage.h"
#include "render/DrawContext.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;
constexpr double kTwipsPerPixel = 15.0;  // a 96-dpi display
constexpr double kPixelSize = 0.5;       // metres per photo pixel
constexpr double kLeft = 500000.0;
constexpr double kTop = 5005000.0;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A smooth colour field with some detail, so that no codec or cache has it easy.
void writePhoto(const std::string& path, int size, bool tiled) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w8");
    if (tiff == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    const auto n = static_cast<std::uint32_t>(size);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, n);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, n);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    auto pixel = [](int x, int y, std::uint8_t* to) {
        to[0] = static_cast<std::uint8_t>(x / 40 + (y & 7));
        to[1] = static_cast<std::uint8_t>(y / 40 + (x & 7));
        to[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
    };
    if (tiled) {
        constexpr int kTile = 256;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTile);
        std::vector<std::uint8_t> tile(kTile * kTile * 3);
        for (int ty = 0; ty < size; ty += kTile)
            for (int tx = 0; tx < size; tx += kTile) {
                for (int y = 0; y < kTile; ++y)
                    for (int x = 0; x < kTile; ++x)
                        pixel(tx + x, ty + y, &tile[static_cast<std::size_t>((y * kTile + x) * 3)]);
                TIFFWriteTile(tiff, tile.data(), static_cast<std::uint32_t>(tx),
                              static_cast<std::uint32_t>(ty), 0, 0);
            }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
        std::vector<std::uint8_t> row(static_cast<std::size_t>(size) * 3);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) pixel(x, y, &row[static_cast<std::size_t>(x) * 3]);
            TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
        }
    }
    TIFFClose(tiff);
}

// A view whose width shows `fraction` of the photograph, centred on it.
vorn::ViewTransform viewOf(int size, double fraction) {
    const double width = size * kPixelSize * fraction;
    const double scale = width / (kWindowWidth * kTwipsPerPixel);  // metres per twip
    const double centreX = kLeft + size * kPixelSize / 2;
    const double centreY = kTop - size * kPixelSize / 2;
    return {centreX - width / 2, centreY + kWindowHeight * kTwipsPerPixel * scale / 2, scale};
}

double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeDraw(const std::function<void()>& draw) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const Clock::time_point start = Clock::now();
        draw();
        times.push_back(seconds(start));
    }
    return medianOf(times);
}

void ours(const std::string& path, int size, const char* layout) {
    vorn::ImageSurface surface(kWindowWidth, kWindowHeight);
    const vorn::WorldBox box{};
    auto draw = [&](const vorn::BackgroundImage& background, double fraction) {
        const vorn::DrawContext context(surface.canvas(), vorn::DrawTarget::Window,
                                        viewOf(size, fraction), box);
        vorn::drawBackgroundImage(context, background);
    };
    const Clock::time_point start = Clock::now();
    vorn::TiffPhotoOpening opened = vorn::openTiffPhoto(path);
    if (!opened.photo) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        std::exit(1);
    }
    const double open = seconds(start);
    vorn::BackgroundImage background;
    background.place(opened.photo, kPixelSize, kPixelSize, kLeft, kTop);
    draw(background, 1.0);
    const double first = seconds(start);
    const double whole = timeDraw([&] { draw(background, 1.0); });
    const double tenth = timeDraw([&] { draw(background, 0.1); });
    const double hundredth = timeDraw([&] { draw(background, 0.01); });
    std::printf(
        "%-8s ours  open %6.3f s, open+first draw %6.3f s | redraw whole %7.4f s, "
        "10 %% %7.4f s, 1 %% %7.4f s | held %6.1f MB, peak resident %6.1f MB\n",
        layout, open, first, whole, tenth, hundredth,
        static_cast<double>(opened.photo->bytesHeld()) / (1 << 20), peakMegabytes());
}

void peer(const std::string& path, int size, const char* layout) {
    QImage window(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    const Clock::time_point start = Clock::now();
    std::optional<vorn::RasterImage> decoded = vorn::readTiffImage(path);
    if (!decoded) {
        std::fprintf(stderr, "peer cannot read %s\n", path.c_str());
        std::exit(1);
    }
    const QImage full(reinterpret_cast<const uchar*>(decoded->pixels.data()), decoded->width,
                      decoded->height, static_cast<qsizetype>(decoded->width) * 4,
                      QImage::Format_ARGB32);
    const double open = seconds(start);
    auto draw = [&](double fraction) {
        QPainter painter(&window);
        const double shown = size * fraction;
        const double left = (size - shown) / 2;
        const double down = shown * kWindowHeight / kWindowWidth;
        painter.drawImage(QRectF(0, 0, kWindowWidth, kWindowHeight), full,
                          QRectF(left, (size - down) / 2, shown, down));
    };
    draw(1.0);
    const double first = seconds(start);
    const double whole = timeDraw([&] { draw(1.0); });
    const double tenth = timeDraw([&] { draw(0.1); });
    const double hundredth = timeDraw([&] { draw(0.01); });
    std::printf(
        "%-8s peer  open %6.3f s, open+first draw %6.3f s | redraw whole %7.4f s, "
        "10 %% %7.4f s, 1 %% %7.4f s | held %6.1f MB, peak resident %6.1f MB\n",
        layout, open, first, whole, tenth, hundredth,
        static_cast<double>(decoded->pixels.size() * 4) / (1 << 20), peakMegabytes());
}

}  // namespace

int main(int argc, char** argv) {
    int size = 10000;
    std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--size")
            size = std::atoi(argv[i + 1]);
        else if (option == "--folder")
            folder = argv[i + 1];
    }
    const vorn::GuiApplicationScope gui;
    const std::string strips = (folder / "vorn_photo_bench_strips.tif").string();
    const std::string tiles = (folder / "vorn_photo_bench_tiles.tif").string();
    writePhoto(strips, size, false);
    writePhoto(tiles, size, true);
    std::printf(
        "photo %d x %d RGB, %.0f MB a file, window %d x %d; goals: open+first draw < 2 s, "
        "whole < 0.2 s, 1 %% < 0.1 s\n",
        size, size, static_cast<double>(std::filesystem::file_size(strips)) / (1 << 20),
        kWindowWidth, kWindowHeight);
    // Ours first: the peak resident size only grows, and the peer's full copy would hide ours.
    ours(strips, size, "strips");
    ours(tiles, size, "tiles");
    peer(strips, size, "strips");
    std::filesystem::remove(strips);
    std::filesystem::remove(tiles);
    return 0;
}
