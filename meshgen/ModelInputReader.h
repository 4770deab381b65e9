#pragma once
#include <cstdint>
#include <string>

namespace vorn {

class ModelInput;
class TextInput;

// What reading a model input file gave.
struct ModelInputReadResult {
    std::string error;  // the file could not be opened, or there is no Shallow mesh to fill
    std::int32_t nodes = 0;              // node lines read
    std::int32_t elements = 0;           // element lines read (and discarded)
    std::int32_t boundaryElements = 0;   // boundary element lines read
    std::int32_t records = 0;            // boundary segment records read
    std::int32_t breaklineCount = 0;     // as readBreaklines gives it; -1 for a missing node
    // Boundary element lines naming a node number that no node has; no segment
    // is made for them.
    std::int32_t skippedBoundaryElements = 0;
    // Every section had the lines its header count promised; otherwise reading
    // stopped at the first value that could not be read.
    bool complete = false;

    bool ok() const { return error.empty(); }
};

// Reads a model input file into `input` and its mesh (input.mesh, a Tin with
// the Shallow physics, normally empty), appending:
// - the run parameters and the header counts to `input`;
// - one HabitatNode per node line (channel index 5, status from the "x "/"s "
//   mark) to the mesh's nodes, raising its lastNodeNumber to the largest
//   number read; element lines are read and discarded;
// - one RivBound per boundary element line, between the nodes of those numbers:
//   code 1 keeps its discharge per unit length, code 3 its elevation, code 5
//   both values, other codes 0;
// - one record per boundary segment line to input.segmentRecords, linked from
//   every boundary segment from the first that starts at its start node up to
//   the next that ends at its end node, going round past the list's end at most
//   once; a file name after the line's numbers is kept, and when the file opens
//   (a relative name taken from `folder`), the pairs of numbers after its first
//   '(' become the record's point list;
// - the breakline section, as a topography file holds it.
// Values are tokens: each read skips every character up to the next digit or
// minus sign. Reading stops at the first value that cannot be read, whatever
// the header counts say, so no input makes it loop or read past its end.
ModelInputReadResult readModelInput(TextInput& in, ModelInput& input, const std::string& folder);
ModelInputReadResult readModelInputFile(const std::string& path, ModelInput& input,
                                        const std::string& folder);

}  // namespace vorn
