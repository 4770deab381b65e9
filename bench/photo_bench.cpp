// A 10,000 x 10,000 pixel RGB aerial photograph under a full-HD window:
// opening it and its first draw, then redraws of the whole photograph and of
// 10 % and 1 % of its width, as the background layer draws them (halved
// copies when zoomed out, only the pieces shown when zoomed in). The photo is
// written as a TIFF in strips (as most writers leave a TIFF) and in 256-pixel
// tiles, and as a JPEG, a PNG and a BMP. The peer decodes the whole image
// (libtiff's RGBA reader, the toolkit's readers for the others) and draws it
// scaled with QPainter, as a program that holds the full picture would.
// Prints times (median of 5 redraws), memory held and the peak resident size.
//
//   photo_bench [--size N] [--folder DIR]
#include <sys/resource.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <QImage>
#include <QImageReader>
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
#include "platform/qt/ImagePhoto.h"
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
void pixel(int x, int y, std::uint8_t* to) {
    to[0] = static_cast<std::uint8_t>(x / 40 + (y & 7));
    to[1] = static_cast<std::uint8_t>(y / 40 + (x & 7));
    to[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
}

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

// The same field through the toolkit's writer ("JPG", "PNG", "BMP").
void writeImage(const std::string& path, int size, const char* format) {
    QImage image(size, size, QImage::Format_RGB888);
    for (int y = 0; y < size; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < size; ++x) pixel(x, y, row + static_cast<std::ptrdiff_t>(x) * 3);
    }
    if (!image.save(QString::fromStdString(path), format, 90)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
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

struct Opened {
    std::shared_ptr<const vorn::Photo> photo;
    std::string error;
};
using Opener = std::function<Opened(const std::string&)>;

Opened openTiff(const std::string& path) {
    vorn::TiffPhotoOpening opened = vorn::openTiffPhoto(path);
    return {std::move(opened.photo), opened.error};
}

Opened openImage(const std::string& path) {
    vorn::ImagePhotoOpening opened = vorn::openImagePhoto(path);
    return {std::move(opened.photo), opened.error};
}

void ours(const std::string& path, int size, const char* layout, const Opener& open) {
    vorn::ImageSurface surface(kWindowWidth, kWindowHeight);
    const vorn::WorldBox box{};
    auto draw = [&](const vorn::BackgroundImage& background, double fraction) {
        const vorn::DrawContext context(surface.canvas(), vorn::DrawTarget::Window,
                                        viewOf(size, fraction), box);
        vorn::drawBackgroundImage(context, background);
    };
    const Clock::time_point start = Clock::now();
    const Opened opened = open(path);
    if (!opened.photo) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        std::exit(1);
    }
    const double opening = seconds(start);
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
        layout, opening, first, whole, tenth, hundredth,
        static_cast<double>(opened.photo->bytesHeld()) / (1 << 20), peakMegabytes());
}

// The whole picture decoded: libtiff's RGBA reader for a TIFF, the toolkit's
// reader for the others.
QImage decodeWhole(const std::string& path, std::optional<vorn::RasterImage>& keep) {
    if (vorn::looksLikeTiff(path)) {
        keep = vorn::readTiffImage(path);
        if (!keep) return {};
        return QImage(reinterpret_cast<const uchar*>(keep->pixels.data()), keep->width,
                      keep->height, static_cast<qsizetype>(keep->width) * 4, QImage::Format_ARGB32);
    }
    QImageReader::setAllocationLimit(0);
    return QImageReader(QString::fromStdString(path)).read();
}

void peer(const std::string& path, int size, const char* layout) {
    QImage window(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    const Clock::time_point start = Clock::now();
    std::optional<vorn::RasterImage> decoded;
    const QImage full = decodeWhole(path, decoded);
    if (full.isNull()) {
        std::fprintf(stderr, "peer cannot read %s\n", path.c_str());
        std::exit(1);
    }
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
        static_cast<double>(full.sizeInBytes()) / (1 << 20), peakMegabytes());
}

// Runs one case in a child process, so that the peak resident size it prints is its own.
void inChild(const std::function<void()>& run) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        run();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        std::exit(1);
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
    auto file = [&folder](const char* name) { return (folder / name).string(); };
    const std::string strips = file("vorn_photo_bench_strips.tif");
    const std::string tiles = file("vorn_photo_bench_tiles.tif");
    const std::string jpeg = file("vorn_photo_bench.jpg");
    const std::string png = file("vorn_photo_bench.png");
    const std::string bmp = file("vorn_photo_bench.bmp");
    writePhoto(strips, size, false);
    writePhoto(tiles, size, true);
    // In a child, so that the toolkit's whole copy leaves no resident pages behind.
    inChild([&] {
        writeImage(jpeg, size, "JPG");
        writeImage(png, size, "PNG");
        writeImage(bmp, size, "BMP");
    });
    auto megabytes = [](const std::string& path) {
        return static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    };
    std::printf(
        "photo %d x %d RGB (files: TIFF %.0f MB, JPEG %.0f MB, PNG %.0f MB, BMP %.0f MB), "
        "window %d x %d; goals: open+first draw < 2 s, whole < 0.2 s, 1 %% < 0.1 s\n",
        size, size, megabytes(strips), megabytes(jpeg), megabytes(png), megabytes(bmp),
        kWindowWidth, kWindowHeight);
    const struct {
        const std::string& path;
        const char* layout;
        Opener open;
    } cases[] = {{strips, "strips", openTiff},
                 {tiles, "tiles", openTiff},
                 {jpeg, "jpeg", openImage},
                 {png, "png", openImage},
                 {bmp, "bmp", openImage}};
    for (const auto& c : cases) inChild([&] { ours(c.path, size, c.layout, c.open); });
    for (const auto& c : cases)
        if (c.path != tiles) inChild([&] { peer(c.path, size, c.layout); });
    for (const std::string& path : {strips, tiles, jpeg, png, bmp}) std::filesystem::remove(path);
    return 0;
}
