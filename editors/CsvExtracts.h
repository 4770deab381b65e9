#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "editors/CsvRows.h"
#include "model/Tin.h"

namespace vorn {

class Node;
class Tin;

// The sampling behind the editors' CSV extracts. Each builds its sample-point
// nodes in a Tin of its own, bound to the document's physics, interpolates
// them in the document's Tin and leaves them in list order for
// writeCsvFile/WriteCsvRows. Nothing here shows a message: refusals come back
// as a status for the caller to word, and the caller asks for the output path.
// The nodal dump needs no sampling: it writes the document's `nodes` as they
// are (writeCsvFile(path, tin.nodes, columns)), deleted nodes not yet set aside
// included, numbers unchanged.

// A sample point's node before interpolation, made as the editors make it:
//   bed: ShallowNode with elevation 100.0 (or `z`), roughness 0.05, depth 1.0,
//        no discharge;
//   ice: IceNode with elevation 100.0 (or `z`), thickness 1.0, ice roughness 0.1.
std::unique_ptr<Node> makeSampleNode(CsvEditor editor, std::int32_t number, double x, double y,
                                     double z = 100.0);

// Interpolates `node` at its stored position in `tin`: when the containing
// triangle is active, the node takes its values there and stands exactly at
// that position; otherwise it keeps its values and a positive number is
// negated (0 and negative numbers stay as they are). True when interpolated.
// A Tin without triangles has every point outside. The walk starts where the
// previous locate in `tin` ended, so successive nearby points cost little.
bool SamplePoint(Tin& tin, Node& node);

enum class CsvSampling {
    ok,
    spacingNotPositive,     // s <= 0 or not a number: the loops would never end
    extentNotFinite,        // a coordinate, or the line's length, is not finite
    spacingBelowPrecision,  // adding s to a coordinate leaves it unchanged
    tooManyPoints,          // more points than a node number can count (2^31 - 1)
    inputUnreadable,        // extract points: the input file could not be read
};

struct CsvSamples {
    CsvSampling status = CsvSampling::ok;
    std::string error;  // with inputUnreadable: why the input could not be read
    // The sample-point nodes in `points->nodes`, in the order they are written;
    // null unless status is ok. Destroying it frees them.
    std::unique_ptr<Tin> points;
    std::int32_t outside = 0;       // points outside the active triangulation
    std::int32_t skippedLines = 0;  // extract points: lines that are not a record
    bool ok() const { return status == CsvSampling::ok; }
};

// Grid dump: points at x = x1, x1 + s, ... while x < x2 along rows
// y = y1, y1 + s, ... while y < y2, both by repeated addition of s; rows run
// south to north and west to east within a row, numbered 1, 2, ... in that
// order. Box with x1 >= x2 or y1 >= y2: no points (an empty file when written).
// Locating goes back and forth along the rows so that each walk is short.
// `progress` hears "Sampling" with the share of rows done.
CsvSamples sampleGrid(Tin& tin, CsvEditor editor, double x1, double y1, double x2, double y2,
                      double spacing, const ProgressCallback& progress = {});

// Section: from (x1, y1) towards (x2, y2), points at distances 0, s, 2s, ... up
// to the largest multiple of s not beyond the line's length L, numbered 1, 2,
// ...; each point is the previous one moved by ((x2 - x1) s / L, (y2 - y1) s / L).
// A line of length 0 gives its start point alone.
CsvSamples sampleSection(Tin& tin, CsvEditor editor, double x1, double y1, double x2, double y2,
                         double spacing, const ProgressCallback& progress = {});

// Extract points: one record per line, "n,x,y,z" (an integer and three real
// numbers, each pair separated by one character that cannot be part of a
// number, usually a comma; blanks around fields are ignored; lines end in
// "\r\n" or "\n"). Each record gives the sample point n at (x, y) with
// elevation z, in file order. Blank lines are passed over; any other line that
// is not such a record (a header line, text fields, fewer or more than four
// fields) is skipped and counted in skippedLines. A UTF-8 byte order mark at
// the start is ignored.
CsvSamples extractPoints(Tin& tin, CsvEditor editor, std::string_view text);
CsvSamples extractPoints(Tin& tin, CsvEditor editor, const std::string& inputPath);

}  // namespace vorn
