/*
 * Reads topography files into a Tin the way the editors do, and triangulates them the way the
 * editors do. The file kind comes from the lower-cased extension. loadTopography builds a Tin over
 * the physics that fits that kind, reads the file into it and reports skipped records.
 * triangulateAsEditor then commits pending nodes and breaklines, triangulates, and enforces
 * breaklines and, on request, the boundary. It returns the counts and the numbers of segments that
 * did not become triangle sides.
 */
#include "TopographyInput.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "model/Segment.h"

namespace vorn::cli {

std::string lowerExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder name, so "dir.v2/file" has no extension,
    // while "a/b.BED" gives "bed".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

InputKind inputKindOf(const std::string& path) {
    const std::string extension = lowerExtension(path);
    // A ".chi" file reads as a bed file. No extension, or any unknown one, counts as a point file.
    if (extension == "bed" || extension == "chi") return InputKind::bed;
    if (extension == "ice") return InputKind::ice;
    return InputKind::points;
}

const char* kindName(InputKind kind) {
    switch (kind) {
        case InputKind::bed:
            return "bed";
        case InputKind::ice:
            return "ice";
        case InputKind::points:
            break;
    }
    // The return after the switch covers points, as well as any value outside the enum.
    return "points";
}

void warnAboutSkipped(const TopoReadReport& skipped, const std::string& path) {
    const char* file = path.c_str();
    if (skipped.skippedNodeRecords > 0)
        std::fprintf(stderr, "vorn: warning: skipped %d unreadable node record(s) in %s\n",
                     skipped.skippedNodeRecords, file);
    if (skipped.refusedBreaklines > 0)
        std::fprintf(stderr,
                     "vorn: warning: refused %d breakline(s) in %s that cross or run along "
                     "another segment, have no length, or touch a deleted node\n",
                     skipped.refusedBreaklines, file);
    if (skipped.breaklineSectionsCutShort > 0)
        std::fprintf(stderr,
                     "vorn: warning: a breakline record in %s names a missing node; the "
                     "breakline records after it were not read\n",
                     file);
    if (skipped.skippedBoundaryRecords > 0)
        std::fprintf(stderr,
                     "vorn: warning: an unreadable boundary record in %s ended its boundary "
                     "section\n",
                     file);
}

std::optional<Topography> loadTopography(const std::string& path, InputKind kind, bool quiet) {
    Topography t;
    t.kind = kind;
    // Both physics objects are made whatever the kind, so a Topography always owns a Shallow and
    // an Ice. The Tin is built over the one that matches the kind.
    t.shallow = std::make_unique<Shallow>();
    t.ice = std::make_unique<Ice>();
    const Physics& physics = kind == InputKind::ice ? static_cast<const Physics&>(*t.ice)
                                                    : static_cast<const Physics&>(*t.shallow);
    t.tin = std::make_unique<Tin>(physics);
    // Only an ice read is given the Ice object, which takes the file's global ice properties. Bed
    // and channel index reads pass null.
    t.read = readTopographyFile(path, *t.tin, kind == InputKind::ice ? t.ice.get() : nullptr);
    if (!t.read.ok()) {
        std::fprintf(stderr, "vorn: %s\n", t.read.error.c_str());
        return std::nullopt;
    }
    // Skipped-record warnings come only after a successful read. A failed read prints its error
    // alone.
    if (!quiet) warnAboutSkipped(t.read.skipped, path);
    return t;
}

EditorTriangulation triangulateAsEditor(Tin& tin, bool dropInvalid, bool boundary) {
    EditorTriangulation result;
    // Pending nodes and breaklines are committed first, so the triangulation covers everything
    // that was read or added.
    tin.commitNewNodes();
    tin.commitBreaklines();
    tin.triangulate();
    if (dropInvalid) {
        const std::int32_t before = tin.breaklines.count();
        tin.dropInvalidBreaklines();
        // The drop count is the count before less the count after: 120 breaklines before and 117
        // after gives 3.
        result.droppedBreaklines = before - tin.breaklines.count();
    }
    // Enforcement runs after any drop, so dropped breaklines are not forced into sides. Its result
    // is kept as it is: the triangulate command reads a negative value as the negated number of a
    // breakline that would cross one made a side before it.
    result.enforceResult = tin.enforceBreaklines();
    if (boundary) {
        // Non-conforming boundary segments are listed only when the boundary is conformed;
        // otherwise boundaryNotSides stays empty.
        tin.conformToBoundary();
        for (const Segment* s : tin.nonConformingBoundary)
            result.boundaryNotSides.push_back(s->number);
    }
    // Breaklines are checked for being sides after both enforcement and boundary conforming, so
    // either step can leave one out.
    for (const Segment* s : tin.nonConformingBreaklines())
        result.breaklinesNotSides.push_back(s->number);
    result.triangles = tin.triangles.count();
    return result;
}

}  // namespace vorn::cli
