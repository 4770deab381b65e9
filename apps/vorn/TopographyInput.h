#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Ice.h"
#include "model/Shallow.h"
#include "model/Tin.h"
#include "model/TopographyFile.h"

namespace vorn::cli {

// What a file holds, told by its extension (any case): bed topography and
// channel index files (".bed", ".chi"), ice topography files (".ice"), and
// anything else is a point file of x y z lines.
enum class InputKind { points, bed, ice };
InputKind inputKindOf(const std::string& path);
// The extension of the file's name, without the dot, in lower case; empty when
// the name has none.
std::string lowerExtension(const std::string& path);
const char* kindName(InputKind kind);

// A topography file read into a Tin of its own physics.
struct Topography {
    InputKind kind = InputKind::bed;
    std::unique_ptr<Shallow> shallow;
    std::unique_ptr<Ice> ice;  // also holds the file's global ice properties
    std::unique_ptr<Tin> tin;
    TopographyReadResult read;
};

// Reads a bed, ice or channel index file, keeping comments as the editors do.
// On failure prints "vorn: <why>" and gives nothing; skipped records are
// reported as warnings on stderr unless `quiet`.
std::optional<Topography> loadTopography(const std::string& path, InputKind kind, bool quiet);

// Warnings for what a read skipped, one line each.
void warnAboutSkipped(const TopoReadReport& skipped, const std::string& path);

// The bed editor's Triangulate (the ice editor's leaves out dropping invalid
// breaklines): commit pending nodes and breaklines, triangulate, drop
// breaklines outside the triangulation or crossing others, make breaklines
// sides, then with `boundary` make the boundary loops sides and
// mark the outside inactive. The side list the editors draw is not built: no
// command reads it, and at ten million nodes it takes seconds and some 1.4 GB.
struct EditorTriangulation {
    std::int32_t triangles = 0;
    std::int32_t droppedBreaklines = 0;
    std::int32_t enforceResult = 1;
    std::vector<std::int32_t> breaklinesNotSides;  // breakline numbers
    std::vector<std::int32_t> boundaryNotSides;    // boundary segment numbers
};
EditorTriangulation triangulateAsEditor(Tin& tin, bool dropInvalid, bool boundary);

}  // namespace vorn::cli
