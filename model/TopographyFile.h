#pragma once
#include <cstdint>
#include <string>

#include "model/Tin.h"

namespace vorn {

class Ice;
class TextInput;

// Outcome of reading a topography file (bed, ice or channel index) into a Tin.
struct TopographyReadResult {
    std::string error;                // the file could not be opened or read; nothing was read
    std::int32_t nodeCount = 0;       // list counts after reading
    std::int32_t breaklineCount = 0;  // -1 when a breakline record named a missing node
    std::int32_t boundaryCount = 0;
    TopoReadReport skipped;  // what this read skipped or refused

    bool ok() const { return error.empty(); }
};

// Reads the node, breakline and boundary sections into `tin`, appending to its
// lists (a fresh Tin for opening, the document's own for importing), and then,
// when `ice` is given, the global ice properties into it. Node comments are kept
// or dropped as tin.keepComments says.
TopographyReadResult readTopography(TextInput& in, Tin& tin, Ice* ice = nullptr);
TopographyReadResult readTopographyFile(const std::string& path, Tin& tin, Ice* ice = nullptr);

// The whole file text: the three sections and, when `ice` is given, the global
// ice properties, of the items `scope` names. Renumbers the written nodes 1..N
// in list order, as every save does.
std::string topographyText(Tin& tin, const Ice* ice = nullptr,
                           Tin::WriteScope scope = Tin::WriteScope::committed);

// Writes topographyText to `path` through a temporary file renamed over it: the
// target is replaced whole or, on failure, left as it was. Empty on success,
// else why the file could not be written.
std::string writeTopographyFile(const std::string& path, Tin& tin, const Ice* ice = nullptr,
                                Tin::WriteScope scope = Tin::WriteScope::committed);

}  // namespace vorn
