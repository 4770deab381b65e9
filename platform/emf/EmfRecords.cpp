/*
 * Builds the raw enhanced-metafile records that the recording library does not make, and runs the
 * finishing pass over a complete file. RecordWriter assembles each record: it writes the type and
 * a zero size, appends little-endian words and bytes, then pads to four bytes and patches the size
 * in. finishFile walks the library's output record by record and splices each stored insertion in
 * where its placeholder sits. It then rewrites the header's bounds, frame, byte and record counts,
 * and reference-device sizes.
 */
#include "platform/emf/EmfRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorn::emf {

namespace {

constexpr std::uint32_t kR2NotXorPen = 10;
constexpr std::uint32_t kR2CopyPen = 13;
constexpr std::uint32_t kSourceCopy = 0x00CC0020;
// The smallest header finishFile accepts, since it writes fields up to offset 84; a header of at
// least kHeaderWithMicrometres bytes also gets the fields at 100 and 104.
constexpr std::uint32_t kHeaderBaseSize = 88;
constexpr std::uint32_t kHeaderWithMicrometres = 108;
constexpr std::uint32_t kSignature = 0x464D4520;

class RecordWriter {
public:
    // The size word stays 0 until finish() patches it, so a record is only whole once finish() has
    // run.
    explicit RecordWriter(std::uint32_t type) { put(type), put(0u); }
    RecordWriter& put(std::uint32_t v) {
        // Least significant byte first, whatever the host order.
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(std::uint8_t(v >> shift));
        return *this;
    }
    RecordWriter& put(int v) { return put(static_cast<std::uint32_t>(v)); }
    RecordWriter& put(const CanvasRect& r) {
        return put(r.left).put(r.top).put(r.right).put(r.bottom);
    }
    void putByte(std::uint8_t b) { bytes_.push_back(b); }
    // Records must be a whole number of four-byte words, since finishFile rejects any other size;
    // a 13-byte record gets three zero bytes and size 16.
    std::vector<std::uint8_t> finish() {
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
        const auto size = static_cast<std::uint32_t>(bytes_.size());
        std::memcpy(&bytes_[4], &size, 4);
        return std::move(bytes_);
    }

private:
    std::vector<std::uint8_t> bytes_;
};

std::uint32_t read32(const std::vector<std::uint8_t>& file, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, &file[at], 4);
    return v;
}

void write32(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t v) {
    std::memcpy(&file[at], &v, 4);
}

void write32(std::vector<std::uint8_t>& file, std::size_t at, int v) {
    write32(file, at, static_cast<std::uint32_t>(v));
}

// A channel blended over white at the pixel's alpha.
std::uint8_t overWhite(std::uint32_t channel, std::uint32_t alpha) {
    // Adding 127 before dividing rounds to nearest. Alpha 255 gives the channel back and alpha 0
    // gives 255 (white); channel 0 at alpha 128 gives (0 + 32385 + 127) / 255 = 127.
    return static_cast<std::uint8_t>((channel * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

}  // namespace

std::vector<std::uint8_t> intersectClipRect(const CanvasRect& normalised) {
    return RecordWriter(kIntersectClipRect).put(normalised).finish();
}

std::vector<std::uint8_t> setRop2(bool xorOn) {
    return RecordWriter(kSetRop2).put(xorOn ? kR2NotXorPen : kR2CopyPen).finish();
}

std::vector<std::uint8_t> stretchDIBits(const CanvasRect& normalised, const RasterImage& image) {
    constexpr std::uint32_t kFixedPart = 80;
    constexpr std::uint32_t kInfoHeaderSize = 40;
    // Bitmap rows are padded to whole four-byte words: a row 5 pixels wide is 15 bytes, rounded up
    // to 16.
    const auto rowBytes = static_cast<std::uint32_t>((image.width * 3 + 3) / 4 * 4);
    const auto bitsSize = rowBytes * static_cast<std::uint32_t>(image.height);
    const int destWidth = normalised.right - normalised.left;
    const int destHeight = normalised.bottom - normalised.top;

    RecordWriter record(kStretchDIBits);
    // The record's bounds are inclusive, hence one less on the right and bottom than the exclusive
    // rectangle.
    record.put(
        CanvasRect{normalised.left, normalised.top, normalised.right - 1, normalised.bottom - 1});
    record.put(normalised.left).put(normalised.top);          // destination origin
    record.put(0).put(0).put(image.width).put(image.height);  // source rectangle
    // The information header follows the 80-byte fixed part, and the pixels follow that header, at
    // offset 120.
    record.put(kFixedPart).put(kInfoHeaderSize);
    record.put(kFixedPart + kInfoHeaderSize).put(bitsSize);
    record.put(0u).put(kSourceCopy);  // colours are RGB values; plain copy
    record.put(destWidth).put(destHeight);
    // Bitmap information header: 24 bits per pixel, uncompressed, rows bottom first.
    record.put(kInfoHeaderSize).put(image.width).put(image.height);
    // Planes (1) go in the low half of one word and bits per pixel (24) in the high half, then no
    // compression and the pixel byte count.
    record.put(1u | (24u << 16)).put(0u).put(bitsSize).put(0).put(0).put(0u).put(0u);
    // Source rows are stored top first, so the loop starts at the last row to write the bitmap
    // bottom up.
    for (int row = image.height - 1; row >= 0; --row) {
        const std::uint32_t* pixels = &image.pixels[static_cast<std::size_t>(row) * image.width];
        for (int column = 0; column < image.width; ++column) {
            const std::uint32_t argb = pixels[column];
            const std::uint32_t alpha = argb >> 24;
            // Bytes go blue, green, red: the low byte of the ARGB value comes first.
            record.putByte(overWhite(argb & 0xFF, alpha));
            record.putByte(overWhite((argb >> 8) & 0xFF, alpha));
            record.putByte(overWhite((argb >> 16) & 0xFF, alpha));
        }
        for (auto pad = static_cast<std::uint32_t>(image.width) * 3; pad < rowBytes; ++pad) {
            record.putByte(0);
        }
    }
    return record.finish();
}

std::string finishFile(std::vector<std::uint8_t>& file,
                       const std::vector<std::vector<std::uint8_t>>& insertions,
                       const ReferenceDevice& device) {
    // Only a file that starts with a header record carrying the signature at offset 40 is
    // processed; anything shorter than the base header is refused before an offset is read.
    if (file.size() < kHeaderBaseSize || read32(file, 0) != kHeader ||
        read32(file, 40) != kSignature) {
        return "the metafile has no header";
    }
    std::vector<std::uint8_t> out;
    out.reserve(file.size());
    std::uint32_t records = 0;
    std::size_t at = 0;
    while (at < file.size()) {
        if (file.size() - at < 8) return "the metafile ends inside a record";
        const std::uint32_t type = read32(file, at);
        const std::uint32_t size = read32(file, at + 4);
        // The size must cover the record's own type and size words, keep four-byte alignment and
        // stay inside the file, so the loop never reads or copies past the end.
        if (size < 8 || size % 4 != 0 || size > file.size() - at) {
            return "the metafile has a record of a bad size";
        }
        // The limit is read only from records long enough to hold one; otherwise it is 0, which
        // never counts as a placeholder.
        const auto limit = static_cast<std::int32_t>(size >= 12 ? read32(file, at + 8) : 0);
        if (type == kSetMiterLimit && size == 12 && limit < 0) {
            // Negating in 64 bits keeps the most negative limit from overflowing; limit -1 becomes
            // index 0, and -3 becomes index 2.
            const auto index = static_cast<std::size_t>(-static_cast<std::int64_t>(limit) - 1);
            if (index >= insertions.size()) return "the metafile has an unknown placeholder";
            const auto& inserted = insertions[index];
            // The placeholder is dropped and the stored bytes take its place, so the output can be
            // longer than the input.
            out.insert(out.end(), inserted.begin(), inserted.end());
        } else {
            out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                       file.begin() + static_cast<std::ptrdiff_t>(at + size));
        }
        // Counts one record per step, a placeholder included once, for the header's record count.
        ++records;
        at += size;
        // Scanning stops at the end-of-file record; any bytes after it are refused below.
        if (type == kEndOfFile) break;
    }
    if (at != file.size()) return "the metafile has data after its end record";

    // Readers scale logical units by the reference device's pixels per whole
    // millimetre, so the device is described as 254 mm (ten inches) with ten
    // inches' worth of pixels: an exact ratio at any resolution. The picture's
    // own size is the frame, which readers take as right minus left.
    const auto roundToInt = [](double v) { return static_cast<int>(std::lround(v)); };
    // At 96 dpi a pixel is 2540 / 96 ≈ 26.46 hundredths of a millimetre, so 800 pixels make a
    // frame 21167 wide.
    const double hundredthsMmPerPixel = 2540.0 / device.dpi;
    write32(out, 8, 0);  // bounds, device pixels, inclusive
    write32(out, 12, 0);
    write32(out, 16, device.widthPixels - 1);
    write32(out, 20, device.heightPixels - 1);
    write32(out, 24, 0);  // frame, hundredths of a millimetre
    write32(out, 28, 0);
    write32(out, 32, roundToInt(device.widthPixels * hundredthsMmPerPixel));
    write32(out, 36, roundToInt(device.heightPixels * hundredthsMmPerPixel));
    // This is written after splicing, so the byte count includes the inserted records.
    write32(out, 48, static_cast<std::uint32_t>(out.size()));
    write32(out, 52, records);
    // At 96 dpi the device is 960 pixels across 254 mm; max keeps a tiny resolution from giving 0
    // pixels.
    const int tenInchesOfPixels = std::max(1, roundToInt(device.dpi * 10.0));
    write32(out, 72, tenInchesOfPixels);
    write32(out, 76, tenInchesOfPixels);
    write32(out, 80, 254);
    write32(out, 84, 254);
    // The header record's own size word tells whether it is long enough for the fields at 100 and
    // 104.
    if (read32(out, 4) >= kHeaderWithMicrometres) {
        write32(out, 100, 254000);
        write32(out, 104, 254000);
    }
    file = std::move(out);
    return {};
}

}  // namespace vorn::emf
