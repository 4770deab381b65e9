#include "platform/geo/TiffPhoto.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/geo/TiffFile.h"

namespace vorn {

namespace {

// The most pixels a photograph may have (a gigabyte as 32-bit pixels): a damaged
// header cannot ask for more.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;
// Pieces up to this many pixels are decoded one at a time as a redraw needs
// them; a file of larger pieces (one strip for the whole image, say) would
// decode most of itself for every redraw, so it is decoded once instead.
constexpr std::uint64_t kLargestPiece = std::uint64_t{1} << 22;
// A photograph read piece by piece keeps halved copies from this factor on;
// closer views decode the pieces they show.
constexpr int kFirstReduction = 4;

// libtiff's RGBA words (red in the low byte, colour premultiplied by alpha) as
// 0xAARRGGBB with straight alpha, as the canvas draws them.
std::uint32_t toArgb(std::uint32_t abgr) {
    std::uint32_t r = TIFFGetR(abgr), g = TIFFGetG(abgr), b = TIFFGetB(abgr);
    const std::uint32_t a = TIFFGetA(abgr);
    if (a == 0) return 0;
    if (a != 255) {
        r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The size of a TIFF's pieces: whole-width strips or tiles.
struct Pieces {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool tiled = false;
};

// A TIFF read one strip or tile at a time. Each piece comes out top row first
// with `pieces.width` words a row, whatever its place at the image's edges.
class PieceReader {
public:
    PieceReader(std::unique_ptr<TiffFile> file, std::uint32_t width, std::uint32_t height,
                Pieces pieces)
        : file_(std::move(file)),
          width_(width),
          height_(height),
          pieces_(pieces),
          raw_(static_cast<std::size_t>(pieces.width) * pieces.height) {}

    const Pieces& pieces() const { return pieces_; }

    // The piece whose upper-left pixel is (x, y) into `out` (pieces.width words a
    // row, as many rows as the image has there); false when it cannot be decoded.
    bool read(std::uint32_t x, std::uint32_t y, std::vector<std::uint32_t>& out) {
        TIFF* tiff = file_->get();
        const std::uint32_t rows = std::min(pieces_.height, height_ - y);
        out.resize(static_cast<std::size_t>(pieces_.width) * rows);
        if (pieces_.tiled) {
            // A whole tile, bottom row first, however little of it the image fills.
            if (TIFFReadRGBATile(tiff, x, y, raw_.data()) != 1) return false;
            for (std::uint32_t r = 0; r < rows; ++r)
                convertRow(
                    raw_.data() + static_cast<std::size_t>(pieces_.height - 1 - r) * pieces_.width,
                    out.data() + static_cast<std::size_t>(r) * pieces_.width);
        } else {
            // The strip's rows, bottom row first.
            if (TIFFReadRGBAStrip(tiff, y, raw_.data()) != 1) return false;
            for (std::uint32_t r = 0; r < rows; ++r)
                convertRow(raw_.data() + static_cast<std::size_t>(rows - 1 - r) * pieces_.width,
                           out.data() + static_cast<std::size_t>(r) * pieces_.width);
        }
        return true;
    }

private:
    void convertRow(const std::uint32_t* from, std::uint32_t* to) const {
        for (std::uint32_t i = 0; i < pieces_.width; ++i) to[i] = toArgb(from[i]);
    }

    std::unique_ptr<TiffFile> file_;
    std::uint32_t width_;
    std::uint32_t height_;
    Pieces pieces_;
    std::vector<std::uint32_t> raw_;
};

// A photograph that decodes the pieces a redraw shows from its open file.
class PiecewiseTiffPhoto : public Photo {
public:
    PiecewiseTiffPhoto(std::unique_ptr<TiffFile> file, int width, int height, Pieces pieces)
        : Photo(width, height),
          reader_(std::move(file), static_cast<std::uint32_t>(width),
                  static_cast<std::uint32_t>(height), pieces) {}

    // Decodes every piece once, row of pieces by row of pieces, into the first
    // halved copy. False when a piece cannot be decoded.
    bool reduce() {
        const Pieces& p = reader_.pieces();
        Reducer reducer(width(), height(), kFirstReduction);
        std::vector<std::uint32_t> band(static_cast<std::size_t>(width()) * p.height);
        std::vector<std::uint32_t> piece;
        for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(height()); y += p.height) {
            const std::uint32_t rows = std::min<std::uint32_t>(p.height, height() - y);
            for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(width()); x += p.width) {
                if (!reader_.read(x, y, piece)) return false;
                const std::uint32_t columns = std::min<std::uint32_t>(p.width, width() - x);
                for (std::uint32_t r = 0; r < rows; ++r)
                    std::copy_n(piece.data() + static_cast<std::size_t>(r) * p.width, columns,
                                band.data() + static_cast<std::size_t>(r) * width() + x);
            }
            for (std::uint32_t r = 0; r < rows; ++r)
                reducer.addRow(band.data() + static_cast<std::size_t>(r) * width());
        }
        keepReduced(reducer.take(), kFirstReduction);
        return true;
    }

protected:
    RasterImage sampleFullSize(PixelArea area, int step) const override {
        RasterImage out;
        out.width = (area.width() + step - 1) / step;
        out.height = (area.height() + step - 1) / step;
        out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
        const Pieces& p = reader_.pieces();
        const int pw = static_cast<int>(p.width), ph = static_cast<int>(p.height);
        for (int y0 = area.top / ph * ph; y0 < area.bottom; y0 += ph) {
            // The output rows whose source row lies in this row of pieces.
            const int firstRow = std::max(0, (y0 - area.top + step - 1) / step);
            const int endRow = std::min(out.height, (y0 + ph - area.top + step - 1) / step);
            if (firstRow >= endRow) continue;
            for (int x0 = area.left / pw * pw; x0 < area.right; x0 += pw) {
                const int firstColumn = std::max(0, (x0 - area.left + step - 1) / step);
                const int endColumn = std::min(out.width, (x0 + pw - area.left + step - 1) / step);
                if (firstColumn >= endColumn) continue;
                if (!reader_.read(static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(y0),
                                  piece_)) {
                    return {};
                }
                for (int j = firstRow; j < endRow; ++j) {
                    const std::uint32_t* row =
                        piece_.data() + static_cast<std::size_t>(area.top + j * step - y0) * pw;
                    std::uint32_t* to = out.pixels.data() + static_cast<std::size_t>(j) * out.width;
                    for (int i = firstColumn; i < endColumn; ++i)
                        to[i] = row[area.left + i * step - x0];
                }
            }
        }
        return out;
    }
    std::size_t fullSizeBytes() const override { return 0; }

private:
    mutable PieceReader reader_;
    mutable std::vector<std::uint32_t> piece_;
};

// The whole image decoded at once, converted in the buffer it was decoded into.
std::shared_ptr<const Photo> decodeWhole(TIFF* tiff, std::uint32_t width, std::uint32_t height) {
    RasterImage image;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    if (TIFFReadRGBAImageOriented(tiff, width, height, image.pixels.data(), ORIENTATION_TOPLEFT,
                                  1) != 1) {
        return nullptr;
    }
    for (std::uint32_t& p : image.pixels) p = toArgb(p);
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return std::make_shared<RasterPhoto>(std::move(image));
}

}  // namespace

bool looksLikeTiff(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<char, 4> head{};
    if (!in.read(head.data(), head.size())) return false;
    const bool little =
        head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0;
    const bool big =
        head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
    return little || big;
}

TiffPhotoOpening openTiffPhoto(const std::string& path) {
    const std::string failure = "cannot read the TIFF image " + path + ": ";
    std::error_code ec;
    const std::uint64_t fileSize = std::filesystem::file_size(path, ec);
    if (ec) return {nullptr, failure + ec.message()};
    // Read, not mapped: the file stays open while the photograph is shown, and a
    // mapping of all of it would count against the program's memory.
    auto file = std::make_unique<TiffFile>(path, "rm");
    if (!*file) return {nullptr, failure + file->error()};
    TIFF* tiff = file->get();

    std::uint32_t width = 0, height = 0;
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1 || width == 0 || height == 0) {
        return {nullptr, failure + "it gives no image size"};
    }
    if (std::uint64_t{width} * height > kMaxPixels || width > INT32_MAX || height > INT32_MAX)
        return {nullptr, failure + "it is larger than " + std::to_string(kMaxPixels) + " pixels"};
    char reason[1024] = {};
    if (TIFFRGBAImageOK(tiff, reason) != 1) return {nullptr, failure + reason};
    if (!tiffDataLiesWithinFile(tiff, fileSize))
        return {nullptr, failure + "its pixel data lies beyond the end of the file"};

    Pieces pieces;
    pieces.tiled = TIFFIsTiled(tiff) != 0;
    if (pieces.tiled) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &pieces.width);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &pieces.height);
    } else {
        pieces.width = width;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &pieces.height);
        pieces.height = std::min(pieces.height, height);
    }
    const std::uint64_t piecePixels = std::uint64_t{pieces.width} * pieces.height;
    const bool small = std::max(width, height) <= static_cast<std::uint32_t>(kSmallPhotoSide);
    if (small || piecePixels == 0 || piecePixels > kLargestPiece) {
        std::shared_ptr<const Photo> whole = decodeWhole(tiff, width, height);
        if (!whole) return {nullptr, failure + file->error()};
        return {std::move(whole), {}};
    }
    TiffFile& kept = *file;
    auto photo = std::make_shared<PiecewiseTiffPhoto>(std::move(file), static_cast<int>(width),
                                                      static_cast<int>(height), pieces);
    if (!photo->reduce()) return {nullptr, failure + kept.error()};
    return {std::move(photo), {}};
}

}  // namespace vorn
