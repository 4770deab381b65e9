#pragma once
#include <cstdint>
#include <string>

#include "meshgen/ModelInputRenumbering.h"

namespace vorn {

class ModelInput;
class Tin;

// The model input file the flow model reads (".mvl"), with CR LF line ends:
// the run parameters, the nodes with their parameters and initial values, the
// inside triangles, the boundary elements with their condition codes, the
// boundary segment records and the breaklines. Reals are written as "%.6g"
// except node positions, written as "%.6f".
//
// The text for `input` as it stands: its mesh must already be renumbered
// (renumberForNarrowBand) and its records built (buildSegmentRecords). Works
// out the average outflow elevation and the inflow and outflow segments first
// (averageOutflow). Breakline records name nodes by their current numbers.
std::string modelInputText(ModelInput& input);

// Writes modelInputText(input) to `path` through a temporary file renamed over
// it: an existing file is replaced whole, or left as it was on failure. Empty
// on success, else the reason.
std::string writeModelInputFile(const std::string& path, ModelInput& input);

struct ModelInputWriteResult {
    enum class Failure {
        none,
        noMesh,           // nothing was written
        invalidEstimate,  // the inflow elevation estimate is not above 0; nothing was written
        cannotWrite,      // the file could not be written; `error` says why
    };
    Failure failure = Failure::none;
    std::string error;
    std::int32_t visitedNodes = 0;  // nodes the renumbering reached
    std::int32_t records = 0;       // boundary segment records written

    bool ok() const { return failure == Failure::none; }
};

// The whole save: renumbers `mesh` for a narrow band from `start`, describes it with the
// default run parameters and `inflowElevationEstimate`, builds the boundary
// segment records and writes the text to `path` through a temporary file
// renamed over it (an existing file is replaced whole, or left as it was on
// failure). The renumbering stays even when writing fails.
ModelInputWriteResult saveModelInputFile(const std::string& path, Tin* mesh,
                                         double inflowElevationEstimate,
                                         NarrowBandStart start = NarrowBandStart::firstNode);

}  // namespace vorn
