#include "model/TopographyFile.h"

#include "model/Ice.h"
#include "model/SafeFile.h"
#include "model/TextInput.h"
#include "model/TextOutput.h"

namespace vorn {

TopographyReadResult readTopography(TextInput& in, Tin& tin, Ice* ice) {
    const TopoReadReport before = tin.readReport;
    TopographyReadResult result;
    result.nodeCount = tin.readNodes(in);
    result.breaklineCount = tin.readBreaklines(in);
    result.boundaryCount = tin.readBoundary(in);
    if (ice != nullptr) ice->readGlobalProperties(in);
    result.skipped = tin.readReport - before;
    return result;
}

TopographyReadResult readTopographyFile(const std::string& path, Tin& tin, Ice* ice) {
    std::string error;
    TextInput in = TextInput::fromFile(path, error);
    if (!error.empty()) {
        TopographyReadResult result;
        result.error = std::move(error);
        result.nodeCount = tin.nodes.count();
        result.breaklineCount = tin.breaklines.count();
        result.boundaryCount = tin.boundarySegments.count();
        return result;
    }
    return readTopography(in, tin, ice);
}

std::string topographyText(Tin& tin, const Ice* ice, Tin::WriteScope scope) {
    TextOutput out;
    // About 60 bytes per node record and 30 per segment record.
    out.reserve(
        64 * static_cast<std::size_t>(tin.nodes.count()) +
        48 * static_cast<std::size_t>(tin.breaklines.count() + tin.boundarySegments.count()) + 256);
    tin.writeNodes(out, scope);
    tin.writeBreaklines(out, scope);
    tin.writeBoundary(out, scope);
    if (ice != nullptr) ice->writeGlobalProperties(out);
    return out.take();
}

std::string writeTopographyFile(const std::string& path, Tin& tin, const Ice* ice,
                                Tin::WriteScope scope) {
    const std::string text = topographyText(tin, ice, scope);
    return writeWholeFile(path, text);
}

}  // namespace vorn
