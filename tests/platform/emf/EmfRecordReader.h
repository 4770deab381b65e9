/*
 * Splits an enhanced metafile into records by walking its bytes. readEmf loads the whole file,
 * takes each record's type from its first four bytes and its length from the next four, both in
 * host byte order, and copies that many bytes into an EmfRecord. The walk stops at the first
 * record that is cut short, is not a multiple of four long, or is longer than what remains, and
 * chainError says where. Records read before that point stay in place. EmfFile::of and find then
 * pick records by type, and EmfRecord's accessors read fields at byte offsets inside one record.
 */
#pragma once
// Reads an enhanced metafile back as its records, independently of the
// writer, so tests can check what a canvas recorded.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vorn::testing {

namespace emr {
// These values are compared against EmfRecord::type, the first 32-bit field of each record; the
// list is not in numeric order.
constexpr std::uint32_t Header = 1;
constexpr std::uint32_t PolyPolygon = 8;
constexpr std::uint32_t EndOfFile = 14;
constexpr std::uint32_t SetPixelV = 15;
constexpr std::uint32_t SetPolyFillMode = 19;
constexpr std::uint32_t SetRop2 = 20;
constexpr std::uint32_t MoveToEx = 27;
constexpr std::uint32_t IntersectClipRect = 30;
constexpr std::uint32_t SaveDC = 33;
constexpr std::uint32_t RestoreDC = 34;
constexpr std::uint32_t SelectObject = 37;
constexpr std::uint32_t CreatePen = 38;
constexpr std::uint32_t CreateBrushIndirect = 39;
constexpr std::uint32_t DeleteObject = 40;
constexpr std::uint32_t Ellipse = 42;
constexpr std::uint32_t Rectangle = 43;
constexpr std::uint32_t LineTo = 54;
constexpr std::uint32_t StretchDIBits = 81;
constexpr std::uint32_t ExtCreateFontIndirectW = 82;
constexpr std::uint32_t ExtTextOutW = 84;
constexpr std::uint32_t Polygon16 = 86;
constexpr std::uint32_t Polyline16 = 87;
constexpr std::uint32_t PolyPolygon16 = 91;
constexpr std::uint32_t Polygon = 3;
constexpr std::uint32_t Polyline = 4;
}  // namespace emr

struct EmfRecord {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes;  // the whole record, type and size included

    // Offsets count from the record's first byte, so offset 0 is the type and 4 the size. A field
    // that would end past the record reads as 0 instead of touching memory outside the vector.
    std::uint32_t u32(std::size_t offset) const {
        std::uint32_t v = 0;
        if (offset + 4 <= bytes.size()) std::memcpy(&v, &bytes[offset], 4);
        return v;
    }
    std::int32_t i32(std::size_t offset) const { return static_cast<std::int32_t>(u32(offset)); }
    // Follows the same bounds rule as u32 for two-byte fields: offset 10 of a 12-byte record
    // reads, while offset 11 gives 0.
    std::int16_t i16(std::size_t offset) const {
        std::int16_t v = 0;
        if (offset + 2 <= bytes.size()) std::memcpy(&v, &bytes[offset], 2);
        return v;
    }
};

struct EmfFile {
    std::vector<std::uint8_t> bytes;
    std::vector<EmfRecord> records;
    // Empty when the records chain exactly from the first byte to the last.
    std::string chainError;

    // Copies every matching record, in file order; the result is empty when none match.
    std::vector<EmfRecord> of(std::uint32_t type) const {
        std::vector<EmfRecord> out;
        for (const EmfRecord& r : records) {
            if (r.type == type) out.push_back(r);
        }
        return out;
    }
    // Index of the first record of `type` at or after `from`; records.size() if none.
    std::size_t find(std::uint32_t type, std::size_t from = 0) const {
        for (std::size_t i = from; i < records.size(); ++i) {
            if (records[i].type == type) return i;
        }
        return records.size();
    }
};

inline EmfFile readEmf(const std::filesystem::path& path) {
    EmfFile file;
    std::ifstream in(path, std::ios::binary);
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    // An unopened or empty file skips the loop, leaving no records and an empty chainError.
    while (at < file.bytes.size()) {
        if (file.bytes.size() - at < 8) {
            file.chainError = "truncated record at " + std::to_string(at);
            return file;
        }
        EmfRecord record;
        std::uint32_t size = 0;
        std::memcpy(&record.type, &file.bytes[at], 4);
        std::memcpy(&size, &file.bytes[at + 4], 4);
        // A size below 8 could not hold its own header, and a size of 0 would never advance at.
        // Comparing against what remains keeps a record from reaching past the last byte. Example:
        // size 12 at offset 100 of a 108-byte file leaves only 8 bytes, so it is refused.
        if (size < 8 || size % 4 != 0 || size > file.bytes.size() - at) {
            file.chainError =
                "bad record size " + std::to_string(size) + " at " + std::to_string(at);
            return file;
        }
        record.bytes.assign(file.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            file.bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
        file.records.push_back(std::move(record));
        // Landing exactly on the file size ends the loop, which is the only way chainError stays
        // empty.
        at += size;
    }
    return file;
}

}  // namespace vorn::testing
